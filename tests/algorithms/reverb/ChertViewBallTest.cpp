// The Chert square: its maps against chert_grid.expected (tools/chert_grid_expect.py, a reference
// written apart from the view), and on the editor's Grid page the labels, presses, drags sent on
// ticks, Reset, and the joystick that follows the selected pair.
#include "algorithms/reverb/AlgoChertBall.h"
#include "algorithms/reverb/ChertViewBall.h"
#include "algorithms/reverb/ParamGroupChert.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace ChertViewBallTestLocal {

namespace {

using C = ParamGroupChert;
using V = ChertViewBall;

constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = C::ALGORITHM;

// Returns the rows whose first cell is `kind`, with that cell removed, so index 0 is the first
// number of the row. The file is read anew on every call.
std::vector<std::vector<int32_t>> Expected(const char* kind)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/reverb/chert_grid.expected");
    // A missing file is recorded here without stopping. The result is then empty, and the row
    // counts the callers assert end those tests.
    EXPECT_TRUE(file.good());
    std::vector<std::vector<int32_t>> out;
    std::string line;
    while (std::getline(file, line)) {
        const std::vector<std::string> c = expectedgroups::Split(line);
        if (c.empty() || c[0] != kind)
            continue;
        std::vector<int32_t> values;
        for (size_t i = 1; i < c.size(); ++i)
            values.push_back(std::stoi(c[i]));
        out.push_back(values);
    }
    return out;
}

// The row counts are asserted before the loops, since a loop over no rows would pass without
// comparing anything.
TEST(ChertGridExpected, ValuesPixelsAndTheJoystickMapAsTheReference)
{
    const auto values = Expected("V");
    // As many as there are whole values from -16 to 16, the two ends that a press in the square's
    // corners sends.
    ASSERT_EQ(values.size(), 33u);
    for (const auto& v : values) {
        SCOPED_TRACE(testing::Message() << "value " << v[0]);
        // X and Y have maps of their own because they run opposite ways on the screen: X grows to
        // the right, while Y grows upwards and offsets grow downwards.
        EXPECT_EQ(V::OffsetOfX(v[0]), v[1]);
        EXPECT_EQ(V::OffsetOfY(v[0]), v[2]);
    }
    const auto presses = Expected("P");
    ASSERT_EQ(presses.size(), 267u);
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << "offset " << p[0]);
        EXPECT_EQ(V::XOfOffset(p[0]), p[1]);
        EXPECT_EQ(V::YOfOffset(p[0]), p[2]);
    }
    const auto joystick = Expected("J");
    ASSERT_EQ(joystick.size(), 7u);
    for (const auto& j : joystick) {
        SCOPED_TRACE(testing::Message() << "position " << j[0]);
        EXPECT_EQ(V::OffsetOfJoystick(j[0]), j[1]);
    }
}

TEST(ChertGridExpected, LabelsPlaceAsTheReferenceForEveryConfiguration)
{
    const auto labels = Expected("L");
    // Two left edges, 5 channel settings, 8 assignments and 8 labels make 640 rows.
    ASSERT_EQ(labels.size(), 2u * 5 * 8 * 8);
    for (const auto& l : labels) {
        SCOPED_TRACE(testing::Message() << "left " << l[0] << ", channels " << l[1] << ", assignment " << l[2]
                                        << ", label " << l[3] + 1);
        // The row holds left, channels, assignment, label from 0, then the expected corner. The
        // message counts labels from 1.
        EXPECT_EQ(V::LabelPlace(V::ArrangementOf(l[1], l[2]), l[3], l[0], V::TOP), (V::Corner{l[4], l[5]}));
    }
}

// Opens the editor on its Grid page. Input goes in through the view, the grid or the whole ball
// tree, and the outcome is read from the messages sent, the parameter values and the joystick
// assignment.
class ChertGridTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupChert>(TYPE, GROUP), std::make_unique<AlgoChertBall>(0, TYPE, GROUP));
        chert = static_cast<AlgoChertBall*>(editor.get());
        // The page is switched off and on with the editor already in place, so the editor goes
        // through a hide and a show before the test starts.
        enginePage->SetActive(false);
        enginePage->SetActive(true);
        // Comes last, so the tests begin with the Grid page in front.
        chert->ShowPage(1);
    }
    // Hides the harness's function of the same name. The value is first written and then
    // distributed, and it is the second step that lets the editor see the change before the next
    // line of the test.
    void Change(int32_t id, int32_t value)
    {
        device->ChangeParamValue(TYPE, GROUP, id, value);
        device->DistributeChangedParams();
    }
    V& View() { return chert->Grid().View(); }
    // The field of the bottom panel bound to `id`.
    ParamField* Field(int32_t id)
    {
        // Looks at the direct children of the bottom panel. A child may be something other than a
        // field, or a field with no parameter, so both are tested before the id is read.
        PanelBall& bottom = chert->Grid().Bottom();
        for (size_t i = 0; i < bottom.GetChildCount(); ++i) {
            auto* field = dynamic_cast<ParamField*>(bottom.GetChild(i));
            if (field && field->GetParam() && field->GetParam()->GetId() == id)
                return field;
        }
        ADD_FAILURE() << "no field of " << id;
        return nullptr;
    }
    // A press on the field outside its drag handle: the touched-parameter selection.
    void Touch(int32_t id)
    {
        ParamField* field = Field(id);
        ASSERT_NE(field, nullptr);
        // Sent with the field as both target and sender. Touching the selected field a second time
        // takes the selection away again.
        field->Notify(NOTIFY_PARAM_UNAVAILABLE, field, 0);
    }
    // The (id, value) pairs sent since `from`.
    std::vector<std::pair<int32_t, int32_t>> SentSince(size_t from)
    {
        // `from` is a count of messages noted earlier. Messages that are not parameter changes are
        // skipped, so they cannot upset a comparison.
        std::vector<std::pair<int32_t, int32_t>> out;
        for (size_t i = from; i < task->sent.size(); ++i) {
            if (const auto m = algotest::ReadParamMessage(task->sent[i]))
                out.emplace_back(m->id, m->value);
        }
        return out;
    }
    std::tuple<int16_t, int16_t> Assigned()
    {
        const JoystickAssign a = task->GetJoystickAssignCopy();
        // An absent assignment becomes -1, -1, so a test can compare it like any pair of ids.
        return a.IsNone() ? std::tuple<int16_t, int16_t>{-1, -1} : std::tuple<int16_t, int16_t>{a.xId, a.yId};
    }

    // A typed view of the harness's editor, which the harness owns.
    AlgoChertBall* chert = nullptr;
};

TEST_F(ChertGridTest, LabelsFollowTheConfigurationAndMoveWithTheSquare)
{
    const auto labels = Expected("L");
    // Compares the labels on screen with the reference rows of one configuration. The left edge
    // belongs to the configuration because the labels move with the square.
    const auto check = [&](int32_t left, int32_t channels, int32_t assignment) {
        SCOPED_TRACE(testing::Message() << "left " << left << ", channels " << channels << ", assignment " << assignment);
        for (const auto& l : labels) {
            if (l[0] != left || l[1] != channels || l[2] != assignment)
                continue;
            const UiRect r = View().Label(l[3]).GetRect();
            EXPECT_EQ(r.left, l[4]) << "label " << l[3] + 1;
            EXPECT_EQ(r.top, l[5]) << "label " << l[3] + 1;
        }
    };
    const struct { int32_t channels, assignment; } configs[] = {
        {0, 5}, {0, 2}, {1, 2}, {2, 1}, {2, 4}, {0, 0},
    };
    for (const auto& c : configs) {
        // The assignment parameter is picked by the channel setting: with channels 2 it is
        // ASSIGNMENT + 2. It is written first, so the switch of channels already finds it.
        Change(C::ASSIGNMENT + c.channels, c.assignment);
        Change(C::CHANNELS, c.channels);
        check(V::LEFT, c.channels, c.assignment);
    }
    EXPECT_EQ(View().Left(), V::LEFT);
    EXPECT_FALSE(View().GrabSwitch().IsVisible());

    Change(C::ASSIGNMENT + 2, 3);
    Change(C::CHANNELS, 2);
    EnableJoystick();
    Grab(0);   // a joystick change: the view refreshes on its next tick
    View().Tick(1, 100);
    // With the joystick on, the square and its labels move 60 to the right to make room for the
    // Stick/Grab switch.
    EXPECT_EQ(View().Left(), V::LEFT + 60);
    EXPECT_TRUE(View().GrabSwitch().IsVisible());
    check(V::LEFT + 60, 2, 3);
}

// One drag from press to end of capture, with `from` moved forward before each step so that each
// comparison sees just the messages of that step.
TEST_F(ChertGridTest, APressSelectsAndADragSendsOnEverySecondTickAndAtTheEnd)
{
    V& view = View();
    const int32_t l = view.Left(), t = V::TOP, e = V::EDGE;
    size_t from = task->sent.size();
    view.OnLButtonDown(0, l + 10, t + 10);
    view.OnLButtonUp(0, l + 10, t + 10);
    chert->Grid().Notify(NOTIFY_ACTIVATED, &chert->Grid().Reset(), 0);
    EXPECT_TRUE(SentSince(from).empty()) << "nothing selected: neither a press nor Reset sends";

    Touch(C::HI_DECAY);
    // Pairs are numbered from 0, and no selection is -1.
    EXPECT_EQ(view.SelectedPair(), 2);
    from = task->sent.size();
    // The press itself sends at once, without a tick. The top-left corner is the lowest X and the
    // highest Y.
    view.OnLButtonDown(0, l, t);
    ASSERT_TRUE(view.IsDragging());
    EXPECT_EQ(SentSince(from), (std::vector<std::pair<int32_t, int32_t>>{{C::HI_DECAY_X, -16}, {C::HI_DECAY_Y, 16}}));

    from = task->sent.size();
    // 40 beyond the far corner. The point is held to the square, so the tick sends 16 and -16.
    view.OnMouseMove(0, l + e + 40, t + e + 40);
    EXPECT_TRUE(SentSince(from).empty()) << "a move is sent on the tick";
    const std::vector<std::pair<int32_t, int32_t>> corner{{C::HI_DECAY_X, 16}, {C::HI_DECAY_Y, -16}};
    view.Tick(1, 50);
    EXPECT_EQ(SentSince(from), corner);
    from = task->sent.size();
    // 130 is the middle and gives X 0. 65 is halfway from the top to the middle and gives Y 8. The
    // first tick after a send stays silent, so this point goes out on the next one.
    view.OnMouseMove(0, l + 130, t + 65);
    view.Tick(2, 100);
    EXPECT_TRUE(SentSince(from).empty()) << "every second tick";
    view.Tick(3, 150);
    EXPECT_EQ(SentSince(from), (std::vector<std::pair<int32_t, int32_t>>{{C::HI_DECAY_X, 0}, {C::HI_DECAY_Y, 8}}));

    from = task->sent.size();
    // X at 65 gives -8 and Y at 195 gives -8. The capture ends before any tick, so ending the drag
    // has to send the waiting point itself.
    view.OnMouseMove(0, l + 65, t + 195);
    chert->Grid().ReleaseCapture();
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(SentSince(from), (std::vector<std::pair<int32_t, int32_t>>{{C::HI_DECAY_X, -8}, {C::HI_DECAY_Y, -8}}))
        << "the last point goes out when the capture ends";
    EXPECT_EQ(Value(C::DECAY_X), 0) << "another pair moved";

    from = task->sent.size();
    // Reset writes 0 to both coordinates of the selected pair, which is still selected after the
    // drag.
    chert->Grid().Notify(NOTIFY_ACTIVATED, &chert->Grid().Reset(), 0);
    EXPECT_EQ(SentSince(from), (std::vector<std::pair<int32_t, int32_t>>{{C::HI_DECAY_X, 0}, {C::HI_DECAY_Y, 0}}));
}

// A drag released over the Stick/Grab switch ends there: the release comes from the top of the tree
// and the switch takes it, yet the view lets go of the capture and sends its last point once; the
// pointer moving on sends nothing, and the next press on the switch reaches it.
TEST_F(ChertGridTest, ADragReleasedOverTheGrabSwitchEnds)
{
    EnableJoystick();
    Grab(0);
    // The switch appears on the view's tick after the joystick change, so without this it would
    // not be visible below.
    View().Tick(1, 100);
    V& view = View();
    ButtonBall& grab = view.GrabSwitch();
    ASSERT_TRUE(grab.IsVisible());
    Touch(C::DECAY);

    // Unlike a direct call to the view, this press goes through the top of the tree, which then
    // records who holds the capture.
    PressAt(view, view.Left() + 10, V::TOP + 10);
    ASSERT_TRUE(view.IsDragging());
    size_t from = task->sent.size();
    ReleaseAt(grab, 5, 5);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(AtTop(view, 0, 0).top->GetCaptured(), nullptr);
    // One point is two messages, X and Y. Four would mean the point was sent twice.
    EXPECT_EQ(SentSince(from).size(), 2u) << "the last point, once";

    from = task->sent.size();
    MoveTo(view, view.Left() + 200, V::TOP + 200);
    // Two ticks, because a drag sends on every second one: a view still dragging would send on one
    // of them.
    view.Tick(2, 150);
    view.Tick(3, 200);
    EXPECT_TRUE(SentSince(from).empty()) << "no button held: the pointer moves nothing";

    const uint8_t before = host.joystick.grabSwitch;
    PressAt(grab, 5, 5);
    ReleaseAt(grab, 5, 5);
    EXPECT_NE(host.joystick.grabSwitch, before) << "the next press is not eaten";
}

// With the joystick on the square moves right under the place of Reset: Reset moves into the
// joystick's strip, so that a press in the square's top-right corner places there; without the
// joystick Reset is back at the right.
TEST_F(ChertGridTest, TheSquareKeepsItsCornerUnderReset)
{
    V& view = View();
    ButtonBall& reset = chert->Grid().Reset();
    // The square is measured in the view's coordinates and Reset in the grid's, so it is converted
    // before the two are compared.
    const auto square = [&] {
        UiRect r(view.Left(), V::TOP, view.Left() + V::EDGE, V::TOP + V::EDGE);
        view.RectToParent(r);
        return r;
    };
    EXPECT_EQ(reset.GetRect().left, chert->Grid().Width() - 55);
    EnableJoystick();
    Grab(0);
    // The grid is ticked here and not just the view, since Reset belongs to the grid and has to be
    // moved as well.
    chert->Grid().Tick(1, 100);
    ASSERT_EQ(view.Left(), V::LEFT + 60);
    UiRect meet;
    EXPECT_FALSE(meet.Intersect(reset.GetRect(), square())) << "Reset stands clear of the square";
    UiRect grab = view.GrabSwitch().GetRect();
    view.RectToParent(grab);
    EXPECT_FALSE(meet.Intersect(reset.GetRect(), grab)) << "nor the Stick/Grab switch";

    Touch(C::HI_CUT);
    const size_t from = task->sent.size();
    // The last column and the top row of the square, one pixel inside its right edge. It must give
    // the highest X and the highest Y.
    PressAt(view, view.Left() + V::EDGE - 1, V::TOP);
    ReleaseAt(view, view.Left() + V::EDGE - 1, V::TOP);
    EXPECT_EQ(SentSince(from), (std::vector<std::pair<int32_t, int32_t>>{{C::HI_CUT_X, 16}, {C::HI_CUT_Y, 16}}))
        << "the corner places; it does not reset";

    // A default setup takes the joystick away again. The change that follows and the tick make the
    // grid lay itself out anew.
    host.SetSetup(JoystickSetup{});
    Grab(0);
    chert->Grid().Tick(2, 200);
    EXPECT_EQ(view.Left(), V::LEFT);
    EXPECT_EQ(reset.GetRect().left, chert->Grid().Width() - 55);
}

// "LR Only" draws a marker on the horizontal centre line and "FB Only" on the vertical one: the
// square looks exactly as with the pinned coordinate at 0.
TEST_F(ChertGridTest, FocusPinsAMarkerToItsAxis)
{
    // Sets focus and coordinates, draws the view on an empty canvas and returns the pixels, so two
    // states can be compared as pictures.
    const auto draw = [&](int32_t focus, int32_t x, int32_t y) {
        Change(C::LO_DECAY_FOCUS, focus);
        Change(C::LO_DECAY_X, x);
        Change(C::LO_DECAY_Y, y);
        ImageView canvas;
        EXPECT_TRUE(canvas.Create(false, View().Width(), View().Height(), false));
        View().Draw(0, 0, canvas);
        // Three bytes a pixel. Rows are copied one by one at this length, so bytes that may follow
        // a row's pixels are left out of the comparison.
        const size_t bytes = static_cast<size_t>(View().Width()) * 3;
        std::vector<uint8_t> pixels;
        for (int32_t row = 0; row < View().Height(); ++row)
            pixels.insert(pixels.end(), canvas.Row(row), canvas.Row(row) + bytes);
        return pixels;
    };
    // The stored coordinates stay off the line; only the drawn place is pinned. With LR Only, -16,
    // 16 must look like -16, 0.
    const struct { const char* name; int32_t focus, x, y, shownX, shownY; } cases[] = {
        {"LR Only keeps Y on the centre line", C::FOCUS_LR_ONLY, -16, 16, -16, 0},
        {"FB Only keeps X on the centre line", C::FOCUS_FB_ONLY, 12, -9, 0, -9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pinned = draw(c.focus, c.x, c.y);
        // Focus 1 serves as the unpinned state. The second comparison draws the raw coordinates
        // there and must differ, which shows that the marker is visible in the picture at all.
        EXPECT_TRUE(pinned == draw(1, c.shownX, c.shownY));
        EXPECT_FALSE(pinned == draw(1, c.x, c.y)) << "the unpinned marker draws elsewhere";
    }
}

// The joystick follows a field press at once: to the pair just selected, and to none when the
// second press takes the selection away; leaving the page removes it.
TEST_F(ChertGridTest, TheJoystickFollowsTheSelectionAsItChanges)
{
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{-1, -1}));
    Touch(C::DECAY);
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{C::DECAY_X, C::DECAY_Y}));
    Touch(C::HI_CUT);
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{C::HI_CUT_X, C::HI_CUT_Y}));
    // The same field again, so the selection goes and the joystick's assignment with it.
    Touch(C::HI_CUT);
    EXPECT_EQ(View().SelectedPair(), -1);
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{-1, -1}));

    Touch(C::LO_DECAY);
    EnableJoystick();
    // The pair is assigned by now, but without Grab the stick must not move it.
    Stick({{80, 127}, {81, 0}});
    EXPECT_EQ(Value(C::LO_DECAY_X), 0) << "not grabbed";
    Grab(1);
    Stick({{80, 127}, {81, 1}});
    // With Grab on, 127 reaches the highest X and 1 the lowest Y. The pair selected earlier stays
    // where it was.
    EXPECT_EQ(Value(C::LO_DECAY_X), 16);
    EXPECT_EQ(Value(C::LO_DECAY_Y), -16);
    EXPECT_EQ(Value(C::DECAY_X), 0);

    // Leaving the Grid page drops the assignment and also puts the switch back to 0, so the stick
    // is not left grabbed with nothing to move.
    chert->ShowPage(0);
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{-1, -1}));
    EXPECT_EQ(host.joystick.grabSwitch, 0);

    // Shown again and a pair selected; then the whole editor hidden under its engine page.
    chert->ShowPage(1);
    // A second touch would deselect, so the assignment expected next also shows that leaving the
    // page had cleared the earlier selection.
    Touch(C::LO_DECAY);
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{C::LO_DECAY_X, C::LO_DECAY_Y}));
    Grab(1);
    // The Grid page stays chosen within the editor; it is the page around the editor that is
    // hidden, and this must release the joystick just the same.
    enginePage->SetActive(false);
    EXPECT_EQ(Assigned(), (std::tuple<int16_t, int16_t>{-1, -1}));
    EXPECT_EQ(host.joystick.grabSwitch, 0);
}

}  // namespace

}  // namespace ChertViewBallTestLocal
