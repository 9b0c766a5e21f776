/*
 * Builds the editor from constant tables for its pages, fader rows and meter column, then shows
 * and hides parts of it as meters and remote flags change. The base class Attach comes first, and
 * the meter column is then placed by the Layout given to the constructor, so another editor can
 * reuse the body with other tables. After that Notify drives it: tab clicks lead to
 * ShowEditorPage, meter data to UpdateInputView and parameter changes to UpdateRemoteState. These
 * steps share m_shown, the index of the current page.
 */
#include "units/plover/DeviceAlgoCobaltBall.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetRemoteOverrides.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/plover/PloverParamGroupCobalt.h"

#include <algorithm>
#include <iterator>

namespace {

using C = PloverParamGroupCobalt;
using R = AvocetRemoteOverrides;

constexpr int32_t SWITCH_STYLE = 4;
// Field columns step by the width plus 10: width 100 gives x 10, 120, 230 and width 105 gives 10,
// 125, 240.
constexpr int32_t W_MAIN = 100, W_ALC = 105;

// ---- pages ----

constexpr PagePlace kInput[] = {
    Field({10, 35, W_MAIN}, C::IN_GAIN_L), Field({120, 35, W_MAIN}, C::IN_GAIN_R),
    Toggle({240, 35}, C::PHASE_L).Skin(SWITCH_STYLE).Caption("Phase\nL").Values(0, 1),
    Toggle({300, 35}, C::PHASE_R).Skin(SWITCH_STYLE).Caption("Phase\nR").Values(0, 1),
};
constexpr PagePlace kSwitching[] = {Field({10, 35, W_MAIN}, C::AUTO), Field({120, 35, W_MAIN}, C::DISSOLVE)};
constexpr PagePlace kProcessing[] = {Field({10, 35, W_ALC}, C::LOUDN_CORRECT)};
constexpr PagePlace kDelay[] = {
    Field({10, 35, W_MAIN}, C::AUDIO_DELAY), Field({120, 35, W_MAIN}, C::MAX_LOOK_AHEAD),
    Field({230, 35, W_MAIN}, C::DELAY_UNIT),
};
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 105}, "Input", kInput},
    {{10, 170, -130, 105}, "Auto Switching", kSwitching},
    {{-125, 170, 0, 105}, "Processing", kProcessing},
    {{10, 270, 0, 105}, "Look-ahead and Lip-sync Delay", kDelay},
};

constexpr PagePlace kLoudness[] = {
    Field({10, 45, W_ALC}, C::TARGET_LEVEL), Field({125, 45, W_ALC}, C::LOUDNESS_UNIT),
    Field({10, 105, W_ALC}, C::MAX_REDUCTION), Field({125, 105, W_ALC}, C::MAX_BOOST), Field({240, 105, W_ALC}, C::AVG_RATE),
    Field({10, 165, W_ALC}, C::CORRECTION), Field({125, 165, W_ALC}, C::STRIDENCY), Field({240, 165, W_ALC}, C::SLOW_WINDOW),
    Field({10, 225, W_ALC}, C::FREEZE_LEVEL), Field({125, 225, W_ALC}, C::FREEZE_HOLD), Field({240, 225, W_ALC}, C::PRE_PROCESS),
};
constexpr AlgoPanel kAlcPanels[] = {{{10, 10, 0, 300}, "Loudness", kLoudness}};

constexpr PagePlace kPreLimit[] = {Field({10, 35, W_MAIN}, C::GAIN_TRIM)};
constexpr PagePlace kTruePeak[] = {
    Field({10, 35, W_MAIN}, C::THRESHOLD), Field({120, 35, W_MAIN}, C::LINK), Field({230, 35, W_MAIN}, C::PROFILE),
};
constexpr PagePlace kOutput[] = {Field({10, 35, W_MAIN}, C::FADER)};
constexpr AlgoPanel kLimitPanels[] = {
    {{10, 10, 0, 100}, "Pre Limit Gain", kPreLimit},
    {{10, 110, 0, 100}, "True-Peak Limit", kTruePeak},
    {{10, 210, 0, 100}, "Output", kOutput},
};

// The panels of both short pages end here: 10 + 300 on ALC, 210 + 100 on Limit. GAIN_Y, where the
// gain row starts, is the same 310, so change the two together.
constexpr int32_t SHORT_PAGE = 310;
// The position in this table is the page index. MAIN, ALC and LIMIT, the tab ids and the bits of
// gainRowPages all count in this order, so a page moved here must be moved there too.
constexpr AlgoPage kPages[] = {
    {.tab = "Main", .nameHeader = true, .panels = kMainPanels, .nameWidth = 240, .captionWidth = 190},
    {.tab = "ALC", .panels = kAlcPanels, .height = SHORT_PAGE},
    {.tab = "Limit", .panels = kLimitPanels, .height = SHORT_PAGE},
};

// ---- faders: pages 1..3, offsets; page 3 puts Link on two faders ----

constexpr FaderRow kFaderRows[] = {
    {C::AUDIO_DELAY, C::TARGET_LEVEL, C::MAX_REDUCTION, C::MAX_BOOST, C::FADER, FADER_NONE},
    {C::CORRECTION, C::FREEZE_LEVEL, C::FREEZE_HOLD, C::AVG_RATE, C::SLOW_WINDOW, C::PRE_PROCESS},
    {C::GAIN_TRIM, C::THRESHOLD, C::LINK, C::LINK, FADER_NONE, FADER_NONE},
};
// Checked at compile time, so a fader map that breaks the rules stops the build.
static_assert(CheckFaderMap(AlgoFaderMap{kFaderRows, {}}));

const AlgoEditorRecord kRecord = {
    .pages = kPages, .meters = {}, .faders = {kFaderRows, {}}, .pageWidth = 370, .tabColumnWidth = 60, .tabX = 4,
};

// ---- the meter column ----

using Label = DeviceAlgoCobaltBall::Label;
// "Main" and "Aux" must stay the last two, in this order, because Attach takes the lamps' y from
// them. The editor has room for three labels; a fourth would be dropped and the lamps would move
// to the second and third.
constexpr Label kLabels[] = {{"Input", 105, 10}, {"Main", 105, 30}, {"Aux", 105, 45}};
constexpr const char* LEVEL_TITLE = "  Input           Output";
struct Strip {
    const char* label;
    uint8_t meter;
};
// The first index is the panel in m_levels: 0 for the main input, 1 for the auxiliary. Only the
// input pair differs (meters 1 and 2 or 3 and 4); the output pair 9 and 10 is in both.
constexpr Strip kLevelStrips[2][4] = {
    {{"L", 1}, {"R", 2}, {"L", 9}, {"R", 10}},
    {{"L", 3}, {"R", 4}, {"L", 9}, {"R", 10}},
};
constexpr int32_t SOURCE_W = 5, SOURCE_H = 10;
constexpr int32_t STRIP_W = 10, STRIP_TOP = 30, STRIP_GAP = 5;
constexpr int32_t PEAK_OFFSET = 352;
// Ten meter units make one dB, so a reading of 35 stands for 3.5 dB.
constexpr int16_t UNITS_PER_DB = 10;
constexpr int32_t LIMITER_TYPE = 14, LIMITER_W = 76, LIMITER_H = 61;
constexpr int32_t GAIN_TYPE = 11, GAIN_X = 72, GAIN_Y = 310, GAIN_W = 360, GAIN_LENGTH = 165;
constexpr uint8_t GAIN_METER = 25;

// gainRowPages comes to 2 | 4 = 6. ShowsGainRow shifts it right by the page index and tests the
// lowest bit: page 0 gives 0, pages 1 and 2 give 1.
const DeviceAlgoCobaltBall::Layout kLayout = {
    .group = C::GROUP, .loudnCorrect = C::LOUDN_CORRECT, .labels = kLabels, .sourceX = 115,
    .levelX = 130, .levelY = 75, .levelWidth = 125, .levelBottom = 85, .limiterX = 87, .limiterY = 10,
    .gainLabel = "-                 ALC Gain / dB                  +",
    .gainRowPages = 1U << DeviceAlgoCobaltBall::ALC | 1U << DeviceAlgoCobaltBall::LIMIT,
    .firstPage = DeviceAlgoCobaltBall::MAIN,
};

}  // namespace

DeviceAlgoCobaltBall::DeviceAlgoCobaltBall(int32_t engine) : DeviceAlgoCobaltBall(engine, kRecord, kLayout) {}

// Only a reference to the layout is kept, so the caller's table must outlive the editor; both
// editors pass constants at namespace scope.
DeviceAlgoCobaltBall::DeviceAlgoCobaltBall(int32_t engine, const AlgoEditorRecord& record, const Layout& layout)
    : AvocetTableEditorBall(engine, layout.group, record), m_layout(layout)
{
}

DeviceAlgoCobaltBall::~DeviceAlgoCobaltBall() = default;

bool DeviceAlgoCobaltBall::Attach(UiBall* parent)
{
    // Each later creation stands to the left of "&& ok", so it still runs after an earlier one has
    // failed, and one failure is enough to make the result false.
    bool ok = AvocetTableEditorBall::Attach(parent);
    DeviceBaseBall* device = GetDevice();
    const int32_t w = Width(), h = Height();
    const uint8_t module = MeterModule();
    const Layout& l = m_layout;
    const size_t labels = std::min(l.labels.size(), m_labels.size());
    for (size_t k = 0; k < labels; ++k)
        ok = m_labels[k].CreateLabel(w - l.labels[k].x, l.labels[k].y, l.labels[k].text, ThemeFont(UiTheme::FONT_BOLD_10),
                                     COLOR_TEXT, this) && ok;
    // The lamps beside the last two labels, "Main" and "Aux".
    const int32_t mainY = labels >= 2 ? l.labels[labels - 2].y : 0, auxY = labels >= 1 ? l.labels[labels - 1].y : 0;
    // Both lamps read the same meter; the arrow type is what tells them apart.
    ok = m_sources[0].Create(device, MeterStrip::TYPE_ARROW_1, module, INPUT_SOURCE_METER, nullptr, w - l.sourceX,
                             mainY, SOURCE_W, SOURCE_H, this) && ok;
    ok = m_sources[1].Create(device, MeterStrip::TYPE_ARROW_2, module, INPUT_SOURCE_METER, nullptr, w - l.sourceX,
                             auxY, SOURCE_W, SOURCE_H, this) && ok;
    // Both panels are built at the same place, and UpdateInputView keeps one of them visible.
    for (size_t k = 0; k < m_levels.size(); ++k) {
        MeterSection& level = m_levels[k];
        // The height is h - 85 from a top of 75, so with this file's layout the panel ends 10
        // above the editor's bottom edge.
        ok = level.CreateWide(MeterStrip::TYPE_LEVEL_SEGMENTS, module, LEVEL_TITLE, w - l.levelX, l.levelY, l.levelWidth,
                              h - l.levelBottom, this) && ok;
        for (const Strip& s : kLevelStrips[k])
            level.AddMeter(s.label, s.meter, STRIP_W, STRIP_TOP, STRIP_GAP);
        level.CenterMetersAroundScale();
        level.SetSecondaryMeter(true, PEAK_OFFSET);
        level.SetUnitsPerDb(UNITS_PER_DB);
    }
    ok = m_limiter.Create(LIMITER_TYPE, module, "Limiter", w - l.limiterX, l.limiterY, LIMITER_W, LIMITER_H, this) && ok;
    m_limiter.AddMeter("L", 17, STRIP_W, STRIP_TOP, STRIP_GAP);
    m_limiter.AddMeter("R", 18, STRIP_W, STRIP_TOP, STRIP_GAP);
    m_limiter.CenterMeters();
    m_limiter.SetUnitsPerDb(UNITS_PER_DB);
    ok = m_gainRow.CreateFlush(GAIN_TYPE, module, nullptr, GAIN_X, GAIN_Y, GAIN_W, h - GAIN_Y, this) && ok;
    m_gainRow.AddShortMeter(l.gainLabel, GAIN_METER, GAIN_LENGTH);
    m_gainRow.CenterMeters();
    m_gainRow.SetUnitsPerDb(UNITS_PER_DB);
    // The "Off (Rem)" indicator sits over the Loudn. Correct field.
    ParamField* correct = FindField(Page(MAIN), IdBase() + l.loudnCorrect);
    // The indicator becomes a child of the field's own panel, so 10, 35 are panel coordinates and
    // must match the field's place in kProcessing.
    UiBall* processing = correct ? correct->GetParent() : nullptr;
    if (processing)
        ok = m_remoteOff.Create(10, 35, W_ALC, "Loudn. Correct", "Off (Rem)", REMOTE_COLOR, processing) && ok;
    m_remoteOff.SetVisible(false);
    m_gainRow.SetVisible(false);
    m_levels[1].SetVisible(false);
    // m_shown starts as MAIN, and ShowEditorPage skips a page that is already current and visible.
    // With -1 no index matches, so the first page always goes through the full switch.
    m_shown = -1;
    ShowEditorPage(l.firstPage);
    return ok;
}

void DeviceAlgoCobaltBall::ShowEditorPage(int k)
{
    // The gain row is a child of the editor and not of a page, so it does not come and go with the
    // pages. It is set before the early return, which keeps it right even when the current tab is
    // clicked again.
    m_gainRow.SetVisible(ShowsGainRow(k));
    TablePage* page = Page(k);
    if (!page || (k == m_shown && page->IsVisible()))
        return;
    m_shown = k;
    ShowPage(k);
    if (k == MAIN)
        OnMainShown();
}

void DeviceAlgoCobaltBall::OnMainShown()
{
    // When FollowSdi returns false, the field and its indicator stay as they are.
    if (FollowSdi())
        UpdateRemoteState();
}

void DeviceAlgoCobaltBall::UpdateInputView()
{
    DeviceBaseBall* device = GetDevice();
    // Without a device the source counts as 0, which selects the main input's panel. The two
    // conditions below are opposites: source 1 shows panel 0, source 2 shows panel 1.
    const int32_t source = device ? device->GetMeterValue(MeterModule(), INPUT_SOURCE_METER) : 0;
    m_levels[0].SetVisible(source < 2);
    m_levels[1].SetVisible(source >= 2);
}

void DeviceAlgoCobaltBall::UpdateRemoteState()
{
    const bool off = R::Read(GetDevice(), m_EngineIndex).loudnessOff;
    // The field and the indicator share one place, so they always get opposite visibility.
    if (ParamField* correct = FindField(Page(MAIN), IdBase() + m_layout.loudnCorrect))
        correct->SetVisible(!off);
    m_remoteOff.SetVisible(off);
}

bool DeviceAlgoCobaltBall::LoudnessOffByGpi(int32_t gpi, int32_t engine)
{
    // Only the GPI state counts here: a board that is not the SDI board leaves 2090 out.
    return R::Of(1, 0, gpi, engine).loudnessOff;
}

bool DeviceAlgoCobaltBall::IsLoudnCorrect(const ParamAddress& address) const
{
    // The id alone is not enough: preset type and group must match as well before the address
    // counts as this engine's parameter.
    return address.type == m_PresetType && address.group == m_ParamGroup && address.id == IdBase() + m_layout.loudnCorrect;
}

// Returns true only when it has changed the address. Other parameters, and this one while the GPI
// state leaves loudness on, pass through untouched with false.
bool DeviceAlgoCobaltBall::ValidateFaderParam(ParamAddress& address)
{
    if (!IsLoudnCorrect(address))
        return false;
    if (!LoudnessOffByGpi(SystemValue(R::CURRENT_PROCESSING), m_EngineIndex))
        return false;
    address.id = -1;
    return true;
}

bool DeviceAlgoCobaltBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            // Coming back to the editor restores the gain row for the page that was left open and
            // catches up on the input source and, on Main, the remote state.
            m_gainRow.SetVisible(ShowsGainRow(m_shown));
            UpdateInputView();
            if (m_shown == MAIN)
                OnMainShown();
        } else {
            m_gainRow.SetVisible(false);
        }
    } else if (code == NOTIFY_DEVICE_DATA) {
        DeviceBaseBall* device = GetDevice();
        const uint32_t stamp = device ? device->GetMeterStamp(MeterModule(), INPUT_SOURCE_METER) : 0;
        // Device data can arrive without a new source reading, so the panels are switched only
        // when the meter's stamp has moved. A missing device reads as stamp 0, the starting value,
        // and changes nothing.
        if (stamp != m_sourceStamp) {
            m_sourceStamp = stamp;
            UpdateInputView();
        }
    } else if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        // Tab ids run on from FIRST_TAB_ID, so FIRST_TAB_ID + 2 opens page 2. Other children fall
        // outside the range and go on to the base class.
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (k >= 0 && k < PageCount()) {
            ShowEditorPage(k);
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        UpdateRemoteState();
        // ValidateFaderParam depends on this word alone, so only its change calls for a new check,
        // and only of faders on Loudn. Correct. A null param still refreshes the display above.
        if (param && param->GetId() == R::CURRENT_PROCESSING)
            ReevaluateFaders([this](int32_t offset) { return offset == m_layout.loudnCorrect; });
        return true;
    }
    return AvocetTableEditorBall::Notify(code, sender, argument);
}
