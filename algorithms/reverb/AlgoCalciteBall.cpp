/*
 * Defines a one-page reverb editor whose fields and faders follow the current Reverb Type. The
 * tables go to the base class as in a plain table editor; on top of that, attaching, showing a
 * page or changing the type looks up the type's record and enables or disables the dependent
 * fields. Fader lookups consult the same record, so a type change also asks the device to refresh
 * its faders.
 */
#include "algorithms/reverb/AlgoCalciteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/ParamGroupCalcite.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"

namespace {

using C = ParamGroupCalcite;

constexpr PagePlace CalciteField(PlaceRect rect, int32_t id)
{
    // The widget id is derived from the parameter id, so parameter 5 gets widget 1105;
    // UpdateAvailability relies on this sum to find a field again.
    return Field(rect, id).Id(AlgoCalciteBall::FIELD_ID + id);
}

// The Reverb Type field ends 10 short of the panel's right edge.
constexpr PagePlace kMain[] = {
    CalciteField({10, 10, 100}, C::DECAY), CalciteField({120, 10, 100}, C::PRE_DELAY),
    CalciteField({-160, 10, 150}, C::REVERB_TYPE),
};
constexpr PagePlace kVariation[] = {
    CalciteField({10, 35, 85}, C::DIFFUSE), CalciteField({10, 95, 85}, C::TWEAK),
    CalciteField({105, 35, 85}, C::LO_COLOR), CalciteField({105, 95, 85}, C::HI_COLOR),
    CalciteField({105, 155, 85}, C::HI_FACTOR),
};
constexpr PagePlace kLevels[] = {
    CalciteField({10, 35, 85}, C::EARLY_LEVEL), CalciteField({10, 95, 85}, C::REVERB_LEVEL),
    CalciteField({10, 155, 85}, C::DRY_LEVEL),
};
constexpr PagePlace kModulation[] = {
    CalciteField({10, 35, 85}, C::MOD_TYPE), CalciteField({10, 95, 85}, C::MOD_SPEED),
    CalciteField({10, 155, 85}, C::MOD_DEPTH),
};
static_assert(CheckPagePlaces(kMain) && CheckPagePlaces(kVariation) && CheckPagePlaces(kLevels)
              && CheckPagePlaces(kModulation));

// The lower row leaves gaps of 5: Variation/Color ends at 10 + 200 = 210 before Levels at 215,
// which ends at 320 before Modulation at 325.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 80}, nullptr, kMain},
    {{10, 150, 200, 0}, "Variation/Color", kVariation},
    {{215, 150, 105, 0}, "Levels", kLevels},
    {{325, 150, 0, 0}, "Modulation", kModulation},
};
constexpr AlgoPage kPages[] = {{"Main", nullptr, true, kMainPanels}};

constexpr FaderRow kFaderPages[] = {
    {C::DECAY, C::PRE_DELAY, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
    {FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord{kPages, kStereoFxMeters, {kFaderPages, {}}};
static_assert(CheckFaderMap(kRecord.faders));

// The fields the Reverb Type can take away.
constexpr int32_t kTypeFields[] = {C::EARLY_LEVEL, C::MOD_TYPE, C::MOD_SPEED, C::MOD_DEPTH};

}  // namespace

AlgoCalciteBall::AlgoCalciteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}

bool AlgoCalciteBall::Attach(UiBall* parent)
{
    // The base goes first because the update looks the fields up among the editor's children; a
    // field that is not found is skipped.
    const bool ok = AlgoTableBall::Attach(parent);
    UpdateAvailability();
    return ok;
}

void AlgoCalciteBall::UpdateAvailability()
{
    // A null record disables nothing. Type 0 gets no exception here, unlike in GetFaderParam.
    const C::TypeRecord* record = C::TypeOf(OwnValue(C::REVERB_TYPE));
    for (const int32_t id : kTypeFields) {
        if (auto* field = dynamic_cast<ParamField*>(FindPlace(this, FIELD_ID + id)))
            field->SetDisabled(record && !C::Available(*record, id));
    }
}

bool AlgoCalciteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateAvailability();
    // The argument carries the changed Param, compared by pointer with the group's own Reverb
    // Type; without a group there is nothing to compare.
    ParamGroupBase* group = OwnGroup();
    if (code == NOTIFY_PARAM_CHANGED && group
        && reinterpret_cast<const Param*>(argument) == group->GetParam(C::REVERB_TYPE)) {
        UpdateAvailability();
        // All faders are refreshed because GetFaderParam answers by type and the device's defaults
        // may put a dependent parameter on any of them.
        if (DeviceBaseBall* device = GetDevice())
            device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    }
    return AlgoTableBall::Notify(code, sender, argument);
}

bool AlgoCalciteBall::GetFaderParam(int fader, ParamAddress& address)
{
    // Below page 1 the device's defaults apply directly. On a mapped page, a lookup that fails
    // clears the address, so no stale value of the caller's remains.
    if (m_FaderPage < 1)
        GetDefaultFaderParam(fader, address);
    else if (!AlgoTableBall::GetFaderParam(fader, address))
        address = ParamAddress{};
    if (address.id < 0)
        return true;
    const int32_t type = OwnValue(C::REVERB_TYPE);
    const C::TypeRecord* record = C::TypeOf(type);
    // Hall1 keeps every fader, though its page disables Early Level and Mod Type.
    if (type <= 0 || !record)
        return true;
    // Only the editor's own parameters follow the type; a device default of another group stays.
    if (address.type == m_PresetType && address.group == m_ParamGroup && !C::Available(*record, address.id))
        address.id = -1;
    return true;
}
