// The Rutile panner: its group's texts, its fader pages and the sub-page that follows the selected
// source, the position view's presses and drags, and the joystick: which source it moves, and
// when its grab is released.
#include "algorithms/eq_fx_surround/AlgoRutileBall.h"

#include "algorithms/eq_fx_surround/ParamGroupRutile.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoRutileBallTestLocal {

namespace {

using R = ParamGroupRutile;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = R::ALGORITHM;

TEST(RutileParamGroup, NamesAndTexts)
{
    devtest::TestDevice device;
    ParamGroupRutile group(TYPE, GROUP);
    const struct { int32_t id; const char* name; const char* shortName; } names[] = {
        {0, "In Level", "S1 In Level"}, {34, "Delay SL", "S4 Delay SL"}, {35, "Delay SR", "S4 Delay SR"},
        {76, "X", "S8 X"}, {78, "Focus", "S8 Focus"}, {80, "Solo", "Solo"}, {81, "Source Select", "Source Select"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.id);
        const Param* param = group.GetParam(n.id);
        ASSERT_NE(param, nullptr);
        EXPECT_STREQ(group.GetParamName(&device, param), n.name);
        EXPECT_STREQ(group.GetParamShortName(&device, param), n.shortName);
    }
    EXPECT_EQ(group.GetParam(82), nullptr);

    const struct { int32_t id, value; const char* text; } texts[] = {
        {6, 8191, "1.00"},  {6, -8192, "-1.00"}, {6, 0, "0.00"},    {17, 4096, "0.50"}, {17, 8190, "1.00"},
        {0, -100, "Off"},   {0, 0, "0.0 dB"},    {59, -100, "Off"}, {23, 250, "250 ms"}, {48, 100, "100 %"},
        {80, 1, "1"},       {81, 7, "7"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(testing::Message() << t.id << " = " << t.value);
        EXPECT_EQ(group.GetValueText(&device, group.GetParam(t.id), t.value), t.text);
    }
    const struct { int32_t id, minimum, maximum; } ranges[] = {
        {0, -100, 0}, {3, 0, 250}, {46, -8192, 8191}, {77, -8192, 8191}, {8, 0, 100}, {79, -100, 0}, {80, 0, 1},
        {81, 0, 7},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(group.GetParamMin(&device, r.id), r.minimum);
        EXPECT_EQ(group.GetParamMax(&device, r.id), r.maximum);
    }
}

class RutileEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupRutile>(TYPE, GROUP), std::make_unique<AlgoRutileBall>(1, TYPE, GROUP));
        rutile = static_cast<AlgoRutileBall*>(editor.get());
        Show(true);
    }
    void Show(bool shown)
    {
        enginePage->SetActive(!shown);
        enginePage->SetActive(shown);
    }
    // A value that reaches the editor as the device's changes do.
    void Change(int32_t id, int32_t value)
    {
        device->ChangeParamValue(TYPE, GROUP, id, value);
        device->DistributeChangedParams();
    }
    void Select(int32_t source) { Change(R::SOURCE_SELECT, source); }
    PositionViewBall& View() { return rutile->View().View(); }

    AlgoRutileBall* rutile = nullptr;
};

TEST_F(RutileEditorTest, FaderPagesShowOneSourceEach)
{
    EXPECT_EQ(editor->m_FaderPageCount, 9);
    for (int32_t p = 1; p <= 8; ++p) {
        const int32_t b = 10 * (p - 1);
        CheckPage(p, {b, b + 8, b + 9, b + 6, b + 7, FADER_NONE});
    }
}

// Fader Link puts the selected source's sub-page on the faders; its empty sixth entry answers
// true with id -1 of the editor's own group, which the device turns into no parameter at all.
TEST_F(RutileEditorTest, SubPageFollowsTheSelectedSource)
{
    rutile->Notify(NOTIFY_ACTIVATED, &rutile->FaderLink(), 0);
    ASSERT_EQ(editor->m_FaderSubPage, 0);
    EXPECT_TRUE(rutile->FaderLink().IsSelected());
    for (int32_t s : {2, 0, 7}) {
        SCOPED_TRACE(testing::Message() << "source " << s + 1);
        Select(s);
        const int32_t b = 10 * s;
        const int32_t want[] = {b, b + 8, b + 9, b + 6, b + 7, -1};
        for (int fader = 0; fader < FADER_COUNT; ++fader) {
            ParamAddress address;
            EXPECT_TRUE(editor->GetFaderParam(fader, address)) << fader;
            EXPECT_EQ(address, (ParamAddress{TYPE, GROUP, want[fader]})) << fader;
        }
        EXPECT_EQ(task->GetFaderAssign(0).address, (ParamAddress{TYPE, GROUP, b})) << "the faders followed";
        EXPECT_EQ(device->GetFaderField(5)->GetParam(), nullptr);
        EXPECT_FALSE(task->GetFaderAssign(5).IsDeviceParam());
    }
    rutile->Notify(NOTIFY_ACTIVATED, &rutile->FaderLink(), 0);
    EXPECT_EQ(editor->m_FaderSubPage, -1);
    EXPECT_FALSE(rutile->FaderLink().IsSelected());
}

// Id -1 is an editor's "no parameter": neither a read nor a write of it reaches the mirror or the wire.
TEST_F(RutileEditorTest, IdMinusOneNeverReachesTheMirrorOrTheDevice)
{
    rutile->Notify(NOTIFY_ACTIVATED, &rutile->FaderLink(), 0);
    ParamAddress address;
    ASSERT_TRUE(editor->GetFaderParam(5, address));
    ASSERT_EQ(address.id, -1);
    const size_t sent = task->sent.size();
    const int stores = task->stores;
    device->ChangeParamValue(address.type, address.group, address.id, 5);
    Move(5, 224);
    {
        Mutex::Key key(task->GetMutex());
        task->ChangeParamValue(address.type, address.group, address.id, 7, 0x3F);
    }
    EXPECT_EQ(task->sent.size(), sent);
    EXPECT_EQ(task->stores, stores);
    EXPECT_EQ(device->GetParamValue(address.type, address.group, address.id), 0);
}

TEST_F(RutileEditorTest, MainPageShowsTheSelectedSourceOnly)
{
    for (int32_t s : {0, 3, 7}) {
        Select(s);
        for (int k = 0; k < R::SOURCES; ++k)
            EXPECT_EQ(rutile->Main().Source(k).IsVisible(), k == s) << "selected " << s << ", sub-page " << k;
        EXPECT_TRUE(rutile->Select(s).IsLit());
    }
}

// A press inside the square sends the selected source's X and Y; a drag beyond it sends the edge.
TEST_F(RutileEditorTest, PressesAndDragsSendTheSelectedSourcesPosition)
{
    Select(2);
    PositionViewBall& view = View();
    const int32_t l = view.Left(), t = PositionViewBall::TOP, e = PositionViewBall::EDGE;
    EXPECT_EQ(l, (340 - 261) / 2);
    const struct { const char* name; int32_t x, y, wantX, wantY; } moves[] = {
        {"the centre", l + 130, t + 130, -1, -1},
        {"top left", l, t, -8192, 8191},
        {"bottom right", l + e - 1, t + e - 1, 8191, -8192},
        {"dragged past the left and the top", l - 40, t - 40, -8192, 8191},
        {"dragged past the right and the bottom", l + e + 40, t + e + 40, 8191, -8192},
        {"back inside", l + 65, t + 195, -4097, -4097},
    };
    view.OnLButtonDown(0, l + 130, t + 130);
    ASSERT_TRUE(view.IsDragging());
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        view.OnMouseMove(0, m.x, m.y);
        EXPECT_EQ(Value(R::Of(2, R::X)), m.wantX);
        EXPECT_EQ(Value(R::Of(2, R::Y)), m.wantY);
        const std::optional<algotest::SentParam> y = algotest::ReadParamMessage(task->sent.back());
        ASSERT_TRUE(y.has_value());
        EXPECT_EQ(y->id, R::Of(2, R::Y));
        EXPECT_EQ(y->value, m.wantY);
    }
    EXPECT_EQ(Value(R::Of(0, R::X)), 0) << "another source moved";
    view.OnLButtonUp(0, l, t);
    view.OnCaptureLost();
    EXPECT_FALSE(view.IsDragging());

    const size_t sent = task->sent.size();
    view.OnLButtonDown(0, l - 1, t + 10);
    view.OnMouseMove(0, l + 10, t + 10);
    EXPECT_FALSE(view.IsDragging()) << "a press outside the square starts no drag";
    EXPECT_EQ(task->sent.size(), sent);
}

// A drag released over the grab switch ends there, though the switch takes the release from the
// top of the tree: the pointer moving on afterwards moves nothing, and the next press reaches the switch.
TEST_F(RutileEditorTest, ADragReleasedOverTheGrabSwitchEnds)
{
    rutile->Notify(NOTIFY_ACTIVATED, &rutile->View().Tab(), 0);
    EnableJoystick();
    Grab(0);
    PositionViewBall& view = View();
    view.Tick(1, 100);
    ButtonBall& grab = view.GrabSwitch();
    ASSERT_TRUE(grab.IsVisible());
    Select(2);

    PressAt(view, view.Left() + 130, PositionViewBall::TOP + 130);
    ASSERT_TRUE(view.IsDragging());
    ReleaseAt(grab, 5, 5);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(AtTop(view, 0, 0).top->GetCaptured(), nullptr);

    const size_t sent = task->sent.size();
    MoveTo(view, view.Left() + 10, PositionViewBall::TOP + 10);
    EXPECT_EQ(task->sent.size(), sent) << "no button held: the pointer moves nothing";

    const uint8_t before = host.joystick.grabSwitch;
    PressAt(grab, 5, 5);
    ReleaseAt(grab, 5, 5);
    EXPECT_NE(host.joystick.grabSwitch, before) << "the next press is not eaten";
}

TEST_F(RutileEditorTest, JoystickMovesTheSelectedSourceOnlyWhileGrabbedAndShown)
{
    EnableJoystick();
    Select(1);
    ASSERT_FALSE(task->GetJoystickAssignCopy().IsNone());

    Stick({{80, 127}, {81, 0}});
    EXPECT_EQ(Value(R::Of(1, R::X)), 0) << "not grabbed";

    Grab(1);
    Stick({{80, 127}, {81, 1}});
    EXPECT_EQ(Value(R::Of(1, R::X)), 8191);
    EXPECT_EQ(Value(R::Of(1, R::Y)), -8192);
    EXPECT_EQ(Value(R::Of(0, R::X)), 0);

    // Selecting source 3 releases the grab: the stick moves nothing until grabbed again.
    Select(2);
    EXPECT_EQ(host.joystick.grabSwitch, 0);
    Stick({{80, 64}});
    EXPECT_EQ(Value(R::Of(2, R::X)), 0);
    Grab(1);
    Stick({{80, 1}, {81, 127}});
    EXPECT_EQ(Value(R::Of(2, R::X)), -8192);
    EXPECT_EQ(Value(R::Of(2, R::Y)), 8191);
    EXPECT_EQ(Value(R::Of(1, R::X)), 8191) << "the former source stayed";

    // Hidden: no assignment, no grab, no sub-page; grabbing again moves nothing.
    rutile->Notify(NOTIFY_ACTIVATED, &rutile->FaderLink(), 0);
    Show(false);
    EXPECT_TRUE(task->GetJoystickAssignCopy().IsNone());
    EXPECT_EQ(host.joystick.grabSwitch, 0);
    EXPECT_EQ(editor->m_FaderSubPage, -1);
    Grab(1);
    Stick({{80, 64}, {81, 64}});
    EXPECT_EQ(Value(R::Of(2, R::X)), -8192);

    // Shown again: the selected source is assigned and the grab released.
    Show(true);
    EXPECT_EQ(host.joystick.grabSwitch, 0);
    const JoystickAssign assign = task->GetJoystickAssignCopy();
    EXPECT_EQ(assign.xId, R::Of(2, R::X));
    EXPECT_EQ(assign.yId, R::Of(2, R::Y));
}

TEST_F(RutileEditorTest, SelectButtonsReleaseTheGrabOnlyWhenTheySelectAnotherSource)
{
    Select(4);
    Grab(1);
    deviceHost.switches.clear();
    const size_t sent = task->sent.size();
    rutile->Select(4).Notify(NOTIFY_ACTIVATED, &rutile->Select(4), 0);
    EXPECT_EQ(task->sent.size(), sent) << "the lit button sends nothing";
    EXPECT_EQ(host.joystick.grabSwitch, 1);
    EXPECT_TRUE(deviceHost.switches.empty());

    rutile->Select(6).Notify(NOTIFY_ACTIVATED, &rutile->Select(6), 0);
    EXPECT_EQ(Value(R::SOURCE_SELECT), 6);
    EXPECT_EQ(host.joystick.grabSwitch, 0);
    ASSERT_FALSE(deviceHost.switches.empty());
    EXPECT_EQ(deviceHost.switches.front(), 0);
}

// The view's joystick part: the square moves right of the switch's strip while the joystick is
// enabled, the switch shows and toggles the grab, and a counter change refreshes on the next tick.
TEST_F(RutileEditorTest, ViewFollowsTheJoystickSetupAndItsGrabSwitch)
{
    rutile->Notify(NOTIFY_ACTIVATED, &rutile->View().Tab(), 0);
    PositionViewBall& view = View();
    EXPECT_FALSE(view.GrabSwitch().IsVisible());
    const int32_t left = view.Left();

    EnableJoystick();
    Grab(0);
    view.Tick(1, 100);
    EXPECT_EQ(view.Left(), left + 30);
    EXPECT_TRUE(view.GrabSwitch().IsVisible());
    EXPECT_FALSE(view.GrabSwitch().IsSelected());

    view.Notify(NOTIFY_ACTIVATED, &view.GrabSwitch(), 0);
    EXPECT_EQ(host.joystick.grabSwitch, 1);
    EXPECT_TRUE(view.GrabSwitch().IsSelected());

    Grab(0);   // the joystick's own grab controller
    view.Tick(2, 200);
    EXPECT_FALSE(view.GrabSwitch().IsSelected());
    EXPECT_EQ(view.JoystickCopy().changeCount, host.joystick.changeCount);
}

}  // namespace

}  // namespace AlgoRutileBallTestLocal
