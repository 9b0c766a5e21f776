/*
 * Builds the Kernite editor from constant tables and adds the behaviour they can't express: fields
 * and faders that depend on other parameters. Attach links the two mutes and, on the Finch unit,
 * the clock mode to this object, so a change of one of them comes back through Notify. Notify then
 * calls Refresh, which sets the fields' disabled state from the current values. GetFaderParam
 * reads the same mutes when a fader is asked for its parameter, so field and fader agree on what
 * is muted.
 */
#include "algorithms/reverb/AlgoKerniteBall.h"

#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "algorithms/reverb/KerniteScapeBall.h"
#include "algorithms/reverb/ParamGroupKernite.h"
#include "algorithms/reverb/ScapeFrame.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"

namespace {

using K = ParamGroupKernite;

// The Finch unit's system I/O group and its Clock Mode.
constexpr uint8_t FINCH_SYSTEM_TYPE = 0, FINCH_IO_GROUP = 2;
// A parameter id within FINCH_IO_GROUP, not one of this editor's own group, so it is read through
// the device and not through OwnValue.
constexpr int32_t FINCH_CLOCK_MODE = 3;

constexpr PagePlace Mute(PlaceRect rect, int32_t id)
{
    return Toggle(rect, id).Skin(SKIN_NORMAL).Caption("Mute").Lit(ScapeViewBall::GLOW_TINT);
}

constexpr PagePlace kMasterReverb[] = {
    Field({10, 35, 80}, K::MASTER_DECAY), Field({100, 35, 80}, K::PRE_DELAY), Field({10, 95, 80}, K::HI_CUT),
    Field({100, 95, 80}, K::REVERB_DELAY), Field({10, 155, 80}, K::REVERB_SIZE), Field({100, 155, 80}, K::REVERB_WIDTH),
};
constexpr PagePlace kMasterEarly[] = {
    Field({10, 35, 80}, K::DECREASE), Field({10, 95, 80}, K::LO_COLOR), Field({100, 95, 80}, K::HI_COLOR),
    Field({10, 155, 80}, K::EARLY_START), Field({100, 155, 80}, K::EARLY_STOP),
};
// Each Mute button sits 30 to the left of the level it silences: 10 beside 40 and 145 beside 175.
constexpr PagePlace kFrameLevels[] = {
    Field({40, 10, 95}, K::REVERB_LEVEL), Field({175, 10, 95}, K::EARLY_LEVEL), Field({285, 10, 95}, K::DRY_LEVEL),
    Mute({10, 10}, K::REVERB_MUTE), Mute({145, 10}, K::EARLY_MUTE),
};
// Without the mute buttons the three levels move left and narrow from 95 to 90, which makes room
// for Dry Pan at 310.
constexpr PagePlace kFinchLevels[] = {
    Field({10, 10, 90}, K::REVERB_LEVEL), Field({110, 10, 90}, K::EARLY_LEVEL), Field({210, 10, 90}, K::DRY_LEVEL),
    Field({310, 10, 70}, K::DRY_PAN),
};
constexpr PagePlace kLocation[] = {Field({90, 10, 180}, K::LOCATION_TYPE)};
constexpr PagePlace kView[] = {Custom({0, 30, 270, 160}, &MakeScapeView<KerniteScapeBall>)};
constexpr PagePlace kPositions[] = {Field({10, 35, 90}, K::SOURCE_1), Field({10, 95, 90}, K::SOURCE_2)};
constexpr PagePlace kIoLevels[] = {Field({90, 10, 90}, K::IN_LEVEL), Field({190, 10, 90}, K::OUT_LEVEL)};
constexpr PagePlace kColorReverb[] = {
    Field({10, 35, 85}, K::LO_CUT), Field({105, 35, 85}, K::LO_DAMP), Field({200, 35, 85}, K::HI_CUT),
    Field({295, 35, 85}, K::HI_SOFTEN),
};
constexpr PagePlace kDecays[] = {
    Field({10, 35, 85}, K::LO_DECAY), Field({105, 35, 85}, K::LOMID_DECAY), Field({200, 35, 85}, K::HIMID_DECAY),
    Field({295, 35, 85}, K::HI_DECAY), Field({50, 95, 90}, K::LO_XOVER), Field({150, 95, 90}, K::MID_XOVER),
    Field({250, 95, 90}, K::HI_XOVER),
};
constexpr PagePlace kReverbSetup[] = {Field({10, 35, 150}, K::REVERB_TYPE), Field({170, 35, 80}, K::REVERB_DIFFUSE)};
constexpr PagePlace kModulation[] = {
    Field({10, 35, 150}, K::MOD_TYPE), Field({10, 95, 100}, K::MOD_RATE), Field({120, 95, 100}, K::MOD_DEPTH),
};
static_assert(CheckPagePlaces(kMasterReverb) && CheckPagePlaces(kMasterEarly) && CheckPagePlaces(kFrameLevels)
              && CheckPagePlaces(kFinchLevels) && CheckPagePlaces(kLocation) && CheckPagePlaces(kPositions)
              && CheckPagePlaces(kIoLevels) && CheckPagePlaces(kColorReverb) && CheckPagePlaces(kDecays)
              && CheckPagePlaces(kReverbSetup) && CheckPagePlaces(kModulation));

// The last two panels share one place at 10, 295: kFrameLevels is tied to DEVICE_FINCH as the
// device to skip, kFinchLevels as the only device to show it.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 190, 230}, "Master Reverb", kMasterReverb},
    {{210, 70, 190, 230}, "Master Early", kMasterEarly},
    {{10, 295, 0, 0}, nullptr, {}, kFrameLevels, DEVICE_FINCH, -1, -1},
    {.rect = {10, 295, 0, 0}, .places = kFinchLevels, .onlyOn = DEVICE_FINCH},
};
// The view and the positions are listed twice with the same places, once for the Finch and once
// for the other devices. Only the height differs, 210 or 0, because the Levels panel below them is
// left out on the Finch. A change to one of a pair usually belongs in its twin.
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 85}, "Location", kLocation},
    {.rect = {10, 90, 270, 210}, .places = kView, .skipOn = DEVICE_FINCH},
    {.rect = {290, 90, 110, 210}, .title = "Positions", .places = kPositions, .skipOn = DEVICE_FINCH},
    {.rect = {10, 295, 0, 0}, .title = "Levels", .places = kIoLevels, .skipOn = DEVICE_FINCH},
    {.rect = {10, 90, 270, 0}, .places = kView, .onlyOn = DEVICE_FINCH},
    {.rect = {290, 90, 110, 0}, .title = "Positions", .places = kPositions, .onlyOn = DEVICE_FINCH},
};
constexpr AlgoPanel kColorPanels[] = {
    {{10, 10, 0, 140}, "Reverb", kColorReverb},
    {{10, 150, 0, 0}, "Decay/Crossover", kDecays},
};
constexpr AlgoPanel kGlossPanels[] = {
    {{10, 10, 0, 125}, "Reverb Setup", kReverbSetup},
    {{10, 140, 0, 180}, "Reverb Modulation", kModulation},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"Setup", nullptr, false, kSetupPanels},
    {"Color", nullptr, false, kColorPanels},
    {"Gloss", nullptr, false, kGlossPanels},
};

// The editor's own pages start at 1, so the first row here is fader page 1 and the last is page 5.
// HI_CUT is on both of these.
constexpr FaderRow kFaderPages[] = {
    {K::MASTER_DECAY, K::PRE_DELAY, K::HI_CUT, K::REVERB_SIZE, K::REVERB_DIFFUSE, K::DECREASE},
    {K::REVERB_LEVEL, K::EARLY_LEVEL, K::DRY_LEVEL, K::IN_LEVEL, K::OUT_LEVEL, FADER_NONE},
    {K::LO_DECAY, K::LOMID_DECAY, K::HIMID_DECAY, K::HI_DECAY, FADER_NONE, FADER_NONE},
    {K::LO_XOVER, K::MID_XOVER, K::HI_XOVER, FADER_NONE, FADER_NONE, FADER_NONE},
    {K::LO_CUT, K::LO_DAMP, K::HI_CUT, K::HI_SOFTEN, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord = ScapeRecord(kPages, kStereoFxMeters, kFaderPages);
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoKerniteBall::AlgoKerniteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}

bool AlgoKerniteBall::Attach(UiBall* parent)
{
    // The base class comes first, because Refresh below looks for the fields of the pages. A
    // missing group or device only skips its links; the result stays that of the base class.
    const bool ok = AlgoTableBall::Attach(parent);
    if (ParamGroupBase* group = OwnGroup()) {
        m_reverbMute.SetOwner(this);
        m_reverbMute.Bind(group->GetParam(K::REVERB_MUTE));
        m_earlyMute.SetOwner(this);
        m_earlyMute.Bind(group->GetParam(K::EARLY_MUTE));
    }
    DeviceBaseBall* device = GetDevice();
    if (device && device->GetDeviceType() == DEVICE_FINCH) {
        if (ParamGroupBase* io = device->GetParamGroup(FINCH_SYSTEM_TYPE, FINCH_IO_GROUP)) {
            m_clockMode.SetOwner(this);
            m_clockMode.Bind(io->GetParam(FINCH_CLOCK_MODE));
        }
    }
    // The links report later changes, so the values already held must be applied once here.
    Refresh();
    return ok;
}

void AlgoKerniteBall::Refresh()
{
    // A field that isn't found is passed over, so Refresh can be called whatever the device shows.
    if (auto* field = FindField(this, K::REVERB_LEVEL))
        field->SetDisabled(OwnValue(K::REVERB_MUTE) != 0);
    if (auto* field = FindField(this, K::EARLY_LEVEL))
        field->SetDisabled(OwnValue(K::EARLY_MUTE) != 0);
    DeviceBaseBall* device = GetDevice();
    if (device && device->GetDeviceType() == DEVICE_FINCH) {
        // Clock Mode 0 leaves Source 2 usable; any other value disables it.
        if (auto* field = FindField(this, K::SOURCE_2))
            field->SetDisabled(device->GetParamValue(FINCH_SYSTEM_TYPE, FINCH_IO_GROUP, FINCH_CLOCK_MODE) != 0);
    }
}

bool AlgoKerniteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // No return here: the base class must still see the page change.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Refresh();
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Refresh();
        const Param* changed = reinterpret_cast<const Param*>(argument);
        DeviceBaseBall* device = GetDevice();
        // A mute changes what GetFaderParam answers, so the faders have to ask again. The clock
        // mode only affects a field, and the faders are left alone for it.
        if (device && changed && changed != m_clockMode.GetParam())
            device->UpdateFaders(255);
        return true;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}

bool AlgoKerniteBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The stored assignment is a parameter id kept at STORED_FADER_FIRST + fader in group 0, so
    // fader 2 reads id 36. The address stays empty when there is no device or when the group has
    // no parameter with the stored id.
    if (m_FaderPage < 1) {
        address = ParamAddress{};
        const int32_t stored = GetDevice()
            ? GetDevice()->GetParamValue(m_PresetType, 0, STORED_FADER_FIRST + fader) : -1;
        ParamGroupBase* group = OwnGroup();
        if (group && group->GetParam(stored))
            address = ParamAddress{m_PresetType, m_ParamGroup, stored};
    } else if (!AlgoTableBall::GetFaderParam(fader, address)) {
        address = ParamAddress{};
    }
    // Applied after both branches, so a muted level is also dropped when it comes from the stored
    // assignment. With REVERB_MUTE at 1, a fader on REVERB_LEVEL gets an empty address while one
    // on EARLY_LEVEL keeps its own.
    if (address.type == m_PresetType && address.group == m_ParamGroup
        && ((address.id == K::EARLY_LEVEL && OwnValue(K::EARLY_MUTE) != 0)
            || (address.id == K::REVERB_LEVEL && OwnValue(K::REVERB_MUTE) != 0)))
        address = ParamAddress{};
    // An empty address is a valid answer here and means that the fader has no parameter.
    return true;
}
