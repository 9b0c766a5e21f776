// The Pumice editor on a frame's engine: the room's maxima, its 5.1 meters laid out by hand, its
// fader pages, and the speaker layout by output format and centre channel.
#include "algorithms/reverb/AlgoPumiceBall.h"
#include "algorithms/reverb/ParamGroupPumice.h"
#include "algorithms/reverb/ScapeSpeakerBall.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/reverb/ScapeExpected.h"
#include "tests/algorithms/reverb/ScapeProbe.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace AlgoPumiceBallTestLocal {

namespace {

using P = ParamGroupPumice;

constexpr uint8_t TYPE = 3;


// Builds the group and editor anew for each test. Parameters are changed through the device, and
// results are read from the group's maxima or the editor's pages and faders.
class PumiceEditor : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        // The harness's SetUp is replaced by this override and must be called before Start.
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<P>(TYPE, P::ALGORITHM), std::make_unique<AlgoPumiceBall>(0, TYPE, P::ALGORITHM));
    }
    // The tests need nothing beyond the table editor's interface, so the cast stops at that base
    // class.
    AlgoTableBall& Table() { return *dynamic_cast<AlgoTableBall*>(editor.get()); }
};

TEST_F(PumiceEditor, TheRoomSetsMasterDecayAndVariationMaxima)
{
    ParamGroupBase* g = device->Group();
    // The rooms come from a shared table of expected values, so adding a room there extends this
    // check.
    for (const scapeexpected::Room& room : scapeexpected::Rooms()) {
        SCOPED_TRACE(room.value);
        Change(P::LOCATION_TYPE, room.value);
        EXPECT_EQ(g->GetParamMax(device.get(), P::MASTER_DECAY), room.decay);
        // The variation counts from 0, so a room with 4 listening positions has a maximum of 3.
        EXPECT_EQ(g->GetParamMax(device.get(), P::VARIATION), room.listening - 1);
    }
    // A value that is no room must still give usable ranges: decay falls back to 290 and variation
    // to 3.
    const struct { const char* room; int32_t value, decay, variation; } cases[] = {
        {"no room", 30, 290, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        Change(P::LOCATION_TYPE, c.value);
        EXPECT_EQ(g->GetParamMax(device.get(), P::MASTER_DECAY), c.decay);
        EXPECT_EQ(g->GetParamMax(device.get(), P::VARIATION), c.variation);
    }
    EXPECT_EQ(g->GetParamMax(device.get(), P::PRE_DELAY), 150);
    // The ids have a gap at 19, and asking for it gives null.
    EXPECT_EQ(g->GetParam(19), nullptr);
    // The room list is not in value order: its third entry holds value 4.
    EXPECT_EQ(g->IndexToValue(P::LOCATION_TYPE, 2), 4);
}

TEST_F(PumiceEditor, MetersRunLeftCentreRightThenTheSurrounds)
{
    // The first section is input and the second output. They share labels and offsets and differ
    // in the base.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        MeterSection* section = Table().Meters(k);
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(section->StripCount(), 5u);
        const char* labels[] = {"L", "C", "R", "SL", "SR"};
        // C is offset 2 and R offset 1, so that the strips read left, centre, right. Offset 3 has
        // no strip.
        const int meters[] = {0, 2, 1, 4, 5};
        const int first = k == 0 ? editor->m_InMeterBase : editor->m_OutMeterBase;
        for (size_t s = 0; s < 5; ++s) {
            EXPECT_EQ(section->Strip(s)->Label(), labels[s]);
            EXPECT_EQ(section->Strip(s)->MeterId(), first + meters[s]);
        }
    }
}

TEST_F(PumiceEditor, FaderPagesAsListed)
{
    EXPECT_EQ(editor->m_FaderPageCount, 7);
    editor->SetFaderPage(3);
    // The joint decay comes first, followed by the single channels in the same order as the
    // meters.
    const int32_t page3[] = {P::MASTER_DECAY, P::L_DECAY, P::C_DECAY, P::R_DECAY, P::SL_DECAY, P::SR_DECAY};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(Fader(f), page3[f]);
    // The last of seven pages, counted from 0. Its fourth fader is empty.
    editor->SetFaderPage(6);
    EXPECT_EQ(Fader(2), P::MOD_DEPTH);
    EXPECT_EQ(Fader(3), algotest::NO_FADER_PARAM);
}

TEST_F(PumiceEditor, SpeakerLayoutFollowsFormatAndCentre)
{
    ScapeSpeakerBall* view = scapeprobe::Find<ScapeSpeakerBall>(Table().Page(1));
    ASSERT_NE(view, nullptr);
    // Centre 1 and 2 share an image in both formats. Formats 2 and -1 lie just outside the known
    // ones and must give no image instead of a neighbour's.
    const struct { const char* what; int32_t format, centre, image; } cases[] = {
        {"music", 0, 0, UiTheme::IMAGE_209},          {"music with C", 0, 1, UiTheme::IMAGE_210},
        {"music, pseudo C", 0, 2, UiTheme::IMAGE_210}, {"cinema", 1, 0, UiTheme::IMAGE_204},
        {"cinema with C", 1, 1, UiTheme::IMAGE_205},   {"cinema, pseudo C", 1, 2, UiTheme::IMAGE_205},
        {"no such format", 2, 1, ScapeSpeakerBall::NO_IMAGE}, {"a negative format", -1, 0, ScapeSpeakerBall::NO_IMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Change(P::OUTPUT_FORMAT, c.format);
        Change(P::CENTER_CHANNEL, c.centre);
        EXPECT_EQ(view->CurrentImage(), c.image);
    }
}

TEST_F(PumiceEditor, Renders)
{
    const std::filesystem::path dir = testpaths::BinaryDir() / "dumps";
    std::filesystem::create_directories(dir);
    // Set before the pages are drawn, so the speaker page shows the cinema layout with a centre.
    Change(P::OUTPUT_FORMAT, 1);
    Change(P::CENTER_CHANNEL, 1);
    for (int k = 0; k < Table().PageCount(); ++k) {
        Table().ShowPage(k);
        const ImageView canvas = Render(*editor);
        EXPECT_FALSE(IsBlack(canvas));
        EXPECT_TRUE(gaugetest::WritePpm(canvas, dir / ("pumice_" + std::to_string(k) + ".ppm")));
    }
}

}  // namespace

}  // namespace AlgoPumiceBallTestLocal
