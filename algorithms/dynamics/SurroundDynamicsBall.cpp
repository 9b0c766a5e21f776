/*
 * Builds the common frame of the 5.1 dynamics editors from a record of parameter ids, texts and
 * places, and routes its notifications. Attach creates the pages, then the meters, and lists each
 * page with AddTabPage; Notify and ShowPage work from that list. The pages find the editor again
 * through FindAlgoBall and share its m_FaderSubPage, which decides what GetFaderParam puts on the
 * faders. Creation goes on after a failed step and reports it in the result. The record is held by
 * reference, so it must outlive the editor.
 */
#include "algorithms/dynamics/SurroundDynamicsBall.h"

#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

constexpr int32_t FIELD_WIDTH = 100;
constexpr int32_t SUB_TAB_X = 20, SUB_TAB_STEP = 56, SUB_TAB_Y = 10;
constexpr int32_t SUB_TOP = 70;
constexpr int32_t LAMP_FULL_SCALE = 96;
constexpr int32_t STRIP_WIDTH = 10, STRIP_TOP_MARGIN = 30, STRIP_GAP = 5;
constexpr int32_t METER_SPACE = 5;

// The Control sub-page's fields stand where the speakers of a 5.1 layout stand.
struct SpeakerPlace {
    int32_t channel;   // LF, RF, C, LFE, LS, RS
    int32_t x, y;
};
// The order here is free, since each entry names its own channel: the first one places the LFE
// field, id assignFirst + 3, at the top centre.
constexpr SpeakerPlace kSpeakers[] = {{3, 120, 35}, {2, 120, 105}, {0, 10, 125}, {1, 230, 125}, {4, 30, 215},
                                      {5, 210, 215}};

// The Output page's trim and Mute button of each channel, LF, RF, C, LFE, LS, RS.
struct OutputPlace {
    int32_t x, trimY, muteY;
};
// The index is the channel offset and is added to the first trim id, the first switch id and
// FIRST_MUTE alike, so reordering the entries moves fields to the wrong speaker.
constexpr OutputPlace kOutputPlaces[] = {{10, 35, 85}, {230, 35, 85}, {120, 35, 85},
                                         {120, 155, 205}, {10, 155, 205}, {230, 155, 205}};

// Input and output level strips shown L, C, R | SL, SR | LFE of meter ids in the order L, R, C, LFE, SL, SR.
struct Strip {
    const char* label;
    int32_t offset;   // from the first id; -1: a gap
};
constexpr Strip kChannelStrips[] = {{"L", 0},  {"C", 2},  {"R", 1},   {nullptr, -1},
                                    {"SL", 4}, {"SR", 5}, {nullptr, -1}, {"LFE", 3}};

// Turns strip offsets into meter ids. With first = 17 the strips L, C, R read meters 17, 19, 18,
// then SL and SR read 21 and 22 and LFE reads 20.
void AddStrips(MeterSection& section, int32_t first, std::span<const Strip> strips)
{
    for (const Strip& s : strips) {
        if (s.offset < 0)
            section.AddSpace(METER_SPACE);
        else
            section.AddMeter(s.label, static_cast<uint8_t>(first + s.offset), STRIP_WIDTH, STRIP_TOP_MARGIN, STRIP_GAP);
    }
}

}  // namespace

// ---- Link page ----------------------------------------------------------------------------------------

bool SurroundDynamicsBall::LinkPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                SurroundDynamicsBall* editor)
{
    bool ok = AddPage(id, "Link", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const SurroundDynamicsRecord& r = editor->Record();
    std::array<PagePlace, 6> control{};
    for (size_t k = 0; k < control.size(); ++k)
        control[k] = Field({kSpeakers[k].x, kSpeakers[k].y, FIELD_WIDTH}, r.assignFirst + kSpeakers[k].channel);
    std::array<PagePlace, 12> feed{};
    // Three columns, one per side chain, of four rows each. The ids run down a column: n = 2, row
    // = 3 is feedFirst + 11 at (230, 215).
    for (int32_t n = 0; n < 3; ++n)
        for (int32_t row = 0; row < 4; ++row)
            feed[static_cast<size_t>(4 * n + row)] = Field({10 + 110 * n, 35 + 60 * row, FIELD_WIDTH}, r.feedFirst + 4 * n + row);
    const AlgoPanel controlPanel[] = {{{0, 0, 0, 0}, "Side Chain Control", control}};
    const AlgoPanel feedPanel[] = {{{0, 0, 0, 0}, "Side Chain Feed", feed}};
    const AlgoPage subPages[] = {{"Control", nullptr, false, controlPanel}, {"Feed", nullptr, false, feedPanel}};
    const UiRect sub(10, SUB_TOP, rect.Width(), rect.Height());
    // Create stands before "&& ok" so that it runs even when an earlier step failed; the other way
    // round the sub-pages would be skipped.
    ok = m_subPages.Create(subPages, {id, SUB_TAB_X, SUB_TAB_STEP, SUB_TAB_Y, sub}, this, editor) && ok;
    return ok;
}

// The sub-page set sees each notification first; what it does not handle goes on to the base page.
bool SurroundDynamicsBall::LinkPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (m_subPages.Handle(code, sender))
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- fader-group sub-page ------------------------------------------------------------------------

bool SurroundDynamicsBall::FaderGroupSubPage::CreatePage(int32_t id, const char* tab, int32_t tabX, int32_t tabY,
                                                         const UiRect& rect, UiBall* page, const char* title,
                                                         std::span<const char* const> words,
                                                         std::span<const int32_t> xs)
{
    bool ok = AddPage(id, tab, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, page);
    Tab().SetTabColor(COLOR_PANEL, 0);
    ok = m_panel.Create(0, 0, rect.Width(), rect.Height(), COLOR_PANEL, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_title.CreateLabel(10, 5, title, ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_panel) && ok;
    // The shortest of the three lists sets the count, so no index runs past its end: four words
    // with three positions make three buttons, and more than MAX_BUTTONS are cut off.
    m_count = static_cast<int>(std::min({words.size(), xs.size(), m_buttons.size()}));
    for (int k = 0; k < m_count; ++k) {
        const auto i = static_cast<size_t>(k);
        // The id carries the button's index and the parent is m_panel; Notify relies on both to
        // recognise a click.
        ok = m_buttons[i].Create(FIRST_SUB_ID + k, words[i], xs[i], 35, SKIN_NORMAL, COLOR_ACCENT, &m_panel) && ok;
    }
    return ok;
}

// Lights the button whose index is the editor's current fader sub-page. With -1, or with no editor
// found, none is lit.
void SurroundDynamicsBall::FaderGroupSubPage::UpdateButtons()
{
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t sub = editor ? editor->m_FaderSubPage : -1;
    for (int k = 0; k < m_count; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(sub == k);
}

bool SurroundDynamicsBall::FaderGroupSubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    // A non-zero argument means the page is opening, and the buttons may be out of date by then.
    // Closing, argument 0, is dealt with in the editor's Notify.
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateButtons();
        break;
    // The sub-page can also change from outside these buttons, for example when a tab click resets
    // it to -1, so the lit state is read afresh.
    case NOTIFY_SUBPAGE_CHANGED:
        UpdateButtons();
        break;
    case NOTIFY_ACTIVATED:
        if (sender && sender->GetParent() == &m_panel) {
            const int32_t k = sender->GetId() - FIRST_SUB_ID;
            AlgoBall* editor = FindAlgoBall(this);
            // A click on the lit button asks for -1, which takes the group off the faders; on
            // another button it asks for that button's index. The range check guards the array
            // against other ids from the panel.
            if (editor && k >= 0 && k < m_count)
                editor->SetFaderSubPage(m_buttons[static_cast<size_t>(k)].IsSelected() ? -1 : k);
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- limiter page --------------------------------------------------------------------------------

bool SurroundDynamicsBall::LimitPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                 SurroundDynamicsBall* editor)
{
    const SurroundDynamicsRecord& r = editor->Record();
    bool ok = AddPage(id, r.limitTitle, tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const PagePlace clip[] = {Field({10, 35, FIELD_WIDTH}, r.softClip[0]), Field({120, 35, FIELD_WIDTH}, r.softClip[1])};
    // Takes the ids by reference to an array of exactly three, in the record's order threshold,
    // release, ceiling, and sets them side by side.
    const auto limiter = [](const int32_t (&ids)[3]) {
        return std::array<PagePlace, 3>{Field({10, 35, FIELD_WIDTH}, ids[0]), Field({120, 35, FIELD_WIDTH}, ids[1]),
                                        Field({230, 35, FIELD_WIDTH}, ids[2])};
    };
    const auto full = limiter(r.fullLimiter);
    const auto lfe = limiter(r.lfeLimiter);
    const AlgoPanel clipPanel[] = {{{0, 0, 0, 0}, "Soft Clip", clip}};
    const AlgoPanel fullPanel[] = {{{0, 0, 0, 0}, "Full Range Limiter", full}};
    const AlgoPanel lfePanel[] = {{{0, 0, 0, 0}, "LFE Limiter", lfe}};
    const AlgoPage subPages[] = {{"Soft", "Clip", false, clipPanel},
                                 {r.fullTab, r.limitTabLine2, false, fullPanel},
                                 {"LFE", r.limitTabLine2, false, lfePanel}};
    // The bottom is LIMIT_HEIGHT, not the editor's height, because the gain-reduction panel begins
    // there.
    const UiRect sub(10, SUB_TOP, rect.Width(), LIMIT_HEIGHT);
    ok = m_subPages.Create(subPages, {FIRST_SUB_ID, SUB_TAB_X, SUB_TAB_STEP, SUB_TAB_Y, sub}, this, editor) && ok;
    // The bypass belongs to the page itself rather than to a sub-page, so it stays in view
    // whichever of the three is open. On a 350 wide page it stands at x = 290.
    ok = editor->CreateBypass(m_bypass, r.limitBypass, rect.Width() - 60, r.bypassLine1, r.limitBypassLine2, this) && ok;
    return ok;
}

bool SurroundDynamicsBall::LimitPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (m_subPages.Handle(code, sender))
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Output page ----------------------------------------------------------------------------------

SurroundDynamicsBall::OutputPage::OutputPage()
{
    // Each link is owned by the Mute button of the same index. Notify depends on this pairing: it
    // looks up the sender of a parameter change among the buttons. The links get their parameters
    // later, in CreatePage.
    for (size_t k = 0; k < m_links.size(); ++k) {
        m_links[k].SetOwner(&m_mutes[k]);
        m_links[k].SetNotify(false);
    }
}

int32_t SurroundDynamicsBall::OutputPage::SwitchId(int k) const
{
    return m_switchFirst + k;
}

bool SurroundDynamicsBall::OutputPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                  SurroundDynamicsBall* editor)
{
    const SurroundDynamicsRecord& r = editor->Record();
    bool ok = AddPage(id, "Output", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    // Kept because SwitchId needs it for notifications long after this call.
    m_switchFirst = r.switchFirst;
    const int32_t pw = rect.Width(), ph = rect.Height();
    ok = m_trimPanel.Create(10, 10, pw - 10, 290, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_trimTitle.CreateLabel(10, 5, "Trim Levels", ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_trimPanel) && ok;
    for (size_t k = 0; k < m_mutes.size(); ++k) {
        const OutputPlace& p = kOutputPlaces[k];
        const auto c = static_cast<int32_t>(k);
        ok = m_trims[k].Create(editor->OwnParam(r.trimFirst + c), p.x, p.trimY, FIELD_WIDTH, &m_trimPanel) && ok;
        ok = m_mutes[k].Create(FIRST_MUTE + c, "Mute", p.x, p.muteY, SKIN_NORMAL, COLOR_FACE, &m_trimPanel) && ok;
        // Binds the link to the output switch that the button inverts, so button k, link k and
        // switch k must stay in step.
        m_links[k].Bind(editor->OwnParam(r.switchFirst + c));
    }
    // Begins where the trim panel ends, 10 + 290 = 300, and takes the rest of the page's height.
    ok = m_outputPanel.Create(10, 300, pw - 10, ph - 300, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    const int32_t w = m_outputPanel.Width();
    ok = m_fader.Create(editor->OwnParam(r.outputFader), 10, 10, FIELD_WIDTH, &m_outputPanel) && ok;
    // The compare controls are placed from the right edge: in a 340 wide panel the switch is at
    // 160 and the level at 240.
    ok = m_compare.Create(editor->OwnParam(r.compare), w - 180, 10, SKIN_TAB, &m_outputPanel) && ok;
    ok = m_compareLevel.Create(editor->OwnParam(r.compareLevel), w - 100, 10, 90, &m_outputPanel) && ok;
    return ok;
}

// Reads the switch through the editor. Without an editor the button is shown unlit, as if the
// output were on.
void SurroundDynamicsBall::OutputPage::ShowMute(int k)
{
    AlgoBall* editor = FindAlgoBall(this);
    ShowMute(k, editor && editor->OwnValue(SwitchId(k)) == 0);
}

void SurroundDynamicsBall::OutputPage::ShowMute(int k, bool off)
{
    ButtonBall& mute = m_mutes[static_cast<size_t>(k)];
    mute.SetSelected(off);
    if (off)
        mute.SetColor(COLOR_NONE, LIT_COLOR, 255);
    else
        mute.SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
}

void SurroundDynamicsBall::OutputPage::UpdateMuteButtons()
{
    for (int k = 0; k < static_cast<int>(m_mutes.size()); ++k)
        ShowMute(k);
}

bool SurroundDynamicsBall::OutputPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Compares addresses instead of ids, since other controls could carry an id counted from 1000
    // as well. Returns -1 for a sender that is no Mute button, null included.
    const auto muteOf = [this](UiBall* ball) {
        for (int k = 0; k < static_cast<int>(m_mutes.size()); ++k)
            if (ball == &m_mutes[static_cast<size_t>(k)])
                return k;
        return -1;
    };
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Brings the buttons up to date with the device each time the page opens.
        if (argument != 0)
            UpdateMuteButtons();
        break;
    case NOTIFY_ACTIVATED:
        if (const int k = muteOf(sender); k >= 0) {
            AlgoBall* editor = FindAlgoBall(this);
            DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
            // Without a device nothing is sent and the button keeps its look, but the click still
            // counts as handled.
            if (device) {
                const int32_t id = SwitchId(k);
                const bool off = editor->OwnValue(id) == 0;
                // The new value comes from the held switch, not from the button's look: a switch
                // at 0 sends 1 and unmutes, any other value sends 0.
                device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, id, off ? 1 : 0);
                // The button goes on showing the switch as it was until the change comes back.
                ShowMute(k, off);
            }
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        // The device's change has arrived, so the button now takes the new state. Changes from
        // other senders go to the base page.
        if (const int k = muteOf(sender); k >= 0) {
            ShowMute(k);
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the frame -----------------------------------------------------------------------------------

SurroundDynamicsBall::SurroundDynamicsBall(int32_t engine, uint8_t presetType, uint8_t algorithm,
                                           const SurroundDynamicsRecord& record)
    : AlgoBall(engine, presetType, algorithm), m_record(record)
{
    // Sets up both sides as 5.1 first; the input side is then widened below, so these calls have
    // to come before the mask and label.
    SetChannels51(0);
    SetChannels51(1);
    // The seventh input is the external side-chain input.
    m_ChannelMask[0] = 127;
    // Index 6 is the seventh channel, the highest of the bits 0 to 6 that the mask 127 sets.
    m_ChannelLabels[0][6] = "Xt";
    m_FaderPageCount = record.faders.PageCount();
}

SurroundDynamicsBall::~SurroundDynamicsBall() = default;

// Returns null when the editor has no parameter group.
Param* SurroundDynamicsBall::OwnParam(int32_t id)
{
    ParamGroupBase* group = OwnGroup();
    return group ? group->GetParam(id) : nullptr;
}

// Lists a page for tab clicks and ShowPage. A page beyond MAX_TAB_PAGES is ignored and could not
// be opened by its tab. The frame itself adds four of the six, which leaves two for
// CreateMiddlePages; with a third, Output would be the one left out, as it is added last.
void SurroundDynamicsBall::AddTabPage(FlipPageBall& page, bool middle)
{
    if (m_tabPageCount >= MAX_TAB_PAGES)
        return;
    m_tabPages[static_cast<size_t>(m_tabPageCount)] = &page;
    m_middle[static_cast<size_t>(m_tabPageCount)] = middle;
    ++m_tabPageCount;
}

bool SurroundDynamicsBall::CreateBypass(ParamButton& button, int32_t id, int32_t x, const char* line1,
                                        const char* line2, UiBall* page)
{
    const bool ok = button.Create(OwnParam(id), x, 10, SKIN_NORMAL, page);
    button.SetTexts(line1, line2, nullptr);
    button.SetColors(UiTheme::NO_COLOR, LIT_COLOR);
    return ok;
}

// Only a failure of the base ends the work at once; later failures still let the remaining parts
// be made.
bool SurroundDynamicsBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    // The list starts empty on each call, otherwise a second Attach would add the same pages
    // again.
    m_tabPageCount = 0;

    DeviceBaseBall* device = GetDevice();
    AlgoPage main{"Main", nullptr, true, m_record.mainPanels};
    // Widens the name and caption columns of the Main page on these devices.
    if (device && device->IsKiteOrMerlin()) {
        main.nameWidth = 210;
        main.captionWidth = 190;
    }
    ok = m_main.CreatePage(MAIN_TAB, TAB_X, TAB_Y, pages, main, this) && ok;
    AddTabPage(m_main, false);
    ok = m_link.CreatePage(LINK_TAB, TAB_X, TAB_Y + TAB_STEP, pages, this) && ok;
    AddTabPage(m_link, false);
    // Called between Link and the limiter so that the list keeps the order of the tabs.
    ok = CreateMiddlePages(pages) && ok;
    // The tab's place follows from its id: limitTab 1004 gives 8 + 56 * 4 = 232, which leaves the
    // places of 1002 and 1003 to the middle pages. The Output tab always stands one step further
    // down, whatever its id.
    const int32_t limitY = TAB_Y + TAB_STEP * (m_record.limitTab - MAIN_TAB);
    ok = m_limit.CreatePage(m_record.limitTab, TAB_X, limitY, UiRect(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, LIMIT_HEIGHT),
                            this) && ok;
    AddTabPage(m_limit, false);
    ok = m_output.CreatePage(m_record.outputTab, TAB_X, limitY + TAB_STEP, pages, this) && ok;
    AddTabPage(m_output, false);
    ok = CreateMeterColumn() && ok;

    // Covers the editor from y = LIMIT_HEIGHT to the bottom, directly below the limiter page. It
    // has to exist before CreateReductionMeters fills it.
    ok = m_ReductionPanel.Create(1, PAGE_LEFT, LIMIT_HEIGHT, PAGE_WIDTH, h - LIMIT_HEIGHT, 0, false, this) && ok;
    m_ReductionPanel.SetOwned(false);
    ok = CreateReductionMeters() && ok;
    // Main is opened last, when the other pages and the meters have been made.
    m_main.SetActive(true);
    return ok;
}

// Stacks the sections at the right edge: inputs from the top, the others at heights the record
// counts from the bottom. Input and output levels read the level module, the two rows of lamps the
// dynamics module.
bool SurroundDynamicsBall::CreateMeterColumn()
{
    const int32_t w = Width(), h = Height(), x = w - METER_WIDTH;
    const auto level = static_cast<uint8_t>(m_LevelMeterModule);
    const auto aux = static_cast<uint8_t>(m_DynMeterModule);
    bool ok = m_inputs.Create(0, level, "Input", x, 10, METER_WIDTH, 120, this);
    AddStrips(m_inputs, m_InMeterBase, kChannelStrips);
    m_inputs.AddSpace(METER_SPACE);
    // Meter base + 6 follows the six channel meters 0 to 5. Only the input section has this strip.
    m_inputs.AddMeter("Xt", static_cast<uint8_t>(m_InMeterBase + 6), STRIP_WIDTH, STRIP_TOP_MARGIN, STRIP_GAP);
    m_inputs.SetSecondaryMeter(true, 16);
    m_inputs.CenterMeters();

    ok = m_limitLamps.Create(3, aux, "Output", x, h - m_record.limitLampsUp, METER_WIDTH, 40, this) && ok;
    m_limitLamps.SetSideTexts("Limit", nullptr);
    m_limitLamps.SetStripLamp(UiTheme::NO_COLOR, LAMP_FULL_SCALE);
    // Limiter lamps use meters 17 to 22, directly after the soft clip lamps at 11 to 16, in the
    // same channel order.
    AddStrips(m_limitLamps, 17, kChannelStrips);
    m_limitLamps.CenterMeters();

    ok = m_clipLamps.Create(3, aux, nullptr, x, h - m_record.clipLampsUp, METER_WIDTH, 15, this) && ok;
    m_clipLamps.SetScaleShown(false);
    // 15 high: with a header's room above them the lamps would lie outside the section.
    m_clipLamps.SetHeader(false);
    m_clipLamps.SetSideTexts("S. Clip", nullptr);
    m_clipLamps.SetStripLamp(LIT_COLOR, 0);
    AddStrips(m_clipLamps, 11, kChannelStrips);
    m_clipLamps.CenterMeters();

    ok = m_outputs.Create(m_record.outputType, level, nullptr, x, h - m_record.outputUp, METER_WIDTH,
                          m_record.outputHeight, this) && ok;
    m_outputs.SetScaleShown(false);
    AddStrips(m_outputs, m_OutMeterBase, kChannelStrips);
    m_outputs.SetSecondaryMeter(true, 16);
    m_outputs.CenterMeters();
    return ok;
}

// Closes all listed pages before opening the wanted one, so two are not open together. A page
// already visible is left alone, and a second click on its tab does not close and reopen it.
void SurroundDynamicsBall::ShowPage(FlipPageBall& page)
{
    if (page.IsVisible())
        return;
    for (int k = 0; k < m_tabPageCount; ++k)
        m_tabPages[static_cast<size_t>(k)]->SetActive(false);
    page.SetActive(true);
}

bool SurroundDynamicsBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A closing page gives up its fader group, so the faders do not keep parameters of a page out
    // of view. The notification is not consumed and still reaches the base.
    if (code == NOTIFY_PAGE_ACTIVE && argument == 0)
        SetFaderSubPage(-1);
    if (code == NOTIFY_ACTIVATED && AlgoSubPageSet::IsTabOf(sender, this)) {
        for (int k = 0; k < m_tabPageCount; ++k) {
            // The tab is matched by address, so the list position does not have to agree with the
            // tab id.
            FlipPageBall& page = *m_tabPages[static_cast<size_t>(k)];
            if (sender != &page.Tab())
                continue;
            // Middle pages may carry fader groups. Their branch does not reset the sub-page
            // itself, and when a valid one is still set after the switch, all faders are refreshed
            // to show it.
            if (m_middle[static_cast<size_t>(k)]) {
                ShowPage(page);
                if (m_FaderSubPage >= 0 && m_FaderSubPage < static_cast<int32_t>(m_record.faders.subPages.size()))
                    if (DeviceBaseBall* device = GetDevice())
                        device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            } else {
                // The other pages have no fader group, so the faders return to the normal page
                // before the switch.
                SetFaderSubPage(-1);
                ShowPage(page);
                // Main, Link and Output use the full height and would share the space below y =
                // 180 with the panel, so it shows only with the limiter.
                m_ReductionPanel.SetVisible(&page == &m_limit);
            }
            return true;
        }
    }
    return AlgoBall::Notify(code, sender, argument);
}

// Finds the parameter for a fader in the record's map; false means the map has none for it.
bool SurroundDynamicsBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (!m_record.faders.Lookup(m_FaderPage, m_FaderSubPage, fader, m_PresetType, m_ParamGroup, address))
        return false;
    // The map's id is only a starting point while a fader group is on: the editor moves it to the
    // id that applies at present. A negative id is passed on unchanged, as MoveSubPageId expects 0
    // or more.
    if (m_FaderSubPage >= 0 && address.id >= 0)
        address.id = MoveSubPageId(address.id);
    return true;
}
