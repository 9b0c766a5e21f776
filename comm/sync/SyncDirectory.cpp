/*
 * Answers queries about a task's bank directory: each one asks the task's GetBank for a bank and
 * copies out or evaluates what it needs. The mutex is held from before GetBank until the query
 * returns, because the pointer leads into data that the task's handlers fill under the same mutex.
 * StepBank and IsShown take no lock, so their caller must keep the data stable. Preset numbers
 * start at 1 and bank numbers at 0, hence the recurring (number - 1) / PRESETS_PER_BANK.
 */
#include "comm/sync/SyncDirectory.h"

#include "comm/sync/BankInfo.h"
#include "comm/sync/SyncBaseTask.h"

#include <algorithm>

const BankInfo* SyncDirectory::StepBank(const std::vector<BankInfo>& list, int bank, int step)
{
    const auto at = std::lower_bound(list.begin(), list.end(), bank,
                                      [](const BankInfo& b, int n) { return b.GetNumber() < n; });
    const int64_t first = at - list.begin();
    const int64_t size = static_cast<int64_t>(list.size());
    if (step == 0)
        return (first < size && list[first].GetNumber() == bank) ? &list[first] : nullptr;
    int64_t position = first + step;
    // When the bank is missing, `first` already stands on the next higher one, so that entry
    // counts as the first step forward. With banks 1, 4, 7 and bank 2, step 1 gives 4 and step -1
    // gives 1.
    if (step > 0 && first < size && list[first].GetNumber() > bank)
        --position;
    if (position < 0 || position >= size)
        return nullptr;
    return &list[position];
}

bool SyncDirectory::IsShown(const PresetHeader& header, std::span<const uint8_t> filter)
{
    // The test is on the pointer, not the length: a filter with data but length 0 shows nothing.
    if (filter.data() == nullptr)
        return true;
    const size_t category = header.GetCategory();
    return category < filter.size() && filter[category] != 0;
}

bool SyncDirectory::GetPresetHeader(SyncBaseTask& task, int type, int bank, int index, PresetHeader& out)
{
    Mutex::Key hold(task.GetMutex());
    const BankInfo* info = task.GetBank(type, bank, 0);
    if (!info || index < 0 || static_cast<size_t>(index) >= info->GetHeaders().size())
        return false;
    out = info->GetHeaders()[static_cast<size_t>(index)];
    return true;
}

bool SyncDirectory::GetBankInfo(SyncBaseTask& task, int type, int number, int step, BankInfo& out)
{
    Mutex::Key hold(task.GetMutex());
    const BankInfo* info = task.GetBank(type, (number - 1) / BankInfo::PRESETS_PER_BANK, step);
    if (!info)
        return false;
    out = *info;   // the header part
    return true;
}

bool SyncDirectory::GetPresetHeaderByNumber(SyncBaseTask& task, int type, int number, int offset, BankInfo& bankOut,
                                            PresetHeader& headerOut)
{
    constexpr int PER_BANK = BankInfo::PRESETS_PER_BANK;
    int target = number + offset - 1;
    if (target < 0)
        target = 0;
    const int home = (number - 1) / PER_BANK;
    Mutex::Key hold(task.GetMutex());
    const BankInfo* info = task.GetBank(type, home, target / PER_BANK - home);
    if (!info)
        return false;
    // Filled even when the preset turns out to be missing and the result is false.
    bankOut = *info;
    // Built from the bank found rather than from the target, since the two can differ where bank
    // numbers have gaps. With 100 presets per bank, number 95 and offset 10 give target 104; if
    // bank 2 is found because bank 1 is missing, 205 is looked up.
    const int wanted = info->GetNumber() * PER_BANK + target % PER_BANK + 1;
    for (const PresetHeader& header : info->GetHeaders()) {
        // Headers ascend by number, so the first one not below the wanted number decides.
        if (header.GetNumber() < wanted)
            continue;
        if (header.GetNumber() != wanted)
            return false;
        headerOut = header;
        return true;
    }
    return false;
}

bool SyncDirectory::IsBankFilteredOut(SyncBaseTask& task, int type, int bank, std::span<const uint8_t> filter)
{
    Mutex::Key hold(task.GetMutex());
    const BankInfo* info = task.GetBank(type, bank, 0);
    if (!info || info->GetHeaders().empty())
        return true;
    return std::none_of(info->GetHeaders().begin(), info->GetHeaders().end(),
                        [&](const PresetHeader& h) { return IsShown(h, filter); });
}

bool SyncDirectory::IsRangeFilteredOut(SyncBaseTask& task, int type, int first, int count,
                                       std::span<const uint8_t> filter)
{
    Mutex::Key hold(task.GetMutex());
    const BankInfo* info = task.GetBank(type, (first - 1) / BankInfo::PRESETS_PER_BANK, 0);
    if (!info)
        return true;
    // In 64 bits, so that first + count cannot overflow an int; the end is exclusive.
    const int64_t end = int64_t(first) + count;
    return std::none_of(info->GetHeaders().begin(), info->GetHeaders().end(), [&](const PresetHeader& h) {
        return h.GetNumber() >= first && h.GetNumber() < end && IsShown(h, filter);
    });
}

int SyncDirectory::GetBankPresetCount(SyncBaseTask& task, int type, int bank, int fallback)
{
    Mutex::Key hold(task.GetMutex());
    const BankInfo* info = task.GetBank(type, bank, 0);
    return info ? info->GetPresetCount() : fallback;
}
