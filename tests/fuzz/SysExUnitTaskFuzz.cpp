// The System-Exclusive unit task (the Wren's, the Gannet's, the Finch's and the Egret's records) fed with
// an arbitrary MIDI stream: every handler (edit presets, bank answers, headers, range ends, preset and
// media results, parameter values, meters), the request stages they move and the mirror's address map
// run on what arrives; the Finch grabs a binary file and the Egret downloads its loudness log all the
// while, so their blocks, the log's header and its text are decoded and written too.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/gannet_egret/GannetSyncTask.h"
#include "units/wren_finch/FinchSyncTask.h"
#include "units/wren_finch/WrenSyncTask.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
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
              finchBall(DEVICE_FINCH, 2, "0009_Finch"),
              egretBall(DEVICE_EGRET, 3, "0010_Egret"),
              wren(&wrenBall),
              gannet(&gannetBall),
              finch(&finchBall),
              egret(&egretBall),
              grab("/tmp/helm_fuzz_finch_grab_" + std::to_string(getpid()) + ".bin"),
              log("/tmp/helm_fuzz_egret_log_" + std::to_string(getpid()) + ".txt")
        {
            egret.SetCalendar([] { return int64_t{1765700000}; });
        }
        DeviceBaseBall wrenBall;
        DeviceBaseBall gannetBall;
        DeviceBaseBall finchBall;
        DeviceBaseBall egretBall;
        WrenSyncTask wren;
        GannetSyncTask gannet;
        FinchSyncTask finch;
        EgretSyncTask egret;
        std::string grab;
        std::string log;
    };
    static Unit* unit = [] {
        // The grab still under way at exit leaves its partial file.
        std::atexit([] {
            std::remove((unit->grab + ".tmp").c_str());
            std::remove((unit->log + ".tmp").c_str());
            std::remove(unit->log.c_str());
        });
        return new Unit;
    }();
    {
        Mutex::Key key(unit->finch.GetMutex());
        SyncTransfer& transfer = unit->finch.GetTransfer();
        if (!transfer.IsActive()) {
            transfer.StartReceiveToFile(SysExUnitRecord::RAW_KIND, 1, 4, unit->grab.c_str(), true);
            transfer.SetResult(2, 0);   // under way at once, as after its request
        }
    }
    {
        Mutex::Key key(unit->egret.GetMutex());
        SyncTransfer& transfer = unit->egret.GetTransfer();
        if (!transfer.IsActive()) {
            transfer.StartReceiveToFile(EgretSyncTask::LOG_KIND, 0, 1, unit->log.c_str(), false);
            transfer.SetResult(2, 0);
        }
    }
    for (SysExUnitTask* each : {static_cast<SysExUnitTask*>(&unit->wren), static_cast<SysExUnitTask*>(&unit->gannet),
                                static_cast<SysExUnitTask*>(&unit->finch), static_cast<SysExUnitTask*>(&unit->egret)}) {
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
