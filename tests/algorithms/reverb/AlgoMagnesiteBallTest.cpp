// The Magnesite editor on a frame's engine: trim maxima from the loudest source level, position
// texts by output mode, the dependants that refresh them, the source tabs, meters and fader pages,
// and the speaker layouts by output mode and centre.
#include "algorithms/reverb/AlgoMagnesiteBall.h"
#include "algorithms/reverb/MagnesiteScapeBall.h"
#include "algorithms/reverb/ParamGroupMagnesite.h"
#include "algorithms/reverb/ScapeSpeakerBall.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/reverb/ScapeProbe.h"
#include "tests/algorithms/TablePageProbe.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace AlgoMagnesiteBallTestLocal {

namespace {

using M = ParamGroupMagnesite;

constexpr uint8_t TYPE = 3;


// A fresh group and editor are built for each test. A test writes parameters with Change, then
// reads the outcome either from the group (text, maximum, dependants) or from the editor's
// widgets, so both sides of one change can be checked.
class MagnesiteEditor : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        // An override replaces the harness's own SetUp, so it has to be called by hand, and before
        // Start.
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<M>(TYPE, M::ALGORITHM), std::make_unique<AlgoMagnesiteBall>(0, TYPE, M::ALGORITHM));
    }
    // The cast is on a pointer, so this holds only while the harness's editor is an
    // AlgoMagnesiteBall, as SetUp makes it.
    AlgoMagnesiteBall& Editor() { return *dynamic_cast<AlgoMagnesiteBall*>(editor.get()); }
    std::string Text(int32_t id)
    {
        // The device goes in along with the value because the text depends on other parameters as
        // well: the same stored position reads differently when the output mode changes.
        ParamGroupBase* g = device->Group();
        return g->GetValueText(device.get(), g->GetParam(id), Value(id));
    }
    int32_t Max(int32_t id) { return device->Group()->GetParamMax(device.get(), id); }
};

TEST_F(MagnesiteEditor, TrimMaximaFollowTheLoudestSourceLevel)
{
    // The expected maximum is -5 times the loudest of the four levels, capped at 120. Levels of
    // -40, -10, -30 and -100 give 50 from the -10. A loudest level of -24 gives exactly 120, -25
    // would give 125 and is held at 120, and -23 is the first to come out lower, at 115.
    const struct { const char* what; int32_t trim, level; int32_t levels[4]; int32_t max; } cases[] = {
        {"ER at -3.0 dB", M::ER_TRIM, M::S_ER_LEVEL, {-6, -100, -100, -100}, 30},
        {"every ER level off", M::ER_TRIM, M::S_ER_LEVEL, {-100, -100, -100, -100}, 120},
        {"the loudest of four", M::REVERB_TRIM, M::S_REVERB_LEVEL, {-40, -10, -30, -100}, 50},
        {"at 0 dB", M::DRY_TRIM, M::S_DRY_LEVEL, {-100, -100, -100, 0}, 0},
        {"just below the floor", M::DRY_TRIM, M::S_DRY_LEVEL, {-25, -26, -100, -100}, 120},
        {"at the floor", M::DRY_TRIM, M::S_DRY_LEVEL, {-24, -26, -100, -100}, 120},
        {"just above the floor", M::DRY_TRIM, M::S_DRY_LEVEL, {-23, -26, -100, -100}, 115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t s = 0; s < M::SOURCES; ++s)
            Change(M::Of(s, c.level), c.levels[s]);
        // Read after all four sources are set, since one louder source is enough to lower the
        // maximum.
        EXPECT_EQ(Max(c.trim), c.max);
        // The other trims read other levels.
        for (int32_t s = 0; s < M::SOURCES; ++s)
            Change(M::Of(s, c.level), -100);
    }
    ParamGroupBase* g = device->Group();
    const struct { int32_t level, trim; } deps[] = {{M::S_ER_LEVEL, M::ER_TRIM}, {M::S_REVERB_LEVEL, M::REVERB_TRIM},
                                                    {M::S_DRY_LEVEL, M::DRY_TRIM}};
    // A trim's maximum moves with any of the four source levels, so each of the twelve level ids
    // must name its trim as first dependant. Without that a changed level would leave the trim's
    // range stale.
    for (const auto& d : deps) {
        for (int32_t s = 0; s < M::SOURCES; ++s) {
            uint8_t group = 0;
            int32_t id = 0;
            SCOPED_TRACE(M::Of(s, d.level));
            ASSERT_TRUE(g->GetRangeDependency(M::Of(s, d.level), 0, group, id));
            EXPECT_EQ(id, d.trim);
        }
    }
}

// The stored position stays at 3 while the output mode changes, so the differing texts come from
// the mode alone.
TEST_F(MagnesiteEditor, PositionTextsFollowTheOutputMode)
{
    const int32_t source = M::Of(0, M::S_POSITION);
    for (int32_t room = 0; room <= 10; ++room) {
        SCOPED_TRACE(room);
        Change(M::LOCATION_TYPE, room);
        Change(source, 3);   // "R 115° >"
        Change(M::OUTPUT_MODE, 0);
        // The degree sign is spelled as its two UTF-8 bytes. The space after it also ends the hex
        // escape, which would otherwise take in a following hex digit.
        EXPECT_EQ(Text(source), "R 115\xC2\xB0 >");   // every room has it
        Change(M::OUTPUT_MODE, 1);
        EXPECT_EQ(Text(source), "R 115\xC2\xB0 >");
        Change(M::OUTPUT_MODE, 2);
        EXPECT_EQ(Text(source), "R 30\xC2\xB0 >");
        // Modes 3 and -1 lie on either side of the modes that have position names, and both must
        // give a text instead of reading past a table.
        Change(M::OUTPUT_MODE, 3);
        EXPECT_EQ(Text(source), "Invalid");
        Change(M::OUTPUT_MODE, -1);
        EXPECT_EQ(Text(source), "Invalid");
    }
    // The loop leaves the mode at -1, where the position reads "Invalid", so mode 0 has to be
    // restored before the room's own list can be checked.
    Change(M::OUTPUT_MODE, 0);
    Change(M::LOCATION_TYPE, 2);
    Change(source, 6);
    EXPECT_EQ(Text(source), "R 30\xC2\xB0 >");   // Bathroom has no far R 45°
    ParamGroupBase* g = device->Group();
    // A set, because the order in which the dependants are listed does not matter here.
    std::set<int32_t> fromRoom;
    uint8_t group = 0;
    int32_t id = 0;
    // Dependants are numbered from 0 and the walk ends at the first index that returns false, so a
    // gap in the numbering would hide those behind it.
    for (int i = 0; g->GetRangeDependency(M::LOCATION_TYPE, i, group, id); ++i)
        fromRoom.insert(id);
    EXPECT_EQ(fromRoom, (std::set<int32_t>{15, 25, 35, 45, M::MASTER_DECAY, M::LISTENING_POS}));
    // Index and value run opposite ways for this parameter: index 0 stands for value 1, and value
    // 0 sits at index 1.
    EXPECT_EQ(g->IndexToValue(M::DRY_SIGNAL, 0), 1);
    EXPECT_EQ(g->ValueToIndex(M::DRY_SIGNAL, 0), 1);
    // Room 2 is still set, and a maximum of 0 leaves a single listening position. Room 1 raises it
    // to 1, which gives two.
    EXPECT_EQ(Max(M::LISTENING_POS), 0);
    Change(M::LOCATION_TYPE, 1);
    EXPECT_EQ(Max(M::LISTENING_POS), 1);
    EXPECT_EQ(Max(M::MASTER_DECAY), 290);
}

// Tabs are pressed by sending the editor the notification a tab button would send, so no mouse
// position is involved.
TEST_F(MagnesiteEditor, SourceTabsShowOneSourceAtATime)
{
    AlgoSubPageSet& sources = Editor().Sources();
    ASSERT_EQ(sources.Count(), 4);
    EXPECT_EQ(sources.Shown(), 0);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        AlgoTableBall::TablePage* page = sources.SubPage(k);
        // Fatal on null, because the page's tab is used on the next line.
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Editor().Notify(NOTIFY_ACTIVATED, &page->Tab(), 0));
        EXPECT_EQ(sources.Shown(), k);
        // The ids are built from k, so a page bound to another source's parameters fails here even
        // if its tab shows correctly.
        EXPECT_NE(AlgoTableBall::FindField(page, M::Of(k, M::S_IN_LEVEL)), nullptr);
        EXPECT_NE(AlgoTableBall::FindField(page, M::Of(k, M::S_ER_STOP)), nullptr);
    }
}

TEST_F(MagnesiteEditor, MetersAndFaderPages)
{
    const std::pair<const char*, int> input[] = {{"S1", 0}, {"S2", 1}, {"S3", 2}, {"S4", 3}};
    // Strips stand in speaker order while meters keep the channel order of the engine, so C is
    // offset 2 and R offset 1. Offset 3 has no strip.
    const std::pair<const char*, int> output[] = {{"L", 0}, {"C", 2}, {"R", 1}, {"SL", 4}, {"SR", 5}};
    ASSERT_EQ(Editor().Meters(0)->StripCount(), 4u);
    ASSERT_EQ(Editor().Meters(1)->StripCount(), 5u);
    for (size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(Editor().Meters(0)->Strip(s)->Label(), input[s].first);
        // The meter id is the editor's base plus the offset, with separate bases for input and
        // output.
        EXPECT_EQ(Editor().Meters(0)->Strip(s)->MeterId(), editor->m_InMeterBase + input[s].second);
    }
    for (size_t s = 0; s < 5; ++s) {
        EXPECT_EQ(Editor().Meters(1)->Strip(s)->Label(), output[s].first);
        EXPECT_EQ(Editor().Meters(1)->Strip(s)->MeterId(), editor->m_OutMeterBase + output[s].second);
    }
    EXPECT_EQ(editor->m_FaderPageCount, 9);
    editor->SetFaderPage(3);
    // The order is part of the check: 33 comes ahead of 31 and 32.
    const int32_t page3[] = {26, 27, 28, 33, 31, 32};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(Fader(f), page3[f]);
    // Page 0 has no parameter on its first fader, which GetFaderParam reports by returning false.
    editor->SetFaderPage(0);
    ParamAddress address;
    EXPECT_FALSE(editor->GetFaderParam(0, address));
}

TEST_F(MagnesiteEditor, SpeakerLayoutsAndTheRoomPlan)
{
    auto* speakers = scapeprobe::Find<ScapeSpeakerBall>(Editor().Page(1));
    ASSERT_NE(speakers, nullptr);
    // Modes 0 and 1 have separate images with and without a centre, mode 2 shows the same one for
    // both, and mode 3 has none.
    const struct { int32_t mode, centre, image; } cases[] = {
        {0, 0, UiTheme::IMAGE_209}, {0, 2, UiTheme::IMAGE_210}, {1, 0, UiTheme::IMAGE_204},
        {1, 1, UiTheme::IMAGE_205}, {2, 0, UiTheme::IMAGE_208}, {2, 1, UiTheme::IMAGE_208},
        {3, 1, ScapeSpeakerBall::NO_IMAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.centre);
        Change(M::OUTPUT_MODE, c.mode);
        Change(M::CENTER_CHANNEL, c.centre);
        // Read straight after the changes with no tick or drawing between, so the layout must
        // already be up to date.
        EXPECT_EQ(speakers->CurrentImage(), c.image);
    }
    auto* plan = scapeprobe::Find<MagnesiteScapeBall>(Editor().Page(2));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->Width(), 268);
    EXPECT_EQ(plan->SourceCount(), 4);
}

// The dumps are there to be looked at. What can fail by itself is a black canvas or a file that
// cannot be written.
TEST_F(MagnesiteEditor, Renders)
{
    const std::filesystem::path dir = testpaths::BinaryDir() / "dumps";
    std::filesystem::create_directories(dir);
    Change(M::LOCATION_TYPE, 1);
    Change(M::LISTENING_POS, 1);
    // The four sources get different positions so that their marks can be told apart in the
    // picture.
    Change(M::Of(0, M::S_POSITION), 3);
    Change(M::Of(1, M::S_POSITION), 24);
    Change(M::Of(2, M::S_POSITION), 44);
    Change(M::Of(3, M::S_POSITION), 0);
    for (int k = 0; k < Editor().PageCount(); ++k) {
        Editor().ShowPage(k);
        const ImageView canvas = Render(*editor);
        EXPECT_FALSE(IsBlack(canvas));
        EXPECT_TRUE(gaugetest::WritePpm(canvas, dir / ("magnesite_" + std::to_string(k) + ".ppm")));
    }
    // The room plan is drawn once more in output mode 2, where position texts differ from those of
    // mode 0.
    Change(M::OUTPUT_MODE, 2);
    Editor().ShowPage(2);
    EXPECT_TRUE(gaugetest::WritePpm(Render(*editor), dir / "magnesite_stereo_2.ppm"));
}

}  // namespace

}  // namespace AlgoMagnesiteBallTestLocal
