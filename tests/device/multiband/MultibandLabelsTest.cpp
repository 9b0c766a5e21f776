/*
 * Checks the lookups that choose the multiband pages' wording, visibility and fader sub-pages. The
 * first test walks the channel modes and compares labels and shown/hidden flags for the main,
 * loudness, five-band, limit and EQ pages. The other two cover the button logic, where a pressed
 * button and the sub-page now up give the next sub-page. In those results -1 means no sub-page and
 * -2 means the press was not one of the buttons. The functions keep no state, so the current
 * sub-page is passed in each time.
 */
#include "device/multiband/MultibandLabels.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace MultibandLabelsTestLocal {

namespace {

// A std::string cannot be built from null, and null must stay distinct from an empty label: mode 0
// gives null channel letters, mode 6 gives empty ones.
std::string Text(const char* s)
{
    return s ? s : "(unchanged)";
}

TEST(MultibandLabelsTest, PagesRelabelForChannelModesZeroToSix)
{
    struct Case {
        int32_t mode;
        const char* phaseA; const char* phaseB; bool phaseBShown, inputB, delayB;
        int32_t trimB;
        const char* tabA; const char* tabB; bool secondTab, forceFirst;
        const char* letterA; const char* letterB;
        bool outputB;
        const char* select;
    };
    // Modes 4 and 5 drop the B side of the main page but keep both five-band tabs; mode 0 does the
    // reverse and forces the first tab. Mode 6 lies past the real modes and fixes what the lookups
    // answer there, such as -1 for the trim.
    const Case cases[] = {
        {0, "Inv L", "Inv R", true, true, false, 0, "L / R", nullptr, false, true, nullptr, nullptr, false, nullptr},
        {1, "Inv A", "Inv B", true, true, true, 1, "A", "B", true, false, "A", "B", true, "A / B"},
        {2, "Inv L", "Inv R", true, true, false, 1, "M", "S", true, false, "M", "S", false, "M / S"},
        {3, "Inv A", "Inv B", true, true, false, 1, "A", "B", true, false, "A", "B", true, "A / B"},
        {4, "Inv", nullptr, false, false, false, 0, "A", "B", true, false, "A", "B", true, "A / B"},
        {5, "Inv", nullptr, false, false, false, 0, "A", "B", true, false, "A", "B", true, "A / B"},
        {6, nullptr, nullptr, true, true, false, -1, "A", "B", true, false, "", "", false, "A / B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const MultibandLabels::Main main = MultibandLabels::MainFor(c.mode);
        EXPECT_EQ(Text(main.phaseA), Text(c.phaseA));
        EXPECT_EQ(Text(main.phaseB), Text(c.phaseB));
        EXPECT_EQ(main.phaseBShown, c.phaseBShown);
        EXPECT_EQ(main.inputBShown, c.inputB);
        EXPECT_EQ(main.delayBShown, c.delayB);
        EXPECT_EQ(MultibandLabels::LoudnessTrimB(c.mode), c.trimB);
        const MultibandLabels::FiveBand five = MultibandLabels::FiveBandFor(c.mode);
        EXPECT_EQ(Text(five.tabA), Text(c.tabA));
        EXPECT_EQ(Text(five.tabB), Text(c.tabB));
        EXPECT_EQ(five.secondShown, c.secondTab);
        EXPECT_EQ(five.forceFirst, c.forceFirst);
        EXPECT_EQ(Text(MultibandLabels::ChannelLetter(c.mode, 0)), Text(c.letterA));
        EXPECT_EQ(Text(MultibandLabels::ChannelLetter(c.mode, 1)), Text(c.letterB));
        EXPECT_EQ(MultibandLabels::LimitOutputBShown(c.mode), c.outputB);
        EXPECT_EQ(Text(MultibandLabels::EqSelectLine(c.mode)), Text(c.select));
    }
}

TEST(MultibandLabelsTest, CompressorButtonsChooseFaderSubPagesFiveToFifteen)
{
    struct Case { const char* name; int32_t sub, button, current, chosen; };
    // Sub-page = 5 for A or 10 for B, plus the button's distance from 1000: Ratio on B is 10 + 2 =
    // 12. Pressing the button whose sub-page is already up gives -1, which releases the faders.
    // Xovers is the exception, as both channels share 15.
    const Case cases[] = {
        {"Thresh on A", 1000, 1000, -1, 5},    {"Release on A", 1000, 1004, 3, 9},
        {"Thresh on B", 1001, 1000, -1, 10},   {"Ratio on B", 1001, 1002, -1, 12},
        {"Ratio on B again", 1001, 1002, 12, -1},
        {"Ratio on A while B's ratio is up", 1000, 1002, 12, 7},
        {"Xovers on A", 1000, 1005, -1, 15},   {"Xovers on B", 1001, 1005, 7, 15},
        {"Xovers lit from the other sub-page", 1000, 1005, 15, -1},
        {"not a button", 1000, 1006, -1, -2},  {"below the buttons", 1001, 999, -1, -2},
        {"not a sub-page", 1002, 1000, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MultibandLabels::CompFaderSubPage(c.sub, c.button, c.current), c.chosen);
    }
    // Exactly one button of one sub-page is lit at each of the sub-pages 5..14; Xovers on both at 15.
    for (int32_t current = -1; current <= 16; ++current) {
        SCOPED_TRACE(current);
        // All twelve sub-page and button pairs are tried. At 12, for instance, the pair 1001 and
        // 1002 is the one that may light, so a second lit button would raise the sum above 1.
        int lit = 0;
        for (int32_t sub : {1000, 1001})
            for (int32_t button = 1000; button <= 1005; ++button)
                lit += MultibandLabels::CompButtonLit(sub, button, current);
        EXPECT_EQ(lit, current >= 5 && current <= 14 ? 1 : current == 15 ? 2 : 0);
    }
}

TEST(MultibandLabelsTest, EqBandButtonsChooseSubPagesZeroToFour)
{
    // Columns are button, current sub-page and result. Here the sub-page is the button less 1000,
    // so 1004 gives 4, and 1003 pressed while 3 is up gives -1.
    const int32_t cases[][3] = {{1000, -1, 0}, {1004, 0, 4}, {1003, 3, -1}, {1001, 7, 1}, {1005, -1, -2}, {999, -1, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(MultibandLabels::EqFaderSubPage(c[0], c[1]), c[2]);
    }
}

}  // namespace

}  // namespace MultibandLabelsTestLocal
