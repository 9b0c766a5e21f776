/*
 * Answers the directory queries of a sync task from lists in memory, kept by preset type. AddBank
 * fills them in call order, which is the order CopyBankInfo counts positions in, while the other
 * lookups go by bank number and take the first match. The queries write their out argument only
 * when they return true. Asking for an unknown type leaves an empty list behind in the map. Find
 * returns a pointer into the vector, which a later AddBank for the same type can invalidate.
 */
#pragma once
#include "comm/sync/BankInfo.h"
#include "comm/sync/PresetHeader.h"
#include "comm/sync/SyncBaseTask.h"

#include <map>
#include <span>
#include <string>
#include <vector>

// A directory held by the test, read through the task's directory queries.
class SysExDirectoryTask : public SyncBaseTask {
public:
    SysExDirectoryTask() : SyncBaseTask(nullptr) {}

    // Bank `number` of `type` with `count` presets and headers at these slots.
    void AddBank(int type, int number, int count, const std::vector<int>& slots)
    {
        BankInfo bank(static_cast<uint16_t>(number), static_cast<uint16_t>(count), "Bank " + std::to_string(number));
        for (int slot : slots) {
            // Slots count from 0 but preset numbers from 1: slot 2 of bank 32 is 32 * 128 + 2 + 1
            // = 4099, named P3.
            PresetHeader header(static_cast<uint16_t>(number * 128 + slot + 1), "P" + std::to_string(slot + 1));
            header.SetUsed(1);
            bank.PutHeader(header);
        }
        banks[type].push_back(std::move(bank));
    }
    bool CopyBankInfo(int type, int position, BankInfo& out) override
    {
        const auto& list = banks[type];
        if (position < 0 || position >= static_cast<int>(list.size()))
            return false;
        out = list[static_cast<size_t>(position)];
        return true;
    }
    bool GetPresetHeader(int type, int bank, int index, PresetHeader& out) override
    {
        for (const BankInfo& b : banks[type])
            if (b.GetNumber() == bank && index >= 0 && index < static_cast<int>(b.GetHeaders().size())) {
                out = b.GetHeaders()[static_cast<size_t>(index)];
                return true;
            }
        return false;
    }
    bool IsBankFilteredOut(int type, int bank, std::span<const uint8_t>) override
    {
        for (const BankInfo& b : banks[type])
            if (b.GetNumber() == bank)
                return b.GetHeaders().empty();
        return true;
    }
    BankInfo* Find(int type, int number)
    {
        for (BankInfo& b : banks[type])
            if (b.GetNumber() == number)
                return &b;
        return nullptr;
    }

    std::map<int, std::vector<BankInfo>> banks;
};
