/*
 * Builds a reverb editor whose visible fields and fader assignments both depend on one Enable
 * parameter. Constant tables describe the pages, meters and faders, with separate entries for the
 * Finch unit and for other devices. Attach lets the base class build from the tables, adds the
 * input meter and the lamps, and then links to Enable. A change of Enable comes back through
 * Notify, which switches the fields and has the device update its faders; GetFaderParam then
 * answers with the parameter that fits the new state. The value is read afresh each time, so no
 * copy of it can go stale.
 */
#include "algorithms/reverb/AlgoQuartzBall.h"

#include "algorithms/reverb/ParamGroupQuartz.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ColorHls.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeFont.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

using Q = ParamGroupQuartz;

// Widget ids that find the Adv page's hidden panels through one place in each.
constexpr int32_t SWITCH_PANEL_MARK = 2, MODULATION_PANEL_MARK = 3, HI_CUT_PANEL_MARK = 4;

// Takes no caption or id of its own; callers chain those onto the returned place.
constexpr PagePlace Switch(PlaceRect rect, int32_t id)
{
    return Toggle(rect, id).Skin(SKIN_TAB);
}

// Both sets use the same four rects and would lie on top of each other, so ShowEnableState must
// keep exactly one of them visible.
constexpr PagePlace kReverb[] = {
    Field({10, 35, 90}, Q::DECAY),         Field({110, 35, 90}, Q::X_LO),
    Field({210, 35, 90}, Q::X_HI),         Field({310, 35, 90}, Q::PRE_DELAY),
    Field({10, 35, 90}, Q::ADV_DECAY),     Field({110, 35, 90}, Q::ADV_X_LO),
    Field({210, 35, 90}, Q::ADV_X_HI),     Field({310, 35, 90}, Q::ADV_PRE_DELAY),
};
constexpr PagePlace kReverbMix[] = {
    Field({10, 35, 90}, Q::FR_WET_LEVEL), Field({110, 35, 90}, Q::SR_WET_LEVEL), Field({10, 95, 90}, Q::FR_DRY_LEVEL),
    Field({110, 95, 90}, Q::SR_DRY_LEVEL),
};
constexpr PagePlace kLevels[] = {Field({10, 35, 90}, Q::IN_LEVEL), Field({10, 95, 90}, Q::OUT_LEVEL)};
constexpr PagePlace kAdvanced[] = {Switch({10, 35}, Q::ENABLE)};
constexpr PagePlace kSwitches[] = {
    Switch({10, 35}, Q::LO_RES).Id(SWITCH_PANEL_MARK),
    Switch({110, 35}, Q::INPUT_SWITCH).Caption("Input\nTrans"),
    Switch({210, 35}, Q::TRIM_SWITCH).Caption("Trim\nLo Freq"),
};
constexpr PagePlace kModulation[] = {Field({10, 35, 90}, Q::MODULATION).Id(MODULATION_PANEL_MARK)};
constexpr PagePlace kHiCut[] = {
    Field({10, 35, 90}, Q::FREQUENCY).Id(HI_CUT_PANEL_MARK), Field({120, 35, 90}, Q::Q_SCALE),
};
constexpr PagePlace kFinchReverb[] = {
    Field({10, 30, 90}, Q::ADV_PRE_DELAY), Field({110, 30, 90}, Q::ADV_DECAY), Field({210, 30, 90}, Q::ADV_X_LO),
    Field({310, 30, 90}, Q::ADV_X_HI),
};
constexpr PagePlace kFinchLevels[] = {Field({10, 30, 90}, Q::FR_WET_LEVEL), Field({10, 90, 90}, Q::FR_DRY_LEVEL)};
// The Filter and Misc. panels are 295 wide: their right-hand fields sit 190 and 95 from the edge.
constexpr PagePlace kFinchFilter[] = {
    Switch({10, 30}, Q::TRIM_SWITCH).Caption("Trim\nLo Freq"), Field({105, 30, 85}, Q::FREQUENCY),
    Field({200, 30, 85}, Q::Q_SCALE),
};
constexpr PagePlace kFinchMisc[] = {
    Switch({10, 30}, Q::LO_RES), Switch({90, 30}, Q::INPUT_SWITCH).Caption("Input\nTrans"),
    Field({200, 30, 85}, Q::MODULATION),
};
static_assert(CheckPagePlaces(kReverb) && CheckPagePlaces(kReverbMix) && CheckPagePlaces(kLevels)
              && CheckPagePlaces(kAdvanced) && CheckPagePlaces(kSwitches) && CheckPagePlaces(kModulation)
              && CheckPagePlaces(kHiCut) && CheckPagePlaces(kFinchReverb) && CheckPagePlaces(kFinchLevels)
              && CheckPagePlaces(kFinchFilter) && CheckPagePlaces(kFinchMisc));

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 120}, "Reverb", kReverb},
    {{10, 190, 220, 0}, "Reverb Mix", kReverbMix},
    {{235, 190, 0, 0}, "Levels", kLevels},
};
// The switches have an untitled panel of their own, apart from Advanced, because whole panels are
// hidden: with Enable in the same panel, turning it off would also hide the switch that turns it
// on again.
constexpr AlgoPanel kAdvancedPanels[] = {
    {{10, 10, 0, 120}, "Advanced", kAdvanced},
    {{10, 110, 0, 140}, nullptr, kSwitches},
    {{10, 250, 120, 0}, "Modulation", kModulation},
    {{135, 250, 0, 0}, "Hi Cut", kHiCut},
};
constexpr AlgoPanel kFinchPanels[] = {
    {{10, 70, 0, 100}, "Reverb", kFinchReverb},
    {{10, 170, 110, 0}, "Levels", kFinchLevels},
    {{125, 170, 0, 100}, "Filter", kFinchFilter},
    {{125, 270, 0, 0}, "Misc.", kFinchMisc},
};
// The first two entries must keep their order, since MAIN_PAGE and ADVANCED_PAGE address them as 0
// and 1.
constexpr AlgoPage kPages[] = {
    {.tab = "Main", .nameHeader = true, .panels = kMainPanels, .skipOn = DEVICE_FINCH},
    {.tab = "Adv", .panels = kAdvancedPanels, .skipOn = DEVICE_FINCH},
    {.tab = "Main", .nameHeader = true, .panels = kFinchPanels, .onlyOn = DEVICE_FINCH},
};

// The input strip stands alone at the left of its section, beside the lamps; the editor makes it.
constexpr AlgoMeterStrip kFrameOutputs[] = {{"L", 0}, {"R", 1}, {"SL", 4}, {"SR", 5}};
constexpr AlgoMeterStrip kFinchOutputs[] = {{"L", 0}, {"R", 1}};
// Only one of the two Output entries applies to a device: four strips in general, two on the Finch
// unit.
constexpr AlgoMeters kMeters[] = {
    {.title = "Output", .set = 1, .y = -210, .height = 200, .strips = kFrameOutputs, .skipOn = DEVICE_FINCH},
    {.title = "Output", .set = 1, .y = -210, .height = 200, .strips = kFinchOutputs, .onlyOn = DEVICE_FINCH},
};

// Only the simple ids are listed for the reverb set. GetFaderParam exchanges them for the advanced
// ones, so the advanced set needs no row here.
constexpr FaderRow kFaderPages[] = {
    {Q::IN_LEVEL, Q::OUT_LEVEL, Q::FR_DRY_LEVEL, Q::SR_DRY_LEVEL, Q::FR_WET_LEVEL, Q::SR_WET_LEVEL},
    {Q::DECAY, Q::X_LO, Q::X_HI, Q::PRE_DELAY, FADER_NONE, FADER_NONE},
};
constexpr AlgoEditorRecord kRecord{kPages, kMeters, {kFaderPages, {}}, &AlgoBall::SetChannelsMono,
                                   &AlgoBall::SetChannelsStereo, 420, 90};
static_assert(CheckFaderMap(kRecord.faders));

constexpr UiColor OVERLOAD_LAMP = THEME_RED;
constexpr UiColor MARK_LAMP = 0x00FF00;
// Seen from the right edge, a lamp covers 40 to 30 and its label 30 to 10, so the two meet without
// overlapping.
constexpr int32_t LAMP_SIZE = 10, LAMP_X_FROM_RIGHT = 40, LABEL_X_FROM_RIGHT = 30, LABEL_WIDTH = 20;
constexpr int32_t kLampY[AlgoQuartzBall::LAMPS] = {35, 54, 73, 92};
constexpr const char* kLampLabels[AlgoQuartzBall::LAMPS] = {"Ovr", "0", "-6", "-12"};

}  // namespace

AlgoQuartzBall::AlgoQuartzBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
    // One source "S1" in; L, R, SL and SR out on channels 0, 1, 4 and 5.
    m_ChannelLabels[0][0] = "S1";
    // 0x33 is binary 0011 0011, which sets bits 0, 1, 4 and 5 and leaves out channels 2 and 3.
    m_ChannelMask[1] = 0x33;
    m_ChannelLabels[1][4] = "SL";
    m_ChannelLabels[1][5] = "SR";
}

// Each Create call stands to the left of "&& ok", so it still runs after an earlier failure; the
// other way round, the first failure would skip the remaining widgets. The result is true only if
// all of them succeeded.
bool AlgoQuartzBall::Attach(UiBall* parent)
{
    bool ok = AlgoTableBall::Attach(parent);
    const int32_t w = Width();
    DeviceBaseBall* device = GetDevice();
    // Without a device the layout falls back to the one for units other than the Finch.
    const bool finch = device && device->GetDeviceType() == DEVICE_FINCH;
    ok = m_input.Create(0, static_cast<uint8_t>(m_LevelMeterModule), "Input", w - (finch ? 80 : 85), 10, 90, 140, this)
         && ok;
    m_input.AddMeter("", static_cast<uint8_t>(m_InMeterBase), 10, 30, 5);

    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
    // Lamp 0 is the overload lamp and reads the status meter. Lamps 1 to 3 read the dynamics meter
    // module with k as the id, so the lamp labelled "-6" (k = 2) reads id 2.
    for (int k = 0; k < LAMPS; ++k) {
        const auto i = static_cast<size_t>(k);
        const bool overload = k == 0;
        const auto module = static_cast<uint8_t>(overload ? m_StatusMeterModule : m_DynMeterModule);
        const auto id = static_cast<uint8_t>(overload ? m_StatusMeterId : k);
        ok = m_lamps[i].Create(device, MeterStrip::TYPE_LAMP, module, id, nullptr, w - LAMP_X_FROM_RIGHT, kLampY[k],
                               LAMP_SIZE, LAMP_SIZE, this) && ok;
        m_lamps[i].SetLamp(overload ? OVERLOAD_LAMP : AdjustLuminance(MARK_LAMP, -20), MeterStrip::NO_LAMP_INDEX);
        ok = m_lampLabels[i].CreateText(w - LABEL_X_FROM_RIGHT, kLampY[k], LABEL_WIDTH, LAMP_SIZE, kLampLabels[k], font,
                                        TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    }
    // The link is made only if the parameter group exists. The owner is set to this editor because
    // Notify accepts the change message only with itself as sender.
    if (ParamGroupBase* group = OwnGroup()) {
        m_enable.SetOwner(this);
        m_enable.Bind(group->GetParam(Q::ENABLE));
    }
    // Picks the field set for the starting value, as no change of Enable need ever arrive.
    ShowEnableState();
    return ok;
}

int32_t AlgoQuartzBall::Enable()
{
    return OwnValue(Q::ENABLE);
}

// Sets every visibility outright from the current value, so it can be called at any time and
// repeatedly. Pages, fields and marks that are not found are skipped.
void AlgoQuartzBall::ShowEnableState()
{
    const bool advanced = Enable() != 0;
    if (TablePage* main = Page(MAIN_PAGE)) {
        // Needs the simple ids to be consecutive and each twin to lie ADVANCED_OFFSET above its
        // simple id.
        for (int32_t id = Q::DECAY; id <= Q::PRE_DELAY; ++id) {
            if (ParamField* simple = FindField(main, id))
                simple->SetVisible(!advanced);
            if (ParamField* twin = FindField(main, id + Q::ADVANCED_OFFSET))
                twin->SetVisible(advanced);
        }
    }
    if (TablePage* page = Page(ADVANCED_PAGE)) {
        for (const int32_t mark : {SWITCH_PANEL_MARK, MODULATION_PANEL_MARK, HI_CUT_PANEL_MARK}) {
            // Hiding the parent takes the whole panel away, not just the marked widget.
            if (UiBall* place = FindPlace(page, mark); place && place->GetParent())
                place->GetParent()->SetVisible(advanced);
        }
    }
}

bool AlgoQuartzBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Does not return, so the base class also sees the page activation.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        ShowEnableState();
    // The argument carries the changed Param's address. The test for a bound parameter keeps a
    // null argument from matching an unbound link.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_enable.GetParam()
        && reinterpret_cast<const Param*>(argument) == m_enable.GetParam()) {
        ShowEnableState();
        // The faders may now stand for other parameters, because GetFaderParam depends on Enable.
        if (DeviceBaseBall* device = GetDevice())
            device->UpdateFaders(255);
        return true;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}

bool AlgoQuartzBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The default goes through the same exchange below as a mapped parameter.
    if (!AlgoTableBall::GetFaderParam(fader, address))
        GetDefaultFaderParam(fader, address);
    // Addresses of another preset type or group, or outside DECAY to MODULATION, are passed on
    // unchanged; the same id in another group means something else.
    if (address.type != m_PresetType || address.group != m_ParamGroup || address.id < Q::DECAY
        || address.id > Q::MODULATION)
        return true;
    const bool advanced = Enable() != 0;
    // With Enable on, DECAY becomes DECAY + ADVANCED_OFFSET, which is ADV_DECAY. The next branch
    // goes the opposite way, for an address that already names an advanced parameter while Enable
    // is off.
    if (address.id <= Q::PRE_DELAY && advanced)
        address.id += Q::ADVANCED_OFFSET;
    else if (address.id >= Q::ADV_DECAY && address.id <= Q::ADV_PRE_DELAY && !advanced)
        address.id -= Q::ADVANCED_OFFSET;
    else if (address.id == Q::MODULATION && !advanced)
        address = ParamAddress{};
    return true;
}
