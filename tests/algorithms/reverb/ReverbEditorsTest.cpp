// The room reverb editors (Amber, Azurite, Thulite): their groups and fader maps against
// reverb_param_groups.expected, which tools/reverb_param_expect.py writes from the editors'
// description (line format in the script), and their pages, tabs and meters on the table kit.
#include "algorithms/reverb/AlgoAmberBall.h"
#include "algorithms/reverb/ParamGroupAmber.h"
#include "algorithms/reverb/ParamGroupAzurite.h"
#include "algorithms/reverb/ParamGroupThulite.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/TablePageProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ReverbEditorsTestLocal {

namespace {

using algotest::AlgoFaderHarness;

constexpr uint8_t TYPE = 1;   // engine 1 of a frame
// The numbers come from the group classes themselves, so one constant picks the group, picks the
// editor and fills the number byte of an expected ParamAddress.
constexpr int32_t AMBER = ParamGroupAmber::ALGORITHM, AZURITE = ParamGroupAzurite::ALGORITHM,
                  THULITE = ParamGroupThulite::ALGORITHM;
constexpr int32_t EDITOR_HEIGHT = 440;   // the harness's engine page

frameexpect::Lines ExpectedLines()
{
    return frameexpect::Read("tests/algorithms/reverb/reverb_param_groups.expected");
}

// A group and the editor started with it must be made with the same number and type. The type
// defaults to engine 1, and only the meter test passes another one.
std::unique_ptr<ParamGroupBase> MakeGroup(int32_t number, uint8_t type = TYPE)
{
    return frameexpect::MakeGroup(number, type);
}

std::unique_ptr<AlgoBall> MakeEditor(int32_t number, uint8_t type = TYPE)
{
    return frameexpect::MakeEditor(number, type);
}

TEST(ReverbParamGroups, MatchTheirDescription)
{
    const auto lines = ExpectedLines();
    // CheckGroups can only compare the lines it is given, so a file cut short has to stop the test
    // here rather than pass on a handful of lines.
    ASSERT_GT(lines.size(), 500u);
    // The returned numbers are compared as an ordered list, so a group that is absent, additional
    // or out of order fails even when every line that was read agrees.
    EXPECT_EQ(frameexpect::CheckGroups(lines), (std::vector<int32_t>{AMBER, AZURITE, THULITE}));
}

// ---- fader maps ----------------------------------------------------------------------------------

class ReverbFaderMaps : public AlgoFaderHarness {};

TEST_F(ReverbFaderMaps, EveryPageNamesItsParametersAndAMoveSendsTheirEnds)
{
    const auto expected = frameexpect::Faders(ExpectedLines());
    ASSERT_EQ(expected.size(), 3u);
    for (const auto& [number, faders] : expected) {
        SCOPED_TRACE(testing::Message() << "algorithm " << number);
        // Every pass ends the previous algorithm before starting the next. The first pass has
        // started nothing in this test yet, so Stop has to accept that.
        Stop();
        Start(MakeGroup(number), MakeEditor(number));
        CheckFaderPages(faders.count, faders.pages);
    }
}

TEST_F(ReverbFaderMaps, NamedFadersAndPagesPastTheMap)
{
    // The names count faders from 1 as a user does, while the fader column counts from 0: "Amber
    // page 2, fader 6" is page 2, index 5. With six faders the valid indexes are 0 to 5, which
    // makes 6 and -1 the nearest values outside on either side.
    const struct {
        const char* name;
        int32_t number, page;
        int fader;
        int32_t id;   // -1: the editor answers false
    } cases[] = {
        {"Amber page 2, fader 6: Xfeed", AMBER, 2, 5, ParamGroupAmber::XFEED},
        {"Amber page 3, fader 6: Reverb Diffuse", AMBER, 3, 5, ParamGroupAmber::REVERB_DIFFUSE},
        {"Azurite page 1, fader 4: In Level", AZURITE, 1, 3, ParamGroupAzurite::IN_LEVEL},
        {"Azurite page 1, fader 6: Diffuse", AZURITE, 1, 5, ParamGroupAzurite::DIFFUSE},
        {"Azurite page 2, fader 3: Diffuse again", AZURITE, 2, 2, ParamGroupAzurite::DIFFUSE},
        {"Thulite page 1, fader 5: Hi Cut Freq", THULITE, 1, 4, ParamGroupThulite::HI_CUT_FREQ},
        {"Thulite has no page 2", THULITE, 2, 0, -1},
        {"Amber has no page 4", AMBER, 4, 0, -1},
        {"a fader past the six", AMBER, 1, 6, -1},
        {"a negative fader", AZURITE, 1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        Start(MakeGroup(c.number), MakeEditor(c.number));
        editor->m_FaderPage = c.page;   // as a stored page would be, without SetFaderPage's hold
        ParamAddress address;
        // The return value and the address are checked apart. For a case with id -1 the call must
        // answer false and the address must still equal a default ParamAddress, so a refused fader
        // may not leave a half-filled address behind.
        EXPECT_EQ(editor->GetFaderParam(c.fader, address), c.id >= 0);
        const ParamAddress want = c.id >= 0 ? ParamAddress{TYPE, static_cast<uint8_t>(c.number), c.id} : ParamAddress{};
        EXPECT_EQ(address, want);
    }
    // The loop ends on an Azurite case, so Thulite is started again for the check of SetFaderPage.
    Stop();
    Start(MakeGroup(THULITE), MakeEditor(THULITE));
    // With a page count of 2 the valid pages are 0 and 1, so asking for page 2 must end on page 1.
    // The loop above needs the direct write to the field for exactly this reason: through
    // SetFaderPage its pages past the map would never be reached.
    editor->SetFaderPage(2);
    EXPECT_EQ(editor->m_FaderPage, 1) << "Thulite's page count is 2";
}

// ---- the editors on the kit ----------------------------------------------------------------------

class ReverbEditorLayout : public AlgoFaderHarness {
protected:
    // Usable only between Start and Stop, with an editor that derives from AlgoTableBall. The
    // reference is to the current editor, so a test fetches it again after each restart.
    AlgoTableBall& Table() { return *dynamic_cast<AlgoTableBall*>(editor.get()); }
    std::vector<PanelBall*> Panels(int k) { return algotest::PagePanels(Table(), k); }
    static std::string Title(UiBall* panel) { return algotest::PanelTitle(panel); }
    // Every field of page k: its parameter id and its rectangle in the page.
    std::map<int32_t, UiRect> Fields(int k) { return algotest::PageFields(Table(), k); }
};

TEST_F(ReverbEditorLayout, PanelsFillTheirPagesUnderTheirTitles)
{
    // A page is 430 wide (72 to 502), so a panel from 10 to 430 keeps a margin of 10 on the left
    // and touches the page's right edge. The two panels of a page share a border: Main ends at 250
    // where Levels begins. The lower one is written with EDITOR_HEIGHT because it must reach the
    // foot of the page.
    const struct {
        const char* name;
        int32_t number;
        int page, panel;
        const char* title;
        UiRect rect;   // left, top, right, bottom in the page
    } cases[] = {
        {"Amber Main", AMBER, 0, 0, "Main", UiRect(10, 70, 430, 250)},
        {"Amber Levels to the foot", AMBER, 0, 1, "Levels", UiRect(10, 250, 430, EDITOR_HEIGHT)},
        {"Amber Early Reflections", AMBER, 1, 0, "Early Reflections", UiRect(10, 10, 430, 140)},
        {"Amber Reverb to the foot", AMBER, 1, 1, "Reverb", UiRect(10, 140, 430, EDITOR_HEIGHT)},
        {"Azurite Main", AZURITE, 0, 0, "Main", UiRect(10, 70, 430, 250)},
        {"Azurite Levels", AZURITE, 0, 1, "Levels", UiRect(10, 250, 430, EDITOR_HEIGHT)},
        {"Azurite Reverb", AZURITE, 1, 0, "Reverb", UiRect(10, 10, 430, 190)},
        {"Azurite Modulation", AZURITE, 1, 1, "Modulation", UiRect(10, 190, 430, EDITOR_HEIGHT)},
        {"Thulite Main", THULITE, 0, 0, "Main", UiRect(10, 70, 430, 250)},
        {"Thulite Early Reflections", THULITE, 1, 0, "Early Reflections", UiRect(10, 10, 430, 140)},
        {"Thulite Reverb", THULITE, 1, 1, "Reverb", UiRect(10, 140, 430, EDITOR_HEIGHT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        Start(MakeGroup(c.number), MakeEditor(c.number));
        ASSERT_EQ(Table().PageCount(), 2);
        EXPECT_EQ(Table().Page(c.page)->GetRect(), UiRect(72, 0, 502, EDITOR_HEIGHT));
        const std::vector<PanelBall*> panels = Panels(c.page);
        // The count is asserted first because the panel index of the case is used unchecked below.
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_EQ(panels[static_cast<size_t>(c.panel)]->GetRect(), c.rect);
        EXPECT_EQ(Title(panels[static_cast<size_t>(c.panel)]), c.title);
    }
}

TEST_F(ReverbEditorLayout, EveryParameterHasOneFieldOfItsOwnGroup)
{
    for (const int32_t number : {AMBER, AZURITE, THULITE}) {
        SCOPED_TRACE(number);
        Stop();
        Start(MakeGroup(number), MakeEditor(number));
        std::set<int32_t> ids;
        for (int k = 0; k < Table().PageCount(); ++k)
            for (const auto& [id, rect] : Fields(k)) {
                // The set is kept across the pages of one editor, so the insert fails exactly when
                // an earlier page already had a field for this id.
                EXPECT_TRUE(ids.insert(id).second) << "id " << id << " on two pages";
                // A field's parameter must belong to the group the device runs, which matters for
                // Thulite because it shares ids with Amber.
                EXPECT_EQ(device->Group()->GetParam(id)->GetGroup(), device->Group());
            }
        std::set<int32_t> rows;
        for (const ParamRow& row : dynamic_cast<ParamTableGroup*>(device->Group())->GetRows())
            rows.insert(row.def.id);
        // Comparing whole sets works both ways: a row without a field fails, and so does a field
        // whose id has no row.
        EXPECT_EQ(ids, rows);
    }
}

TEST_F(ReverbEditorLayout, ThuliteShowsAmbersMainPageOnItsOwnGroup)
{
    Start(MakeGroup(AMBER), MakeEditor(AMBER));
    // The map holds plain ids and rectangles, so it stays valid after Stop has ended the Amber
    // editor it was read from.
    const std::map<int32_t, UiRect> amber = Fields(0);
    Stop();
    Start(MakeGroup(THULITE), MakeEditor(THULITE));
    // Equality covers ids as well as rectangles, so it holds only while both groups give the main
    // page's parameters the same ids.
    EXPECT_EQ(Fields(0), amber);
    // The fixed count keeps two empty maps from passing as equal pages.
    EXPECT_EQ(amber.size(), 9u);
    for (const auto& [id, rect] : amber) {
        SCOPED_TRACE(id);
        const Param* param = device->Group()->GetParam(id);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->GetGroup(), device->Group());
    }
    // The Reverb page: Amber's fields less Early Diffuse, Xfeed at its own id, the reverb's high cut.
    const std::map<int32_t, UiRect> reverb = Fields(1);
    // The fields are 90 by 50 with columns 100 apart, so 230 and 330 are neighbours. The at() call
    // throws for an id without a field, which fails the test as well.
    EXPECT_EQ(reverb.at(ParamGroupThulite::XFEED), UiRect(230, 45, 320, 95));
    EXPECT_EQ(reverb.at(ParamGroupThulite::REV_HI_CUT_FREQ), UiRect(230, 235, 320, 285));
    EXPECT_EQ(reverb.at(ParamGroupThulite::REV_HI_CUT_ATT), UiRect(330, 235, 420, 285));
}

TEST_F(ReverbEditorLayout, TabsLeaveExactlyOnePageShown)
{
    for (const int32_t number : {AMBER, AZURITE, THULITE}) {
        SCOPED_TRACE(number);
        Stop();
        Start(MakeGroup(number), MakeEditor(number));
        AlgoTableBall& table = Table();
        // The tabs in the column left of the pages, the second 56 below the first.
        const char* const texts[] = {"Main", "Reverb"};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(table.Page(k)->Tab().Text(0), texts[k]);
            EXPECT_EQ(table.Page(k)->Tab().GetId(), 1000 + k);
            // The tabs end at 72, the x where the pages begin, so the column and the pages meet
            // without overlapping.
            EXPECT_EQ(table.Page(k)->Tab().GetRect().right, 72);
        }
        UiRect second = table.Page(0)->Tab().GetRect();
        second.Offset(0, 56);
        EXPECT_EQ(table.Page(1)->Tab().GetRect(), second);
        // A press of -1 sends nothing and checks the state Start leaves. The repeated presses show
        // that a tab selects its page and does not toggle it.
        const struct { const char* name; int press; bool main; } presses[] = {
            {"after Attach", -1, true},
            {"Reverb", 1, false},
            {"Reverb again", 1, false},
            {"Main", 0, true},
            {"Main again", 0, true},
        };
        for (const auto& p : presses) {
            SCOPED_TRACE(p.name);
            if (p.press >= 0)
                EXPECT_TRUE(table.Notify(NOTIFY_ACTIVATED, &table.Page(p.press)->Tab(), 0));
            for (int k = 0; k < 2; ++k) {
                // True for the one page that should show. After a press on Reverb, main is false:
                // page 0 gives true == false, hidden, and page 1 gives false == false, shown.
                const bool shown = (k == 0) == p.main;
                EXPECT_EQ(table.Page(k)->IsVisible(), shown) << "page " << k;
                // Visibility and enabling must change together, so a page that is switched away is
                // disabled as well as hidden.
                EXPECT_EQ(table.Page(k)->IsEnabled(), shown) << "page " << k;
            }
        }
    }
}

TEST_F(ReverbEditorLayout, MetersReadTheEnginesLevelsAndTheHeaderNamesTheAlgorithm)
{
    for (const int32_t number : {AMBER, AZURITE, THULITE}) {
        SCOPED_TRACE(number);
        Stop();
        // An engine other than the default shows that the module follows the type: it is the type
        // plus one, so 3 gives 4.
        constexpr uint8_t type = 3;   // engine 3: meter module 4
        Start(MakeGroup(number, type), MakeEditor(number, type));
        AlgoTableBall& table = Table();
        // The output section starts at 440 - 210 = 230 and is 200 high, so it ends at 430, 10
        // above the foot, as the input section starts 10 below the top.
        const struct { const char* title; int32_t y, height; uint8_t first; } meters[] = {
            {"Input", 10, 140, 0},
            {"Output", EDITOR_HEIGHT - 210, 200, 8},
        };
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(meters[k].title);
            MeterSection* section = table.Meters(k);
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(section->GetRect(), UiRect(560, meters[k].y, 640, meters[k].y + meters[k].height));
            EXPECT_EQ(section->Module(), 4);
            ASSERT_EQ(section->StripCount(), 2u);
            for (size_t s = 0; s < 2; ++s) {
                EXPECT_EQ(section->Strip(s)->Label(), s == 0 ? "L" : "R");
                EXPECT_EQ(section->Strip(s)->Module(), 4);
                // The strips of a section take consecutive meters from its first: input 0 and 1,
                // output 8 and 9.
                EXPECT_EQ(section->Strip(s)->MeterId(), meters[k].first + static_cast<int>(s));
            }
        }
        // An index past the two sections answers null, so a caller can test the pointer.
        EXPECT_EQ(table.Meters(2), nullptr);
        EXPECT_EQ(table.GetInputName(1), "R");
        EXPECT_EQ(table.GetOutputName(0), "L");
        EXPECT_EQ(table.Page(0)->NameBox().GetId(), AlgoBall::NAME_LABEL_ID);
        // The editor's own label pointer must lead to the box on page 0, or name updates made
        // through it would miss the visible header.
        EXPECT_EQ(table.m_NameLabel, &table.Page(0)->NameBox());
        EXPECT_EQ(table.Page(0)->AlgorithmName().Text(), "Harness");
    }
}

}  // namespace

}  // namespace ReverbEditorsTestLocal
