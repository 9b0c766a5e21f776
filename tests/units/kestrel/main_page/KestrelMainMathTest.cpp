/*
 * Checks the main page's arithmetic without a page or a screen. One test reads the model's list
 * line by line and picks the function to check by the line's first word; the others go through
 * tables of limits for the circle, texts, speaker maps, strip ids, label layouts and bargraphs.
 * The functions are called with plain values and share no state here, so the tests can run in any
 * order.
 */
#include "units/kestrel/main_page/KestrelMainMath.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelMainMathTestLocal {

namespace {

using namespace kestrel;

// kestrel_main.expected is written by tools/kestrel_main_expect.py, a numpy model of the main
// page's arithmetic from the unit's description: spot mapping, drags, the gauge for every dose
// step and the level text.
TEST(KestrelMainMath, FollowsTheModelsSpotsDragsGaugeAndLevelText)
{
    std::ifstream in(testpaths::SourceDir().string() + "/tests/units/kestrel/kestrel_main.expected");
    ASSERT_TRUE(in.good());
    std::string line;
    int spots = 0, drags = 0, gauges = 0, levels = 0;
    while (std::getline(in, line)) {
        // The whole line goes into the failure trace, as several thousand cases share the same few
        // checks.
        SCOPED_TRACE(line);
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "S") {
            int X, Y, x, y;
            w >> X >> Y >> x >> y;
            const ViewPoint c = SpotCentre(X, Y);
            EXPECT_EQ(c.x, x);
            EXPECT_EQ(c.y, y);
            ++spots;
        } else if (kind == "D") {
            int px, py, X, Y;
            w >> px >> py >> X >> Y;
            const ViewPoint p = DragPosition(px, py);
            EXPECT_EQ(p.x, X);
            EXPECT_EQ(p.y, Y);
            ++drags;
        } else if (kind == "G") {
            int dose, angle;
            long long colour;
            w >> dose >> angle >> colour;
            EXPECT_EQ(DoseGaugeAngle(dose), angle);
            // A negative number in the list means no tint, so it must not be cast to a colour.
            EXPECT_EQ(DoseGaugeColor(dose), colour < 0 ? NO_TINT : static_cast<UiColor>(colour));
            ++gauges;
        } else if (kind == "L") {
            OutLevelValues v;
            // The eleven numbers must be read in the order the list has them; what is left of the
            // line is the quoted text.
            w >> v.set >> v.masterStep >> v.referenceSelect >> v.referenceSteps[0] >> v.referenceSteps[1]
                >> v.referenceSteps[2] >> v.dimOn >> v.dimStep >> v.absoluteDisplay >> v.setReady >> v.acousticDb;
            std::string rest;
            std::getline(w, rest);
            // The text is taken between the first and the last quote, so spaces inside it survive.
            // With quotes at 1 and 6 it starts at 2 and is 6 - 1 - 1 = 4 long.
            const size_t open = rest.find('"'), close = rest.rfind('"');
            // Equal positions mean a single quote or none at all, where both searches give npos;
            // substr below needs two.
            ASSERT_NE(open, close);
            EXPECT_EQ(OutLevelText(v), rest.substr(open + 1, close - open - 1));
            ++levels;
        }
    }
    // The counts catch a cut-off list or a kind that is missing, which the loop alone would pass
    // over. There are 17 * 8 = 136 spot cases.
    EXPECT_EQ(spots, 17 * 8);
    EXPECT_GT(drags, 200);
    EXPECT_EQ(gauges, 12001);
    EXPECT_GT(levels, 2000);
}

TEST(KestrelMainMath, CircleTestsTheRoundedDistance)
{
    // The circle's centre is 121, 121. The point 0, 0 is sqrt(121² + 121²) = 171.1 away and so
    // outside, while 85 across and 86 down give sqrt(14621) = 120.9, inside.
    const struct { const char* name; int32_t x, y; bool in; } cases[] = {
        { "centre", 121, 121, true },
        { "121.4 out, rounds to 121", 121 + 121, 121, true },
        { "122 out", 121 + 122, 121, false },
        { "left edge", 0, 121, true },
        { "below the left edge", -1, 121, false },
        { "corner of the square", 0, 0, false },
        { "diagonal 85,86 -> 120.9", 121 + 85, 121 + 86, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsInSweetSpotCircle(c.x, c.y), c.in);
    }
}

TEST(KestrelMainMath, DoseAndSoundLevelTexts)
{
    // Each value is read both as a dose and as a level. 481 gives the dose "48" without its tenth
    // but the level "48.1", and 480 is the highest value here that still shows no level.
    const struct { const char* name; int32_t value; const char* dose; const char* dosePercent; const char* level; } cases[] = {
        { "zero", 0, "0.0", "0.0%", "-.-" },
        { "10.0 % keeps its tenths", 100, "10.0", "10.0%", "-.-" },
        { "10.1 % loses them", 101, "10", "10%", "-.-" },
        { "48.0 dB reads -.-", 480, "48", "48%", "-.-" },
        { "48.1 dB reads", 481, "48", "48%", "48.1" },
        { "negative dose reads 0", -5, "0.0", "0.0%", "-.-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoseText(c.value, false), c.dose);
        EXPECT_EQ(DoseText(c.value, true), c.dosePercent);
        EXPECT_EQ(SoundLevelText(c.value), c.level);
    }
}

// The speaker map of every set format, as the description lays the 13 buttons out; a format above
// 6 lays out as 7.1 and a negative one shows nothing.
TEST(KestrelMainMath, SpeakerMapAndRoomByFormat)
{
    // Short for "no channel", to keep the rows readable. A row is indexed by button: in 5.1,
    // button 0 carries channel 2, button 6 channel 4 and button 10 channel 3.
    constexpr int X = NO_CHANNEL;
    const struct { const char* name; int32_t format; int room; int map[SPEAKER_BUTTONS]; } cases[] = {
        { "Mono", 0, 237, {0, X, X, X, X, X, X, X, X, X, X, X, X} },
        { "Stereo", 1, 237, {X, X, 0, 1, X, X, X, X, X, X, X, X, X} },
        { "2.1", 2, 237, {X, X, 0, 1, X, X, X, X, X, X, 2, X, X} },
        { "2.2", 3, 237, {X, X, 0, 1, X, X, X, X, X, X, X, 2, 3} },
        { "5.1", 4, 238, {2, X, 0, 1, X, X, 4, 5, X, X, 3, X, X} },
        { "5.2", 5, 238, {2, X, 0, 1, X, X, 5, 6, X, X, X, 3, 4} },
        { "7.1", 6, 240, {2, X, 0, 1, 6, 7, X, X, 4, 5, 3, X, X} },
        { "above 7.1", 9, 240, {2, X, 0, 1, 6, 7, X, X, 4, 5, 3, X, X} },
        { "negative", -1, 0, {X, X, X, X, X, X, X, X, X, X, X, X, X} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoomImageOf(c.format), c.room);
        for (int b = 0; b < SPEAKER_BUTTONS; ++b)
            EXPECT_EQ(SpeakerChannel(c.format, b), c.map[b]) << "button " << b;
        // One past the last button and -1 must both give no channel rather than read beside the
        // table.
        EXPECT_EQ(SpeakerChannel(c.format, SPEAKER_BUTTONS), X);
        EXPECT_EQ(SpeakerChannel(c.format, -1), X);
    }
}

TEST(KestrelMainMath, StripIdsBySourceAndSet)
{
    // first8 lists the ids of strips 0 to 7 and rest is the id that all later strips share; a rest
    // of -1 means they count on from the first id. Sources start 16 ids apart (54 for the first,
    // 86 for the third) and output sets 8 apart (112, 120, 128, 136). In 7.1 the last two pairs
    // change places: 126, 127 come before 124, 125.
    const struct { const char* name; StripIds ids; int count; int first8[8]; int rest; } cases[] = {
        { "source 1", InStripIds(0), 8, {54, 55, 56, 57, 60, 61, 58, 59}, 54 },
        { "source 3", InStripIds(2), 8, {86, 87, 88, 89, 92, 93, 90, 91}, 86 },
        { "source out of range reads source 1", InStripIds(7), 8, {54, 55, 56, 57, 60, 61, 58, 59}, 54 },
        { "set 1 in 5.1", OutStripIds(0, 4), 8, {112, 113, 114, 115, 116, 117, 118, 119}, -1 },
        { "set 2 in 7.1: sides first", OutStripIds(1, 6), 8, {120, 121, 122, 123, 126, 127, 124, 125}, 120 },
        { "set 3 lights four", OutStripIds(2, 6), 4, {128, 129, 130, 131, 128, 128, 128, 128}, 128 },
        { "set 3 in stereo", OutStripIds(2, 1), 4, {128, 129, 130, 131, 132, 133, 134, 135}, -1 },
        { "phones light two", OutStripIds(3, 6), 2, {136, 137, 138, 139, 140, 141, 142, 143}, -1 },
        { "format above 7.1 as 7.1", OutStripIds(0, 8), 8, {112, 113, 114, 115, 118, 119, 116, 117}, 112 },
        { "set above the phones lights none", OutStripIds(4, 0), 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count can be smaller than the ids filled in: the phones light two strips, yet their
        // ids run on from 136 through the later strips.
        EXPECT_EQ(c.ids.count, c.count);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(c.ids.ids[static_cast<size_t>(i)], c.first8[i]) << "strip " << i;
        // For set 1 in 5.1 rest is -1, so strip 8 must have 112 + 8 = 120; for set 2 in 7.1 each
        // strip from 8 on repeats 120.
        for (int i = 8; i < STRIPS; ++i)
            EXPECT_EQ(c.ids.ids[static_cast<size_t>(i)], c.rest < 0 ? c.first8[0] + i : c.rest) << "strip " << i;
    }
}

TEST(KestrelMainMath, LabelLayoutsAndBargraphs)
{
    // Formats 0 and 1 share layout 0, and 2 to 6 use the layout one below their number. Anything
    // higher stays at 5, a negative format falls back to 0, and the phones get 0 even when the
    // format is 6.
    const struct { int32_t format; bool phones; int32_t layout; } layouts[] = {
        {0, false, 0}, {1, false, 0}, {2, false, 1}, {3, false, 2}, {4, false, 3}, {5, false, 4}, {6, false, 5},
        {8, false, 5}, {-1, false, 0}, {6, true, 0},
    };
    for (const auto& c : layouts)
        EXPECT_EQ(LabelLayoutOf(c.format, c.phones), c.layout) << "format " << c.format << " phones " << c.phones;

    // u and l are the modes of the upper and lower bargraph: 0 is off, 1 shows the deviation and 2
    // the centre. The middle image appears as soon as either one is on. Mode 3 still shows the
    // images, but neither deviation nor centre.
    const struct { int32_t u, l; BargraphShown shown; } bars[] = {
        {0, 0, {false, false, false, false, false, false, false}},
        {1, 0, {true, true, false, true, false, false, false}},
        {2, 0, {true, true, false, false, true, false, false}},
        {0, 2, {false, true, true, false, false, false, true}},
        {1, 1, {true, true, true, true, false, true, false}},
        {3, 0, {true, true, false, false, false, false, false}},
    };
    for (const auto& c : bars) {
        SCOPED_TRACE(std::to_string(c.u) + " " + std::to_string(c.l));
        const BargraphShown s = BargraphsOf(c.u, c.l);
        // The fields are compared one by one so that a failure names the one that differs.
        EXPECT_EQ(s.upperImage, c.shown.upperImage);
        EXPECT_EQ(s.middleImage, c.shown.middleImage);
        EXPECT_EQ(s.lowerImage, c.shown.lowerImage);
        EXPECT_EQ(s.upperDeviation, c.shown.upperDeviation);
        EXPECT_EQ(s.upperCenter, c.shown.upperCenter);
        EXPECT_EQ(s.lowerDeviation, c.shown.lowerDeviation);
        EXPECT_EQ(s.lowerCenter, c.shown.lowerCenter);
    }
}

}  // namespace

}  // namespace KestrelMainMathTestLocal
