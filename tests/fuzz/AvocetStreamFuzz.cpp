// Word streams through the Avocet task's read buffers: appended in batches, cut into messages
// and dispatched by command id. The first input byte picks the buffer (bit 7: meter) and the
// batch size; the rest are big-endian words. Every message a handler gets must be whole and
// carry its own length.
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetSyncTask.h"

#include "tests/fuzz/FuzzWords.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

class StreamTask : public AvocetSyncTask {
public:
    using AvocetSyncTask::AvocetSyncTask;

    void Feed(std::span<const uint32_t> words, bool meter)
    {
        Mutex::Key key(GetMutex());
        while (!words.empty()) {
            const uint32_t taken = meter ? AppendHvMsgMeterWords(words) : AppendHvMsgWords(words);
            if (meter)
                ParseHvMsgMeterData();
            else
                ParseHvMsgData();
            words = words.subspan(taken);
        }
    }

    void ParseHvMsgCmdRspRead(std::span<const uint32_t> m) override { Check(m); }
    void ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> m) override { Check(m); }
    void ParseHvMsgCmdPresetHeader(std::span<const uint32_t> m) override { Check(m); }
    void ParseHvMsgMeterCmd(std::span<const uint32_t> m) override { Check(m); }
    void ParseHvMsgCmdProgramReport(std::span<const uint32_t> m) override { Check(m); }
    void ParseHvMsgCmdShortTermOver(std::span<const uint32_t> m) override { Check(m); }

private:
    static void Check(std::span<const uint32_t> m)
    {
        if (m.size() < 2 || m[1] != m.size() || m.size() > HVMSG_MAX_ITEMS)
            std::abort();
        volatile uint32_t sum = 0;
        for (const uint32_t w : m)
            sum = sum + w;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzwords::QuietLog quiet;
    SysLog::Install(&quiet);
    static DeviceBaseBall ball(DEVICE_HERON, 0, "Hv_Heron Fuzz");
    if (size < 1)
        return 0;
    const bool meter = data[0] & 0x80;
    const size_t batch = 1 + (data[0] & 0x7F) * 8;
    const std::vector<uint32_t> words = fuzzwords::BigEndianWords(data, size, 1);
    StreamTask task(&ball);
    for (size_t at = 0; at < words.size(); at += batch) {
        const size_t n = std::min(batch, words.size() - at);
        task.Feed(std::span<const uint32_t>(words.data() + at, n), meter);
    }
    return 0;
}
