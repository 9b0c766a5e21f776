#pragma once
#include "device/events/Timecode.h"

#include <cstdint>
#include <string>
#include <vector>

class EventRKey;
class SyncBaseTask;
struct RecallEvent;

// A frame's answers to the automation's recall events: their texts in the event list's columns,
// the editor's stepping of kind, bank and number through the task's directories, execution and the
// chase to a time code. Kinds: 0 scene, 1..4 engines E1..E4, 5 routing, 6 system. The task may be
// null (no texts from the directories, nothing executed). Any thread: the directories are read
// under the task's mutex, the event list under the caller's key.
class FrameRecallEvents {
public:
    static constexpr int KINDS = 7;
    static constexpr int32_t LAST_CHOSEN_KIND = 5;   // the system kind cannot be chosen
    static constexpr int PER_BANK = 128;

    static const char* KindText(int kind);
    static std::string FieldText(SyncBaseTask* task, const std::string& typeName, const RecallEvent& event, int column);
    static int32_t StepKind(int32_t kind, int32_t step);
    static int32_t StepBank(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step);
    static int32_t StepNumber(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step);
    // The recall of a device event of this slot with a number: sent through the task; false otherwise.
    static bool Execute(SyncBaseTask* task, int32_t slot, const RecallEvent& event);
    // The events of this slot that chasing to `time` executes, in the order it executes them.
    static std::vector<RecallEvent> ChaseOrder(EventRKey& key, int32_t slot, Timecode time);
};
