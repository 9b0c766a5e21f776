/*
 * Builds and runs the editor of a six-channel equaliser whose channels can be joined into three
 * link groups. Attach creates the Main, Eq and Levels pages, then a large graph and a fader strip
 * for each channel, and binds the link parameters last. After that Notify turns button presses
 * into page changes, zoom changes or parameter writes through Send. m_channel, m_page and m_zoomed
 * are the shared state that decides which graph and strip are shown, and SelectChannel moves a
 * linked channel to the first of its group. The fader sub-page must change together with them,
 * because GetFaderParam uses it to choose between the strip's bands and the fixed fader pages.
 */
#include "algorithms/eq_fx_surround/AlgoMoonstoneBall.h"

#include "algorithms/eq_fx_surround/FineEqEditorParts.h"
#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"
#include "device/AlgoTableBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "platform/winapi.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

using M = ParamGroupMoonstone;

constexpr int32_t TAB_COLUMN = 70;
constexpr int32_t PAGE_WIDTH = 410;
// Distance from the editor's bottom edge up to the top of the fader strips. The large graphs end
// at the same height, so the two do not overlap.
constexpr int32_t STRIP_BOTTOM = 65;
// Fills both type fields of an address that stands for no parameter.
constexpr uint8_t NO_TYPE = 255;

// The class repeats these counts for its own arrays and loops. Ids are computed from the group's
// counts, so the build stops if the two sets drift apart.
static_assert(AlgoMoonstoneBall::CHANNELS == M::CHANNEL_COUNT && AlgoMoonstoneBall::BANDS == M::BAND_COUNT
              && AlgoMoonstoneBall::GROUPS == M::LINK_GROUPS);

constexpr EqGraphLayout kGraph{M::FIRST_BAND, M::CHANNEL_SIZE, 1, M::SCALE, -1};
constexpr EqCompareLayout kCompare{M::PARAM_COUNT, M::IN_GAIN, M::PARAM_COUNT - 1};
constexpr EqFaderSetLayout kStrip{M::FIRST_BAND, M::CHANNEL_SIZE, 14, 64, false, -1};

// One row for each fader page, with one id per channel. Neighbouring ids in a row are 23 apart,
// the distance from one channel's parameters to the next.
constexpr FaderRow kFaderPages[] = {
    {1, 24, 47, 70, 93, 116},
    {2, 25, 48, 71, 94, 117},
};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

// The link parameter of each channel, indexed from 0. The assertion below compares just the last
// entry with the computed id, so a change to an earlier entry has to be checked by hand.
constexpr int32_t kLinkIds[] = {3, 26, 49, 72, 95, 118};
static_assert(kLinkIds[5] == M::ChannelId(M::LINK, 5));
constexpr const char* kGroupNames[] = {"Link A", "Link B", "Link C"};
constexpr const char* kChannelCaptions[] = {"Ch.1", "Ch.2", "Ch.3", "Ch.4", "Ch.5", "Ch.6"};
constexpr const char* kMeterLabels[] = {"1", "2", "3", "4", "5", "6"};

Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

// Reads a parameter through the editor that holds the given widget. Without an editor the result
// is 0, which LinkGroup then reports as not linked.
int32_t Value(UiBall* ball, int32_t id)
{
    AlgoBall* editor = FindAlgoBall(ball);
    return editor ? editor->OwnValue(id) : 0;
}

// The link group of a channel, 0 for none or a value outside the groups.
int32_t LinkGroup(UiBall* ball, int32_t channel)
{
    // The channel indexes the table unchecked, so callers must pass 0 to 5. SelectChannel tests
    // the range before it calls here.
    const int32_t link = Value(ball, kLinkIds[static_cast<size_t>(channel)]);
    return link >= 1 && link <= M::LINK_GROUPS ? link : 0;
}

}  // namespace

// ---- Main page -----------------------------------------------------------------------------------

bool AlgoMoonstoneBall::MainPage::CreatePage(const UiRect& rect, AlgoMoonstoneBall* editor)
{
    // The call stands before "&& ok" in each of these steps, so one failed widget does not keep
    // the later ones from being created, while the page still returns false.
    bool ok = AddPage(TAB_MAIN, "Main", 14, 8, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t pw = rect.Width(), ph = rect.Height();
    ok = FineEqEditorParts::CreateNameHeader(editor, &editor->m_badge, 230, 260, 160, m_nameBox, m_badge, m_algorithm,
                                             this) && ok;
    DeviceBaseBall* device = editor->GetDevice();
    // Both the device and the name may be null; the label then gets an empty text.
    const char* name = device ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    ok = m_algorithm.CreateText(260, 10, 160, 50, name ? name : "", ThemeFont(UiTheme::FONT_BOLD_16),
                                DT_BOTTOM | DT_SINGLELINE, COLOR_TEXT, this) && ok;

    ok = m_panel.Create(10, 70, pw - 10, ph - 70, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_title.CreateLabel(10, 5, "Link", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_panel) && ok;
    ok = m_linking.Create(LINKING, nullptr, 60, 35, SKIN_TAB, COLOR_FACE, &m_panel) && ok;
    m_linking.SetTexts("Enable", "Linking", nullptr);
    const char* hints[] = {"Press Enable to", "allow link changes"};
    for (size_t i = 0; i < m_hints.size(); ++i)
        ok = m_hints[i].CreateText(150, 45 + 15 * static_cast<int32_t>(i), 100, 14, hints[i],
                                   ThemeFont(UiTheme::FONT_BOLD_12), TEXT_TOP_LEFT, COLOR_TEXT, &m_panel) && ok;
    ParamGroupBase* group = editor->OwnGroup();
    for (int32_t g = 0; g < GROUPS; ++g) {
        PanelBall& row = m_rows[static_cast<size_t>(g)];
        // Rows start 62 apart and are 57 high, which leaves a gap of 5. The three groups sit at
        // 102, 164 and 226.
        ok = row.Create(5, 102 + 62 * g, m_panel.Width() - 10, 57, COLOR_FACE, 0, &m_panel) && ok;
        ok = m_rowLabels[static_cast<size_t>(g)].CreateText(10, 20, 40, 12, kGroupNames[g],
                                                             ThemeFont(UiTheme::FONT_BOLD_12), TEXT_TOP_LEFT,
                                                             COLOR_TEXT, &row) && ok;
        for (int32_t k = 0; k < CHANNELS; ++k) {
            ParamButton& button = LinkButton(g, k);
            // The three buttons in a column share one parameter, the link setting of channel k. A
            // channel can therefore be in one group at most, and choosing another group replaces
            // the first.
            Param* param = group ? group->GetParam(kLinkIds[static_cast<size_t>(k)]) : nullptr;
            ok = button.Create(param, 60 + 55 * k, 5, SKIN_SMALL, &row) && ok;
            button.SetText(kChannelCaptions[k], true);
            button.SetColors(UiTheme::NO_COLOR, LINK_LIT_COLOR);
            // Off writes 0, no group, and on writes the group number counted from 1. The Link B
            // button of Ch.3 thus sets parameter 49 to 2.
            button.SetOffOnValues(0, g + 1);
            // Link buttons start locked, matching the unlatched Enable button; ToggleLinking
            // unlocks them.
            button.SetInactive(true);
        }
    }
    return ok;
}

void AlgoMoonstoneBall::MainPage::ToggleLinking()
{
    // The new state is the opposite of the button's present one, and the link buttons follow it.
    // Only their ability to be pressed changes here, not the link settings themselves.
    const bool latched = !m_linking.IsSelected();
    m_linking.SetSelected(latched);
    for (ParamButton& button : m_links)
        button.SetInactive(!latched);
}

// ---- Eq page -------------------------------------------------------------------------------------

AlgoMoonstoneBall::EqBasePage::EqBasePage()
{
    // The owner is set here, before CreatePage binds the links to parameters.
    for (ParamLink& link : m_bandLinks) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

AlgoMoonstoneBall::EqBasePage::~EqBasePage()
{
    // Unbinding in the destructor body detaches the parameters while the page's members still
    // exist.
    for (ParamLink& link : m_bandLinks)
        link.Unbind();
}

bool AlgoMoonstoneBall::EqBasePage::CreatePage(const UiRect& rect, AlgoMoonstoneBall* editor)
{
    bool ok = AddPage(TAB_EQ, "Eq", 14, 64, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = rect.Width(), h = rect.Height();
    ok = m_panel.Create(10, 10, w - 10, h - 10, COLOR_INSET, 0, this) && ok;
    const int32_t pw = m_panel.Width(), ph = m_panel.Height();
    ok = m_caption.CreateText(10, h - 105, 300, 30, "", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_TOP_LEFT, COLOR_TEXT,
                              &m_panel) && ok;
    ParamGroupBase* group = editor->OwnGroup();
    for (int32_t c = 0; c < CHANNELS; ++c) {
        // The graphs of all channels are created at the same place, one over the other, and so are
        // their band buttons below. UpdateChannelView leaves just the selected channel's set
        // visible.
        EqGraphBall& graph = Graph(c);
        ok = graph.Create(kGraph, c, 10, 10, pw - 90, ph - 110, &m_panel) && ok;
        graph.SetLarge(false);
        graph.SetBadge(&editor->m_badge);
        for (int32_t k = 0; k < BANDS; ++k)
            ok = Band(c, k).Create(group, M::BandId(c, k, M::SWITCH), 10 + 63 * k, h - 80, &m_panel,
                                   &editor->Strip(c), true) && ok;
    }
    for (size_t i = 0; i < m_bandLinks.size(); ++i) {
        // Walks 20 consecutive parameters per channel, then jumps to the next channel. For i = 47
        // the channel is 2 and the offset 7, giving FIRST_BAND + 7 + 2 * CHANNEL_SIZE.
        const int32_t id = M::FIRST_BAND + static_cast<int32_t>(i % 20) + M::CHANNEL_SIZE * static_cast<int32_t>(i / 20);
        m_bandLinks[i].Bind(group ? group->GetParam(id) : nullptr);
    }
    ok = m_reset.Create(RESET, "Reset", w - 75, 10, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = m_ab.Create(kCompare, AB, "A/B", w - 75, 70, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = m_mem.Create(MEM, "Mem", w - 75, 127, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = m_scale.Create(SCALE, "Scale", w - 75, 189, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = FineEqEditorParts::CreateHints(m_hints, w - 80, &m_panel) && ok;
    return ok;
}

void AlgoMoonstoneBall::EqBasePage::UpdateChannelView()
{
    auto* editor = dynamic_cast<AlgoMoonstoneBall*>(FindAlgoBall(this));
    // Falls back to channel 0 when no editor of this class is found, so the index stays valid
    // below.
    const int32_t selected = editor ? editor->SelectedChannel() : 0;
    for (int32_t c = 0; c < CHANNELS; ++c)
        Graph(c).SetVisible(c == selected);
    const int32_t link = LinkGroup(this, selected);
    char caption[64];
    // Groups count from 1 and the name table from 0. Group 2 reads "Link B Band Select", while
    // unlinked channel index 3 reads "Channel 4 Band Select".
    if (link > 0)
        std::snprintf(caption, sizeof caption, "%s Band Select", kGroupNames[link - 1]);
    else
        std::snprintf(caption, sizeof caption, "Channel %d Band Select", selected + 1);
    m_caption.SetText(caption, true);
    for (int32_t c = 0; c < CHANNELS; ++c) {
        for (int32_t k = 0; k < BANDS; ++k)
            Band(c, k).SetVisible(c == selected);
    }
}

bool AlgoMoonstoneBall::EqBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    auto* editor = dynamic_cast<AlgoMoonstoneBall*>(FindAlgoBall(this));
    if (code == NOTIFY_ACTIVATED && sender && editor) {
        switch (sender->GetId()) {
        case RESET:
            editor->ResetGains();
            return true;
        case AB:
            m_ab.Swap();
            // Selecting the current channel again repeats the group lookup. If the swap changed
            // the link values, the selection may have to move to another channel, and the caption,
            // strip and graphs follow.
            editor->SelectChannel(editor->SelectedChannel());
            return true;
        case MEM:
            m_ab.Store();
            return true;
        default:
            break;
        }
    }
    // Refreshes the view when the page comes up, then still hands the notice to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateChannelView();
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Levels page ---------------------------------------------------------------------------------

bool AlgoMoonstoneBall::LevelPage::CreatePage(const UiRect& rect, AlgoMoonstoneBall* editor)
{
    bool ok = AddPage(TAB_LEVELS, "Levels", 14, 120, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t pw = rect.Width();
    ParamGroupBase* group = editor->OwnGroup();
    // The two panels differ only in these values. Input starts at 10 and is 180 high, so Output
    // begins right below it at 190.
    const struct {
        int32_t y, height;
        const char* title;
        int32_t firstId;
    } panels[] = {{10, 180, "Input", M::IN_GAIN}, {190, 185, "Output", M::OUT_GAIN}};
    for (size_t p = 0; p < m_panels.size(); ++p) {
        PanelBall& panel = m_panels[p];
        ok = panel.Create(10, panels[p].y, pw - 10, panels[p].height, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
        ok = m_titles[p].CreateLabel(10, 5, panels[p].title, ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &panel) && ok;
        for (int32_t c = 0; c < CHANNELS; ++c) {
            Param* param = group ? group->GetParam(M::ChannelId(panels[p].firstId, c)) : nullptr;
            // Two rows of three fields. Channel index 4 falls in column 1 of row 1, at x 120 and y
            // 95.
            ok = Field(p == 1, c).Create(param, 10 + 110 * (c % 3), 35 + 60 * (c / 3), 100, &panel) && ok;
        }
    }
    return ok;
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoMoonstoneBall::AlgoMoonstoneBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannels51(0);
    SetChannels51(1);
    m_FaderPageCount = kFaders.PageCount();
    for (ParamLink& link : m_linkLinks) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

AlgoMoonstoneBall::~AlgoMoonstoneBall()
{
    for (ParamLink& link : m_linkLinks)
        link.Unbind();
}

bool AlgoMoonstoneBall::Attach(UiBall* parent)
{
    // Nothing is built if the base class cannot attach. The size is read only after this step.
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    // The badge is loaded before the pages are built, since they and the large graphs are given
    // its address. The image must live as long as they do.
    FineEqEditorParts::LoadBadge(m_badge);
    m_channel = 0;

    const int32_t pageLeft = TAB_COLUMN + 2;
    ok = m_main.CreatePage(UiRect(pageLeft, 0, pageLeft + PAGE_WIDTH, h), this) && ok;
    // This page is 60 shorter than the others, leaving room for the fader strip beneath it.
    ok = m_eq.CreatePage(UiRect(pageLeft, 0, pageLeft + PAGE_WIDTH, h - 60), this) && ok;
    ok = m_levels.CreatePage(UiRect(pageLeft, 0, pageLeft + PAGE_WIDTH, h), this) && ok;
    ok = m_zoom.Create(ZOOM, "Zoom", 10, h - 60, SKIN_NORMAL, COLOR_FACE, this) && ok;

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - 90, 10, 80, 140, this) && ok;
    ok = m_output.Create(0, module, "Output", w - 90, h - 215, 80, 150, this) && ok;
    for (MeterSection* section : {&m_input, &m_output}) {
        const int32_t first = section == &m_input ? m_InMeterBase : m_OutMeterBase;
        for (int32_t c = 0; c < CHANNELS; ++c) {
            // Puts the space between meters and not before the first.
            if (c > 0)
                section->AddSpace(2);
            section->AddMeter(kMeterLabels[c], static_cast<uint8_t>(first + c), 5, 30, 2);
        }
        section->CenterMeters();
        section->SetSecondaryMeter(true, 16);
    }
    m_main.SetActive(true);
    m_page = TAB_MAIN;

    for (int32_t c = 0; c < CHANNELS; ++c) {
        EqGraphBall& large = LargeGraph(c);
        ok = large.Create(kGraph, c, 0, 0, w, h - STRIP_BOTTOM, this) && ok;
        large.SetLarge(true);
        large.SetBadge(&m_badge);
        large.SetVisible(false);
        // All strips share the same m_subPages rows and the same place on screen, so just one
        // should be visible at a time.
        ok = Strip(c).Create(kStrip, m_subPages, c, 1, c, 82, h - STRIP_BOTTOM, pageLeft + PAGE_WIDTH, this) && ok;
        Strip(c).SetVisible(false);
    }
    // The strips chose their bands; the Main page leaves the faders to the fader pages.
    SetFaderSubPage(-1);
    // A second Scale button for the zoom view, where the Eq page and its own button are switched
    // off. Both carry the id SCALE.
    ok = m_scale.Create(SCALE, "Scale", w - 160, h - 60, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_scale.SetVisible(false);

    ok = m_selector.Create("Channel", kLinkIds, w - 90, h - 55, 84, 50, this) && ok;
    m_selector.SetActive(false);
    m_selector.SetSelectHandler([this](int32_t channel) {
        if (channel >= 0)
            SelectChannel(channel);
    });

    ParamGroupBase* group = OwnGroup();
    // Bound last, when the Eq page that Notify refreshes on a link change already exists.
    for (size_t c = 0; c < m_linkLinks.size(); ++c)
        m_linkLinks[c].Bind(group ? group->GetParam(kLinkIds[c]) : nullptr);
    return ok;
}

void AlgoMoonstoneBall::Send(int32_t id, int32_t value)
{
    // Without a device the change is dropped silently.
    if (DeviceBaseBall* device = GetDevice())
        device->ChangeParamValue(m_PresetType, m_ParamGroup, id, value);
}

void AlgoMoonstoneBall::ResetGains()
{
    // Writes gain 0 to each band of each channel, linked or not; the other band settings stay as
    // they are.
    for (int32_t c = 0; c < CHANNELS; ++c) {
        for (int32_t k = 0; k < BANDS; ++k)
            Send(M::BandId(c, k, M::GAIN), 0);
    }
}

void AlgoMoonstoneBall::SelectChannel(int32_t channel)
{
    if (channel < 0 || channel >= CHANNELS)
        return;
    // A linked channel is shown through the lowest channel of its group. If indexes 1 and 4 are
    // both in group 2, choosing 4 selects 1. The loop stops before the channel itself, so the
    // first member keeps its own index.
    if (const int32_t link = LinkGroup(this, channel); link > 0) {
        for (int32_t c = 0; c < channel; ++c) {
            if (LinkGroup(this, c) == link) {
                channel = c;
                break;
            }
        }
    }
    // The large graphs are swapped while m_channel still names the old channel; after the
    // assignment below the old graph could no longer be found.
    if (m_zoomed) {
        LargeGraph(m_channel).SetVisible(false);
        LargeGraph(channel).SetVisible(true);
    }
    int32_t first = -1, second = -1;
    // The two chosen bands are read from the old strip and given to the new one, so the faders
    // keep the same bands when the channel changes.
    Strip(m_channel).GetSelection(first, second);
    Strip(m_channel).SetVisible(false);
    m_channel = channel;
    FaderSetBall& strip = Strip(m_channel);
    strip.SetSelection(first, second);
    strip.UpdateChannel(m_channel);
    strip.SetVisible(true);
    m_eq.UpdateChannelView();
}

void AlgoMoonstoneBall::HideStrips()
{
    for (FaderSetBall& strip : m_strips)
        strip.SetVisible(false);
}

void AlgoMoonstoneBall::LeaveBands()
{
    // Sub-page -1 sends GetFaderParam back to the fixed fader pages.
    m_selector.SetActive(false);
    SetFaderSubPage(-1);
}

void AlgoMoonstoneBall::ShowPage(int32_t tab)
{
    // Zoom has to end first, while m_page still names the old tab, because SetZoom brings that
    // page back. The lines below then switch to the new one.
    if (m_zoomed)
        SetZoom(false);
    m_main.SetActive(tab == TAB_MAIN);
    m_eq.SetActive(tab == TAB_EQ);
    m_levels.SetActive(tab == TAB_LEVELS);
    HideStrips();
    m_page = tab;
    if (tab == TAB_EQ) {
        // HideStrips has cleared them all, so exactly one strip returns. UpdateChannel follows
        // once m_page and m_channel are settled.
        Strip(m_channel).SetVisible(true);
        m_selector.SetActive(true);
        Strip(m_channel).UpdateChannel(m_channel);
    } else {
        LeaveBands();
    }
}

void AlgoMoonstoneBall::SetZoom(bool on)
{
    // Set before any page is switched, since Notify tests it when a page reports that it became
    // active. m_page is left alone and tells which page to restore afterwards.
    m_zoomed = on;
    m_zoom.SetSelected(on);
    if (on) {
        m_main.SetActive(false);
        m_eq.SetActive(false);
        m_levels.SetActive(false);
        m_eq.Graph(m_channel).SetVisible(false);
        m_input.SetVisible(false);
        m_output.SetVisible(false);
        LargeGraph(m_channel).SetVisible(true);
        Strip(m_channel).SetVisible(true);
        m_scale.SetVisible(true);
        // The selector and the strip come after the pages are switched off, because a notice of a
        // page going inactive makes Notify call LeaveBands, which would undo them.
        m_selector.SetActive(true);
        Strip(m_channel).UpdateChannel(m_channel);
        return;
    }
    LargeGraph(m_channel).SetVisible(false);
    // Hidden for every page at first; the Eq branch shows it again, and the other pages give the
    // faders back through LeaveBands.
    Strip(m_channel).SetVisible(false);
    m_scale.SetVisible(false);
    if (m_page == TAB_EQ) {
        m_eq.SetActive(true);
        m_eq.Graph(m_channel).SetVisible(true);
        Strip(m_channel).SetVisible(true);
    } else {
        (m_page == TAB_LEVELS ? static_cast<FlipPageBall&>(m_levels) : m_main).SetActive(true);
        LeaveBands();
    }
    m_input.SetVisible(true);
    m_output.SetVisible(true);
}

bool AlgoMoonstoneBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_ACTIVATED: {
        if (!sender)
            break;
        const int32_t id = sender->GetId();
        // The id alone does not decide: the sender must also be the flip button of a page.
        if ((id == TAB_MAIN || id == TAB_EQ || id == TAB_LEVELS) && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender)) {
            ShowPage(id);
            return true;
        }
        if (sender == &m_zoom) {
            SetZoom(!m_zoomed);
            return true;
        }
        // Tests the id and not the sender, so the Scale button of the Eq page and that of the zoom
        // view share this branch.
        if (id == SCALE) {
            // The next scale is worked out from the current parameter value, so no separate copy
            // of the scale has to be kept in step.
            const int32_t scale = OwnValue(M::SCALE);
            Send(M::SCALE, FineEqEditorParts::NextScale(scale));
            return true;
        }
        if (sender == &m_main.LinkingButton()) {
            m_main.ToggleLinking();
            return true;
        }
        break;
    }
    case NOTIFY_PAGE_ACTIVE:
        // Zero means that a page went inactive. Otherwise the faders go to the strip only when
        // bands are on screen, either on the Eq page or in the zoom view.
        if (argument == 0) {
            LeaveBands();
        } else if (m_page == TAB_EQ || m_zoomed) {
            Strip(m_channel).UpdateChannel(m_channel);
            m_selector.SetActive(true);
        } else {
            SetFaderSubPage(-1);
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        // The link parameters have the editor itself as owner, which tells their changes apart
        // from others.
        if (sender == this) {
            // A channel joined or left a group: the caption names the group.
            m_eq.UpdateChannelView();
            return true;
        }
        break;
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool AlgoMoonstoneBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (m_FaderSubPage < 0)
        return kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address);
    // Starts from an empty address and still returns true when the strip has no parameter for this
    // fader. Callers must look at the address, not just the result.
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    const int32_t id = Strip(m_channel).SubPageFaderId(m_FaderSubPage, fader);
    if (id != FADER_NONE)
        address = ParamAddress{m_PresetType, m_ParamGroup, id};
    return true;
}
