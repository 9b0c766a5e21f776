// The event-list reader on arbitrary file contents; whatever it takes must be in range and must
// read back the same after being written.
#include "shell/EventListFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<RecallEvent> events;
    std::vector<int> skipped;
    if (!EventListFile::Parse(text, events, &skipped))
        return 0;
    for (const auto& e : events) {
        if (e.m_slot >= RecallEvent::SLOT_COUNT || (!e.IsRecall() && !e.IsParam()))
            __builtin_trap();
        if (e.m_time.Seconds() < 0 || e.m_time.Seconds() >= Timecode::SECONDS_PER_DAY || e.m_time.Frames() > 29)
            __builtin_trap();
    }
    std::vector<RecallEvent> again;
    if (!EventListFile::Parse(EventListFile::Format(events), again) || again != events)
        __builtin_trap();
    return 0;
}
