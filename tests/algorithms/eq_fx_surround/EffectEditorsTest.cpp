// The delay, chorus and phaser editors: their groups and fader maps against
// algo_param_groups.expected, which tools/algo_param_expect.py writes from the editors' description
// (line format in the script), and the layout rules of the table kit they are made of.
#include "algorithms/eq_fx_surround/AlgoLazuliBall.h"
#include "algorithms/eq_fx_surround/AlgoObsidianBall.h"
#include "algorithms/eq_fx_surround/AlgoOnyxBall.h"
#include "algorithms/eq_fx_surround/AlgoSeleniteBall.h"
#include "algorithms/eq_fx_surround/ParamGroupOnyx.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "device/widgets/ParamField.h"
#include "mainframe/FrameAlgoTable.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace EffectEditorsTestLocal {

namespace {

using algotest::AlgoFaderHarness;

constexpr uint8_t TYPE = 1;   // engine 1 of a frame
// Each number selects both the parameter group and the editor, so the two always have to be made
// from the same one.
constexpr int32_t OBSIDIAN = 17, ONYX = 18, LAZULI = 16, SELENITE = 19;

frameexpect::Lines ExpectedLines()
{
    return frameexpect::Read("tests/algorithms/eq_fx_surround/algo_param_groups.expected");
}

std::unique_ptr<ParamGroupBase> MakeGroup(int32_t number)
{
    return frameexpect::MakeGroup(number, TYPE);
}

std::unique_ptr<AlgoBall> MakeEditor(int32_t number)
{
    return frameexpect::MakeEditor(number, TYPE);
}

TEST(EffectParamGroups, MatchTheirDescription)
{
    const auto lines = ExpectedLines();
    ASSERT_GT(lines.size(), 500u);
    // The comparison covers the order too: 17, 18, 16, 19 rather than ascending numbers.
    EXPECT_EQ(frameexpect::CheckGroups(lines), (std::vector<int32_t>{OBSIDIAN, ONYX, LAZULI, SELENITE}));
}

// ---- fader maps ----------------------------------------------------------------------------------

class EffectFaderMaps : public AlgoFaderHarness {};

TEST_F(EffectFaderMaps, EveryPageNamesItsParametersAndAMoveSendsTheirEnds)
{
    const auto expected = frameexpect::Faders(ExpectedLines());
    ASSERT_EQ(expected.size(), 4u);
    for (const auto& [number, faders] : expected) {
        SCOPED_TRACE(testing::Message() << "algorithm " << number);
        // One harness serves all four algorithms, so the previous group and editor are taken down
        // before the next pair starts.
        Stop();
        Start(MakeGroup(number), MakeEditor(number));
        CheckFaderPages(faders.count, faders.pages);
    }
}

// Fader 4 has no parameter of its own on this page, so whatever it shows comes from the override.
// That makes it plain whether validation kept the hand-put parameter and whether removing it
// brings back the empty assignment.
TEST_F(EffectFaderMaps, AnOverrideOnTheEditorsParameterStaysAndOnlyItsFaderIsReevaluated)
{
    Start(MakeGroup(ONYX), MakeEditor(ONYX));
    editor->SetFaderPage(4);   // Speed, Depth, LFO Phase, three faders without parameter
    FaderAssignment pan;
    pan.address = ParamAddress{TYPE, ONYX, ParamGroupOnyx::PAN_2};
    device->SetFaderOverride(4, &pan, DeviceBaseBall::FADER_STYLE_NORMAL);
    EXPECT_EQ(task->GetFaderAssign(4).address, pan.address);   // base validation: left alone
    EXPECT_EQ(task->GetFaderAssign(3).address, ParamAddress{});

    host.moves.clear();
    // Bit 4 alone asks for just that fader. The override has to survive this second evaluation as
    // it did the first.
    device->UpdateFaders(1u << 4);
    EXPECT_EQ(task->GetFaderAssign(4).address, pan.address);
    // 224 is the top of the fader's travel, so the parameter must arrive at its upper end, 50,
    // both in the stored value and in the last message sent.
    Move(4, 224);
    EXPECT_EQ(Value(ParamGroupOnyx::PAN_2), 50);
    ASSERT_FALSE(task->sent.empty());
    EXPECT_EQ(algotest::ReadParamMessage(task->sent.back())->value, 50);

    device->SetFaderOverride(4, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
    EXPECT_FALSE(task->GetFaderAssign(4).IsDeviceParam());   // back to the map's -1
}

// ---- the editors on the kit ----------------------------------------------------------------------

class EffectEditorLayout : public AlgoFaderHarness {
protected:
    // The cast result is dereferenced unchecked, so this may be used only after Start has
    // installed an editor built on the table kit.
    AlgoTableBall& Table() { return *dynamic_cast<AlgoTableBall*>(editor.get()); }
    // The panels of page k, in creation order.
    std::vector<UiBall*> Panels(int k)
    {
        std::vector<UiBall*> out;
        // A page number past the last one gives a null page, and the loop condition then turns
        // that into an empty list.
        UiBall* page = Table().Page(k);
        // Only children that are panels are counted, so a panel index in the tests ignores the
        // tab, the name box and other children of the page.
        for (size_t i = 0; page && i < page->GetChildCount(); ++i)
            if (dynamic_cast<PanelBall*>(page->GetChild(i)))
                out.push_back(page->GetChild(i));
        return out;
    }
};

TEST_F(EffectEditorLayout, PanelsFillTheirPageFromTheirCorner)
{
    // Panels that reach to an edge share the same limits, 430 on the right and 440 at the bottom,
    // whatever their own corner is. Obsidian's Delay is 210 wide from 10, its Feedback starts 10
    // further on at 230 and runs to 430, and Levels below them spans the full 10 to 430.
    const struct {
        const char* name;
        int32_t number;
        int page, panel;
        UiRect rect;   // left, top, right, bottom in the page
    } cases[] = {
        {"Obsidian Delay: fixed", OBSIDIAN, 0, 0, UiRect(10, 70, 220, 260)},
        {"Obsidian Feedback: to the right edge", OBSIDIAN, 0, 1, UiRect(230, 70, 430, 260)},
        {"Obsidian Levels: to both edges", OBSIDIAN, 0, 2, UiRect(10, 260, 430, 440)},
        {"Onyx Delay EQ: from the right edge", ONYX, 0, 1, UiRect(320, 70, 430, 270)},
        {"Onyx Modulation on the second page", ONYX, 1, 2, UiRect(10, 210, 430, 440)},
        {"Lazuli Delay", LAZULI, 1, 1, UiRect(10, 150, 430, 290)},
        {"Selenite Phaser", SELENITE, 0, 0, UiRect(10, 70, 430, 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        Start(MakeGroup(c.number), MakeEditor(c.number));
        const std::vector<UiBall*> panels = Panels(c.page);
        // Checked fatally because the next line indexes the vector with this number.
        ASSERT_LT(static_cast<size_t>(c.panel), panels.size());
        EXPECT_EQ(panels[static_cast<size_t>(c.panel)]->GetRect(), c.rect);
    }
}

TEST_F(EffectEditorLayout, EveryFieldIsBoundToItsGroupAndEveryParameterHasAField)
{
    for (const int32_t number : {OBSIDIAN, ONYX, LAZULI, SELENITE}) {
        SCOPED_TRACE(number);
        Stop();
        Start(MakeGroup(number), MakeEditor(number));
        // Counts the fields for each parameter id over all pages. An id missing from the pages has
        // no key here, and one placed twice has a count of 2.
        std::map<int32_t, int> fields;
        for (int k = 0; k < Table().PageCount(); ++k)
            for (UiBall* panel : Panels(k))
                for (size_t i = 0; i < panel->GetChildCount(); ++i)
                    if (auto* field = dynamic_cast<ParamField*>(panel->GetChild(i))) {
                        ASSERT_NE(field->GetParam(), nullptr);
                        EXPECT_EQ(field->GetParam()->GetGroup(), device->Group());
                        ++fields[field->GetParam()->GetId()];
                    }
        const auto* table = dynamic_cast<ParamTableGroup*>(device->Group());
        // Equal sizes show that no parameter lacks a field, and the counts of 1 below show that
        // none has two. Neither check is enough alone: the map's size stays the same if an id
        // appears twice.
        EXPECT_EQ(fields.size(), table->GetRows().size());
        for (const auto& [id, n] : fields)
            EXPECT_EQ(n, 1) << "id " << id;
    }
}

TEST_F(EffectEditorLayout, NameHeaderTabsAndMeters)
{
    Start(MakeGroup(ONYX), MakeEditor(ONYX));
    AlgoTableBall& onyx = Table();
    EXPECT_EQ(onyx.Page(0)->NameBox().GetId(), AlgoBall::NAME_LABEL_ID);
    EXPECT_EQ(onyx.m_NameLabel, &onyx.Page(0)->NameBox());
    // The name label and the level meter module are state of the editor as a whole; the label must
    // point at the box on the first page, not at a copy.
    EXPECT_EQ(onyx.m_LevelMeterModule, 2);
    EXPECT_EQ(onyx.Page(0)->AlgorithmName().Text(), "Harness");
    EXPECT_EQ(onyx.Page(0)->Tab().Text(0), "Main");
    EXPECT_EQ(onyx.Page(1)->Tab().Text(0), "FB");
    EXPECT_EQ(onyx.Page(1)->Tab().Text(1), "Mod.");
    // Tab ids are 1000 plus the page index, which is what the tab test below relies on.
    EXPECT_EQ(onyx.Page(1)->Tab().GetId(), 1001);
    EXPECT_EQ(onyx.Page(2), nullptr);

    // Input meters start at id 0 and output meters at 8, with the right channel one above the
    // left, so the output strips read 8 and 9. The output section runs from 440 - 210 = 230 to
    // 430.
    const struct { const char* title; int32_t y, height; uint8_t first; } meters[] = {
        {"Input", 10, 140, 0},
        {"Output", 440 - 210, 200, 8},
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(meters[k].title);
        MeterSection* section = onyx.Meters(k);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->GetRect(), UiRect(560, meters[k].y, 640, meters[k].y + meters[k].height));
        ASSERT_EQ(section->StripCount(), 2u);
        EXPECT_EQ(section->Strip(0)->Label(), "L");
        EXPECT_EQ(section->Strip(0)->MeterId(), meters[k].first);
        EXPECT_EQ(section->Strip(1)->Label(), "R");
        EXPECT_EQ(section->Strip(1)->MeterId(), meters[k].first + 1);
    }
    EXPECT_EQ(onyx.Meters(2), nullptr);
}

TEST_F(EffectEditorLayout, TabsSwitchPagesAndTheShownTabKeepsItsPage)
{
    Start(MakeGroup(LAZULI), MakeEditor(LAZULI));
    AlgoTableBall& lazuli = Table();
    EXPECT_TRUE(lazuli.Page(0)->IsVisible());
    EXPECT_FALSE(lazuli.Page(1)->IsVisible());
    // The presses build on each other: the repeated one must leave the second page open instead of
    // toggling it, and the last must leave the first page as it was, since 1002 would be a third
    // page that this editor lacks.
    const struct { const char* name; int32_t tab; bool first, second; } presses[] = {
        {"second tab", 1001, false, true},
        {"second tab again", 1001, false, true},
        {"first tab", 1000, true, false},
        {"not a tab of this editor", 1002, true, false},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        // A bare object with nothing but an id stands in for the tab, so the switch has to work
        // from the sender's id and not from the identity of the real button.
        UiBall tab;
        tab.SetId(p.tab);
        lazuli.Notify(NOTIFY_ACTIVATED, &tab, 0);
        EXPECT_EQ(lazuli.Page(0)->IsVisible(), p.first);
        EXPECT_EQ(lazuli.Page(1)->IsVisible(), p.second);
    }
}

}  // namespace

}  // namespace EffectEditorsTestLocal
