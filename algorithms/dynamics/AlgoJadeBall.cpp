/*
 * Builds the Jade editor's pages, meters and lamps in Attach and keeps them in step with the input
 * mode, the two selected channels and the current fader sub-page. Button and tab presses arrive in
 * the Notify methods, which change m_FaderSubPage, m_EqChannel or m_DynChannel on the editor and
 * then refresh labels and faders. GetFaderParam packs that state into a JadeFaderState and leaves
 * the choice of parameter to JadeFaderRules. A new input mode goes through UpdateChannelMode,
 * which first corrects channel choices the mode no longer allows, so it has to run before the
 * faders are refreshed.
 */
#include "algorithms/dynamics/AlgoJadeBall.h"

#include "algorithms/dynamics/JadeEqBands.h"
#include "algorithms/dynamics/ParamGroupJade.h"
#include "device/AlgoSubPageSet.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

using J = ParamGroupJade;

constexpr int32_t PAGE_LEFT = 72;
constexpr int32_t PAGE_WIDTH = 430;
// Shared boundary: the Norm. page and the fader-group sub-page both end at y = 180, and the
// reduction panel starts there. Changing it moves all three together.
constexpr int32_t NORM_HEIGHT = 180;
constexpr int32_t METER_WIDTH = 70;
constexpr UiColor LIT_COLOR = THEME_AMBER;
constexpr int32_t LAMP_FULL_SCALE = 96;
// The faders that carry the frequency and gain of the two bands of the Lo and Hi sub-pages.
constexpr uint32_t BAND_GAIN_FADERS = 0x1B;
// Ids given to the two table fields that the code must find again with FindPlace after the table
// has made them.
constexpr int32_t MODE_FIELD_ID = 1002;
constexpr int32_t SECOND_TRIM_ID = 1081;

// The braces hold x, y and width within the panel, and the parameter id follows, whether written
// as a plain number or as a J constant.
constexpr PagePlace kInputs[] = {
    Field({10, 10, 90}, 0), Field({110, 10, 90}, 1), Field({10, 70, 90}, 4),
    Field({260, 10, 110}, J::INPUT_MODE).Id(MODE_FIELD_ID), Field({260, 70, 110}, J::OUTPUT_MODE),
};
constexpr PagePlace kSetup[] = {
    Field({10, 35, 90}, 5), Field({10, 95, 90}, 6), Field({130, 35, 100}, 7),
    Field({240, 35, 100}, 8), Field({130, 95, 100}, 9), Field({240, 95, 100}, 10),
};
constexpr PagePlace kNormalizer[] = {
    Field({10, 35, 90}, J::NORM_TRIM_1), Field({110, 35, 90}, J::NORM_TRIM_2).Id(SECOND_TRIM_ID),
    Field({10, 95, 90}, J::NORM_SOFT_CLIP),
};
constexpr PagePlace kSoftClip[] = {Field({10, 35, 90}, J::LIM_SOFT_CLIP)};
constexpr PagePlace kLimiter[] = {
    Field({10, 35, 90}, J::LIM_THRESH), Field({10, 95, 90}, J::LIM_RELEASE), Field({110, 95, 90}, J::LIM_CEILING),
};
constexpr PagePlace kTrims[] = {Field({10, 35, 80}, J::TRIM_1), Field({100, 35, 80}, J::TRIM_2)};
constexpr PagePlace kOutputFader[] = {
    Field({10, 35, 95}, J::OUTPUT_FADER), Field({115, 35, 95}, J::BALANCE),
    Toggle({20, 105}, J::COMPARE).Skin(SKIN_TAB), Field({115, 105, 95}, J::COMPARE_LEVEL),
};
// A badly formed table stops the build here instead of showing up as a misplaced field at run
// time.
static_assert(CheckPagePlaces(kInputs) && CheckPagePlaces(kSetup) && CheckPagePlaces(kNormalizer)
              && CheckPagePlaces(kSoftClip) && CheckPagePlaces(kLimiter) && CheckPagePlaces(kTrims)
              && CheckPagePlaces(kOutputFader));

// The order is fixed: the index is the button's place, its id offset from FIRST_BUTTON and the
// number of the fader sub-page it selects.
constexpr const char* kEqWords[] = {"Freq", "Gain", "Type", "Lo", "Hi"};
constexpr int32_t kEqButtonX[] = {10, 66, 122, 198, 254};
// Used for the switches of both channels, which therefore lie on top of each other in pairs.
constexpr int32_t kBandSwitchX[] = {22, 107, 192, 277};
// Row order of the dynamics pages. The index is added to FIRST_DYN_SUB_PAGE, so these words, the
// id tables below and kRowY must keep the same order.
constexpr const char* kExpWords[] = {"Thresh.", "Range", "Ratio", "Attack", "Release"};
constexpr const char* kCompWords[] = {"Thresh.", "Gain", "Ratio", "Attack", "Release"};
constexpr int32_t kGroupButtonX[] = {10, 66, 122, 178, 234};
// First ids of a channel sub-page: thresholds, ranges or gains, ratios, attacks, releases, All.
constexpr int32_t kExpIds[2][6] = {{12, 15, 18, 21, 24, 154}, {42, 45, 48, 51, 54, 164}};
// A row's first id covers three bands, so the first channel's thresholds are 27, 28 and 29. The
// last entry counts down the rows instead: All runs from 159 for the threshold to 163 for the
// release.
constexpr int32_t kCompIds[2][6] = {{27, 30, 33, 36, 39, 159}, {57, 60, 63, 66, 69, 169}};
constexpr int32_t kRowY[] = {10, 65, 120, 175, 230};

// Gives null when no editor is found or when it is of another class, so callers test the result
// before using it.
AlgoJadeBall* JadeEditor(UiBall* ball)
{
    return dynamic_cast<AlgoJadeBall*>(FindAlgoBall(ball));
}

// A null editor or a missing group gives null, which the page builders pass straight on to the
// Create and Bind calls.
Param* GroupParam(AlgoBall* editor, int32_t id)
{
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    return group ? group->GetParam(id) : nullptr;
}

// The name of channel 0 or 1 where the two channels are apart: Left/Right in Dual Mono, M/S else.
const char* ChannelName(int32_t mode, int32_t channel)
{
    if (mode == 1)
        return channel == 0 ? "Left" : "Right";
    return channel == 0 ? "M" : "S";
}

// Mode 0 also gets "M / S" here, which does not show because the Swap buttons are hidden in that
// mode.
const char* SwapWords(int32_t mode)
{
    return mode == 1 ? "L / R" : "M / S";
}

// The result is that of Create alone; the texts and the lit look are applied in either case.
bool MakeBypass(ParamButton& button, Param* param, int32_t x, const char* word, UiBall* page)
{
    const bool ok = button.Create(param, x, 10, SKIN_NORMAL, page);
    button.SetTexts("Bypass", word, nullptr);
    button.SetLitLook();
    return ok;
}

}  // namespace

// ---- Main, Norm. and Output pages ------------------------------------------------------------------

bool AlgoJadeBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    const AlgoPanel panels[] = {
        {{10, 70, 0, 140}, nullptr, kInputs},
        {{10, 210, 0, 0}, "Expander/Compressor Setup", kSetup},
    };
    const bool ok = TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Main", nullptr, true, panels}, editor);
    // The table makes the field, so the search has to come after TablePage::CreatePage. The
    // editor's Notify later compares senders with this pointer to recognise a mode change.
    m_modeField = dynamic_cast<ParamField*>(FindPlace(this, MODE_FIELD_ID));
    // A missing field, or one of another type, leaves the pointer null and makes the whole page
    // report failure.
    return ok && m_modeField;
}

bool AlgoJadeBall::NormPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    const AlgoPanel panels[] = {{{10, 10, 0, 0}, "Normalizer", kNormalizer}};
    const bool ok = TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Norm.", nullptr, false, panels}, editor);
    m_secondTrim = dynamic_cast<ParamField*>(FindPlace(this, SECOND_TRIM_ID));
    return ok && m_secondTrim;
}

void AlgoJadeBall::NormPage::UpdateTrimLink()
{
    AlgoJadeBall* editor = JadeEditor(this);
    // The pointer is null until CreatePage has found the field, so an earlier call does nothing.
    // Mode 0 locks the trim and the other modes free it again.
    if (m_secondTrim && editor)
        m_secondTrim->SetDisabled(editor->Mode() == 0);
}

bool AlgoJadeBall::OutputPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    const AlgoPanel panels[] = {
        {{10, 10, 110, 170}, "Soft Clip", kSoftClip},
        {{130, 10, 210, 170}, "Full Range Limiter", kLimiter},
        {{10, 200, 190, 0}, "Trim Levels", kTrims},
        {{210, 200, 0, 0}, "Output Fader", kOutputFader},
    };
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, AlgoPage{"Output", nullptr, false, panels}, editor);
    // The call stands to the left of && so that it runs even after an earlier failure; turned
    // round, one failed part would leave the later ones uncreated. With the page 430 wide the
    // button sits at x = 370.
    ok = MakeBypass(m_bypass, GroupParam(editor, J::BYPASS_LIM), rect.Width() - 60, "Lim.", this) && ok;
    return ok;
}

// ---- EQ page ---------------------------------------------------------------------------------------

AlgoJadeBall::EQPage::EQPage()
{
    // The page is made the owner of the links, and Notify relies on this: it takes a parameter
    // change whose sender is the page itself as a changed filter type.
    for (ParamLink& link : m_filterLinks) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

bool AlgoJadeBall::EQPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                      AlgoJadeBall* editor)
{
    bool ok = AddPage(id, "EQ", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = rect.Width(), h = rect.Height();
    ok = m_bandPanel.Create(10, 10, w - 80, 80, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = MakeBypass(m_bypass, GroupParam(editor, J::BYPASS_EQ), w - 60, "EQ", this) && ok;
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t b = 0; b < 4; ++b) {
            // Channel first, then band: the second channel's Mid2 (c = 1, b = 2) is 6. BandSwitch
            // and FaderState use the same formula, so all three must change together.
            const auto k = static_cast<size_t>(4 * c + b);
            // Both channels' switches are created in the same four spots; UpdateChannelLabels then
            // shows those of the selected channel and hides the others.
            ok = m_bands[k].Create(GroupParam(editor, J::EqBandId(J::EQ_ON, c, b)), kBandSwitchX[b], 10, SKIN_NORMAL,
                                   &m_bandPanel) && ok;
            m_bands[k].SetLitLook();
            m_filterLinks[k].Bind(GroupParam(editor, J::EqBandId(J::EQ_TYPE, c, b)));
        }
    ok = m_viewPanel.Create(10, 90, w - 10, h - 160, COLOR_INSET, 0, this) && ok;
    ok = m_view.Create(10, 10, m_viewPanel.Width() - 20, m_viewPanel.Height() - 20, &m_viewPanel,
                       editor ? editor->OwnGroup() : nullptr, J::EQ_1, 2 * J::EQ_STRIDE) && ok;
    // The view gets callbacks, not copies, so each call reads the values and the mode as they are
    // then. The callbacks hold a plain editor pointer, which lasts long enough because this page
    // is a member of that editor.
    m_view.SetChannelBandSource(
        [editor](int32_t c) { return JadeEqBands::Build([editor](int32_t i) { return editor->Value(i); }, c); },
        [editor] { return editor->Mode() != 0; });
    ok = m_buttonPanel.Create(10, h - 65, w - 10, 65, COLOR_PANEL, PanelBall::BORDER_BOTTOM, this) && ok;
    // The ids run from 1000 to 1004 in the order of kEqWords, and Swap follows as 1005. Notify
    // turns an id back into a sub-page number by subtracting FIRST_BUTTON.
    for (int k = 0; k < 5; ++k)
        ok = m_buttons[static_cast<size_t>(k)].Create(FIRST_BUTTON + k, kEqWords[k], kEqButtonX[k], 5, SKIN_NORMAL,
                                                      COLOR_ACCENT, &m_buttonPanel) && ok;
    ok = m_buttons[5].Create(SWAP_BUTTON, "Swap", m_buttonPanel.Width() - 60, m_buttonPanel.Height() - 60,
                             SKIN_NORMAL, COLOR_FACE, &m_buttonPanel) && ok;
    return ok;
}

void AlgoJadeBall::EQPage::UpdateChannelLabels()
{
    AlgoJadeBall* editor = JadeEditor(this);
    if (!editor)
        return;
    const int32_t mode = editor->Mode();
    // Mode 0 hides Swap, so a selected second channel could not be left by hand. The editor's
    // index and the view's selection are both put back to the first channel.
    if (mode == 0) {
        editor->m_EqChannel = 0;
        m_view.SetSelectedChannel(0);
    }
    // Read after the reset above, so that labels and switches follow the corrected channel. In
    // mode 2 with channel 1 selected, the first button reads "S" over "Freq".
    const int32_t c = editor->m_EqChannel;
    for (int k = 0; k < 5; ++k) {
        ButtonBall& button = m_buttons[static_cast<size_t>(k)];
        if (mode == 0)
            button.SetTexts(kEqWords[k], nullptr, nullptr);
        else
            button.SetTexts(ChannelName(mode, c), kEqWords[k], nullptr);
    }
    m_buttons[5].SetTexts("Swap", SwapWords(mode), nullptr);
    m_buttons[5].SetVisible(mode != 0);
    // The switches of the two channels share their positions, so exactly one set of four is left
    // visible.
    for (int b = 0; b < 4; ++b) {
        BandSwitch(0, b).SetVisible(c == 0);
        BandSwitch(1, b).SetVisible(c == 1);
    }
}

void AlgoJadeBall::EQPage::UpdateButtons()
{
    AlgoBall* editor = FindAlgoBall(this);
    // With no sub-page (-1), or with one of the dynamics sub-pages, no k matches and the five
    // buttons go dark.
    const int32_t sub = editor ? editor->m_FaderSubPage : -1;
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(sub == k);
}

bool AlgoJadeBall::EQPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AlgoJadeBall* editor = JadeEditor(this);
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0) {
            UpdateChannelLabels();
            UpdateButtons();
        } else if (editor) {
            // Leaving the page takes its sub-page off the faders. The editor's tab handling does
            // not clear it when the next tab is Exp. or Comp., so it has to happen here.
            editor->SetFaderSubPage(-1);
        }
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        UpdateButtons();
        break;
    case NOTIFY_ACTIVATED:
        // The button ids overlap the editor's tab ids, which also start at 1000, so the parent is
        // checked before the id means anything.
        if (sender && sender->GetParent() == &m_buttonPanel) {
            const int32_t k = sender->GetId() - FIRST_BUTTON;
            // A lit button works as an off switch. Pressing Gain (id 1001) gives k = 1 and selects
            // sub-page 1; pressing it while lit selects -1. The buttons are relit on
            // NOTIFY_SUBPAGE_CHANGED, not here.
            if (editor && k >= 0 && k < 5)
                editor->SetFaderSubPage(m_buttons[static_cast<size_t>(k)].IsSelected() ? -1 : k);
            if (editor && sender->GetId() == SWAP_BUTTON) {
                // Turns 0 into 1 and 1 into 0. The sub-page number stays as it is while its faders
                // now belong to the other channel, hence the explicit refresh of the faders below.
                editor->m_EqChannel = 1 - editor->m_EqChannel;
                m_view.SetSelectedChannel(editor->m_EqChannel);
                UpdateChannelLabels();
                if (DeviceBaseBall* device = editor->GetDevice())
                    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            }
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
            // The refresh is limited to the Lo and Hi sub-pages, whose faders depend on the filter
            // type. The mask 0x1B has bits 0, 1, 3 and 4 set, leaving out bits 2 and 5.
            if (device && (m_buttons[3].IsSelected() || m_buttons[4].IsSelected()))
                device->UpdateFaders(BAND_GAIN_FADERS);
            return true;
        }
        break;
    default:
        break;
    }
    // Cases that end in break, such as the page becoming active, still reach the base class; those
    // that return true stop here.
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Exp. and Comp. pages ----------------------------------------------------------------------------

bool AlgoJadeBall::MeterSubPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* page,
                                            bool expander)
{
    bool ok = AddPage(id, expander ? "Exp." : "Comp.", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, page);
    Tab().SetTabColor(COLOR_PANEL, 0);
    // Kept because UpdateLabels picks its words by it again after each mode change or swap.
    m_expander = expander;
    const int32_t w = rect.Width();
    ok = m_panel.Create(0, 0, w, rect.Height(), COLOR_PANEL, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_title.CreateLabel(10, 5, expander ? "Expander Fader Groups" : "Compressor Fader Groups",
                             ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, &m_panel) && ok;
    const char* const* words = expander ? kExpWords : kCompWords;
    for (int k = 0; k < 5; ++k)
        ok = m_buttons[static_cast<size_t>(k)].Create(FIRST_BUTTON + k, words[k], kGroupButtonX[k], 35, SKIN_NORMAL,
                                                      COLOR_ACCENT, &m_panel) && ok;
    ok = m_buttons[5].Create(SWAP_BUTTON, "Swap", w - 60, 35, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    return ok;
}

void AlgoJadeBall::MeterSubPage::UpdateLabels()
{
    AlgoJadeBall* editor = JadeEditor(this);
    if (!editor)
        return;
    const int32_t mode = editor->Mode();
    // The dynamics channels are separate in modes 1 and 3 alone, while the EQ page already
    // separates them in mode 2. In modes 0 and 2 Swap is hidden, so the channel is put back to 0
    // for the same reason as on the EQ page.
    const bool apart = mode == 1 || mode == 3;
    if (!apart)
        editor->m_DynChannel = 0;
    const char* const* words = m_expander ? kExpWords : kCompWords;
    for (int k = 0; k < 5; ++k) {
        ButtonBall& button = m_buttons[static_cast<size_t>(k)];
        if (apart)
            button.SetTexts(ChannelName(mode, editor->m_DynChannel), words[k], nullptr);
        else
            button.SetTexts(words[k], nullptr, nullptr);
    }
    m_buttons[5].SetTexts("Swap", SwapWords(mode), nullptr);
    m_buttons[5].SetVisible(apart);
}

void AlgoJadeBall::MeterSubPage::UpdateButtons()
{
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t sub = editor ? editor->m_FaderSubPage : -1;
    // The first dynamics sub-page is 5, so sub-page 7 lights the third button, Ratio.
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(sub == JadeFaderRules::FIRST_DYN_SUB_PAGE + k);
}

bool AlgoJadeBall::MeterSubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AlgoJadeBall* editor = JadeEditor(this);
    switch (code) {
    // Becoming inactive is not answered with a cleared sub-page, unlike on the EQ page: the fader
    // group stays in place while the user looks at a channel's fields or changes to the other
    // dynamics page.
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0) {
            UpdateLabels();
            UpdateButtons();
        }
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        UpdateButtons();
        break;
    case NOTIFY_ACTIVATED:
        if (sender && sender->GetParent() == &m_panel) {
            const int32_t k = sender->GetId() - FIRST_BUTTON;
            if (editor && k >= 0 && k < 5)
                editor->SetFaderSubPage(m_buttons[static_cast<size_t>(k)].IsSelected()
                                            ? -1 : JadeFaderRules::FIRST_DYN_SUB_PAGE + k);
            if (editor && sender->GetId() == SWAP_BUTTON) {
                // The index lives in the editor and is shared by the Exp. and Comp. pages, so a
                // swap on one also holds for the other.
                editor->m_DynChannel = 1 - editor->m_DynChannel;
                UpdateLabels();
                if (DeviceBaseBall* device = editor->GetDevice())
                    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            }
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool AlgoJadeBall::ChannelSubPage::CreateFields(int32_t thresh, int32_t range, int32_t ratio, int32_t attack,
                                                int32_t release, int32_t all)
{
    Tab().SetTabColor(COLOR_INSET, 0);
    // The editor lookup and the page size are needed here, so AddPage must have run first, as it
    // does in ExpandPage::CreatePage.
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t w = Width();
    bool ok = m_panel.Create(0, 0, w, Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    const int32_t firsts[] = {thresh, range, ratio, attack, release};
    for (int row = 0; row < 5; ++row) {
        // Four fields to a row, the bands first. In the ratio row (row 2) of the first expander
        // channel, the middle band is field 9 with id 18 + 1 = 19.
        for (int c = 0; c < 3; ++c)
            ok = m_fields[static_cast<size_t>(4 * row + c)].Create(GroupParam(editor, firsts[row] + c), 10 + 100 * c,
                                                                   kRowY[row], 90, &m_panel) && ok;
        // The All field takes the fourth place and its id steps by row, not by band: ratio in the
        // first expander channel is field 11 with id 154 + 2 = 156.
        ok = m_fields[static_cast<size_t>(4 * row + 3)].Create(GroupParam(editor, all + row), w - 100, kRowY[row], 90,
                                                               &m_panel) && ok;
    }
    return ok;
}

bool AlgoJadeBall::ExpandPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          AlgoJadeBall* editor, bool expander)
{
    m_expander = expander;
    bool ok = AddPage(id, expander ? "Exp." : "Comp.", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = rect.Width(), h = rect.Height();
    const auto& ids = expander ? kExpIds : kCompIds;
    // This sub-page ends at y = 180 and leaves room for the reduction panel. The two channel pages
    // below run to the full height instead, so the panel has to be hidden while one of them is
    // shown.
    ok = m_groups.CreatePage(FIRST_BUTTON, 20, 10, UiRect(10, 70, w, NORM_HEIGHT), this, expander) && ok;
    ok = m_first.AddPage(FIRST_BUTTON + 1, "Left", 76, 10, SKIN_NORMAL, COLOR_FACE, UiRect(10, 70, w, h), this) && ok;
    ok = m_first.CreateFields(ids[0][0], ids[0][1], ids[0][2], ids[0][3], ids[0][4], ids[0][5]) && ok;
    // "Left" and "Right" are starting texts; UpdateChannelTabs replaces them according to the
    // mode.
    ok = m_second.AddPage(FIRST_BUTTON + 2, "Right", 132, 10, SKIN_NORMAL, COLOR_FACE, UiRect(10, 70, w, h), this)
         && ok;
    ok = m_second.CreateFields(ids[1][0], ids[1][1], ids[1][2], ids[1][3], ids[1][4], ids[1][5]) && ok;
    ok = MakeBypass(m_bypass, GroupParam(editor, expander ? J::BYPASS_EXP : J::BYPASS_COMP), w - 60,
                    expander ? "Exp." : "Comp.", this) && ok;
    m_groups.SetActive(true);
    return ok;
}

void AlgoJadeBall::ExpandPage::UpdateMeterPanel()
{
    // Reads the visibility of the sub-page as it is now, so it must be called after the pages have
    // been switched. The panel belongs to the editor because the Norm. page shows it too.
    if (AlgoJadeBall* editor = JadeEditor(this))
        editor->ReductionPanel().SetVisible(m_groups.IsVisible());
}

void AlgoJadeBall::ExpandPage::UpdateChannelTabs()
{
    AlgoJadeBall* editor = JadeEditor(this);
    const int32_t mode = editor ? editor->Mode() : 0;
    if (mode == 1 || mode == 3) {
        m_first.Tab().SetTexts(ChannelName(mode, 0), nullptr, nullptr);
        m_second.Tab().SetTexts(ChannelName(mode, 1), nullptr, nullptr);
        m_second.ShowTab(true);
    } else {
        // The second page has to be left before its tab goes, or it would stay on view with no tab
        // of its own. The first page then stands for both channels.
        if (m_second.IsVisible()) {
            m_second.SetActive(false);
            m_first.SetActive(true);
        }
        m_first.Tab().SetTexts(mode == 0 ? "L / R" : "M / S", nullptr, nullptr);
        m_second.ShowTab(false);
    }
    // Also run when the page is shown, which picks up a channel swapped on the other dynamics page
    // in the meantime.
    m_groups.UpdateLabels();
}

bool AlgoJadeBall::ExpandPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        UpdateMeterPanel();
        UpdateChannelTabs();
    } else if (code == NOTIFY_ACTIVATED && AlgoSubPageSet::IsTabOf(sender, this)) {
        // The order must match the tab ids FIRST_BUTTON to FIRST_BUTTON + 2, as k indexes this
        // array.
        FlipPageBall* pages[] = {&m_groups, &m_first, &m_second};
        const int32_t k = sender->GetId() - FIRST_BUTTON;
        if (k >= 0 && k < 3) {
            AlgoSubPageSet::ShowOnly(pages, k);
            // Needs the visibility that ShowOnly has just set; called before it, the panel would
            // follow the sub-page being left.
            UpdateMeterPanel();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the editor ------------------------------------------------------------------------------------

AlgoJadeBall::AlgoJadeBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannelsStereo(0);
    SetChannelsStereo(1);
    // Taken from the rules' own map, so a fader page added there is counted without a change here.
    m_FaderPageCount = JadeFaderRules::Map().PageCount();
}

AlgoJadeBall::~AlgoJadeBall() = default;

int32_t AlgoJadeBall::Mode()
{
    return ParamGroupBase::ShownValue(GetDevice(), m_PresetType, m_ParamGroup, J::INPUT_MODE);
}

int32_t AlgoJadeBall::Value(int32_t id)
{
    return OwnValue(id);
}

JadeFaderState AlgoJadeBall::FaderState()
{
    // Filled afresh on every call from the current widgets and values, so there is no stored copy
    // to keep up to date.
    JadeFaderState state;
    state.page = m_FaderPage;
    state.subPage = m_FaderSubPage;
    // Both dynamics pages use the same sub-page numbers; this flag tells which of the two the
    // numbers refer to.
    state.compressorVisible = m_comp.IsVisible();
    state.dynChannel = m_DynChannel;
    state.eqChannel = m_EqChannel;
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t b = 0; b < 4; ++b)
            state.filterTypes[static_cast<size_t>(4 * c + b)] = Value(J::EqBandId(J::EQ_TYPE, c, b));
    return state;
}

FlipPageBall& AlgoJadeBall::Page(int32_t tab)
{
    switch (tab) {
    case TAB_EQ: return m_eq;
    case TAB_NORM: return m_norm;
    case TAB_EXP: return m_expand;
    case TAB_COMP: return m_comp;
    case TAB_OUTPUT: return m_outputPage;
    // An unknown tab id falls back to the Main page, so the reference returned is valid for every
    // argument.
    default: return m_main;
    }
}

bool AlgoJadeBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    // UiRect takes the right and bottom edges, not a width and height, hence PAGE_LEFT +
    // PAGE_WIDTH.
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this) && ok;
    ok = m_eq.CreatePage(TAB_EQ, 14, 64, pages, this) && ok;
    ok = m_norm.CreatePage(TAB_NORM, 14, 120, UiRect(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, NORM_HEIGHT), this) && ok;
    // The Exp. and Comp. pages are two objects of one class; the last argument chooses words, ids
    // and bypass.
    ok = m_expand.CreatePage(TAB_EXP, 14, 176, pages, this, true) && ok;
    ok = m_comp.CreatePage(TAB_COMP, 14, 232, pages, this, false) && ok;
    ok = m_outputPage.CreatePage(TAB_OUTPUT, 14, 288, pages, this) && ok;

    const auto level = static_cast<uint8_t>(m_LevelMeterModule);
    const auto aux = static_cast<uint8_t>(m_DynMeterModule);
    const int32_t mx = w - METER_WIDTH;
    ok = m_input.Create(0, level, "Input", mx, 10, METER_WIDTH, 120, this) && ok;
    // The lower part of the column is stacked without gaps: limiter lamps from h - 230 to h - 190,
    // clip lamps 15 high down to h - 175, then the output meters down to h - 5. A change to one
    // height moves the tops of those below it.
    ok = m_limitLamps.Create(3, aux, "Output", mx, h - 230, METER_WIDTH, 40, this) && ok;
    m_limitLamps.SetSideTexts("Limit", nullptr);
    m_limitLamps.SetStripLamp(UiTheme::NO_COLOR, LAMP_FULL_SCALE);
    ok = m_clipLamps.Create(3, aux, nullptr, mx, h - 190, METER_WIDTH, 15, this) && ok;
    m_clipLamps.SetScaleShown(false);
    // 15 high: with a header's room above them the lamps would lie outside the section.
    m_clipLamps.SetHeader(false);
    m_clipLamps.SetSideTexts("S. Clip", nullptr);
    m_clipLamps.SetStripLamp(LIT_COLOR, 0);
    ok = m_output.Create(0, level, nullptr, mx, h - 175, METER_WIDTH, 170, this) && ok;
    m_output.SetScaleShown(false);

    // Takes what is left below y = 180. Its children are placed relative to the panel, so p, not
    // h, sets their heights and the place of the zoom button.
    ok = m_reductionPanel.Create(1, PAGE_LEFT, NORM_HEIGHT, PAGE_WIDTH, h - NORM_HEIGHT, 0, false, this) && ok;
    m_reductionPanel.SetOwned(false);
    const int32_t p = m_reductionPanel.Height();
    ok = m_normLamps.Create(3, aux, "Normalizer", 20, 5, 80, 40, &m_reductionPanel) && ok;
    m_normLamps.SetSideTexts("S. Clip", nullptr);
    m_normLamps.SetStripLamp(LIT_COLOR, 0);
    Font* bold10 = ThemeFont(UiTheme::FONT_BOLD_10);
    ok = m_expCaption.CreateLabel(130, 50, "Exp.", bold10, COLOR_TEXT, &m_reductionPanel) && ok;
    ok = m_compCaption.CreateLabel(130, 95, "Comp.", bold10, COLOR_TEXT, &m_reductionPanel) && ok;
    ok = m_reduction1.Create(8, aux, "Left", 170, 5, 70, p - 10, &m_reductionPanel) && ok;
    ok = m_reduction2.Create(8, aux, "Right", 260, 5, 70, p - 10, &m_reductionPanel) && ok;
    ok = m_zoom.Create(ZOOM_BUTTON, nullptr, 10, p - 70, SKIN_NORMAL, COLOR_FACE, &m_reductionPanel) && ok;
    m_zoom.SetTexts("Meter", "Zoom", nullptr);

    // Adds the strips in list order and centres them once, after the last one is in.
    const auto add = [](MeterSection& section, std::initializer_list<std::pair<const char*, int32_t>> strips) {
        for (const auto& [label, id] : strips)
            section.AddMeter(label, static_cast<uint8_t>(id), 10, 30, 5);
        section.CenterMeters();
    };
    // Input and output strips count from a base number of the editor, left first and right next to
    // it. The sections on the aux module use fixed numbers instead.
    add(m_input, {{"L", m_InMeterBase}, {"R", m_InMeterBase + 1}});
    m_input.SetSecondaryMeter(true, 16);
    add(m_limitLamps, {{"L", 11}, {"R", 12}});
    add(m_clipLamps, {{"L", 9}, {"R", 10}});
    add(m_output, {{"L", m_OutMeterBase}, {"R", m_OutMeterBase + 1}});
    m_output.SetSecondaryMeter(true, 16);
    add(m_normLamps, {{"L", 7}, {"R", 8}});
    // Three bands for each channel: 1 to 3 belong to the first and 4 to 6 to the second.
    add(m_reduction1, {{"L", 1}, {"M", 2}, {"H", 3}});
    add(m_reduction2, {{"L", 4}, {"M", 5}, {"H", 6}});

    // Main is activated last, when the other pages and the meters have been created.
    m_main.SetActive(true);
    return ok;
}

void AlgoJadeBall::ShowPage(FlipPageBall& page)
{
    // Pressing the tab of the page already shown changes nothing, so its inner sub-page is kept.
    if (page.IsVisible())
        return;
    // The pages have different classes, so the casts give the list one pointer type. All six are
    // switched off before one is switched on, which leaves a single active page.
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_main), static_cast<FlipPageBall*>(&m_eq),
                            static_cast<FlipPageBall*>(&m_norm), static_cast<FlipPageBall*>(&m_expand),
                            static_cast<FlipPageBall*>(&m_comp), static_cast<FlipPageBall*>(&m_outputPage)})
        p->SetActive(false);
    page.SetActive(true);
}

void AlgoJadeBall::UpdateChannelMode()
{
    const int32_t mode = Mode();
    // Modes 0 and 1 are titled left and right, modes 2 and 3 M and S.
    m_reduction1.SetTitle(mode < 2 ? "Left" : "M");
    m_reduction2.SetTitle(mode < 2 ? "Right" : "S");
    // These calls also reach hidden pages, because they reset m_EqChannel and m_DynChannel where
    // the mode requires it, and the faders depend on both whichever page is shown.
    m_eq.UpdateChannelLabels();
    m_norm.UpdateTrimLink();
    m_expand.UpdateChannelTabs();
    m_comp.UpdateChannelTabs();
}

bool AlgoJadeBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateChannelMode();
        else
            SetFaderSubPage(-1);
        break;
    case NOTIFY_ACTIVATED:
        if (AlgoSubPageSet::IsTabOf(sender, this) && sender->GetId() >= TAB_MAIN && sender->GetId() <= TAB_OUTPUT) {
            const int32_t tab = sender->GetId();
            const bool dynamics = tab == TAB_EXP || tab == TAB_COMP;
            // Exp. and Comp. keep the sub-page, so a fader group chosen on one carries over to the
            // other; the remaining tabs drop it before the page changes.
            if (!dynamics)
                SetFaderSubPage(-1);
            ShowPage(Page(tab));
            // Outside the dynamics pages the panel is shown for Norm. alone; the dynamics pages
            // set it themselves in UpdateMeterPanel. Between Exp. and Comp. the sub-page number
            // does not change though its parameters do, so the faders are refreshed explicitly.
            if (!dynamics)
                m_reductionPanel.SetVisible(tab == TAB_NORM);
            else if (m_FaderSubPage >= JadeFaderRules::FIRST_DYN_SUB_PAGE && GetDevice())
                GetDevice()->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            return true;
        }
        if (sender == &m_zoom) {
            // The new state is read back for both reduction sections, so the two share the same
            // range shift.
            m_zoom.SetSelected(!m_zoom.IsSelected());
            m_reduction1.SetRangeShift(m_zoom.IsSelected() ? 1 : 0);
            m_reduction2.SetRangeShift(m_zoom.IsSelected() ? 1 : 0);
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        // Both the sender and the parameter carried in the argument must match; other parameter
        // changes go on to the base class.
        if (sender && sender == m_main.ModeField()
            && reinterpret_cast<const Param*>(argument) == GroupParam(this, J::INPUT_MODE)) {
            // Must come before the fader update, since it may reset the selected channels from
            // which GetFaderParam works out the parameters.
            UpdateChannelMode();
            UpdateFadersNotShowing(J::INPUT_MODE);
            return true;
        }
        break;
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool AlgoJadeBall::GetFaderParam(int fader, ParamAddress& address)
{
    // The state is gathered anew for each request, so a fader resolves against the page, channels
    // and filter types of that moment.
    return JadeFaderRules::Resolve(FaderState(), fader, m_PresetType, m_ParamGroup, address);
}
