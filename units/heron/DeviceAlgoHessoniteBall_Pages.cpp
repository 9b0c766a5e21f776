/*
 * Builds the tab pages of the Hessonite editor from constant tables of panels and fields, and
 * keeps what they show in step with the unit. A page filled from these tables adds its tab first,
 * then BuildPanels stores the editor and makes the panels, and Watch ties the page to the
 * parameters its look depends on. When a watched parameter changes or the page is opened,
 * PanelPage::Notify calls Refresh. Refresh reads the present values through the editor and shows
 * or hides fields, panels and the indicators that stand in for fields under remote control.
 */
#include "units/heron/DeviceAlgoHessoniteBall.h"

#include "device/AlgoTableBall.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUpmixPlaces.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/heron/HeronParamGroupHessonite.h"
#include "units/heron/HeronSyncTask.h"

namespace {

using H = HeronParamGroupHessonite;
using R = AvocetRemoteOverrides;
using Editor = DeviceAlgoHessoniteBall;

constexpr int32_t TAB_X = 4, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t TAB_COLUMN_WIDTH = 60;
constexpr int32_t SUB_X = 62;
constexpr int32_t NAME_X = 20, NAME_Y = 10, NAME_WIDTH = 240;
constexpr int32_t CAPTION_X = 290, CAPTION_Y = 16, CAPTION_WIDTH = 190, CAPTION_HEIGHT = 38;
// Equal to W_MAIN, so an indicator placed at a field's position takes up exactly the width of the
// field it replaces.
constexpr int32_t INDICATOR_WIDTH = 105;
constexpr uint8_t SYSTEM = HeronSyncTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = HeronSyncTask::SYSTEMGROUP_GENERAL;
// Top of tab k in a column: for k = 2 it is 8 + 56 * 2 = 120. The editor's own tabs and the
// sub-tabs of the Format page both use it.
constexpr int32_t PAGE_TAB_Y(int k) { return TAB_Y + TAB_STEP * k; }


// Widths go with the x positions in the tables. 105 fits columns at 10, 125 and 240 with gaps of
// 10; 100 fits 10, 120 and 230 with gaps of 10; 87 fits 10, 102 and 194 with gaps of 5. A wider
// field needs its columns moved as well.
constexpr int32_t W_MAIN = 105, W_STYLE = 100, W_OSPREY = 87;

constexpr PagePlace kInput[] = {Field({10, 35, W_MAIN}, H::INPUT_SELECT), Field({125, 35, W_MAIN}, H::IN_GAIN)};
constexpr PagePlace kProcessing[] = {Field({10, 35, W_MAIN}, H::FORMAT_CONV), Field({125, 35, W_MAIN}, H::LOUDN_CORRECT)};
constexpr PagePlace kDelay[] = {
    Field({10, 35, W_MAIN}, H::AUDIO_DELAY), Field({125, 35, W_MAIN}, H::DELAY_UNIT), Display({240, 35, W_MAIN}, H::TOTAL_DELAY),
};
// The order matters: MainPage::Create fetches the Processing panel as PanelAt(1) to put its two
// indicators in it.
constexpr PagePanel kMainPanels[] = {
    {{10, 70, 0, 105}, "Input", kInput},
    {{10, 170, 0, 105}, "Processing", kProcessing},
    {{10, 270, 0, 105}, "Delay", kDelay},
};

constexpr PagePlace kFormatSetup[] = {
    Field({10, 35, W_MAIN}, H::DETECT), Field({125, 35, W_MAIN}, H::DISSOLVE), Field({10, 100, W_MAIN}, H::LOUDNESS_UNIT),
};
constexpr PagePlace kMixdown[] = {Field({10, 35, W_MAIN}, H::GAIN_CENTER), Field({125, 35, W_MAIN}, H::GAIN_SURROUND)};
// Setup has to stay first, because SetupPage::Create puts the Detect indicator into PanelAt(0).
constexpr PagePanel kFormatSetupPanels[] = {
    {{10, 10, 0, 175}, "Setup", kFormatSetup},
    {{10, 185, 0, 110}, "Mixdown", kMixdown},
};

// Both tables are laid out from MUTE_SOLO_ROW, the same row that OspreyPage watches, flips and
// passes to ShowRow.
constexpr auto kMuteSolo = AvocetUpmixPlaces::MuteSolo(H::MUTE_SOLO_ROW);
constexpr auto kOspreyLevel = AvocetUpmixPlaces::Levels(H::MUTE_SOLO_ROW);
constexpr PagePanel kOspreyPanels[] = {
    {{10, 10, 0, 175}, "Osprey Mute and Solo", kMuteSolo},
    {{10, 185, 0, 0}, "Osprey Level", kOspreyLevel},
};

// Front-left, centre, front-right, left and right surround of a weighting set from `first`.
constexpr PagePlace kWeights51[] = {
    Field({10, 35, W_OSPREY}, H::WEIGHT_FIRST + 0), Field({102, 35, W_OSPREY}, H::WEIGHT_FIRST + 2),
    Field({194, 35, W_OSPREY}, H::WEIGHT_FIRST + 1), Field({10, 95, W_OSPREY}, H::WEIGHT_FIRST + 3),
    Field({194, 95, W_OSPREY}, H::WEIGHT_FIRST + 4),
};
// Same positions as kWeights51 but with the down-mix rows, so a change of TARGET swaps the values
// without moving the fields.
constexpr PagePlace kWeightsDownmix[] = {
    Field({10, 35, W_OSPREY}, H::DOWNMIX_WEIGHT_FIRST + 0), Field({102, 35, W_OSPREY}, H::DOWNMIX_WEIGHT_FIRST + 2),
    Field({194, 35, W_OSPREY}, H::DOWNMIX_WEIGHT_FIRST + 1), Field({10, 95, W_OSPREY}, H::DOWNMIX_WEIGHT_FIRST + 3),
    Field({194, 95, W_OSPREY}, H::DOWNMIX_WEIGHT_FIRST + 4),
};
// LFE_PROCESS stands in both LFE tables: WeightPage shows one of the two panels at a time, and the
// setting has to be reachable in either.
constexpr PagePlace kLfe51[] = {Field({10, 35, W_STYLE}, H::WEIGHT_LFE), Field({120, 35, W_STYLE}, H::LFE_PROCESS)};
constexpr PagePlace kLfeDownmix[] = {Field({10, 35, W_STYLE}, H::DOWNMIX_WEIGHT_LFE), Field({120, 35, W_STYLE}, H::LFE_PROCESS)};
constexpr PagePlace kMode[] = {Field({10, 35, W_STYLE}, H::TARGET)};
// Panels 0 and 2 are the 5.1 set's, 1 and 3 the down-mix set's.
constexpr PagePanel kWeightPanels[] = {
    {{10, 10, 0, 162}, "5.1 Channel Weighting", kWeights51},
    {{10, 10, 0, 162}, "Downmix Channel Weighting", kWeightsDownmix},
    {{10, 172, 0, 102}, "LFE", kLfe51},
    {{10, 172, 0, 102}, "LFE", kLfeDownmix},
    {{10, 274, 0, 102}, "Mode", kMode},
};

constexpr auto& kStylePanels = AvocetUpmixPlaces::StylePanels<PagePanel, H::MUTE_SOLO_ROW, 197>::panels;

constexpr PagePlace kPreLimit[] = {
    Field({10, 35, W_STYLE}, H::CENTER_TRIM), Field({120, 35, W_STYLE}, H::LATERAL_TRIM), Field({230, 35, W_STYLE}, H::LFE_TRIM),
};
constexpr PagePlace kTruePeak[] = {
    Field({10, 35, W_STYLE}, H::THRESHOLD), Field({120, 35, W_STYLE}, H::LINK), Field({230, 35, W_STYLE}, H::PROFILE),
};
constexpr PagePlace kOutput[] = {Field({10, 35, W_STYLE}, H::FADER)};
constexpr PagePanel kLimitPanels[] = {
    {{10, 10, 0, 100}, "Pre Limit Gain", kPreLimit},
    {{10, 110, 0, 100}, "True-Peak Limit", kTruePeak},
    {{10, 210, 0, 100}, "Output", kOutput},
};

constexpr int32_t W_DIPPER = 110;
constexpr PagePlace kLoudnessProcessing[] = {
    Field({10, 35, W_DIPPER}, H::LOUDNESS_TARGET), Field({130, 35, W_DIPPER}, H::LRA_TARGET_MAX),
    Field({10, 95, W_DIPPER}, H::PROCESSING_RATE),
};
constexpr PagePlace kInputStatus[] = {Field({10, 35, W_DIPPER}, H::NORMALIZED_LEVEL), Field({130, 35, W_DIPPER}, H::INPUT_CONTENT)};
constexpr PagePlace kTrim[] = {
    Field({10, 35, W_DIPPER}, H::MAX_REDUCTION), Field({130, 35, W_DIPPER}, H::MAX_BOOST), Field({10, 95, W_DIPPER}, H::STEREO_OFFSET),
};
constexpr PagePlace kButterfly[] = {Field({10, 35, W_DIPPER}, H::RESOLUTION), Field({130, 35, W_DIPPER}, H::SCALE)};
constexpr PagePlace kAdvanced[] = {
    Field({10, 35, W_DIPPER}, H::LOOK_AHEAD), Field({130, 35, W_DIPPER}, H::HISTORY_LENGTH),
    Field({10, 95, W_DIPPER}, H::INPUT_CONTENT_B), Field({130, 95, W_DIPPER}, H::HISTORY_LENGTH_B),
    Field({10, 155, W_DIPPER}, H::PROFILE_AB),
};
constexpr PagePanel kDipperSetup[] = {
    {{10, 10, 0, 165}, "Loudness Processing", kLoudnessProcessing},
    {{10, 175, 0, 110}, "Input Status", kInputStatus},
};
constexpr PagePanel kDipperTrim[] = {
    {{10, 10, 0, 165}, "Trim", kTrim},
    {{10, 175, 0, 110}, "Butterfly Meter", kButterfly},
};
constexpr PagePanel kDipperAdvanced[] = {{{10, 10, 0, 220}, "Advanced", kAdvanced}};
// A table that CheckPagePlaces rejects stops the build. A new table is checked only once it is
// added to this list.
static_assert(CheckPagePlaces(kInput) && CheckPagePlaces(kProcessing) && CheckPagePlaces(kDelay)
              && CheckPagePlaces(kFormatSetup) && CheckPagePlaces(kMixdown) && CheckPagePlaces(kMuteSolo)
              && CheckPagePlaces(kOspreyLevel) && CheckPagePlaces(kWeights51) && CheckPagePlaces(kWeightsDownmix)
              && CheckPagePlaces(kPreLimit)
              && CheckPagePlaces(kTruePeak) && CheckPagePlaces(kAdvanced) && CheckPagePlaces(kTrim));

// ReadForced works from both of these values. The first entry names just a row of the algorithm;
// the second also gives preset type and group, because it lives in the system preset.
constexpr DipperPageSet::Watched kDipperWatched[] = {
    {H::INPUT_CONTENT},
    {R::CURRENT_PROCESSING, SYSTEM, SYSTEM_GROUP},
};
// The records of the two engines differ only in the preset type and the row base; pages, watched
// list and row offsets are shared.
DipperPageSet::Record DipperRecord(int32_t engine)
{
    return {AvocetParamGroupEngGeneral::TypeOf(engine), H::GROUP, H::BaseOf(engine),
            {{{"Setup", kDipperSetup}, {"Trim", kDipperTrim}, {"Adv", kDipperAdvanced}}},
            kDipperWatched, H::INPUT_CONTENT, H::NORMALIZED_LEVEL, H::PROFILE_AB, 0, 1, 2, 0};
}
const DipperPageSet::Record kDipperRecords[2] = {DipperRecord(0), DipperRecord(1)};

}  // namespace

// ---- PanelPage ----

DeviceAlgoHessoniteBall::PanelPage::~PanelPage()
{
    // The links name this page as their owner, so they are released here, before the page's
    // members and base go away and a parameter change could still reach it.
    for (ParamLink& link : m_links)
        link.Unbind();
}

// Makes one PanelBall for each entry of the table, inside `into` or, when that is null, directly
// on this page. The page has to be added first, since it is the parent of the panels.
bool DeviceAlgoHessoniteBall::PanelPage::BuildPanels(DeviceAlgoHessoniteBall* editor, std::span<const PagePanel> panels,
                                                      UiBall* into)
{
    m_editor = editor;
    DeviceBaseBall* device = editor->GetDevice();
    // Without a device the group is null and is handed to BuildPanel as such.
    ParamGroupBase* group = device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup) : nullptr;
    PageSources sources;
    // Field ids become IdBase() plus the row. The FindField calls in the Refresh methods build the
    // same sum, so the two must stay alike.
    sources.idBase = editor->IdBase();
    bool ok = true;
    for (const PagePanel& panel : panels) {
        PanelBall* made = nullptr;
        // The call stands before `&& ok` so that one failed panel does not keep the later ones
        // from being built; the failure still reaches the result.
        ok = BuildPanel(into ? into : this, group, panel, &made, sources) && ok;
        // The entry is stored even if `made` stayed null, which keeps PanelAt(k) in line with
        // entry k of the table. Panels beyond the capacity of m_panels are built but not recorded.
        if (m_panelCount < m_panels.size())
            m_panels[m_panelCount++] = made;
    }
    return ok;
}

// Takes the first link that has no parameter yet. When all links are in use the call does nothing,
// so m_links must be large enough for the parameters a page watches.
void DeviceAlgoHessoniteBall::PanelPage::Watch(Param* param)
{
    for (ParamLink& link : m_links) {
        if (link.GetParam() == nullptr) {
            // The owner is set before binding, so that the link already knows its page once it is
            // attached. Notify accepts a parameter change only with this page as sender.
            link.SetOwner(this);
            link.Bind(param);
            return;
        }
    }
}

// Refreshes on opening (a non-zero argument) and on a change of a watched parameter. The message
// then goes on to the base class in either case.
bool DeviceAlgoHessoniteBall::PanelPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || (code == NOTIFY_PARAM_CHANGED && sender == this))
        Refresh();
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Main ----

bool DeviceAlgoHessoniteBall::MainPage::Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect)
{
    // The tab id and the tab text both come from the same page number, so the order of TAB_TEXTS
    // has to follow the editor's page numbers.
    bool ok = AddPage(Editor::FIRST_TAB_ID + Editor::MAIN, DeviceAlgoHessoniteBall::TAB_TEXTS[Editor::MAIN], TAB_X, PAGE_TAB_Y(Editor::MAIN),
                      SKIN_NORMAL, COLOR_FACE, rect, editor);
    ok = m_name.Create(AlgoBall::NAME_LABEL_ID, "Name", editor->m_NameLength, NAME_X, NAME_Y, NAME_WIDTH, COLOR_FACE, this)
         && ok;
    editor->SetNameLabel(&m_name);
    // The caption and the algorithm name share one rectangle: the caption sits at its top left and
    // the name on its bottom line.
    ok = m_caption.CreateText(CAPTION_X, CAPTION_Y, CAPTION_WIDTH, CAPTION_HEIGHT, "Algorithm",
                              ThemeFont(UiTheme::FONT_PLAIN_11), TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    DeviceBaseBall* device = editor->GetDevice();
    const char* name = device ? device->GetAlgorithmName(H::GROUP) : nullptr;
    ok = m_algorithm.CreateText(CAPTION_X, CAPTION_Y, CAPTION_WIDTH, CAPTION_HEIGHT, name ? name : "",
                                ThemeFont(UiTheme::FONT_BOLD_16), TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
    ok = BuildPanels(editor, kMainPanels) && ok;
    // The indicators are children of the Processing panel and lie at the same places, 10 and 125
    // across and 35 down, as the two fields of kProcessing. Refresh shows either the field or its
    // indicator.
    if (PanelBall* processing = PanelAt(1)) {
        ok = m_formatOff.Create(10, 35, INDICATOR_WIDTH, "Format Conv.", "Off (Rem)", MARK_COLOR, processing) && ok;
        ok = m_loudnessOff.Create(125, 35, INDICATOR_WIDTH, "Loudn. Correct", "Off (Rem)", MARK_COLOR, processing) && ok;
    }
    // Hidden until Refresh has read the remote overrides, so that field and indicator do not show
    // on top of each other.
    m_formatOff.SetVisible(false);
    m_loudnessOff.SetVisible(false);
    Watch(editor->ParamAt(H::LOUDN_CORRECT));
    Watch(editor->SystemParam(R::CURRENT_PROCESSING));
    return ok;
}

bool DeviceAlgoHessoniteBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The SDI control data is followed once the unit is known to have the SDI board and its rows.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_sdiWatched && m_editor
        && m_editor->SystemValue(R::BOARD) == 0) {
        // The flag is set only when the parameter was found, so a later opening of the page tries
        // again. Once set, it keeps each further opening from using up another link.
        if (Param* sdi = m_editor->SystemParam(R::SDI_PROCESSING)) {
            m_sdiWatched = true;
            Watch(sdi);
        }
    }
    // Called last, so the Refresh it triggers already runs with the SDI parameter being watched.
    return PanelPage::Notify(code, sender, argument);
}

// Swaps the Format Conv. and Loudn. Correct fields for their indicators while a remote override is
// in force. For each pair exactly one of the two is meant to be visible, hence the opposite
// conditions.
void DeviceAlgoHessoniteBall::MainPage::Refresh()
{
    if (!m_editor)
        return;
    const AvocetRemoteOverrides o = m_editor->GetRemoteOverrides();
    if (ParamField* format = AlgoTableBall::FindField(this, m_editor->IdBase() + H::FORMAT_CONV))
        format->SetVisible(!o.formatOff);
    m_formatOff.SetVisible(o.formatOff);
    // The text is set whether or not the indicator is visible: a forced upmix reads "Osprey", and
    // otherwise it reads "Off (Rem)".
    m_formatOff.SetText(o.upmixForced ? "Osprey" : "Off (Rem)", true);
    if (ParamField* loudness = AlgoTableBall::FindField(this, m_editor->IdBase() + H::LOUDN_CORRECT))
        loudness->SetVisible(!o.loudnessOff);
    m_loudnessOff.SetVisible(o.loudnessOff);
}

// ---- Format ----

bool DeviceAlgoHessoniteBall::FormatPage::Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect)
{
    bool ok = AddPage(Editor::FIRST_TAB_ID + Editor::FORMAT, DeviceAlgoHessoniteBall::TAB_TEXTS[Editor::FORMAT], TAB_X, PAGE_TAB_Y(Editor::FORMAT),
                      SKIN_NORMAL, COLOR_FACE, rect, editor);
    Tab().SetTabColor(COLOR_INSET, 0);
    ok = m_tabColumn.Create(0, 0, TAB_COLUMN_WIDTH, rect.Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    // The index given to each sub-page fixes its tab position and id, and must match its place in
    // the pages array of ShowSubPage.
    ok = m_setup.Create(editor, 0, this) && ok;
    ok = m_osprey.Create(editor, 1, this) && ok;
    ok = m_weight.Create(editor, 2, this) && ok;
    ShowSubPage(0);
    return ok;
}

// Leaves one sub-page active. An index outside 0 to 2, or a page that is already visible, changes
// nothing, so clicking the open tab causes no redraw or refresh.
void DeviceAlgoHessoniteBall::FormatPage::ShowSubPage(int k)
{
    FlipPageBall* pages[] = {&m_setup, &m_osprey, &m_weight};
    if (k < 0 || k > 2 || pages[k]->IsVisible())
        return;
    // All pages are switched off before the chosen one is switched on, so two are not active at
    // once in the same area.
    for (FlipPageBall* page : pages)
        page->SetActive(false);
    pages[k]->SetActive(true);
}

bool DeviceAlgoHessoniteBall::FormatPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The editor's main tabs are numbered from FIRST_TAB_ID as well, so the parent has to be
    // checked before the id means a sub-page. With this page as parent, FIRST_TAB_ID + 2 gives k =
    // 2 and opens Weight.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (k >= 0 && k < 3) {
            ShowSubPage(k);
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

namespace {

// Adds a sub-page whose tab lies in the left column of the Format page. Its area starts at x = 62,
// clear of the tab column, which is 60 wide.
bool AddSubPage(FlipPageBall& page, int index, const char* tab, DeviceAlgoHessoniteBall::FormatPage* set)
{
    return page.AddPage(DeviceAlgoHessoniteBall::FIRST_TAB_ID + index, tab, TAB_X, PAGE_TAB_Y(index), SKIN_NORMAL,
                        COLOR_FACE, UiRect(SUB_X, 0, set->Width(), set->Height()), set);
}

}  // namespace

bool DeviceAlgoHessoniteBall::FormatPage::SetupPage::Create(DeviceAlgoHessoniteBall* editor, int index, FormatPage* set)
{
    bool ok = AddSubPage(*this, index, "Setup", set);
    ok = BuildPanels(editor, kFormatSetupPanels) && ok;
    if (PanelBall* setup = PanelAt(0))
        ok = m_detect.Create(10, 35, INDICATOR_WIDTH, "Detect", "Remote Ctrl.", MARK_COLOR, setup) && ok;
    m_detect.SetVisible(false);
    // Both parameters are watched because a forced upmix, which Refresh reads from the remote
    // overrides, can follow from either of them.
    Watch(editor->SystemParam(R::SDI_PROCESSING));
    Watch(editor->SystemParam(R::CURRENT_PROCESSING));
    return ok;
}

// A forced upmix replaces the Detect field with the "Remote Ctrl." indicator at the same place;
// otherwise the field comes back.
void DeviceAlgoHessoniteBall::FormatPage::SetupPage::Refresh()
{
    if (!m_editor)
        return;
    const bool upmix = m_editor->GetRemoteOverrides().upmixForced;
    if (ParamField* detect = AlgoTableBall::FindField(this, m_editor->IdBase() + H::DETECT))
        detect->SetVisible(!upmix);
    m_detect.SetVisible(upmix);
}

bool DeviceAlgoHessoniteBall::FormatPage::OspreyPage::Create(DeviceAlgoHessoniteBall* editor, int index, FormatPage* set)
{
    bool ok = AddSubPage(*this, index, "Osprey", set);
    ok = BuildPanels(editor, kOspreyPanels) && ok;
    Watch(editor->ParamAt(H::MUTE_SOLO_ROW));
    return ok;
}

// Lets ShowRow pick what is visible from the present value of MUTE_SOLO_ROW, so the page follows
// changes made elsewhere too.
void DeviceAlgoHessoniteBall::FormatPage::OspreyPage::Refresh()
{
    if (!m_editor)
        return;
    AvocetUpmixPlaces::ShowRow(this, m_editor->Value(H::MUTE_SOLO_ROW));
}

bool DeviceAlgoHessoniteBall::FormatPage::OspreyPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Handles the select button only; other clicks go on to PanelPage. FlipRow gets the present
    // value to flip from, and the Refresh after it updates the page at once instead of waiting for
    // the parameter change.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == SELECT_ID && m_editor) {
        AvocetUpmixPlaces::FlipRow(*m_editor, m_editor->IdBase() + H::MUTE_SOLO_ROW, m_editor->Value(H::MUTE_SOLO_ROW));
        Refresh();
        return true;
    }
    return PanelPage::Notify(code, sender, argument);
}

bool DeviceAlgoHessoniteBall::FormatPage::WeightPage::Create(DeviceAlgoHessoniteBall* editor, int index, FormatPage* set)
{
    bool ok = AddSubPage(*this, index, "Weight", set);
    ok = BuildPanels(editor, kWeightPanels) && ok;
    // Panel visibility depends on TARGET alone, so this is the one parameter to watch.
    Watch(editor->ParamAt(H::TARGET));
    return ok;
}

void DeviceAlgoHessoniteBall::FormatPage::WeightPage::Refresh()
{
    if (!m_editor)
        return;
    const bool downmix = m_editor->Value(H::TARGET) == 1;
    // Odd panels belong to the down-mix set. With TARGET at 1, panels 1 and 3 show and 0 and 2 are
    // hidden; any other value does the reverse. The loop stops before panel 4, Mode, because it
    // holds the TARGET field needed to switch back.
    for (size_t k = 0; k < 4; ++k)
        if (PanelBall* panel = PanelAt(k))
            panel->SetVisible((k % 2 == 1) == downmix);
}

// ---- Style, Limit ----

bool DeviceAlgoHessoniteBall::PanelPage::CreateTab(DeviceAlgoHessoniteBall* editor, int page, const UiRect& rect,
                                                    std::span<const PagePanel> panels)
{
    // The result is kept apart so that the panels are built even if adding the page failed, while
    // the failure is still returned.
    const bool ok = AddPage(Editor::FIRST_TAB_ID + page, Editor::TAB_TEXTS[page], TAB_X, PAGE_TAB_Y(page), SKIN_NORMAL,
                            COLOR_FACE, rect, editor);
    return BuildPanels(editor, panels) && ok;
}

bool DeviceAlgoHessoniteBall::StylePage::Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect)
{
    return CreateTab(editor, Editor::STYLE, rect, kStylePanels);
}

bool DeviceAlgoHessoniteBall::LimitPage::Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect)
{
    return CreateTab(editor, Editor::LIMIT, rect, kLimitPanels);
}

// ---- B'fly ----

bool DeviceAlgoHessoniteBall::GraphPage::Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect)
{
    bool ok = AddPage(Editor::FIRST_TAB_ID + Editor::GRAPH, DeviceAlgoHessoniteBall::TAB_TEXTS[Editor::GRAPH], TAB_X, PAGE_TAB_Y(Editor::GRAPH),
                      SKIN_NORMAL, COLOR_FACE, rect, editor);
    // The graph panel gets row offsets together with IdBase(), not finished ids, so the same
    // record layout serves either engine.
    const DipperGraphPanel::Record record = {editor->m_PresetType, H::GROUP,         editor->IdBase(), H::LOUDNESS_UNIT,
                                             H::SCALE,             H::RESOLUTION,    H::LOUDNESS_TARGET, H::BYPASS};
    ok = m_panel.Create(0, 0, rect.Width(), rect.Height(), editor->MeterModule(), record, this) && ok;
    return ok;
}

// ---- Kyanite ----

DeviceAlgoHessoniteBall::DipperPage::DipperPage(DeviceAlgoHessoniteBall* editor)
    : DipperPageSet(kDipperRecords[editor->m_EngineIndex == 1 ? 1 : 0]), m_editor(editor)
{
}

// Collects what remote control imposes on the dipper pages at this moment. The flags come from the
// overrides, the texts from the raw CURRENT_PROCESSING value.
DipperPageSet::Forced DeviceAlgoHessoniteBall::DipperPage::ReadForced()
{
    Forced f;
    const int32_t e = m_editor->m_EngineIndex;
    // Read once and used for both texts and for the level state, so those three agree with each
    // other.
    const int32_t gpi = m_editor->SystemValue(R::CURRENT_PROCESSING);
    const AvocetRemoteOverrides o = m_editor->GetRemoteOverrides();
    f.inputContent = o.normalisationForced;
    f.inputContentText = R::ForcedInputContentText(gpi, e);
    // Depends on the input content chosen by the user as well as on remote control, which is why
    // INPUT_CONTENT is in kDipperWatched.
    f.normalizedLevelEnabled = NormalizedLevelEnabled(gpi, e, m_editor->Value(H::INPUT_CONTENT));
    f.profile = o.profileForced;
    f.profileText = R::ForcedProfileText(gpi);
    return f;
}
