// The System-Exclusive unit task (the Wren's and the Gannet's records) fed with an arbitrary MIDI stream: every
// handler (edit presets, bank answers, headers, range ends, preset and media results, parameter
// values, meters), the request stages they move and the mirror's address map run on what arrives.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/gannet_egret/GannetSyncTask.h"
#include "units/wren_finch/WrenSyncTask.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One task for the whole run: what an input leaves (stage, directory, meters) is where the
    // next one starts, as on a live link.
    struct Unit {
        Unit()
            : wrenBall(DEVICE_WREN, 0, "0007_Wren"),
              gannetBall(DEVICE_GANNET, 1, "0008_Gannet"),
              wren(&wrenBall),
              gannet(&gannetBall)
        {
        }
        DeviceBaseBall wrenBall;
        DeviceBaseBall gannetBall;
        WrenSyncTask wren;
        GannetSyncTask gannet;
    };
    static Unit* unit = new Unit;
    for (SysExUnitTask* each : {static_cast<SysExUnitTask*>(&unit->wren), static_cast<SysExUnitTask*>(&unit->gannet)}) {
        SysExUnitTask& task = *each;
        // The first byte: bit 0 restarts the stages first, bit 1 runs a linked step after, bits 2..7
        // move the task's time on (tens of milliseconds) for the ballistics and the retries.
        const uint8_t control = data[0];
        {
            Mutex::Key key(task.GetMutex());
            task.SetNow(static_cast<uint32_t>(control >> 2) * 40u);
            if (control & 1) {
                task.RequestResync();
                task.SyncStep();
            }
            task.ParseMidi(data + 1, static_cast<int>(size - 1));
            if (control & 2)
                task.SyncStep();
            task.RunMeterBallistics();
        }
        std::vector<ParamAddress> changes;
        task.TakeParamChanges(changes);
        for (const ParamAddress& a : changes) {
            int32_t value = 0;
            task.PeekParamValue(a.type, a.group, a.id, value);
            task.GetParamValueLocked(a.type, a.group, a.id);
        }
        BankInfo bank;
        PresetHeader header;
        for (int kind = 0; kind < 2; ++kind)
            for (int i = 0; task.CopyBankInfo(kind, i, bank); ++i)
                task.GetPresetHeader(kind, bank.GetNumber(), 0, header);
        for (int kind = 0; kind < 9; ++kind)
            for (int index = -1; index < 9; ++index) {
                task.GetMeterValue(kind, index);
                task.GetMeterChangeCount(kind, index);
            }
    }
    return 0;
}
