/*
 * Compares wizard category words and lists the categories of a kind. Both jobs run off the same
 * constant tables, picked by the word's kind: Matches hands each group's heading mask to
 * MatchGroup, and GetGroupItem returns single entries. A kind without a table matches nothing.
 */
#include "mainframe/WizardFilter.h"

#include <array>

namespace {

struct GroupItem {
    const char* text;
    uint32_t mask;
};

// Row 0 of each group is its heading; a null text ends a group.
using GroupTable = std::array<std::array<GroupItem, 5>, WizardFilter::GROUPS>;

constexpr GroupTable MUSIC_REVERB = {{
    {{{"Source", 0x7}, {"Vocal", 0x1}, {"Drums/Perc.", 0x2}, {"Instrument", 0x4}, {nullptr, 0}}},
    {{{"Group", 0x78}, {"Natural", 0x8}, {"Vintage", 0x10}, {"Ambience", 0x20}, {"Live", 0x40}}},
    {{{"Size", 0x380}, {"Small", 0x80}, {"Medium", 0x100}, {"Large", 0x200}, {nullptr, 0}}},
    {{{"Color", 0x3C00}, {"Glass", 0x400}, {"Wall", 0x800}, {"Wood", 0x1000}, {"Wool", 0x2000}}},
}};

// Bits below 0x80 stand for other categories than in MUSIC_REVERB: 0x8 is Effect here and Natural
// there. The Size and Color rows are shared, so a change to them reaches both kinds.
constexpr GroupTable FILM_REVERB = {{
    {{{"Source", 0xF}, {"ADR", 0x1}, {"Dialog", 0x2}, {"Ambience", 0x4}, {"Effect", 0x8}}},
    {{{"Group", 0x70}, {"Transport", 0x10}, {"Indoor", 0x20}, {"Outdoor", 0x40}, {nullptr, 0}}},
    MUSIC_REVERB[2],
    MUSIC_REVERB[3],
}};

const GroupTable* TableOf(int kind)
{
    if (kind == 0)
        return &MUSIC_REVERB;
    if (kind == 1)
        return &FILM_REVERB;
    return nullptr;
}

}  // namespace

bool WizardFilter::MatchGroup(uint32_t filter, uint32_t preset, uint32_t mask)
{
    uint32_t a = filter & mask;
    uint32_t b = preset & mask;
    // No choice in a group means no restriction, on either side. With mask 0x380, filter 0x80
    // against preset 0 becomes 0x80 & 0x380 and matches; against preset 0x100 it gives 0 and
    // fails.
    if (a == 0)
        a = mask;
    if (b == 0)
        b = mask;
    return (a & b) != 0;
}

bool WizardFilter::Matches(uint32_t filter, uint32_t preset)
{
    if ((filter & VALID) == 0 || (preset & VALID) == 0)
        return false;
    if (Kind(filter) != Kind(preset))
        return false;
    if (!MatchGroup(filter, preset, FORMAT_MASK))
        return false;
    const GroupTable* table = TableOf(Kind(filter));
    if (table == nullptr)
        return false;
    for (const auto& group : *table)
        if (!MatchGroup(filter, preset, group[0].mask))
            return false;
    return true;
}

bool WizardFilter::GetGroupItem(uint32_t word, int group, int item, std::string& text, uint32_t& mask)
{
    const GroupTable* table = TableOf(Kind(word));
    if (table == nullptr || group < 0 || group >= GROUPS || item < 0 || item >= 5)
        return false;
    const GroupItem& entry = (*table)[static_cast<size_t>(group)][static_cast<size_t>(item)];
    if (entry.text == nullptr)
        return false;
    text = entry.text;
    mask = entry.mask;
    return true;
}

uint32_t WizardFilter::WithKind(uint32_t word, int kind)
{
    if (Kind(word) == kind)
        return word;
    // The category bits go because the same bit can name another category under another kind.
    // Masking the shifted kind below keeps a value above 15 out of bit 31.
    uint32_t kept = word & ~(KIND_MASK | CATEGORY_BITS);
    return kept | ((static_cast<uint32_t>(kind) << KIND_SHIFT) & KIND_MASK);
}

uint32_t WizardFilter::FromParamBytes(const uint8_t bytes[4])
{
    // The casts come first because a promoted byte of 0x80 or more shifted by 24 would overflow
    // int.
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}
