// Replies of a Heron unit through its task's read buffers: read replies, bank information, preset
// headers and meter blocks, in whatever stage of the start-up reading the first input bytes pick
// (byte 0: stage, byte 1: step, bit 7 of byte 2: the meter buffer, its low bits the unit's
// layouts). The rest are big-endian words. Nothing may be read or written outside a message, the
// store or the directory.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "units/heron/HeronSyncTask.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

class QuietLog : public SysLogSink {
public:
    void WriteLine(const char*) override {}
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
    static QuietLog quiet;
    SysLog::Install(&quiet);
    static DeviceBaseBall ball(DEVICE_HERON, 0, "Hv_Heron Fuzz");
    if (size < 3)
        return 0;
    std::vector<uint32_t> words;
    for (size_t i = 3; i + 4 <= size; i += 4)
        words.push_back(uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 | data[i + 3]);
    FuzzTask task(&ball);
    task.Feed(words, (data[2] & 0x80) != 0, data[0] % (HeronSyncTask::REQ_DONE + 1), data[1] % 70, data[2] & 1,
              (data[2] >> 1) % 3);
    return 0;
}
