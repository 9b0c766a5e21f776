#pragma once
// The fader harness every algorithm editor's fader maps go through: the editor attached to an
// engine of a small device ball whose faders follow the editor as a frame's do, over a mirror task
// whose fader moves come from a fake root. CheckPage walks one fader page: every fader names an
// existing parameter of the editor's group (or none, where the map says -1), the device hands the
// assignments to the task, and moving a fader to its ends sends the parameter's end values.
#include "comm/sync/FaderFrame.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "device/widgets/ParamButton.h"
#include "platform/winapi.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/FakeMirrorTask.h"
#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace algotest {

// What a frame's device ball does with an editor's faders, for one engine and one algorithm.
class EngineDevice : public DeviceBaseBall {
public:
    explicit EngineDevice(std::unique_ptr<ParamGroupBase> group, int32_t deviceType = 2, const char* name = "Hv_Frame")
        : DeviceBaseBall(deviceType, 0, name), m_group(std::move(group))
    {
    }

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        if (m_group && type == m_group->GetPresetType() && g == m_group->GetGroup())
            return m_group.get();
        for (const auto& other : others)
            if (type == other->GetPresetType() && g == other->GetGroup())
                return other.get();
        return nullptr;
    }
    const char* GetAlgorithmName(int32_t) override { return "Harness"; }
    void GetFaderParam(int fader, FaderAssignment& assignment) override
    {
        ParamAddress address;
        if (editor)
            editor->GetFaderParam(fader, address);
        assignment.address = address;
    }
    // As a frame registers the editor of engine e: name characters 0..31 of group 0, level
    // meters of module e + 2 from input id 0 and output id 8.
    void RegisterAlgoBall(AlgoBall* ball) override
    {
        ball->m_NameGroup = 0;
        ball->m_NameFirstId = 0;
        ball->m_NameLength = 32;
        ball->m_LevelMeterModule = static_cast<int16_t>(ball->m_EngineIndex + 2);
        ball->m_InMeterBase = 0;
        ball->m_OutMeterBase = 8;
    }
    // The frame's default of a fader: an id of the editor's own group, where one is set.
    void GetAlgoFaderParam(AlgoBall* ball, int fader, ParamAddress& address) override
    {
        const auto it = defaultIds.find(fader);
        if (ball && it != defaultIds.end())
            address = ParamAddress{ball->m_PresetType, ball->m_ParamGroup, it->second};
    }
    bool CheckFaderParam(FaderAssignment& assignment) override
    {
        return editor && editor->ValidateFaderParam(assignment.address);
    }

    void UpdateFaders(uint32_t mask) override
    {
        faderMasks.push_back(mask);
        DeviceBaseBall::UpdateFaders(mask);
    }

    void SendFaderAssignment(int fader, const FaderAssignment& assignment) override
    {
        sentFaders.push_back(fader);
        DeviceBaseBall::SendFaderAssignment(fader, assignment);
    }

    // The (type, group) pairs of the device's groups besides the engine's, for the mirror.
    virtual std::vector<std::pair<uint8_t, uint8_t>> OtherGroups() const { return {}; }

    ParamGroupBase* Group() { return m_group.get(); }
    AlgoBall* editor = nullptr;
    std::vector<std::unique_ptr<ParamGroupBase>> others;   // groups of the device besides the editor's
    std::vector<int> sentFaders;   // SendFaderAssignment calls, by fader
    std::vector<uint32_t> faderMasks;   // UpdateFaders calls, by mask
    std::map<int, int32_t> defaultIds;  // fader -> id of the frame's default; none: no parameter

private:
    std::unique_ptr<ParamGroupBase> m_group;
};

// The widgets of type W under `ball`, depth first in child order.
template <class W>
void CollectWidgets(UiBall* ball, std::vector<W*>& out)
{
    for (size_t i = 0; ball && i < ball->GetChildCount(); ++i) {
        if (auto* widget = dynamic_cast<W*>(ball->GetChild(i)))
            out.push_back(widget);
        CollectWidgets(ball->GetChild(i), out);
    }
}

// One message the task sent, read back from its bytes.
struct SentParam {
    uint8_t type = 0, group = 0;
    int32_t id = -1, value = 0;
};

inline std::optional<SentParam> ReadParamMessage(const FakeMirrorTask::Bytes& m)
{
    if (m.size() != 14 || m[0] != 0xF0 || m[6] != 0x22 || m[13] != 0xF7)
        return std::nullopt;
    SentParam p;
    p.type = m[7];
    p.group = m[8];
    p.id = ((m[9] & 1) << 7) | m[10];
    const int32_t raw = (m[11] << 7) | m[12];
    p.value = raw >= 0x2000 ? raw - 0x4000 : raw;   // 14 bits, signed
    return p;
}

// What AlgoFaderHarness::Fader answers for a fader without a parameter of the editor's group.
constexpr int32_t NO_FADER_PARAM = -2;

class AlgoFaderHarness : public KitTest {
protected:
    // Builds the device with `group`, its task and the editor under an engine page, selected.
    void Start(std::unique_ptr<ParamGroupBase> group, std::unique_ptr<AlgoBall> made)
    {
        const uint8_t type = group->GetPresetType(), number = group->GetGroup();
        device = MakeDevice(std::move(group));
        ASSERT_TRUE(device->Create(&root));
        device->SetVisible(true);
        auto owned = std::make_unique<FakeMirrorTask>(device.get());
        owned->WithGroup(type, number, mirrorIds);
        for (const auto& [otherType, otherGroup] : device->OtherGroups())
            owned->WithGroup(otherType, otherGroup, mirrorIds);
        // As the frame's task declares them: a store marks the parameters that follow it.
        if (auto* table = dynamic_cast<ParamTableGroup*>(device->Group()))
            EXPECT_TRUE(table->DeclareDependantsIn(owned->GetMirror()));
        for (auto& other : otherGroups) {
            owned->WithGroup(other->GetPresetType(), other->GetGroup(), mirrorIds);
            device->others.push_back(std::move(other));
        }
        otherGroups.clear();
        for (const auto& [id, value] : seeds)
            owned->Seed(type, number, id, value);
        task = owned.get();
        ASSERT_TRUE(device->StartSyncTask(std::move(owned)));
        enginePage = std::make_unique<FlipPageBall>();
        enginePage->AddPage(100, "Engine 1", 0, 0, SKIN_NORMAL, COLOR_FACE, UiRect(0, 62, 640, 502), device.get());
        enginePage->SetActive(true);
        editor = std::move(made);
        ASSERT_TRUE(editor->Attach(enginePage.get()));
        device->editor = editor.get();
    }
    // Drops the editor, the engine page and the device (Start may follow for another editor).
    void Stop()
    {
        if (device)
            device->editor = nullptr;
        editor.reset();
        enginePage.reset();
        if (device)
            device->Shutdown();
        device.reset();
        task = nullptr;
        host.moves.clear();
        host.pendingStates.clear();
    }
    void TearDown() override
    {
        Stop();
        KitTest::TearDown();
    }
    // The device the next Start builds around the engine's group.
    virtual std::unique_ptr<EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group)
    {
        return std::make_unique<EngineDevice>(std::move(group));
    }

    int32_t Value(int32_t id) { return task->GetParamValueLocked(Type(), Number(), id); }
    // Values the mirror holds, as if read from the device; no widget hears of them.
    void Set(const std::map<int32_t, int32_t>& values)
    {
        for (const auto& [id, value] : values)
            task->Seed(Type(), Number(), id, value);
    }
    // A value that reaches the editor as the device's changes do.
    void Change(int32_t id, int32_t value)
    {
        device->ChangeParamValue(Type(), Number(), id, value);
        device->DistributeChangedParams();
    }
    // The id of the editor's own parameter on `fader`; NO_FADER_PARAM when it has none of them.
    int32_t Fader(int fader)
    {
        ParamAddress address;
        editor->GetFaderParam(fader, address);
        return address.type == Type() && address.group == Number() ? address.id : NO_FADER_PARAM;
    }
    // Fader(0) .. Fader(5).
    std::array<int32_t, FADER_COUNT> Faders()
    {
        std::array<int32_t, FADER_COUNT> ids{};
        for (int fader = 0; fader < FADER_COUNT; ++fader)
            ids[static_cast<size_t>(fader)] = Fader(fader);
        return ids;
    }
    // What the device handed the task at the last re-evaluation, as Faders reads the editor.
    std::array<int32_t, FADER_COUNT> Assigned()
    {
        std::array<int32_t, FADER_COUNT> ids{};
        for (int fader = 0; fader < FADER_COUNT; ++fader) {
            const ParamAddress a = task->GetFaderAssign(fader).address;
            ids[static_cast<size_t>(fader)] = a.type == Type() && a.group == Number() ? a.id : NO_FADER_PARAM;
        }
        return ids;
    }
    // A press of a button or a tab, as its parent hears it.
    void Press(UiBall& button) { button.GetParent()->Notify(NOTIFY_ACTIVATED, &button, 0); }
    // The device reports `button`'s parameter off, then on: the button shows the kit's lit face
    // exactly while on.
    void CheckLitLook(ParamButton& button)
    {
        Param* param = button.GetParam();
        ASSERT_NE(param, nullptr);
        Change(param->GetId(), button.GetOffValue());
        EXPECT_FALSE(button.IsLit());
        EXPECT_EQ(button.ExplicitColor(), UiTheme::NO_COLOR);
        Change(param->GetId(), button.GetOnValue());
        EXPECT_TRUE(button.IsLit());
        EXPECT_EQ(button.ExplicitColor(), ParamButton::LIT_COLOR);
    }
    // Pointer events as the window delivers them: to the top of `ball`'s tree, with `ball`'s own
    // point carried up to the top's coordinates; the move comes first, as the pointer gets there.
    struct TopPoint {
        UiBall* top;
        int32_t x, y;
    };
    static TopPoint AtTop(UiBall& ball, int32_t x, int32_t y)
    {
        UiBall* b = &ball;
        for (; b->GetParent(); b = b->GetParent())
            b->PointToParent(x, y);
        return {b, x, y};
    }
    static void PressAt(UiBall& ball, int32_t x, int32_t y)
    {
        const TopPoint p = AtTop(ball, x, y);
        p.top->OnMouseMove(0, p.x, p.y);
        p.top->OnLButtonDown(MK_LBUTTON, p.x, p.y);
    }
    static void MoveTo(UiBall& ball, int32_t x, int32_t y)
    {
        const TopPoint p = AtTop(ball, x, y);
        p.top->OnMouseMove(MK_LBUTTON, p.x, p.y);
    }
    static void ReleaseAt(UiBall& ball, int32_t x, int32_t y)
    {
        const TopPoint p = AtTop(ball, x, y);
        p.top->OnMouseMove(MK_LBUTTON, p.x, p.y);
        p.top->OnLButtonUp(0, p.x, p.y);
    }
    uint8_t Type() { return device->Group()->GetPresetType(); }
    uint8_t Number() { return device->Group()->GetGroup(); }

    // Moves fader `fader` to `position` (0..224) as the root reports it to the task.
    void Move(int fader, uint8_t position)
    {
        FaderState state;
        state.moved = static_cast<uint8_t>(1u << fader);
        state.position[fader] = position;
        host.pendingStates.push_back(state);
        Mutex::Key key(task->GetMutex());
        task->PollFaders();
    }

    // The controller's MIDI joystick as the root keeps it: enabled, its grab switch, and Control
    // Changes on channel 0 that the task's thread reads and then polls.
    void EnableJoystick()
    {
        JoystickSetup setup;
        setup.enabled = 1;
        host.SetSetup(setup);
    }
    void Grab(uint8_t on)
    {
        JoystickState state = host.joystick;
        state.grabSwitch = on;
        host.SetJoystickPosition(0, state);
    }
    void Stick(std::vector<std::array<uint8_t, 2>> controls)
    {
        Mutex::Key key(task->GetMutex());
        task->RefreshJoystickSetup();
        task->PollJoystick();   // the grab as the root holds it now
        for (const auto& c : controls) {
            const uint8_t bytes[] = {0xB0, c[0], c[1]};
            task->ParseMidi(bytes, 3);
        }
        task->PollJoystick();
    }

    // The parameter's value at fader position 0 or 224: its list's ends, else its range's.
    int32_t EndValue(int32_t id, bool top)
    {
        ParamGroupBase* g = device->Group();
        const int32_t count = g->GetValueCount(id);
        if (count > 0)
            return g->IndexToValue(id, top ? count - 1 : 0);
        return top ? g->GetParamMax(device.get(), id) : g->GetParamMin(device.get(), id);
    }

    // Fader page `page` of the editor against the map's row `ids`.
    void CheckPage(int32_t page, const FaderRow& ids)
    {
        SCOPED_TRACE(testing::Message() << "fader page " << page);
        editor->SetFaderPage(page);
        ASSERT_EQ(editor->m_FaderPage, page);
        for (int fader = 0; fader < FADER_COUNT; ++fader) {
            SCOPED_TRACE(testing::Message() << "fader " << fader);
            const int32_t id = ids[static_cast<size_t>(fader)];
            ParamAddress address;
            const bool has = editor->GetFaderParam(fader, address);
            const FaderAssignment assigned = task->GetFaderAssign(fader);
            if (id < 0) {
                EXPECT_FALSE(has);
                EXPECT_FALSE(assigned.IsDeviceParam());
                continue;
            }
            ASSERT_TRUE(has);
            EXPECT_EQ(address, (ParamAddress{Type(), Number(), id}));
            ASSERT_NE(device->Group()->GetParam(id), nullptr) << "the map names no parameter of the group";
            EXPECT_EQ(assigned.address, address) << "the task was not given the assignment";
            EXPECT_EQ(device->GetFaderField(fader)->GetParam(), device->Group()->GetParam(id));

            int sends = 0;
            for (const bool top : {true, false, true}) {
                const int32_t before = Value(id);
                const size_t sent = task->sent.size();
                Move(fader, top ? 224 : 0);
                const int32_t want = EndValue(id, top);
                EXPECT_EQ(Value(id), want);
                if (want == before) {
                    EXPECT_EQ(task->sent.size(), sent);
                    continue;
                }
                ASSERT_EQ(task->sent.size(), sent + 1);
                ++sends;
                if (wideIds)
                    continue;
                const std::optional<SentParam> m = ReadParamMessage(task->sent.back());
                ASSERT_TRUE(m.has_value());
                EXPECT_EQ(m->type, Type());
                EXPECT_EQ(m->group, Number());
                EXPECT_EQ(m->id, id);
                EXPECT_EQ(m->value, want);
            }
            EXPECT_GE(sends, 2);
        }
    }

    // The editor's fader pages against an expectation file's `pages` (page -> row) and page
    // `count`: page 0 is the device's, every page walked by CheckPage, a page past the last held
    // to the last. For an editor that keeps every user override: page 1's second parameter put on
    // fader 0 of the last page stays there.
    void CheckFaderPages(int32_t count, const std::map<int32_t, FaderRow>& pages)
    {
        ASSERT_EQ(editor->m_FaderPageCount, count);
        ASSERT_EQ(pages.size(), static_cast<size_t>(count - 1));
        for (int fader = 0; fader < FADER_COUNT; ++fader) {
            ParamAddress address;
            EXPECT_FALSE(editor->GetFaderParam(fader, address)) << "page 0 is the device's";
            EXPECT_EQ(address, ParamAddress{}) << "page 0 leaves the address alone";
        }
        for (const auto& [page, ids] : pages)
            CheckPage(page, ids);
        CheckOverride(0, pages.begin()->second[1], pages.rbegin()->second[0]);
        editor->SetFaderPage(count + 3);
        EXPECT_EQ(editor->m_FaderPage, count - 1);
    }

    // The operator puts parameter `id` of the group on `fader` of the current page by hand: the
    // editor's validation keeps it (a validating editor rewrites it to `validated`), the task gets
    // it, re-evaluating that fader alone sends it alone; cleared, the page's `mapped` id is back.
    void CheckOverride(int fader, int32_t id, int32_t mapped, std::optional<ParamAddress> validated = std::nullopt)
    {
        SCOPED_TRACE(testing::Message() << "override of fader " << fader << " with id " << id);
        FaderAssignment chosen;
        chosen.address = ParamAddress{Type(), Number(), id};
        const ParamAddress want = validated.value_or(chosen.address);
        ParamAddress check = chosen.address;
        EXPECT_EQ(editor->ValidateFaderParam(check), validated.has_value());
        EXPECT_EQ(check, want);

        device->SetFaderOverride(fader, &chosen, DeviceBaseBall::FADER_STYLE_NORMAL);
        EXPECT_EQ(task->GetFaderAssign(fader).address, want);
        device->sentFaders.clear();
        device->UpdateFaders(1u << fader);
        EXPECT_EQ(device->sentFaders, std::vector<int>{fader});
        EXPECT_EQ(task->GetFaderAssign(fader).address, want);

        device->SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
        if (mapped < 0)
            EXPECT_FALSE(task->GetFaderAssign(fader).IsDeviceParam());
        else
            EXPECT_EQ(task->GetFaderAssign(fader).address, (ParamAddress{Type(), Number(), mapped}));
    }

    devtest::FakeDeviceHost deviceHost;
    synctest::FakeHost host;
    std::unique_ptr<EngineDevice> device;
    FakeMirrorTask* task = nullptr;   // owned by the device
    std::unique_ptr<FlipPageBall> enginePage;
    std::unique_ptr<AlgoBall> editor;
    std::map<int32_t, int32_t> seeds;   // values the next Start's mirror holds before the editor attaches
    std::vector<std::unique_ptr<ParamGroupBase>> otherGroups;   // the next Start's device holds these too
    int32_t mirrorIds = 256;   // ids 0 .. mirrorIds - 1 of each group in the next Start's mirror
    // A unit's ids and values outrun the frame message's 8 and 14 bits: CheckPage counts its
    // messages and reads the values from the mirror only.
    bool wideIds = false;
};

}  // namespace algotest
