/*
 * Supplies the five pages, fader map and layout for the shared Cobalt body and adds a gain panel,
 * a graph and two indicators to it. Attach lets the base build the pages first, since the
 * additions are placed on them. RemoteStateOf turns the raw remote words into flags and texts
 * without touching a widget, and UpdateRemoteState applies the result to the fields and
 * indicators. Notify leaves each event to the base and then reads the remote state again when a
 * page comes into view.
 */
#include "units/plover/DeviceAlgoKyaniteBall.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetRemoteOverrides.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"
#include "units/plover/PloverParamGroupKyanite.h"

namespace {

using K = PloverParamGroupKyanite;
using R = AvocetRemoteOverrides;
using Editor = DeviceAlgoKyaniteBall;

constexpr int32_t SWITCH_STYLE = 4;
constexpr int32_t W_MAIN = 100, W_KYANITE = 105;
constexpr UiColor MARK_COLOR = DeviceAlgoCobaltBall::REMOTE_COLOR;

// ---- pages ----

constexpr PagePlace kInput[] = {
    Field({10, 35, W_MAIN}, K::IN_GAIN_L), Field({120, 35, W_MAIN}, K::IN_GAIN_R),
    Toggle({240, 35}, K::PHASE_L).Skin(SWITCH_STYLE).Caption("Phase\nL").Values(0, 1),
    Toggle({300, 35}, K::PHASE_R).Skin(SWITCH_STYLE).Caption("Phase\nR").Values(0, 1),
};
constexpr PagePlace kSwitching[] = {Field({10, 35, W_MAIN}, K::AUTO), Field({120, 35, W_MAIN}, K::DISSOLVE)};
constexpr PagePlace kProcessing[] = {Field({10, 35, W_MAIN}, K::LOUDN_CORRECT)};
constexpr PagePlace kDelay[] = {
    Field({10, 35, W_MAIN}, K::AUDIO_DELAY), Field({120, 35, W_MAIN}, K::DELAY_UNIT),
    Display({230, 35, W_MAIN}, K::TOTAL_DELAY),
};
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 105}, "Input", kInput},
    {{10, 170, -130, 105}, "Auto Switching", kSwitching},
    {{-125, 170, 0, 105}, "Processing", kProcessing},
    {{10, 270, 0, 105}, "Delay", kDelay},
};

constexpr PagePlace kLoudness[] = {
    Field({10, 35, W_KYANITE}, K::LOUDNESS_TARGET), Field({125, 35, W_KYANITE}, K::LRA_TARGET_MAX),
    Field({240, 35, W_KYANITE}, K::PROCESSING_RATE),
};
constexpr PagePlace kInputStatus[] = {
    Field({10, 35, W_KYANITE}, K::NORMALIZED_LEVEL), Field({125, 35, W_KYANITE}, K::INPUT_CONTENT),
};
constexpr PagePlace kButterfly[] = {Field({10, 35, W_KYANITE}, K::RESOLUTION), Field({125, 35, W_KYANITE}, K::SCALE)};
constexpr PagePlace kUnits[] = {Field({10, 35, W_KYANITE}, K::LOUDNESS_UNIT)};
constexpr AlgoPanel kKyanitePanels[] = {
    {{10, 10, 0, 100}, "Loudness Processing", kLoudness},
    {{10, 110, 0, 100}, "Input Status", kInputStatus},
    {{10, 210, -130, 100}, "Butterfly Meter", kButterfly},
    {{-125, 210, 0, 100}, "Units", kUnits},
};

constexpr PagePlace kTrim[] = {Field({10, 35, W_KYANITE}, K::MAX_REDUCTION), Field({125, 35, W_KYANITE}, K::MAX_BOOST)};
constexpr PagePlace kAdvanced[] = {
    Field({10, 35, W_KYANITE}, K::LOOK_AHEAD), Field({125, 35, W_KYANITE}, K::HISTORY_LENGTH),
    Field({240, 35, W_KYANITE}, K::PROFILE_AB), Field({10, 95, W_KYANITE}, K::INPUT_CONTENT_B),
    Field({125, 95, W_KYANITE}, K::HISTORY_LENGTH_B),
};
constexpr AlgoPanel kAdvancedPanels[] = {
    {{10, 10, 0, 105}, "Trim", kTrim},
    {{10, 115, 0, 170}, "Advanced", kAdvanced},
};

constexpr PagePlace kPreLimit[] = {Field({10, 35, W_MAIN}, K::GAIN_TRIM)};
constexpr PagePlace kTruePeak[] = {
    Field({10, 35, W_MAIN}, K::THRESHOLD), Field({120, 35, W_MAIN}, K::LINK), Field({230, 35, W_MAIN}, K::PROFILE),
};
constexpr PagePlace kOutput[] = {Field({10, 35, W_MAIN}, K::FADER)};
constexpr AlgoPanel kLimitPanels[] = {
    {{10, 10, 0, 100}, "Pre Limit Gain", kPreLimit},
    {{10, 110, 0, 100}, "True-Peak Limit", kTruePeak},
    {{10, 210, 0, 100}, "Output", kOutput},
};
// Checks the tables with three or more places at compile time, so a bad place stops the build
// instead of showing up in the editor.
static_assert(CheckPagePlaces(kInput) && CheckPagePlaces(kDelay) && CheckPagePlaces(kLoudness)
              && CheckPagePlaces(kAdvanced) && CheckPagePlaces(kTruePeak));

constexpr int32_t SHORT_PAGE = 310;
// The order must match MAIN, KYANITE, ADVANCED, GRAPH and LIMIT, which are used as indexes into
// this table.
constexpr AlgoPage kPages[] = {
    {.tab = "Main", .nameHeader = true, .panels = kMainPanels, .nameWidth = 240, .captionWidth = 190},
    {.tab = "Kyanite", .panels = kKyanitePanels},
    {.tab = "Adv", .panels = kAdvancedPanels},
    {.tab = "B'fly", .panels = {}},   // the graph panel is placed by the editor
    {.tab = "Limit", .panels = kLimitPanels, .height = SHORT_PAGE},
};

// ---- faders: pages 1 and 2, offsets; page 2 puts Link on two faders ----

constexpr FaderRow kFaderRows[] = {
    {K::AUDIO_DELAY, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
    {K::GAIN_TRIM, K::THRESHOLD, K::LINK, K::LINK, FADER_NONE, FADER_NONE},
};
static_assert(CheckFaderMap(AlgoFaderMap{kFaderRows, {}}));

const AlgoEditorRecord kRecord = {
    .pages = kPages, .meters = {}, .faders = {kFaderRows, {}}, .pageWidth = 370, .tabColumnWidth = 60, .tabX = 4,
};

// ---- the meter column ----

constexpr DeviceAlgoCobaltBall::Label kLabels[] = {{"Main", 47, 10}, {"Aux", 47, 27}};
// The page bits must come from Editor: its LIMIT is 4, while the base's LIMIT is 2 and would mark
// the "Adv" page. They come to 2 | 4 | 16 = 22, so page 3, the graph, has no gain row. With only
// two labels, the source lamps sit at y 10 and 27.
const DeviceAlgoCobaltBall::Layout kLayout = {
    .group = K::GROUP, .loudnCorrect = K::LOUDN_CORRECT, .labels = kLabels, .sourceX = 57,
    .levelX = 120, .levelY = 115, .levelWidth = 105, .levelBottom = 125, .limiterX = 87, .limiterY = 50,
    .gainLabel = "-              Kyanite Gain / dB                 +",
    .gainRowPages = 1U << Editor::KYANITE | 1U << Editor::ADVANCED | 1U << Editor::LIMIT,
    .firstPage = Editor::GRAPH,
};
constexpr int32_t GAIN_X = 130, GAIN_Y = 10, GAIN_W = 60, GAIN_H = 101;
// The same meter also drives the base's gain row, so both show one value.
constexpr uint8_t GAIN_METER = 25;
constexpr int32_t GAIN_STRIP_W = 16, GAIN_STRIP_TOP = 16, GAIN_STRIP_GAP = 8;
constexpr int16_t UNITS_PER_DB = 10;

// The width of the fields the indicators stand in for (W_KYANITE). The places below repeat those
// in kInputStatus and kAdvanced, so a field moved there must be moved here as well.
constexpr int32_t INDICATOR_WIDTH = 105;
// The input content indicator in panel "Input Status", the profile's in "Advanced", at their fields' places.
constexpr int32_t INPUT_INDICATOR_X = 125, PROFILE_INDICATOR_X = 240, INDICATOR_Y = 35;

// The graph panel's parameters and meters; meters 52..251 are the butterfly's two histories.
DipperGraphPanel::Record GraphRecord(uint8_t type, int32_t idBase)
{
    // The values are matched by position, so their order must follow the record's own. The
    // parameters are offsets, and idBase makes them the ids of one engine.
    DipperGraphPanel::Record r{type, K::GROUP, idBase, K::LOUDNESS_UNIT, K::SCALE, K::RESOLUTION, K::LOUDNESS_TARGET,
                               K::BYPASS};
    r.elapsedMeter = 36;
    r.profileBMeter = 37;
    // The two histories start at 52 and 152 and take 100 meters each: 52..151 and 152..251.
    r.graph = DipperGraph::Meters{28, 32, 52, 152, true};
    r.shortTerm = DipperShortTermMeter::Meters{31, 29, 30, 35, 33, 34, 0xF09614};
    return r;
}

}  // namespace

DeviceAlgoKyaniteBall::DeviceAlgoKyaniteBall(int32_t engine) : DeviceAlgoCobaltBall(engine, kRecord, kLayout) {}

DeviceAlgoKyaniteBall::~DeviceAlgoKyaniteBall()
{
    // The link names this editor as its owner, so it is released while the editor is still whole;
    // members and base are destroyed after this body.
    m_inputContentLink.Unbind();
}

// Works on plain values only, so it needs no device and no editor. The three flags come from all
// the remote words together, the two texts from the GPI state alone.
DeviceAlgoKyaniteBall::RemoteState DeviceAlgoKyaniteBall::RemoteStateOf(int32_t board, int32_t sdi, int32_t gpi,
                                                                        int32_t inputContent, int32_t engine)
{
    const AvocetRemoteOverrides o = R::Of(board, sdi, gpi, engine);
    RemoteState s;
    s.loudness = o.loudnessOff;
    s.inputContent = o.normalisationForced;
    s.profile = o.profileForced;
    // Depends on the Input Content set in the engine as well as on the GPI state, which is why the
    // caller has to pass the parameter's value.
    s.normalizedLevelEnabled = R::NormalizedLevelEnabled(gpi, engine, inputContent);
    s.inputContentText = R::ForcedInputContentText(gpi, engine);
    // Takes no engine: a forced profile has the same text on both engines.
    s.profileText = R::ForcedProfileText(gpi);
    return s;
}

bool DeviceAlgoKyaniteBall::Attach(UiBall* parent)
{
    // Must come first: Page and FindField below look up what the base has built.
    bool ok = DeviceAlgoCobaltBall::Attach(parent);
    DeviceBaseBall* device = GetDevice();
    const uint8_t module = MeterModule();
    ok = m_kyaniteGain.Create(MeterStrip::TYPE_CENTER_20, module, "Kyanite", Width() - GAIN_X, GAIN_Y, GAIN_W, GAIN_H,
                              this) && ok;
    m_kyaniteGain.AddMeter(nullptr, GAIN_METER, GAIN_STRIP_W, GAIN_STRIP_TOP, GAIN_STRIP_GAP);
    m_kyaniteGain.CenterMeters();
    m_kyaniteGain.SetUnitsPerDb(UNITS_PER_DB);
    // This page has no panels of its own, so the graph takes its whole area.
    if (TablePage* graph = Page(GRAPH))
        ok = m_graph.Create(0, 0, graph->Width(), graph->Height(), module, GraphRecord(m_PresetType, IdBase()), graph) && ok;
    // Puts an indicator into the panel that holds the given field and starts it hidden. If the
    // field is not found there is no panel to hold it, and the false result makes Attach report
    // failure.
    const auto indicator = [this](StaticWarnIndicator& ind, int page, int32_t offset, int32_t x, const char* name,
                                  const char* text) {
        ParamField* field = FindField(Page(page), IdBase() + offset);
        UiBall* panel = field ? field->GetParent() : nullptr;
        const bool made = panel && ind.Create(x, INDICATOR_Y, INDICATOR_WIDTH, name, text, MARK_COLOR, panel);
        ind.SetVisible(false);
        return made;
    };
    ok = indicator(m_inputIndicator, KYANITE, K::INPUT_CONTENT, INPUT_INDICATOR_X, "Input Content", "Not Norm.") && ok;
    ok = indicator(m_profileIndicator, ADVANCED, K::PROFILE_AB, PROFILE_INDICATOR_X, "Profile A/B", "Profile A") && ok;
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    m_inputContentLink.SetOwner(this);
    // Whether Normalized Level can be edited depends on Input Content, so the editor follows that
    // parameter. Without a device or group the link is bound to null.
    m_inputContentLink.Bind(group ? group->GetParam(IdBase() + K::INPUT_CONTENT) : nullptr);
    // The base reads the remote state during Attach only when it opens on MAIN. This editor opens
    // on the graph, so it reads the state here, once both indicators exist.
    UpdateRemoteState();
    return ok;
}

// The base calls this through the virtual method on a parameter change or when Main is shown, so
// one call refreshes all pages. Loudn. Correct is left to the base version.
void DeviceAlgoKyaniteBall::UpdateRemoteState()
{
    DeviceAlgoCobaltBall::UpdateRemoteState();
    DeviceBaseBall* device = GetDevice();
    const int32_t board = SystemValue(R::BOARD);
    // Board 0 is the SDI board. On another board the SDI word is not read and counts as 0, so it
    // forces nothing.
    const int32_t sdi = board == 0 ? SystemValue(R::SDI_PROCESSING) : 0;
    const int32_t content = device ? device->GetParamValue(m_PresetType, m_ParamGroup, IdBase() + K::INPUT_CONTENT) : 0;
    const RemoteState s = RemoteStateOf(board, sdi, SystemValue(R::CURRENT_PROCESSING), content, m_EngineIndex);
    if (ParamField* input = FindField(Page(KYANITE), IdBase() + K::INPUT_CONTENT))
        input->SetVisible(!s.inputContent);
    m_inputIndicator.SetVisible(s.inputContent);
    // The text is set only while the value is forced; otherwise the indicator is hidden and its
    // text does not matter.
    if (s.inputContent)
        m_inputIndicator.SetText(s.inputContentText, true);
    // Unlike the two forced fields, this one has no indicator in its place: it stays visible and
    // is only disabled.
    if (ParamField* level = FindField(Page(KYANITE), IdBase() + K::NORMALIZED_LEVEL))
        level->SetDisabled(!s.normalizedLevelEnabled);
    if (ParamField* profile = FindField(Page(ADVANCED), IdBase() + K::PROFILE_AB))
        profile->SetVisible(!s.profile);
    m_profileIndicator.SetVisible(s.profile);
    if (s.profile)
        m_profileIndicator.SetText(s.profileText, true);
}

bool DeviceAlgoKyaniteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The base refreshes the remote state only for Main, but this editor's forced fields are on
    // "Kyanite" and "Adv", so a click on any tab counts here.
    const bool tab = code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this;
    const bool result = DeviceAlgoCobaltBall::Notify(code, sender, argument);
    // The pages read the remote state again when they are shown.
    if (tab || (code == NOTIFY_PAGE_ACTIVE && argument != 0))
        UpdateRemoteState();
    // The base's answer is passed on unchanged; the extra refresh does not mark an event as
    // handled.
    return result;
}
