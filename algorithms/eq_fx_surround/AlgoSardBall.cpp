/*
 * Builds an equaliser editor whose pages change their look with the way its eight channels are
 * linked. The pages read a fresh SardLinkState at each refresh and take tab titles, visibility and
 * button texts from it. A change of a link control reaches the editor's Notify, which compares the
 * state with the one last applied, assigns the faders again and runs UpdateAll. The EQ sub-pages
 * store their channel in m_EqChannel before they ask for a fader sub-page, because GetFaderParam
 * moves its channel 0 ids to that channel. The filter of a band also decides what its gain fader
 * shows, so filter changes refresh the faders too.
 */
#include "algorithms/eq_fx_surround/AlgoSardBall.h"

#include "algorithms/eq_fx_surround/ParamGroupSard.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PagePlace.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <vector>

namespace {

using G = ParamGroupSard;
using S = SardLinkState;

constexpr int32_t PAGE_LEFT = 72;
constexpr int32_t PAGE_WIDTH = 360;
constexpr int32_t METER_WIDTH = 150;
constexpr int32_t SUB_PAGE_TOP = 70;
constexpr int32_t SUB_TAB_X = 20, SUB_TAB_STEP = 56, SUB_TAB_Y = 10;
constexpr uint8_t NO_TYPE = 255;
// The bypass parameter uses 1 and 2 instead of 0 and 1, so the buttons have to be given both
// values.
constexpr int32_t BYPASS_NORMAL = 1, BYPASS_ON = 2;

// Ids in a row step by 21 from one channel to the next, so 7, 28, 49 and 70 are the same parameter
// of channels 0 to 3. The first two pages hold one parameter for all eight channels, and the last
// two hold the parameter after it.
constexpr FaderRow kFaderPages[] = {
    {7, 28, 49, 70, FADER_NONE, FADER_NONE},
    {91, 112, 133, 154, FADER_NONE, FADER_NONE},
    {8, 29, 50, 71, FADER_NONE, FADER_NONE},
    {92, 113, 134, 155, FADER_NONE, FADER_NONE},
};
// Channel 0's ids; the editor moves them to the channel its EQ sub-page chose.
constexpr FaderRow kFaderSubPages[] = {
    {12, 16, 20, 24, FADER_NONE, FADER_NONE},
    {13, 17, 21, 25, FADER_NONE, FADER_NONE},
    {11, 15, 19, 23, FADER_NONE, FADER_NONE},
    {12, 13, 11, 16, 17, 15},
    {20, 21, 19, 24, 25, 23},
};
// The row order of the sub-pages must match the order of the first five button texts, because a
// button's index is used directly as the sub-page number.
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));

constexpr const char* kBandWords[] = {"Freq.", "Gain", "Type", "Lo", "Hi"};
constexpr const char* kButtonTexts[] = {"Freq", "Gain", "Type", "Lo", "Hi", "Select"};
constexpr int32_t kButtonX[] = {10, 66, 122, 178, 234, 290};

// The level and delay fields of a channel or pair: the first channel's, and the second's when it has one.
struct TrimFields {
    int32_t level1, level2, delay1, delay2;
};
// The first index is the channel set and the second the sub-page. Second ids of 0 mark a single
// channel, as with 49 and 70 in the second set, which form a pair in the first. The empty last
// entry only fills up the first set's row.
constexpr TrimFields kTrimFields[2][5] = {
    {{7, 28, 9, 30}, {49, 70, 51, 72}, {91, 112, 93, 114}, {133, 154, 135, 156}, {}},
    {{7, 28, 9, 30}, {49, 0, 51, 0}, {91, 112, 93, 114}, {70, 0, 72, 0}, {133, 154, 135, 156}},
};
// The places of one trim panel: (110, 10) and (110, 70) for the first channel's pair of ids, 100
// pixels right for the second's.
constexpr std::array<PagePlace, 4> TrimPlaces(int32_t first, int32_t second)
{
    return {Field({110, 10, 90}, first), Field({110, 70, 90}, first + 1), Field({210, 10, 90}, second),
            Field({210, 70, 90}, second + 1)};
}
// Only the first count places are valid. A single channel uses two of the four, and the other two
// are then built from id 0 and must not be shown.
struct TrimPanels {
    std::array<PagePlace, 4> levels;
    std::array<PagePlace, 4> delay;
    size_t count;
};
// Worked out at compile time and kept for the whole run, so the spans that CreatePage takes into
// these arrays stay valid.
constexpr auto kTrimPanels = [] {
    std::array<std::array<TrimPanels, 5>, 2> out{};
    for (size_t set = 0; set < 2; ++set)
        for (size_t i = 0; i < 5; ++i) {
            // For the first pair the levels become ids 7 and 8 beside 28 and 29, and the delays 9
            // and 10 beside 30 and 31.
            const TrimFields& f = kTrimFields[set][i];
            out[set][i] = TrimPanels{TrimPlaces(f.level1, f.level2), TrimPlaces(f.delay1, f.delay2),
                                     f.level2 != 0 ? 4u : 2u};
        }
    return out;
}();

ParamGroupBase* EditorGroup(AlgoBall* editor)
{
    return editor ? editor->OwnGroup() : nullptr;
}

AlgoSardBall* SardEditor(UiBall* ball)
{
    return dynamic_cast<AlgoSardBall*>(FindAlgoBall(ball));
}

// Reads the state anew at each call, so a caller that needs one consistent picture should keep the
// result. Without an editor it gives a default state.
S StateOf(AlgoBall* editor)
{
    return editor ? S::Read(editor->GetDevice(), editor->m_PresetType, editor->m_ParamGroup) : S();
}

Param* ParamOf(AlgoBall* editor, int32_t id)
{
    ParamGroupBase* group = EditorGroup(editor);
    return group ? group->GetParam(id) : nullptr;
}

// Holds for channel 0's ids only, so it has to be asked before an id is moved to another channel.
// The gains of the four bands lie 4 apart.
bool IsGainId(int32_t id)
{
    return id == 13 || id == 17 || id == 21 || id == 25;
}

}  // namespace

// ---- Main page -----------------------------------------------------------------------------------

bool AlgoSardBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    AlgoPage page{"Main", nullptr, true, {}};
    page.nameWidth = 245;
    page.captionWidth = 145;
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, page, editor);
    const int32_t pw = rect.Width(), ph = rect.Height();
    const S state = StateOf(editor);
    ok = m_setup.Create(10, 70, pw - 10, 120, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_setupTitle.CreateLabel(10, 5, "Eq Setup Mode", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_setup) && ok;
    ok = m_mode.Create(ParamOf(editor, S::LINK_MODE), 10, 35, 100, &m_setup) && ok;
    // The two buttons of a column take the same place, at x = 175 for column 1, and the link state
    // decides which of them can be seen.
    for (int c = 0; c < S::LINK_COLUMNS; ++c)
        for (int m = 0; m < 2; ++m) {
            const S::LinkButton look = S::LinkButtonOf(c, m);
            ParamButton& button = LinkButton(c, m);
            ok = button.Create(ParamOf(editor, look.param), 120 + 55 * c, 35, SKIN_NORMAL, &m_setup) && ok;
            button.SetTexts(look.text, "Link", nullptr);
            button.SetLitLook();
            button.SetVisible(state.LinkButtonShown(c, m));
        }
    ok = m_bypassPanel.Create(10, 190, pw - 10, ph - 190, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_bypassTitle.CreateLabel(10, 5, "Bypass", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_bypassPanel) && ok;
    for (int n = 0; n < S::CHANNELS; ++n) {
        // Channels fill the panel in pairs, one above the other: channel 5 comes into column 2 at
        // x = 140, in the lower row at y = 91.
        ParamButton& button = BypassButton(n);
        ok = button.Create(ParamOf(editor, G::ChannelId(n, G::BYPASS)), 10 + 65 * (n / 2), n % 2 == 0 ? 35 : 91,
                           SKIN_NORMAL, &m_bypassPanel) && ok;
        button.SetOffOnValues(BYPASS_NORMAL, BYPASS_ON);
        button.SetLitLook();
    }
    // The bypass buttons have no texts until this call, which also hides those the current link
    // state does not show.
    Update();
    return ok;
}

// Tells the editor whether a parameter notice comes from a control that can change the link state.
// The bypass buttons are left out, since they do not change the layout.
bool AlgoSardBall::MainPage::IsLinkControl(const UiBall* ball) const
{
    if (ball == &m_mode)
        return true;
    return std::any_of(m_links.begin(), m_links.end(), [ball](const ParamButton& b) { return ball == &b; });
}

// Reads the state once and applies it to every button, so the link and bypass buttons agree with
// each other.
void AlgoSardBall::MainPage::Update()
{
    const S state = StateOf(FindAlgoBall(this));
    for (int c = 0; c < S::LINK_COLUMNS; ++c)
        for (int m = 0; m < 2; ++m)
            LinkButton(c, m).SetVisible(state.LinkButtonShown(c, m));
    for (int n = 0; n < S::CHANNELS; ++n) {
        const S::Shown look = state.BypassButton(n);
        BypassButton(n).SetTexts(look.texts.line1, look.texts.line2, nullptr);
        BypassButton(n).SetVisible(look.shown);
    }
}

bool AlgoSardBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The page refreshes itself when it is shown, before the base class passes the notice on.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Update();
    return TablePage::Notify(code, sender, argument);
}

// ---- Trim page -----------------------------------------------------------------------------------

bool AlgoSardBall::TrimPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    bool ok = AddPage(id, "Trim", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const UiRect sub(0, SUB_PAGE_TOP, rect.Width(), rect.Height());
    for (int32_t set = 0; set < 2; ++set) {
        const int32_t count = S::SET_SIZE[set];
        // Sized in full before the loop, so its elements do not move while the page descriptions
        // are built from them. It also has to live until Create has run.
        std::vector<std::array<AlgoPanel, 2>> panels(static_cast<size_t>(count));
        std::vector<AlgoPage> pages;
        for (int32_t i = 0; i < count; ++i) {
            const TrimPanels& t = kTrimPanels[static_cast<size_t>(set)][static_cast<size_t>(i)];
            panels[static_cast<size_t>(i)] = {
                AlgoPanel{{10, 0, 0, PANEL_HALF}, "Levels", std::span<const PagePlace>(t.levels.data(), t.count)},
                AlgoPanel{{10, PANEL_BELOW, 0, -10}, "Delay", std::span<const PagePlace>(t.delay.data(), t.count)},
            };
            pages.push_back(AlgoPage{S::SubPageOf(set, i).title, nullptr, false, panels[static_cast<size_t>(i)]});
        }
        const AlgoSubPageSet::Layout layout{S::TabId(set, 0), SUB_TAB_X, SUB_TAB_STEP, SUB_TAB_Y, sub};
        ok = m_sets[static_cast<size_t>(set)].Create(pages, layout, this, editor) && ok;
    }
    // Each set keeps its own shown sub-page; the current one opens on "Main" under linked main channels.
    const S state = StateOf(editor);
    // This is done once at creation; afterwards Update leaves the shown sub-page alone unless its
    // tab disappears.
    if (state.Value(S::LINK_MAIN) != 0)
        Set(state.CurrentSet()).Show(S::MAIN_SUB_PAGE);
    Update();
    return ok;
}

// Brings both sets up to date, not only the current one, so a later change of the setup mode finds
// the other set's titles and fields ready.
void AlgoSardBall::TrimPage::Update()
{
    const S state = StateOf(FindAlgoBall(this));
    for (int32_t set = 0; set < 2; ++set) {
        AlgoSubPageSet& pages = Set(set);
        for (int32_t i = 0; i < pages.Count(); ++i) {
            AlgoTableBall::TablePage* page = pages.SubPage(i);
            page->Tab().SetTexts(state.TabTitle(set, i), nullptr, nullptr);
            const bool shown = state.TabShown(set, i);
            // A sub-page whose tab is about to vanish could not be left by its own tab, so the set
            // moves to "Main" before the tab is hidden. The other set keeps its choice.
            if (!shown && set == state.CurrentSet() && pages.Shown() == i)
                pages.Show(S::MAIN_SUB_PAGE);
            page->ShowTab(shown);
            const bool second = state.SecondChannelShown(set, i);
            const TrimFields& f = kTrimFields[static_cast<size_t>(set)][static_cast<size_t>(i)];
            // The second channel has four fields, for example ids 28 to 31 on the first sub-page.
            // With level2 = 0 there is no second channel, and the lookup is skipped so that ids 0
            // and 1 are not searched for.
            for (int32_t id : {f.level2, f.level2 + 1, f.delay2, f.delay2 + 1}) {
                if (ParamField* field = f.level2 != 0 ? AlgoTableBall::FindField(page, id) : nullptr)
                    field->SetVisible(second);
            }
        }
    }
}

bool AlgoSardBall::TrimPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Update();
    // A tab press is offered to the first set and then to the second; the one that owns the tab
    // takes it and the search ends.
    if (m_sets[0].Handle(code, sender) || m_sets[1].Handle(code, sender))
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- EQ sub-pages --------------------------------------------------------------------------------

AlgoSardBall::EQChannelSubPage::EQChannelSubPage()
{
    // The sub-page itself owns the links, so a filter change arrives in Notify with the sub-page
    // as its own sender.
    for (ParamLink& link : m_filterLinks) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

int32_t AlgoSardBall::EQChannelSubPage::SardFilterClass(int32_t filter)
{
    return MultibandEqView::ClassOf(filter);
}

int32_t AlgoSardBall::EQChannelSubPage::SardFilterWidth(int32_t filter)
{
    return MultibandEqView::IndexInClass(filter);
}

// Turns one channel's parameters into the curve description that the view draws. The channel is
// clamped to the existing ones. Without a reader the loop does not run, and the bands stay as
// EqBandList creates them.
EqBandList AlgoSardBall::EQChannelSubPage::BuildBands(const std::function<int32_t(int32_t)>& read, int32_t channel)
{
    constexpr int32_t LAST_FILTER = 39;
    EqBandList list;
    list.sampleRate = MultibandEqView::SAMPLE_RATE;
    list.pointCount = static_cast<int16_t>(MultibandEqView::GridStep(253));
    list.bandCount = G::BAND_COUNT;
    const int32_t c = std::clamp<int32_t>(channel, 0, S::CHANNELS - 1);
    for (int32_t k = 0; k < G::BAND_COUNT && read; ++k) {
        EqBandList::Band& band = list.bands[k];
        const int32_t filter = read(G::BandId(c, k, G::FILTER));
        // The frequency is set before the filter is checked, so a band drawn flat still has its
        // position.
        band.step = static_cast<int16_t>(MultibandEqView::GridStep(read(G::BandId(c, k, G::FREQ))));
        // A value the device should not send draws the band flat rather than as some other filter.
        if (filter < 0 || filter > LAST_FILTER) {
            band.type = 0;
            continue;
        }
        const int32_t w = SardFilterWidth(filter);
        switch (SardFilterClass(filter)) {
        case MultibandEqView::FILTER_PARAMETRIC:
            band.type = 1;
            band.width = MultibandEqView::ParametricWidth(w);
            // Gains are stored in tenths, so a value of 35 becomes 3.5.
            band.gain = read(G::BandId(c, k, G::GAIN)) / 10.0;
            break;
        case MultibandEqView::FILTER_NOTCH:
            band.type = 2;
            band.width = MultibandEqView::NotchWidth(w);
            // A notch takes its gain from the depth parameter, not the gain parameter;
            // GetFaderParam makes the same switch for the faders.
            band.gain = ParamFormat::GainParamToDb(read(G::BandId(c, k, G::DEPTH)));
            break;
        case MultibandEqView::FILTER_SHELVING:
            // Shelves and cuts get their type from the band's place: the first band uses 3 or 6,
            // the others 4 or 5.
            band.type = k == 0 ? 3 : 4;
            band.slope = w;
            band.gain = read(G::BandId(c, k, G::GAIN)) / 10.0;
            break;
        default:
            band.type = k == 0 ? 6 : 5;
            // A cut has no gain of its own, and its index only chooses the damping: 0 is Bessel,
            // anything else Butterworth.
            band.width = w == 0 ? MultibandEqView::BESSEL_DAMPING : MultibandEqView::BUTTERWORTH_DAMPING;
            band.gain = 0.0;
            break;
        }
    }
    return list;
}

// Builds the sub-page for firstChannel and the channel after it. The set and index are kept
// because the tab title is later looked up by them.
bool AlgoSardBall::EQChannelSubPage::CreatePage(int32_t id, int32_t set, int32_t index, int32_t firstChannel,
                                                int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                                                AlgoBall* editor)
{
    m_set = set;
    m_index = index;
    m_first = std::clamp<int32_t>(firstChannel, 0, S::CHANNELS - 1);
    bool ok = AddPage(id, S::SubPageOf(set, index).title, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, 0);
    const int32_t w = rect.Width(), h = rect.Height();
    ok = m_viewPanel.Create(10, 0, w - 10, h - 70, COLOR_INSET, 0, this) && ok;
    // Links 0 to 3 watch the filters of the first channel and links 4 to 7 those of the next, so
    // one list covers both.
    for (int32_t k = 0; k < G::BAND_COUNT; ++k) {
        m_filterLinks[static_cast<size_t>(k)].Bind(ParamOf(editor, G::BandId(m_first, k, G::FILTER)));
        m_filterLinks[static_cast<size_t>(k + 4)].Bind(ParamOf(editor, G::BandId(m_first + 1, k, G::FILTER)));
    }
    // Records the starting values after binding, so that Notify can tell a real filter change from
    // a notice that changes nothing.
    m_filterValues = FilterValues(editor);
    ok = m_view.Create(10, 10, m_viewPanel.Width() - 20, m_viewPanel.Height() - 20, &m_viewPanel, EditorGroup(editor),
                       G::BandId(m_first, 0, G::FILTER), VIEW_LINKS) && ok;
    const int32_t first = m_first;
    // The view counts channels from 0 within the sub-page: with first = 4 its channel 1 reads
    // channel 5. The callbacks keep the editor's pointer and read values when called, so the
    // editor must outlive the view.
    m_view.SetChannelBandSource(
        [editor, first](int32_t c) {
            return BuildBands([editor](int32_t id) { return editor ? editor->OwnValue(id) : 0; }, first + c);
        },
        [editor, first] { return StateOf(editor).EqPasses(first) == 2; });
    ok = m_buttonPanel.Create(10, h - 65, w - 10, 65, COLOR_PANEL, PanelBall::BORDER_BOTTOM, this) && ok;
    for (int k = 0; k < 6; ++k)
        ok = m_buttons[static_cast<size_t>(k)].Create(FIRST_BUTTON + k, kButtonTexts[k], kButtonX[k], 5, SKIN_NORMAL,
                                                      COLOR_ACCENT, &m_buttonPanel) && ok;
    UpdateLabels();
    return ok;
}

// The buttons have three looks: a linked pair shows only the band words, an unlinked pair adds the
// channel's name and shows Select, and a single channel has the name without Select.
void AlgoSardBall::EQChannelSubPage::UpdateLabels()
{
    AlgoSardBall* editor = SardEditor(this);
    const S state = StateOf(editor);
    Tab().SetTexts(state.TabTitle(m_set, m_index), nullptr, nullptr);
    // The centre and the LFE of "5.1, 7 & 8" are single channels.
    const bool single = state.Surround() && (m_first == 2 || m_first == 3);
    // The link is asked of the pair's second channel. Single channels are ruled out first, because
    // the channel after the centre is the LFE and not its partner.
    const bool linked = !single && state.IsChannelLinked(m_first + 1);
    ButtonBall& select = m_buttons[static_cast<size_t>(SELECT_BUTTON - FIRST_BUTTON)];
    if (linked) {
        for (int k = 0; k < 5; ++k)
            m_buttons[static_cast<size_t>(k)].SetTexts(kBandWords[k], nullptr, nullptr);
        select.SetVisible(false);
        return;
    }
    const char* name = state.EqChannelName(SelectedChannel());
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetTexts(name, kBandWords[k], nullptr);
    select.SetVisible(!single);
}

// The latch comes from the editor's sub-page and not from the press, so it stays right when the
// sub-page is changed elsewhere. With -1 no button is latched.
void AlgoSardBall::EQChannelSubPage::UpdateButtons()
{
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t sub = editor ? editor->m_FaderSubPage : -1;
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(sub == k);
}

// A link without a parameter, or a missing editor, gives 0. The order matches m_filterLinks, so
// two results can be compared as a whole.
std::array<int32_t, 8> AlgoSardBall::EQChannelSubPage::FilterValues(AlgoBall* editor) const
{
    std::array<int32_t, 8> values{};
    for (size_t k = 0; k < values.size(); ++k) {
        const Param* filter = m_filterLinks[k].GetParam();
        values[k] = filter && editor ? editor->OwnValue(filter->GetId()) : 0;
    }
    return values;
}

void AlgoSardBall::EQChannelSubPage::ToggleSelected()
{
    // The view's selected channel is 0 or 1, so subtracting from 1 swaps them.
    m_view.SetSelectedChannel(1 - m_view.GetSelectedChannel());
}

bool AlgoSardBall::EQChannelSubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AlgoSardBall* editor = SardEditor(this);
    switch (code) {
    // Leaving the sub-page also takes its parameters off the faders, since they belong to the
    // channel chosen here.
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateButtons();
        else if (editor)
            editor->SetFaderSubPage(-1);
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        UpdateButtons();
        break;
    case NOTIFY_ACTIVATED: {
        // Only the buttons of the lower panel are handled here; other presses go on to the base
        // class.
        if (!sender || sender->GetParent() != &m_buttonPanel || !editor)
            break;
        const int32_t k = sender->GetId() - FIRST_BUTTON;
        if (k >= 0 && k < 5) {
            // A pair that is linked now works on its first channel.
            if (editor->IsChannelLinked(SelectedChannel()))
                ToggleSelected();
            // The channel is stored before the sub-page is set, because GetFaderParam reads it as
            // soon as the faders are assigned. Pressing a latched button returns to the ordinary
            // fader page.
            editor->m_EqChannel = static_cast<int16_t>(SelectedChannel());
            editor->SetFaderSubPage(m_buttons[static_cast<size_t>(k)].IsSelected() ? -1 : k);
        } else if (sender->GetId() == SELECT_BUTTON) {
            ToggleSelected();
            editor->m_EqChannel = static_cast<int16_t>(SelectedChannel());
            // The sub-page number stays the same when the channel is swapped, so the faders have
            // to be told to read their assignments again.
            if (DeviceBaseBall* device = editor->GetDevice())
                device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            UpdateLabels();
        }
        return true;
    }
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
            if (!device)
                return true;
            const std::array<int32_t, 8> values = FilterValues(editor);
            // Notices that leave all eight filters as they were end here, which avoids needless
            // fader updates.
            if (values == m_filterValues)
                return true;
            m_filterValues = values;
            UpdateLabels();
            // The faders that show a filter keep it; the others may follow its new class.
            const int32_t channel = std::max<int32_t>(editor->m_EqChannel, 0);
            // Starts with every fader and clears the bit of each one that shows a filter of this
            // channel: if fader 2 does, bit 2 is removed. Faders assigned to another group are not
            // compared and stay in the mask.
            uint32_t mask = DeviceBaseBall::ALL_FADERS;
            for (int f = 0; f < FADER_COUNT; ++f) {
                const ParamAddress a = device->GetFaderAssignment(f).address;
                if (a.type != editor->m_PresetType || a.group != editor->m_ParamGroup)
                    continue;
                for (int32_t k = 0; k < G::BAND_COUNT; ++k)
                    if (a.id == G::BandId(channel, k, G::FILTER))
                        mask &= ~(1u << f);
            }
            if (mask)
                device->UpdateFaders(mask);
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- EQ page -------------------------------------------------------------------------------------

bool AlgoSardBall::EQPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    bool ok = AddPage(id, "EQ", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const UiRect sub(0, SUB_PAGE_TOP, rect.Width(), rect.Height());
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t i = 0; i < S::SET_SIZE[set]; ++i)
            ok = SubPage(set, i).CreatePage(S::TabId(set, i), set, i, S::SubPageOf(set, i).firstChannel,
                                            SUB_TAB_X + SUB_TAB_STEP * i, SUB_TAB_Y, sub, this, editor) && ok;
    // Each set has its own shown sub-page, so both are started on their first one.
    Show(S::STEREO_SET, 0);
    Show(S::SURROUND_SET, 0);
    Update();
    return ok;
}

// The sub-pages of both sets share one array, with the first set in front: index 2 of the second
// set is found at SET_SIZE[0] + 2. An index out of range is clamped to the nearest sub-page of the
// set.
AlgoSardBall::EQChannelSubPage& AlgoSardBall::EQPage::SubPage(int32_t set, int32_t index)
{
    const int32_t s = set == S::STEREO_SET ? 0 : 1;
    const int32_t i = std::clamp<int32_t>(index, 0, S::SET_SIZE[s] - 1);
    return m_pages[static_cast<size_t>((s == 0 ? 0 : S::SET_SIZE[0]) + i)];
}

// No index is stored; the answer is found from the sub-page that is enabled, or is -1 before one
// has been activated.
int32_t AlgoSardBall::EQPage::Shown(int32_t set)
{
    for (int32_t i = 0; i < S::SET_SIZE[set == 0 ? 0 : 1]; ++i)
        if (SubPage(set, i).IsEnabled())
            return i;
    return -1;
}

void AlgoSardBall::EQPage::Show(int32_t set, int32_t index)
{
    if (Shown(set) == index)
        return;
    // The others are deactivated first, because a sub-page that is left resets the fader sub-page
    // and the new one then sets its buttons from the result.
    for (int32_t i = 0; i < S::SET_SIZE[set == 0 ? 0 : 1]; ++i)
        if (i != index)
            SubPage(set, i).SetActive(false);
    SubPage(set, index).SetActive(true);
}

void AlgoSardBall::EQPage::Update()
{
    const S state = StateOf(FindAlgoBall(this));
    for (int32_t set = 0; set < 2; ++set)
        for (int32_t i = 0; i < S::SET_SIZE[set]; ++i) {
            EQChannelSubPage& page = SubPage(set, i);
            page.UpdateLabels();
            page.ShowTab(state.TabShown(set, i));
        }
    // Under linked main channels the EQ page always opens on "Main".
    if (state.MainLinked())
        Show(S::SURROUND_SET, S::MAIN_SUB_PAGE);
}

bool AlgoSardBall::EQPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The refresh comes before the base class handles the notice, so titles, tabs and the choice
    // of sub-page already fit the link state.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        Update();
    if (code == NOTIFY_ACTIVATED && sender) {
        // Both sets are searched, since a tab is known only by its button; the match gives the set
        // and index to show.
        for (int32_t set = 0; set < 2; ++set)
            for (int32_t i = 0; i < S::SET_SIZE[set]; ++i)
                if (sender == &SubPage(set, i).Tab()) {
                    Show(set, i);
                    return true;
                }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoSardBall::AlgoSardBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannels8Numbered(0);
    SetChannels8Numbered(1);
    m_FaderPageCount = kFaders.PageCount();
}

AlgoSardBall::~AlgoSardBall() = default;

SardLinkState AlgoSardBall::LinkState()
{
    return StateOf(this);
}

bool AlgoSardBall::IsChannelLinked(int32_t channel)
{
    return LinkState().IsChannelLinked(channel);
}

bool AlgoSardBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this) && ok;
    ok = m_trim.CreatePage(TAB_TRIM, 14, 64, pages, this) && ok;
    ok = m_eq.CreatePage(TAB_EQ, 14, 120, pages, this) && ok;
    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 140, this) && ok;
    ok = m_output.Create(0, module, "Output", w - METER_WIDTH, h - 210, METER_WIDTH, 200, this) && ok;
    static constexpr const char* kStrips[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Input and output get the same eight strips and differ only in the meter number they start
    // from, so strip 3 reads base + 2.
    for (MeterSection* section : {&m_input, &m_output}) {
        const int32_t m = section == &m_input ? m_InMeterBase : m_OutMeterBase;
        for (int32_t k = 0; k < S::CHANNELS; ++k)
            section->AddMeter(kStrips[k], static_cast<uint8_t>(m + k), 10, 30, 5);
        section->CenterMeters();
        section->SetSecondaryMeter(true, 16);
    }
    m_main.SetActive(true);
    return ok;
}

// A press on the tab of the page already shown does nothing, so that page is not deactivated and
// its fader sub-page is kept.
void AlgoSardBall::ShowPage(FlipPageBall& page)
{
    if (page.IsEnabled())
        return;
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_main), static_cast<FlipPageBall*>(&m_trim),
                            static_cast<FlipPageBall*>(&m_eq)})
        if (p != &page)
            p->SetActive(false);
    page.SetActive(true);
}

// Applies the link state to the pages and to the channel labels, then remembers it so that Notify
// can recognise a change. It must run after every change of the state, or the comparison there
// would use an old one.
void AlgoSardBall::UpdateAll()
{
    m_main.Update();
    m_trim.Update();
    m_eq.Update();
    const S state = LinkState();
    m_applied = state;
    m_hasApplied = true;
    for (int set = 0; set < CHANNEL_SETS; ++set) {
        // The mask 255 has one bit for each of the eight channels, so linked channels stay in the
        // set and only their labels change.
        m_ChannelMask[set] = 255;
        for (int32_t c = 0; c < S::CHANNELS; ++c)
            m_ChannelLabels[set][c] = state.ChannelLabel(c);
    }
    // Raised on every run, so the count differs after the labels have been written again.
    ++m_ChannelSetCount;
}

bool AlgoSardBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateAll();
        else
            SetFaderSubPage(-1);
        break;
    case NOTIFY_ACTIVATED:
        // Only the page tabs that are direct children of the editor are meant; the tabs of the
        // sub-pages have a page as parent and are handled there.
        if (sender && sender->GetParent() == this && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender)) {
            if (sender == &m_main.Tab())
                ShowPage(m_main);
            else if (sender == &m_trim.Tab())
                ShowPage(m_trim);
            else if (sender == &m_eq.Tab())
                ShowPage(m_eq);
            else
                break;
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (m_main.IsLinkControl(sender)) {
            // A notice that leaves the state as last applied ends here, so a second control
            // reporting the same change causes no second refresh. Before the first UpdateAll there
            // is nothing to compare with, and the refresh runs.
            if (m_hasApplied && LinkState() == m_applied)
                return true;
            // The faders can be assigned before UpdateAll because ValidateFaderParam reads the
            // link state itself and not m_applied.
            if (DeviceBaseBall* device = GetDevice())
                device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            UpdateAll();
            return true;
        }
        break;
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

// Empties a fader whose parameter has no use under the current links and returns true only then.
// The type and group are kept and only the id becomes -1; addresses of other groups are left
// alone.
bool AlgoSardBall::ValidateFaderParam(ParamAddress& address)
{
    if (address.type != m_PresetType || address.group != m_ParamGroup || !LinkState().EmptiesFader(address.id))
        return false;
    address.id = -1;
    return true;
}

bool AlgoSardBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (m_FaderSubPage < 0) {
        // A page the table does not cover falls back on the default assignment, which then goes
        // through the same link check.
        if (!kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address))
            GetDefaultFaderParam(fader, address);
        ValidateFaderParam(address);
        return true;
    }
    // The address is set to none before the lookup, so a failed lookup leaves an empty fader and
    // not whatever the caller passed in.
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (!kFaders.Lookup(m_FaderPage, m_FaderSubPage, fader, m_PresetType, m_ParamGroup, address) || address.IsNone())
        return true;
    const int32_t channel = std::clamp<int32_t>(m_EqChannel, 0, S::CHANNELS - 1);
    const int32_t shift = G::CHANNEL_SIZE * channel;
    // The gain fader follows the band's filter, whose id is 2 lower. For channel 0 and id 13 the
    // filter is read from id 11: a cut empties the fader, a notch moves it to the depth at 14, and
    // other filters keep 13.
    if (IsGainId(address.id)) {
        switch (EQChannelSubPage::SardFilterClass(OwnValue(address.id - 2 + shift))) {
        case MultibandEqView::FILTER_CUT:
            address = ParamAddress{NO_TYPE, NO_TYPE, -1};
            return true;
        case MultibandEqView::FILTER_NOTCH:
            ++address.id;
            break;
        default:
            break;
        }
    }
    // The shift comes last because the table and the gain test both work with channel 0's ids.
    address.id += shift;
    return true;
}
