/*
 * Checks the Beryl loudness editor on the fader harness: which parameter ids its fader pages show,
 * what its Setup page displays, how its tabs switch pages and what its meters read. Most fader
 * tests turn on one value, the ALC target, which decides whether the weights come from ids 6 to 11
 * (target 0) or 32 to 37 (target 1). A test puts a target in through the task, lets the faders or
 * the page react, and then compares the resulting addresses or visible fields. Seeding the target
 * and changing it through DeviceSets are different paths: after a seed the faders or the page
 * still need their own trigger.
 */
#include "tests/support/TestPaths.h"
#include "algorithms/loudness/AlgoBerylBall.h"

#include "algorithms/loudness/ParamGroupBeryl.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoBerylBallTestLocal {

namespace {

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = ParamGroupBeryl::ALGORITHM;
constexpr int32_t ALC_TARGET = ParamGroupBeryl::ALC_TARGET;
// The neighbouring type and group serve as near misses: a weight id counts as a weight when both
// its type and its group are the editor's.
constexpr uint8_t OTHER_TYPE = TYPE + 1, OTHER_GROUP = GROUP + 1;

// The fader pages the description gives (tools/algo_param_expect.py --level).
std::map<int32_t, FaderRow> ExpectedFaderPages(int32_t& count)
{
    // A file that can't be opened yields an empty map and leaves count as the caller set it; the
    // caller's check on the number of pages then stops the test.
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/loudness/level_param_groups.expected");
    std::map<int32_t, FaderRow> pages;
    std::string line;
    while (std::getline(file, line)) {
        std::stringstream in(line);
        std::string kind;
        in >> kind;
        // A "C" line carries the page count, an "F" line a page number followed by one id per
        // fader. Lines of another kind, blank ones included, are skipped, and a page listed twice
        // keeps its last row.
        if (kind == "C") {
            in >> count;
        } else if (kind == "F") {
            int32_t page = 0;
            FaderRow row{};
            in >> page;
            for (int32_t& id : row)
                in >> id;
            pages[page] = row;
        }
    }
    return pages;
}

// Runs each test with a freshly started Beryl group and editor, and adds the helpers for changing
// a value as the device would and for finding a field by its parameter id.
class BerylEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupBeryl>(TYPE, GROUP), std::make_unique<AlgoBerylBall>(0, TYPE, GROUP));
        beryl = static_cast<AlgoBerylBall*>(editor.get());
    }
    // The frame reports a new value: stored, marked and handed out on the next root tick.
    void DeviceSets(int32_t id, int32_t value)
    {
        // Storing comes before distributing, because the second call hands out what the first has
        // marked as changed.
        task->SetParamValue(TYPE, GROUP, id, value);
        device->DistributeChangedParams();
    }
    int32_t Fader(int fader)
    {
        ParamAddress address;
        EXPECT_TRUE(beryl->GetFaderParam(fader, address));
        return address.type == TYPE && address.group == GROUP ? address.id : -2;   // -2: not the editor's
    }
    // The value field of `id` on the Setup page.
    ParamField* SetupField(int32_t id) { return FindField(&beryl->Setup(), id); }
    // Searches depth first and returns the first match, or null. A field without a parameter, or
    // with another id, is still searched for nested fields, and null children are passed over.
    static ParamField* FindField(UiBall* ball, int32_t id)
    {
        for (size_t i = 0; i < ball->GetChildCount(); ++i) {
            UiBall* child = ball->GetChild(i);
            if (auto* field = dynamic_cast<ParamField*>(child); field && field->GetParam()
                && field->GetParam()->GetId() == id)
                return field;
            if (ParamField* found = child ? FindField(child, id) : nullptr)
                return found;
        }
        return nullptr;
    }

    // Borrowed from the harness's editor, which owns the object; set in SetUp once Start has taken
    // the editor over.
    AlgoBerylBall* beryl = nullptr;
};

TEST_F(BerylEditorTest, FaderPagesNameTheirParametersAndMovesSendTheirEnds)
{
    int32_t count = 0;
    const auto pages = ExpectedFaderPages(count);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(editor->m_FaderPageCount, count);
    for (const auto& [page, ids] : pages)
        CheckPage(page, ids);
    editor->SetFaderPage(count + 2);   // past the last: the last
    EXPECT_EQ(editor->m_FaderPage, count - 1);
}

TEST_F(BerylEditorTest, TheWeightPageFollowsTheAlcTarget)
{
    struct Case { const char* name; int32_t target; FaderRow ids; };
    // Both sets keep the same fader order, so fader 2 shows id 8 under target 0 and id 34 under
    // target 1.
    const Case cases[] = {
        {"5.1 Format drives the first set", 0, {6, 7, 8, 9, 10, 11}},
        {"Downmix drives the second set", 1, {32, 33, 34, 35, 36, 37}},
        {"a target outside the list leaves the map's ids", 2, {6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task->Seed(TYPE, GROUP, ALC_TARGET, c.target);
        // The explicit update makes this a test of the mapping alone; the reaction to a changed
        // target has its own test.
        device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        CheckPage(2, c.ids);
    }
}

TEST_F(BerylEditorTest, ValidationMovesWeightsToTheTargetsSet)
{
    struct Case { const char* name; int32_t target; ParamAddress in, out; bool moved; };
    // The two sets lie 26 apart: 6 becomes 32 and 11 becomes 37 under Downmix, and 37 goes back to
    // 11 under 5.1. Ids 5 and 12 pin the edges of the first range.
    const Case cases[] = {
        {"5.1 weight under 5.1", 0, {TYPE, GROUP, 6}, {TYPE, GROUP, 6}, false},
        {"5.1 weight under Downmix", 1, {TYPE, GROUP, 6}, {TYPE, GROUP, 32}, true},
        {"last 5.1 weight under Downmix", 1, {TYPE, GROUP, 11}, {TYPE, GROUP, 37}, true},
        {"Downmix weight under 5.1", 0, {TYPE, GROUP, 37}, {TYPE, GROUP, 11}, true},
        {"Downmix weight under Downmix", 1, {TYPE, GROUP, 32}, {TYPE, GROUP, 32}, false},
        {"Downmix weight under an unknown target", 3, {TYPE, GROUP, 32}, {TYPE, GROUP, 32}, false},
        {"next to the weights", 1, {TYPE, GROUP, 5}, {TYPE, GROUP, 5}, false},
        {"after the weights", 1, {TYPE, GROUP, 12}, {TYPE, GROUP, 12}, false},
        {"another algorithm's id 6", 1, {TYPE, OTHER_GROUP, 6}, {TYPE, OTHER_GROUP, 6}, false},
        {"another engine's id 6", 1, {OTHER_TYPE, GROUP, 6}, {OTHER_TYPE, GROUP, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task->Seed(TYPE, GROUP, ALC_TARGET, c.target);
        ParamAddress address = c.in;
        // The return value has to say whether the address was rewritten, so an address already in
        // the right set gives false and stays as it was.
        EXPECT_EQ(beryl->ValidateFaderParam(address), c.moved);
        EXPECT_EQ(address, c.out);
    }
}

TEST_F(BerylEditorTest, ATargetChangeReevaluatesOnlyTheFadersShowingWeights)
{
    struct Case { const char* name; int32_t page; int overridden; std::vector<int> sent; };
    const Case cases[] = {
        {"weights on every fader", 2, -1, {0, 1, 2, 3, 4, 5}},
        {"an operator's fader keeps its own", 2, 3, {0, 1, 2, 4, 5}},
        {"no weight on the page", 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from target 1 makes the later switch to 0 a real change in each case.
        task->Seed(TYPE, GROUP, ALC_TARGET, 1);
        editor->SetFaderPage(c.page);
        FaderAssignment chosen;
        // Id 28 lies in neither weight set, so a target change must leave a fader overridden with
        // it alone.
        chosen.address = ParamAddress{TYPE, GROUP, 28};
        if (c.overridden >= 0)
            device->SetFaderOverride(c.overridden, &chosen, DeviceBaseBall::FADER_STYLE_NORMAL);
        // Cleared after the page and the override are in place, so that the list holds just what
        // the target change sends.
        device->sentFaders.clear();
        DeviceSets(ALC_TARGET, 0);
        EXPECT_EQ(device->sentFaders, c.sent);
        if (c.page == 2) {
            for (int fader = 0; fader < FADER_COUNT; ++fader) {
                // With the target back at 0, fader 0 shows id 6 and fader 5 shows id 11, except
                // for the overridden fader, which keeps id 28.
                const ParamAddress want = fader == c.overridden ? chosen.address : ParamAddress{TYPE, GROUP, 6 + fader};
                EXPECT_EQ(task->GetFaderAssign(fader).address, want) << fader;
            }
        }
        // The override is taken off again so that it can't carry over into the next case.
        if (c.overridden >= 0)
            device->SetFaderOverride(c.overridden, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
    }
}

TEST_F(BerylEditorTest, AnOverrideOnAWeightFollowsTheTarget)
{
    editor->SetFaderPage(1);
    task->Seed(TYPE, GROUP, ALC_TARGET, 1);
    // Id 8 is a weight, so under target 1 it is expected as 8 + 26 = 34. Id 13 in the next check
    // is no weight, and no translated address is given for it.
    CheckOverride(5, 8, 28, ParamAddress{TYPE, GROUP, 34});
    CheckOverride(5, 13, 28);
}

TEST_F(BerylEditorTest, SetupShowsTheWeightsOfTheTarget)
{
    const auto shown = [this](int32_t first) {
        std::vector<int32_t> ids;
        for (int32_t id = first; id < first + 6; ++id) {
            ParamField* field = SetupField(id);
            // EXPECT rather than ASSERT, since a fatal assertion can't be used in a lambda that
            // returns a value; the null test below then guards the access.
            EXPECT_NE(field, nullptr) << id;
            if (field && field->IsVisible())
                ids.push_back(id);
        }
        return ids;
    };
    const std::vector<int32_t> formatSet{6, 7, 8, 9, 10, 11}, downmixSet{32, 33, 34, 35, 36, 37};
    EXPECT_EQ(shown(6), formatSet);
    EXPECT_TRUE(shown(32).empty());

    // Set by the device while the page is away: the page catches up when it is shown.
    task->Seed(TYPE, GROUP, ALC_TARGET, 1);
    // Seeding alone must not alter the fields; activating the tab is what brings in the second
    // set.
    EXPECT_EQ(shown(6), formatSet);
    beryl->Notify(NOTIFY_ACTIVATED, &beryl->Setup().Tab(), 0);
    EXPECT_TRUE(shown(6).empty());
    EXPECT_EQ(shown(32), downmixSet);

    // Set by the device while the page is shown: its target field reports it.
    DeviceSets(ALC_TARGET, 0);
    EXPECT_EQ(shown(6), formatSet);
    EXPECT_TRUE(shown(32).empty());
    // The target field and id 12, the first id after the weights, belong to neither set and have
    // to stay visible through the switches.
    ASSERT_NE(SetupField(ALC_TARGET), nullptr);
    EXPECT_TRUE(SetupField(ALC_TARGET)->IsVisible());
    EXPECT_TRUE(SetupField(12)->IsVisible());
}

TEST_F(BerylEditorTest, TabsShowOnePageAtATime)
{
    struct Case { AlgoBerylBall::Tab tab; const char* text; };
    // Main comes last because it is already shown at the start; by then another page is up, so its
    // activation is a real switch too.
    const Case cases[] = {
        {AlgoBerylBall::TAB_SETUP, "Setup"}, {AlgoBerylBall::TAB_ALC, "ALC"},
        {AlgoBerylBall::TAB_LIMIT, "Limit"}, {AlgoBerylBall::TAB_MAIN, "Main"},
    };
    EXPECT_TRUE(beryl->Page(AlgoBerylBall::TAB_MAIN).IsVisible()) << "Main is shown after Attach";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FlipPageBall& page = beryl->Page(c.tab);
        EXPECT_EQ(page.Tab().GetId(), c.tab);
        EXPECT_TRUE(beryl->Notify(NOTIFY_ACTIVATED, &page.Tab(), 0));
        for (const Case& other : cases)
            EXPECT_EQ(beryl->Page(other.tab).IsVisible(), other.tab == c.tab) << other.text;
    }
}

TEST_F(BerylEditorTest, MetersReadTheEnginesModulesInSurroundOrder)
{
    struct Case {
        const char* name;
        MeterSection& section;
        int32_t type;
        int16_t module;
        std::vector<uint8_t> ids;
        std::vector<std::string> labels;
        bool secondary;
    };
    const std::vector<std::string> surround{"L", "C", "R", "SL", "SR", "LFE"};
    // The ids are listed in label order, not in ascending order: the input strips C and LFE read
    // meters 2 and 3. The output ids are the input ids plus 8, so C reads 10 and LFE reads 11.
    const Case cases[] = {
        {"input levels", beryl->InputMeters(), 0, editor->m_LevelMeterModule, {0, 2, 1, 4, 5, 3}, surround, true},
        {"limiter reduction", beryl->ReductionMeters(), 12, editor->m_DynMeterModule, {1, 3, 2, 4, 5, 6}, surround,
         false},
        {"output levels", beryl->OutputMeters(), 1, editor->m_LevelMeterModule, {8, 10, 9, 12, 13, 11}, surround, true},
        {"gain correction", beryl->CorrectionMeters(), 10, editor->m_DynMeterModule, {7}, {"Gain Correction"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.section.MeterType(), c.type);
        EXPECT_EQ(c.section.Module(), c.module);
        // A fatal check, because the loop below indexes the strips by the expected count and
        // dereferences each one.
        ASSERT_EQ(c.section.StripCount(), c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const MeterStrip* strip = c.section.Strip(i);
            EXPECT_EQ(strip->MeterId(), c.ids[i]) << i;
            EXPECT_EQ(strip->Label(), c.labels[i]) << i;
            EXPECT_EQ(strip->HasSecondary(), c.secondary) << i;
            if (c.secondary) {
                EXPECT_EQ(strip->SecondaryOffset(), 16);
            }
        }
    }
    EXPECT_FALSE(beryl->OutputMeters().HasHeader());
    EXPECT_EQ(beryl->Alc().StereoMeter().MeterId(), 10);
    EXPECT_EQ(beryl->Alc().StereoMeter().Module(), editor->m_DynMeterModule);
    EXPECT_EQ(beryl->Alc().StereoMeter().MeterType(), 5);
    // The names go by channel index, not by strip position: index 3 is LFE although its strip
    // comes last, and index 5 is SR, whose output meter is 8 + 5 = 13.
    EXPECT_EQ(editor->GetInputName(3), "LFE");
    EXPECT_EQ(editor->GetOutputName(5), "SR");
}

}  // namespace

}  // namespace AlgoBerylBallTestLocal
