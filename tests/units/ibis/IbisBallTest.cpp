/*
 * Drives an Ibis ball through the shared unit fixture: a test binds it, feeds it words with
 * Report, hands them out with DistributeChangedParams where pages or editors must react, then
 * reads back groups, pages, fader assignments and labels. Type 0 is the system, 1 the scene, 2 the
 * router and 3 to 5 the engines, so engine e is addressed as type 3 + e. The engines' id blocks
 * start at 261 and lie 114 apart, hence the sums with 114 * e. Bind must come before the first use
 * of the ball; the level test needs none, as it calls static functions with made-up input.
 */
#include "units/ibis/IbisBall.h"

#include "device/AlgoBall.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "hosts/headless/UiHostHeadless.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/support/SysLogCapture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiTheme.h"
#include "units/ibis/IbisSyncTask.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace IbisBallTestLocal {

namespace {

class IbisBallTest : public avocettest::UnitBallTest<IbisBall> {
protected:
    IbisBallTest() : UnitBallTest("0001_Ibis_1") {}
};

TEST_F(IbisBallTest, ParamGroupsByTypeAndGroupAndNoLineForTheOthers)
{
    Bind();
    SysLogCapture log;
    // Both numbers must fit: groups 8 and 9 exist for engines only, so 6/9 finds nothing although
    // group 9 is valid elsewhere. A pair without a group yields null.
    const struct { const char* name; uint8_t type, group; bool found; } cases[] = {
        { "system group 1", 0, 1, true },
        { "system group 0", 0, 0, false },
        { "scene", 1, 0, false },
        { "router", 2, 0, true },
        { "router group 1", 2, 1, false },
        { "engine 1 group 8", 3, 8, true },
        { "engine 3 group 9", 5, 9, true },
        { "an engine's group 4", 3, 4, false },
        { "past the engines", 6, 9, false },
        { "no type", 255, 3, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball->GetParamGroup(c.type, c.group) != nullptr, c.found);
    }
    // Groups 8 and 9 of one engine are the same object, while two engines never share one. That is
    // why the ids below can be looked up through group 9 alone.
    EXPECT_EQ(ball->GetParamGroup(4, 8), ball->GetParamGroup(4, 9));
    EXPECT_NE(ball->GetParamGroup(4, 8), ball->GetParamGroup(3, 8));
    // Read before the lookups by id, so it covers the group lookups alone: asking for a missing
    // group must stay silent.
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    // Engine 2's block starts at 375: its selector is 400, its quick parameters 401..406.
    ParamGroupBase* engine2 = ball->GetParamGroup(4, 9);
    for (int32_t id : {375, 400, 401, 406})
        EXPECT_NE(engine2->GetParam(id), nullptr) << id;
    // 286 is engine 1's selector (261 + 25). Engine 2's group must refuse it instead of taking it
    // as an offset into its own block.
    EXPECT_EQ(engine2->GetParam(286), nullptr);
}

TEST_F(IbisBallTest, PagesAndStartPage)
{
    // Start page n opens engine n - 1, so 3 gives engine index 2. Page 4 lies past the last engine
    // and falls back to the system page, where the fader selector is disabled.
    const struct { const char* name; int32_t start; int engine; bool selector; } cases[] = {
        { "Frame", 0, -1, false },
        { "E3", 3, 2, true },
        { "E1", 1, 0, true },
        { "a Plover's M2 is no Ibis page", 4, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c.start);
        for (int e = 0; e < IbisBall::IBIS_ENGINES; ++e) {
            EXPECT_EQ(ball->GetEnginePageOf(e).IsVisible(), e == c.engine) << e;
            // The hidden engine pages keep the same rectangle as the shown one, so this is checked
            // for each engine and not just the visible one.
            EXPECT_EQ(ball->GetEnginePageOf(e).GetRect(), UiRect(0, 62, 640, 438));
        }
        EXPECT_EQ(ball->IsPageShown(AvocetUnitBall::SYSTEM_PAGE_ID), c.engine < 0);
        EXPECT_EQ(ball->GetFaderSelector().IsEnabled(), c.selector);
    }
    EXPECT_EQ(ball->GetEngineCount(), 3);
    EXPECT_EQ(ball->GetTypeName(), "Ibis");
}

// Every engine runs the Chert; a unit that reports another algorithm keeps the engine's editor.
TEST_F(IbisBallTest, EveryEngineKeepsItsChertEditor)
{
    Bind(1);
    for (int e = 0; e < IbisBall::IBIS_ENGINES; ++e) {
        SCOPED_TRACE(e);
        AlgoBall* editor = ball->GetEditor(e);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->m_ParamGroup, IbisEnginePage::CHERT);
        EXPECT_EQ(editor->m_PresetType, 3 + e);
        // The word at offset 25 of the engine's block: 286, 400 and 514. The editor is compared by
        // pointer afterwards, so a rebuilt but identical editor would fail too; the direct call
        // below must leave it alone as well.
        Report(static_cast<uint8_t>(3 + e), 9, 286 + 114 * e, 0);
        ball->DistributeChangedParams();
        EXPECT_EQ(ball->GetEditor(e), editor);
        ball->SetEngineAlgorithm(e, 0);
        EXPECT_EQ(ball->GetEditor(e), editor);
    }
    // These two calls carry no expectation of their own: an index outside 0 to 2 just has to
    // return.
    ball->SetEngineAlgorithm(3, 0);   // no fourth engine
    ball->SetEngineAlgorithm(-1, 0);
}

// The fader assignment goes to the block of the editor's own engine, whichever engine is selected.
TEST_F(IbisBallTest, AUserFaderIsKeptInTheEditorsEngine)
{
    Bind(1);
    // A precondition of the first case, which shows nothing unless an engine other than the edited
    // one is selected.
    ASSERT_EQ(ball->GetSelectedEngine(), 0);
    // The stored value is relative to the engine's block: 415 on engine 2 becomes 415 - 375 = 40.
    // A cleared fader is stored as -1 and not shifted by the block's start.
    const struct { const char* name; int engine, fader; int32_t id, stored; } cases[] = {
        { "E2's fader 3 while E1 is selected", 1, 2, 375 + 40, 40 },
        { "E3's fader 6 cleared", 2, 5, -1, -1 },
        { "E1's fader 1", 0, 0, 261 + 7, 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because earlier cases leave their assignments behind. The same
        // fader of the two other engines must still hold its old value.
        const std::map<int, int32_t> before = {{0, ball->GetParamValue(3, 9, 287 + c.fader)},
                                               {1, ball->GetParamValue(4, 9, 401 + c.fader)},
                                               {2, ball->GetParamValue(5, 9, 515 + c.fader)}};
        ball->SetUserFaderParam(ball->GetEditor(c.engine), c.fader, c.id);
        for (int e = 0; e < IbisBall::IBIS_ENGINES; ++e) {
            const int32_t value = ball->GetParamValue(static_cast<uint8_t>(3 + e), 9, 287 + 114 * e + c.fader);
            EXPECT_EQ(value, e == c.engine ? c.stored : before.at(e)) << e;
        }
    }
}

// The unit's assignment: the engine's selector names the group, its quick parameters the ids
// relative to the engine's block; only on the editor's first fader page.
TEST_F(IbisBallTest, AlgoFaderParamOfEachEngineAndFader)
{
    Bind(1);
    // The expected id is the block's start plus the relative id: 375 + 12 = 387 for E2. If the
    // group or the parameter does not exist, the address is emptied to 255, 255, -1. Relative id
    // 110 gives 371, which is inside engine 1's block (261 to 374) and still has no parameter.
    const struct { const char* name; int engine, fader; int32_t selector, relative; int32_t type, group, id; } cases[] = {
        { "E1 fader 1", 0, 0, 8, 3, 3, 8, 264 },
        { "E2 fader 6", 1, 5, 8, 12, 4, 8, 387 },
        { "E3 fader 4", 2, 3, 9, 0, 5, 9, 489 },
        { "a reverb parameter: Lo Decay Y", 0, 1, 8, 50, 3, 8, 311 },
        { "a parameter the group lacks", 0, 1, 8, 110, 255, 255, -1 },
        { "a group the engine lacks", 1, 2, 4, 3, 255, 255, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto type = static_cast<uint8_t>(3 + c.engine);
        const int32_t base = 261 + 114 * c.engine;
        // Selector and quick parameters are reported in group 9 even when the selector's value
        // names group 8; the value decides the group of the result, not where the word arrived.
        Report(type, 9, base + 25, c.selector);
        Report(type, 9, base + 26 + c.fader, c.relative);
        AlgoBall* editor = ball->GetEditor(c.engine);
        ASSERT_NE(editor, nullptr);
        editor->m_FaderPageCount = 1;
        ParamAddress address{7, 7, 7};
        ball->GetAlgoFaderParam(editor, c.fader, address);
        EXPECT_EQ(address.type, c.type);
        EXPECT_EQ(address.group, c.group);
        EXPECT_EQ(address.id, c.id);
        editor->m_FaderPage = 1;
        // Filled with 7 to tell an address left alone from one that was emptied, which would read
        // -1.
        ParamAddress untouched{7, 7, 7};
        ball->GetAlgoFaderParam(editor, c.fader, untouched);
        EXPECT_EQ(untouched.id, 7);
        // The editor outlives the case, and engines 0 and 1 come up again. Left on page 1, their
        // later cases would get no address at all.
        editor->m_FaderPage = 0;
    }
}

TEST_F(IbisBallTest, ChannelsAndLabels)
{
    Bind();
    EXPECT_EQ(ball->GetChannelCount(), 130);
    // The upper end is not checked against the channel count: 130 and 1000 are enabled too, and
    // only the negative index is refused.
    for (int index : {0, 64, 129, 130, 259, 1000})
        EXPECT_TRUE(ball->IsChannelEnabled(index)) << index;
    EXPECT_FALSE(ball->IsChannelEnabled(-1));
    // Label 47 is the last whose four words lie in the unit's control table (817..820).
    ball->SetParamString(0, 1, 629 + 4 * 47, 632 + 4 * 47, "Last");
    // GetChannelLabel returns what an earlier ReadChannelLabel has fetched, so the order of these
    // three lines matters.
    EXPECT_STREQ(ball->GetChannelLabel(47), "") << "not read yet";
    EXPECT_STREQ(ball->ReadChannelLabel(47), "Last");
    EXPECT_STREQ(ball->GetChannelLabel(47), "Last");
    // The unit keeps no text for the labels after it: they read as their channel's number.
    const struct { int label; const char* text; } numbered[] = {
        {48, "Ch 49"}, {100, "Ch 101"}, {129, "Ch 130"}, {130, ""}, {-1, ""},
    };
    for (const auto& c : numbered) {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(ball->ReadChannelLabel(c.label), c.text);
        EXPECT_STREQ(ball->GetChannelLabel(c.label), c.text);
    }
}

TEST(IbisBallLevels, ErrorAndWarningByLinkAndStatusMeters)
{
    const IbisBall::LinkState down;
    const IbisBall::LinkState up{true, true, false, 0};
    // Without a link the error level is 100 and the meters are ignored, so no warning is added.
    // With a link, meters 3 and 5 raise an error at 3, meters 2 and 4 a warning at 2, and meters
    // 37 and 38 a warning at 1.
    const struct { const char* name; IbisBall::LinkState link; std::map<int, int32_t> meters; int32_t error, warning; } cases[] = {
        { "no link", down, {}, 100, 0 },
        { "no link, meters alarmed", down, {{2, 2}, {38, 1}}, 100, 0 },
        { "all well", up, {}, 0, 0 },
        { "not read yet", {true, false, false, 0}, {}, 0, 100 },
        { "version conflict", {true, true, true, 0}, {}, 0, 100 },
        { "failed reading", {true, true, false, 7}, {}, 0, 100 },
        { "meter 3 error", up, {{3, 3}}, 100, 0 },
        { "meter 5 error", up, {{5, 3}}, 100, 0 },
        { "meter 4 error is no error", up, {{4, 3}}, 0, 0 },
        { "meter 4 warning", up, {{4, 2}}, 0, 100 },
        { "meter 2 warning", up, {{2, 2}}, 0, 100 },
        { "meter 37 set", up, {{37, 1}}, 0, 100 },
        { "meter 38 set", up, {{38, 1}}, 0, 100 },
        { "meter 38 at 2 is no warning", up, {{38, 2}}, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A meter the case does not list reads 0, which raises nothing.
        const auto meter = [&c](int n) {
            const auto it = c.meters.find(n);
            return it == c.meters.end() ? 0 : it->second;
        };
        EXPECT_EQ(IbisBall::ErrorLevelOf(c.link, meter), c.error);
        EXPECT_EQ(IbisBall::WarningLevelOf(c.link, meter), c.warning);
    }
}

TEST_F(IbisBallTest, WordsOfTheFamily)
{
    Bind();
    RecallEvent event;
    EXPECT_EQ(ball->GetEventFieldText(event, 4), "<Ibis param group>");
    event.m_kind = 6;
    EXPECT_EQ(ball->GetEventFieldText(event, 1), "<Invalid>");
    // The limit lies between two neighbouring values: 0x010100 is not newer, one more is.
    Report(0, 1, 10004, 0x010100);
    EXPECT_FALSE(ball->HasNewerSoftware());
    Report(0, 1, 10004, 0x010101);
    EXPECT_TRUE(ball->HasNewerSoftware());
    EXPECT_FALSE(ball->IsOptionSet());
    Report(0, 1, 155, 1);
    EXPECT_TRUE(ball->IsOptionSet());
    EXPECT_EQ(ball->GetSystemGroup().GetParamMax(ball.get(), 157), 4);
    bool shown = false;
    EXPECT_NE(AvocetUnitBall::VersionMessage("Ibis", false, true, 3, 4, shown).find("update this Ibis"), std::string::npos);
    EXPECT_FALSE(ball->HasLoudnessLog(2));
}

// The unit marks words no group describes (further status words, the router's lower words): they
// reach no widget and write no line.
TEST_F(IbisBallTest, ChangesOfIdsWithoutARowAreQuiet)
{
    Bind();
    // Opened after Bind, so lines written while binding do not count.
    SysLogCapture log;
    Report(0, 1, 10362, 5);
    Report(2, 0, 184, 5);
    Report(2, 0, 215, 5);
    ball->DistributeChangedParams();
    EXPECT_EQ(log.All().find("Returning NULL"), std::string::npos) << log.All();
}

// The unit's remote lock covers every engine page; nothing on this unit withholds the cover.
TEST_F(IbisBallTest, TheRemoteLockCoversEveryEnginePage)
{
    Bind(2);
    // The 0 between two set values proves that the cover comes off again, and 3 that a value other
    // than 1 locks as well.
    for (int32_t lock : {1, 0, 3}) {
        SCOPED_TRACE(lock);
        Report(0, 1, 10047, lock);
        ball->DistributeChangedParams();
        for (int e = 0; e < IbisBall::IBIS_ENGINES; ++e)
            EXPECT_EQ(ball->GetEnginePageOf(e).IsCovered(), lock != 0) << e;
    }
}

}  // namespace

}  // namespace IbisBallTestLocal
