/*
 * Lays out and runs an editor whose pages are constant tables of panels and fields, checked at
 * build time and handed to the base class as one record. Attach adds what those tables leave out:
 * the Format sub-pages, the indicators, the stereo lamp, the meter column and two parameter links.
 * After that, tab presses, page activation and link reports arrive in Notify, and Refresh works
 * out visibility again from the remote state and the current values. Fader addresses take a
 * separate path through ValidateFaderParam to ValidateOffset, a static rule that works on offsets
 * and touches no widget.
 */
#include "units/heron/DeviceAlgoHematiteBall.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetUpmixPlaces.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/heron/HeronParamGroupHematite.h"
#include "units/heron/HeronWeightSets.h"

#include <iterator>

namespace {

using M = HeronParamGroupHematite;
using R = AvocetRemoteOverrides;
using U = AvocetUpmixPlaces;

// Field widths are tied to the x positions in the tables below. On Main a width of 105 plus a gap
// of 10 gives the starts 10, 125 and 240; in the LFE panels 95 plus 10 gives 10 and 105 + 10 =
// 115. A changed width needs new positions.
constexpr int32_t W_MAIN = 105, W_FIELD = 100, W_LFE = 95;
constexpr int32_t SHORT_PAGE = 310;

// ---- Main ----

constexpr PagePlace kInput[] = {Field({10, 35, W_MAIN}, M::INPUT_SELECT), Field({125, 35, W_MAIN}, M::IN_GAIN)};
constexpr PagePlace kProcessing[] = {Field({10, 35, W_MAIN}, M::FORMAT_CONV), Field({125, 35, W_MAIN}, M::LOUDN_CORRECT)};
constexpr PagePlace kDelay[] = {
    Field({10, 35, W_MAIN}, M::AUDIO_DELAY), Field({125, 35, W_MAIN}, M::MAX_LOOK_AHEAD),
    Field({240, 35, W_MAIN}, M::DELAY_UNIT),
};
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 105}, "Input", kInput},
    {{10, 170, 0, 105}, "Processing", kProcessing},
    {{10, 270, 0, 105}, "Look-ahead and Lip-sync Delay", kDelay},
};

// ---- Format: Setup and Osprey ----

constexpr PagePlace kSetup[] = {
    Field({10, 35, W_MAIN}, M::DETECT), Field({125, 35, W_MAIN}, M::DISSOLVE), Field({10, 100, W_MAIN}, M::LOUDNESS_UNIT),
};
constexpr PagePlace kMixdown[] = {Field({10, 35, W_MAIN}, M::GAIN_CENTER), Field({125, 35, W_MAIN}, M::GAIN_SURROUND)};
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 175}, "Setup", kSetup},
    {{10, 185, 0, 110}, "Mixdown", kMixdown},
};
constexpr auto kMuteSolo = U::MuteSolo(M::MUTE_SOLO_ROW);
constexpr auto kOspreyLevel = U::Levels(M::MUTE_SOLO_ROW);
constexpr AlgoPanel kOspreyPanels[] = {
    {{10, 10, 0, 175}, "Osprey Mute and Solo", kMuteSolo},
    {{10, 185, 0, 0}, "Osprey Level", kOspreyLevel},
};
constexpr AlgoPage kFormatPages[] = {{.tab = "Setup", .panels = kSetupPanels}, {.tab = "Osprey", .panels = kOspreyPanels}};

// ---- Style ----

constexpr auto& kStylePanels = U::StylePanels<AlgoPanel, M::MUTE_SOLO_ROW, 197>::panels;

// ---- Weight: the 5.1 set and the down-mix set in the same places, shown by Target ----

// Left front, right front, centre, left and right surround of the set from `first`.
constexpr std::array<PagePlace, 5> Weights(int32_t first)
{
    return {Field({10, 50, W_FIELD}, first), Field({240, 50, W_FIELD}, first + 1), Field({125, 35, W_FIELD}, first + 2),
            Field({25, 120, W_FIELD}, first + 3), Field({225, 120, W_FIELD}, first + 4)};
}
constexpr auto kWeights51 = Weights(M::WEIGHT_FIRST);
constexpr auto kWeightsDownmix = Weights(M::DOWNMIX_WEIGHT_FIRST);
constexpr PagePlace kLfe51[] = {Field({10, 35, W_LFE}, M::WEIGHT_LFE), Field({115, 35, W_LFE}, M::LFE_PROCESS)};
constexpr PagePlace kLfeDownmix[] = {Field({10, 35, W_LFE}, M::DOWNMIX_WEIGHT_LFE), Field({115, 35, W_LFE}, M::LFE_PROCESS)};
constexpr PagePlace kMode[] = {Field({10, 35, W_FIELD}, M::TARGET)};
// The first two panels share one rectangle, and so do the two LFE panels, so only one of each pair
// may be visible at a time. LFE_PROCESS stands on both LFE panels; Refresh therefore finds them by
// their weight fields, whose offsets occur on one panel each.
constexpr AlgoPanel kWeightPanels[] = {
    {{10, 10, 0, 190}, "5.1 Channel Weighting", kWeights51},
    {{10, 10, 0, 190}, "Downmix Channel Weighting", kWeightsDownmix},
    {{10, 200, -130, 110}, "LFE", kLfe51},
    {{10, 200, -130, 110}, "LFE", kLfeDownmix},
    {{-120, 200, 120, 110}, "Mode", kMode},
};

// ---- ALC, Limit ----

constexpr PagePlace kLoudness[] = {
    Field({10, 45, W_FIELD}, M::TARGET_LEVEL), Field({120, 45, W_FIELD}, M::STEREO_OFFSET),
    Field({10, 105, W_FIELD}, M::MAX_REDUCTION), Field({120, 105, W_FIELD}, M::MAX_BOOST),
    Field({240, 105, W_FIELD}, M::AVG_RATE), Field({10, 165, W_FIELD}, M::CORRECTION),
    Field({120, 165, W_FIELD}, M::STRIDENCY), Field({240, 165, W_FIELD}, M::SLOW_WINDOW),
    Field({10, 225, W_FIELD}, M::FREEZE_LEVEL), Field({120, 225, W_FIELD}, M::FREEZE_HOLD),
    Field({240, 225, W_FIELD}, M::PRE_PROCESS),
};
constexpr AlgoPanel kAlcPanels[] = {{{10, 10, 0, 300}, "Loudness", kLoudness}};

constexpr PagePlace kPreLimit[] = {
    Field({10, 35, W_FIELD}, M::CENTER_TRIM), Field({120, 35, W_FIELD}, M::LATERAL_TRIM), Field({230, 35, W_FIELD}, M::LFE_TRIM),
};
constexpr PagePlace kTruePeak[] = {
    Field({10, 35, W_FIELD}, M::THRESHOLD), Field({120, 35, W_FIELD}, M::LINK), Field({230, 35, W_FIELD}, M::PROFILE),
};
constexpr PagePlace kOutput[] = {Field({10, 35, W_FIELD}, M::FADER)};
constexpr AlgoPanel kLimitPanels[] = {
    {{10, 10, 0, 100}, "Pre Limit Gain", kPreLimit},
    {{10, 110, 0, 100}, "True-Peak Limit", kTruePeak},
    {{10, 210, 0, 100}, "Output", kOutput},
};
// Each field list has to be named here by hand to be covered; a list that fails the check stops
// the build.
static_assert(CheckPagePlaces(kInput) && CheckPagePlaces(kProcessing) && CheckPagePlaces(kDelay)
              && CheckPagePlaces(kSetup) && CheckPagePlaces(kMixdown) && CheckPagePlaces(kMuteSolo)
              && CheckPagePlaces(kOspreyLevel)
              && CheckPagePlaces(kWeights51) && CheckPagePlaces(kWeightsDownmix) && CheckPagePlaces(kLfe51)
              && CheckPagePlaces(kLfeDownmix) && CheckPagePlaces(kMode) && CheckPagePlaces(kLoudness)
              && CheckPagePlaces(kPreLimit) && CheckPagePlaces(kTruePeak) && CheckPagePlaces(kOutput));

// The order must match the constants MAIN to LIMIT, since those index the pages. Format has no
// panels of its own because Attach fills it with the sub-pages of kFormatPages.
constexpr AlgoPage kPages[] = {
    {.tab = "Main", .nameHeader = true, .panels = kMainPanels, .nameWidth = 240, .captionWidth = 190, .captionGap = 30},
    {.tab = "Format", .panels = {}},
    {.tab = "Style", .panels = kStylePanels},
    {.tab = "Weight", .panels = kWeightPanels, .height = SHORT_PAGE},
    {.tab = "ALC", .panels = kAlcPanels, .height = SHORT_PAGE},
    {.tab = "Limit", .panels = kLimitPanels, .height = SHORT_PAGE},
};

// ---- faders ----

constexpr FaderRow kFaderRows[] = {
    {M::AUDIO_DELAY, M::TARGET_LEVEL, M::MAX_REDUCTION, M::MAX_BOOST, M::FADER, FADER_NONE},
    {M::WEIGHT_FIRST + 0, M::WEIGHT_FIRST + 1, M::WEIGHT_FIRST + 2, M::WEIGHT_FIRST + 3, M::WEIGHT_FIRST + 4, M::WEIGHT_LFE},
    {M::CORRECTION, M::FREEZE_LEVEL, M::FREEZE_HOLD, M::AVG_RATE, M::SLOW_WINDOW, M::PRE_PROCESS},
    {M::CENTER_TRIM, M::LATERAL_TRIM, M::LFE_TRIM, M::THRESHOLD, M::LINK, M::PROFILE},
};
static_assert(CheckFaderMap(AlgoFaderMap{kFaderRows, {}}));

constexpr int32_t PAGE_WIDTH = 360, TAB_COLUMN = 60, TAB_X = 4, TAB_Y = 8, TAB_STEP = 56;
const AlgoEditorRecord kRecord = {
    .pages = kPages, .meters = {}, .faders = {kFaderRows, {}}, .inputs = &AlgoBall::SetChannels51Stereo,
    .outputs = &AlgoBall::SetChannels51Stereo, .pageWidth = PAGE_WIDTH, .tabColumnWidth = TAB_COLUMN, .tabX = TAB_X,
};

// The first values of the GPI states' groups of three (E1, E2, both) that empty a fader.
constexpr int32_t GPI_BYPASS_FORMAT = 14, GPI_BYPASS_LOUDNESS = 17, GPI_BYPASS_ALL = 20;

constexpr const char* GAIN_LABEL = "-                 ALC Gain / dB                 +";
constexpr int32_t INDICATOR_WIDTH = 105;
constexpr int32_t LAMP_X = 200, LAMP_Y = 35, LAMP_W = 24, LAMP_H = 10, LAMP_LABEL_X = 130;

}  // namespace

// The second row names only the 5.1 weights. ValidateFaderParam moves them to the down-mix set
// when Target asks for it, so the table needs no second weight row.
const std::span<const FaderRow> DeviceAlgoHematiteBall::kFaderPages{kFaderRows};

// ---- the rules ----

bool DeviceAlgoHematiteBall::ValidateOffset(int32_t& offset, int32_t gpi, int32_t engine, int32_t target)
{
    // The bypass-all group empties both offsets, so it is tested once and combined with each
    // offset's own group below.
    const bool all = R::Names(gpi, GPI_BYPASS_ALL, engine);
    if ((offset == M::FORMAT_CONV && (all || R::Names(gpi, GPI_BYPASS_FORMAT, engine)))
        || (offset == M::LOUDN_CORRECT && (all || R::Names(gpi, GPI_BYPASS_LOUDNESS, engine)))) {
        // -1 means that the fader is left empty, and the true result tells the caller that the
        // offset was rewritten.
        offset = -1;
        return true;
    }
    // Offsets not emptied above are left to the weight sets, which decide by Target whether the
    // offset moves and report whether it did.
    return HeronWeightSets{M::WEIGHT_FIRST, M::DOWNMIX_WEIGHT_FIRST, M::WEIGHT_COUNT}.Move(offset, target);
}

bool DeviceAlgoHematiteBall::FollowsTarget(int32_t offset)
{
    // The range test relies on the 5.1 and down-mix weights lying between these two ids, LFE
    // weights included. An offset that ValidateOffset starts to treat by Target must be added here
    // too, or its fader keeps the old assignment when Target changes.
    return (offset >= M::WEIGHT_FIRST && offset <= M::DOWNMIX_WEIGHT_LFE) || offset == M::FORMAT_CONV
           || offset == M::LOUDN_CORRECT;
}

// ---- the editor ----

DeviceAlgoHematiteBall::DeviceAlgoHematiteBall(int32_t engine) : AvocetTableEditorBall(engine, M::GROUP, kRecord) {}

DeviceAlgoHematiteBall::~DeviceAlgoHematiteBall()
{
    // Both links have this editor as their owner, so they are released before its members are
    // destroyed.
    m_rowLink.Unbind();
    m_targetLink.Unbind();
}

AvocetRemoteOverrides DeviceAlgoHematiteBall::GetRemoteControlFlags()
{
    return R::Read(GetDevice(), m_EngineIndex);
}

bool DeviceAlgoHematiteBall::Attach(UiBall* parent)
{
    // Each step below is written with its own call first and "&& ok" last, so a failure is
    // remembered but the remaining controls are still created.
    bool ok = AvocetTableEditorBall::Attach(parent);
    DeviceBaseBall* device = GetDevice();
    if (TablePage* format = Page(FORMAT)) {
        const int32_t w = format->Width(), h = format->Height();
        ok = m_formatTabs.Create(0, 0, TAB_COLUMN, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, format) && ok;
        // The sub-page tabs count from the same FIRST_TAB_ID as the editor's own tabs. Notify
        // tells the two apart by asking m_format first and then by checking the sender's parent.
        // The sub-pages start at x = 60 + 2 = 62, just right of the tab column.
        const AlgoSubPageSet::Layout layout = {FIRST_TAB_ID, TAB_X, 0, TAB_Y, UiRect(TAB_COLUMN + 2, 0, w, h), TAB_STEP};
        ok = m_format.Create(kFormatPages, layout, format, this) && ok;
    }
    // The indicators stand in the forced fields' places, hidden until the remote state asks.
    const auto over = [this](UiBall* page, int32_t offset, int32_t x, const char* label, const char* value,
                             StaticWarnIndicator& indicator) {
        // The field supplies the panel that the indicator is created in, so a missing field makes
        // the step fail without a null access.
        ParamField* field = FindField(page, IdBase() + offset);
        const bool made = field && indicator.Create(x, 35, INDICATOR_WIDTH, label, value, MARK_COLOR, field->GetParent());
        indicator.SetVisible(false);
        return made;
    };
    // The x values 10 and 125 repeat the field positions in kProcessing, as the 10 for Detect
    // repeats that in kSetup. Move a field there and its indicator must move here as well.
    ok = over(Page(MAIN), M::FORMAT_CONV, 10, "Format Conv.", "Off (Rem)", m_formatOff) && ok;
    ok = over(Page(MAIN), M::LOUDN_CORRECT, 125, "Loudn. Correct", "Off (Rem)", m_loudnessOff) && ok;
    // This has to come after m_format.Create, which makes the Setup sub-page.
    ok = over(m_format.SubPage(SETUP), M::DETECT, 10, "Detect", "Remote", m_detectRemote) && ok;
    if (TablePage* alc = Page(ALC)) {
        ok = m_stereoLabel.CreateLabel(LAMP_LABEL_X, LAMP_Y, "Stereo Input", ThemeFont(UiTheme::FONT_PLAIN_9), COLOR_TEXT,
                                       alc) && ok;
        ok = m_stereoLamp.Create(device, MeterStrip::TYPE_LED_GREEN, MeterModule(), STEREO_INPUT_METER, nullptr, LAMP_X,
                                 LAMP_Y, LAMP_W, LAMP_H, alc) && ok;
    }
    ok = m_meters.Create(AvocetMeterColumn::Stage{"ALC", 0, GAIN_LABEL}, device, MeterModule(), this) && ok;
    // Target decides which weight set is shown and which one the faders use. Its changes come back
    // through Notify with this editor as the sender, as do those of the mute and solo row.
    m_targetLink.SetOwner(this);
    m_targetLink.Bind(OwnParam(M::TARGET));
    m_rowLink.SetOwner(this);
    m_rowLink.Bind(OwnParam(M::MUTE_SOLO_ROW));
    // With -1 no page counts as shown, so the call below cannot take the early return. It comes
    // last because OnShown ends in Refresh, which uses the sub-pages and indicators made above.
    m_shown = -1;
    ShowHematitePage(MAIN);
    return ok;
}

void DeviceAlgoHematiteBall::ShowHematitePage(int k)
{
    TablePage* page = Page(k);
    if (!page)
        return;
    // This runs before the early return, so the gain row is put right even if the page is already
    // showing. The comparison depends on Weight, Alc and Limit having the highest indices: 3, 4
    // and 5 show the row, while 0 to 2 hide it.
    m_meters.ShowGainRow(k >= WEIGHT);
    if (k == m_shown && page->IsVisible())
        return;
    // The index is stored first because OnShown reads it to choose what to follow.
    m_shown = k;
    ShowPage(k);
    OnShown();
}

void DeviceAlgoHematiteBall::OnShown()
{
    if (m_shown == MAIN)
        FollowSdi();
    // The order of the conditions matters: FollowSdi has an effect of its own and is called here
    // only while Setup is in view. Once set, m_detectArmed stays true for the life of the editor,
    // so Detect can give way from then on without another visit.
    if (m_shown == FORMAT && m_format.Shown() == SETUP && FollowSdi())
        m_detectArmed = true;
    Refresh();
}

void DeviceAlgoHematiteBall::Refresh()
{
    // One snapshot serves the whole pass, so a field and its indicator are switched by the same
    // flag and cannot both be visible.
    const AvocetRemoteOverrides o = GetRemoteControlFlags();
    if (ParamField* format = FindField(Page(MAIN), IdBase() + M::FORMAT_CONV))
        format->SetVisible(!o.formatOff);
    m_formatOff.SetVisible(o.formatOff);
    // The text is set even while the indicator is hidden, so it is already right when it appears.
    // A forced up-mix takes precedence over the plain "Off (Rem)".
    m_formatOff.SetText(o.upmixForced ? "Osprey" : "Off (Rem)", true);
    if (ParamField* loudness = FindField(Page(MAIN), IdBase() + M::LOUDN_CORRECT))
        loudness->SetVisible(!o.loudnessOff);
    m_loudnessOff.SetVisible(o.loudnessOff);
    // Detect gives way only where the indicator was made: on a unit with the SDI board.
    const bool detectForced = m_detectArmed && o.upmixForced;
    if (ParamField* detect = FindField(m_format.SubPage(SETUP), IdBase() + M::DETECT))
        detect->SetVisible(!detectForced);
    m_detectRemote.SetVisible(detectForced);
    // Only the value 1 selects the down-mix set; any other value shows the 5.1 set.
    const bool downmix = Value(M::TARGET) == 1;
    // One offset from each panel is enough, because the loop switches the field's parent and thus
    // the whole panel. With Target 1, set 0 compares false with true and is hidden, while set 1
    // compares true with true and is shown.
    const int32_t sets[2][2] = {{M::WEIGHT_FIRST, M::WEIGHT_LFE}, {M::DOWNMIX_WEIGHT_FIRST, M::DOWNMIX_WEIGHT_LFE}};
    for (int set = 0; set < 2; ++set)
        for (int32_t offset : sets[set])
            if (ParamField* field = FindField(Page(WEIGHT), IdBase() + offset))
                field->GetParent()->SetVisible((set == 1) == downmix);
    U::ShowRow(m_format.SubPage(OSPREY), Value(M::MUTE_SOLO_ROW));
}

bool DeviceAlgoHematiteBall::ValidateFaderParam(ParamAddress& address)
{
    // Addresses of other groups, or below this engine's ids, are left untouched. The lower bound
    // also keeps a negative offset from being mistaken for the -1 that means an empty fader.
    if (address.type != m_PresetType || address.group != m_ParamGroup || address.id < IdBase())
        return false;
    int32_t offset = address.id - IdBase();
    if (!ValidateOffset(offset, SystemValue(CURRENT_PROCESSING), m_EngineIndex, Value(M::TARGET)))
        return false;
    // An emptied fader gets a default address, while a moved weight keeps its type and group and
    // changes only its id.
    address = offset < 0 ? ParamAddress{} : ParamAddress{m_PresetType, m_ParamGroup, IdBase() + offset};
    return true;
}

bool DeviceAlgoHematiteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            m_meters.ShowGainRow(m_shown >= WEIGHT);
            // Coming back into view repeats the page's follow-up work, since values may have
            // changed while it was hidden. This branch does not return, so the base class gets the
            // notification too.
            OnShown();
        } else {
            m_meters.ShowGainRow(false);
        }
    } else if (code == NOTIFY_ACTIVATED && sender) {
        // The sub-page tabs go first because their ids overlap those of the main tabs. OnShown
        // then lets a newly shown Setup start to follow the SDI data.
        if (m_format.Handle(code, sender)) {
            OnShown();
            return true;
        }
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (sender->GetParent() == this && k >= MAIN && k <= LIMIT) {
            ShowHematitePage(k);
            return true;
        }
        // A missing select button gives null here, which cannot match because sender was tested
        // above.
        if (sender == FindPlace(m_format.SubPage(OSPREY), U::SELECT_ID)) {
            U::FlipRow(*this, IdBase() + M::MUTE_SOLO_ROW, Value(M::MUTE_SOLO_ROW));
            Refresh();
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Refresh();
        // The second test matters when the link holds no parameter: a null argument would then
        // equal the null link and take the faders again for nothing.
        if (reinterpret_cast<const Param*>(argument) == m_targetLink.GetParam() && m_targetLink.GetParam())
            ReevaluateFaders(FollowsTarget);
        return true;
    }
    return AvocetTableEditorBall::Notify(code, sender, argument);
}
