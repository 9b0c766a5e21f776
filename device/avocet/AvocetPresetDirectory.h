#pragma once
#include "device/avocet/AvocetPresetBankInfo.h"

#include <cstdint>
#include <span>
#include <vector>

// The banks and presets a unit reported, per preset type, filed from replies 17 and 18. The
// families' tasks own one and guard it with the task mutex; the pages read copies.
class AvocetPresetDirectory {
public:
    static constexpr int PRESET_TYPES = 8;
    static constexpr int BANKS_PER_TYPE = 64;        // more reported banks are dropped
    static constexpr int HEADERS_PER_BANK = 1024;    // more reported presets are dropped

    // Reply 17: files the bank with its valid word, replacing the one of the same number; a bank
    // the unit reports as not there stays filed with valid word 0. False for a short reply or a
    // type outside the directory.
    bool PutBankReply(std::span<const uint32_t> message);
    // Reply 18: files the header in its bank (which must be known); false otherwise.
    bool PutHeaderReply(std::span<const uint32_t> message);
    // Reply 18 of a preset the unit emptied: drops its header; false when there was none.
    bool RemoveHeaderReply(std::span<const uint32_t> message);
    void Clear();
    void ClearType(int type);

    // Copies out, by position; false past the end.
    bool CopyBank(int type, int index, AvocetBankInfo& out) const;
    // The index-th header of the bank `bankNumber` (ascending preset number); false past the end.
    bool CopyHeader(int type, int bankNumber, int index, AvocetPresetHeader& out) const;
    // The bank numbered `bankNumber` (step 0), or the step-th bank after it (step > 0) or before it
    // (step < 0) in ascending number, whether or not `bankNumber` itself is there. False for none.
    bool FindBank(int type, int bankNumber, int step, AvocetBankInfo& out) const;
    // No used preset among numbers first .. first + count - 1 of the bank.
    bool IsPresetRangeEmpty(int bankNumber, int type, int first, int count) const;
    // The bank holds no used preset (or is not known).
    bool IsBankEmpty(int type, int bankNumber) const;

    uint32_t GetBankChangeCount() const { return m_bankChanges; }
    uint32_t GetHeaderChangeCount() const { return m_headerChanges; }

private:
    const AvocetPresetBankInfo* Find(int type, int bankNumber) const;
    AvocetPresetBankInfo* Find(int type, int bankNumber);

    std::vector<AvocetPresetBankInfo> m_types[PRESET_TYPES];
    uint32_t m_bankChanges = 0;
    uint32_t m_headerChanges = 0;
};
