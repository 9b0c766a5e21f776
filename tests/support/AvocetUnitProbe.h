#pragma once
// A unit family's link task without its thread, for its rules: replies go straight through its read
// buffers in a stage of choice, stores and meter values under its mutex, its marks taken.
#include "comm/sync/ParamAddress.h"
#include "comm/sync/ParamMirror.h"

#include <cstdint>
#include <vector>

namespace avocetmodel {

template <class Task>
class UnitProbe : public Task {
public:
    using Task::Task;

    void Feed(std::vector<uint32_t> words, bool meter = false)
    {
        Mutex::Key key(this->GetMutex());
        if (meter) {
            this->AppendHvMsgMeterWords(words);
            this->ParseHvMsgMeterData();
        } else {
            this->AppendHvMsgWords(words);
            this->ParseHvMsgData();
        }
    }
    void At(int32_t stage, uint32_t now = 1000)
    {
        Mutex::Key key(this->GetMutex());
        this->m_requestStage = stage;
        this->m_readingBegun = true;
        this->m_passTime = now;
    }
    void Conflict(bool on) { this->m_versionConflict.store(on ? 1 : 0); }
    void Running() { this->SetComState(Task::COMSTATE_RUNNING); }
    void Step(uint32_t now)
    {
        Mutex::Key key(this->GetMutex());
        this->Meters().Step(now);
    }
    void Set(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        Mutex::Key key(this->GetMutex());
        this->SetParamValue(type, group, id, value);
    }
    void Meter(int type, int index, int32_t value)
    {
        Mutex::Key key(this->GetMutex());
        this->SetMeterValue(type, index, value);
    }
    std::vector<ParamAddress> Marks()
    {
        Mutex::Key key(this->GetMutex());
        std::vector<ParamAddress> out;
        this->GetMirror().TakeChanges(out);
        return out;
    }
};

// A reply {command, length, address, values...} as the unit sends it.
inline std::vector<uint32_t> Reply(uint32_t command, uint32_t address, const std::vector<int32_t>& values)
{
    std::vector<uint32_t> words = {command, static_cast<uint32_t>(values.size() + 3), address};
    for (int32_t v : values)
        words.push_back(static_cast<uint32_t>(v));
    return words;
}

// A small deterministic generator, so a failing script can be rebuilt.
struct Lcg {
    uint32_t state;
    uint32_t Next(uint32_t n) { state = state * 1664525u + 1013904223u; return (state >> 8) % n; }
};

}  // namespace avocetmodel
