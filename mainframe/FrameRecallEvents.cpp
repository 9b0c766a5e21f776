/*
 * Connects a frame's recall events to its synchronisation task. Texts and the stepping of bank and
 * number are passed on to DirectoryRecallEvents with the frame's own kind names, while Execute
 * sends one recall. ChaseOrder only reads the event list and returns what is to be recalled; it
 * sends nothing itself.
 */
#include "mainframe/FrameRecallEvents.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/events/DirectoryRecallEvents.h"
#include "device/events/EventRKey.h"
#include "device/events/RecallEvent.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* KIND_TEXTS[FrameRecallEvents::KINDS] = {"Scene", "E1", "E2", "E3", "E4", "Routing", "System"};

}  // namespace

const char* FrameRecallEvents::KindText(int kind)
{
    return DirectoryRecallEvents::KindText(KIND_TEXTS, kind);
}

std::string FrameRecallEvents::FieldText(SyncBaseTask* task, const std::string& typeName, const RecallEvent& event,
                                         int column)
{
    return DirectoryRecallEvents::FieldText(task, typeName, "Condor", KIND_TEXTS, event, column);
}

int32_t FrameRecallEvents::StepKind(int32_t kind, int32_t step)
{
    // Stops at the ends without wrapping: 5 stepped by 1 stays 5, and 0 stepped by -1 stays 0.
    return std::clamp(kind + step, 0, LAST_CHOSEN_KIND);
}

int32_t FrameRecallEvents::StepBank(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step)
{
    return DirectoryRecallEvents::StepBank(task, kind, number, step);
}

int32_t FrameRecallEvents::StepNumber(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step)
{
    return DirectoryRecallEvents::StepNumber(task, kind, number, step);
}

bool FrameRecallEvents::Execute(SyncBaseTask* task, int32_t slot, const RecallEvent& event)
{
    // Events of another slot, other markers and number 0 are refused before anything reaches the
    // task.
    if (!task || event.m_slot != slot || event.m_marker != RecallEvent::MARKER_RECALL || event.m_number == 0)
        return false;
    return task->PresetCommand(event.m_kind, event.m_number, 0, 1);
}

std::vector<RecallEvent> FrameRecallEvents::ChaseOrder(EventRKey& key, int32_t slot, Timecode time)
{
    int latest[KINDS];
    std::fill(std::begin(latest), std::end(latest), -1);
    const int count = key.GetCount();
    RecallEvent event;
    // Ends at the first event later than `time`, so the list must be in time order. Each hit
    // overwrites the one before, which leaves the index of the last recall per kind, or -1 for
    // none.
    for (int i = 0; i < count && key.GetEvent(i, event) && !(event.m_time > time); ++i)
        if (event.m_slot == slot && event.m_marker == RecallEvent::MARKER_RECALL && event.m_kind < KINDS)
            latest[event.m_kind] = i;
    std::vector<RecallEvent> order;
    const auto take = [&](int kind) {
        if (latest[kind] >= 0 && key.GetEvent(latest[kind], event))
            order.push_back(event);
    };
    constexpr int SCENE = 0;
    constexpr int ROUTING = 5;
    if (latest[SCENE] >= 0) {
        take(SCENE);
        // The scene recall already set every module it holds.
        for (int kind = 1; kind <= ROUTING; ++kind)
            if (latest[kind] < latest[SCENE])
                latest[kind] = -1;
    }
    // Routing goes ahead of the engines whatever their times. With the scene at index 4, E1 at 2,
    // routing at 5 and E3 at 7, the result is scene, routing, E3. System recalls are never
    // returned.
    take(ROUTING);
    for (int kind = 1; kind <= 4; ++kind)
        take(kind);
    return order;
}
