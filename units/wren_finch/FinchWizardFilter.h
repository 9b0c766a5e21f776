#pragma once
#include <array>
#include <cstdint>
#include <string>

// The Finch's search word: bit 31 valid (a preset has search information; a filter is enabled),
// bits 0..9 "Source", 10..15 "Size", 16..21 "Origin". The category table names the groups and
// their entries; entry 0 of a group is its heading "All". Pure; any thread.
class FinchWizardFilter {
public:
    static constexpr uint32_t VALID = 0x80000000u;
    static constexpr uint32_t CATEGORY_BITS = 0x7FFFFFFFu;
    static constexpr int GROUPS = 3;
    static constexpr int MAX_ENTRIES = 10;
    static constexpr int FIRST_PARAM = 40;   // engine general 40..43, high byte first

    struct Group {
        const char* name;
        int entries;   // the heading included
        uint32_t mask;
        int firstBit;
        std::array<const char*, MAX_ENTRIES> names;   // names[0] is "All"
    };
    using CategoryTable = std::array<Group, GROUPS>;

    static const CategoryTable& Categories();
    // True when both words carry bit 31 and every group matches.
    static bool Matches(uint32_t preset, uint32_t filter);
    // The search filter's verdict on a preset word: with search information by the groups, without
    // it only when the filter has no category bit.
    static bool Passes(uint32_t preset, uint32_t filter);
    // Entry 0: the group's name and mask; entry i: its name and bit. False for an unknown group or entry.
    static bool GetCategory(int group, int entry, std::string& name, uint32_t& mask);
    // The chosen row of a group in a filter: 0 when none of its bits is set, else the first set entry.
    static int ChosenEntry(uint32_t filter, int group);
    // The filter with the group's bits replaced by entry `entry` (0 leaves the group empty).
    static uint32_t Choose(uint32_t filter, int group, int entry);
};
