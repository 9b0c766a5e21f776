/*
 * Turns a preset directory into the rows, selection and texts of the bank, group and preset lists.
 * A page kind becomes a Take, which filters the banks for FillBanks and FillGroups; the row
 * selected in the group list then goes into FillPresets, so groups are worked out before presets.
 * The directory is read by index until a Copy call returns false. A list that finds nothing gets
 * one null row, except the Store preset list, which can stay without rows.
 */
#include "device/avocet/AvocetLibraryLists.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "device/avocet/AvocetPresetTypeNames.h"

#include <algorithm>

namespace {

constexpr int PRESETS_PER_GROUP = 8;

// `user` and `all` concern user banks alone, and `all` wins: with it set, an empty user bank
// passes too.
bool Takes(const AvocetPresetDirectory& directory, int type, const AvocetBankInfo& bank,
           AvocetLibraryLists::Take take)
{
    if (!bank.IsUserBank())
        return take.factory;
    return take.all || (take.user && !directory.IsBankEmpty(type, bank.m_bankNumber));
}

}  // namespace

AvocetLibraryLists::Take AvocetLibraryLists::TakeFor(PageKind kind, bool factoryTab)
{
    switch (kind) {
    case PageKind::RECALL: return Take{factoryTab, !factoryTab, false};
    case PageKind::STORE: return Take{false, true, true};
    case PageKind::DELETE: return Take{false, true, false};
    }
    return Take{};
}

AvocetLibraryLists::Rows<AvocetLibraryLists::BankRow> AvocetLibraryLists::FillBanks(
    const AvocetPresetDirectory& directory, int type, Take take, int selectedBank, int listedType)
{
    Rows<BankRow> out;
    AvocetBankInfo bank;
    for (int i = 0; directory.CopyBank(type, i, bank); ++i) {
        if (!Takes(directory, type, bank, take))
            continue;
        // The selection is an index into the filtered rows: if the directory's first bank is
        // skipped, its second becomes row 0. A selected bank that was filtered out leaves -1.
        if (bank.m_bankNumber == selectedBank)
            out.selection = static_cast<int>(out.rows.size());
        out.rows.push_back(BankRow{false, bank, 0, listedType});
    }
    if (out.rows.empty())
        out.rows.push_back(BankRow{});
    return out;
}

AvocetLibraryLists::GroupRows AvocetLibraryLists::FillGroups(const AvocetPresetDirectory& directory, int type,
                                                             Take take, int selectedGroup)
{
    GroupRows out;
    AvocetBankInfo bank;
    for (int i = 0; directory.CopyBank(type, i, bank); ++i) {
        if (!Takes(directory, type, bank, take))
            continue;
        for (int u = 0; u < bank.GetListGroupCount(); ++u) {
            // With `all` set, empty groups stay as targets; otherwise a group goes when its eight
            // presets are empty, 16 to 23 for group 2.
            if (!take.all && directory.IsPresetRangeEmpty(bank.m_bankNumber, type, PRESETS_PER_GROUP * u,
                                                          PRESETS_PER_GROUP))
                continue;
            // Group numbers restart at 0 in each bank, so several rows can match; the first one
            // wins.
            if (u == selectedGroup && out.selection < 0)
                out.selection = static_cast<int>(out.rows.size());
            out.rows.push_back(BankRow{false, bank, u});
        }
    }
    if (out.rows.empty()) {
        out.rows.push_back(BankRow{});
        return out;
    }
    // The selected group has no row, so the last row with a lower group is taken, or row 0 if
    // there is none. Groups 0, 2 and 5 with group 4 selected give row 1, and selectedGroup reports
    // 2.
    if (out.selection < 0) {
        out.selection = 0;
        for (int r = static_cast<int>(out.rows.size()) - 1; r >= 0; --r)
            if (out.rows[static_cast<size_t>(r)].group <= selectedGroup) {
                out.selection = r;
                break;
            }
        out.selectedGroup = out.rows[static_cast<size_t>(out.selection)].group;
    }
    return out;
}

AvocetLibraryLists::Rows<AvocetLibraryLists::PresetRow> AvocetLibraryLists::FillPresets(
    PageKind kind, const AvocetPresetDirectory& directory, int type, const BankRow* groupRow, int selectedGroup,
    int selectedPreset)
{
    Rows<PresetRow> out;
    const bool hasBank = groupRow && !groupRow->null;
    // A negative group counts as group 0. Group 2 of a bank with 20 presets gives 16 to 19; a bank
    // ending before the group leaves last below first, so nothing matches.
    const int first = PRESETS_PER_GROUP * std::max(selectedGroup, 0);
    int last = first + PRESETS_PER_GROUP - 1;
    if (hasBank)
        last = std::min(last, groupRow->bank.m_presetCount - 1);
    if (kind == PageKind::STORE) {
        if (!hasBank)
            return out;
        std::vector<AvocetPresetHeader> headers;
        AvocetPresetHeader h;
        for (int i = 0; directory.CopyHeader(type, groupRow->bank.m_bankNumber, i, h); ++i)
            if (h.m_presetNumber >= first && h.m_presetNumber <= last)
                headers.push_back(h);
        // Store needs a row for each slot in range, so a slot without a header gets one holding
        // its type, bank and number.
        for (int n = first; n <= last; ++n) {
            auto it = std::find_if(headers.begin(), headers.end(),
                                   [n](const AvocetPresetHeader& x) { return x.m_presetNumber == n; });
            PresetRow row{false, it != headers.end() ? *it : AvocetPresetHeader{}};
            if (it == headers.end()) {
                row.header.m_presetType = type;
                row.header.m_bankNumber = groupRow->bank.m_bankNumber;
                row.header.m_presetNumber = n;
            }
            out.rows.push_back(row);
        }
        // Presets are numbered through the bank, rows within the group: preset 21 gives 21 % 8 =
        // 5, cut to 3 when there are four rows.
        if (!out.rows.empty())
            out.selection = std::min(std::max(selectedPreset, 0) % PRESETS_PER_GROUP,
                                     static_cast<int>(out.rows.size()) - 1);
        return out;
    }
    if (hasBank) {
        AvocetPresetHeader h;
        for (int i = 0; directory.CopyHeader(type, groupRow->bank.m_bankNumber, i, h); ++i)
            if (h.m_presetNumber >= first && h.m_presetNumber <= last)
                out.rows.push_back(PresetRow{false, h});
    }
    if (out.rows.empty()) {
        out.rows.push_back(PresetRow{});
        out.selection = 0;
        return out;
    }
    // These rows can have gaps, so the first row at or after the selected preset is taken, else
    // the last. Presets 16, 18 and 19 with 17 selected give row 1; with 23, row 2.
    out.selection = static_cast<int>(out.rows.size()) - 1;
    for (size_t r = 0; r < out.rows.size(); ++r)
        if (out.rows[r].header.m_presetNumber >= selectedPreset) {
            out.selection = static_cast<int>(r);
            break;
        }
    return out;
}

std::string AvocetLibraryLists::BankRowText(const BankRow& row, int32_t deviceType, int firstType, int thirdType)
{
    if (row.null)
        return "<Empty>";
    if (row.bank.m_bankNumber != AvocetBankInfo::USER_BANK_BASE)
        return row.bank.m_name;
    const int type = row.listedType >= 0 ? row.listedType : row.bank.m_presetType;
    const char* range = "U1-U8";
    if (deviceType == DEVICE_KESTREL && type == firstType)
        range = "U1-U3";
    else if (deviceType == DEVICE_KESTREL && type == thirdType)
        range = "U1-U5";
    return std::string("User ") + AvocetPresetTypeNames::Get(AvocetPresetTypeNames::RowFor(deviceType, 0), type) +
           " (" + range + ")";
}

std::string AvocetLibraryLists::GroupRowText(const BankRow& row)
{
    if (row.null || row.bank.m_valid == 0)
        return "<Empty>";
    // The shown number is one above the group, while the name index is clamped, so groups past the
    // last name share it.
    return std::string(row.bank.IsUserBank() ? "U" : "F") + std::to_string(row.group + 1) + ": " +
           row.bank.m_groupNames[static_cast<size_t>(std::clamp(row.group, 0, AvocetBankInfo::GROUP_NAMES - 1))];
}

std::string AvocetLibraryLists::PresetRowText(const PresetRow& row, int rowIndex)
{
    if (row.null)
        return "<Empty>";
    // An unused slot is numbered by its row, which fits because Store rows run without gaps from a
    // multiple of eight. A used one goes by its preset number: 19 % 8 + 1 shows 4.
    if (row.header.m_used == 0)
        return std::to_string(rowIndex + 1) + " <Empty>";
    std::string text = std::to_string(row.header.m_presetNumber % PRESETS_PER_GROUP + 1) + " " + row.header.m_name;
    if (!row.header.m_comment.empty())
        text += " - " + row.header.m_comment;
    return text;
}
