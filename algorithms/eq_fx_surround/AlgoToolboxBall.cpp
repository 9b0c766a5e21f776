#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"

#include "algorithms/eq_fx_surround/ToolboxRows.h"
#include "comm/sync/FaderFrame.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiNotify.h"

namespace {

constexpr uint8_t NO_TYPE = 255;
constexpr int32_t REF_SELECT = 55;   // Citrine's; its twin has none
constexpr int32_t METER_WIDTH = 10, METER_TOP = 30, METER_GAP = 5;

}  // namespace

AlgoToolboxBall::AlgoToolboxBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const ToolboxRecord& record)
    : AlgoTableBall(engine, presetType, algorithm, record.table), m_toolbox(record)
{
    for (ParamLink& link : m_watched)
        link.SetOwner(this);
}

AlgoToolboxBall::~AlgoToolboxBall() = default;

int32_t AlgoToolboxBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(m_PresetType, m_ParamGroup, id) : 0;
}

bool AlgoToolboxBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    const uint8_t levels = static_cast<uint8_t>(m_LevelMeterModule);
    bool ok = m_input.Create(0, levels, "Input", w - m_toolbox.meterX, 10, m_toolbox.meterWidth, 140, this);
    ok = m_limiter.Create(3, static_cast<uint8_t>(m_DynMeterModule), "Output", w - m_toolbox.limiterWidth, h - 225,
                          m_toolbox.limiterWidth, 20, this) && ok;
    ok = m_output.Create(0, levels, "Output", w - m_toolbox.meterX, h - 200, m_toolbox.meterWidth, 195, this) && ok;
    const struct {
        MeterSection& section;
        int32_t base;
    } columns[] = {{m_input, m_InMeterBase}, {m_output, m_OutMeterBase}};
    for (const auto& column : columns) {
        for (const ToolboxMeter& m : m_toolbox.meters) {
            column.section.AddSpace(m.spaceBefore);
            column.section.AddMeter(m.label, static_cast<uint8_t>(column.base + m.offset), METER_WIDTH, METER_TOP,
                                    METER_GAP);
        }
        column.section.CenterMeters();
        column.section.SetSecondaryMeter(true, SECONDARY_METER_OFFSET);
    }
    m_limiter.SetScaleShown(false);
    m_limiter.SetSideTexts("Limit", nullptr);
    // An absolute id of the processing module, not counted from the level meters' bases.
    m_limiter.AddMeter("", LIMITER_METER_ID, METER_WIDTH, METER_TOP, METER_GAP);
    m_limiter.CenterMeters();

    ParamGroupBase* group = OwnGroup();
    const int32_t s = m_toolbox.shift;
    const int32_t watched[] = {TI::GEN_TYPE + s, TI::LFE_MODE + s, TI::OUTPUT_FORMAT + s,
                               m_toolbox.hasRefSelect ? REF_SELECT : -1};
    for (size_t k = 0; k < m_watched.size(); ++k)
        m_watched[k].Bind(group && watched[k] >= 0 ? group->GetParam(watched[k]) : nullptr);
    return ok;
}

ToolboxConfig AlgoToolboxBall::Config()
{
    const int32_t s = m_toolbox.shift;
    ToolboxConfig c;
    c.generatorType = Value(TI::GEN_TYPE + s);
    c.lfeMode = Value(TI::LFE_MODE + s);
    c.outputFormat = Value(TI::OUTPUT_FORMAT + s);
    c.hasRefSelect = m_toolbox.hasRefSelect;
    c.refSelect = c.hasRefSelect ? Value(REF_SELECT) : 0;
    return c;
}

void AlgoToolboxBall::RawFaderParam(int fader, ParamAddress& address)
{
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (!AlgoTableBall::GetFaderParam(fader, address))
        GetDefaultFaderParam(fader, address);
}

bool AlgoToolboxBall::GetFaderParam(int fader, ParamAddress& address)
{
    RawFaderParam(fader, address);
    ValidateFaderParam(address);
    return true;
}

bool AlgoToolboxBall::ValidateFaderParam(ParamAddress& address)
{
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    const int32_t s = m_toolbox.shift;
    const ToolboxFaderOutcome o = ToolboxFaderRules::Check(address.id - s, Config());
    if (o.kind == ToolboxFaderOutcome::KEEP)
        return false;
    address.id = o.kind == ToolboxFaderOutcome::DROP ? -1 : o.id + s;
    return true;
}

uint32_t AlgoToolboxBall::CheckedFaders()
{
    DeviceBaseBall* device = GetDevice();
    uint32_t mask = 0;
    for (int k = 0; device && k < FADER_COUNT; ++k) {
        FaderAssignment ignored;
        if (device->GetFaderOverride(k, ignored))
            continue;
        ParamAddress a;
        RawFaderParam(k, a);
        if (a.type == m_PresetType && a.group == m_ParamGroup
            && ToolboxFaderRules::IsChecked(a.id - m_toolbox.shift, m_toolbox.hasRefSelect))
            mask |= 1u << k;
    }
    return mask;
}

bool AlgoToolboxBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const uint32_t mask = CheckedFaders();
        if (mask && GetDevice())
            GetDevice()->UpdateFaders(mask);
        return true;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}
