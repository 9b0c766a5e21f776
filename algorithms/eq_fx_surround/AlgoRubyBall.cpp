/*
 * Builds a 5.1 editor with a tab column, six pages (link mode, levels and one EQ page for each
 * channel group) and input and output meters. One EQ page class serves all four groups: tables
 * hold the ids of the Front group, and each use moves them to the wanted group. Button presses and
 * parameter changes reach the editor's Notify, which switches pages, asks before linking and keeps
 * tabs and titles in step with the link parameter. The EQ pages choose a fader sub-page and record
 * their group in the editor, and GetFaderParam turns both into a parameter address. Attach must
 * run first, since it creates the pages and meters.
 */
#include "algorithms/eq_fx_surround/AlgoRubyBall.h"

#include "algorithms/eq_fx_surround/ParamGroupRuby.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/EqSplitBands.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

using R = ParamGroupRuby;

constexpr int32_t PAGE_LEFT = 72;
constexpr int32_t PAGE_WIDTH = 380;
constexpr int32_t METER_WIDTH = 130;
// Together with id -1 this makes the empty address that GetFaderParam hands out for a fader with
// no parameter.
constexpr uint8_t NO_TYPE = 255;

constexpr PagePlace kLinkMode[] = {
    Display({10, 35, 140}, R::LINK),
    Button({PAGE_WIDTH - 10 - 90, 20}, AlgoRubyBall::LINK_BUTTON, "Link\nMain\nChannels", SKIN_LARGE),
};
// Laid out as L, C, R over SL, LFE, SR, so LFE sits below C. The fader rows further down use
// another order, with LFE last. Each input level id is the channel's mode id plus 1, each output
// level id plus 2: C has mode 7, input 8 and output 9.
constexpr PagePlace kInputLevels[] = {
    Field({10, 35, 90}, 2), Field({110, 35, 90}, 8), Field({210, 35, 90}, 5),
    Field({10, 95, 90}, 14), Field({110, 95, 90}, 11), Field({210, 95, 90}, 17),
};
constexpr PagePlace kOutputLevels[] = {
    Field({10, 35, 90}, 3), Field({110, 35, 90}, 9), Field({210, 35, 90}, 6),
    Field({10, 95, 90}, 15), Field({110, 95, 90}, 12), Field({210, 95, 90}, 18),
};
static_assert(CheckPagePlaces(kLinkMode) && CheckPagePlaces(kInputLevels) && CheckPagePlaces(kOutputLevels));

// The Bypass/Mute columns: channels L, C, R, SL, SR, LFE.
constexpr int32_t kModeIds[] = {1, 7, 4, 13, 16, 10};
// Shares its index with kModeIds, so both lists must keep the same channel order.
constexpr const char* kModeLabels[] = {"L", "C", "R", "SL", "SR", "LFE"};
// One parameter holds all three states, so a channel is either bypassed or muted but never both.
constexpr int32_t MODE_NORMAL = 1, MODE_BYPASSED = 2, MODE_MUTED = 0;

// First the input levels, then the output levels, both in the order L, C, R, SL, SR, LFE.
constexpr FaderRow kFaderPages[] = {
    {2, 8, 5, 14, 17, 11},
    {3, 9, 6, 15, 18, 12},
};
// The Front group's ids; the editor moves them to the group its EQ page chose.
constexpr FaderRow kFaderSubPages[] = {
    {23, 32, 39, 46, FADER_NONE, FADER_NONE},
    {21, 30, 37, 44, FADER_NONE, FADER_NONE},
    {147, 148, 149, 150, FADER_NONE, FADER_NONE},
    {23, 21, 147, 32, 30, 148},
    {39, 37, 149, 46, 44, 150},
};
// Rows of kFaderSubPages match kBandWords by index. Freq, Gain and Type put one setting of the
// four bands on four faders; Lo puts frequency, gain and type of the first two bands on six
// faders, and Hi does so for the last two.
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));

// Indexed by channel group number, not by the order of the tabs on screen, where Surround stands
// above LFE.
constexpr const char* kTabTitles[] = {"Front", "Center", "LFE", "Surr."};
constexpr const char* kPanelTitles[] = {"Front Left & Right", "Center", "LFE", "Surround Left & Right"};
constexpr const char* kBandWords[] = {"Freq", "Gain", "Type", "Lo", "Hi"};
constexpr int32_t kBandButtonX[] = {10, 66, 122, 198, 254};
constexpr int32_t kBandSwitchX[] = {25, 115, 205, 295};

// Ids are those of the Front group; BuildBands passes the offset that moves them to another group.
constexpr EqSplitBand kBands[] = {
    {R::BAND_ON[0], R::FILTER[0], R::GAIN[0], R::DEPTH[0], R::FREQ[0], R::FIRST_WIDTH[0], 3, true},
    {R::BAND_ON[1], R::FILTER[1], R::GAIN[1], R::DEPTH[1], R::FREQ[1], R::FIRST_WIDTH[1], 1, false},
    {R::BAND_ON[2], R::FILTER[2], R::GAIN[2], R::DEPTH[2], R::FREQ[2], R::FIRST_WIDTH[2], 1, false},
    {R::BAND_ON[3], R::FILTER[3], R::GAIN[3], R::DEPTH[3], R::FREQ[3], R::FIRST_WIDTH[3], 3, false},
};

ParamGroupBase* EditorGroup(AlgoBall* editor)
{
    return editor ? editor->OwnGroup() : nullptr;
}

// Without an editor the result is 0, which the link code treats as not linked.
int32_t ReadValue(AlgoBall* editor, int32_t id)
{
    return editor ? editor->OwnValue(id) : 0;
}

// Knows only the Front group's gain ids, so test an id before moving it to another group.
bool IsGainId(int32_t id)
{
    return std::find(std::begin(R::GAIN), std::end(R::GAIN), id) != std::end(R::GAIN);
}

}  // namespace

// ---- Main page -----------------------------------------------------------------------------------

bool AlgoRubyBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    const AlgoPanel panels[] = {{{10, 70, 0, 120}, "Link Mode", kLinkMode}};
    // Each creation call stands to the left of "&& ok", so later widgets are still made after one
    // fails and the failure is kept in the result.
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Main", nullptr, true, panels}, editor);
    // The button is made by TablePage::CreatePage from the kLinkMode entry, so it can be looked up
    // only after that call. If it isn't found, the page reports failure at the end.
    m_linkButton = dynamic_cast<ButtonBall*>(FindPlace(this, LINK_BUTTON));
    const int32_t pw = rect.Width(), ph = rect.Height();
    ok = m_modes.Create(10, 190, pw - 10, ph - 190, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_modesTitle.CreateLabel(10, 5, "Bypass/Mute", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_modes) && ok;
    ParamGroupBase* group = EditorGroup(editor);
    for (int k = 0; k < 6; ++k) {
        // Bypass and Mute of a column are bound to the same parameter and differ only in their on
        // value. Columns are 60 apart: L at x 10, LFE at x 310.
        Param* mode = group ? group->GetParam(kModeIds[k]) : nullptr;
        ParamButton& bypass = Bypass(k);
        ParamButton& mute = Mute(k);
        ok = bypass.Create(mode, 10 + 60 * k, 35, SKIN_NORMAL, &m_modes) && ok;
        ok = mute.Create(mode, 10 + 60 * k, 91, SKIN_NORMAL, &m_modes) && ok;
        bypass.SetTexts("Bypass", kModeLabels[k], nullptr);
        mute.SetTexts("Mute", kModeLabels[k], nullptr);
        bypass.SetOffOnValues(MODE_NORMAL, MODE_BYPASSED);
        mute.SetOffOnValues(MODE_NORMAL, MODE_MUTED);
        bypass.SetLitLook();
        mute.SetLitLook();
    }
    return ok && m_linkButton;
}

void AlgoRubyBall::MainPage::UpdateLinkButton()
{
    if (m_linkButton)
        m_linkButton->SetSelected(ReadValue(FindAlgoBall(this), R::LINK) == R::LINKED);
}

// Refreshes the link button when the page is shown and when the link parameter changes. The
// argument is a flag in the first case and a parameter pointer in the second, so the code must be
// checked before it is read. The base class gets the message either way.
bool AlgoRubyBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    ParamGroupBase* group = EditorGroup(FindAlgoBall(this));
    const bool linkChanged = code == NOTIFY_PARAM_CHANGED && group
                             && reinterpret_cast<const Param*>(argument) == group->GetParam(R::LINK);
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || linkChanged)
        UpdateLinkButton();
    return TablePage::Notify(code, sender, argument);
}

// ---- Levels page ---------------------------------------------------------------------------------

bool AlgoRubyBall::LevelsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          AlgoBall* editor)
{
    // Splits the height left under the top margin in two. With a height of 410, c is 200 and the
    // output panel starts at 210, where the input panel ends.
    const int32_t c = (rect.Height() - 10) / 2;
    const AlgoPanel panels[] = {
        {{10, 10, 0, c}, "Input Levels", kInputLevels},
        {{10, c + 10, 0, 0}, "Output Levels", kOutputLevels},
    };
    return TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Levels", nullptr, false, panels}, editor);
}

// ---- EQ pages ------------------------------------------------------------------------------------

AlgoRubyBall::EQBasePage::EQBasePage()
{
    // The links get their owner here but are bound to parameters only in CreatePage, once the
    // channel group is known.
    for (ParamLink& link : m_filterLinks) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

bool AlgoRubyBall::EQBasePage::CreatePage(int32_t id, int32_t channelGroup, int32_t tabX, int32_t tabY,
                                          const UiRect& rect, AlgoRubyBall* editor)
{
    // The group indexes the title tables and selects the parameter block, so it is clamped before
    // any use.
    m_group = static_cast<int16_t>(std::clamp<int32_t>(channelGroup, 0, R::GROUP_COUNT - 1));
    const int32_t g = m_group;
    bool ok = AddPage(id, kTabTitles[g], tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    ParamGroupBase* group = EditorGroup(editor);
    // Takes a Front group id and returns the same setting of this page's group, or null without a
    // parameter group.
    const auto param = [group, g](int32_t front) { return group ? group->GetParam(R::InGroup(front, g)) : nullptr; };
    const int32_t pw = rect.Width(), ph = rect.Height();
    ok = m_bandPanel.Create(10, 10, pw - 10, ph - 80, COLOR_INSET, 0, this) && ok;
    ok = m_title.CreateText(10, 5, 300, 30, kPanelTitles[g], ThemeFont(UiTheme::FONT_BOLD_16), 0, COLOR_TEXT,
                            &m_bandPanel) && ok;
    for (int b = 0; b < R::BAND_COUNT; ++b) {
        ok = m_bands[static_cast<size_t>(b)].Create(param(R::BAND_ON[b]), kBandSwitchX[b], 35, SKIN_NORMAL,
                                                    &m_bandPanel) && ok;
        m_bands[static_cast<size_t>(b)].SetLitLook();
        m_filterLinks[static_cast<size_t>(b)].Bind(param(R::FILTER[b]));
    }
    // The view is given this group's whole parameter block, by first id and size.
    ok = m_view.Create(10, 105, m_bandPanel.Width() - 20, m_bandPanel.Height() - 115, &m_bandPanel, group,
                       R::InGroup(R::BLOCK_FIRST, g), R::BLOCK_SIZE) && ok;
    // The callback captures the editor pointer and the group number, so the bands are built from
    // the values current at the time of each call.
    m_view.SetBandSource([editor, g] { return BuildBands([editor](int32_t id) { return editor->Value(id); }, g); });
    ok = m_buttonPanel.Create(10, ph - 65, pw - 10, 65, COLOR_PANEL, 8, this) && ok;
    // The offset k from FIRST_BUTTON is also the fader sub-page number, which Notify relies on to
    // recover it.
    for (int k = 0; k < 5; ++k)
        ok = m_buttons[static_cast<size_t>(k)].Create(FIRST_BUTTON + k, kBandWords[k], kBandButtonX[k], 5,
                                                      SKIN_NORMAL, COLOR_ACCENT, &m_buttonPanel) && ok;
    return ok;
}

// Selects the button of the editor's current fader sub-page. With sub-page -1 no button is
// selected.
void AlgoRubyBall::EQBasePage::UpdateButtons()
{
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t sub = editor ? editor->m_FaderSubPage : -1;
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(sub == k);
}

EqBandList AlgoRubyBall::EQBasePage::BuildBands(const EqSplitBands::Reader& read, int32_t g)
{
    return EqSplitBands::Build(read, kBands, R::BLOCK_SIZE * std::clamp<int32_t>(g, 0, R::GROUP_COUNT - 1));
}

// Starts with all faders and clears the bit of each one assigned to a filter type of group g or to
// a combined parameter. If only faders 0 and 2 match, bits 0 and 2 are cleared and the rest stay
// set. Returns 0 without an editor or device, and Notify then updates nothing.
uint32_t AlgoRubyBall::EQBasePage::FilterChangeMask(AlgoBall* editor, int32_t g)
{
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    if (!device)
        return 0;
    uint32_t mask = DeviceBaseBall::ALL_FADERS;
    for (int f = 0; f < FADER_COUNT; ++f) {
        const ParamAddress a = device->GetFaderAssignment(f).address;
        // Faders assigned to another preset type or parameter group keep their bit, because their
        // ids can't be compared with this editor's.
        if (a.type != editor->m_PresetType || a.group != editor->m_ParamGroup)
            continue;
        // The combined range is tested as a whole, without regard to the group.
        const bool combined = a.id >= R::COMBINED_FIRST && a.id < R::PARAM_COUNT;
        const bool filter = std::any_of(std::begin(R::FILTER), std::end(R::FILTER),
                                        [&](int32_t id) { return R::InGroup(id, g) == a.id; });
        if (combined || filter)
            mask &= ~(1u << f);
    }
    return mask;
}

bool AlgoRubyBall::EQBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    auto* editor = dynamic_cast<AlgoRubyBall*>(FindAlgoBall(this));
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateButtons();
        else if (editor)
            editor->SetFaderSubPage(-1);
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        UpdateButtons();
        break;
    case NOTIFY_ACTIVATED:
        if (sender && sender->GetParent() == &m_buttonPanel) {
            const int32_t k = sender->GetId() - FIRST_BUTTON;
            if (editor && k >= 0 && k < 5) {
                // GetFaderParam reads m_EqGroup while a sub-page is on, so the group is set before
                // the sub-page. Pressing the button already selected passes -1 and switches the
                // sub-page off.
                editor->m_EqGroup = m_group;
                editor->SetFaderSubPage(m_buttons[static_cast<size_t>(k)].IsSelected() ? -1 : k);
            }
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            // A filter type decides which parameter a gain fader controls (see GetFaderParam), so
            // a change of type has to reach the faders too.
            const uint32_t mask = FilterChangeMask(editor, m_group);
            if (mask && editor && editor->GetDevice())
                editor->GetDevice()->UpdateFaders(mask);
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoRubyBall::AlgoRubyBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannels51(0);
    SetChannels51(1);
    m_FaderPageCount = kFaders.PageCount();
}

AlgoRubyBall::~AlgoRubyBall() = default;

int32_t AlgoRubyBall::Value(int32_t id)
{
    return ReadValue(this, id);
}

FlipPageBall& AlgoRubyBall::Page(int32_t tab)
{
    // An unknown tab id falls back to the Main page.
    switch (tab) {
    case TAB_LEVELS: return m_levels;
    case TAB_FRONT: return m_front;
    case TAB_CENTER: return m_center;
    case TAB_SURROUND: return m_surround;
    case TAB_LFE: return m_lfe;
    default: return m_main;
    }
}

AlgoRubyBall::EQBasePage& AlgoRubyBall::EqPage(int32_t channelGroup)
{
    switch (channelGroup) {
    case R::CENTER: return m_center;
    case R::LFE: return m_lfe;
    case R::SURROUND: return m_surround;
    default: return m_front;
    }
}

bool AlgoRubyBall::Attach(UiBall* parent)
{
    // Nothing is built if the base class fails to attach.
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    // All six pages share this rectangle, x 72 to 452, so only one may be active at a time.
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this) && ok;
    ok = m_levels.CreatePage(TAB_LEVELS, 14, 64, pages, this) && ok;
    ok = m_front.CreatePage(TAB_FRONT, R::FRONT, 14, 120, pages, this) && ok;
    ok = m_center.CreatePage(TAB_CENTER, R::CENTER, 14, 176, pages, this) && ok;
    ok = m_surround.CreatePage(TAB_SURROUND, R::SURROUND, 14, 232, pages, this) && ok;
    ok = m_lfe.CreatePage(TAB_LFE, R::LFE, 14, 288, pages, this) && ok;

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 140, this) && ok;
    ok = m_output.Create(0, module, "Output", w - METER_WIDTH, h - 210, METER_WIDTH, 200, this) && ok;
    for (MeterSection* section : {&m_input, &m_output}) {
        const int32_t m = section == &m_input ? m_InMeterBase : m_OutMeterBase;
        // The offsets follow the meter order L, R, C, LFE, SL, SR, while the calls follow the
        // display order. With a base of 8, C reads meter 10 and LFE meter 11.
        const auto add = [section, m](const char* label, int32_t offset) {
            section->AddMeter(label, static_cast<uint8_t>(m + offset), 10, 30, 5);
        };
        add("L", 0);
        add("C", 2);
        add("R", 1);
        section->AddSpace(5);
        add("SL", 4);
        add("SR", 5);
        section->AddSpace(5);
        add("LFE", 3);
        section->CenterMeters();
        section->SetSecondaryMeter(true, 16);
    }
    // Activated last, when all pages and meters have been created.
    m_main.SetActive(true);
    return ok;
}

void AlgoRubyBall::ShowPage(FlipPageBall& page)
{
    // A page already on show is left alone, as deactivating an EQ page would drop its fader
    // sub-page.
    if (page.IsVisible())
        return;
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_main), static_cast<FlipPageBall*>(&m_levels),
                            static_cast<FlipPageBall*>(&m_front), static_cast<FlipPageBall*>(&m_center),
                            static_cast<FlipPageBall*>(&m_surround), static_cast<FlipPageBall*>(&m_lfe)})
        p->SetActive(false);
    page.SetActive(true);
}

// While linked, the Center page stands for all main channels and the Front and Surround tabs are
// hidden. If one of those two pages is showing, Center replaces it first, so no page stays open
// without its tab.
void AlgoRubyBall::UpdateLinkState()
{
    const int32_t v = Value(R::LINK);
    if (v == R::LINKED && (m_front.IsVisible() || m_surround.IsVisible())) {
        m_front.SetActive(false);
        m_surround.SetActive(false);
        m_center.SetActive(true);
    }
    m_front.ShowTab(v == 0);
    m_surround.ShowTab(v == 0);
    m_center.Tab().SetTexts(v != 0 ? "Main Ch" : "Center", nullptr, nullptr);
    m_center.Title().SetText(v != 0 ? "Linked Main Channels" : "Center", true);
}

bool AlgoRubyBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateLinkState();
        break;
    case NOTIFY_ACTIVATED:
        if (!sender)
            break;
        // The id range alone is not enough: the sender must also be a tab button and a direct
        // child of the editor, so a control inside a page with an id in this range isn't taken for
        // a tab.
        if (sender->GetId() >= TAB_MAIN && sender->GetId() <= TAB_LFE
            && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender) && sender->GetParent() == this) {
            ShowPage(Page(sender->GetId()));
            return true;
        }
        if (sender == m_main.LinkButton()) {
            // When Press returns true the link state is refreshed at once. Otherwise later
            // activations are offered to Answer, which does the same once it accepts the sender.
            if (m_question.Press(this, LINK_QUESTION, ParamAddress{m_PresetType, m_ParamGroup, R::LINK}, R::LINKED, 0))
                UpdateLinkState();
            return true;
        }
        if (m_question.Answer(sender)) {
            UpdateLinkState();
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED: {
        ParamGroupBase* group = EditorGroup(this);
        // Also catches link changes that don't come from the button, such as a fader or preset
        // change that sends this message.
        if (group && reinterpret_cast<const Param*>(argument) == group->GetParam(R::LINK)) {
            UpdateLinkState();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

// Without a sub-page the level tables apply directly. With one, the table gives a Front group id,
// which is adjusted for the band's filter type and then moved to the group of the EQ page that
// chose the sub-page. A true result with an empty address means the fader exists but controls
// nothing.
bool AlgoRubyBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (m_FaderSubPage < 0)
        return kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address);
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (!kFaders.Lookup(m_FaderPage, m_FaderSubPage, fader, m_PresetType, m_ParamGroup, address))
        return false;
    if (address.IsNone())
        return true;
    const int32_t g = std::clamp<int32_t>(m_EqGroup, 0, R::GROUP_COUNT - 1);
    int32_t id = address.id;
    if (IsGainId(id)) {
        // The filter type sits one id below the gain: for gain 21 in the Front group, id 20 is
        // read. A cut filter leaves the fader empty, and a notch moves it one id up, to 22.
        const int32_t t = Value(R::InGroup(id - 1, g));
        if (t == R::FILTER_CUT) {
            address = ParamAddress{NO_TYPE, NO_TYPE, -1};
            return true;
        }
        if (t == R::FILTER_NOTCH)
            ++id;
    }
    // Combined ids lie outside the group blocks, four in a row for each group, so they move by 4
    // per group: 148 becomes 156 for group 2. Other ids move with InGroup.
    address.id = id < R::COMBINED_FIRST ? R::InGroup(id, g) : id + 4 * g;
    return true;
}
