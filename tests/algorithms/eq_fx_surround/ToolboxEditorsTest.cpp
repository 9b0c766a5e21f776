// The Citrine 5.1 toolbox and its twin Coral: their groups against toolbox_param_groups.expected,
// which tools/toolbox_param_expect.py writes from the groups' description (line format in the
// script), the fader checks that follow the configuration, and the fader maps.
#include "algorithms/eq_fx_surround/AlgoCitrineBall.h"
#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"
#include "algorithms/eq_fx_surround/MuteSoloMatrix.h"
#include "algorithms/eq_fx_surround/ReferenceLevelControl.h"
#include "algorithms/eq_fx_surround/ParamGroupCitrine.h"
#include "algorithms/eq_fx_surround/ParamGroupCoral.h"
#include "algorithms/eq_fx_surround/ToolboxFaderRules.h"
#include "device/params/Param.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "ui/widgets/PanelBall.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ToolboxEditorsTestLocal {

namespace {

using algotest::AlgoFaderHarness;

constexpr uint8_t TYPE = 1;   // engine 1 of a frame
constexpr int32_t CITRINE = ParamGroupCitrine::ALGORITHM, CORAL = ParamGroupCoral::ALGORITHM;
// Coral's id of a shared generator, bass, down-mix or reference parameter is Citrine's plus this
// shift. The Trim page's delays and phase switches are outside that rule: Citrine's first phase
// switch is 60, Coral's 85.
constexpr int32_t SHIFT = ToolboxIds::CORAL_SHIFT;
constexpr int32_t GONE = -1;   // the fader loses its parameter

frameexpect::Lines ExpectedLines()
{
    return frameexpect::Read("tests/algorithms/eq_fx_surround/toolbox_param_groups.expected");
}

TEST(ToolboxParamGroups, MatchTheirDescription)
{
    const auto lines = ExpectedLines();
    // Stops before the comparison when the expectation comes back empty or cut short, so that a
    // check over next to nothing cannot pass.
    ASSERT_GT(lines.size(), 1000u);
    EXPECT_EQ(frameexpect::CheckGroups(lines), (std::vector<int32_t>{CITRINE, CORAL}));
}

// ---- fader checks ------------------------------------------------------------------------------

struct RuleCase {
    const char* name;
    int32_t id;   // Citrine's
    ToolboxConfig config;
    int32_t want;   // the id the fader shows afterwards; GONE: none
};

// Builds a configuration in the order generator type, LFE mode, format, reference. The fifth
// member is fixed at true, so the rule cases run only with it set.
ToolboxConfig Cfg(int32_t type, int32_t lfe, int32_t format, int32_t ref)
{
    return ToolboxConfig{type, lfe, format, ref, true};
}

// Every checked id under the configurations that keep, drop or move it.
std::vector<RuleCase> RuleCases()
{
    // The down-mix feeds come in two matching sets, 49, 50, 51 for format 2 and 52, 53, 54 for
    // format 3, with 44 as the surround feed of format 1. A format change moves an id to its
    // partner where one exists, so 51 goes to 44 or 54, and drops it otherwise, as it does 53 in
    // format 1.
    std::vector<RuleCase> cases = {
        {"sine frequency with a sine", 25, Cfg(0, 0, 0, 0), 25},
        {"sine frequency with pink noise", 25, Cfg(1, 0, 0, 0), GONE},
        {"sine trim with HPF pink noise", 29, Cfg(4, 0, 0, 0), GONE},
        {"sine trim with a sine", 29, Cfg(0, 0, 0, 0), 29},
        {"LCRS feed in 5.1 thru", 44, Cfg(0, 0, 0, 0), GONE},
        {"LCRS feed in LCRS", 44, Cfg(0, 0, 1, 0), 44},
        {"LCRS feed to stereo", 44, Cfg(0, 0, 2, 0), 51},
        {"LCRS feed to mono", 44, Cfg(0, 0, 3, 0), 54},
        {"mono output outside mono", 45, Cfg(0, 0, 2, 0), GONE},
        {"mono output in mono", 45, Cfg(0, 0, 3, 0), 45},
        {"90 degree mono in 5.1 thru", 46, Cfg(0, 0, 0, 0), GONE},
        {"90 degree mono in LCRS", 46, Cfg(0, 0, 1, 0), 46},
        {"90 degree mono in stereo", 46, Cfg(0, 0, 2, 0), GONE},
        {"90 degree mono in mono", 46, Cfg(0, 0, 3, 0), 46},
        {"threshold in 5.1 thru", 47, Cfg(0, 0, 0, 0), GONE},
        {"threshold in LCRS", 47, Cfg(0, 0, 1, 0), 47},
        {"release in 5.1 thru", 48, Cfg(0, 0, 0, 0), GONE},
        {"release in mono", 48, Cfg(0, 0, 3, 0), 48},
        {"stereo front feed in stereo", 49, Cfg(0, 0, 2, 0), 49},
        {"stereo front feed to mono", 49, Cfg(0, 0, 3, 0), 52},
        {"stereo front feed in LCRS", 49, Cfg(0, 0, 1, 0), GONE},
        {"stereo center feed to mono", 50, Cfg(0, 0, 3, 0), 53},
        {"stereo center feed in 5.1 thru", 50, Cfg(0, 0, 0, 0), GONE},
        {"stereo surround feed to LCRS", 51, Cfg(0, 0, 1, 0), 44},
        {"stereo surround feed in stereo", 51, Cfg(0, 0, 2, 0), 51},
        {"stereo surround feed to mono", 51, Cfg(0, 0, 3, 0), 54},
        {"stereo surround feed in 5.1 thru", 51, Cfg(0, 0, 0, 0), GONE},
        {"mono front feed to stereo", 52, Cfg(0, 0, 2, 0), 49},
        {"mono front feed in mono", 52, Cfg(0, 0, 3, 0), 52},
        {"mono front feed in LCRS", 52, Cfg(0, 0, 1, 0), GONE},
        {"mono center feed to stereo", 53, Cfg(0, 0, 2, 0), 50},
        {"mono center feed in LCRS", 53, Cfg(0, 0, 1, 0), GONE},
        {"mono surround feed to LCRS", 54, Cfg(0, 0, 1, 0), 44},
        {"mono surround feed to stereo", 54, Cfg(0, 0, 2, 0), 51},
        {"mono surround feed in mono", 54, Cfg(0, 0, 3, 0), 54},
        {"mono surround feed in 5.1 thru", 54, Cfg(0, 0, 0, 0), GONE},
        {"fader level with the fader selected", 56, Cfg(0, 0, 0, 0), 56},
        {"fader level while muted", 56, Cfg(0, 0, 0, 4), GONE},
        {"ref. level 2 selected", 58, Cfg(0, 0, 0, 2), 58},
        {"ref. level 2 with ref. 3 selected", 58, Cfg(0, 0, 0, 3), GONE},
        {"ref. level 3 selected", 59, Cfg(0, 0, 0, 3), 59},
        {"an input level has no rule", 1, Cfg(1, 0, 0, 4), 1},
        {"the format itself has no rule", 41, Cfg(0, 0, 0, 0), 41},
        {"a delay has no rule", 72, Cfg(4, 0, 3, 4), 72},
    };
    // Ids 31 to 40 share one rule, so the loop adds three rows per id, thirty in all: dropped with
    // LFE mode 0, kept with 1 and 2. Their names repeat; the id in the test's trace tells them
    // apart.
    for (int32_t id = 31; id <= 40; ++id) {
        cases.push_back({"bass setting, bass management inactive", id, Cfg(0, 0, 0, 0), GONE});
        cases.push_back({"bass setting, extracting", id, Cfg(0, 1, 0, 0), id});
        cases.push_back({"bass setting, distributing", id, Cfg(0, 2, 0, 0), id});
    }
    return cases;
}

TEST(ToolboxFaderRules, KeepDropOrMoveByTheConfiguration)
{
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(testing::Message() << c.name << " (id " << c.id << ")");
        const ToolboxFaderOutcome o = ToolboxFaderRules::Check(c.id, c.config);
        // Folds the three outcomes into the one id the fader would show, so that a want equal to
        // the id means keep. Only a move reads o.id.
        const int32_t shown = o.kind == ToolboxFaderOutcome::KEEP ? c.id
                              : o.kind == ToolboxFaderOutcome::DROP ? GONE : o.id;
        EXPECT_EQ(shown, c.want);
        // A move to the same id would give the same shown value as a keep and slip past the
        // comparison above.
        if (o.kind == ToolboxFaderOutcome::MOVE)
            EXPECT_NE(o.id, c.id) << "a move to itself is a keep";
    }
}

TEST(ToolboxFaderRules, CheckedIdsAreThoseWithARule)
{
    for (int32_t id = -1; id <= 80; ++id) {
        SCOPED_TRACE(id);
        // An id counts as ruled once one of the five configurations gives something other than the
        // default outcome. Together they take the type and the reference through 0 to 4, the LFE
        // mode through 0 to 2 and the format through 0 to 3, so a rule that acts at one of those
        // values shows up.
        bool ruled = false;
        for (const ToolboxConfig& c : {Cfg(0, 0, 0, 0), Cfg(1, 1, 1, 1), Cfg(2, 2, 2, 2), Cfg(3, 0, 3, 3),
                                       Cfg(4, 1, 0, 4)})
            ruled = ruled || !(ToolboxFaderRules::Check(id, c) == ToolboxFaderOutcome{});
        const bool checked = ToolboxFaderRules::IsChecked(id, true);
        // 44..54 are checked as one block: 44 and every down-mix id has a rule, 42 and 43 have no row.
        EXPECT_EQ(checked, ruled);
        // The second argument says whether there is a reference selection; without it 56 to 59 are
        // no longer checked, while the other ids keep their answer.
        EXPECT_EQ(ToolboxFaderRules::IsChecked(id, false), checked && !(id >= 56 && id <= 59));
    }
}

// ---- the editors on the simulated engine ---------------------------------------------------------

class ToolboxEditorTest : public AlgoFaderHarness {
protected:
    // Stops what is running before it starts the group and its editor, so a test may call it
    // several times. Pointers into the former editor, such as a derived class's own, must be
    // fetched again afterwards. A failed assertion here returns from this helper only, not from
    // the calling test.
    void StartEditor(int32_t number)
    {
        Stop();
        Start(frameexpect::MakeGroup(number, TYPE), frameexpect::MakeEditor(number, TYPE));
        toolbox = dynamic_cast<AlgoToolboxBall*>(editor.get());
        ASSERT_NE(toolbox, nullptr);
    }
    // Plays a change that reaches the engine: the value goes to the device and is then
    // distributed, and the tests look at the editor's reaction right after. The id must be the
    // running group's own, so for Coral the caller adds the shift.
    void Change(int32_t id, int32_t value)
    {
        device->ChangeParamValue(TYPE, Number(), id, value);
        device->DistributeChangedParams();
    }
    void Override(int fader, int32_t id)
    {
        FaderAssignment a;
        a.address = ParamAddress{TYPE, Number(), id};
        device->SetFaderOverride(fader, &a, DeviceBaseBall::FADER_STYLE_NORMAL);
    }
    // Also returns GONE when the fader shows a parameter of another engine or group, so GONE means
    // that no parameter of the running group is left on it.
    int32_t Shown(int fader)
    {
        const ParamAddress a = task->GetFaderAssign(fader).address;
        return a.type == TYPE && a.group == Number() ? a.id : GONE;
    }
    AlgoToolboxBall* toolbox = nullptr;
};

TEST_F(ToolboxEditorTest, FaderMapsFromTheirExpectation)
{
    // Each count is one more than the pages listed, because the maps leave out page 0. The ids
    // follow fader order, not id order: on Citrine's page 1 fader 1 takes 5 and fader 2 takes 3.
    const struct {
        int32_t number;
        int32_t count;
        std::map<int32_t, FaderRow> pages;
    } cases[] = {
        {CITRINE, 3, {{1, {1, 5, 3, 9, 11, 7}}, {2, {13, 17, 15, 21, 23, 19}}}},
        {CORAL, 5,
         {{1, {1, 5, 3, 9, 11, 7}}, {2, {13, 15, -1, -1, -1, -1}}, {3, {17, 21, 19, 25, 27, 23}},
          {4, {29, 31, -1, -1, -1, -1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        StartEditor(c.number);
        EXPECT_EQ(editor->m_FaderPageCount, c.count);
        for (const auto& [page, ids] : c.pages) {
            editor->m_FaderPage = page;
            for (int f = 0; f < FADER_COUNT; ++f) {
                SCOPED_TRACE(testing::Message() << "page " << page << " fader " << f);
                ParamAddress a;
                EXPECT_TRUE(editor->GetFaderParam(f, a)) << "every fader has an answer";
                if (ids[static_cast<size_t>(f)] >= 0) {
                    EXPECT_EQ(a, (ParamAddress{TYPE, static_cast<uint8_t>(c.number), ids[static_cast<size_t>(f)]}));
                } else {
                    ParamAddress d;
                    editor->GetDefaultFaderParam(f, d);
                    EXPECT_EQ(a, d) << "a -1 entry takes the device's default";
                }
            }
        }
    }
}

// The moves named for the format changes, on both editors (Coral's ids are Citrine's plus 24): the
// frame's defaults put down-mix levels on faders 0..2, which a format change re-evaluates.
TEST_F(ToolboxEditorTest, FormatChangesMoveAndEmptyFadersOnBothEditors)
{
    for (const int32_t number : {CITRINE, CORAL}) {
        SCOPED_TRACE(number);
        StartEditor(number);
        const int32_t s = number == CORAL ? SHIFT : 0;
        const int32_t format = TI::OUTPUT_FORMAT + s;
        // With the device's defaults at 49, 51 and 50, a format change has three checked ids to
        // work on. They are the ids of format 2, so the first change leaves them as they are and
        // the second moves all three.
        device->defaultIds = {{0, 49 + s}, {1, 51 + s}, {2, 50 + s}};
        Change(format, 2);
        EXPECT_EQ(Shown(0), 49 + s);
        // Drops the masks recorded so far, so the comparison below sees the next change alone. It
        // expects a single re-evaluation, with bits 0 to 2 set for faders 0 to 2.
        device->faderMasks.clear();
        Change(format, 3);
        EXPECT_EQ(device->faderMasks, std::vector<uint32_t>{0x07});
        EXPECT_EQ(Shown(0), 52 + s) << "format 2 to 3 moves 49 to 52";
        EXPECT_EQ(Shown(1), 54 + s) << "and 51 to 54";
        EXPECT_EQ(Shown(2), 53 + s);
        // Sets ids of format 3 as the new starting point. In format 1 only 54 has a partner, 44;
        // 53 has none and leaves its fader empty.
        device->defaultIds = {{0, 54 + s}, {1, 53 + s}};
        Change(format, 1);
        EXPECT_EQ(Shown(0), 44 + s) << "format 3 to 1 moves 54 to 44";
        EXPECT_EQ(Shown(1), GONE) << "and empties 53";
        Change(format, 0);
        EXPECT_EQ(Shown(0), GONE);
    }
}

// A watched change re-evaluates exactly the faders without an override that show a checked id.
TEST_F(ToolboxEditorTest, AWatchedChangeReevaluatesTheCheckedFadersOnly)
{
    StartEditor(CITRINE);
    // A mask has bit n set for fader n. In the format row faders 1 and 5 show 44 and 54, so the
    // mask is 0x02 + 0x20 = 0x22; fader 0 shows 41, the format itself, which has no rule. In the
    // override row fader 1 would show 48 but is pinned to 72, which leaves 0x01.
    const struct {
        const char* name;
        int32_t id;
        int32_t value;
        std::map<int, int32_t> defaults;
        int override;   // fader with an operator's override; -1: none
        uint32_t mask;  // 0: no re-evaluation
    } cases[] = {
        {"generator type: sine settings", TI::GEN_TYPE, 1, {{0, 25}, {1, 29}, {2, 24}}, -1, 0x03},
        {"LFE mode: bass filters and levels", TI::LFE_MODE, 1, {{0, 30}, {3, 31}, {4, 40}}, -1, 0x18},
        {"format: the down-mix block and limiter", TI::OUTPUT_FORMAT, 2, {{0, 41}, {1, 44}, {5, 54}}, -1, 0x22},
        {"reference selection: fader and references", ParamGroupCitrine::REF_SELECT, 2,
         {{0, 56}, {1, 57}, {2, 59}, {3, 55}}, -1, 0x07},
        {"an override is left alone", TI::OUTPUT_FORMAT, 3, {{0, 47}, {1, 48}}, 1, 0x01},
        {"no checked id shown", TI::OUTPUT_FORMAT, 1, {{0, 1}, {1, 41}}, -1, 0},
        {"an unwatched parameter", 1, -5, {{0, 47}}, -1, 0},
        {"mono output redraws the pages only", TI::MONO_OUTPUT, 1, {{0, 47}, {1, 45}}, -1, 0},
        {"a filter order redraws the pages only", TI::LO_CUT_ORDER, 2, {{0, 31}}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->defaultIds = c.defaults;
        if (c.override >= 0)
            Override(c.override, 72);
        device->faderMasks.clear();
        Change(c.id, c.value);
        // Compares the whole list, so a second re-evaluation for the same change would fail as
        // well; mask 0 asks for an empty list, not for a call that names no faders.
        EXPECT_EQ(device->faderMasks, c.mask ? std::vector<uint32_t>{c.mask} : std::vector<uint32_t>{});
        // One editor serves all the rows, so the override has to go before the next one. Parameter
        // values are not reset and carry over.
        if (c.override >= 0)
            device->SetFaderOverride(c.override, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
    }
}

TEST_F(ToolboxEditorTest, ReferenceSelectionDropsAndRestoresTheLevelFaders)
{
    StartEditor(CITRINE);
    device->defaultIds = {{0, 56}, {1, 58}};
    Change(ParamGroupCitrine::REF_SELECT, 2);
    EXPECT_EQ(Shown(0), GONE);
    EXPECT_EQ(Shown(1), 58);
    Change(ParamGroupCitrine::REF_SELECT, 0);
    EXPECT_EQ(Shown(0), 56) << "the fader level comes back with its selection";
    EXPECT_EQ(Shown(1), GONE);
    StartEditor(CORAL);
    ParamAddress a{TYPE, static_cast<uint8_t>(CORAL), 80};
    EXPECT_FALSE(editor->ValidateFaderParam(a)) << "Coral has no reference selection: its 5.1 fader stays";
    // Citrine's rules drop 49 in format 0; here the running editor is Coral, so the address must
    // come back untouched, id included.
    a = ParamAddress{TYPE, static_cast<uint8_t>(CITRINE), 49};
    EXPECT_FALSE(editor->ValidateFaderParam(a)) << "another group's address is not this editor's";
    EXPECT_EQ(a.id, 49);
}

// The Format, Bass and Calib. fields follow the configuration, on both editors and whatever page is
// shown when it changes.
TEST_F(ToolboxEditorTest, PagesShowEnableAndTitleByTheConfiguration)
{
    // An editor keeps the values of the row before, so a row sets only what it changes, and an
    // empty list or a null title checks nothing. With bass management active, 32 at 0 disables 31,
    // and 34 at 0 disables 33. The second row therefore has 31 disabled and 33 enabled, the third
    // the reverse.
    const struct {
        const char* name;
        std::map<int32_t, int32_t> values;   // Citrine's ids
        std::vector<int32_t> shown, hidden, enabled, disabled;
        const char* limiter[2];   // Citrine's, Coral's
        const char* bass[2];
    } cases[] = {
        {"5.1 thru, no bass management", {{41, 0}, {30, 0}, {32, 1}, {34, 1}, {24, 0}},
         {}, {44, 49, 50, 51, 52, 53, 54}, {41, 30, 25, 29}, {46, 45, 47, 48, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
         {"Limiter (Inactive)", "Limiter ( Inactive )"}, {"Levels (Inactive)", "Levels ( Inactive )"}},
        {"stereo, extracting with the main order off", {{41, 2}, {30, 1}, {32, 0}, {34, 2}, {24, 1}},
         {49, 50, 51}, {44, 52, 53, 54}, {47, 48, 32, 33, 34, 35, 40}, {46, 45, 31, 25, 29},
         {"Stereo Limiter (L / R)", "Stereo Limiter ( L / R )"}, {"Main Channels To LFE", "Main Channels To LFE"}},
        {"mono of L / R, distributing", {{41, 3}, {45, 1}, {30, 2}, {32, 1}, {34, 0}},
         {52, 53, 54}, {44, 49, 50, 51}, {46, 45, 31, 47}, {33},
         {"Mono Limiter (L / R)", "Mono Limiter ( L / R )"}, {"LFE To Main Channels", "LFE To Main Channels"}},
        {"mono of the center", {{41, 3}, {45, 0}}, {}, {}, {}, {},
         {"Mono Limiter (Center)", "Mono Limiter ( Center )"}, {nullptr, nullptr}},
        {"LCRS", {{41, 1}}, {44}, {49, 52}, {46}, {45},
         {"Surround Limiter (SL / SR)", "Surround Limiter ( SL / SR )"}, {nullptr, nullptr}},
    };
    for (const int32_t number : {CITRINE, CORAL}) {
        StartEditor(number);
        const int32_t s = number == CORAL ? SHIFT : 0;
        const size_t which = number == CORAL ? 1 : 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << number << ": " << c.name);
            for (const auto& [id, value] : c.values)
                Change(id + s, value);
            // Finds a field by Citrine's id in either editor. The expectations below test the
            // pointer first, so a missing field fails the check instead of being dereferenced; the
            // id they print is Citrine's, even for Coral.
            const auto field = [&](int32_t id) { return AlgoToolboxBall::FindField(toolbox, id + s); };
            for (int32_t id : c.shown)
                EXPECT_TRUE(field(id) && field(id)->IsVisible()) << id;
            for (int32_t id : c.hidden)
                EXPECT_TRUE(field(id) && !field(id)->IsVisible()) << id;
            for (int32_t id : c.enabled)
                EXPECT_TRUE(field(id) && !field(id)->IsDisabled()) << id;
            for (int32_t id : c.disabled)
                EXPECT_TRUE(field(id) && field(id)->IsDisabled()) << id;
            EXPECT_EQ(toolbox->LimiterTitle().Text(), c.limiter[which]);
            if (c.bass[which])
                EXPECT_EQ(toolbox->BassTitle().Text(), c.bass[which]);
        }
    }
}

// ---- the Main page's mute and solo matrix --------------------------------------------------------

// ---- the Trim sub-pages and the calibration switch -----------------------------------------------

// The parameter ids of the fields and switches under `ball`, with each switch's caption lines.
struct PageContents {
    std::vector<int32_t> fields;
    std::vector<int32_t> switches;
    std::vector<std::pair<std::string, std::string>> captions;
};
// Walks the tree below ball depth first, so ids land in child order; ball itself is not examined.
// A null ball ends the loop at once, and a field or switch with no parameter is passed over. Each
// switch adds one id and one caption pair, so those two lists stay parallel.
void Collect(UiBall* ball, PageContents& out)
{
    for (size_t i = 0; ball && i < ball->GetChildCount(); ++i) {
        UiBall* child = ball->GetChild(i);
        if (auto* field = dynamic_cast<ParamField*>(child); field && field->GetParam())
            out.fields.push_back(field->GetParam()->GetId());
        if (auto* button = dynamic_cast<ParamButton*>(child); button && button->GetParam()) {
            out.switches.push_back(button->GetParam()->GetId());
            out.captions.emplace_back(button->Text(0), button->Text(1));
        }
        Collect(child, out);
    }
}

TEST_F(ToolboxEditorTest, TrimSubPagesHoldTheirFieldsAndSwitches)
{
    using Captions = std::vector<std::pair<std::string, std::string>>;
    // The ids are each editor's own, with no shift applied. Switches are listed in the order they
    // are found, because captions pair with them by position; the order of the fields is left open
    // by sorting both sides.
    const struct {
        int32_t number;
        int k;
        const char* tab;
        std::vector<int32_t> fields;
        std::vector<int32_t> switches;
        Captions captions;
    } cases[] = {
        {CITRINE, 0, "Trim", {1, 5, 3, 9, 7, 11, 13, 17, 15, 21, 19, 23}, {}, {}},
        {CITRINE, 1, "Delay", {72, 74, 73, 76, 75, 77, 66, 68, 67, 70, 69, 71}, {}, {}},
        {CITRINE, 2, "Phase", {}, {60, 62, 61, 64, 63, 65},
         {{"Invert", "L"}, {"Invert", "C"}, {"Invert", "R"}, {"Invert", "SL"}, {"Invert", "LFE"}, {"Invert", "SR"}}},
        {CORAL, 0, "Front", {1, 3, 17, 19, 40, 41}, {85, 86}, {{"L Fr", "Ph.Inv"}, {"R Fr", "Ph.Inv"}}},
        {CORAL, 1, "Center", {5, 21, 42}, {87}, {{"Center", "Ph.Inv"}}},
        {CORAL, 2, "Surr", {9, 11, 25, 27, 44, 45}, {89, 90}, {{"L Sur", "Ph.Inv"}, {"R Sur", "Ph.Inv"}}},
        {CORAL, 3, "LFE", {7, 23, 43}, {88}, {{"LFE", "Ph.Inv"}}},
        {CORAL, 4, "7&8", {13, 15, 29, 31, 46, 47}, {91, 92}, {{"Ch.7", "Ph.Inv"}, {"Ch.8", "Ph.Inv"}}},
    };
    int32_t started = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " sub-page " << c.k);
        if (started != c.number)
            StartEditor(c.number);
        started = c.number;
        AlgoTableBall::TablePage* sub = toolbox->TrimPages().SubPage(c.k);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->Tab().Text(0), c.tab);
        PageContents got;
        Collect(sub, got);
        auto sorted = [](std::vector<int32_t> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(sorted(got.fields), sorted(c.fields));
        EXPECT_EQ(got.switches, c.switches);
        EXPECT_EQ(got.captions, c.captions) << "two caption lines";
    }
    // The last row is Coral's, so this counts Coral's sub-pages.
    EXPECT_EQ(toolbox->TrimPages().Count(), 5);
}

// Two panels share a page by its height: Citrine's Trim sub-pages in halves, Coral's Main page
// below the name header (d = (H - 70) / 2) and its Solo page with a 10-pixel gap (c = (H - 10) / 2).
TEST_F(ToolboxEditorTest, PanelsShareTheirPageByItsHeight)
{
    const struct {
        const char* name;
        int32_t number;
        int page;   // an editor page, or -1 - k for Trim sub-page k
        int32_t top, gap;
    } cases[] = {
        {"Citrine Trim", CITRINE, -1, 0, 0},
        {"Citrine Delay", CITRINE, -2, 0, 0},
        {"Coral Main", CORAL, 0, 70, 0},
        {"Coral Solo", CORAL, 3, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartEditor(c.number);
        // A negative page number encodes a Trim sub-page: -2 gives -1 - (-2) = 1, the Delay page.
        // The casts give both branches the same pointer type.
        UiBall* page = c.page >= 0 ? static_cast<UiBall*>(toolbox->Page(c.page))
                                   : static_cast<UiBall*>(toolbox->TrimPages().SubPage(-1 - c.page));
        ASSERT_NE(page, nullptr);
        std::vector<UiBall*> panels;
        for (size_t i = 0; i < page->GetChildCount(); ++i)
            if (dynamic_cast<PanelBall*>(page->GetChild(i)))
                panels.push_back(page->GetChild(i));
        ASSERT_EQ(panels.size(), 2u);
        // The division drops an odd pixel, which the second panel takes, since its bottom is
        // checked against h. If Coral's Main page were 411 high, d would be (411 - 70) / 2 = 170:
        // the first panel would run from 70 to 240, the second from 240 to 411.
        const int32_t h = page->Height(), d = (h - c.top) / 2;
        EXPECT_EQ(panels[0]->GetRect().top, c.top);
        EXPECT_EQ(panels[0]->Height(), d);
        EXPECT_EQ(panels[1]->GetRect().top, c.top + d + c.gap);
        EXPECT_EQ(panels[1]->GetRect().bottom, h);
    }
}

TEST_F(ToolboxEditorTest, TrimTabsShowOneSubPageAndLeaveTheEditorsPage)
{
    for (const int32_t number : {CITRINE, CORAL}) {
        SCOPED_TRACE(number);
        StartEditor(number);
        toolbox->ShowPage(4);
        AlgoSubPageSet& trim = toolbox->TrimPages();
        EXPECT_EQ(trim.Shown(), 0) << "the first sub-page opens";
        // Runs backwards because sub-page 0 is already open: the first press then has to change
        // something, and the last one returns to the start.
        for (int k = trim.Count() - 1; k >= 0; --k) {
            SCOPED_TRACE(k);
            FlipPageBall::FlipButtonBall& tab = trim.SubPage(k)->Tab();
            tab.GetParent()->Notify(NOTIFY_ACTIVATED, &tab, 0);
            EXPECT_EQ(trim.Shown(), k);
            for (int other = 0; other < trim.Count(); ++other)
                EXPECT_EQ(trim.SubPage(other)->IsVisible(), other == k);
            EXPECT_TRUE(toolbox->Page(4)->IsVisible()) << "the Trim page stays";
        }
    }
}

TEST_F(ToolboxEditorTest, CalibrationSwitchFollowsAndTogglesTheEnable)
{
    for (const int32_t number : {CITRINE, CORAL}) {
        SCOPED_TRACE(number);
        StartEditor(number);
        const int32_t enable = ToolboxIds::GEN_ENABLE + (number == CORAL ? SHIFT : 0);
        toolbox->ShowPage(5);
        ButtonBall& b = toolbox->CalibrationButton();
        EXPECT_EQ(b.Text(1), "Calibration");
        Change(enable, 1);
        EXPECT_TRUE(b.IsSelected()) << "a change on the engine latches it";
        // The press writes the opposite of the current value, here 1 to 0, and the button follows
        // the parameter. The second press goes from 0 back to 1.
        b.GetParent()->Notify(NOTIFY_ACTIVATED, &b, 0);
        EXPECT_EQ(Value(enable), 0);
        EXPECT_FALSE(b.IsSelected());
        EXPECT_TRUE(toolbox->Page(5)->IsVisible()) << "the press is no tab press, though it shares the first tab's id";
        b.GetParent()->Notify(NOTIFY_ACTIVATED, &b, 0);
        EXPECT_EQ(Value(enable), 1);
        EXPECT_TRUE(b.IsSelected());
    }
}

class CitrineMainPageTest : public ToolboxEditorTest {
protected:
    void SetUp() override
    {
        ToolboxEditorTest::SetUp();
        StartEditor(CITRINE);
        citrine = dynamic_cast<AlgoCitrineBall*>(editor.get());
        ASSERT_NE(citrine, nullptr);
    }
    void Press(ButtonBall& b) { b.GetParent()->Notify(NOTIFY_ACTIVATED, &b, 0); }
    AlgoCitrineBall* citrine = nullptr;
};

TEST_F(CitrineMainPageTest, PressesToggleOneBitOfTheChannelWord)
{
    // Screen position 3 of the inputs is SL, word 8; position 5 of the outputs is LFE, word 18.
    const struct {
        const char* name;
        int row, k;
        bool solo;
        int32_t word, start, sent;
    } steps[] = {
        {"solo of a muted channel", 0, 3, true, 8, 0, 2},
        {"then its mute", 0, 3, false, 8, 2, 3},
        {"unsolo keeps it sounding", 0, 3, true, 8, 3, 1},
        {"mute of a sounding output", 1, 5, false, 18, 1, 0},
        {"unmute", 1, 5, false, 18, 0, 1},
    };
    // In a channel word bit 0 set means sounding and bit 1 set means soloed. The steps chain, each
    // starting from what the one before left in its word: word 8 goes 0, 2, 3, 1 as solo sets bit
    // 1, the mute press sets bit 0 and the second solo press clears bit 1. Word 18 goes 1, 0, 1.
    Change(8, 0);
    Change(18, 1);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(Value(s.word), s.start);
        MuteSoloMatrix& m = citrine->Matrix();
        Press(s.solo ? m.Solo(s.row, s.k) : m.Mute(s.row, s.k));
        EXPECT_EQ(Value(s.word), s.sent);
    }
}

TEST_F(CitrineMainPageTest, ButtonColoursFollowTheWords)
{
    MuteSoloMatrix& m = citrine->Matrix();
    // Input L muted, input C soloed; output R muted, no output soloed.
    for (int32_t w : {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22})
        Change(w, 1);
    Change(0, 0);
    Change(4, 3);
    Change(14, 0);
    m.Refresh();
    // In each row COLOR_NONE goes with an explicit colour, and a palette index goes with NO_COLOR.
    // A solo turns the other mutes of its own row to the background colour but leaves their latch
    // as it is, so the muted input L stays selected; the outputs, with no solo among them, keep
    // their own colours.
    const struct {
        const char* name;
        ButtonBall& button;
        bool latched;
        int32_t index;
        UiColor color;
    } cases[] = {
        {"a lit solo", m.Solo(0, 1), true, COLOR_NONE, MuteSoloMatrix::SOLO_COLOR},
        {"an unlit solo", m.Solo(0, 0), false, COLOR_FACE, UiTheme::NO_COLOR},
        {"a muted input under a solo", m.Mute(0, 0), true, COLOR_BACKGROUND, UiTheme::NO_COLOR},
        {"a sounding input under a solo", m.Mute(0, 3), false, COLOR_BACKGROUND, UiTheme::NO_COLOR},
        {"a muted output without a solo", m.Mute(1, 2), true, COLOR_NONE, MuteSoloMatrix::MUTED_COLOR},
        {"a sounding output", m.Mute(1, 0), false, COLOR_FACE, UiTheme::NO_COLOR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button.IsSelected(), c.latched);
        EXPECT_EQ(c.button.ColorIndex(), c.index);
        EXPECT_EQ(c.button.ExplicitColor(), c.color);
    }
    Change(4, 1);   // the solo goes: the input mutes get their own colours back
    // No Refresh is called here, so the change alone has to recolour the row: word 0 is still 0
    // and shows as muted, word 8 is 1 and shows as sounding.
    EXPECT_EQ(m.Mute(0, 0).ExplicitColor(), MuteSoloMatrix::MUTED_COLOR);
    EXPECT_EQ(m.Mute(0, 3).ColorIndex(), COLOR_FACE);
}

// ---- the Level page's selector -------------------------------------------------------------------

TEST_F(CitrineMainPageTest, LevelSelectorSequence)
{
    ReferenceLevelControl& l = citrine->Levels();
    // Each step starts from the selection the one before sent, so the order matters. The
    // remembered value is the last selection other than 4: Mute sends 4 and keeps it, and a second
    // Mute sends it again. Pressing the lit reference sends 0, and a reference pressed while muted
    // ends the mute with its own number.
    const struct {
        const char* name;
        ButtonBall& button;
        int32_t sent;
        int16_t remembered;
    } steps[] = {
        {"Ref. 2", l.Reference(2), 2, 2},
        {"Mute from Ref. 2", l.Mute(), 4, 2},
        {"Mute again", l.Mute(), 2, 2},
        {"the lit Ref. 2", l.Reference(2), 0, 0},
        {"Ref. 1", l.Reference(1), 1, 1},
        {"Mute", l.Mute(), 4, 1},
        {"Ref. 3 while muted", l.Reference(3), 3, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Press(s.button);
        EXPECT_EQ(Value(ParamGroupCitrine::REF_SELECT), s.sent);
        EXPECT_EQ(l.RememberedSelection(), s.remembered);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(l.Reference(n).IsSelected(), s.sent == n);
        EXPECT_EQ(l.Mute().IsSelected(), s.sent == 4);
    }
}

TEST_F(CitrineMainPageTest, ASelectorCreatedMutedRemembersTheFader)
{
    // 4 is the mute itself and nothing to go back to, so it is remembered as 0, the fader level.
    EXPECT_EQ(ReferenceLevelControl::Remembered(4), 0);
    EXPECT_EQ(ReferenceLevelControl::Remembered(3), 3);
    // The seed has to be in place before StartEditor, so that the selector is created with 4
    // already selected; SetUp has started an editor without it.
    seeds = {{ParamGroupCitrine::REF_SELECT, 4}};
    StartEditor(CITRINE);
    // The restart replaced the editor, so the pointer from SetUp must not be used any more.
    citrine = dynamic_cast<AlgoCitrineBall*>(editor.get());
    Press(citrine->Levels().Mute());
    EXPECT_EQ(Value(ParamGroupCitrine::REF_SELECT), 0) << "un-muting selects the fader level";
}

TEST_F(CitrineMainPageTest, BypassDisableHidesTheEnginesBypassButton)
{
    ButtonBall bypass;
    ASSERT_TRUE(bypass.Create(1, "Bypass", 0, 0, SKIN_NORMAL, COLOR_FACE, enginePage.get()));
    citrine->SetBypassButton(&bypass);
    Change(ParamGroupCitrine::BYPASS_DISABLE, 1);
    EXPECT_FALSE(bypass.IsVisible());
    Change(ParamGroupCitrine::BYPASS_DISABLE, 0);
    EXPECT_TRUE(bypass.IsVisible());
    // The button is local to the test while the editor lives on in the fixture, so the pointer is
    // taken back before the button goes.
    citrine->SetBypassButton(nullptr);
}

}  // namespace

}  // namespace ToolboxEditorsTestLocal
