/*
 * Keeps the editor shown for a System-Exclusive unit matched to the algorithm its engine runs.
 * DistributeChangedParams compares the engine's algorithm number with the one last shown and, on a
 * difference, has SetEngineAlgorithm swap the editor on the engine page. The algorithm groups are
 * made once and live as long as the ball, so parameter lookups do not depend on the editor. Fader
 * lookups ask the editor first, then the unit's own assignment parameters.
 */
#include "units/sysex_common/SysExEngineUnitBall.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoNoneBall.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "units/sysex_common/SysExTwinEnginePage.h"

namespace {

constexpr int FADERS = 6;

// The ball and every ball above it up to the root are visible.
bool ShownToTheRoot(const UiBall* ball)
{
    for (; ball; ball = ball->GetParent())
        if (!ball->IsVisible())
            return false;
    return true;
}

}  // namespace

SysExEngineUnitBall::SysExEngineUnitBall(int32_t deviceType, int32_t slotIndex, const char* slotName,
                                         std::span<const char* const> kinds, std::span<const SysExAlgorithm> algorithms)
    : SysExUnitBall(deviceType, slotIndex, slotName, kinds), m_algorithms(algorithms)
{
    for (const SysExAlgorithm& a : m_algorithms)
        if (a.makeGroup)
            m_groups[a.number] = a.makeGroup(ENGINE, static_cast<uint8_t>(a.number));
}

SysExEngineUnitBall::~SysExEngineUnitBall()
{
    DeleteEditor();
}

const SysExAlgorithm* SysExEngineUnitBall::Find(std::span<const SysExAlgorithm> algorithms, int32_t number)
{
    for (const SysExAlgorithm& a : algorithms)
        if (a.number == number)
            return &a;
    return nullptr;
}

void SysExEngineUnitBall::DeleteEditor()
{
    // The editor hears that its page goes inactive while it is still whole; reset() then destroys
    // it.
    if (m_editor)
        m_editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 0);
    m_editor.reset();
}

const char* SysExEngineUnitBall::GetAlgorithmName(int32_t number)
{
    const SysExAlgorithm* a = Find(m_algorithms, number);
    return a ? a->name : nullptr;
}

ParamGroupBase* SysExEngineUnitBall::GetParamGroup(uint8_t type, uint8_t group)
{
    // Engine groups above 1 are algorithm numbers, so group 40 is the one made for algorithm 40.
    // Group 0, the engine's general parameters, goes to the base class, and group 1 has no
    // parameters here.
    if (type == ENGINE && group > 1) {
        const auto it = m_groups.find(group);
        return it == m_groups.end() ? nullptr : it->second.get();
    }
    if (type == ENGINE && group == 1)
        return nullptr;
    return SysExUnitBall::GetParamGroup(type, group);
}

void SysExEngineUnitBall::GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address)
{
    // User assignments apply on fader page 0 only; on this early return `address` stays as the
    // caller passed it.
    if (!editor || editor->m_FaderPage != 0 || editor->m_FaderPageCount < 1 || fader < 0 || fader >= FADERS)
        return;
    const uint8_t type = editor->m_PresetType;
    const int32_t algorithm = GetParamValue(type, 0, ALGORITHM_ID);
    const int32_t id = GetParamValue(type, 0, FADER_ASSIGN_ID + fader);
    ParamGroupBase* group =
        algorithm >= 0 && algorithm <= 255 ? GetParamGroup(type, static_cast<uint8_t>(algorithm)) : nullptr;
    // With engine algorithm 40, fader 2 reads its assigned id from parameter 34 + 2 = 36 and gets
    // (1, 40, id), provided group 40 has that parameter. Otherwise it gets the unassigned address
    // below.
    if (group && group->GetParam(id)) {
        address = ParamAddress{type, static_cast<uint8_t>(algorithm), id};
        return;
    }
    address = ParamAddress{255, 255, -1};
}

// The editor's own fader page, else the unit's user assignment of the fader.
void SysExEngineUnitBall::GetFaderParam(int fader, FaderAssignment& assignment)
{
    if (m_editor && !m_editor->GetFaderParam(fader, assignment.address))
        GetAlgoFaderParam(m_editor.get(), fader, assignment.address);
}

void SysExEngineUnitBall::SetEngineAlgorithm(int32_t number)
{
    DeleteEditor();
    // Recorded even for a number without an editor; otherwise DistributeChangedParams would
    // rebuild the placeholder on each call.
    m_shownAlgorithm = number;
    const SysExAlgorithm* a = Find(m_algorithms, number);
    if (a && a->makeEditor)
        m_editor = a->makeEditor(ENGINE_INDEX, ENGINE, static_cast<uint8_t>(number));
    const bool real = m_editor != nullptr;
    if (!real)
        m_editor = std::make_unique<AlgoNoneBall>(ENGINE_INDEX, ENGINE);
    SysExTwinEnginePage& page = EnginePage();
    if (!m_editor->Attach(&page.GetEditPage()))
        SysLog::Write("ERROR: SysExEngineUnitBall::SetEngineAlgorithm(): the editor of algorithm %d did not attach",
                      static_cast<int>(number));
    m_editor->SetBypassButton(&page.GetBypassButton());
    m_editor->SetFaderButton(&page.GetFaderButton());
    page.GetBypassButton().SetVisible(real);
    // An editor on a hidden page is not told that it is active.
    if (ShownToTheRoot(m_editor.get()))
        m_editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
    UpdateFaders(ALL_FADERS);
    if (SyncBaseTask* task = GetSyncTask())
        task->RefreshFaders();
}

void SysExEngineUnitBall::DistributeChangedParams()
{
    SysExUnitBall::DistributeChangedParams();
    const int32_t algorithm = GetParamValue(ENGINE, 0, ALGORITHM_ID);
    if (algorithm != m_shownAlgorithm)
        SetEngineAlgorithm(algorithm);
}
