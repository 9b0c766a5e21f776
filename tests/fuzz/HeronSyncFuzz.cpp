// Replies of a Heron unit through its task's read buffers: read replies, bank information, preset
// headers, meter blocks and the program and short-term-over reports, in whatever stage of the start-up reading the first input bytes pick
// (byte 0: stage, byte 1: step, bit 7 of byte 2: the meter buffer, its low bits the unit's
// layouts). The rest are big-endian words. Nothing may be read or written outside a message, the
// store or the directory.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetReportSink.h"
#include "units/heron/HeronSyncTask.h"

#include "tests/fuzz/FuzzWords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

// Reads every byte it is handed, so a record built from outside a message shows.
class FuzzSink : public AvocetReportSink {
public:
    void SetProgramReport(int engine, uint16_t value, std::span<const uint8_t, PROGRAM_REPORT_BYTES> report) override
    {
        Sum(engine, value, report);
    }
    void SetShortTermOverRecord(int engine, uint16_t value, std::span<const uint8_t, SHORT_TERM_OVER_BYTES> record) override
    {
        Sum(engine, value, record);
    }
    uint32_t sum = 0;

private:
    void Sum(int engine, uint16_t value, std::span<const uint8_t> bytes)
    {
        sum += static_cast<uint32_t>(engine) + value;
        for (const uint8_t b : bytes)
            sum += b;
    }
};

class FuzzTask : public HeronSyncTask {
public:
    using HeronSyncTask::HeronSyncTask;

    void Feed(std::span<const uint32_t> words, bool meter, int32_t stage, int32_t step, int control, int status)
    {
        Mutex::Key key(GetMutex());
        m_requestStage = stage;
        m_requestStep = step;
        SetParamValue(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, 0, control == 0 ? 38 : 40);
        SetParamValue(PRESET_SYSTEM, SYSTEMGROUP_GENERAL, 2000, status == 0 ? 36 : status == 1 ? 39 : 40);
        while (!words.empty()) {
            const uint32_t taken = meter ? AppendHvMsgMeterWords(words) : AppendHvMsgWords(words);
            if (meter)
                ParseHvMsgMeterData();
            else
                ParseHvMsgData();
            if (taken == 0)
                break;
            words = words.subspan(taken);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzwords::QuietLog quiet;
    SysLog::Install(&quiet);
    static DeviceBaseBall ball(DEVICE_HERON, 0, "Hv_Heron Fuzz");
    if (size < 3)
        return 0;
    const std::vector<uint32_t> words = fuzzwords::BigEndianWords(data, size, 3);
    FuzzTask task(&ball);
    static FuzzSink sink;
    task.SetReportSink(&sink);
    task.Feed(words, (data[2] & 0x80) != 0, data[0] % (HeronSyncTask::REQ_DONE + 1), data[1] % 70, data[2] & 1,
              (data[2] >> 1) % 3);
    return 0;
}
