/*
 * Walks one bank operation through a state machine that Start sets off and Poll advances. Copying
 * a bank to a file runs the unit's copy command, a download and a clean-up; file to bank runs an
 * upload, the copy command and a clean-up; a deletion is a single command. BankStepDone and
 * TransferStepDone choose the next step from m_command, and every route ends in Finish, which
 * leaves the upload mode. Each step stamps m_stepStart, so its deadline counts from its own
 * beginning.
 */
#include "device/avocet/AvocetBankSequence.h"

#include "platform/posix/SysLog.h"

#include <cstdio>

namespace {

bool Elapsed(uint32_t now, uint32_t start, uint32_t limit)
{
    // Unsigned subtraction keeps this right when the clock wraps: start 0xFFFFFF00 and now 0x100
    // give 512.
    return static_cast<uint32_t>(now - start) >= limit;
}

}  // namespace

bool AvocetBankSequence::Start(int command, int bank, int type, uint32_t now)
{
    if (IsRunning() || (command != BANK_TO_FILE && command != FILE_TO_BANK && command != DELETE_BANK))
        return false;
    m_command = command;
    m_bank = bank;
    m_type = type;
    m_ok = m_mainOk = m_refresh = false;
    m_warning.clear();
    m_state = State::ENTERING;
    m_stepStart = now;
    m_link.RequestUploadMode();
    return true;
}

bool AvocetBankSequence::Poll(uint32_t now)
{
    switch (m_state) {
    case State::IDLE:
    case State::DONE:
        return false;
    case State::ENTERING: {
        const int ready = m_link.UploadModeReady();
        // -1 gives up at once, while 0 is waited on for up to 15 seconds.
        if (ready < 0 || (ready == 0 && Elapsed(now, m_stepStart, ENTER_LIMIT_MS))) {
            Warn("The " + m_typeName + " did not respond\nto the upload mode request.");
            Finish(false);
        } else if (ready > 0) {
            if (m_command == BANK_TO_FILE)
                SendBank(BANK_TO_FILE, "copy bank to file", now);
            else if (m_command == DELETE_BANK)
                SendBank(DELETE_BANK, "delete bank", now);
            else
                BeginTransfer(false, now);
        }
        break;
    }
    case State::BANK_COMMAND: {
        // Any change from the count taken before sending is the reply; the limit below is 150 *
        // 100 = 15000 ms.
        if (m_link.GetBankReplyCount() != m_replyBefore) {
            const int32_t result = m_link.GetBankReplyResult();
            if (result != 0) {
                char text[256];
                std::snprintf(text, sizeof text, "The %s responded with an error\nto the %s command\n\nerror code:%08x",
                              m_typeName.c_str(), m_stepName, static_cast<unsigned>(result));
                Warn(text);
            }
            BankStepDone(result == 0, now);
        } else if (Elapsed(now, m_stepStart, BANK_REPLY_POLLS * POLL_MS)) {
            Warn("The " + m_typeName + " did not respond\nto the " + m_stepName + " command.");
            BankStepDone(false, now);
        }
        break;
    }
    case State::TRANSFER: {
        const uint8_t status = m_link.GetTransferStatus();
        if (status == 2) {
            TransferStepDone(true, now);
        } else if (status == 3) {
            Warn("Could not transfer file.");
            TransferStepDone(false, now);
        } else if (Elapsed(now, m_stepStart, TRANSFER_POLLS * POLL_MS)) {
            Warn("Transferring file timed out.");
            TransferStepDone(false, now);
        }
        break;
    }
    }
    // True only once for an operation, as the next call finds DONE and returns false at the top.
    return m_state == State::DONE;
}

void AvocetBankSequence::SendBank(int command, const char* name, uint32_t now)
{
    m_step = command;
    m_stepName = name;
    // The count is taken before the command goes out; taken afterwards it could already include
    // the reply, and the step would time out.
    m_replyBefore = m_link.GetBankReplyCount();
    m_stepStart = now;
    m_state = State::BANK_COMMAND;
    m_link.SendBankCommand(m_bank, m_type, command);
}

void AvocetBankSequence::BeginTransfer(bool download, uint32_t now)
{
    std::string message;
    // A refused start goes to the log, not to m_warning, and counts as a failed transfer.
    if (!m_link.StartTransfer(download, message)) {
        if (download)
            SysLog::Write("handleBankFileTransfer failed: initiateBankFileDownload return error %s", message.c_str());
        else
            SysLog::Write("handleBankFileTransfer failed: initiateBankFileUpload return error %s", message.c_str());
        TransferStepDone(false, now);
        return;
    }
    m_stepStart = now;
    m_state = State::TRANSFER;
}

void AvocetBankSequence::BankStepDone(bool ok, uint32_t now)
{
    // A good clean-up cannot make up for a failed main step; both must have succeeded.
    if (m_step == CLEAN_UP) {
        Finish(m_mainOk && ok);
        return;
    }
    m_mainOk = ok;
    if (m_command == BANK_TO_FILE && ok)
        BeginTransfer(true, now);
    else if (m_command == FILE_TO_BANK && ok)
        SendBank(CLEAN_UP, "clean-up", now);
    else
        Finish(ok);
}

void AvocetBankSequence::TransferStepDone(bool ok, uint32_t now)
{
    if (m_command == BANK_TO_FILE) {
        m_mainOk = ok;
        SendBank(CLEAN_UP, "clean-up", now);   // the unit's copy goes whatever the transfer did
    } else if (ok) {
        SendBank(FILE_TO_BANK, "copy bank from file", now);
    } else {
        Finish(false);
    }
}

void AvocetBankSequence::Finish(bool ok)
{
    m_link.LeaveUploadMode();
    m_ok = ok;
    // These two operations ask for the lists to be read again even after a failure.
    m_refresh = m_command == BANK_TO_FILE || m_command == DELETE_BANK;
    m_state = State::DONE;
}

void AvocetBankSequence::Warn(const std::string& text)
{
    // The first warning stays, so a failing clean-up does not hide the original cause.
    if (m_warning.empty())
        m_warning = text;
}
