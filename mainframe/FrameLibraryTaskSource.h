#pragma once
#include "mainframe/FrameLibrarySource.h"

class CondorBall;
class SyncTask;

// The library pages' directory and commands over a frame's synchronisation task, asked of the
// frame's device ball at each call (it has none after Shutdown). UI thread.
class FrameLibraryTaskSource : public FrameLibrarySource {
public:
    explicit FrameLibraryTaskSource(CondorBall* frame) : m_frame(frame) {}

    bool IsSynchronized() override;
    uint32_t GetBankDirChangeCount() override;
    uint32_t GetPresetDirChangeCount() override;
    bool HasBankCategories() override;
    bool CopyBankInfo(int type, int index, BankInfo& out) override;
    bool GetPresetHeader(int type, int bank, int k, PresetHeader& out) override;
    bool GetPresetHeaderByNumber(int type, int number, BankInfo& bank, PresetHeader& header) override;
    bool IsBankFilteredOut(int type, int bank) override;
    bool IsRangeFilteredOut(int type, int first, int count) override;
    bool PresetCommand(int type, int number, int command) override;
    uint32_t GetRecallAckCount() override;
    uint8_t GetLastRecallResult() override;

private:
    SyncTask* Task() const;

    CondorBall* m_frame;   // not owned; the pages' device ball
};
