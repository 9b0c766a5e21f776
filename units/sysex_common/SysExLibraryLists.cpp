/*
 * Turns a library page's mode and tab into list contents: rows, the index of the selected row, and
 * short labels. TakeFor picks which banks are wanted, FillBanks filters the task's banks by that
 * choice, and the bank picked from its rows goes to FillPresets. Nothing is kept between calls, so
 * the lists are rebuilt from the task each time. A selection is an index into the rows, not a bank
 * or preset number.
 */
#include "units/sysex_common/SysExLibraryLists.h"

#include "comm/sync/SyncBaseTask.h"

#include <algorithm>
#include <cstdio>

SysExLibraryLists::Take SysExLibraryLists::TakeFor(Mode mode, bool factoryTab)
{
    switch (mode) {
    case Mode::RECALL:
        return factoryTab ? Take{true, false, false} : Take{false, false, true};
    case Mode::STORE:
        return Take{false, false, true};
    case Mode::DELETE:
        return Take{false, true, false};
    }
    return Take{};
}

SysExLibraryLists::BankFill SysExLibraryLists::FillBanks(SyncBaseTask& task, int type, Take take, int selectedBank)
{
    BankFill fill;
    BankInfo bank;
    for (int position = 0; task.CopyBankInfo(type, position, bank); ++position) {
        const int number = bank.GetNumber();
        // Bank 31 is the last factory bank. With `all` set the filter is not asked, so a user bank
        // it would hide is still listed.
        const bool taken = number < FACTORY_BANKS
                               ? take.factory
                               : take.all || (take.user && !task.IsBankFilteredOut(type, number, {}));
        if (!taken)
            continue;
        fill.rows.push_back(bank);
        // The selection stays -1 when the selected bank is not among the taken rows.
        if (number == selectedBank)
            fill.selection = static_cast<int>(fill.rows.size()) - 1;
    }
    return fill;
}

SysExLibraryLists::PresetFill SysExLibraryLists::FillPresets(Mode mode, SyncBaseTask& task, int type,
                                                             const BankInfo* bank, int selectedPreset, int shownSlots)
{
    PresetFill fill;
    if (!bank)
        return fill;
    const int count = bank->GetPresetCount();
    const int shown = shownSlots > 0 ? std::min(shownSlots, count) : count;
    const int number = bank->GetNumber();
    std::vector<PresetHeader> known;
    PresetHeader header;
    for (int index = 0; task.GetPresetHeader(type, number, index, header); ++index) {
        // Preset numbers count from 1 across all banks: 261 gives 260 % 128 = 4, the fifth slot of
        // bank 2. Stopping at the first header past the shown slots relies on headers arriving in
        // slot order.
        if ((header.GetNumber() - 1) % BankInfo::PRESETS_PER_BANK >= shown)
            break;
        known.push_back(header);
    }
    if (mode != Mode::STORE) {
        for (const PresetHeader& h : known) {
            fill.rows.push_back(h);
            // The first preset at or after the wanted number is selected, else the last row. With
            // presets 3, 7 and 9, a wanted 5 selects row 1 and a wanted 12 selects row 2.
            if (fill.selection < 0 && h.GetNumber() >= selectedPreset)
                fill.selection = static_cast<int>(fill.rows.size()) - 1;
        }
        if (fill.selection < 0)
            fill.selection = static_cast<int>(fill.rows.size()) - 1;   // the null row when empty
        return fill;
    }
    // Merges the ascending headers with the slots: `next` moves on only when its header sits in
    // the current slot, and the other slots get a placeholder.
    size_t next = 0;
    for (int slot = 0; slot < shown; ++slot) {
        if (next < known.size() && (known[next].GetNumber() - 1) % BankInfo::PRESETS_PER_BANK == slot) {
            fill.rows.push_back(known[next++]);
            continue;
        }
        PresetHeader empty(static_cast<uint16_t>(number * BankInfo::PRESETS_PER_BANK + slot + 1), EMPTY_ROW);
        empty.SetUsed(0);
        fill.rows.push_back(empty);
    }
    if (!fill.rows.empty()) {
        // Only the slot part of the selected preset counts, so the same slot stays selected when
        // another bank is shown.
        const int slot = selectedPreset > 0 ? (selectedPreset - 1) % BankInfo::PRESETS_PER_BANK : 0;
        fill.selection = std::min(slot, static_cast<int>(fill.rows.size()) - 1);
    }
    return fill;
}

std::string SysExLibraryLists::BankLabel(int bank)
{
    return bank < FACTORY_BANKS ? "F" + std::to_string(bank + 1) + ":" : "U" + std::to_string(bank - 31) + ":";
}

int SysExLibraryLists::SlotOf(int presetNumber)
{
    // The second modulo keeps the result in 1..128 for numbers below 1: 0 gives -1, then 127, so
    // slot 128.
    return ((presetNumber - 1) % BankInfo::PRESETS_PER_BANK + BankInfo::PRESETS_PER_BANK) % BankInfo::PRESETS_PER_BANK
           + 1;
}

std::string SysExLibraryLists::BankSlotLabel(int presetNumber)
{
    const int bank = presetNumber > 0 ? (presetNumber - 1) / BankInfo::PRESETS_PER_BANK : 0;
    char text[16];
    if (bank < FACTORY_BANKS)
        std::snprintf(text, sizeof text, "%c%02d", '0' + bank, SlotOf(presetNumber));
    else
        std::snprintf(text, sizeof text, "%c%02d", bank < 64 ? 'U' : 'C', SlotOf(presetNumber));
    return text;
}
