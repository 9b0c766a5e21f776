/*
 * Checks how a loudness field turns a device word into text, and how the long-term panel and the
 * statistics page build on that. A field keeps a value in tenths, a state and a target; the target
 * is taken off an incoming word when the unit is LU, and the display mode decides whether the old
 * state still matters. The panel picks its mode from a device parameter, while the page hands its
 * parameter ids on to its fields. Tests set device parameters first and then trigger the refresh
 * by hand, since the fields take them over at that point.
 */
#include "device/loudness/DescrViewField.h"

#include "device/loudness/GaugeUnits.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/StatsPage.h"
#include "tests/device/loudness/GaugeTestKit.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace DescrViewFieldTestLocal {

namespace {

using namespace gaugetest;
using namespace GaugeBase;
using Field = DescrViewField;

class DescrViewFieldTest : public GaugeTest {
protected:
    // The fields are members and live past TearDown(), so they are detached while the kit's editor
    // is still there. This also runs for tests that never created them.
    void TearDown() override
    {
        for (DescrViewField* f : {&program, &range, &sliding, &max, &fifth})
            f->Detach();
        panel.Detach();
        GaugeTest::TearDown();
    }
    // An ASSERT in here ends this helper but not the calling test, so a failed Create() still lets
    // the test go on.
    void MakeFields()
    {
        ASSERT_TRUE(program.Create(10, 10, 150, 40, COLOR_NONE, Field::KIND_PROGRAM, editor.get()));
        ASSERT_TRUE(range.Create(10, 60, 150, 40, COLOR_NONE, Field::KIND_RANGE, editor.get()));
        ASSERT_TRUE(sliding.Create(10, 110, 150, 40, COLOR_NONE, Field::KIND_SLIDING, editor.get()));
        ASSERT_TRUE(max.Create(10, 160, 150, 40, COLOR_NONE, Field::KIND_MAX, editor.get()));
        ASSERT_TRUE(fifth.Create(10, 210, 150, 40, COLOR_NONE, Field::KIND_FIFTH, editor.get()));
        for (DescrViewField* f : {&program, &range, &sliding, &max, &fifth})
            f->SetParamIds(G_REFERENCE, G_UNIT, -1, -1);
    }
    DescrViewField program, range, sliding, max, fifth;
    LongtermDescrViewPanel panel;
};

TEST_F(DescrViewFieldTest, KindsHaveTheirDisplayModes)
{
    // The kinds run from 32 to 36, and their modes are neither in order nor without a gap. 31 and
    // 37 test both edges, where -1 means no mode.
    const struct { uint8_t kind; int32_t mode; } cases[] = {{32, 1}, {33, 0}, {34, 2}, {35, 3}, {36, 5}, {31, -1}, {37, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Field::DisplayModeOf(c.kind), c.mode);
    }
    DescrViewField bad;
    EXPECT_FALSE(bad.Create(0, 0, 10, 10, COLOR_NONE, 40, editor.get()));
    // A long-term panel of a meter without selection shows one of its editor's words.
    ASSERT_TRUE(panel.Create(0, 0, 180, 75, COLOR_NONE, 0, 2, editor.get()));
    EXPECT_EQ(panel.GetDisplayMode(), 0);
}

TEST_F(DescrViewFieldTest, StateByDisplayMode)
{
    MakeFields();
    // Program and range look at the state they had: dashes stay until a state with a value has
    // been set. Sliding, max and fifth go by the value alone, so dashes turn into "-" or a number.
    // Values are tenths, so -231 reads "-23.1".
    const struct { const char* name; DescrViewField* field; uint8_t stateBefore; int16_t value; const char* text; } cases[] = {
        {"program before any state: kept", &program, Field::STATE_DASHES, Field::VALUE_NONE, "--"},
        {"program with a state and no value", &program, Field::STATE_VALUE, Field::VALUE_NONE, "-"},
        {"program with a value", &program, Field::STATE_VALUE, -231, "-23.1"},
        {"program positive is signed", &program, Field::STATE_VALUE, 15, "+1.5"},
        {"zero is unsigned", &program, Field::STATE_VALUE, 0, "0.0"},
        {"range is never signed", &range, Field::STATE_VALUE, 52, "5.2"},
        {"range keeps dashes", &range, Field::STATE_DASHES, 52, "--"},
        {"sliding without value", &sliding, Field::STATE_DASHES, Field::VALUE_NONE, "-"},
        {"max with value from any state", &max, Field::STATE_DASHES, -100, "-10.0"},
        {"fifth without value", &fifth, Field::STATE_BLANK, -1001, "-"},
        {"fifth with value", &fifth, Field::STATE_DASHES, 7, "+0.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // State and value go in before UpdateState(), which settles the text from both.
        c.field->SetState(c.stateBefore);
        c.field->SetValue(c.value);
        c.field->UpdateState();
        EXPECT_EQ(c.field->Text(), c.text);
    }
}

TEST_F(DescrViewFieldTest, TargetOffsetsLoudnessInLu)
{
    MakeFields();
    device->Set(G_UNIT, 1);
    // Each reference step is worth half a unit: 26 gives (26 - 72) * 5 = -230 tenths, and the
    // other tests' 30 and 24 give -210 and -240 the same way.
    device->Set(G_REFERENCE, 26);
    for (DescrViewField* f : {&program, &range, &sliding, &max, &fifth})
        f->UpdateTargetLevel();
    EXPECT_EQ(program.GetTarget(), -230);
    EXPECT_EQ(max.GetTarget(), -230);
    EXPECT_EQ(range.GetTarget(), 0);
    EXPECT_EQ(fifth.GetTarget(), 0);
    program.SetState(Field::STATE_VALUE);
    // The target is subtracted: -230 - (-230) is 0, and -200 - (-230) is 30, shown as "+3.0".
    EXPECT_TRUE(program.ShowWord(-230));
    EXPECT_EQ(program.Text(), "0.0");
    EXPECT_TRUE(program.ShowWord(-200));
    EXPECT_EQ(program.Text(), "+3.0");
    // The result says whether anything changed, so the same word twice returns false.
    EXPECT_FALSE(program.ShowWord(-200));
    EXPECT_TRUE(program.ShowWord(Field::VALUE_NONE));   // no value stays no value
    // Subtracting the target from the "no value" mark would turn it into an ordinary number.
    EXPECT_EQ(program.GetValue(), Field::VALUE_NONE);
    EXPECT_EQ(program.Text(), "-");
    EXPECT_TRUE(range.ShowWord(-200));   // range is not offset
    EXPECT_EQ(range.GetValue(), -200);
    device->Set(G_UNIT, 0);
    program.UpdateTargetLevel();
    EXPECT_EQ(program.GetTarget(), 0);
}

TEST_F(DescrViewFieldTest, UnitInAnotherGroupAndNoUnit)
{
    MakeFields();
    // The unit is set in the other group alone, so a target other than 0 proves that the fourth id
    // was followed.
    device->Set(G_UNIT, 1, UNIT_GROUP);
    device->Set(G_REFERENCE, 30);
    program.SetParamIds(G_REFERENCE, G_UNIT, -1, UNIT_GROUP);
    program.UpdateTargetLevel();
    EXPECT_EQ(program.GetTarget(), -210);
    // Without a unit id there is nothing to ask for LU, so the target is 0 although the reference
    // is still 30.
    program.SetParamIds(G_REFERENCE, -1, -1, -1);
    program.UpdateTargetLevel();
    EXPECT_EQ(program.GetTarget(), 0);
}

TEST_F(DescrViewFieldTest, UnsteadySlidingFieldPulsesBetween150And250)
{
    MakeFields();
    sliding.SetSteady(false);
    sliding.SetValue(-150);
    sliding.UpdateState();
    EXPECT_EQ(sliding.GetPulseOpacity(), 250);
    std::vector<int32_t> seen;
    // Every render moves the opacity by 5. From 250 it takes 20 renders down to 150 and 20 back,
    // so 45 renders cover a whole cycle and the start of the next.
    for (int i = 0; i < 45; ++i) {
        KitTest::Render(sliding);
        seen.push_back(sliding.GetPulseOpacity());
    }
    EXPECT_EQ(seen[0], 245);
    EXPECT_EQ(seen[19], 150);
    EXPECT_EQ(seen[20], 155);
    EXPECT_EQ(seen[39], 250);
    EXPECT_EQ(seen[40], 245);
    // Holds at the turning points too: the pulse does not rest for a frame at 150 or 250.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(std::abs(seen[i] - seen[i - 1]), 5);
    sliding.SetSteady(true);
    sliding.UpdateState();
    EXPECT_EQ(sliding.GetPulseOpacity(), 0);
    // Other modes never pulse.
    max.SetSteady(false);
    max.UpdateState();
    EXPECT_EQ(max.GetPulseOpacity(), 0);
}

TEST_F(DescrViewFieldTest, LongTermPanelFollowsItsSelection)
{
    ASSERT_TRUE(panel.Create(10, 300, 180, 75, COLOR_NONE, 0, Field::KIND_PROGRAM, editor.get()));
    EXPECT_EQ(panel.Text(), "-");
    // The third id names the parameter that selects what the panel shows; plain fields have no
    // such id.
    panel.SetParamIds(G_REFERENCE, G_UNIT, G_DESCRIPTOR_1, -1, -1);
    device->Set(G_UNIT, 1);
    device->Set(G_REFERENCE, 26);
    // The selection numbers are the display modes themselves. None of these cases has a value, so
    // the texts differ by mode alone: range and program keep their dashes, sliding and max show
    // "-".
    const struct { const char* name; int32_t selection; int32_t target; const char* text; } cases[] = {
        {"range: no target", SELECT_RANGE, 0, "--"},
        {"program in LU", SELECT_PROGRAM, -230, "--"},
        {"sliding in LU", SELECT_SLIDING, -230, "-"},
        {"max in LU", SELECT_MAX, -230, "-"},
        {"off: blank", SELECT_OFF, 0, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Set(G_DESCRIPTOR_1, c.selection);
        // Set anew for each case, since the refresh of the case before may have changed the state.
        panel.SetState(Field::STATE_DASHES);
        panel.Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
        EXPECT_EQ(panel.GetDisplayMode(), c.selection);
        EXPECT_EQ(panel.GetTarget(), c.target);
        EXPECT_EQ(panel.Text(), c.text);
    }
    // Switching to "Off" blanks the text, forgets the value and makes the next word count.
    device->Set(G_DESCRIPTOR_1, SELECT_MAX);
    panel.Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
    panel.ShowWord(-100);
    // Stands for a word already taken at stamp 5. The switch sets it back to 4, so a word that
    // still carries stamp 5 looks new and is read for the new selection.
    panel.LastStamp() = 5;
    device->Set(G_DESCRIPTOR_1, SELECT_OFF);
    Changed(G_DESCRIPTOR_1);
    EXPECT_EQ(panel.Text(), " ");
    EXPECT_EQ(panel.GetValue(), Field::VALUE_NONE);
    EXPECT_EQ(panel.LastStamp(), 4u);
}

TEST_F(DescrViewFieldTest, StatsPageCaptions)
{
    StatsPage page;
    ASSERT_TRUE(page.CreatePage(1002, 14, 176, UiRect(72, 0, 442, 378), editor.get()));
    // These two captions are not part of the page; RefreshValues() fills whatever labels it is
    // handed.
    StaticBall slidingCaption, maxCaption;
    slidingCaption.CreateText(0, 0, 200, 20, "", nullptr, 0, COLOR_TEXT, &page);
    maxCaption.CreateText(0, 20, 200, 20, "", nullptr, 0, COLOR_TEXT, &page);
    MakeFields();
    DescrViewField* fields[StatsPage::FIELDS] = {&program, &range, &sliding, &max, &fifth};
    page.SetFields(fields);
    page.SetParamIds(G_REFERENCE, G_UNIT, G_SLIDING, G_MAX, -1, -1);
    // An index past a table uses its last entry: unit 5 reads as 2, sliding time 9 as 2 (10 sec),
    // max time 7 as 1 (3 sec).
    const struct { const char* name; int32_t unit, slidingTime, maxTime; const char* units; const char* s; const char* m; } cases[] = {
        {"LUFS", 0, 1, 0, "LUFS", "Sliding Loudness 3 sec", "Loudness Max 0.4 sec"},
        {"LU", 1, 0, 1, "LU", "Sliding Loudness 1 sec", "Loudness Max 3 sec"},
        {"LKFS", 2, 2, 0, "LKFS", "Sliding Loudness 10 sec", "Loudness Max 0.4 sec"},
        {"a unit past the table reads as the field shows it", 5, 2, 0, "LKFS", "Sliding Loudness 10 sec", "Loudness Max 0.4 sec"},
        {"times past the table", 1, 9, 7, "LU", "Sliding Loudness 10 sec", "Loudness Max 3 sec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Set(G_UNIT, c.unit);
        device->Set(G_SLIDING, c.slidingTime);
        device->Set(G_MAX, c.maxTime);
        page.RefreshValues(&slidingCaption, &maxCaption);
        // The range is a difference of two levels, so its caption stays "LU" for every unit.
        EXPECT_EQ(page.RangeCaption().Text(), "LU");
        for (int i = 0; i < StatsPage::UNIT_CAPTIONS; ++i)
            EXPECT_EQ(page.UnitCaption(i).Text(), c.units);
        EXPECT_EQ(slidingCaption.Text(), c.s);
        EXPECT_EQ(maxCaption.Text(), c.m);
    }
    EXPECT_EQ(page.Title().Text(), "Statistics");
    // The fields got the ids: their target follows the unit.
    device->Set(G_UNIT, 1);
    device->Set(G_REFERENCE, 24);
    // 24 gives (24 - 72) * 5 = -240, which can come out only if the page passed both the reference
    // and the unit id on.
    program.UpdateTargetLevel();
    EXPECT_EQ(program.GetTarget(), -240);
    // The captions have the page as their parent, so they leave it before it is detached itself.
    slidingCaption.Detach();
    maxCaption.Detach();
    page.Detach();
}

}  // namespace

}  // namespace DescrViewFieldTestLocal
