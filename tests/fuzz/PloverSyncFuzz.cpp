// Replies of a Plover unit, then of an Ibis, a Kestrel and an Osprey unit, through their tasks' read
// buffers: read replies, bank information, preset headers, meter blocks and the program and
// short-term-over reports, in whatever stage of the start-up reading the first input bytes pick
// (byte 0: stage, byte 1: step, bit 7 of byte 2: the meter buffer, its low bits the unit's version
// words). The rest are big-endian words; then a Plover history request runs its reads, the Ibis's
// and the Osprey's preset and bank commands go out, and the Kestrel's radar history and block
// changes. Nothing may be read or written outside a message, the store or the directory.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/ibis/IbisSyncTask.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/osprey/OspreySyncTask.h"
#include "units/plover/PloverSyncTask.h"

#include "tests/fuzz/FourEngineFuzzKit.h"
#include "tests/fuzz/FuzzWords.h"

#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzwords::QuietLog quiet;
    SysLog::Install(&quiet);
    static DeviceBaseBall ball(DEVICE_PLOVER, 0, "Hv_Plover Fuzz");
    static DeviceBaseBall ibisBall(DEVICE_IBIS, 0, "Hv_Ibis Fuzz");
    static DeviceBaseBall kestrelBall(DEVICE_KESTREL, 0, "Hv_Kestrel Fuzz");
    static DeviceBaseBall ospreyBall(DEVICE_OSPREY, 0, "Hv_Osprey Fuzz");
    if (size < 3)
        return 0;
    const std::vector<uint32_t> words = fuzzwords::BigEndianWords(data, size, 3);
    fourenginefuzz::Feeder<PloverSyncTask> task(&ball);
    static fourenginefuzz::Sink sink;
    task.SetReportSink(&sink);
    const int32_t controls[] = {4, 3, 5, 0};
    const int32_t statuses[] = {3, 2, 4, 0};
    task.Feed(words, (data[2] & 0x80) != 0, data[0] % (PloverSyncTask::REQ_DONE + 1), data[1] % 70, controls[data[2] & 3],
              statuses[(data[2] >> 2) & 3]);
    task.RequestRadarHistory(5 + (data[0] & 1), data[1] * 3 % 400, 1 + data[2] * 5);

    fourenginefuzz::Feeder<IbisSyncTask> ibis(&ibisBall);
    const int32_t ibisControls[] = {4, 5, 0, -1};
    const int32_t ibisStatuses[] = {3, 2, 0, 1};
    ibis.Feed(words, (data[2] & 0x80) != 0, data[0] % (IbisSyncTask::REQ_DONE + 1), data[1] % 70, ibisControls[data[2] & 3],
              ibisStatuses[(data[2] >> 2) & 3]);
    ibis.UIPresetCommand(data[0] % 7, data[1], data[2] * 3, data[0] % 4);
    ibis.UIBankCommand(32 - (data[1] & 1), data[0] % 7, data[2], 3 + data[1] % 6, "Fuzz");

    // The Kestrel's version words pick its layouts: control 51, 53, 54 or none; status 17, 21, 24 or none.
    fourenginefuzz::Feeder<KestrelSyncTask> kestrel(&kestrelBall);
    const int32_t kestrelControls[] = {54, 51, 53, 0};
    const int32_t kestrelStatuses[] = {24, 17, 21, 0};
    kestrel.Feed(words, (data[2] & 0x80) != 0, data[0] % (KestrelSyncTask::REQ_DONE + 1), data[1] % 70,
                 kestrelControls[data[2] & 3], kestrelStatuses[(data[2] >> 2) & 3]);
    kestrel.RequestGaugeRadarHistoryLocked(static_cast<uint8_t>(5 + (data[0] & 1)), data[1] * 3 % 400, 1 + data[2] * 5);
    const int32_t block[] = {static_cast<int32_t>(data[0]), static_cast<int32_t>(data[1]), static_cast<int32_t>(data[2])};
    kestrel.ChangeParamBlock(static_cast<uint8_t>(data[0] % 11), data[1] % 10, 600 + data[2] * 5, 602 + data[2] * 5, block);
    kestrel.UIPresetCommand(data[0] % 8, data[1], data[2] * 3, data[0] % 4);
    kestrel.UIBankCommand(32 - (data[1] & 1), data[0] % 8, data[2], 3 + data[1] % 6, "Fuzz");

    // The Osprey's version words pick numbering 0 (1), 1 (2) or a conflict.
    fourenginefuzz::Feeder<OspreySyncTask> osprey(&ospreyBall);
    const int32_t ospreyVersions[] = {2, 1, 3, 0};
    osprey.Feed(words, (data[2] & 0x80) != 0, data[0] % (OspreySyncTask::REQ_DONE + 1), data[1] % 70, ospreyVersions[data[2] & 3],
                ospreyVersions[(data[2] >> 2) & 3]);
    osprey.UIPresetCommand(data[0] % 6, data[1], data[2] * 3, data[0] % 4);
    osprey.UIBankCommand(32 - (data[1] & 1), data[0] % 6, data[2], 3 + data[1] % 6, "Fuzz");
    osprey.ResetMeterHolds();
    return 0;
}
