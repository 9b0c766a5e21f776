// The wizard category word: the matching truth table, the group table and the kind switch.
#include "mainframe/WizardFilter.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace WizardFilterTestLocal {

namespace {

constexpr uint32_t V = WizardFilter::VALID;
// The kind is a number in a bit field, not a flag: 0 is music, 1 is film. With 2 nothing matches,
// not even an equal word, and no group item is found.
constexpr uint32_t FILM = 1u << WizardFilter::KIND_SHIFT;
constexpr uint32_t KIND2 = 2u << WizardFilter::KIND_SHIFT;
constexpr uint32_t MONO = WizardFilter::MONO_STEREO;
constexpr uint32_t MULTI = WizardFilter::MULTICHANNEL;

TEST(WizardFilterTest, MatchesTruthTable)
{
    struct Case {
        const char* name;
        uint32_t filter, preset;
        bool match;
    };
    // Within a group, two words agree if they share a bit or if either has none set. Small 0x80
    // against large 0x200 share nothing and fail; 0x80 against 0x1 passes, since the preset names
    // no size; 0x80 | 0x200 against 0x200 shares the large bit. Every group has to agree, so one
    // mismatch in four is enough to fail.
    const Case cases[] = {
        {"valid music filter, no group, matches any music preset", V, V | 0x2 | 0x200, true},
        {"filter not valid", 0x80, V | 0x80, false},
        {"preset not valid", V, 0x80, false},
        {"both invalid", 0, 0, false},
        {"small filter, large preset", V | 0x80, V | 0x200, false},
        {"small filter, preset without size", V | 0x80, V | 0x1, true},
        {"small or large filter, large preset", V | 0x80 | 0x200, V | 0x200, true},
        {"mono filter, mono preset", V | MONO, V | MONO, true},
        {"mono filter, preset without format", V | MONO, V, true},
        {"mono filter, multichannel preset", V | MONO, V | MULTI, false},
        {"both formats filter, multichannel preset", V | MONO | MULTI, V | MULTI, true},
        {"kinds differ", V | FILM, V, false},
        {"kind 2 both", V | KIND2, V | KIND2, false},
        {"kind 2 filter", V | KIND2, V | 0x1, false},
        {"film dialog filter, dialog preset", V | FILM | 0x2, V | FILM | 0x2, true},
        {"film dialog filter, ADR preset", V | FILM | 0x2, V | FILM | 0x1, false},
        // 0x8 is Natural in music kind but Effect in film: the film groups are what count.
        {"film effect filter, music-only group bit 0x8", V | FILM | 0x8, V | FILM | 0x8 | 0x10, true},
        {"film indoor filter, outdoor preset", V | FILM | 0x20, V | FILM | 0x40, false},
        {"all four music groups agree", V | 0x1 | 0x8 | 0x100 | 0x400, V | 0x1 | 0x8 | 0x100 | 0x400, true},
        {"one of four groups disagrees", V | 0x1 | 0x8 | 0x100 | 0x400, V | 0x1 | 0x8 | 0x100 | 0x800, false},
        {"uninterpreted bits 14..23 and 26 ignored", V | 0x4000 | 0x04000000, V | 0x00800000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WizardFilter::Matches(c.filter, c.preset), c.match);
        EXPECT_EQ(WizardFilter::Matches(c.preset, c.filter), c.match) << "the rule is symmetric";
    }
}

// The mask is applied to both words first. 0x10 and 0x30 share 0x10 and match, while 0x10 and 0x20
// are both set but share nothing. Under mask 0x3 the 0x10 becomes 0, an open choice that matches
// the remaining 0x1.
TEST(WizardFilterTest, MatchGroupTakesAnyMask)
{
    EXPECT_TRUE(WizardFilter::MatchGroup(0, 0, 0xF0));
    EXPECT_TRUE(WizardFilter::MatchGroup(0x10, 0x30, 0xF0));
    EXPECT_FALSE(WizardFilter::MatchGroup(0x10, 0x20, 0xF0));
    EXPECT_TRUE(WizardFilter::MatchGroup(0x10, 0x20 | 0x1, 0x3)) << "bits outside the mask count as none";
}

TEST(WizardFilterTest, GroupItems)
{
    struct Case {
        uint32_t word;
        int group, item;
        bool found;
        const char* text;
        uint32_t mask;
    };
    // Item 0 is the group's heading and its mask covers the whole group; later items have one bit
    // each, so item 2 of the first music group is 0x2. That group has three items in music (0x7)
    // and four in film (0xF), which is why item 4 is found only with FILM.
    const Case cases[] = {
        {V, 0, 0, true, "Source", 0x7},       {V, 0, 2, true, "Drums/Perc.", 0x2}, {V, 0, 4, false, "", 0},
        {V, 1, 4, true, "Live", 0x40},        {V, 3, 4, true, "Wool", 0x2000},     {V | FILM, 0, 0, true, "Source", 0xF},
        {V | FILM, 0, 4, true, "Effect", 0x8}, {V | FILM, 1, 4, false, "", 0},     {V | FILM, 2, 3, true, "Large", 0x200},
        {V | KIND2, 0, 0, false, "", 0},      {V, 4, 0, false, "", 0},             {V, -1, 0, false, "", 0},
        {V, 0, 5, false, "", 0},              {V, 0, -1, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word << " group " << c.group << " item " << c.item);
        // Both outputs start with values no row expects, so a found item has to overwrite them.
        // When nothing is found they are not checked.
        std::string text = "unchanged";
        uint32_t mask = 0xDEAD;
        ASSERT_EQ(WizardFilter::GetGroupItem(c.word, c.group, c.item, text, mask), c.found);
        if (c.found) {
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(mask, c.mask);
        }
    }
}

TEST(WizardFilterTest, KindSwitchKeepsValidSpareAndFormat)
{
    // Sets all fourteen group bits and bits 20..23 besides the parts that survive. Switching to
    // film must clear 0x3FFF and 0x00F00000, because the same group bits name other items in the
    // new kind.
    uint32_t music = V | 0x04000000 | MONO | 0x00F00000 | 0x3FFF;
    EXPECT_EQ(WizardFilter::WithKind(music, 1), V | FILM | 0x04000000 | MONO);
    EXPECT_EQ(WizardFilter::WithKind(music, 0), music) << "the same kind changes nothing";
}

TEST(WizardFilterTest, ParameterBytesHighFirst)
{
    // Four different bytes, so that a swapped order shows: index 0 is the top byte 0x89, index 3
    // the lowest, 0xEF. Joining them again must give the same word.
    const uint32_t word = 0x89ABCDEF;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = WizardFilter::ParamByte(word, i);
    EXPECT_EQ(bytes[0], 0x89) << "parameter 40";
    EXPECT_EQ(bytes[3], 0xEF) << "parameter 43";
    EXPECT_EQ(WizardFilter::FromParamBytes(bytes), word);
}

}  // namespace

}  // namespace WizardFilterTestLocal
