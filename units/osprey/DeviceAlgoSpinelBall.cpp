/*
 * Lays out a five-page parameter editor for one engine from constant tables, and swaps fields for
 * indicators while remote control holds their setting. The base class gets the tables through
 * kRecord; Attach then adds the meters, the Format Conv. indicator and the link to the mute or
 * solo row, and opens the Main page. Notify routes tab presses, page activation and parameter
 * changes to ShowEditorPage and the Update methods. These read the device's values anew on each
 * call, so the class itself keeps little more than m_shown and the indicators.
 */
#include "units/osprey/DeviceAlgoSpinelBall.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetRemoteOverrides.h"
#include "device/avocet/AvocetUpmixPlaces.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"
#include "units/osprey/OspreyParamGroupEngGeneral.h"

namespace {

using S = DeviceAlgoSpinelBall;
using U = AvocetUpmixPlaces;
using R = AvocetRemoteOverrides;

// These widths leave 10 between neighbours in a row: on Main 10 + 110 = 120 with the next field at
// 130, elsewhere 10 + 100 = 110 with the next at 120. A wider field needs its neighbours moved
// too.
constexpr int32_t W_MAIN = 110, W = 100;
constexpr int32_t MAIN_INDICATOR_WIDTH = 105, AUTO_INDICATOR_WIDTH = 100;
// The GPI state's groups of three (engine 1, engine 2, both) by their first value.
constexpr int32_t GPI_BYPASS_FORMAT = 14, GPI_BYPASS_ALL = 20, GPI_UPMIX = 23;

// ---- pages ----

constexpr PagePlace kInput[] = {Field({10, 35, W_MAIN}, S::INPUT_SELECT), Field({130, 35, W_MAIN}, S::IN_GAIN)};
constexpr PagePlace kProcessing[] = {Field({10, 35, W_MAIN}, S::FORMAT_CONV), Field({130, 35, W_MAIN}, S::CONTENT_STATUS)};
constexpr PagePlace kMixdown[] = {Field({10, 35, W_MAIN}, S::GAIN_CENTER), Field({130, 35, W_MAIN}, S::GAIN_SURROUND)};
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 105}, "Input", kInput},
    {{10, 170, 0, 105}, "Processing", kProcessing},
    {{10, 270, 0, 105}, "Mixdown", kMixdown},
};

constexpr auto kMuteSolo = U::MuteSolo(S::MUTE_SOLO_ROW);
constexpr auto kLevels = U::StyleGridLevels(S::MUTE_SOLO_ROW);
constexpr AlgoPanel kLevelPanels[] = {
    {{10, 10, 0, 180}, "Osprey Mute and Solo", kMuteSolo},
    {{10, 200, 0, 180}, "Osprey Level", kLevels},
};

constexpr auto& kStylePanels = U::StylePanels<AlgoPanel, S::MUTE_SOLO_ROW, 200>::panels;

constexpr PagePlace kTruePeak[] = {
    Field({10, 35, W}, S::THRESHOLD), Field({120, 35, W}, S::LINK), Field({230, 35, W}, S::PROFILE),
};
constexpr PagePlace kOutput[] = {Field({10, 35, W}, S::FADER)};
constexpr AlgoPanel kLimitPanels[] = {
    {{10, 10, 0, 110}, "True-Peak Limit", kTruePeak},
    {{10, 120, 0, 110}, "Output", kOutput},
};

constexpr PagePlace kSetup[] = {Field({10, 35, W}, S::DETECT), Field({120, 35, W}, S::DISSOLVE)};
constexpr AlgoPanel kAutoPanels[] = {{{10, 10, 0, 110}, "Setup", kSetup}};

// A rejected table stops the build. A new place table gets this check only when it is added here
// by hand.
static_assert(CheckPagePlaces(kInput) && CheckPagePlaces(kProcessing) && CheckPagePlaces(kMixdown)
              && CheckPagePlaces(kMuteSolo) && CheckPagePlaces(kLevels) && CheckPagePlaces(kTruePeak) && CheckPagePlaces(kOutput)
              && CheckPagePlaces(kSetup));

// The order is the page number: MAIN to AUTO (0 to 4) and the tab ids counted from FIRST_TAB_ID
// refer to these entries, so moving one means changing the constants as well.
constexpr AlgoPage kPages[] = {
    {.tab = "Main", .nameHeader = true, .panels = kMainPanels, .nameWidth = 240, .captionWidth = 190, .captionGap = 30},
    {.tab = "Level", .panels = kLevelPanels},
    {.tab = "Style", .panels = kStylePanels},
    {.tab = "Limit", .panels = kLimitPanels},
    {.tab = "Auto", .panels = kAutoPanels},
};

// ---- faders: pages 1..3, offsets ----

constexpr FaderRow kFaderRows[] = {
    {S::FADER, S::REFERENCE_LEVEL, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
    {S::LEFT_FRONT, S::CENTER, S::RIGHT_FRONT, S::LEFT_SURROUND, S::LFE, S::RIGHT_SURROUND},
    {S::THRESHOLD, S::LINK, S::PROFILE, FADER_NONE, FADER_NONE, FADER_NONE},
};
static_assert(CheckFaderMap(AlgoFaderMap{kFaderRows, {}}));

const AlgoEditorRecord kRecord = {
    .pages = kPages, .meters = {}, .faders = {kFaderRows, {}}, .inputs = &AlgoBall::SetChannels51Stereo,
    .outputs = &AlgoBall::SetChannels51Stereo, .pageWidth = 360, .tabColumnWidth = 60, .tabX = 4,
};

}  // namespace

const AvocetTableEditorBall::UnitWords DeviceAlgoSpinelBall::OSPREY = {
    {OspreyParamGroupEngGeneral::BASES[0], OspreyParamGroupEngGeneral::BASES[1]}, SDI_CONTROL};

DeviceAlgoSpinelBall::DeviceAlgoSpinelBall(int32_t engine) : AvocetTableEditorBall(engine, GROUP, kRecord, OSPREY) {}

DeviceAlgoSpinelBall::~DeviceAlgoSpinelBall()
{
    // Done in the body, before the members and the base class are destroyed, so that a row change
    // cannot reach a half-destroyed editor.
    m_rowLink.Unbind();
}

DeviceAlgoSpinelBall::RemoteState DeviceAlgoSpinelBall::RemoteStateOf(int32_t board, int32_t sdi, int32_t gpi,
                                                                      int32_t engine)
{
    // The SDI control word's rule is the four-engine units'; the GPI state forces only the format
    // conversion and the up-mix here.
    const R byData = R::Of(board, sdi, 0, engine);
    RemoteState s;
    // For engine index 1, state 15 sets only the format conversion and 24 sets both it and the
    // up-mix; 21, the bypass of all processing, adds nothing here.
    s.format = byData.formatOff || R::Names(gpi, GPI_BYPASS_FORMAT, engine) || R::Names(gpi, GPI_UPMIX, engine);
    s.loudnessOff = byData.loudnessOff;
    s.upmix = byData.upmixForced || R::Names(gpi, GPI_UPMIX, engine);
    return s;
}

bool DeviceAlgoSpinelBall::FormatConvOffFader(int32_t gpi, int32_t engine)
{
    // Looks at the GPI state alone. State 21 empties the fader of engine index 1 although
    // RemoteStateOf ignores it, while the forced up-mix (23 to 25) leaves the fader in place.
    return R::Names(gpi, GPI_BYPASS_FORMAT, engine) || R::Names(gpi, GPI_BYPASS_ALL, engine);
}

DeviceAlgoSpinelBall::RemoteState DeviceAlgoSpinelBall::GetRemoteProcessingState()
{
    const int32_t board = SystemValue(BOARD);
    return RemoteStateOf(board, board == 0 ? SystemValue(SdiWord()) : 0, SystemValue(CURRENT_PROCESSING), m_EngineIndex);
}

bool DeviceAlgoSpinelBall::Attach(UiBall* parent)
{
    bool ok = AvocetTableEditorBall::Attach(parent);
    // The call stands before "&& ok" so that it runs even after an earlier step failed; the result
    // still reports that failure.
    ok = m_meters.CreateWithoutStage(SECONDARY_METERS, GetDevice(), MeterModule(), this) && ok;
    // The remote indicator sits over the Format Conv. field.
    ParamField* format = FindField(Page(MAIN), IdBase() + FORMAT_CONV);
    // The indicator gets the field's own parent because 10, 35 is the field's place within that
    // panel; moving the field in kProcessing means changing it here too.
    if (UiBall* processing = format ? format->GetParent() : nullptr)
        ok = m_formatRemote.Create(10, 35, MAIN_INDICATOR_WIDTH, "Format Conv.", "Off (Rem)", REMOTE_COLOR, processing)
             && ok;
    m_formatRemote.SetVisible(false);
    if (Param* row = OwnParam(MUTE_SOLO_ROW)) {
        m_rowLink.SetOwner(this);
        m_rowLink.Bind(row);
    }
    // With -1 no page counts as shown, so the next call cannot return early.
    m_shown = -1;
    ShowEditorPage(MAIN);
    return ok;
}

void DeviceAlgoSpinelBall::ShowEditorPage(int k)
{
    TablePage* page = Page(k);
    // A matching number is not enough to skip the work: a page that was hidden meanwhile is shown
    // and updated again.
    if (!page || (k == m_shown && page->IsVisible()))
        return;
    m_shown = k;
    ShowPage(k);
    if (k == MAIN) {
        FollowSdi();
        UpdateMainPage();
    } else if (k == LEVEL) {
        UpdateMuteSoloMode();
    } else if (k == AUTO) {
        OnAutoShown();
    }
}

void DeviceAlgoSpinelBall::OnAutoShown()
{
    if (!FollowSdi())
        return;   // with the AES board the Detect field stays
    // Made once and then reused. The member is filled only after Create succeeded, so a failed
    // attempt is repeated at the next show.
    if (!m_detectRemote) {
        ParamField* detect = FindField(Page(AUTO), IdBase() + DETECT);
        UiBall* setup = detect ? detect->GetParent() : nullptr;
        auto indicator = std::make_unique<StaticWarnIndicator>();
        if (!setup || !indicator->Create(10, 35, AUTO_INDICATOR_WIDTH, "Detect", "Remote", REMOTE_COLOR, setup))
            return;
        indicator->SetVisible(false);
        m_detectRemote = std::move(indicator);
    }
    UpdateAutoPage();
}

void DeviceAlgoSpinelBall::UpdateMainPage()
{
    const RemoteState s = GetRemoteProcessingState();
    if (ParamField* format = FindField(Page(MAIN), IdBase() + FORMAT_CONV))
        format->SetVisible(!s.format);
    // The text is set even while the indicator is hidden, so it is right the moment it appears.
    m_formatRemote.SetText(s.upmix ? "Osprey" : "Off (Rem)", true);
    m_formatRemote.SetVisible(s.format);
}

void DeviceAlgoSpinelBall::UpdateAutoPage()
{
    // Without an indicator to take its place, Detect is left as it is.
    if (!m_detectRemote)
        return;
    const RemoteState s = GetRemoteProcessingState();
    if (ParamField* detect = FindField(Page(AUTO), IdBase() + DETECT))
        detect->SetVisible(!s.upmix);
    m_detectRemote->SetVisible(s.upmix);
}

void DeviceAlgoSpinelBall::UpdateMuteSoloMode()
{
    U::ShowRow(Page(LEVEL), Value(MUTE_SOLO_ROW), U::OTHER_HIDES_BOTH);
}

bool DeviceAlgoSpinelBall::IsFormatConv(const ParamAddress& address) const
{
    // Type and group are compared too, since the id alone does not identify a parameter.
    return address.type == m_PresetType && address.group == m_ParamGroup && address.id == IdBase() + FORMAT_CONV;
}

bool DeviceAlgoSpinelBall::ValidateFaderParam(ParamAddress& address)
{
    if (!IsFormatConv(address) || !FormatConvOffFader(SystemValue(CURRENT_PROCESSING), m_EngineIndex))
        return false;
    // The id -1 empties the fader, and true reports the change; type and group stay untouched.
    address.id = -1;
    return true;
}

bool DeviceAlgoSpinelBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        // The engine's page came up: the page shown is brought up to date.
        const int shown = m_shown;
        // Clearing m_shown gets past the early return in ShowEditorPage, so a page still visible
        // is refreshed as well. If Style was up, 2 is kept and shown again. The notice then still
        // goes to the base class.
        m_shown = -1;
        ShowEditorPage(shown < 0 ? MAIN : shown);
    } else if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        // The tab's id gives the page, so FIRST_TAB_ID + 3 opens Limit; an id outside the range
        // falls through to the base class.
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (k >= 0 && k < PageCount()) {
            ShowEditorPage(k);
            return true;
        }
    } else if (code == NOTIFY_ACTIVATED && sender && sender == FindPlace(Page(LEVEL), U::SELECT_ID)) {
        U::FlipRow(*this, IdBase() + MUTE_SOLO_ROW, Value(MUTE_SOLO_ROW));
        UpdateMuteSoloMode();
        return true;
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        // A notice without a parameter counts as id -1 and still refreshes the Main page below.
        const int32_t id = param ? param->GetId() : -1;
        if (id == IdBase() + MUTE_SOLO_ROW) {
            UpdateMuteSoloMode();
            return true;
        }
        UpdateMainPage();
        if (id == SdiWord())
            UpdateAutoPage();
        // FormatConvOffFader depends on no other parameter, so only this change can alter its
        // answer, and only for Format Conv.
        if (id == CURRENT_PROCESSING)
            ReevaluateFaders([](int32_t offset) { return offset == FORMAT_CONV; });
        return true;
    }
    return AvocetTableEditorBall::Notify(code, sender, argument);
}
