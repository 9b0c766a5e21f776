// The Finch's preset search: the category match against a Python reference over random words,
// the category table, and the search over a directory (categories, text, user banks, selection).
#include "units/wren_finch/FinchPresetSearch.h"
#include "units/wren_finch/FinchWizardFilter.h"

#include "tests/units/sysex_common/SysExDirectoryTask.h"
#include "tests/units/wren_finch/FinchSearchOracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace FinchPresetSearchTestLocal {

using Settings = FinchPresetSearch::Settings;
// Bit 31 of a category word. The fixture's preset without search information has the word 0, so
// this bit tells it from a preset whose groups are merely empty.
constexpr uint32_t VALID = FinchWizardFilter::VALID;

// Bit of entry `entry` of group `group` by the table.
uint32_t Bit(int group, int entry)
{
    std::string name;
    uint32_t mask = 0;
    // A failed lookup is reported but does not stop the test; the mask is then normally still 0.
    // Entry 0 gives the mask of the whole group, not a single bit.
    EXPECT_TRUE(FinchWizardFilter::GetCategory(group, entry, name, mask));
    return mask;
}

TEST(FinchWizardFilter, MatchesLikeTheReferenceOverRandomWords)
{
    // The fixed seed repeats the same sequence on each run, so a failing pair can be reproduced.
    std::mt19937 random(90);
    // Sparse words: a few bits per group, sometimes none, bit 31 mostly set.
    auto word = [&] {
        uint32_t w = (random() % 5 != 0) ? VALID : 0;
        // One mask per group: bits 0 to 9, 10 to 15 and 16 to 21. A third of the time a group is
        // left empty, which matters because an empty group on a preset matches any choice in that
        // group.
        for (uint32_t mask : {0x3FFu, 0xFC00u, 0x3F0000u}) {
            if (random() % 3 == 0)
                continue;
            // Joining two random words with AND sets each bit of the group about one time in four,
            // so overlaps and misses both occur often.
            w |= static_cast<uint32_t>(random()) & mask & static_cast<uint32_t>(random());
        }
        if (random() % 8 == 0)
            w |= static_cast<uint32_t>(random()) & 0x7FC00000u;   // bits no group uses
        return w;
    };
    // Fixed cases that chance might not produce, each written as preset, then filter: both words
    // 0, both with VALID alone, a preset with bits 3 and 4 against a filter for bit 4, and an
    // empty word on one side.
    std::vector<std::pair<uint32_t, uint32_t>> pairs = {{0, 0}, {VALID, VALID}, {VALID | 0x18, VALID | 0x10},
                                                        {0, 0x2}, {VALID, 0}};
    for (int i = 0; i < 4000; ++i)
        pairs.emplace_back(word(), word());

    // The reference gets all pairs in one call and answers in the same order. The size check must
    // stop the test on a mismatch, since the loop indexes verdicts by pair.
    const std::vector<finchtest::OracleVerdict> verdicts = finchtest::AskOracle(pairs);
    ASSERT_EQ(verdicts.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto [preset, filter] = pairs[i];
        SCOPED_TRACE(testing::Message() << std::hex << "preset " << preset << " filter " << filter);
        // Matches and Passes are compared separately, as the reference gives a verdict for each.
        EXPECT_EQ(FinchWizardFilter::Matches(preset, filter), verdicts[i].matches);
        EXPECT_EQ(FinchWizardFilter::Passes(preset, filter), verdicts[i].passes);
    }
}

TEST(FinchWizardFilter, CategoryTableAndChoices)
{
    // Entry 0 covers the group and entry n is the group's first bit plus n - 1: "X Large" is entry
    // 5 of the group starting at bit 10, so bit 14. The group mask may be wider than its entries:
    // "Generic", the last of Source, is bit 8, while 0x3FF reaches bit 9.
    const struct { int group, entry; const char* name; uint32_t mask; } cases[] = {
        {0, 0, "Source", 0x3FF},     {0, 1, "Popular", 1u << 0},   {0, 2, "Vocal Lead", 1u << 1},
        {0, 9, "Generic", 1u << 8},  {1, 0, "Size", 0xFC00},       {1, 1, "Micro", 1u << 10},
        {1, 5, "X Large", 1u << 14}, {2, 0, "Origin", 0x3F0000},   {2, 1, "Origin A", 1u << 16},
        {2, 4, "Emulate", 1u << 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name;
        uint32_t mask = 0;
        ASSERT_TRUE(FinchWizardFilter::GetCategory(c.group, c.entry, name, mask));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(mask, c.mask);
    }
    std::string name;
    uint32_t mask = 0;
    // The first three pairs are one past the last entry of their group; the others use a group or
    // an entry just outside the table.
    for (auto [group, entry] : {std::pair{0, 10}, {1, 6}, {2, 5}, {3, 0}, {-1, 0}, {0, -1}}) {
        SCOPED_TRACE(testing::Message() << group << "/" << entry);
        EXPECT_FALSE(FinchWizardFilter::GetCategory(group, entry, name, mask));
    }
    // One category per group: choosing replaces the group's bits, "All" empties the group.
    uint32_t f = FinchWizardFilter::Choose(0, 0, 4);   // Snare
    // In numbers, Snare is 0x8 and Small 0x800, giving 0x808. Choosing Kick, 0x10, clears Snare
    // and gives 0x810, and "All" for Source leaves 0x800. Choose does not add VALID to a filter.
    f = FinchWizardFilter::Choose(f, 1, 2);             // Small
    EXPECT_EQ(f, Bit(0, 4) | Bit(1, 2));
    f = FinchWizardFilter::Choose(f, 0, 5);             // Kick
    EXPECT_EQ(f, Bit(0, 5) | Bit(1, 2));
    EXPECT_EQ(FinchWizardFilter::ChosenEntry(f, 0), 5);
    // Entry 0 stands for "All", so it is also the answer for a group with no bit set.
    EXPECT_EQ(FinchWizardFilter::ChosenEntry(f, 2), 0);
    EXPECT_EQ(FinchWizardFilter::Choose(f, 0, 0), Bit(1, 2));
}

// Factory bank 0: a Vocal Lead preset, a Snare+Kick preset, one with an empty Source group and a
// Large size, one without search information; user bank 32: a Kick preset.
class FinchSearchDir : public testing::Test {
protected:
    void SetUp() override
    {
        // Banks come first, because Set only edits headers that already exist. Bank 32 has room
        // for two presets but a header for its first slot alone.
        m_task.AddBank(1, 0, 4, {0, 1, 2, 3});
        m_task.AddBank(1, 32, 2, {0});
        Set(1, "Vocal Plate", "bright", VALID | Bit(0, 2));
        Set(2, "Drum ROOM", "", VALID | Bit(0, 4) | Bit(0, 5));
        Set(3, "Hall", "Big Concert Hall", VALID | Bit(1, 4));
        Set(4, "Old one", "", 0);
        Set(32 * 128 + 1, "My Kick", "", VALID | Bit(0, 5));
    }
    void Set(int number, const std::string& name, const std::string& info, uint32_t word)
    {
        // Preset numbers start at 1, hence the minus one: 128 is still in bank 0, and 32 * 128 + 1
        // = 4097 gives 4096 / 128 = 32. The bank must have been added before.
        BankInfo* bank = m_task.Find(1, (number - 1) / 128);
        // The loop works on a copy of each header, so the new values count only once PutHeader has
        // stored them. A number without a header changes nothing.
        for (PresetHeader h : bank->GetHeaders())
            if (h.GetNumber() == number) {
                h.SetName(name);
                h.SetInfo(info);
                h.SetCategoryWord(word);
                bank->PutHeader(h);
            }
    }
    // Gives the numbers in the order of the result rows. The default of 0 for remembered matches
    // no preset, since numbers start at 1.
    std::vector<int> Found(const Settings& settings, int remembered = 0, int* selection = nullptr)
    {
        const auto result = FinchPresetSearch::Run(m_task, 1, settings, remembered);
        if (selection)
            *selection = result.selection;
        std::vector<int> numbers;
        for (const PresetHeader& h : result.rows)
            numbers.push_back(h.GetNumber());
        return numbers;
    }

    SysExDirectoryTask m_task;
};

TEST_F(FinchSearchDir, FiltersByCategoriesTextAndUserBanks)
{
    const int user = 32 * 128 + 1;
    // Settings are text, filter and showUser. For Kick and Small, preset 2 has Kick and an empty
    // Size and passes; preset 3 has an empty Source but Large, 0x2000, which misses Small, 0x800.
    // Preset 4, with the word 0, is found without a filter but drops out once a category is
    // chosen, although its groups are empty too.
    const struct {
        const char* what;
        Settings settings;
        std::vector<int> found;
    } cases[] = {
        {"no filter: every factory preset", {}, {1, 2, 3, 4}},
        {"user banks too", {"", 0, true}, {1, 2, 3, 4, user}},
        {"Vocal Lead: bit 1 or an empty Source group", {"", Bit(0, 2), false}, {1, 3}},
        {"Kick matches Snare+Kick and an empty Source", {"", Bit(0, 5), true}, {2, 3, user}},
        {"Kick and Small: an empty Size matches, Large does not", {"", Bit(0, 5) | Bit(1, 2), false}, {2}},
        {"spaces only are no text", {"   ", 0, false}, {1, 2, 3, 4}},
        {"text in an upper-case name", {"room", 0, false}, {2}},
        {"text in a mixed-case comment", {"concert", 0, false}, {3}},
        {"upper-case text", {"VOCAL", 0, false}, {1}},
        {"text and category", {"hall", Bit(0, 2), false}, {3}},
        {"nothing", {"zzz", 0, true}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Found(c.settings), c.found);
    }
}

TEST_F(FinchSearchDir, KeepsTheRememberedPresetSelected)
{
    // Starts at a value no case expects, so the first check fails if no selection is reported.
    int selection = -2;
    EXPECT_EQ(Found({}, 3, &selection), (std::vector<int>{1, 2, 3, 4}));
    // The selection is a row, not a preset number: preset 3 is row 2 among 1, 2, 3, 4, and row 1
    // once only 1 and 3 remain.
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(Found({"", Bit(0, 2), false}, 3, &selection), (std::vector<int>{1, 3}));
    EXPECT_EQ(selection, 1);
    // Gone from the list: the first row; no rows: no selection.
    Found({"", Bit(0, 2), false}, 2, &selection);
    // The Vocal Lead filter drops the remembered preset 2, leaving 1 and 3, so the selection falls
    // back to row 0.
    EXPECT_EQ(selection, 0);
    Found({"zzz", 0, false}, 3, &selection);
    EXPECT_EQ(selection, -1);
}

TEST(FinchPresetSearch, CountTextAndReset)
{
    EXPECT_EQ(FinchPresetSearch::CountText(0), "Found 0 presets");
    EXPECT_EQ(FinchPresetSearch::CountText(1), "Found 1 preset");
    EXPECT_EQ(FinchPresetSearch::CountText(12), "Found 12 presets");
    // All three fields start away from their cleared values, so one that Reset left alone would
    // show.
    Settings s{"hall", 0x3, true};
    s.Reset();
    EXPECT_EQ(s.text, "");
    EXPECT_EQ(s.filter, 0u);
    EXPECT_FALSE(s.showUser);
}

}  // namespace FinchPresetSearchTestLocal
