// The Kernite editor and the room plans on a frame's engine and on a Finch engine: the room's
// maxima and position texts, the mutes against fields and faders, fader page 0 from the engine's
// stored assignment, the Finch's Clock Mode, and the plans' offsets, dots, glows and listeners
// against scape_table.expected (tools/scape_table.py).
#include "algorithms/reverb/AlgoKerniteBall.h"
#include "algorithms/reverb/KerniteScapeBall.h"
#include "algorithms/reverb/MagnesiteScapeBall.h"
#include "algorithms/reverb/ParamGroupKernite.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "tests/algorithms/FinchEngineDevice.h"
#include "units/wren_finch/FinchBall.h"
#include "tests/algorithms/reverb/ScapeExpected.h"
#include "tests/algorithms/reverb/ScapeProbe.h"
#include "tests/algorithms/TablePageProbe.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace AlgoKerniteBallTestLocal {

namespace {

using K = ParamGroupKernite;
using algotest::FinchEngineDevice;

// Runs the Kernite editor on a frame's engine or on a Finch and compares its ranges, texts,
// fields, faders and room plans with expected values. Open picks the host, seeds the parameters
// and starts the editor; a test may call it again to change hosts. After that, changes go through
// the device and are distributed, and the tests read the result from the group, the fields or the
// plan. The room in LOCATION_TYPE is the shared input: it sets the maxima, the source texts and
// the places drawn on the plan.
constexpr uint8_t TYPE = 3;
// These are stored values, not places in the list the operator steps through: the Bathroom is
// value 2 but stands at index 3.
constexpr int32_t CONCERT_HALL = 1, JAZZ_CLUB = 0, BATHROOM = 2;

// The engine's general group: its stored fader assignment at ids 34..39.
constexpr ParamRow kGeneralRows[] = {
    Row(34, "Fader 1", -1, 255), Row(35, "Fader 2", -1, 255), Row(36, "Fader 3", -1, 255),
    Row(37, "Fader 4", -1, 255), Row(38, "Fader 5", -1, 255), Row(39, "Fader 6", -1, 255),
};
// Checked while compiling, so a table that breaks the rules of CheckParamTable stops the build.
static_assert(CheckParamTable(kGeneralRows));

// Selects both the way Open starts the editor and the device that MakeDevice builds.
enum Host { FRAME, FINCH };


// Extends the Finch harness so that one test can use either host. The frame path steps past the
// Finch parts and adds the engine's general group, which holds the stored fader assignment.
class KerniteEditor : public algotest::FinchHarness {
protected:
    // Stops whatever ran before, so pointers to the earlier editor, its fields or its plan must be
    // fetched again afterwards.
    void Open(Host on, std::map<int32_t, int32_t> values = {})
    {
        Stop();
        // Set before starting, because MakeDevice reads it to choose the device.
        m_on = on;
        seeds = std::move(values);
        if (on == FINCH) {
            StartFinch(FinchBall::KERNITE);
            return;
        }
        // Group 0 of the engine has to be in place before the start; Stored writes the fader ids
        // into it.
        otherGroups.push_back(std::make_unique<ParamTableGroup>(TYPE, 0, kGeneralRows));
        Start(std::make_unique<K>(TYPE, K::ALGORITHM), std::make_unique<AlgoKerniteBall>(0, TYPE, K::ALGORITHM));
    }
    // On a frame this names AlgoFaderHarness outright, so the Finch override between the two is
    // bypassed.
    std::unique_ptr<algotest::EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        if (m_on == FINCH)
            return FinchHarness::MakeDevice(std::move(group));
        return AlgoFaderHarness::MakeDevice(std::move(group));
    }
    // Open must have made the editor first. Both hosts give an AlgoTableBall.
    AlgoTableBall& Table() { return *dynamic_cast<AlgoTableBall*>(editor.get()); }
    // Looks for the plan on the second page. The search can come back null, so tests assert on it
    // before use.
    ScapeViewBall* View()
    {
        return scapeprobe::Find<ScapeViewBall>(Table().Page(1));
    }
    // Formats the value the device holds now, so the text reflects the current room as well as the
    // source's own number.
    std::string Text(int32_t id)
    {
        ParamGroupBase* g = device->Group();
        return g->GetValueText(device.get(), g->GetParam(id), Value(id));
    }
    // Puts the n-th id into general parameter 34 + n, so at most six fit. The changes are
    // distributed once at the end, which lets the editor see the complete assignment.
    void Stored(const std::vector<int32_t>& ids)
    {
        for (size_t n = 0; n < ids.size(); ++n) {
            device->ChangeParamValue(TYPE, 0, 34 + static_cast<int32_t>(n), ids[n]);
        }
        device->DistributeChangedParams();
    }

    Host m_on = FRAME;
};

using scapeexpected::Numbers;

// ---- the group -----------------------------------------------------------------------------------

TEST_F(KerniteEditor, TheRoomSetsTheDecayAndListeningMaximaAndTheirFieldsFollow)
{
    Open(FRAME, {{K::LOCATION_TYPE, CONCERT_HALL}});
    ParamGroupBase* g = device->Group();
    for (const scapeexpected::Room& room : scapeexpected::Rooms()) {
        SCOPED_TRACE(room.value);
        Change(K::LOCATION_TYPE, room.value);
        EXPECT_EQ(g->GetParamMax(device.get(), K::MASTER_DECAY), room.decay);
        // The reference gives the number of listening positions, and values count from 0, so the
        // maximum is one less.
        EXPECT_EQ(g->GetParamMax(device.get(), K::LISTENING_POS), room.listening - 1);
    }
    // The room values 11 and -1 match no room, so the limits fall back to 290 and 3 from the table
    // rows.
    const struct { const char* room; int32_t value, decay, listening; } cases[] = {
        {"no room: the rows' own", 11, 290, 3},
        {"no room below 0", -1, 290, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        Change(K::LOCATION_TYPE, c.value);
        EXPECT_EQ(g->GetParamMax(device.get(), K::MASTER_DECAY), c.decay);
        EXPECT_EQ(g->GetParamMax(device.get(), K::LISTENING_POS), c.listening);
    }
    uint8_t group = 0;
    int32_t id = 0;
    // Dependants are listed by index until the query returns false: 0 is the decay, 1 the
    // listening position, and 2 ends the list.
    ASSERT_TRUE(g->GetRangeDependency(K::LOCATION_TYPE, 0, group, id));
    EXPECT_EQ(id, K::MASTER_DECAY);
    ASSERT_TRUE(g->GetRangeDependency(K::LOCATION_TYPE, 1, group, id));
    EXPECT_EQ(id, K::LISTENING_POS);
    EXPECT_FALSE(g->GetRangeDependency(K::LOCATION_TYPE, 2, group, id));
    EXPECT_FALSE(g->GetRangeDependency(K::MASTER_DECAY, 0, group, id));
}

TEST_F(KerniteEditor, LocationTypeStepsInListOrder)
{
    Open(FRAME);
    ParamGroupBase* g = device->Group();
    // The list order differs from the stored values: index 2 holds value 4 and index 3 holds value
    // 2. An index past the eleven entries gives 0, while a value not in the list, such as 42,
    // comes back unchanged. MOD_TYPE reports -1 in place of a count.
    EXPECT_EQ(g->GetValueCount(K::LOCATION_TYPE), 11);
    EXPECT_EQ(g->IndexToValue(K::LOCATION_TYPE, 2), 4);
    EXPECT_EQ(g->IndexToValue(K::LOCATION_TYPE, 3), 2);
    EXPECT_EQ(g->IndexToValue(K::LOCATION_TYPE, 11), 0);
    EXPECT_EQ(g->ValueToIndex(K::LOCATION_TYPE, 4), 2);
    EXPECT_EQ(g->ValueToIndex(K::LOCATION_TYPE, 2), 3);
    EXPECT_EQ(g->ValueToIndex(K::LOCATION_TYPE, 42), 42);
    EXPECT_EQ(g->GetValueCount(K::MOD_TYPE), -1);
}

TEST_F(KerniteEditor, SourcesShowWhereTheRoomPutsThem)
{
    Open(FRAME);
    // A room may lack the stored position, and the text then names the place it uses: in the
    // Bathroom, values 17 and 23 both read as centre. A listening position past the room's still
    // gives a text, but an unknown room or a source value of 60 gives Invalid. The two escaped
    // bytes are the degree sign in UTF-8.
    const struct { const char* what; int32_t room, listening, value; const char* text; } cases[] = {
        {"a position the room has", CONCERT_HALL, 0, 24, "C 0\xC2\xB0 >"},
        {"Jazz Club near right", JAZZ_CLUB, 0, 8, "R 30\xC2\xB0 >"},
        {"Jazz Club far centre", JAZZ_CLUB, 0, 25, "C 0\xC2\xB0 >"},
        {"Bathroom near centre", BATHROOM, 0, 23, "C 0\xC2\xB0 >"},
        {"Bathroom R 7", BATHROOM, 0, 17, "C 0\xC2\xB0 >"},
        {"Bathroom L 22", BATHROOM, 0, 35, "L 15\xC2\xB0 >"},
        {"a listening position past the room's", BATHROOM, 3, 40, "L 30\xC2\xB0 >"},
        {"no room", 12, 0, 24, "Invalid"},
        {"a position past the table", CONCERT_HALL, 0, 60, "Invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Change(K::LOCATION_TYPE, c.room);
        Change(K::LISTENING_POS, c.listening);
        Change(K::SOURCE_1, c.value);
        EXPECT_EQ(Text(K::SOURCE_1), c.text);
    }
}

// ---- mutes and faders ----------------------------------------------------------------------------

TEST_F(KerniteEditor, AMutedLevelIsDisabledAndOnNoFaderPage)
{
    Open(FRAME);
    // Both levels are stored on page 0 as well, so the mutes have to clear them from the stored
    // assignment and not just from the built-in pages.
    Stored({K::REVERB_LEVEL, K::EARLY_LEVEL, K::MASTER_DECAY, 99, -1, K::DRY_LEVEL});
    ParamField* reverb = AlgoTableBall::FindField(editor.get(), K::REVERB_LEVEL);
    ParamField* early = AlgoTableBall::FindField(editor.get(), K::EARLY_LEVEL);
    ASSERT_NE(reverb, nullptr);
    ASSERT_NE(early, nullptr);
    const struct { const char* what; int32_t reverbMute, earlyMute; } cases[] = {
        {"nothing muted", 0, 0}, {"reverb muted", 1, 0}, {"early muted", 0, 1}, {"both muted", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Change(K::REVERB_MUTE, c.reverbMute);
        Change(K::EARLY_MUTE, c.earlyMute);
        // Each mute must disable its own field and leave the other alone, which the mixed cases
        // show.
        EXPECT_EQ(reverb->IsDisabled(), c.reverbMute != 0);
        EXPECT_EQ(early->IsDisabled(), c.earlyMute != 0);
        for (int page = 0; page < editor->m_FaderPageCount; ++page) {
            editor->SetFaderPage(page);
            for (int f = 0; f < 6; ++f) {
                SCOPED_TRACE(testing::Message() << "page " << page << " fader " << f);
                // Checked only while muted; an unmuted level need not be on every page.
                if (c.reverbMute)
                    EXPECT_NE(Fader(f), K::REVERB_LEVEL);
                if (c.earlyMute)
                    EXPECT_NE(Fader(f), K::EARLY_LEVEL);
            }
        }
    }
}

TEST_F(KerniteEditor, FaderPageZeroIsTheEnginesStoredAssignment)
{
    Open(FRAME);
    Stored({K::MASTER_DECAY, K::HI_CUT, 99, -1, 38, K::SOURCE_2});
    editor->SetFaderPage(0);
    // The stored 99, -1 and 38 all end as no parameter, yet their faders keep their places:
    // SOURCE_2 stays on fader 5 and does not move up.
    const int32_t want[] = {K::MASTER_DECAY, K::HI_CUT, -1, -1, -1, K::SOURCE_2};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ParamAddress address;
        // The call succeeds even for an empty fader; the address alone tells whether it carries a
        // parameter.
        EXPECT_TRUE(editor->GetFaderParam(f, address));
        if (want[f] < 0)
            EXPECT_TRUE(address.IsNone());
        else
            EXPECT_EQ(address, (ParamAddress{TYPE, K::ALGORITHM, want[f]}));
    }
    // Page 2 comes from the editor itself, so the ids stored above do not show up on it.
    editor->SetFaderPage(2);
    EXPECT_EQ(Fader(0), K::REVERB_LEVEL);
    EXPECT_EQ(Fader(5), algotest::NO_FADER_PARAM);
}

// ---- the Finch -----------------------------------------------------------------------------------

TEST_F(KerniteEditor, OnTheFinchDryPanReplacesTheMutesAndClockModeDisablesSourceTwo)
{
    // The Finch has DRY_PAN on its first page and no IN_LEVEL on its second; SOURCE_2 and the plan
    // are expected on both hosts.
    const struct { const char* what; Host on; bool dryPan, mutes, levels; } cases[] = {
        {"frame", FRAME, false, true, true}, {"Finch", FINCH, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.on);
        const auto main = algotest::PageFieldBalls(Table(), 0);
        EXPECT_EQ(main.count(K::DRY_PAN), c.dryPan ? 1u : 0u);
        const auto setup = algotest::PageFieldBalls(Table(), 1);
        EXPECT_EQ(setup.count(K::IN_LEVEL), c.levels ? 1u : 0u);
        EXPECT_EQ(setup.count(K::SOURCE_2), 1u);
        ASSERT_NE(View(), nullptr);
    }
    // The loop ends on the Finch, so this is the field of the Finch editor. Reordering the cases
    // would break the Clock Mode part below.
    ParamField* source2 = AlgoTableBall::FindField(editor.get(), K::SOURCE_2);
    ASSERT_NE(source2, nullptr);
    EXPECT_FALSE(source2->IsDisabled());
    // Clock Mode lives in the system's group and not in the Kernite group, so it is written with
    // its full address.
    device->ChangeParamValue(FinchEngineDevice::SYSTEM_TYPE, FinchEngineDevice::IO_GROUP, FinchEngineDevice::CLOCK_MODE, 1);
    device->DistributeChangedParams();
    EXPECT_TRUE(source2->IsDisabled());
    device->ChangeParamValue(FinchEngineDevice::SYSTEM_TYPE, FinchEngineDevice::IO_GROUP, FinchEngineDevice::CLOCK_MODE, 0);
    device->DistributeChangedParams();
    EXPECT_FALSE(source2->IsDisabled());
}

// ---- the room plans ------------------------------------------------------------------------------

TEST_F(KerniteEditor, PlansPlaceDotsGlowsAndNumbersAsTheReference)
{
    Open(FRAME);
    ASSERT_NE(View(), nullptr);
    // A second, 268 wide plan is made by hand beside the editor's own 270 wide one, so that both
    // sizes can be held to the reference.
    MagnesiteScapeBall big;
    ASSERT_TRUE(big.Create(0, 0, 268, 268, Table().Page(1)));
    // The first number of a reference line is the plan's width: 270 means the editor's plan and
    // any other width the one made here.
    const auto viewOf = [&](int32_t w) -> ScapeViewBall& { return w == 270 ? *View() : big; };
    const auto offsets = Numbers("O");
    // The count of 80 catches a reference file that lost lines, which the loop alone would not
    // notice.
    ASSERT_EQ(offsets.size(), 33u + 47u);
    for (const auto& o : offsets) {
        SCOPED_TRACE(testing::Message() << o[0] << "x" << o[1] << " position " << o[2]);
        EXPECT_EQ(viewOf(o[0]).Offset(o[2]), (ScapeViewBall::Point{o[3], o[4]}));
    }
    for (const auto& d : Numbers("D")) {
        SCOPED_TRACE(testing::Message() << d[0] << "x" << d[1] << " dot " << d[2]);
        EXPECT_EQ(viewOf(d[0]).DotCorner(d[2]), (ScapeViewBall::Point{d[4], d[5]}));
    }
    for (const auto& g : Numbers("G")) {
        SCOPED_TRACE(testing::Message() << g[0] << "x" << g[1] << " glow " << g[2]);
        EXPECT_EQ(viewOf(g[0]).GlowCorner(g[2], 21, 21), (ScapeViewBall::Point{g[3], g[4]}));
        EXPECT_EQ(viewOf(g[0]).NumberCentre(g[2]), (ScapeViewBall::Point{g[5], g[6]}));
    }
    // The Kernite plan draws only the front positions.
    EXPECT_EQ(View()->Offset(0), (ScapeViewBall::Point{0, 0}));
    // One listener in the middle; four stacked 20 apart around it, the first 30 above.
    EXPECT_EQ(View()->ListenerCorner(0, 1, 16, 13), (ScapeViewBall::Point{127, 89}));
    // The first and last of four listeners are three steps apart: 113 + 3 * 20 = 173. Across, a 16
    // wide figure centred in 268 starts at (268 - 16) / 2 = 126; on the 270 wide plan above it
    // starts at 127.
    EXPECT_EQ(big.ListenerCorner(0, 4, 16, 13), (ScapeViewBall::Point{126, 113}));
    EXPECT_EQ(big.ListenerCorner(3, 4, 16, 13), (ScapeViewBall::Point{126, 173}));
}

TEST_F(KerniteEditor, PlanSourcesSitWhereTheTextsSay)
{
    // In the Jazz Club the stored values 8 and 25 are drawn at places 9 and 24, the same moves
    // that make their texts read R 30 and C 0.
    Open(FRAME, {{K::LOCATION_TYPE, JAZZ_CLUB}, {K::SOURCE_1, 8}, {K::SOURCE_2, 25}});
    ScapeViewBall* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->SourceCount(), 2);
    EXPECT_EQ(view->SourcePlace(0), 9);
    EXPECT_EQ(view->SourcePlace(1), 24);
    EXPECT_EQ(ScapeTable::DistanceClass(view->SourcePlace(0)), 1);   // the middle distance
    // No room has the value 40, so the source has no place on the plan, as its text would be
    // Invalid.
    Change(K::LOCATION_TYPE, 40);
    EXPECT_EQ(view->SourcePlace(0), ScapeTable::NO_POSITION);
}

// Draws the editor on a frame and on the Finch, and the plan in two rooms, into build-test/dumps.
TEST_F(KerniteEditor, Renders)
{
    const std::filesystem::path dir = testpaths::BinaryDir() / "dumps";
    // Creates the folder if needed; an existing one is left as it is.
    std::filesystem::create_directories(dir);
    const struct { const char* name; Host on; int32_t room; } cases[] = {
        {"frame_jazz", FRAME, JAZZ_CLUB}, {"frame_bathroom", FRAME, BATHROOM}, {"finch_concert", FINCH, CONCERT_HALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, {{K::LOCATION_TYPE, c.room}, {K::SOURCE_1, 8}, {K::SOURCE_2, 35}, {K::MASTER_DECAY, 110}});
        for (int k = 0; k < Table().PageCount(); ++k) {
            // The page must be shown before rendering, since the picture is of the editor as it
            // stands.
            Table().ShowPage(k);
            const ImageView canvas = Render(*editor);
            EXPECT_FALSE(IsBlack(canvas));
            // File names join the case and the page index, as in kernite_frame_jazz_0.ppm, so no
            // picture overwrites another of the same run.
            EXPECT_TRUE(gaugetest::WritePpm(canvas, dir / (std::string("kernite_") + c.name + "_" + std::to_string(k) + ".ppm")));
        }
    }
}

}  // namespace

}  // namespace AlgoKerniteBallTestLocal
