/*
 * Runs a two-channel, five-band equaliser editor with a Main page, an Eq page and a zoomed graph
 * that covers both. Button presses arrive in Notify, which sends parameter changes to the device
 * or switches the view; changes of the two link parameters come back through links and end in
 * UpdateLinks, which brings the pages, the strip and the graphs into line. The relative and the
 * absolute link exclude each other, and under the absolute link only the left channel is shown and
 * edited. The band strip is shared by the Eq page and the zoom, and while it is on screen it
 * decides what the faders control.
 */
#include "algorithms/eq_fx_surround/AlgoMicaBall.h"

#include "algorithms/eq_fx_surround/FineEqEditorParts.h"
#include "algorithms/eq_fx_surround/ParamGroupMica.h"
#include "device/AlgoTableBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"

#include <algorithm>

namespace {

using M = ParamGroupMica;

constexpr int32_t TAB_COLUMN = 70;
constexpr int32_t PAGE_WIDTH = 420;
constexpr int32_t STRIP_BOTTOM = 65;
constexpr uint8_t NO_TYPE = 255;

constexpr EqGraphLayout kGraph{M::FIRST_BAND, M::CHANNEL_SIZE, M::CHANNEL_COUNT, M::ZOOM, M::ABSOLUTE_LINK};
constexpr EqCompareLayout kCompare{M::PARAM_COUNT, M::IN_GAIN, M::PARAM_COUNT - 1};
constexpr EqFaderSetLayout kStrip{M::FIRST_BAND, M::CHANNEL_SIZE, 14, 63, true, M::ABSOLUTE_LINK};

// Ids of the second channel lie 22 above those of the first, as in 3 and 25 or 8 and 30. The first
// row holds the input and output gains, the other two the band gains of one channel each.
constexpr FaderRow kFaderPages[] = {
    {3, 4, 25, 26, FADER_NONE, FADER_NONE},
    {8, 12, 16, 20, 24, FADER_NONE},
    {30, 34, 38, 42, 46, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

// Listed row by row for the two-column grid on the Main page, so the odd positions, 25 and 26,
// belong to the right channel. UpdateLinkView relies on that.
constexpr int32_t kGainFields[] = {3, 25, 4, 26};
constexpr int32_t kBandGains[] = {8, 12, 16, 20, 24, 30, 34, 38, 42, 46};

Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

// Lets a page read a parameter through the editor it sits in. Without an editor the result is 0,
// so both links read as off.
int32_t Value(UiBall* ball, int32_t id)
{
    AlgoBall* editor = FindAlgoBall(ball);
    return editor ? editor->OwnValue(id) : 0;
}

}  // namespace

// ---- Main page -----------------------------------------------------------------------------------

bool AlgoMicaBall::MainPage::CreatePage(const UiRect& rect, AlgoMicaBall* editor)
{
    bool ok = AddPage(TAB_MAIN, "Main", 14, 8, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t pw = rect.Width(), ph = rect.Height();
    ok = FineEqEditorParts::CreateNameHeader(editor, &editor->m_badge, 240, 270, 150, m_nameBox, m_badge, m_algorithm,
                                             this) && ok;
    DeviceBaseBall* device = editor->GetDevice();
    const char* name = device ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    ok = m_algorithm.CreateText(270, 10, 150, 50, name ? name : "", ThemeFont(UiTheme::FONT_BOLD_16), DT_BOTTOM | DT_SINGLELINE,
                                COLOR_TEXT, this) && ok;

    ok = m_gains.Create(10, 70, pw - 10, 170, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_gainsTitle.CreateLabel(10, 5, "Input / Output", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_gains) && ok;
    ParamGroupBase* group = editor->OwnGroup();
    for (int32_t k = 0; k < 4; ++k) {
        // k runs left to right, then down: k = 2, for example, gives x 10 and y 35 + 60 = 95,
        // which places id 4 under id 3.
        Param* param = group ? group->GetParam(kGainFields[k]) : nullptr;
        ok = m_fields[static_cast<size_t>(k)].Create(param, 10 + 110 * (k % 2), 35 + 60 * (k / 2), 100, &m_gains) && ok;
    }
    ok = m_links.Create(10, ph - 120, pw - 10, 120, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_linksTitle.CreateLabel(10, 5, "Parameter Link", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_links) && ok;
    // The copy buttons are placed from the left edge and the link buttons from the right. With a
    // page width of 420, Relative starts at 240 and Absolute at 320.
    const struct {
        int32_t id, x;
        const char* line1;
        const char* line2;
    } buttons[] = {
        {COPY_TO_RIGHT, 10, "Copy", "L > R"},
        {COPY_TO_LEFT, 90, "Copy", "R > L"},
        {RELATIVE, pw - 180, "Link", "Relative"},
        {ABSOLUTE, pw - 100, "Link", "Absolute"},
    };
    for (const auto& b : buttons) {
        ButtonBall& button = Button(b.id);
        ok = button.Create(b.id, nullptr, b.x, 35, SKIN_TAB, COLOR_FACE, &m_links) && ok;
        button.SetTexts(b.line1, b.line2, nullptr);
    }
    return ok;
}

// Shows what the current link allows. With no link, everything is visible; the relative link hides
// the Absolute button; the absolute link hides the Relative and copy buttons and the right
// channel's two gain fields.
void AlgoMicaBall::MainPage::UpdateLinkView()
{
    const bool relative = Value(this, M::RELATIVE_LINK) != 0;
    const bool absolute = Value(this, M::ABSOLUTE_LINK) != 0;
    Button(RELATIVE).SetSelected(relative);
    Button(ABSOLUTE).SetSelected(absolute);
    Button(ABSOLUTE).SetVisible(!relative);
    for (const int32_t id : {RELATIVE, COPY_TO_RIGHT, COPY_TO_LEFT})
        Button(id).SetVisible(!absolute);
    // Fields 1 and 3 are the right channel's gains, ids 25 and 26.
    Field(1).SetVisible(!absolute);
    Field(3).SetVisible(!absolute);
}

bool AlgoMicaBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateLinkView();
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Eq page -------------------------------------------------------------------------------------

AlgoMicaBall::EqBasePage::EqBasePage()
{
    // The owner is set here, ahead of the binds in CreatePage.
    for (ParamLink& link : m_bandLinks) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

AlgoMicaBall::EqBasePage::~EqBasePage()
{
    // Unbound while the page that owns the links is still whole.
    for (ParamLink& link : m_bandLinks)
        link.Unbind();
}

bool AlgoMicaBall::EqBasePage::CreatePage(const UiRect& rect, AlgoMicaBall* editor)
{
    bool ok = AddPage(TAB_EQ, "Eq", 14, 64, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = rect.Width(), h = rect.Height();
    ok = m_panel.Create(10, 10, w - 10, h - 10, COLOR_INSET, 0, this) && ok;
    const int32_t pw = m_panel.Width(), ph = m_panel.Height();
    ok = m_caption.CreateText(10, h - 105, 300, 30, "", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_TOP_LEFT, COLOR_TEXT,
                              &m_panel) && ok;
    // The graph leaves 100 pixels at the right for the button column and 110 at the bottom for the
    // caption and the band buttons.
    ok = m_graph.Create(kGraph, 0, 10, 10, pw - 100, ph - 110, &m_panel) && ok;
    m_graph.SetLarge(false);
    m_graph.SetBadge(&editor->m_badge);
    ParamGroupBase* group = editor->OwnGroup();
    // Both channels' bands are created at the same positions, 63 pixels apart, and
    // UpdateChannelView shows one set at a time.
    for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
        for (int32_t k = 0; k < M::BAND_COUNT; ++k)
            ok = Band(c, k).Create(group, M::BandId(c, k, M::SWITCH), 10 + 63 * k, h - 80, &m_panel,
                                      &editor->Strip(), false) && ok;
    }
    for (size_t i = 0; i < m_bandLinks.size(); ++i) {
        // Maps a flat index to a band parameter, 20 for each channel. The channel step is
        // CHANNEL_SIZE and not 20, because a channel's block also holds its gains. For i = 23 this
        // gives the fourth band parameter of the second channel: FIRST_BAND + 3 + CHANNEL_SIZE.
        const int32_t id = M::FIRST_BAND + static_cast<int32_t>(i % 20) + M::CHANNEL_SIZE * static_cast<int32_t>(i / 20);
        m_bandLinks[i].Bind(group ? group->GetParam(id) : nullptr);
    }
    ok = m_reset.Create(RESET, "Reset", w - 80, 10, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = m_ab.Create(kCompare, AB, "A/B", w - 80, 70, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = m_mem.Create(MEM, "Mem", w - 80, 127, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = m_scale.Create(SCALE, "Scale", w - 80, 189, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    ok = FineEqEditorParts::CreateHints(m_hints, w - 85, &m_panel) && ok;
    m_channel = 0;
    return ok;
}

// Any channel other than 0 is taken as the right one. The absolute link can still overrule the
// choice in UpdateChannelView.
void AlgoMicaBall::EqBasePage::SetChannel(int32_t channel)
{
    m_channel = channel == 0 ? 0 : 1;
    UpdateChannelView();
}

void AlgoMicaBall::EqBasePage::UpdateChannelView()
{
    const bool linked = Value(this, M::ABSOLUTE_LINK) != 0;
    // The choice is overwritten, not just hidden, so after the absolute link is switched off the
    // page stays on the left channel.
    if (linked)
        m_channel = 0;
    m_graph.SetSelectedChannel(m_channel);
    m_caption.SetText(linked ? "Band Select" : m_channel == 0 ? "Left Channel Band Select" : "Right Channel Band Select",
                      true);
    for (int32_t c = 0; c < M::CHANNEL_COUNT; ++c) {
        for (int32_t k = 0; k < M::BAND_COUNT; ++k)
            Band(c, k).SetVisible(c == m_channel);
    }
}

bool AlgoMicaBall::EqBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Null when the page sits in no editor of this type; button presses then go straight to the
    // base class.
    auto* editor = dynamic_cast<AlgoMicaBall*>(FindAlgoBall(this));
    if (code == NOTIFY_ACTIVATED && sender && editor) {
        switch (sender->GetId()) {
        case RESET:
            editor->ResetGains();
            return true;
        case AB:
            // A swap puts other values in place, so the view is read again. The strip belongs to
            // the editor and not to this page, so its channel button needs its own update.
            m_ab.Swap();
            UpdateChannelView();
            editor->Strip().UpdateChannelButton();
            return true;
        case MEM:
            m_ab.Store();
            return true;
        default:
            break;
        }
    }
    // Covers link and channel changes made while the page was inactive.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateChannelView();
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoMicaBall::AlgoMicaBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannelsStereo(0);
    SetChannelsStereo(1);
    m_FaderPageCount = kFaders.PageCount();
    for (ParamLink& link : m_linkLinks) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

AlgoMicaBall::~AlgoMicaBall()
{
    // Unbound while the editor is still whole, as on the Eq page.
    for (ParamLink& link : m_linkLinks)
        link.Unbind();
}

bool AlgoMicaBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    FineEqEditorParts::LoadBadge(m_badge);

    ok = m_main.CreatePage(UiRect(TAB_COLUMN + 2, 0, TAB_COLUMN + 2 + PAGE_WIDTH, h), this) && ok;
    // The Eq page ends 60 pixels above the bottom to leave room for the band strip, which the Main
    // page does not show.
    ok = m_eq.CreatePage(UiRect(TAB_COLUMN + 2, 0, TAB_COLUMN + 2 + PAGE_WIDTH, h - 60), this) && ok;
    ok = m_zoom.Create(ZOOM, "Zoom", 10, h - 60, SKIN_NORMAL, COLOR_FACE, this) && ok;

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - 80, 10, 70, 140, this) && ok;
    ok = m_output.Create(0, module, "Output", w - 80, h - 210, 70, 200, this) && ok;
    for (MeterSection* section : {&m_input, &m_output}) {
        // Left and right are neighbouring meters, counted from the input or the output base.
        const int32_t first = section == &m_input ? m_InMeterBase : m_OutMeterBase;
        section->AddMeter("L", static_cast<uint8_t>(first), 10, 30, 5);
        section->AddMeter("R", static_cast<uint8_t>(first + 1), 10, 30, 5);
        section->CenterMeters();
        section->SetSecondaryMeter(true, 16);
    }
    // Set directly, because ShowPage also works on the strip, which is created further down.
    m_main.SetActive(true);
    m_page = TAB_MAIN;

    // Covers the full width over the tabs, pages and meters, down to the strip. It stays hidden
    // until SetZoom shows it.
    ok = m_large.Create(kGraph, 0, 0, 0, w, h - STRIP_BOTTOM, this) && ok;
    m_large.SetLarge(true);
    m_large.SetBadge(&m_badge);
    m_large.SetVisible(false);
    ok = m_scale.Create(SCALE, "Scale", w - 60, h - 60, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_scale.SetVisible(false);

    ok = m_strip.Create(kStrip, m_subPages, 0, M::CHANNEL_COUNT, 0, 82, h - STRIP_BOTTOM, TAB_COLUMN + 2 + PAGE_WIDTH,
                        this) && ok;
    // A channel picked on the strip goes to both graphs, so the small and the zoomed view agree.
    // The handler captures this, and the strip is a member, so the two live equally long.
    m_strip.SetChannelHandler([this](int32_t channel) {
        m_large.SetSelectedChannel(channel);
        m_eq.SetChannel(channel);
    });
    m_strip.SetVisible(false);

    ParamGroupBase* group = OwnGroup();
    // Bound last, because a link change runs UpdateLinks, which touches the pages, the strip and
    // the large graph.
    m_linkLinks[0].Bind(group ? group->GetParam(M::RELATIVE_LINK) : nullptr);
    m_linkLinks[1].Bind(group ? group->GetParam(M::ABSOLUTE_LINK) : nullptr);
    return ok;
}

// Changes go through the device and not straight into the parameter. Without a device the change
// is dropped silently.
void AlgoMicaBall::Send(int32_t id, int32_t value)
{
    if (DeviceBaseBall* device = GetDevice())
        device->ChangeParamValue(m_PresetType, m_ParamGroup, id, value);
}

// Sets the ten band gains to 0 and leaves the other band settings and the input and output gains
// alone. The relative link is off during the writes, so that every gain ends at exactly 0 whatever
// the link would do to the other channel, and it is restored afterwards only if it was on.
void AlgoMicaBall::ResetGains()
{
    const bool relative = OwnValue(M::RELATIVE_LINK) != 0;
    if (relative)
        Send(M::RELATIVE_LINK, 0);
    for (const int32_t id : kBandGains)
        Send(id, 0);
    if (relative)
        Send(M::RELATIVE_LINK, 1);
}

// Copies one channel's whole block, gains and bands, onto the other. Here too the relative link is
// off during the writes, so that a write to the target cannot disturb the source, which is still
// being read.
void AlgoMicaBall::CopyChannel(bool toRight)
{
    const bool relative = OwnValue(M::RELATIVE_LINK) != 0;
    if (relative)
        Send(M::RELATIVE_LINK, 0);
    // Both blocks have the same layout, so equal offsets name the same setting: copying to the
    // right takes band gain 8 to 30.
    const int32_t from = toRight ? M::IN_GAIN : M::ChannelId(M::IN_GAIN, 1);
    const int32_t to = toRight ? M::ChannelId(M::IN_GAIN, 1) : M::IN_GAIN;
    for (int32_t i = 0; i < M::CHANNEL_SIZE; ++i)
        Send(to + i, OwnValue(from + i));
    if (relative)
        Send(M::RELATIVE_LINK, 1);
}

// The common refresh after a link may have changed. It is safe to repeat, since it sets the views
// from the current values.
void AlgoMicaBall::UpdateLinks()
{
    m_main.UpdateLinkView();
    // A hidden strip keeps its choice: its buttons show it again when it is shown.
    if (m_strip.IsVisible())
        m_strip.UpdateLinkState();
    m_eq.UpdateChannelView();
    m_strip.UpdateBandTexts();
    // The Eq page falls back to the left channel by itself in UpdateChannelView; the large graph
    // has no such rule, so it is set here.
    if (OwnValue(M::ABSOLUTE_LINK) != 0)
        m_large.SetSelectedChannel(0);
}

// What the strip does when it is shown: the link's channel, the sub-page and the band texts.
void AlgoMicaBall::ShowStrip()
{
    m_strip.SetVisible(true);
    m_strip.UpdateLinkState();
    m_strip.UpdateBandTexts();
}

void AlgoMicaBall::ShowPage(int32_t tab)
{
    // Zoom is left first, which brings back the meters and the small graph; otherwise they would
    // stay hidden on the new page.
    if (m_zoomed)
        SetZoom(false);
    if (tab == TAB_MAIN) {
        m_strip.SetVisible(false);
        m_eq.SetActive(false);
        m_main.SetActive(true);
        m_page = TAB_MAIN;
        // Gives the faders back to the page rows in kFaders, since the strip no longer guides
        // them.
        SetFaderSubPage(-1);
    } else {
        m_main.SetActive(false);
        m_eq.SetActive(true);
        m_strip.SetVisible(true);
        m_page = TAB_EQ;
        // Comes after the page change, because a page notification can reset the fader sub-page in
        // Notify and the strip's choice has to stand in the end.
        ShowStrip();
    }
}

// Switches between the large graph and the normal view. m_page is not changed while zoomed, so
// leaving the zoom returns to the page that was open before.
void AlgoMicaBall::SetZoom(bool on)
{
    m_zoomed = on;
    m_zoom.SetSelected(on);
    if (on) {
        m_main.SetActive(false);
        m_eq.SetActive(false);
        m_large.SetVisible(true);
        m_strip.SetVisible(true);
        ShowStrip();
        m_scale.SetVisible(true);
        m_eq.Graph().SetVisible(false);
        m_input.SetVisible(false);
        m_output.SetVisible(false);
        return;
    }
    // Back on the Eq page the strip simply stays up; the Main page has none, so there it is hidden
    // and the faders return to their page rows.
    if (m_page == TAB_EQ) {
        m_eq.SetActive(true);
    } else {
        m_main.SetActive(true);
        m_strip.SetVisible(false);
        SetFaderSubPage(-1);
    }
    m_large.SetVisible(false);
    m_scale.SetVisible(false);
    m_eq.Graph().SetVisible(true);
    m_input.SetVisible(true);
    m_output.SetVisible(true);
}

bool AlgoMicaBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_ACTIVATED: {
        if (!sender)
            break;
        // The open question sees each press first. Once it has taken an answer, the links may have
        // changed and the views are refreshed.
        if (m_question.Answer(sender)) {
            UpdateLinks();
            return true;
        }
        const int32_t id = sender->GetId();
        // The id alone is not enough: the cast makes sure that a tab button was pressed and not
        // another widget with the same id.
        if ((id == TAB_MAIN || id == TAB_EQ) && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender)) {
            ShowPage(id);
            return true;
        }
        switch (id) {
        case ZOOM:
            SetZoom(!m_zoomed);
            return true;
        case SCALE: {
            const int32_t zoom = OwnValue(M::ZOOM);
            Send(M::ZOOM, FineEqEditorParts::NextScale(zoom));
            return true;
        }
        case COPY_TO_RIGHT:
        case COPY_TO_LEFT:
            CopyChannel(id == COPY_TO_RIGHT);
            m_main.UpdateLinkView();
            return true;
        case RELATIVE:
            // Switching off is always possible, but switching on requires the absolute link to be
            // off, which keeps the two links exclusive.
            if (OwnValue(M::RELATIVE_LINK) == 1)
                Send(M::RELATIVE_LINK, 0);
            else if (OwnValue(M::ABSOLUTE_LINK) == 0)
                Send(M::RELATIVE_LINK, 1);
            m_main.UpdateLinkView();
            return true;
        case ABSOLUTE:
            if (OwnValue(M::ABSOLUTE_LINK) == 1) {
                Send(M::ABSOLUTE_LINK, 0);
                UpdateLinks();
            } else if (OwnValue(M::RELATIVE_LINK) == 0) {
                // Switching the absolute link on is only asked for here, with the address and the
                // value 1 handed to the question; nothing is sent yet. Switching it off above
                // needs no question.
                m_question.Ask(this, LINK_QUESTION, ParamAddress{m_PresetType, m_ParamGroup, M::ABSOLUTE_LINK}, 1);
            }
            return true;
        default:
            break;
        }
        break;
    }
    case NOTIFY_PAGE_ACTIVE:
        // The sub-page is kept only when a page becomes active with the strip in use, that is on
        // the Eq page or in the zoom.
        if (argument == 0 || (m_page != TAB_EQ && !m_zoomed))
            SetFaderSubPage(-1);
        if (argument != 0)
            UpdateLinks();
        break;
    case NOTIFY_PARAM_CHANGED:
        // The link parameters report with the editor itself as the sender, since it is the links'
        // owner.
        if (sender == this) {
            UpdateLinks();
            return true;
        }
        break;
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

// Finds the parameter for a fader. Without a sub-page the fixed rows answer; with one, the strip
// names the band parameter.
bool AlgoMicaBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (m_FaderSubPage < 0)
        return kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address);
    // Starts from an address that names no parameter, so a fader out of range or one the strip
    // does not use still returns true and stays empty.
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (fader < 0 || fader >= FADER_COUNT)
        return true;
    // The mask keeps the sub-page at 0 or 1: 2 would be read as 0 and 3 as 1.
    const int32_t id = m_strip.SubPageFaderId(m_FaderSubPage & 1, fader);
    if (id == FADER_NONE)
        return true;
    address = ParamAddress{m_PresetType, m_ParamGroup, id};
    return true;
}
