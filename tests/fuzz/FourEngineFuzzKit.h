#pragma once
// What the fuzz targets of the unit links share: a sink that reads every report byte it is handed,
// and a task that takes a byte stream through its read buffers in a chosen stage.
#include "device/avocet/AvocetReportSink.h"
#include "device/avocet/AvocetEngineBlockTask.h"

#include <cstdint>
#include <span>

namespace fourenginefuzz {

// Reads every byte it is handed, so a record built from outside a message shows.
class Sink : public AvocetReportSink {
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

template <class Task>
class Feeder : public Task {
public:
    using Task::Task;

    // The unit's version words first, so its layouts are the ones the input picked.
    void Feed(std::span<const uint32_t> words, bool meter, int32_t stage, int32_t step, int32_t control, int32_t status)
    {
        Mutex::Key key(this->GetMutex());
        this->m_requestStage = stage;
        this->m_readingBegun = true;
        this->m_requestStep = step;
        this->SetParamValue(Task::PRESET_SYSTEM, Task::SYSTEM_GROUP, Task::CONTROL_VERSION, control);
        this->SetParamValue(Task::PRESET_SYSTEM, Task::SYSTEM_GROUP, Task::STATUS_VERSION, status);
        while (!words.empty()) {
            const uint32_t taken = meter ? this->AppendHvMsgMeterWords(words) : this->AppendHvMsgWords(words);
            if (meter)
                this->ParseHvMsgMeterData();
            else
                this->ParseHvMsgData();
            if (taken == 0)
                break;
            words = words.subspan(taken);
        }
    }
};

}  // namespace fourenginefuzz
