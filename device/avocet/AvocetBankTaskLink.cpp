/*
 * Passes the bank sequence's calls on to the synchronisation task and supplies the file names and
 * the unit's address for a transfer. With a null task the calls do nothing or return a fixed
 * answer, so the sequence can still run to its end.
 */
#include "device/avocet/AvocetBankTaskLink.h"

#include "device/avocet/AvocetSyncTask.h"
#include "platform/posix/Mutex.h"

void AvocetBankTaskLink::SetFiles(const std::string& unitName, const std::string& localPath)
{
    // The names must stay put until the operation ends, as StartTransfer reads them some steps
    // after the sequence was started.
    m_unitName = unitName;
    m_localPath = localPath;
}

void AvocetBankTaskLink::RequestUploadMode()
{
    if (m_task)
        m_task->RequestUploadMode();
}

int AvocetBankTaskLink::UploadModeReady()
{
    // -1 makes the sequence end at its first poll instead of waiting out the deadline.
    return m_task ? m_task->UploadModeReady() : -1;
}

void AvocetBankTaskLink::LeaveUploadMode()
{
    if (m_task)
        m_task->AcknowledgeUpload();
}

void AvocetBankTaskLink::SendBankCommand(int bank, int type, int command)
{
    if (!m_task)
        return;
    Mutex::Key key(m_task->GetMutex());
    m_task->UIBankCommand(bank, type, 0, command, nullptr);
}

int32_t AvocetBankTaskLink::GetBankReplyCount()
{
    return m_task ? m_task->GetBankCmdReplyCount() : 0;
}

int32_t AvocetBankTaskLink::GetBankReplyResult()
{
    return m_task ? m_task->GetBankCmdResult() : 0;
}

bool AvocetBankTaskLink::StartTransfer(bool download, std::string& message)
{
    if (!m_task) {
        message = "No unit";
        return false;
    }
    char address[64] = {};
    // An empty address is refused just like a failed lookup.
    if (!m_task->GetIpAddressText(address, sizeof address) || !address[0]) {
        message = "No address";
        return false;
    }
    if (download)
        return m_task->StartDownload(0, address, m_unitName.c_str(), m_localPath.c_str(), message, true);
    return m_task->StartUpload(0, address, m_unitName.c_str(), m_localPath.c_str(), nullptr, message, true);
}

uint8_t AvocetBankTaskLink::GetTransferStatus()
{
    return m_task ? m_task->GetTransferStatus() : static_cast<uint8_t>(AvocetSyncTask::TRANSFER_FAILED);
}
