#pragma once
#include <cstdint>
#include <span>
#include <string>

class SyncBaseTask;
struct RecallEvent;

// The recall-event answers of a device whose task keeps bank and preset directories, numbered
// bank x 128 + slot + 1: the texts of the event list's columns and the editor's steps through
// banks and presets. `kinds` names the event kinds the device knows (a larger kind is invalid);
// `paramTag` names the device in the parameter columns. The task may be null (no directory
// texts, steps by number alone). Any thread: the directories are read under the task's mutex.
class DirectoryRecallEvents {
public:
    static constexpr int32_t PER_BANK = 128;

    static std::string FieldText(SyncBaseTask* task, const std::string& typeName, const char* paramTag,
                                 std::span<const char* const> kinds, const RecallEvent& event, int column);
    // The kind's text, "<Invalid>" for a kind the device does not know.
    static const char* KindText(std::span<const char* const> kinds, int kind);
    // The same slot in the bank `step` places away in the directory; `number` when there is none.
    static int32_t StepBank(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step);
    // The preset `step` places away in the directory, else by number into the bank it falls in;
    // never below 1.
    static int32_t StepNumber(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step);
};
