/*
 * Keeps one engine's parameter group and swaps the single editor shown for it when the algorithm
 * type changes. The meter modules are copied into an editor as it registers, so they have to be
 * set before that.
 */
#include "algorithms/loudness/EgretStandInBall.h"

#include "algorithms/loudness/AlgoEgretBall.h"
#include "device/AlgoNoneBall.h"
#include "platform/posix/SysLog.h"

EgretStandInBall::EgretStandInBall(int32_t deviceType, int32_t slot, const char* name)
    : DeviceBaseBall(deviceType, slot, name)
{
}

EgretStandInBall::~EgretStandInBall()
{
    // Deleting here, before the members and the base part go, means the editor can still reach
    // this class's overrides and the engine group.
    DeleteEditor();
}

ParamGroupBase* EgretStandInBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (type == ParamGroupEgret::TYPE && group == ParamGroupEgret::GROUP)
        return &m_engine;
    return DeviceBaseBall::GetParamGroup(type, group);
}

void EgretStandInBall::RegisterAlgoBall(AlgoBall* editor)
{
    if (!editor)
        return;
    editor->m_LevelMeterModule = m_levelModule;
    editor->m_DynMeterModule = m_loudnessModule;
}

void EgretStandInBall::DeleteEditor()
{
    m_editor.reset();
    m_type = -1;
}

AlgoBall* EgretStandInBall::SetAlgorithmType(int32_t type, UiBall* enginePage)
{
    if (type == m_type && m_editor)
        return m_editor.get();
    DeleteEditor();
    if (type == LOUDNESS_ALGORITHM_TYPE)
        m_editor = std::make_unique<AlgoEgretBall>(0, ParamGroupEgret::TYPE, ParamGroupEgret::GROUP);
    else
        m_editor = std::make_unique<AlgoNoneBall>(0, ParamGroupEgret::TYPE);
    if (!enginePage || !m_editor->Attach(enginePage)) {
        SysLog::Write("ERROR: EgretStandInBall::SetAlgorithmType(): no editor for type %d", static_cast<int>(type));
        // DeleteEditor has left m_type at -1, so a later call with the same type tries again.
        m_editor.reset();
        return nullptr;
    }
    m_type = type;
    return m_editor.get();
}
