// The type-driven reverb editors (Halite, Howlite, Calcite) on a frame engine and on a Finch
// engine: fader maps and Calcite's fader check against typed_reverb_param_groups.expected
// (tools/typed_reverb_param_expect.py), Calcite's fields following its Reverb Type, the pages,
// meters and tabs on the table kit, list stepping through a field, and the refresh of Early Size
// and Early Pos when Early Type changes.
#include "algorithms/reverb/AlgoCalciteBall.h"
#include "algorithms/reverb/ParamGroupCalcite.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "algorithms/reverb/ParamGroupHowlite.h"
#include "device/meters/MeterStrip.h"
#include "device/params/Param.h"
#include "tests/algorithms/FinchEngineDevice.h"
#include "units/wren_finch/FinchBall.h"
#include "tests/algorithms/FrameOrFinchHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/TablePageProbe.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace TypedReverbEditorsTestLocal {

namespace {

using algotest::FinchEngineDevice;
using C = ParamGroupCalcite;
using H = ParamGroupHalite;
using W = ParamGroupHowlite;

constexpr uint8_t TYPE = 1;   // engine 1 of a frame, and the Finch unit's reverb
constexpr int32_t EDITOR_HEIGHT = 440;   // the harness's engine page
// These are the numbers the two algorithms have on a frame. On the Finch they go by FinchBall's
// constants, so a case that runs there names those instead.
constexpr int32_t HALITE = H::ALGORITHM, HOWLITE = W::ALGORITHM;
// The Finch engine's user fader assignments on page 0, as the expectation file's Q lines assume.
constexpr int32_t kUserAssignments[] = {C::EARLY_LEVEL, C::MOD_TYPE, C::MOD_SPEED, C::MOD_DEPTH, C::REVERB_LEVEL,
                                        C::DRY_LEVEL};

frameexpect::Lines ExpectedLines()
{
    frameexpect::Lines lines = frameexpect::Read("tests/algorithms/reverb/typed_reverb_param_groups.expected");
    // Blank lines and comments are removed here, so the readers below can look at the first cell
    // of a line without testing for an empty one.
    std::erase_if(lines, [](const std::vector<std::string>& c) { return c.empty() || c[0].starts_with("#"); });
    return lines;
}

// The lines of one kind, as numbers from the second cell on.
std::vector<std::vector<int32_t>> Numbers(const frameexpect::Lines& lines, const char* kind)
{
    // The kind cell is dropped, so every index moves down by one: the cell after the kind is n[0].
    // A cell that is not a number makes stoi throw, which fails the test that asked for the lines.
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : lines) {
        if (c[0] != kind)
            continue;
        std::vector<int32_t> n;
        for (size_t k = 1; k < c.size(); ++k)
            n.push_back(std::stoi(c[k]));
        out.push_back(n);
    }
    return out;
}

// A test assigns seeds before it calls Open, since they are the parameter values the editor opens
// on. Open then takes the host and the algorithm's number on that host, and a later Open replaces
// the device and editor of the one before. Field pointers and table references must therefore be
// fetched again after every Open.
class TypedReverbEditors : public algotest::FrameOrFinchHarness {
protected:
    // Drags the handle of `field` up pixel by pixel to its top; the values the device took, in order.
    std::vector<int32_t> DragUp(ParamField& field)
    {
        const int32_t id = field.GetParam()->GetId();
        const int32_t x = field.Width() - 4, y = ParamField::HEIGHT / 2;
        // The list begins with the value before the drag, so an expected sequence starts with the
        // seeded value.
        std::vector<int32_t> values{Value(id)};
        field.OnLButtonDown(0, x, y);
        EXPECT_TRUE(field.IsDragging());
        // One pixel at a time, so that no value between two steps is jumped over. The 50 pixels
        // beyond DRAG_SPAN make sure the end is reached and show that the value stays there.
        for (int32_t dy = 1; dy <= ParamField::DRAG_SPAN + 50; ++dy) {
            field.OnMouseMove(0, x, y - dy);
            // Only changes are recorded, so the many pixels that leave the value alone add
            // nothing. A value that came back later would be listed a second time and fail the
            // comparison.
            if (Value(id) != values.back())
                values.push_back(Value(id));
        }
        // The release is at the point of the last move, DRAG_SPAN + 50 above the start, so letting
        // go does not add a step of its own.
        field.OnLButtonUp(0, x, y - ParamField::DRAG_SPAN - 50);
        return values;
    }

};

// ---- fader maps ----------------------------------------------------------------------------------

TEST_F(TypedReverbEditors, HaliteAndHowliteFaderPagesOnAFrameAndOnTheFinch)
{
    const auto expected = frameexpect::Faders(ExpectedLines());
    ASSERT_EQ(expected.size(), 3u);   // Halite, Howlite and Calcite by their G lines' numbers
    // The file lists the fader maps under the frame's numbers. A Finch case therefore opens by one
    // number and looks up its expected map by the other, which also states that the map is the
    // same on both hosts.
    const struct { const char* name; Host on; int32_t number, expectedAs; } cases[] = {
        {"Halite on a frame", FRAME, HALITE, HALITE},
        {"Howlite on a frame", FRAME, HOWLITE, HOWLITE},
        {"Halite on the Finch", FINCH, FinchBall::HALITE, HALITE},
        {"Howlite on the Finch", FINCH, FinchBall::HOWLITE, HOWLITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        // Asserted first, because the pages of a wrongly opened editor would only give a long list
        // of confusing differences.
        ASSERT_EQ(editor->m_ParamGroup, c.number);
        const auto& faders = expected.at(c.expectedAs);
        CheckFaderPages(faders.count, faders.pages);
    }
}

TEST_F(TypedReverbEditors, CalciteFaderCheckByReverbTypeAndFaderPage)
{
    const auto lines = ExpectedLines();
    const auto rows = Numbers(lines, "Q");
    // The types -1 to 15 are 17 values and 1000 makes 18, each with four pages, so 72 rows. The
    // values -1 and 1000 cover what the editor does with a type outside its table.
    ASSERT_EQ(rows.size(), 18u * 4u);   // types -1..15 and 1000, pages 0..3
    // Grouping by type lets one opened editor serve all four pages of that type, as only the type
    // has to be seeded before Open.
    std::map<int32_t, std::vector<std::vector<int32_t>>> byType;
    for (const auto& q : rows)
        byType[q[0]].push_back(q);
    for (const auto& [type, pages] : byType) {
        SCOPED_TRACE(testing::Message() << "Reverb Type " << type);
        seeds = {{C::REVERB_TYPE, type}};
        Open(FINCH, FinchBall::CALCITE);
        // The assignments belong to the device that Open has just made, so they are filled in
        // again for every type.
        for (int f = 0; f < FADER_COUNT; ++f)
            device->defaultIds[f] = kUserAssignments[f];
        ASSERT_EQ(editor->m_FaderPageCount, 3);
        for (const auto& q : pages) {
            SCOPED_TRACE(testing::Message() << "fader page " << q[1]);
            // Written directly, because the page count is 3 and the rows also ask for page 3, one
            // past the last.
            editor->m_FaderPage = q[1];
            for (int f = 0; f < FADER_COUNT; ++f) {
                SCOPED_TRACE(testing::Message() << "fader " << f);
                ParamAddress address;
                // Calcite answers true for every fader here, even when the expected id is
                // negative. A caller has to look at the id to learn that a fader controls nothing.
                EXPECT_TRUE(editor->GetFaderParam(f, address));
                // The row holds type, page and then the six ids, so fader 0 is at q[2] and fader 5
                // at q[7].
                const int32_t want = q[static_cast<size_t>(f) + 2];
                EXPECT_EQ(address.id, want);
                // The full address is compared only for a real id. For a negative one the file
                // says nothing about type and number, so they stay unchecked.
                if (want >= 0)
                    EXPECT_EQ(address, (ParamAddress{TYPE, FinchBall::CALCITE, want}));
            }
        }
    }
}

// ---- Calcite's type-dependent fields -------------------------------------------------------------

TEST_F(TypedReverbEditors, CalciteFieldsFollowTheReverbTypeTheEditorOpensOn)
{
    const auto rows = Numbers(ExpectedLines(), "A");
    ASSERT_EQ(rows.size(), 18u);
    // The order must match the columns of an A line, since ids[k] is checked against a[k + 1].
    // With a[0] as the type, Early Level is a[1] and Mod Depth is a[4].
    const int32_t ids[] = {C::EARLY_LEVEL, C::MOD_TYPE, C::MOD_SPEED, C::MOD_DEPTH};
    for (const auto& a : rows) {
        SCOPED_TRACE(testing::Message() << "Reverb Type " << a[0]);
        seeds = {{C::REVERB_TYPE, a[0]}};
        Open(FINCH, FinchBall::CALCITE);
        for (size_t k = 0; k < std::size(ids); ++k) {
            SCOPED_TRACE(testing::Message() << "id " << ids[k]);
            ParamField* field = FieldOf(0, ids[k]);
            ASSERT_NE(field, nullptr);
            // A cell of 0 means the type lacks the control, so its field must be disabled. Any
            // other value expects it enabled.
            EXPECT_EQ(field->IsDisabled(), a[k + 1] == 0);
        }
        // These six do not depend on the type and must stay enabled for every row, types outside
        // the table included. Reverb Type above all: were it disabled, the user could not leave
        // the type.
        for (const int32_t id : {C::DECAY, C::PRE_DELAY, C::DIFFUSE, C::REVERB_LEVEL, C::DRY_LEVEL, C::REVERB_TYPE})
            EXPECT_FALSE(FieldOf(0, id)->IsDisabled()) << "id " << id;
    }
}

TEST_F(TypedReverbEditors, ACalciteTypeChangeDisablesFieldsAndUnassignsTheirFaders)
{
    seeds = {{C::REVERB_TYPE, 1}};   // Hall2: every control
    Open(FINCH, FinchBall::CALCITE);
    for (int f = 0; f < FADER_COUNT; ++f)
        device->defaultIds[f] = kUserAssignments[f];
    // Filling in defaultIds does not assign anything yet. This call works out the faders from them
    // and hands the result to the task, where the next checks read it.
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    EXPECT_EQ(task->GetFaderAssign(0).address, (ParamAddress{TYPE, FinchBall::CALCITE, C::EARLY_LEVEL}));
    EXPECT_EQ(task->GetFaderAssign(2).address, (ParamAddress{TYPE, FinchBall::CALCITE, C::MOD_SPEED}));
    for (const int32_t id : {C::EARLY_LEVEL, C::MOD_SPEED, C::MOD_DEPTH})
        EXPECT_FALSE(FieldOf(0, id)->IsDisabled());

    // The unit's own change, as the task takes it: Ambient has no Early Level, Speed or Depth.
    device->faderMasks.clear();
    {
        // The task's value is written under its mutex. The block ends before
        // DistributeChangedParams, so the lock is not held while the device passes the change on
        // to the editor.
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(TYPE, FinchBall::CALCITE, C::REVERB_TYPE, 8);
    }
    // Nothing in the editor is expected to have changed until this call. It carries the new type
    // to the fields, which the checks below then read.
    device->DistributeChangedParams();
    for (const int32_t id : {C::EARLY_LEVEL, C::MOD_TYPE, C::MOD_SPEED, C::MOD_DEPTH})
        EXPECT_TRUE(FieldOf(0, id)->IsDisabled()) << "id " << id;
    EXPECT_NE(std::find(device->faderMasks.begin(), device->faderMasks.end(), DeviceBaseBall::ALL_FADERS),
              device->faderMasks.end()) << "the faders were not worked out again";
    // Faders 0 to 3 were given Early Level, Mod Type, Mod Speed and Mod Depth, the four controls
    // Ambient lacks. They must be cleared rather than left on a disabled control, while fader 4
    // keeps Reverb Level.
    for (const int f : {0, 1, 2, 3})
        EXPECT_FALSE(task->GetFaderAssign(f).IsDeviceParam()) << "fader " << f;
    EXPECT_EQ(task->GetFaderAssign(4).address, (ParamAddress{TYPE, FinchBall::CALCITE, C::REVERB_LEVEL}));
    // Decay and Pre Delay take Ambient's ranges.
    EXPECT_EQ(device->Group()->GetParamMin(device.get(), C::DECAY), 10);
    EXPECT_EQ(device->Group()->GetParamMax(device.get(), C::PRE_DELAY), 100);
}

// ---- pages, meters and tabs ----------------------------------------------------------------------

TEST_F(TypedReverbEditors, PanelsFillTheirPagesUnderTheirTitles)
{
    // The underscore keeps the name apart from H, the alias of Halite's group.
    const int32_t H_ = EDITOR_HEIGHT;
    // Panels are listed in the order the page holds them. Some bottoms and tops are measured from
    // the foot: Halite's Early panel ends at 10 + 440 - 200 = 250, and Decay/Crossover starts at
    // 440 - 180 = 260. Calcite's lower row has three columns with gaps of 5: 10 to 210, 215 to 320
    // and 325 to 430.
    const struct {
        const char* name;
        Host on;
        int32_t number;
        int page;
        std::vector<std::pair<const char*, UiRect>> panels;   // title ("" for none), rectangle in the page
    } cases[] = {
        {"Halite Main", FRAME, HALITE, 0, {{"", UiRect(10, 70, 430, 210)}, {"Levels", UiRect(10, 215, 430, H_)}}},
        {"Halite Early", FRAME, HALITE, 1, {{"Early Reflections", UiRect(10, 10, 430, 10 + H_ - 200)}}},
        {"Halite Reverb", FRAME, HALITE, 2,
         {{"Reverb", UiRect(10, 10, 430, 190)}, {"Decay/Crossover", UiRect(10, H_ - 180, 430, H_)}}},
        {"Halite Mod.", FRAME, HALITE, 3,
         {{"Reverb Modulation", UiRect(10, 10, 430, 190)}, {"Space Modulation", UiRect(10, H_ - 180, 430, H_)}}},
        {"Howlite Main on the Finch", FINCH, FinchBall::HOWLITE, 0,
         {{"", UiRect(10, 70, 430, 210)}, {"Levels", UiRect(10, 215, 430, H_)}}},
        {"Calcite Main", FINCH, FinchBall::CALCITE, 0,
         {{"", UiRect(10, 70, 430, 150)}, {"Variation/Color", UiRect(10, 150, 210, H_)},
          {"Levels", UiRect(215, 150, 320, H_)}, {"Modulation", UiRect(325, 150, 430, H_)}}},
    };
    // The Calcite case has to stay last, because the check after the loop reads the editor this
    // loop leaves open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        EXPECT_EQ(Table().Page(c.page)->GetRect(), UiRect(72, 0, 502, EDITOR_HEIGHT));
        const std::vector<PanelBall*> panels = algotest::PagePanels(Table(), c.page);
        // The counts must agree before the two lists are walked with one index.
        ASSERT_EQ(panels.size(), c.panels.size());
        for (size_t k = 0; k < panels.size(); ++k) {
            EXPECT_EQ(panels[k]->GetRect(), c.panels[k].second) << "panel " << k;
            EXPECT_EQ(algotest::PanelTitle(panels[k]), c.panels[k].first) << "panel " << k;
        }
    }
    // Calcite's Reverb Type field ends 10 short of its panel's right edge.
    EXPECT_EQ(algotest::PageFields(Table(), 0).at(C::REVERB_TYPE), UiRect(270, 80, 420, 130));
}

TEST_F(TypedReverbEditors, EveryRowHasAFieldAndTheFinchHaliteHasNoInOrOutLevel)
{
    // A row named in neither set must have exactly one field. Howlite's cases use some of Halite's
    // ids because the two groups number those rows alike.
    const struct {
        const char* name;
        Host on;
        int32_t number;
        std::set<int32_t> notShown;   // rows without a field
        std::set<int32_t> twice;      // rows with a field on two pages
    } cases[] = {
        {"Halite on a frame", FRAME, HALITE, {}, {H::HI_CUT, H::HI_DECAY}},
        {"Halite on the Finch", FINCH, FinchBall::HALITE, {H::IN_LEVEL, H::OUT_LEVEL}, {H::HI_CUT, H::HI_DECAY}},
        // The shared Reverb page shows Rear Level where Halite has Rev. Balance.
        {"Howlite on a frame", FRAME, HOWLITE, {H::DECAY, H::REV_DELAY}, {W::REAR_LEVEL}},
        {"Howlite on the Finch", FINCH, FinchBall::HOWLITE, {H::DECAY, H::REV_DELAY}, {W::REAR_LEVEL}},
        {"Calcite on the Finch", FINCH, FinchBall::CALCITE, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        // Counts fields over all pages, so a control repeated on a second page gives 2.
        std::map<int32_t, int> shown;
        for (int k = 0; k < Table().PageCount(); ++k)
            for (const auto& [id, field] : algotest::PageFieldBalls(Table(), k)) {
                ++shown[id];
                // The field must hold the very Param object of the running group, not merely one
                // with the same id, or it would show and change another group's value.
                EXPECT_EQ(field->GetParam(), device->Group()->GetParam(id)) << "id " << id;
            }
        for (const ParamRow& row : dynamic_cast<ParamTableGroup*>(device->Group())->GetRows()) {
            const int32_t id = row.def.id;
            // The sets are tried in order: an id in notShown wants 0, one in twice wants 2, any
            // other 1. Halite's Hi Cut wants 2, its In Level 1 on a frame and 0 on the Finch.
            const int want = c.notShown.count(id) ? 0 : c.twice.count(id) ? 2 : 1;
            // Indexing the map adds a 0 for an id that no page showed, so a row without a field is
            // compared like the rest.
            EXPECT_EQ(shown[id], want) << "id " << id;
        }
    }
    // Fader page 1 still offers Out Level on the Finch.
    Open(FINCH, FinchBall::HALITE);
    // Having no field does not take a parameter off the faders. Index 5 on page 1, the sixth
    // fader, must still lead to Out Level.
    editor->SetFaderPage(1);
    ParamAddress address;
    ASSERT_TRUE(editor->GetFaderParam(5, address));
    EXPECT_EQ(address, (ParamAddress{TYPE, FinchBall::HALITE, H::OUT_LEVEL}));
}

TEST_F(TypedReverbEditors, MetersTabsAndHeaderOnBothDevices)
{
    // The hosts number their meters differently. On a frame the module is the type plus one, so 2,
    // with outputs from meter 8. The Finch uses module 1 with outputs from meter 2, directly after
    // the two inputs.
    const struct {
        const char* name;
        Host on;
        int32_t number;
        std::vector<const char*> tabs;
        const char* in[2];
        const char* out[2];
        int module, firstIn, firstOut;
        const char* algorithm;
    } cases[] = {
        {"Halite on a frame", FRAME, HALITE, {"Main", "Early", "Reverb", "Mod."}, {"S1", "S2"}, {"L", "R"}, 2, 0, 8,
         "Harness"},
        {"Howlite on a frame", FRAME, HOWLITE, {"Main", "Early", "Reverb", "Mod."}, {"S1", "S2"}, {"Lt", "Rt"}, 2, 0,
         8, "Harness"},
        {"Halite on the Finch", FINCH, FinchBall::HALITE, {"Main", "Early", "Reverb", "Mod."}, {"S1", "S2"}, {"L", "R"}, 1,
         0, 2, "Halite"},
        {"Howlite on the Finch", FINCH, FinchBall::HOWLITE, {"Main", "Early", "Reverb", "Mod."}, {"S1", "S2"}, {"Lt", "Rt"},
         1, 0, 2, "Howlite"},
        {"Calcite on the Finch", FINCH, FinchBall::CALCITE, {"Main"}, {"L", "R"}, {"L", "R"}, 1, 0, 2, "Calcite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.on, c.number);
        AlgoTableBall& table = Table();
        ASSERT_EQ(table.PageCount(), static_cast<int>(c.tabs.size()));
        for (int k = 0; k < table.PageCount(); ++k) {
            EXPECT_EQ(table.Page(k)->Tab().Text(0), c.tabs[static_cast<size_t>(k)]);
            EXPECT_EQ(table.Page(k)->Tab().GetId(), AlgoTableBall::FIRST_TAB_ID + k);
            UiRect tab = table.Page(0)->Tab().GetRect();
            // Each tab is placed from the first, 56 lower per page, so the fourth starts 168 below
            // it.
            tab.Offset(0, 56 * k);
            EXPECT_EQ(table.Page(k)->Tab().GetRect(), tab);
        }
        // Each press leaves exactly its page shown, a press on the shown tab as well.
        for (const int press : {table.PageCount() - 1, table.PageCount() - 1, 0, 0}) {
            EXPECT_TRUE(table.Notify(NOTIFY_ACTIVATED, &table.Page(press)->Tab(), 0));
            for (int k = 0; k < table.PageCount(); ++k)
                EXPECT_EQ(table.Page(k)->IsVisible(), k == press) << "press " << press << ", page " << k;
        }
        // Pairs each section's two labels with its first meter id, so one loop checks input and
        // output. The label pointers refer into the current case and are used only within this
        // pass.
        const struct { const char* const* labels; int first; } sets[] = {{c.in, c.firstIn}, {c.out, c.firstOut}};
        for (int k = 0; k < 2; ++k) {
            MeterSection* section = table.Meters(k);
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(section->Module(), c.module);
            ASSERT_EQ(section->StripCount(), 2u);
            for (size_t s = 0; s < 2; ++s) {
                EXPECT_EQ(section->Strip(s)->Label(), sets[k].labels[s]);
                EXPECT_EQ(section->Strip(s)->MeterId(), sets[k].first + static_cast<int>(s));
            }
        }
        EXPECT_EQ(table.Page(0)->AlgorithmName().Text(), c.algorithm);
        // These fields are checked on the Finch alone. The engine index is 0 although the type is
        // 1, so the two must not be used for each other.
        if (c.on == FINCH) {
            EXPECT_EQ(editor->m_StatusMeterModule, 0);
            EXPECT_EQ(editor->m_StatusMeterId, 0);
            EXPECT_EQ(editor->m_DynMeterModule, 2);
            EXPECT_EQ(editor->m_EngineIndex, 0);
            EXPECT_EQ(editor->m_PresetType, TYPE);
            // The IO group belongs to the system type, not to the reverb engine, yet the same
            // device must answer for it. The pointers are asserted before the name is read through
            // them.
            ParamGroupBase* io = device->GetParamGroup(FinchEngineDevice::SYSTEM_TYPE, FinchEngineDevice::IO_GROUP);
            ASSERT_NE(io, nullptr);
            ASSERT_NE(io->GetParam(FinchEngineDevice::CLOCK_MODE), nullptr);
            EXPECT_STREQ(io->GetParamName(device.get(), io->GetParam(FinchEngineDevice::CLOCK_MODE)), "Clock Mode");
        }
    }
}

// Draws each editor on a Finch engine into build-test/dumps for a look, page by page.
TEST_F(TypedReverbEditors, RendersOnTheFinch)
{
    // The pictures go under the build directory, so a run leaves the source tree alone.
    // create_directories accepts a folder that is already there.
    const std::filesystem::path dir = testpaths::BinaryDir() / "dumps";
    std::filesystem::create_directories(dir);
    for (const int32_t id : {FinchBall::HALITE, FinchBall::HOWLITE, FinchBall::CALCITE}) {
        SCOPED_TRACE(id);
        // Near and Fast Wide: Early Size, Early Pos and the width read fixed; Ambient lacks four controls.
        seeds = id == FinchBall::CALCITE ? std::map<int32_t, int32_t>{{C::REVERB_TYPE, 8}}
                                  : std::map<int32_t, int32_t>{{H::EARLY_TYPE, 36}, {H::REV_TYPE, 4}};
        Open(FINCH, id);
        for (int k = 0; k < Table().PageCount(); ++k) {
            // The page has to be brought forward before the drawing, as Render draws the editor in
            // its present state and hidden pages would not appear.
            Table().ShowPage(k);
            const ImageView canvas = Render(*editor);
            // Only a wholly black picture fails. The layout itself is checked by the panel tests,
            // and the written file is there to be looked at.
            EXPECT_FALSE(IsBlack(canvas));
            // The name carries the page index, so each page has its own picture; Calcite, with one
            // page, gives a single file ending in _0.
            const std::string name = std::string("finch_") + FinchBall::AlgorithmName(id) + "_" + std::to_string(k) + ".ppm";
            EXPECT_TRUE(gaugetest::WritePpm(canvas, dir / name));
        }
    }
}

// ---- list stepping and dependants ----------------------------------------------------------------

TEST_F(TypedReverbEditors, ARevTypeFieldStepsInListOrder)
{
    // The list order is not the numeric order: 5 stands between 3 and 4. A drag from 0 must pass
    // 0, 1, 2, 3, 5, 4 and end on 4, and one from 3 must give 3, 5, 4. Stepping by adding one to
    // the value would miss this.
    const struct {
        const char* name;
        Host on;
        int32_t number;
        int32_t start;
        std::vector<int32_t> values;
    } cases[] = {
        {"Halite from Smooth", FRAME, HALITE, 0, {0, 1, 2, 3, 5, 4}},
        {"Halite from Fast", FRAME, HALITE, 3, {3, 5, 4}},
        {"Howlite reaches Alive Wide past its maximum", FRAME, HOWLITE, 3, {3, 5, 4}},
        {"Howlite on the Finch", FINCH, FinchBall::HOWLITE, 0, {0, 1, 2, 3, 5, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seeds = {{H::REV_TYPE, c.start}};
        Open(c.on, c.number);
        // Rev Type sits on page 2, the Reverb tab.
        ParamField* field = FieldOf(2, H::REV_TYPE);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(DragUp(*field), c.values);
    }
    // The group left open is Howlite's. Its maximum is 4 although the drag passed through 5, so
    // the range must not be used to limit a value taken from the list.
    EXPECT_EQ(device->Group()->GetParamMax(device.get(), W::REV_TYPE), 4);
}

TEST_F(TypedReverbEditors, AnEarlyTypeChangeRefreshesEarlySizeAndEarlyPos)
{
    // One case per host and per algorithm, as the dependants have to follow Early Type on both.
    for (const auto& [on, number] : {std::pair{FRAME, HALITE}, std::pair{FINCH, FinchBall::HOWLITE}}) {
        SCOPED_TRACE(number);
        // The two positions are opposites: ConcHall leaves the size free and fixes the position,
        // while Car fixes the size and leaves the position free. One change between them therefore
        // has to alter both texts.
        seeds = {{H::EARLY_TYPE, 30}, {H::EARLY_SIZE, 1}, {H::EARLY_POS, 1}};   // ConcHall, Medium, Distant
        Open(on, number);
        ParamField* size = FieldOf(1, H::EARLY_SIZE);
        ParamField* pos = FieldOf(1, H::EARLY_POS);
        ASSERT_TRUE(size && pos);
        ParamGroupBase* group = device->Group();
        // Reads the current value at each call, so the same helper serves before and after the
        // change. The group works out the text from that value and the device's Early Type.
        const auto text = [&](ParamField* f, int32_t id) { return group->GetValueText(device.get(), f->GetParam(), Value(id)); };
        EXPECT_EQ(text(size, H::EARLY_SIZE), "Medium");
        EXPECT_EQ(text(pos, H::EARLY_POS), "<Fixed Pos>");

        // Taken just before the change, so the last check counts only what the change itself
        // sends.
        const size_t sent = task->sent.size();
        device->ChangeParamValue(TYPE, static_cast<uint8_t>(number), H::EARLY_TYPE, 42);   // Car
        // The task marks both dependants changed, so their fields are notified and redraw.
        const auto changes = task->CollectChanges();
        // The dependants are reported along with the parameter that was changed, the changed one
        // first and each once, though their own values did not move.
        EXPECT_EQ(changes.at({TYPE, static_cast<uint8_t>(number)}),
                  (std::vector<int32_t>{H::EARLY_TYPE, H::EARLY_SIZE, H::EARLY_POS}));
        EXPECT_EQ(text(size, H::EARLY_SIZE), "<Fixed Size>");
        EXPECT_EQ(text(pos, H::EARLY_POS), "Distant");
        // Both stored values stay at 1. Only their texts change, so going back to an Early Type
        // with a free size would show Medium again.
        EXPECT_EQ(Value(H::EARLY_SIZE), 1);
        EXPECT_EQ(Value(H::EARLY_POS), 1);
        // Marking a dependant as changed is for the display and must not write it to the unit.
        EXPECT_EQ(task->sent.size(), sent + 1) << "only Early Type is written";
    }
}

}  // namespace

}  // namespace TypedReverbEditorsTestLocal
