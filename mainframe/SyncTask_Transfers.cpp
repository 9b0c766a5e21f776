/*
 * Moves preset banks between the frame and a file as System Exclusive blocks, and whole files to
 * and from the frame's file server. Both kinds share the object from GetTransfer, where a non-zero
 * result 2 marks a transfer that waits to be started. A bank moves one preset at a time:
 * ReceivePreset and ReceiveStep store a block and ask for the next, SendStep and SendNextBlock do
 * the same for sending, until the range is done. A file-server transfer instead runs through in
 * one call and ends in FinishFileServerTransfer.
 */
#include "mainframe/SyncTask.h"

#include "comm/net/FtpSession.h"
#include "mainframe/FrameBankFile.h"
#include "platform/posix/SysLog.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint8_t SYS = FrameMirror::TYPE_SYSTEM;

}  // namespace

// ---- System Exclusive bank transfers -------------------------------------------------------------

bool SyncTask::IsSysExTransfer()
{
    // One object serves both kinds of transfer, so being active is not enough: the type keeps the
    // block code away from file-server transfers.
    const SyncTransfer& transfer = GetTransfer();
    return transfer.IsActive() && transfer.GetType() != SyncTransfer::TYPE_FILE;
}

void SyncTask::StartSysExTransfer()
{
    SyncTransfer& transfer = GetTransfer();
    // The mark is cleared so that the next pass does not start the transfer again. The activity
    // time is stamped with it, because CheckTransfer begins to watch for a stall as soon as result
    // 2 is 0 and would otherwise measure from an older time.
    transfer.SetResult(2, 0);
    m_transferActivity = m_now;
    if (transfer.IsReceiving())
        SendPresetDataRequest(transfer.GetType(), transfer.GetCurrent(), 1);
    else
        SendNextBlock();
}

void SyncTask::StoreTransferProgress()
{
    SyncTransfer& transfer = GetTransfer();
    const int count = transfer.GetCount();
    const int done = transfer.GetCurrent() - transfer.GetFirst();
    // With first 10, count 40 and current 20, done is 10 and the progress 10 * 100 / 40 = 25. A
    // count of zero reports 100 and so avoids the division.
    transfer.SetProgress(static_cast<int16_t>(count > 0 ? std::clamp(done * 100 / count, 0, 100) : 100));
}

void SyncTask::ReceiveStep(int advance)
{
    SyncTransfer& transfer = GetTransfer();
    transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + advance));
    m_transferActivity = m_now;
    StoreTransferProgress();
    // Current is the next number wanted and the end is exclusive: with first 10 and count 40,
    // number 49 is the last one asked for, and at 50 the transfer closes.
    if (transfer.GetCurrent() < transfer.GetFirst() + transfer.GetCount())
        SendPresetDataRequest(transfer.GetType(), transfer.GetCurrent(), 1);
    else
        transfer.CloseTransfer();
}

void SyncTask::SendStep()
{
    SyncTransfer& transfer = GetTransfer();
    // Unless it aborts, SendNextBlock deals with one number per call, by a block or by a delete
    // command, so the step is one in both cases.
    transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + 1));
    m_transferActivity = m_now;
    StoreTransferProgress();
    if (transfer.GetCurrent() < transfer.GetFirst() + transfer.GetCount())
        SendNextBlock();
    else
        transfer.CloseTransfer();
}

// A numbered 0x20 while receiving: appended to the file as received.
void SyncTask::ReceivePreset(const uint8_t* message, int length)
{
    SyncTransfer& transfer = GetTransfer();
    const uint8_t type = message[7];
    const int number = SysEx::Get14(message[8], message[9]);
    // A block of another type or number is dropped without an abort and without stamping the
    // activity time, so CheckTransfer still ends the transfer if the wanted one does not come.
    if (!transfer.IsReceiving() || !IsSysExTransfer() || type != transfer.GetType() || number != transfer.GetCurrent())
        return;
    // Unpacking serves only as a check: the result is dropped and the message is written as it
    // came. The payload lies between ten leading bytes and one closing byte, hence length - 11.
    // For a type of SYS or above the condition is true before UnpackSysExBinary is called.
    const size_t size = type <= SYS ? FrameMirror::BlockSize(type) : 0;
    std::vector<uint8_t> block(size);
    if (type >= SYS || !UnpackSysExBinary(block.data(), static_cast<int>(size), message + 10, length - 11)) {
        transfer.AbortTransfer("Invalid preset data received");
        return;
    }
    if (transfer.GetFile().Write(message, length) != length) {
        transfer.AbortTransfer("Could not write to file");
        return;
    }
    // The next preset is asked for only after this one is written in full, so a short write ends
    // the transfer at the number that failed.
    ReceiveStep(1);
}

void SyncTask::SendNextBlock()
{
    SyncTransfer& transfer = GetTransfer();
    const std::span<const uint8_t> file(transfer.GetSendData(), static_cast<size_t>(transfer.GetSendLength()));
    const int current = transfer.GetCurrent();
    FrameBankFile::Block block;
    switch (FrameBankFile::FindBlock(file, transfer.GetSendPosition(), GetModelByte(), transfer.GetType(), block)) {
    case FrameBankFile::INVALID:
        transfer.AbortTransfer("Invalid preset data in file");
        return;
    // When the file runs out before the range does, the remaining numbers are deleted one by one.
    // With a range of 5 and blocks for the first 3, the last 2 get a delete command.
    case FrameBankFile::END:
        SendPresetCommand(transfer.GetType(), current, 2, 1);
        return;
    case FrameBankFile::BLOCK:
        break;
    }
    transfer.SetType(block.type);
    // Only the low seven bits are compared, so a block numbered 130 fits current number 2, since
    // 130 & 0x7F is 2. On a mismatch the send position stays where it is, and the same block is
    // tried again for the next number.
    if ((block.number & 0x7F) != (current & 0x7F)) {
        // The file has no block for this preset: it is deleted on the frame.
        SendPresetCommand(transfer.GetType(), current, 2, 1);
        return;
    }
    // The message is changed in a copy, which leaves the file data as it was. The copy gets this
    // frame's unit byte and the number it is to be stored under, which may differ from the number
    // in the file.
    std::vector<uint8_t> out(file.begin() + block.start, file.begin() + block.start + block.length);
    out[4] = GetUnitByte();
    SysEx::Put14(&out[8], current);
    SendMidi(out.data(), static_cast<int>(out.size()));
    transfer.SetSendPosition(block.start + block.length);
}

void SyncTask::SetBankFolder(const std::string& folder)
{
    // DownloadBank and UploadBank read the folder under the same mutex, so they do not see it half
    // changed.
    Mutex::Key key(GetMutex());
    m_bankFolder = folder;
}

bool SyncTask::DownloadBank(int type, int bank, const std::string& fileName)
{
    std::string path;
    {
        // The lock covers only the building of the path from m_bankFolder and is released at the
        // end of this block, before the transfer is set up.
        Mutex::Key key(GetMutex());
        if (!FrameBankFile::MakePath(m_bankFolder, fileName, path)) {
            SysLog::Write("ERROR: SyncTask::DownloadBank(): Invalid bank file name");
            return false;
        }
    }
    if (type < 0 || type >= SYS || bank < 0 || bank >= SysEx::PRESETS_PER_BANK || GetTransfer().IsActive())
        return false;
    DownloadBankToFile(type, bank, path.c_str());
    // A negative progress after the call is reported to the caller as failure.
    return GetTransfer().GetProgress() >= 0;
}

bool SyncTask::UploadBank(int type, const std::string& fileName, int bank)
{
    std::string path;
    {
        Mutex::Key key(GetMutex());
        if (!FrameBankFile::MakePath(m_bankFolder, fileName, path)) {
            SysLog::Write("ERROR: SyncTask::UploadBank(): Invalid bank file name");
            return false;
        }
    }
    if (type < 0 || type >= SYS || bank < 0 || bank >= SysEx::PRESETS_PER_BANK || GetTransfer().IsActive())
        return false;
    UploadBankFromFile(type, path.c_str(), bank);
    return GetTransfer().GetProgress() >= 0;
}

// ---- file-server transfers -----------------------------------------------------------------------

void SyncTask::RunFileServerTransfer()
{
    SyncTransfer& transfer = GetTransfer();
    // Only a file transfer that still waits for its start gets past this line. Clearing the mark
    // next keeps a later call from running it a second time.
    if (!transfer.IsActive() || transfer.GetType() != SyncTransfer::TYPE_FILE || transfer.GetResult(2) == 0)
        return;
    transfer.SetResult(2, 0);
    if (m_firstGeneration) {
        FinishFileServerTransfer("File transfers are not available on this controller");
        return;
    }
    if (transfer.IsReceiving())
        FtpDownloadFiles();
    else if (transfer.IsSending())
        FtpUploadFiles();
}

namespace {

bool EndsWithControl(const std::string& name)
{
    // For a shorter name, size() - 4 would wrap round to a huge unsigned value and substr would
    // throw.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ctl";
}

}  // namespace

void SyncTask::FinishFileServerTransfer(const char* failure)
{
    Mutex::Key key(GetMutex());
    SyncTransfer& transfer = GetTransfer();
    if (failure)
        transfer.AbortTransfer(failure);
    m_finishedTransferCount.fetch_add(1);
    // Result 0 becomes 2 when the progress stands at 100 and 3 otherwise, so a caller that passes
    // null has to set the progress first. The transfer is closed last, after its progress has been
    // read.
    transfer.SetResult(0, transfer.GetProgress() == 100 ? 2 : 3);
    transfer.CloseTransfer();
}

// The thread's, without the mutex: the transfer's fields are this thread's until it ends.
void SyncTask::FtpUploadFiles()
{
    SyncTransfer& transfer = GetTransfer();
    char address[32];
    GetIpAddressText(address, sizeof address);
    FtpSession session;
    if (!session.Connect(address, 0)) {
        FinishFileServerTransfer("Could not connect to frame");
        return;
    }
    session.DeleteOldFiles(EndsWithControl(transfer.GetRemoteApplication()) || EndsWithControl(transfer.GetRemoteControl()));
    const std::string* pairs[2][2] = {{&transfer.GetApplicationPath(), &transfer.GetRemoteApplication()},
                                      {&transfer.GetControlPath(), &transfer.GetRemoteControl()}};
    int progress = 0;
    for (const auto& pair : pairs) {
        uint32_t error = 0;
        // An empty local path is skipped but still adds its 50 below, so an upload of a single
        // file also reaches the 100 that FinishFileServerTransfer takes as success.
        if (!pair[0]->empty() && !session.PutFile(pair[0]->c_str(), pair[1]->c_str(), error)) {
            session.Close();
            FinishFileServerTransfer("Could not transfer file");
            return;
        }
        progress += 50;
        transfer.SetProgress(static_cast<int16_t>(progress));
    }
    session.Close();
    FinishFileServerTransfer(nullptr);
}

// The remote name is the first, the local path the second name the download was started with.
void SyncTask::FtpDownloadFiles()
{
    SyncTransfer& transfer = GetTransfer();
    // Cleared at the start, so that a denial from an earlier download is not taken for one of this
    // download.
    m_accessDenied.store(0);
    char address[32];
    GetIpAddressText(address, sizeof address);
    FtpSession session;
    if (!session.Connect(address, 0)) {
        FinishFileServerTransfer("Could not connect to frame");
        return;
    }
    uint32_t error = 0;
    const bool done = session.GetFile(transfer.GetRemoteControl().c_str(), transfer.GetRemoteApplication().c_str(), error);
    session.Close();
    if (done) {
        transfer.SetProgress(100);
        FinishFileServerTransfer(nullptr);
        return;
    }
    // A local file that cannot be written is a failure with a message of its own (the flag).
    if (error == FtpClient::ERROR_ACCESS_DENIED)
        m_accessDenied.store(1);
    // The flag is stored before the transfer is finished, so whoever waits for the end finds it
    // already set.
    FinishFileServerTransfer("Could not transfer file");
}
