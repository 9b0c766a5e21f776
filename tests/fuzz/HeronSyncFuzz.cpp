// Replies of a Heron unit through its task's read buffers: read replies, bank information, preset
// headers, meter blocks and the program and short-term-over reports, in whatever stage of the start-up reading the first input bytes pick
// (byte 0: stage, byte 1: step, bit 7 of byte 2: the meter buffer, its low bits the unit's
// layouts). The rest are big-endian words. Nothing may be read or written outside a message, the
// store or the directory.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "units/heron/HeronSyncTask.h"

#include "tests/fuzz/FourEngineFuzzKit.h"
#include "tests/fuzz/FuzzWords.h"

#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzwords::QuietLog quiet;
    SysLog::Install(&quiet);
    static DeviceBaseBall ball(DEVICE_HERON, 0, "Hv_Heron Fuzz");
    if (size < 3)
        return 0;
    const std::vector<uint32_t> words = fuzzwords::BigEndianWords(data, size, 3);
    fourenginefuzz::Feeder<HeronSyncTask> task(&ball);
    static fourenginefuzz::Sink sink;
    task.SetReportSink(&sink);
    task.Feed(words, (data[2] & 0x80) != 0, data[0] % (HeronSyncTask::REQ_DONE + 1), data[1] % 70, (data[2] & 1) == 0 ? 38 : 40,
              (data[2] >> 1) % 3 == 0 ? 36 : (data[2] >> 1) % 3 == 1 ? 39 : 40);
    return 0;
}
