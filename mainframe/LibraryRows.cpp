/*
 * Turns bank and preset numbers into list texts and filters a directory down to the rows a list
 * shows. Bank numbers count from 0 and preset numbers from 1, so preset n lies in bank (n - 1) /
 * PRESETS_PER_BANK at index (n - 1) % PRESETS_PER_BANK. FillBanks and FillPresets return copied
 * rows together with the row to select, and keep no state between calls.
 */
#include "mainframe/LibraryRows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::string LibraryRows::BankLabel(int bank)
{
    // Each group restarts at 1: bank 0 gives "F1:", bank 32 gives "U1:" and bank 64 gives "C1:".
    char text[16];
    if (bank < FACTORY_BANKS)
        std::snprintf(text, sizeof text, "F%d:", bank + 1);
    else if (bank < CARD_BANK)
        std::snprintf(text, sizeof text, "U%d:", bank - 31);
    else
        std::snprintf(text, sizeof text, "C%d:", bank - 63);
    return text;
}

std::string LibraryRows::DecadeText(int decade)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d -", decade);
    return text;
}

std::string LibraryRows::PresetNumberText(int number)
{
    if (number == 1)
        return "--";
    // The second modulo keeps the index from going negative: number 0 gives -1 at first and wraps
    // to the bank's last index.
    int index = ((number - 1) % BankInfo::PRESETS_PER_BANK + BankInfo::PRESETS_PER_BANK) % BankInfo::PRESETS_PER_BANK;
    return std::to_string(index % 10);
}

std::string LibraryRows::SearchNumberText(int number)
{
    if (number < 2)
        return "--";
    int bank = (number - 1) / BankInfo::PRESETS_PER_BANK;
    int index = (number - 1) % BankInfo::PRESETS_PER_BANK;
    char text[24];
    if (bank >= CARD_BANK)
        std::snprintf(text, sizeof text, "C%02d:%02d", bank - 63, index);
    else if (bank < FACTORY_BANKS)
        std::snprintf(text, sizeof text, "F%02d:%02d", bank + 1, index);
    else
        std::snprintf(text, sizeof text, "U%02d:%02d", bank - 31, index);
    return text;
}

std::string LibraryRows::FloppyRowText(const char* entry11)
{
    if (entry11 == nullptr)
        return NO_FILES;
    // strnlen stops at 8 characters or an earlier NUL, so the entry needs no terminator. Padding
    // blanks stay in the text.
    return std::string(entry11, strnlen(entry11, 8));
}

std::string LibraryRows::DisplayName(const std::string& fileName)
{
    // Only the last dot counts: "a.b.c" becomes "a.b", and a name whose sole dot comes first
    // becomes empty.
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

LibraryRows::BankFill LibraryRows::FillBanks(const std::vector<BankInfo>& directory,
                                             const std::function<bool(const BankInfo&)>& holdsNone, bool showFactory,
                                             int category, bool showUser, bool includeEmptyUser, int selectedBank)
{
    BankFill fill;
    for (const BankInfo& bank : directory) {
        int number = bank.GetNumber();
        if (number < FACTORY_BANKS) {
            if (!showFactory || holdsNone(bank))
                continue;
            // A category of 8 or more has no bit: only banks without a mask are listed then.
            uint32_t bit = (category >= 0 && category < 8) ? (1u << category) : 0u;
            // A mask of 0 passes for every category. With mask 6, category 1 (bit 2) is kept and
            // category 0 (bit 1) is dropped.
            if (bank.GetFlag() != 0 && (bank.GetFlag() & bit) == 0)
                continue;
        } else {
            // Noted before the filter, so a card bank that is then left out still counts as seen.
            if (number >= CARD_BANK)
                fill.cardSeen = true;
            // includeEmptyUser overrides both tests, so it lists user and card banks even when
            // showUser is false.
            if (!includeEmptyUser && (!showUser || holdsNone(bank)))
                continue;
        }
        fill.rows.push_back(bank);
        // The index counts listed rows, not directory entries, so it is taken after the push.
        if (number == selectedBank)
            fill.selected = static_cast<int>(fill.rows.size()) - 1;
    }
    return fill;
}

LibraryRows::PresetFill LibraryRows::FillPresets(Mode mode, const BankInfo& bank, int decade, int remembered,
                                                 const PresetHeader* presetOne)
{
    constexpr int PER_BANK = BankInfo::PRESETS_PER_BANK;
    PresetFill fill;
    int first = decade * 10;
    // The last decade may be short: with a preset count of 25, decade 2 ends at index 24.
    int last = std::min(first + 9, bank.GetPresetCount() - 1);
    int base = bank.GetNumber() * PER_BANK + 1;
    if (mode == STORE) {
        const std::vector<PresetHeader>& headers = bank.GetHeaders();
        for (int index = first; index <= last; ++index) {
            auto it = std::find_if(headers.begin(), headers.end(),
                                   [&](const PresetHeader& h) { return h.GetNumber() == base + index; });
            if (it != headers.end()) {
                fill.rows.push_back(*it);
                continue;
            }
            PresetHeader empty(static_cast<uint16_t>(base + index), EMPTY_ROW);
            fill.rows.push_back(empty);
        }
        // Drops the bank from the remembered number and keeps its slot: 13 has index 12, which is
        // row 2 of decade 1.
        fill.selected = ((remembered - 1) % PER_BANK + PER_BANK) % PER_BANK - first;
    } else {
        if (mode == RECALL && presetOne != nullptr) {
            fill.rows.push_back(*presetOne);
            if (remembered < 2)
                fill.selected = 0;
        }
        for (const PresetHeader& h : bank.GetHeaders()) {
            int index = (h.GetNumber() - 1) % PER_BANK;
            // Stopping here relies on ascending headers; an unsorted bank would lose rows.
            if (index > last)
                break;
            // Preset 1 is skipped because the recall list already has it on top and the delete
            // list does not offer it.
            if (h.GetNumber() == 1 || index < first)
                continue;
            fill.rows.push_back(h);
            // Takes the first preset at or after the remembered one, so a vanished preset yields
            // its successor: with 12, 14 and 17 listed, 15 selects 17.
            if (fill.selected == -1 && h.GetNumber() >= remembered)
                fill.selected = static_cast<int>(fill.rows.size()) - 1;
        }
    }
    if (fill.rows.empty())
        return fill;
    // Every listed preset precedes the remembered one, so the last row is the nearest.
    if (fill.selected == -1)
        fill.selected = static_cast<int>(fill.rows.size()) - 1;
    else if (fill.selected < 0 || fill.selected >= static_cast<int>(fill.rows.size()))
        fill.selected = -1;   // the Store page's remembered slot lies in another decade
    return fill;
}
