// The frame's synchronisation task fed with an arbitrary MIDI stream: every System Exclusive
// handler of the frame (data blocks, parameter dumps, bank information, media results, engine
// reports, meter messages) and the parameter mirror's address map run on what arrives.
#include "device/DeviceBaseBall.h"
#include "mainframe/SyncTask.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the edition: model byte, power-status rules.
    // One task per edition for the whole run (making one costs more than most inputs): what an
    // input leaves in the mirror is the state the next one starts from, as on a live link.
    struct Frame {
        explicit Frame(int32_t type) : ball(type, 0, "Frame"), task(&ball) {}
        DeviceBaseBall ball;
        SyncTask task;
    };
    static Frame* frames[] = {new Frame(2), new Frame(6), new Frame(8), new Frame(12)};
    SyncTask& task = frames[data[0] & 3]->task;
    {
        Mutex::Key key(task.GetMutex());
        task.ParseMidi(data + 1, static_cast<int>(size - 1));
    }
    std::vector<ParamAddress> changes;
    task.TakeParamChanges(changes);
    for (const ParamAddress& a : changes) {
        int32_t value = 0;
        task.PeekParamValue(a.type, a.group, a.id, value);
        task.GetParamValueLocked(a.type, a.group, a.id);
    }
    char text[32];
    task.GetIpAddressText(text, sizeof text);
    for (int kind = 0; kind < 16; ++kind)
        task.GetMeterValue(kind, 0);
    return 0;
}
