#pragma once
#include "device/avocet/AvocetBankSequence.h"

#include <cstdint>
#include <string>

class AvocetSyncTask;

// The bank sequence's link to a unit's synchronisation task: bank commands through the task's
// UIBankCommand under its mutex, the file transfer of the page's current file names. UI thread.
class AvocetBankTaskLink : public AvocetBankSequence::Link {
public:
    explicit AvocetBankTaskLink(AvocetSyncTask* task) : m_task(task) {}

    void SetTask(AvocetSyncTask* task) { m_task = task; }
    // The unit's file name and the full local path of the operation in hand.
    void SetFiles(const std::string& unitName, const std::string& localPath);

    void RequestUploadMode() override;
    int UploadModeReady() override;
    void LeaveUploadMode() override;
    void SendBankCommand(int bank, int type, int command) override;
    int32_t GetBankReplyCount() override;
    int32_t GetBankReplyResult() override;
    bool StartTransfer(bool download, std::string& message) override;
    uint8_t GetTransferStatus() override;

private:
    AvocetSyncTask* m_task;   // owned by the device ball
    std::string m_unitName;
    std::string m_localPath;
};
