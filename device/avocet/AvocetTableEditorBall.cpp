/*
 * Connects an algorithm's table editor to one of a unit's two engines: it picks that engine's
 * parameter base, follows system words and resolves which parameter each fader controls. The
 * constructor sets up names and meters, and Attach then binds the link to the current processing
 * word, while the SDI link waits for FollowSdi. Faders on page 0 come from assignments stored in
 * the engine's general group, those on other pages from AlgoTableBall. Both links name this object
 * as their owner, so the destructor unbinds them.
 */
#include "device/avocet/AvocetTableEditorBall.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/pages/FollowingFaders.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"

namespace {

constexpr uint8_t SYSTEM = AvocetUnitTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = AvocetUnitTask::SYSTEM_GROUP;
constexpr int32_t NAME_LENGTH = 31;

// Everything except 1 becomes engine 0, which keeps the index into the two bases in range.
int EngineOf(int32_t engine) { return engine == 1 ? 1 : 0; }

}  // namespace

const AvocetTableEditorBall::UnitWords& AvocetTableEditorBall::FourEngineUnits()
{
    static const UnitWords words = {{AvocetParamGroupEngGeneral::BaseOf(0), AvocetParamGroupEngGeneral::BaseOf(1)},
                                    SDI_PROCESSING};
    return words;
}

AvocetTableEditorBall::AvocetTableEditorBall(int32_t engine, uint8_t algorithm, const AlgoEditorRecord& record,
                                             const UnitWords& unit)
    : AlgoTableBall(EngineOf(engine), AvocetParamGroupEngGeneral::TypeOf(EngineOf(engine)), algorithm, record,
                    unit.bases[static_cast<size_t>(EngineOf(engine))]),
      m_sdiWord(unit.sdiProcessing)
{
    m_NameGroup = ENGINE_GENERAL;
    m_NameFirstId = static_cast<int16_t>(IdBase() + 1);
    m_NameLength = NAME_LENGTH;
    m_LevelMeterModule = MeterModule();
    m_DynMeterModule = m_LevelMeterModule;
    m_InMeterBase = 1;
    m_OutMeterBase = 9;
}

AvocetTableEditorBall::~AvocetTableEditorBall()
{
    m_sdiLink.Unbind();
    m_gpiLink.Unbind();
}

bool AvocetTableEditorBall::Attach(UiBall* parent)
{
    const bool ok = AlgoTableBall::Attach(parent);
    // The owner is set before binding, so the link already has its receiver once it is attached to
    // the parameter.
    m_gpiLink.SetOwner(this);
    m_gpiLink.Bind(SystemParam(CURRENT_PROCESSING));
    return ok;
}

int32_t AvocetTableEditorBall::OffsetValue(AlgoBall& editor, int32_t idBase, int32_t offset)
{
    DeviceBaseBall* device = editor.GetDevice();
    // Without a device the result is 0, which a caller can't tell from a stored 0.
    return device ? device->GetParamValue(editor.m_PresetType, editor.m_ParamGroup, idBase + offset) : 0;
}

Param* AvocetTableEditorBall::OffsetParam(AlgoBall& editor, int32_t idBase, int32_t offset)
{
    DeviceBaseBall* device = editor.GetDevice();
    ParamGroupBase* group = device ? device->GetParamGroup(editor.m_PresetType, editor.m_ParamGroup) : nullptr;
    return group ? group->GetParam(idBase + offset) : nullptr;
}

int32_t AvocetTableEditorBall::SystemValueOf(DeviceBaseBall* device, int32_t id)
{
    return device ? device->GetParamValue(SYSTEM, SYSTEM_GROUP, id) : 0;
}

Param* AvocetTableEditorBall::SystemParamOf(DeviceBaseBall* device, int32_t id)
{
    ParamGroupBase* group = device ? device->GetParamGroup(SYSTEM, SYSTEM_GROUP) : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

bool AvocetTableEditorBall::FollowSdi()
{
    if (SystemValue(BOARD) != 0)
        return false;
    // Binds only while the link has no parameter, so repeated calls keep the existing binding.
    if (!m_sdiLink.GetParam()) {
        m_sdiLink.SetOwner(this);
        m_sdiLink.Bind(SystemParam(m_sdiWord));
    }
    return true;
}

ParamAddress AvocetTableEditorBall::UncheckedFaderParam(int fader)
{
    ParamAddress address;
    if (fader < 0 || fader >= FADER_COUNT)
        return address;
    if (m_FaderPage != 0) {
        AlgoTableBall::GetFaderParam(fader, address);
        return address;
    }
    DeviceBaseBall* device = GetDevice();
    // The stored value is an offset from IdBase(), not an id: if fader 3's word holds 40, the
    // fader controls IdBase() + 40. A missing device gives -1, the same as no assignment, and the
    // address stays empty.
    const int32_t v = device ? device->GetParamValue(m_PresetType, ENGINE_GENERAL, IdBase() + USER_FADER_OFFSET + fader)
                             : -1;
    // An assignment the engine's group has no parameter for leaves the fader empty.
    if (v != -1 && OwnParam(v))
        address = ParamAddress{m_PresetType, m_ParamGroup, IdBase() + v};
    return address;
}

bool AvocetTableEditorBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (fader < 0 || fader >= FADER_COUNT)
        return false;
    // On page 0 an unassigned fader still returns true, with whatever ValidateFaderParam makes of
    // the empty address; other pages return false when the base class finds nothing.
    if (m_FaderPage == 0)
        address = UncheckedFaderParam(fader);
    else if (!AlgoTableBall::GetFaderParam(fader, address))
        return false;
    ValidateFaderParam(address);
    return true;
}

void AvocetTableEditorBall::ReevaluateFaders(const std::function<bool(int32_t offset)>& follows)
{
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return;
    // Works on the unchecked addresses, before ValidateFaderParam has touched them. The id is
    // tested against IdBase() first, so the predicate never gets a negative offset: with a base of
    // 100, id 112 is passed as 12 and id 90 is refused.
    UpdateFollowingFaders(*device, [this](int n) { return UncheckedFaderParam(n); },
                          [this, &follows](const ParamAddress& a) {
                              return a.type == m_PresetType && a.group == m_ParamGroup && a.id >= IdBase()
                                     && follows(a.id - IdBase());
                          });
}
