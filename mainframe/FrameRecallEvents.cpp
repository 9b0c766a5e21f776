#include "mainframe/FrameRecallEvents.h"

#include "comm/sync/BankInfo.h"
#include "comm/sync/PresetHeader.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/events/EventRKey.h"
#include "device/events/RecallEvent.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr const char* KIND_TEXTS[FrameRecallEvents::KINDS] = {"Scene", "E1", "E2", "E3", "E4", "Routing", "System"};

// The preset's position in its bank and its name, when the directory has it.
bool FindPreset(SyncBaseTask* task, int kind, int number, std::string& name)
{
    BankInfo bank;
    PresetHeader header;
    if (!task || !task->GetPresetHeaderByNumber(kind, number, 0, bank, header))
        return false;
    name = header.GetName();
    return true;
}

std::string PositionText(SyncBaseTask* task, int kind, int number)
{
    char position[8];
    std::snprintf(position, sizeof position, "%02d", (number - 1) % FrameRecallEvents::PER_BANK);
    std::string name;
    return std::string(position) + " - " + (FindPreset(task, kind, number, name) ? name : std::string("<Empty>"));
}

}  // namespace

const char* FrameRecallEvents::KindText(int kind)
{
    return kind >= 0 && kind < KINDS ? KIND_TEXTS[kind] : "<Invalid>";
}

std::string FrameRecallEvents::FieldText(SyncBaseTask* task, const std::string& typeName, const RecallEvent& event,
                                         int column)
{
    const int kind = event.m_kind;
    const int number = event.m_number;
    switch (column) {
    case 0:
        if (event.m_marker != RecallEvent::MARKER_RECALL)
            return (event.m_marker == RecallEvent::MARKER_PARAM ? "<" + typeName + " param data>"
                                                                : "<Invalid " + typeName + " event>");
        if (kind >= KINDS)
            return "<Invalid recall event>";
        if (number == 0)
            return "<Blank recall event>";
        return "Recall " + std::string(KindText(kind)) + ":  " + PositionText(task, kind, number);
    case 1:
        return KindText(kind);
    case 2: {
        BankInfo bank;
        if (number == 0 || !task || !task->GetBankInfo(kind, number, 0, bank))
            return "<Empty bank>";
        return bank.GetName();
    }
    case 3:
        return number == 0 ? "<Blank recall event>" : PositionText(task, kind, number);
    case 4: return "<Condor param group>";
    case 5: return "<Condor param no>";
    case 6: return "<Condor param value>";
    default: return "<Unrecognized event>";
    }
}

int32_t FrameRecallEvents::StepKind(int32_t kind, int32_t step)
{
    return std::clamp(kind + step, 0, LAST_CHOSEN_KIND);
}

int32_t FrameRecallEvents::StepBank(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step)
{
    BankInfo bank;
    if (!task || number < 1 || !task->GetBankInfo(kind, number, step, bank))
        return number;
    return bank.GetNumber() * PER_BANK + (number - 1) % PER_BANK + 1;
}

int32_t FrameRecallEvents::StepNumber(SyncBaseTask* task, int32_t kind, int32_t number, int32_t step)
{
    const int32_t result = std::max(number + step, 1);
    if (!task)
        return result;
    BankInfo bank;
    PresetHeader header;
    if (task->GetPresetHeaderByNumber(kind, number, step, bank, header))
        return header.GetNumber();
    const int32_t d = result - 1;
    if (task->GetBankInfo(kind, number, d / PER_BANK - (number - 1) / PER_BANK, bank))
        return bank.GetNumber() * PER_BANK + d % PER_BANK + 1;
    return result;
}

bool FrameRecallEvents::Execute(SyncBaseTask* task, int32_t slot, const RecallEvent& event)
{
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
    take(ROUTING);
    for (int kind = 1; kind <= 4; ++kind)
        take(kind);
    return order;
}
