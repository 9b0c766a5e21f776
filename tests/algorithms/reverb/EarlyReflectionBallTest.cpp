// The Sodalite and Sunstone editors: their fader pages (from early_reflection_param_groups.expected),
// the fader lookup that the Taps and Shade pages' selections take over, Mirror L/R, the hyper view's
// Auto rotation and the meters.
#include "algorithms/reverb/EarlyReflectionBall.h"
#include "algorithms/reverb/ParamGroupSodalite.h"
#include "algorithms/reverb/ParamGroupSunstone.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/FrameEditorExpectations.h"
#include "platform/winapi.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/StaticBall.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace EarlyReflectionBallTestLocal {

namespace {

using E = EarlyReflection;
// Goes to both MakeGroup and MakeEditor in StartEditor, so the parameter group and the editor
// under test agree on it.
constexpr uint8_t TYPE = 1;
// Marks a fader to which the map gives no parameter. The case where a selection leaves faders
// unassigned writes a literal -1 instead.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;

// Drives the editors without a mouse: a press is a NOTIFY_ACTIVATED sent straight to the page that
// owns the button, with the button as its sender. A test goes through StartEditor before it
// touches er.
class EarlyReflectionEditorTest : public algotest::AlgoFaderHarness {
protected:
    // Ends the previous editor first, so each round of a loop begins with fresh selections.
    // References taken through er before a call belong to the old editor and must be fetched
    // again. Seeds have to be filled before the call, as the Mirror test does.
    void StartEditor(int32_t algorithm)
    {
        Stop();
        Start(frameexpect::MakeGroup(algorithm, TYPE), frameexpect::MakeEditor(algorithm, TYPE));
        er = dynamic_cast<EarlyReflectionBall*>(editor.get());
        ASSERT_NE(er, nullptr);
    }
    void ShowPage(int k)
    {
        // Callers index this with EarlyReflectionBall::MAIN, TAPS and so on, so the order has to
        // match those constants.
        FlipPageBall* pages[] = {&er->Main(), &er->Dry(), &er->Taps(), &er->Shade()};
        er->Notify(NOTIFY_ACTIVATED, &pages[k]->Tab(), 0);
    }
    // Takes 0 for Groups, 1 for Single and 2 for Hyper. The notification goes to the Taps page,
    // not to the editor, and callers show that page first.
    void ShowSub(int k)
    {
        auto& taps = er->Taps();
        FlipPageBall* subs[] = {&taps.Groups(), &taps.Single(), &taps.Hyper()};
        taps.Notify(NOTIFY_ACTIVATED, &subs[k]->Tab(), 0);
    }
    // Finds the button by its id, so callers don't depend on the order of the buttons. A press
    // toggles: the same kind pressed twice gives the faders back to the map.
    void PressKind(int32_t id)
    {
        auto& groups = er->Taps().Groups();
        for (int k = 0; k < E::TAP_PARAMS; ++k)
            if (groups.KindButton(k).GetId() == id)
                groups.Notify(NOTIFY_ACTIVATED, &groups.KindButton(k), 0);
    }
    // Gathers the row into one array, so a single comparison checks ids and order and a failure
    // prints all six.
    std::array<int32_t, 6> Faders()
    {
        std::array<int32_t, 6> ids{};
        for (int f = 0; f < 6; ++f)
            ids[static_cast<size_t>(f)] = Fader(f);
        return ids;
    }
    // Borrowed from the harness's editor pointer and replaced by each StartEditor.
    EarlyReflectionBall* er = nullptr;
};

TEST_F(EarlyReflectionEditorTest, FaderPagesNameTheirParameters)
{
    const auto faders = frameexpect::Faders(frameexpect::Read("tests/algorithms/reverb/early_reflection_param_groups.expected"));
    // Stops the test if the file gains or loses an algorithm; the loop below names just these two
    // and would pass over a third unseen.
    ASSERT_EQ(faders.size(), 2u);
    for (const int32_t algorithm : {ParamGroupSodalite::ALGORITHM, ParamGroupSunstone::ALGORITHM}) {
        SCOPED_TRACE(algorithm);
        StartEditor(algorithm);
        CheckFaderPages(faders.at(algorithm).count, faders.at(algorithm).pages);
    }
}

// What the six faders show after the operator's steps, on both editors.
TEST_F(EarlyReflectionEditorTest, SelectionsTakeOverTheFaderMap)
{
    // RANGE_2 and RANGE_4 count the ranges from 1, while RangeButton counts from 0, so they press
    // buttons 1 and 3.
    enum Step { MAIN, TAPS, SHADE, GROUPS, SINGLE, HYPER, DELAY, LEVEL, PAN, FB, RANGE_2, RANGE_4, TAP_DOWN, TAP_UP,
                FREQ_GAIN, TYPE_BUTTON };
    // Tap ids are first + 6 * tap + offset, with tap from 0 and first being 19 for Sodalite and 22
    // for Sunstone. Pan has offset 2 and the second range starts at tap index 6, so its rows begin
    // at 19 + 36 + 2 = 57 and 22 + 36 + 2 = 60. One kind steps by 6 across six taps; a single tap
    // steps by 1 through its six parameters, tap 24 from 19 + 138 = 157.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int faderPage;
        std::array<int32_t, 6> sodalite, sunstone;
    } cases[] = {
        {"the map on the Main page", {MAIN}, 1, {0, 2, 1, 3, 4, 5}, {0, 2, 1, 3, 4, 5}},
        {"fader page 0 is the device's", {MAIN}, 0, {NONE, NONE, NONE, NONE, NONE, NONE},
         {NONE, NONE, NONE, NONE, NONE, NONE}},
        {"Groups without a kind falls back to the map", {TAPS, GROUPS}, 2, {8, 7, NONE, NONE, NONE, NONE},
         {8, 9, 10, 11, 7, NONE}},
        {"Groups: Pan of taps 7-12", {TAPS, PAN, RANGE_2}, 2, {57, 63, 69, 75, 81, 87}, {60, 66, 72, 78, 84, 90}},
        {"Groups: FB of taps 19-24", {TAPS, FB, RANGE_4}, 3, {131, 137, 143, 149, 155, 161},
         {134, 140, 146, 152, 158, 164}},
        {"Groups: the kind pressed again falls back", {TAPS, DELAY, DELAY}, 1, {0, 2, 1, 3, 4, 5}, {0, 2, 1, 3, 4, 5}},
        {"Single: tap 1", {TAPS, SINGLE}, 1, {19, 20, 21, 22, 23, 24}, {22, 23, 24, 25, 26, 27}},
        {"Single: down from tap 1 wraps to 24", {TAPS, SINGLE, TAP_DOWN}, 1, {157, 158, 159, 160, 161, 162},
         {160, 161, 162, 163, 164, 165}},
        {"Single: up from tap 24 wraps to 1", {TAPS, SINGLE, TAP_DOWN, TAP_UP}, 1, {19, 20, 21, 22, 23, 24},
         {22, 23, 24, 25, 26, 27}},
        {"Hyper follows Groups when it was the last", {TAPS, LEVEL, SINGLE, GROUPS, HYPER}, 1,
         {20, 26, 32, 38, 44, 50}, {23, 29, 35, 41, 47, 53}},
        {"Hyper follows Single's tap when it was the last", {TAPS, LEVEL, SINGLE, TAP_UP, TAP_UP, HYPER}, 1,
         {31, 32, 33, 34, 35, 36}, {34, 35, 36, 37, 38, 39}},
        {"leaving the Taps page restores the map", {TAPS, PAN, MAIN}, 5, {19, 20, 21, 22, 23, 24},
         {22, 23, 24, 25, 26, 27}},
        {"a kind comes back with its page", {TAPS, PAN, MAIN, TAPS}, 1, {21, 27, 33, 39, 45, 51},
         {24, 30, 36, 42, 48, 54}},
        {"Shade without a selection: the map", {SHADE}, 4, {9, 10, 11, 15, 16, 17}, {12, 13, 14, 18, 19, 20}},
        {"Shade: frequencies and gains", {SHADE, FREQ_GAIN}, 1, {9, 11, 12, 14, 15, 17}, {12, 14, 15, 17, 18, 20}},
        {"Shade: types leave faders 4 to 6 unassigned", {SHADE, TYPE_BUTTON}, 4, {10, 13, 16, -1, -1, -1},
         {13, 16, 19, -1, -1, -1}},
        {"Shade: the type pressed again falls back", {SHADE, TYPE_BUTTON, TYPE_BUTTON}, 3, {12, 13, 14, NONE, NONE, NONE},
         {15, 16, 17, NONE, NONE, NONE}},
        {"Shade's selection ends on the Taps page", {SHADE, FREQ_GAIN, TAPS}, 2, {8, 7, NONE, NONE, NONE, NONE},
         {8, 9, 10, 11, 7, NONE}},
    };
    for (const int32_t algorithm : {ParamGroupSodalite::ALGORITHM, ParamGroupSunstone::ALGORITHM}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "algorithm " << algorithm << ": " << c.name);
            // A new editor for each case, because a pressed kind is remembered even when its page
            // is left and would leak into the next row.
            StartEditor(algorithm);
            for (const Step step : c.steps) {
                auto& groups = er->Taps().Groups();
                auto& single = er->Taps().Single();
                auto& shade = er->Shade();
                switch (step) {
                case MAIN: ShowPage(EarlyReflectionBall::MAIN); break;
                case TAPS: ShowPage(EarlyReflectionBall::TAPS); break;
                case SHADE: ShowPage(EarlyReflectionBall::SHADE); break;
                case GROUPS: ShowSub(0); break;
                case SINGLE: ShowSub(1); break;
                case HYPER: ShowSub(2); break;
                case DELAY: PressKind(EarlyReflectionBall::KIND_DELAY); break;
                case LEVEL: PressKind(EarlyReflectionBall::KIND_LEVEL); break;
                case PAN: PressKind(EarlyReflectionBall::KIND_PAN); break;
                case FB: PressKind(EarlyReflectionBall::KIND_FB); break;
                case RANGE_2: groups.Notify(NOTIFY_ACTIVATED, &groups.RangeButton(1), 0); break;
                case RANGE_4: groups.Notify(NOTIFY_ACTIVATED, &groups.RangeButton(3), 0); break;
                // The tap button is split: its first part steps down and its second up, both
                // wrapping between taps 1 and 24.
                case TAP_DOWN: single.Notify(NOTIFY_ACTIVATED, &single.TapButton().FirstPart(), 0); break;
                case TAP_UP: single.Notify(NOTIFY_ACTIVATED, &single.TapButton().SecondPart(), 0); break;
                case FREQ_GAIN: shade.Notify(NOTIFY_ACTIVATED, &shade.FreqGain(), 0); break;
                case TYPE_BUTTON: shade.Notify(NOTIFY_ACTIVATED, &shade.Type(), 0); break;
                }
            }
            // Set after the steps, so the lookup runs with the selection they left. Rows with a
            // live selection use pages 1 to 4, which shows that the takeover doesn't depend on the
            // page, while the map does.
            editor->SetFaderPage(c.faderPage);
            EXPECT_EQ(Faders(), algorithm == ParamGroupSodalite::ALGORITHM ? c.sodalite : c.sunstone);
        }
    }
}

// Kinds and ranges are two separate one-of-many sets: choosing a range keeps the kind, and one
// button of each set is lit.
TEST_F(EarlyReflectionEditorTest, KindAndRangeButtonsShowTheSelection)
{
    StartEditor(ParamGroupSodalite::ALGORITHM);
    ShowPage(EarlyReflectionBall::TAPS);
    auto& groups = er->Taps().Groups();
    // The first range counts as chosen before any press, which is why LEVEL alone yields taps 1 to
    // 6 in the fader table.
    EXPECT_TRUE(groups.RangeButton(0).IsSelected());
    PressKind(EarlyReflectionBall::KIND_FB);
    groups.Notify(NOTIFY_ACTIVATED, &groups.RangeButton(2), 0);
    for (int k = 0; k < E::TAP_PARAMS; ++k)
        EXPECT_EQ(groups.KindButton(k).IsSelected(), groups.KindButton(k).GetId() == EarlyReflectionBall::KIND_FB) << k;
    for (int r = 0; r < EarlyReflectionBall::RANGES; ++r)
        EXPECT_EQ(groups.RangeButton(r).IsSelected(), r == 2) << r;
    // Leaving the page takes the faders back and the kind's look with them.
    ShowPage(EarlyReflectionBall::MAIN);
    // With -1 no selection holds the faders. The kind is still remembered: the row "a kind comes
    // back with its page" finds Pan on the faders again.
    EXPECT_EQ(editor->m_FaderSubPage, -1);
    for (int k = 0; k < E::TAP_PARAMS; ++k)
        EXPECT_FALSE(groups.KindButton(k).IsSelected()) << k;
}

TEST_F(EarlyReflectionEditorTest, MirrorNegatesEveryPan)
{
    const struct { const char* name; int32_t algorithm, firstTap; std::vector<int32_t> pans; } cases[] = {
        {"Sodalite", ParamGroupSodalite::ALGORITHM, ParamGroupSodalite::FIRST_TAP, {-30, 0, 30, 7, -1}},
        {"Sunstone swaps its two Backs", ParamGroupSunstone::ALGORITHM, ParamGroupSunstone::FIRST_TAP, {63, -63, 0, 45, -58}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ids differ between the algorithms: 27 is tap 2's Pan in Sodalite but tap 1's sixth
        // parameter in Sunstone, so seeds left from the previous case would land on the wrong
        // parameter.
        seeds.clear();
        for (size_t k = 0; k < c.pans.size(); ++k)
            seeds[E::TapId(c.firstTap, static_cast<int32_t>(k), E::PAN)] = c.pans[k];
        StartEditor(c.algorithm);
        UiBall* mirror = FindPlace(&er->Main(), EarlyReflectionBall::MIRROR);
        ASSERT_NE(mirror, nullptr);
        // The first press must turn -30 into 30 and the second turn it back. Exact equality after
        // both shows that nothing is rounded or held on the way.
        for (const int sign : {-1, 1}) {
            er->Main().Notify(NOTIFY_ACTIVATED, mirror, 0);
            for (size_t k = 0; k < c.pans.size(); ++k)
                EXPECT_EQ(Value(E::TapId(c.firstTap, static_cast<int32_t>(k), E::PAN)), sign * c.pans[k]) << k;
            // Tap 24 has no seed and reads 0, which negation has to leave alone.
            EXPECT_EQ(Value(E::TapId(c.firstTap, 23, E::PAN)), 0);
        }
    }
}

// Compares the view with the static Step function run beside it, so this test is about when the
// view turns; Step's own numbers are checked in the views test.
TEST_F(EarlyReflectionEditorTest, AutoTurnsTheHyperViewWhileItIsShown)
{
    StartEditor(ParamGroupSunstone::ALGORITHM);
    ShowPage(EarlyReflectionBall::TAPS);
    auto& taps = er->Taps();
    auto& view = taps.Hyper().View();
    EXPECT_FALSE(taps.Auto().IsVisible());
    ShowSub(2);
    EXPECT_TRUE(taps.Auto().IsVisible());
    EXPECT_FALSE(taps.Auto().IsSelected()) << "rotation starts off";
    view.Tick(1, 50);
    EXPECT_EQ(view.GetHandle().x, 0);
    EXPECT_EQ(view.GetHandle().y, 0);

    taps.Notify(NOTIFY_ACTIVATED, &taps.Auto(), 0);
    EXPECT_TRUE(taps.Auto().IsSelected());
    // Starts from elevation 0 and azimuth 0 and feeds the angles of one Step into the next. The
    // view has to make exactly one Step per tick for the handles to come out equal.
    EarlyReflectionBall::TapsPage::HyperViewPanel::Motion expected{};
    for (int t = 0; t < 80; ++t) {
        view.Tick(2 + t, 100 + 50 * t);
        expected = EarlyReflectionBall::TapsPage::HyperViewPanel::Step(expected.elevation, expected.azimuth);
    }
    EXPECT_EQ(view.GetHandle().x, expected.handle.x);
    EXPECT_EQ(view.GetHandle().y, expected.handle.y);
    // A step adds pi / 40, so 80 of them sum to 2 pi, and the angle isn't folded back to 0 there.
    // The tolerance absorbs the rounding of 80 additions.
    EXPECT_NEAR(view.Azimuth(), 2 * 3.14159265358979323846, 1e-9) << "80 ticks a turn";

    // Another sub-page stops it and hides Auto; back on Hyper it runs on, Auto lit.
    ShowSub(0);
    EXPECT_FALSE(taps.Auto().IsVisible());
    // A copy, so the ticks that follow can't change the position compared against.
    const auto stopped = view.GetHandle();
    view.Tick(200, 9000);
    EXPECT_EQ(view.GetHandle().x, stopped.x);
    ShowSub(2);
    EXPECT_TRUE(taps.Auto().IsSelected());
    view.Tick(201, 9050);
    EXPECT_NE(view.GetHandle().x, stopped.x);
}

TEST_F(EarlyReflectionEditorTest, HyperDragPausesTheRotationAndTheReleaseTurnsOnFromThere)
{
    StartEditor(ParamGroupSodalite::ALGORITHM);
    ShowPage(EarlyReflectionBall::TAPS);
    ShowSub(2);
    auto& taps = er->Taps();
    auto& view = taps.Hyper().View();
    taps.Notify(NOTIFY_ACTIVATED, &taps.Auto(), 0);
    // The centre is the telling place to let go, as Release has to push a central handle out to
    // its inner radius.
    const int32_t cx = view.SquareLeft() + view.Side() / 2, cy = view.SquareTop() + view.Side() / 2;
    view.OnLButtonDown(0, cx, cy);
    EXPECT_TRUE(view.IsDragging());
    EXPECT_FALSE(view.IsRunning());
    view.OnMouseMove(0, -500, -500);   // pinned to the square's corner
    // Handle x grows to the right and y upwards, so the top left corner is the lowest x with the
    // highest y. The range is -8192 to 8191, hence the unequal magnitudes.
    EXPECT_EQ(view.GetHandle().x, -8192);
    EXPECT_EQ(view.GetHandle().y, 8191);
    view.OnMouseMove(0, cx, cy);
    view.OnLButtonUp(0, cx, cy);
    EXPECT_TRUE(view.IsRunning());
    // The expected motion takes the release point through the same two static functions, pointer
    // to handle and handle to motion. No tick may come between the release and the comparison,
    // since it would step the handle on.
    const auto released = EarlyReflectionBall::TapsPage::HyperViewPanel::Release(
        EarlyReflectionBall::TapsPage::HyperViewPanel::HandleFromPoint(cx, cy, view.SquareLeft(), view.SquareTop(),
                                                                         view.Side()));
    EXPECT_EQ(view.GetHandle().x, released.handle.x);
    EXPECT_EQ(view.GetHandle().y, released.handle.y);
    EXPECT_DOUBLE_EQ(view.Elevation(), released.elevation);
}

// Strips stand left, centre, right, but the ids number the centre last: 8 is L, 9 is R, 10 is C,
// and 12 to 14 repeat that for SL, SR and SC. So the ids in a row don't ascend.
TEST_F(EarlyReflectionEditorTest, MetersShowTheEditorsOutputsInTheirOrder)
{
    const struct { const char* name; int32_t algorithm; std::vector<std::string> labels; std::vector<int32_t> ids; } cases[] = {
        {"Sodalite", ParamGroupSodalite::ALGORITHM, {"L", "C", "R"}, {8, 10, 9}},
        {"Sunstone", ParamGroupSunstone::ALGORITHM, {"L", "C", "R", "SL", "SC", "SR"}, {8, 10, 9, 12, 14, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartEditor(c.algorithm);
        ASSERT_EQ(er->InputMeters().StripCount(), 1u);
        EXPECT_EQ(er->InputMeters().Strip(0)->MeterId(), 0);
        // Whole vectors are compared after the loop, so a missing or extra strip fails as well as
        // a swapped one.
        std::vector<std::string> labels;
        std::vector<int32_t> ids;
        for (size_t k = 0; k < er->OutputMeters().StripCount(); ++k) {
            labels.push_back(er->OutputMeters().Strip(k)->Label());
            ids.push_back(er->OutputMeters().Strip(k)->MeterId());
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(ids, c.ids);
    }
}

// The shade EQ view stands under its panel's title instead of painting over it.
TEST_F(EarlyReflectionEditorTest, ShadeEqLeavesItsPanelTitleShowing)
{
    for (const int32_t algorithm : {ParamGroupSodalite::ALGORITHM, ParamGroupSunstone::ALGORITHM}) {
        SCOPED_TRACE(algorithm);
        StartEditor(algorithm);
        UiBall& view = er->Shade().View();
        UiBall* panel = view.GetParent();
        ASSERT_NE(panel, nullptr);
        const StaticBall* title = nullptr;
        for (size_t k = 0; k < panel->GetChildCount(); ++k) {
            // Children of other types make the cast null and are passed over.
            auto* label = dynamic_cast<const StaticBall*>(panel->GetChild(k));
            if (label && label->Text() == "Shade EQ")
                title = label;
        }
        ASSERT_NE(title, nullptr);
        UiRect meet;
        // Title and view are children of the same panel, so their rectangles share its coordinates
        // and can be intersected directly.
        EXPECT_FALSE(meet.Intersect(title->GetRect(), view.GetRect()));
        EXPECT_EQ(view.GetRect().bottom, panel->Height()) << "the view keeps the panel's foot";
    }
}

// The output strips' labels stand apart: each pair of neighbours further apart than half of each
// label's width and two pixels, the row inside its section.
TEST_F(EarlyReflectionEditorTest, OutputMeterLabelsHaveRoom)
{
    // Has to be the font in which the strips draw their labels, or the widths say nothing about
    // the room on screen.
    Font* font = UiTheme::Current()->GetFont(UiTheme::FONT_BOLD_10);
    const auto width = [font](const std::string& text) {
        return UiMeasureText(text.c_str(), UiRect(0, 0, 100, 20), DT_SINGLELINE, font).width;
    };
    for (const int32_t algorithm : {ParamGroupSodalite::ALGORITHM, ParamGroupSunstone::ALGORITHM}) {
        SCOPED_TRACE(algorithm);
        StartEditor(algorithm);
        const MeterSection& out = er->OutputMeters();
        // Guards the next line too: with no strips, StripCount() - 1 would wrap round as an
        // unsigned number.
        ASSERT_GE(out.StripCount(), 3u);
        EXPECT_LE(out.Strip(out.StripCount() - 1)->GetRect().right, out.Width());
        for (size_t k = 1; k < out.StripCount(); ++k) {
            const MeterStrip& a = *out.Strip(k - 1);
            const MeterStrip& b = *out.Strip(k);
            const int32_t apart = (b.GetRect().left + b.GetRect().right) / 2 - (a.GetRect().left + a.GetRect().right) / 2;
            // Labels 10 and 14 pixels wide need centres at least 24 / 2 + 2 = 14 apart.
            EXPECT_GE(apart, (width(a.Label()) + width(b.Label())) / 2 + 2) << a.Label() << " " << b.Label();
        }
    }
}

// The panners write the dry source's position: Sodalite's arc its Position, Sunstone's square X and Y.
TEST_F(EarlyReflectionEditorTest, PannersWriteThePosition)
{
    StartEditor(ParamGroupSodalite::ALGORITHM);
    ShowPage(EarlyReflectionBall::DRY);
    auto& arc = er->Dry().Arc();
    // Height doesn't matter to the arc: the press is 200 below TOP and the move at y 0, yet the
    // position follows x alone.
    arc.OnLButtonDown(0, arc.Left(), EarlyReflectionBall::DryPage::PannerViewBall::TOP + 200);
    EXPECT_EQ(Value(ParamGroupSodalite::POSITION), -63);
    arc.OnMouseMove(0, arc.Left() + 260, 0);
    EXPECT_EQ(Value(ParamGroupSodalite::POSITION), 63);
    arc.OnLButtonUp(0, 0, 0);

    // From here on arc refers to the editor that was stopped and must not be used; square comes
    // from the new one.
    StartEditor(ParamGroupSunstone::ALGORITHM);
    ShowPage(EarlyReflectionBall::DRY);
    auto& square = er->Dry().Square();
    square.OnLButtonDown(0, square.Left(), PositionViewBall::TOP);
    EXPECT_EQ(Value(ParamGroupSunstone::X_POS), -63);
    EXPECT_EQ(Value(ParamGroupSunstone::Y_POS), 63);
    // EDGE - 1 is the last pixel inside the square and already has to give the full 63 and -63. Y
    // falls as the pointer goes down.
    square.OnMouseMove(0, square.Left() + PositionViewBall::EDGE - 1, PositionViewBall::TOP + PositionViewBall::EDGE - 1);
    EXPECT_EQ(Value(ParamGroupSunstone::X_POS), 63);
    EXPECT_EQ(Value(ParamGroupSunstone::Y_POS), -63);
    square.OnLButtonUp(0, 0, 0);
}

}  // namespace

}  // namespace EarlyReflectionBallTestLocal
