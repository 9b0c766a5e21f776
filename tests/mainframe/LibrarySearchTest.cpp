// The engine library search over a small directory: algorithm, wizard, source and name filters.
#include "mainframe/LibrarySearch.h"

#include "mainframe/FrameAlgoTable.h"
#include "mainframe/WizardFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace LibrarySearchTestLocal {

namespace {

constexpr uint32_t V = WizardFilter::VALID;

// The algorithm number is kept as the header's category, and the word carries the wizard bits.
// With the default word of 0 the valid bit is missing, which makes a preset the wizard filter
// cannot match.
PresetHeader Preset(int number, const char* name, uint8_t algorithm, uint32_t word = 0)
{
    PresetHeader h(static_cast<uint16_t>(number), name);
    h.SetCategory(algorithm);
    h.SetCategoryWord(word);
    h.SetUsed(1);
    return h;
}

// Sets up one factory and one user bank for each test. The presets differ in algorithm, name and
// wizard bits, so that a filter's effect shows in which numbers remain.
class LibrarySearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_banks = {BankInfo(0, 128, "Factory"), BankInfo(32, 128, "User")};
        m_banks[0].PutHeader(Preset(2, "Large Hall", 1, V | 0x200));
        m_banks[0].PutHeader(Preset(3, "Small Room", 5, V | 0x80));
        // Algorithm 60 lies beyond the 50 the filter has flags for, so no search below expects
        // preset 4, not even one without filters.
        m_banks[0].PutHeader(Preset(4, "Odd algorithm", 60));
        m_banks[1].PutHeader(Preset(32 * 128 + 1, "my hall", 1, V | 0x200));
        m_banks[1].PutHeader(Preset(32 * 128 + 2, "Plate", 2));
    }

    // Returns the numbers in the order Run found them; the expected lists therefore also fix the
    // order, factory bank before user bank.
    std::vector<int> Found(const LibrarySearch::Settings& s) const
    {
        std::vector<int> out;
        for (const PresetHeader& h : LibrarySearch::Run(m_banks, s))
            out.push_back(h.GetNumber());
        return out;
    }

    std::vector<BankInfo> m_banks;
};

TEST_F(LibrarySearchTest, Filters)
{
    // The first two slots of bank 32, numbers 4097 and 4098, since 32 banks of 128 come before it
    // and numbering starts at 1.
    const int U1 = 32 * 128 + 1, U2 = 32 * 128 + 2;
    struct Case {
        const char* name;
        std::function<void(LibrarySearch::Settings&)> set;
        std::vector<int> found;
    };
    // Bit 0x200 is set on both halls and 0x80 on the small room, so "large" keeps 2 and U1. A
    // filter of V alone asks for no property, yet still drops U2, whose word lacks the valid bit.
    // Spaces within a name count, as "l r" matches across "Small Room", while a text of nothing
    // but spaces leaves all four presets in.
    const Case cases[] = {
        {"no filter: every preset with an algorithm below 50", [](LibrarySearch::Settings&) {}, {2, 3, U1, U2}},
        {"name, any case", [](LibrarySearch::Settings& s) { s.text = "HaLl"; }, {2, U1}},
        {"spaces only is no name test", [](LibrarySearch::Settings& s) { s.text = "   "; }, {2, 3, U1, U2}},
        {"name with a space inside", [](LibrarySearch::Settings& s) { s.text = "l r"; }, {3}},
        {"algorithm 1 off", [](LibrarySearch::Settings& s) { s.algorithms[1] = 0; }, {3, U2}},
        {"wizard large", [](LibrarySearch::Settings& s) { s.wizard = V | 0x200; }, {2, U1}},
        {"wizard large, factory hidden", [](LibrarySearch::Settings& s) { s.wizard = V | 0x200; s.showFactory = false; }, {U1}},
        {"wizard large, user hidden", [](LibrarySearch::Settings& s) { s.wizard = V | 0x200; s.showUser = false; }, {2}},
        {"show flags count only with a wizard filter", [](LibrarySearch::Settings& s) { s.showUser = false; }, {2, 3, U1, U2}},
        {"presets without a category fail a valid filter", [](LibrarySearch::Settings& s) { s.wizard = V; }, {2, 3, U1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings are an inactive filter, so each case changes just what it names and
        // nothing carries over from the case before.
        LibrarySearch::Settings s;
        c.set(s);
        EXPECT_EQ(Found(s), c.found);
    }
}

// A library holding one preset of every algorithm number 0 to 49: ticking one algorithm of the
// filter list alone finds that algorithm's preset and nothing else.
TEST(LibrarySearchAlgorithmTest, EachListedAlgorithmAloneFindsOnlyItsPresets)
{
    std::vector<BankInfo> banks = {BankInfo(32, 128, "User")};
    // Algorithm a goes to slot a of the user bank, so the 50 presets fit into its 128 slots and
    // each result can be traced back to one algorithm.
    for (int a = 0; a < LibrarySearch::ALGORITHMS; ++a)
        banks[0].PutHeader(Preset(32 * 128 + 1 + a, "Preset", static_cast<uint8_t>(a)));
    // Returns the algorithm of each hit instead of its number, which makes the expected result
    // simply the one that was ticked.
    auto algorithmsFound = [&](const LibrarySearch::Settings& s) {
        std::vector<int> out;
        for (const PresetHeader& h : LibrarySearch::Run(banks, s))
            out.push_back(h.GetCategory());
        return out;
    };
    for (int a : AlgoFilterSet::DisplayOrder()) {
        SCOPED_TRACE(a);
        LibrarySearch::Settings s;
        // First form of ticking one algorithm: all flags are cleared, including those of
        // algorithms missing from the list, and one is set again.
        s.algorithms.fill(0);
        s.algorithms[static_cast<size_t>(a)] = 1;
        EXPECT_EQ(algorithmsFound(s), std::vector<int>{a});
        // Flags of algorithms the sheet never shows stay set: they must not let their presets through.
        s.algorithms.fill(1);
        // Second form: just the offered algorithms are switched off, so flags outside the list
        // stay at 1. Both forms must find the same single preset.
        for (int other : AlgoFilterSet::DisplayOrder())
            if (other != a)
                s.algorithms[static_cast<size_t>(other)] = 0;
        EXPECT_EQ(algorithmsFound(s), std::vector<int>{a});
    }
    // Ties the filter list to the frame's algorithm table: an algorithm is offered exactly when
    // its table row has an editor. The comparison begins at 1 and says nothing of algorithm 0.
    for (int a = 1; a < LibrarySearch::ALGORITHMS; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(AlgoFilterSet::IsOffered(a), FrameAlgoTable::Row(a).hasEditor);
    }
    // Untouched settings must find all 50 presets, even those of algorithms that are not offered.
    // An inactive filter is thus not the same as ticking the whole list.
    LibrarySearch::Settings inactive;
    EXPECT_EQ(algorithmsFound(inactive).size(), size_t{LibrarySearch::ALGORITHMS}) << "no filter drops nothing";
}

TEST(LibrarySearchSummaryTest, Texts)
{
    // Kind 1 in the word's kind field. The music case leaves the field at 0.
    constexpr uint32_t FILM = 1u << WizardFilter::KIND_SHIFT;
    struct Case {
        const char* name;
        std::function<void(LibrarySearch::Settings&)> set;
        int results;
        std::vector<std::string> texts;   // count, algorithms, wizard, then label/value pairs
    };
    // The algorithm text counts offered algorithms: 47 exist, 1 and 5 are off, and 11 is not among
    // them, so it reads 45 of 47. In the film case 0x20 gives Indoor and 0x2000 gives Wool, while
    // Source and Size have no bit set and read All. Several bits of a group are joined with a
    // plus, as in "Vocal + Instrument". Kind 2 still gets the film title and a format, but its
    // group rows stay blank.
    const Case cases[] = {
        {"all inactive", [](LibrarySearch::Settings&) {}, 0,
         {"Showing 0 presets", "Algo filter inactive", "Wizard filter inactive", "", "", "", "", "", "", "", "", "", ""}},
        {"one result, two algorithms off",
         [](LibrarySearch::Settings& s) {
             s.algorithms[1] = 0;
             s.algorithms[5] = 0;
             s.algorithms[11] = 0;   // not offered: not counted
         },
         1, {"Showing 1 preset", "Showing 45 of 47 algos", "Wizard filter inactive", "", "", "", "", "", "", "", "", "", ""}},
        {"music with some and all of groups",
         [](LibrarySearch::Settings& s) { s.wizard = V | WizardFilter::MONO_STEREO | 0x1 | 0x4 | 0x380; }, 2,
         {"Showing 2 presets", "Algo filter inactive", "Music-Reverb Settings:", "Format:", "Mono/Stereo", "Source:",
          "Vocal + Instrument", "Group:", "All", "Size:", "All", "Color:", "All"}},
        {"film, both formats",
         [](LibrarySearch::Settings& s) { s.wizard = V | FILM | WizardFilter::FORMAT_MASK | 0x20 | 0x2000; }, 2,
         {"Showing 2 presets", "Algo filter inactive", "Film-Reverb Settings:", "Format:", "All", "Source:", "All",
          "Group:", "Indoor", "Size:", "All", "Color:", "Wool"}},
        {"unknown kind: groups empty", [](LibrarySearch::Settings& s) { s.wizard = V | (2u << 27) | 0x2000000; }, 2,
         {"Showing 2 presets", "Algo filter inactive", "Film-Reverb Settings:", "Format:", "Multichannel", "", "", "", "",
          "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibrarySearch::Settings s;
        c.set(s);
        // The result count is handed in, not searched for, so a case can ask for 0, 1 or 2 without
        // any banks. One result switches the text to the singular.
        LibrarySearch::Summary sum = LibrarySearch::Summarise(s, c.results);
        std::vector<std::string> got = {sum.count, sum.algorithms, sum.wizard};
        // Five label and value pairs follow the three headline texts, so every expected list has
        // 13 entries; blank rows must be written out as empty strings.
        for (size_t i = 0; i < 5; ++i) {
            got.push_back(sum.labels[i]);
            got.push_back(sum.values[i]);
        }
        EXPECT_EQ(got, c.texts);
    }
}

}  // namespace

}  // namespace LibrarySearchTestLocal
