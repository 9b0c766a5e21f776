#pragma once
#include "comm/sync/BankInfo.h"
#include "comm/sync/PresetHeader.h"

#include <cstdint>

// What the frame's library pages read of the preset directory and send of preset commands: the
// frame's synchronisation task in the program (FrameLibraryTaskSource), a directory of the test's
// own in page tests. Every call takes what lock it needs. UI thread.
class FrameLibrarySource {
public:
    virtual ~FrameLibrarySource() = default;

    virtual bool IsSynchronized() = 0;
    virtual uint32_t GetBankDirChangeCount() = 0;
    virtual uint32_t GetPresetDirChangeCount() = 0;
    // True once a factory engine bank reported a category mask.
    virtual bool HasBankCategories() = 0;
    // The index-th bank of the type's directory (header part only); false past the end.
    virtual bool CopyBankInfo(int type, int index, BankInfo& out) = 0;
    // The k-th preset header of bank `bank`, ascending by number; false past the end.
    virtual bool GetPresetHeader(int type, int bank, int k, PresetHeader& out) = 0;
    virtual bool GetPresetHeaderByNumber(int type, int number, BankInfo& bank, PresetHeader& header) = 0;
    // True when the bank holds no preset.
    virtual bool IsBankFilteredOut(int type, int bank) = 0;
    // True when numbers first .. first + count - 1 hold no preset.
    virtual bool IsRangeFilteredOut(int type, int first, int count) = 0;
    // Command 0 recall, 1 store, 2 delete.
    virtual bool PresetCommand(int type, int number, int command) = 0;
    virtual uint32_t GetRecallAckCount() = 0;
    virtual uint8_t GetLastRecallResult() = 0;

    // The bank's header part with its preset headers, or false when the directory has no such index.
    bool LoadBank(int type, int index, BankInfo& out)
    {
        if (!CopyBankInfo(type, index, out))
            return false;
        PresetHeader header;
        for (int k = 0; GetPresetHeader(type, out.GetNumber(), k, header); ++k)
            out.PutHeader(header);
        return true;
    }
};
