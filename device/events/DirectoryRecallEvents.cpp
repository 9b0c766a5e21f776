/*
 * Builds the recall-event texts and computes the preset number an editor step leads to. No state
 * is kept: each call asks the task's directory and falls back to a placeholder text, the unchanged
 * number or plain arithmetic when that has no answer. Every path relies on the same numbering, in
 * which number - 1 splits into bank and slot by division with PER_BANK.
 */
#include "device/events/DirectoryRecallEvents.h"

#include "comm/sync/BankInfo.h"
#include "comm/sync/PresetHeader.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/events/RecallEvent.h"

#include <algorithm>
#include <cstdio>

namespace {

// On failure the name stays untouched, so callers must test the result.
bool FindPreset(SyncBaseTask* task, int kind, int number, std::string& name)
{
    BankInfo bank;
    PresetHeader header;
    if (!task || !task->GetPresetHeaderByNumber(kind, number, 0, bank, header))
        return false;
    name = header.GetName();
    return true;
}

// "nn - name": the preset's slot in its bank and its name, "<Empty>" when the directory has none.
std::string PositionText(SyncBaseTask* task, int kind, int number)
{
    char position[8];
    // The slot is shown from zero: number 130 is slot 1 of bank 1 and reads "01".
    std::snprintf(position, sizeof position, "%02d", (number - 1) % DirectoryRecallEvents::PER_BANK);
    std::string name;
    return std::string(position) + " - " + (FindPreset(task, kind, number, name) ? name : std::string("<Empty>"));
}

}  // namespace

const char* DirectoryRecallEvents::KindText(std::span<const char* const> kinds, int kind)
{
    return kind >= 0 && static_cast<size_t>(kind) < kinds.size() ? kinds[static_cast<size_t>(kind)] : "<Invalid>";
}

std::string DirectoryRecallEvents::FieldText(SyncBaseTask* task, const std::string& typeName, const char* paramTag,
                                             std::span<const char* const> kinds, const RecallEvent& event,
                                             int column)
{
    const int kind = event.m_kind;
    const int number = event.m_number;
    const std::string tag = paramTag ? paramTag : "";
    switch (column) {
    case 0:
        if (event.m_marker != RecallEvent::MARKER_RECALL)
            return (event.m_marker == RecallEvent::MARKER_PARAM ? "<" + typeName + " param data>"
                                                                : "<Invalid " + typeName + " event>");
        // The cast turns a negative kind into a huge value, so one comparison rejects both ends
        // before a name is looked up.
        if (static_cast<size_t>(kind) >= kinds.size())
            return "<Invalid recall event>";
        // Numbers start at 1, which leaves 0 free to mean that nothing is chosen.
        if (number == 0)
            return "<Blank recall event>";
        return "Recall " + std::string(KindText(kinds, kind)) + ":  " + PositionText(task, kind, number);
    case 1:
        return KindText(kinds, kind);
    case 2: {
        BankInfo bank;
        if (number == 0 || !task || !task->GetBankInfo(kind, number, 0, bank))
            return "<Empty bank>";
        return bank.GetName();
    }
    case 3:
        return number == 0 ? "<Blank recall event>" : PositionText(task, kind, number);
    case 4: return "<" + tag + " param group>";
    case 5: return "<" + tag + " param no>";
    case 6: return "<" + tag + " param value>";
    default: return "<Unrecognized event>";
    }
}

int32_t DirectoryRecallEvents::StepBank(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step)
{
    BankInfo bank;
    if (!task || number < 1 || !task->GetBankInfo(kind, number, step, bank))
        return number;
    // Number 130 moved to bank 3 gives 3 x 128 + 1 + 1 = 386.
    return bank.GetNumber() * PER_BANK + (number - 1) % PER_BANK + 1;
}

int32_t DirectoryRecallEvents::StepNumber(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step)
{
    const int32_t result = std::max(number + step, 1);
    if (!task)
        return result;
    BankInfo bank;
    PresetHeader header;
    // The directory's own neighbour comes first, so a step of 1 may skip several numbers.
    if (task->GetPresetHeaderByNumber(kind, number, step, bank, header))
        return header.GetNumber();
    const int32_t d = result - 1;
    // Without a preset there, the step in banks is the difference of the two bank indexes. From
    // 128 a step of 1 gives d = 128, one bank on, slot 0; if the directory's next bank is number
    // 4, the result is 513.
    if (task->GetBankInfo(kind, number, d / PER_BANK - (number - 1) / PER_BANK, bank))
        return bank.GetNumber() * PER_BANK + d % PER_BANK + 1;
    return result;
}
