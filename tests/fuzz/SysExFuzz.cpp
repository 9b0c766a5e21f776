// The MIDI byte-stream parser and the System Exclusive dispatcher of the synchronisation task base,
// fed with arbitrary bytes: the parameter dump handler, the joystick mapping, the fader repositioning
// and the packed-binary decoder all run on what arrives.
#include "comm/sync/SyncBaseTask.h"
#include "comm/sync/SyncHost.h"
#include "comm/sync/SyncOwner.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

namespace {

class Host : public SyncHost {
public:
    // Only positions whose bit is set in the mask are held to FADER_MAX; the others may hold
    // anything.
    void MoveFaders(const SyncOwner*, const FaderFrame& frame) override
    {
        for (int i = 0; i < FADER_COUNT; ++i) {
            if ((frame.mask & (1u << i)) && frame.position[i] > FADER_MAX)
                __builtin_trap();
        }
    }
    bool ReadFaders(const SyncOwner*, FaderState&) override { return false; }
    Event* GetFaderEvent() override { return nullptr; }
    uint32_t GetJoystickSetupChangeCount() override { return 1; }
    void GetJoystickSetup(int, JoystickSetup& setup) override
    {
        setup.enabled = 1;
        setup.slot = 0;
        setup.channel = 0;
    }
    void GetJoystickState(int, JoystickState& state) override { state = m_state; }
    // Both writers raise changeCount, which GetJoystickState hands out with the position, so a
    // change shows even when x and y stay the same.
    void SetJoystickPosition(int, const JoystickState& state) override
    {
        m_state.x = state.x;
        m_state.y = state.y;
        m_state.grabSwitch = state.grabSwitch;
        ++m_state.changeCount;
    }
    void MoveJoystick(int, int16_t x, int16_t y, bool flipSwitch) override
    {
        m_state.x = x;
        m_state.y = y;
        if (flipSwitch)
            m_state.grabSwitch = m_state.grabSwitch ? 0 : 1;
        ++m_state.changeCount;
    }
    void PostParamRefresh() override {}

private:
    JoystickState m_state;
};

class Owner : public SyncOwner {
public:
    int32_t GetSlotIndex() const override { return 0; }
    // An odd id of type 1 gets 7 as its third field and everything else gets -1. The joystick set
    // up below therefore meets both cases, x with id 3 and y with id 4.
    bool GetParamScale(uint8_t type, uint8_t, int32_t id, SyncParamScale& scale) override
    {
        scale = { -8192, 8191, (type == 1 && id % 2) ? 7 : -1 };
        return true;
    }
    int32_t ParamValueToIndex(uint8_t, uint8_t, int32_t, int32_t value) override { return value; }
    int32_t ParamIndexToValue(uint8_t, uint8_t, int32_t, int32_t index) override { return index; }
};

class Task : public SyncBaseTask {
public:
    explicit Task(Owner* owner) : SyncBaseTask(owner) { SetSysExAddress(0x10, SysEx::MODEL_WREN); }
    // Nothing leaves the process: a message must be framed by F0 and F7 and be at least 8 bytes
    // long, and is then reported as sent.
    bool SendMidi(const uint8_t* bytes, int length) override
    {
        if (length < 8 || bytes[0] != 0xF0 || bytes[length - 1] != 0xF7)
            __builtin_trap();
        return true;
    }
    // An address that was never set reads 0 and is not added to the map.
    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override
    {
        const auto it = m_mirror.find({ type, group, id });
        return it == m_mirror.end() ? 0 : it->second;
    }
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override
    {
        // These are the limits GetParamScale hands out, so a value that escapes the scaling stops
        // the run here.
        if (id < 0 || id > 255 || value < -8192 || value > 8191)
            __builtin_trap();
        m_mirror[{ type, group, id }] = value;
    }

protected:
    void ParseSysExPresetData(const uint8_t* message, int length) override
    {
        // Packed binary after offset 10, as a bank dump carries it.
        if (length > 11) {
            uint8_t out[5000];
            // The packed part starts at offset 10 and leaves out the last byte: a message of 30
            // bytes passes 19 packed bytes and asks for 9. Counts above the buffer's 5000 are
            // skipped.
            const int count = (length - 12) / 2;
            if (count <= static_cast<int>(sizeof out))
                UnpackSysExBinary(out, count, message + 10, length - 11);
        }
    }

private:
    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> m_mirror;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The host and its joystick state last across inputs, while the owner, the task and its mirror
    // start afresh.
    static Host host;
    SyncHost::Install(&host);
    Owner owner;
    Task task(&owner);
    for (int i = 0; i < FADER_COUNT; ++i) {
        FaderAssignment a;
        // Types alternate and ids step by 40, so fader 1 gets type 1, id 40 and window 5.
        a.address = { static_cast<uint8_t>(i % 2), 0, i * 40 };
        a.window = static_cast<int16_t>(i * 5);
        task.SetFaderAssign(i, a);
    }
    task.ApplyFaderAssigns();
    JoystickAssign assign;
    assign.type = 1;
    assign.group = 0;
    assign.xId = 3;
    assign.yId = 4;
    task.SetJoystickAssign(0, &assign);
    // The key is held until the function returns and goes before the task whose mutex it uses.
    Mutex::Key key(task.GetMutex());
    task.RefreshJoystickSetup();
    // Split the input in two feeds so that messages also straddle calls.
    const size_t half = size / 2;
    // An input of 7 bytes is fed as 3 and then 4; one of a single byte as 0 and then 1.
    task.ParseMidi(data, static_cast<int>(half));
    task.ParseMidi(data + half, static_cast<int>(size - half));
    task.PollJoystick();
    return 0;
}
