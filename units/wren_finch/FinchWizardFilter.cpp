/*
 * Holds three category groups as bit ranges of one 32-bit word and tests, reads and changes such
 * words through that table. Entry 0 stands for the whole group and has no bit of its own; entry n
 * is bit firstBit + n - 1.
 */
#include "units/wren_finch/FinchWizardFilter.h"

#include "mainframe/WizardFilter.h"

namespace {

constexpr FinchWizardFilter::CategoryTable CATEGORIES = {{
    {"Source", 10, 0x3FFu, 0,
     {"All", "Popular", "Vocal Lead", "Vocal Back", "Snare", "Kick", "Strings", "Keys", "Brass", "Generic"}},
    {"Size", 6, 0xFC00u, 10, {"All", "Micro", "Small", "Medium", "Large", "X Large"}},
    {"Origin", 5, 0x3F0000u, 16, {"All", "Origin A", "Origin B", "Origin C", "Emulate"}},
}};

}  // namespace

const FinchWizardFilter::CategoryTable& FinchWizardFilter::Categories()
{
    return CATEGORIES;
}

bool FinchWizardFilter::Matches(uint32_t preset, uint32_t filter)
{
    if ((preset & VALID) == 0 || (filter & VALID) == 0)
        return false;
    for (const Group& group : CATEGORIES)
        if (!WizardFilter::MatchGroup(preset, filter, group.mask))
            return false;
    return true;
}

bool FinchWizardFilter::Passes(uint32_t preset, uint32_t filter)
{
    // VALID is added because Matches refuses a filter without it. A preset lacking it passes only
    // if no category is chosen.
    if ((preset & VALID) != 0)
        return Matches(preset, filter | VALID);
    return (filter & CATEGORY_BITS) == 0;
}

bool FinchWizardFilter::GetCategory(int group, int entry, std::string& name, uint32_t& mask)
{
    if (group < 0 || group >= GROUPS)
        return false;
    const Group& g = CATEGORIES[static_cast<size_t>(group)];
    if (entry < 0 || entry >= g.entries)
        return false;
    name = entry == 0 ? g.name : g.names[static_cast<size_t>(entry)];
    // Size entry 2, "Small", gives 1 << (10 + 2 - 1) = 0x800.
    mask = entry == 0 ? g.mask : 1u << (g.firstBit + entry - 1);
    return true;
}

int FinchWizardFilter::ChosenEntry(uint32_t filter, int group)
{
    if (group < 0 || group >= GROUPS)
        return 0;
    const Group& g = CATEGORIES[static_cast<size_t>(group)];
    // If several bits of a group are set, the lowest wins.
    for (int entry = 1; entry < g.entries; ++entry)
        if (filter & (1u << (g.firstBit + entry - 1)))
            return entry;
    return 0;
}

uint32_t FinchWizardFilter::Choose(uint32_t filter, int group, int entry)
{
    if (group < 0 || group >= GROUPS)
        return filter;
    const Group& g = CATEGORIES[static_cast<size_t>(group)];
    // Clearing first leaves one choice per group; entry 0 or one out of range leaves none.
    filter &= ~g.mask;
    if (entry > 0 && entry < g.entries)
        filter |= 1u << (g.firstBit + entry - 1);
    return filter;
}
