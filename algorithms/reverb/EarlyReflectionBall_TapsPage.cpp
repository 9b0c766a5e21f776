/*
 * Runs the Taps page and its three sub-pages, and turns a fader number into the id of a tap
 * parameter. Groups spreads one parameter over six neighbouring taps, while Single spreads the
 * parameters of one tap over the faders. Hyper has no fader map of its own and borrows that of
 * whichever of the two was shown last. The sub-pages claim the editor's fader sub-page as they
 * become active, and the Taps page releases it when it goes, so the order in which pages are
 * switched matters.
 */
#include "algorithms/reverb/EarlyReflectionBall.h"

#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

using E = EarlyReflection;

constexpr int32_t TAB_X = 14, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t SUB_TAB_Y = 10;
constexpr int32_t SUB_PAGES_TOP = 70;

// The kind buttons in their row, left to right.
constexpr struct {
    // The rows follow the screen and not the kind values, so a button's index is not its kind;
    // compare through the kind field. m_kinds is walked in step with this table and needs one row
    // here for each of its buttons.
    int32_t id, kind, x;
    const char* caption;
} kKinds[] = {
    {EarlyReflectionBall::KIND_DELAY, E::DELAY, 10, "Delay"},  {EarlyReflectionBall::KIND_LEVEL, E::LEVEL, 70, "Level"},
    {EarlyReflectionBall::KIND_PAN, E::PAN, 130, "Pan"},       {EarlyReflectionBall::KIND_FB, E::FEEDBACK, 190, "FB"},
    {EarlyReflectionBall::KIND_SHADE, E::SHADE, 250, "Shade"}, {EarlyReflectionBall::KIND_PHASE, E::PHASE, 310, "Phase"},
};
constexpr struct {
    int32_t x;
    const char* caption;
} kRanges[EarlyReflectionBall::RANGES] = {{10, "Taps 1-6"}, {103, "Taps 7-12"}, {196, "Taps 13-18"}, {290, "Taps 19-24"}};

bool ValidFader(int fader)
{
    return fader >= 0 && fader < DeviceBaseBall::FADER_COUNT;
}

// Null when the ball has no such editor above it; callers test for that before they use the
// result.
EarlyReflectionBall* EditorOf(UiBall* ball)
{
    return dynamic_cast<EarlyReflectionBall*>(FindAlgoBall(ball));
}

// Returns null when the panel could not be built, so callers can test the pointer alone.
PanelBall* TitledPanel(UiBall* page, const PlaceRect& rect, const char* title)
{
    PanelBall* made = nullptr;
    AlgoBall* editor = FindAlgoBall(page);
    if (!BuildPanel(page, editor ? editor->OwnGroup() : nullptr, PagePanel{rect, title, {}}, &made) || !made)
        return nullptr;
    made->SetColorIndex(COLOR_PANEL);
    return made;
}

}  // namespace

// ---- Groups --------------------------------------------------------------------------------------

EarlyReflectionBall::TapsPage::GroupPage::~GroupPage()
{
    // The destructor's body runs before the members and the base class are destroyed, so the links
    // let go while their owner is still whole.
    for (ParamLink& link : m_feedback)
        link.Unbind();
}

// AddPage has to come first, since the sizes below are taken from the page it sets up. Without a
// control panel the button loops are skipped and the result is false.
bool EarlyReflectionBall::TapsPage::GroupPage::Create(int32_t tabX, const UiRect& rect, TapsPage* taps)
{
    bool ok = AddPage(GROUPS_TAB, "Groups", tabX, SUB_TAB_Y, SKIN_NORMAL, COLOR_FACE, rect, taps);
    Tab().SetTabColor(COLOR_INSET, 0);
    const int32_t w = Width(), h = Height();
    ok = m_view.Create(10, 0, w - 10, h - 160, this) && ok;
    PanelBall* control = TitledPanel(this, {10, h - 155, w - 10, 155}, "Taps Control");
    ok = control && ok;
    for (size_t k = 0; control && k < m_kinds.size(); ++k)
        ok = m_kinds[k].Create(kKinds[k].id, kKinds[k].caption, kKinds[k].x, 30, SKIN_NORMAL, COLOR_ACCENT, control) && ok;
    for (size_t r = 0; control && r < m_ranges.size(); ++r)
        ok = m_ranges[r].Create(RANGE_FIRST + static_cast<int32_t>(r), kRanges[r].caption, kRanges[r].x, 90, SKIN_TAB,
                                COLOR_ACCENT, control) && ok;
    // Matches the starting value of m_range, so the first range is lit before ShowSelection has
    // run.
    m_ranges[0].SetSelected(true);
    EarlyReflectionBall* editor = EditorOf(taps);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    // The editor is reached through the Taps page, which therefore has to be in place beneath it
    // already. Without a group the links are bound to null.
    for (int32_t tap = 0; tap < E::TAPS; ++tap) {
        ParamLink& link = m_feedback[static_cast<size_t>(tap)];
        link.SetOwner(this);
        link.Bind(group && editor ? group->GetParam(E::TapId(editor->GetLayout().firstTap, tap, E::FEEDBACK)) : nullptr);
    }
    return ok;
}

// A kind lights up while the faders are held by a sub-page, but the range stays lit regardless.
// Call it after SetSelectionFaders, because it reads the sub-page that call sets.
void EarlyReflectionBall::TapsPage::GroupPage::ShowSelection()
{
    EarlyReflectionBall* editor = EditorOf(this);
    const bool on = editor && editor->m_FaderSubPage >= 0;
    for (size_t k = 0; k < m_kinds.size(); ++k)
        m_kinds[k].SetSelected(on && m_kind == kKinds[k].kind);
    for (size_t r = 0; r < m_ranges.size(); ++r)
        m_ranges[r].SetSelected(static_cast<int32_t>(r) == m_range);
    if (editor)
        editor->RefreshFaders();
}

bool EarlyReflectionBall::TapsPage::GroupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    EarlyReflectionBall* editor = EditorOf(this);
    if (code == NOTIFY_PAGE_ACTIVE && editor) {
        // m_kind survives while the page is away, so a kind chosen earlier takes the faders back
        // on return. With no kind chosen they stay with the fixed fader pages.
        editor->SetSelectionFaders(argument != 0 && m_kind >= 0);
        ShowSelection();
    } else if (code == NOTIFY_ACTIVATED && editor && sender) {
        for (size_t k = 0; k < m_kinds.size(); ++k) {
            if (sender != &m_kinds[k])
                continue;
            const int32_t kind = kKinds[k].kind;
            // Delay, Level and Pan ask the selection; the others their own button's look.
            const bool chosen = kind <= E::PAN ? m_kind == kind : m_kinds[k].IsSelected();
            // A second press clears the choice: with Pan chosen, pressing Pan sets m_kind to -1
            // and releases the faders.
            m_kind = chosen ? -1 : kind;
            editor->SetSelectionFaders(!chosen);
            ShowSelection();
            return true;
        }
        for (size_t r = 0; r < m_ranges.size(); ++r) {
            if (sender != &m_ranges[r])
                continue;
            // The view marks the selected range, so it is redrawn when the range really changes;
            // the buttons and faders are refreshed either way.
            if (m_range != static_cast<int32_t>(r)) {
                m_range = static_cast<int32_t>(r);
                m_view.Invalidate();
            }
            ShowSelection();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// Taps are counted from 0 here and from 1 in the captions. With "Taps 13-18" (range 2), fader 3
// gives 6 * 2 + 3 = 15, which is tap 16 to the user. Without a chosen kind it answers false, and
// the editor falls back to its own fader page.
bool EarlyReflectionBall::TapsPage::GroupPage::GetFaderParam(int fader, ParamAddress& address)
{
    EarlyReflectionBall* editor = EditorOf(this);
    if (!editor || editor->m_FaderSubPage < 0 || m_kind < 0 || !ValidFader(fader))
        return false;
    address = ParamAddress{editor->m_PresetType, editor->m_ParamGroup,
                           E::TapId(editor->GetLayout().firstTap, 6 * m_range + fader, m_kind)};
    return true;
}

// ---- Single --------------------------------------------------------------------------------------

bool EarlyReflectionBall::TapsPage::SinglePage::Create(int32_t tabX, const UiRect& rect, TapsPage* taps)
{
    bool ok = AddPage(SINGLE_TAB, "Single", tabX, SUB_TAB_Y, SKIN_NORMAL, COLOR_FACE, rect, taps);
    Tab().SetTabColor(COLOR_INSET, 0);
    const int32_t w = Width(), h = Height();
    ok = m_view.Create(10, 0, w - 10, h - 80, this) && ok;
    ok = m_control.Create(10, h - 75, w - 10, 75, COLOR_PANEL, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = m_tapButton.Create(TAP_DOWN, TAP_UP, nullptr, 10, 10, SKIN_WIDE, COLOR_ACCENT, &m_control) && ok;
    // The text is the tap's index plus one, so it starts at "1" for m_tap 0.
    m_tapButton.SetTexts("Tap", "1", nullptr);
    if (UiTheme* theme = UiTheme::Current())
        m_tapButton.SetImage(&theme->GetImage(UiTheme::IMAGE_ARROW_H_FIRST));
    return ok;
}

bool EarlyReflectionBall::TapsPage::SinglePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    EarlyReflectionBall* editor = EditorOf(this);
    if (code == NOTIFY_PAGE_ACTIVE && editor) {
        // Unlike Groups, this page claims the faders whenever it becomes active, since some tap is
        // always selected.
        editor->SetSelectionFaders(argument != 0);
        if (argument != 0)
            editor->RefreshFaders();
    } else if (code == NOTIFY_ACTIVATED && editor && sender &&
               (sender == &m_tapButton.FirstPart() || sender == &m_tapButton.SecondPart())) {
        // Adding TAPS before subtracting keeps the left side of % from going negative. With 24
        // taps, stepping down from 0 gives 23 % 24 = 23, and stepping up from 23 gives 0.
        m_tap = sender == &m_tapButton.FirstPart() ? (m_tap + E::TAPS - 1) % E::TAPS : (m_tap + 1) % E::TAPS;
        char number[8];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(m_tap + 1));
        m_tapButton.SetTexts("Tap", number, nullptr);
        m_view.Invalidate();
        editor->RefreshFaders();
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// The fader number itself serves as the parameter's index within the tap, so the order of the tap
// parameters is also the order of the faders.
bool EarlyReflectionBall::TapsPage::SinglePage::GetFaderParam(int fader, ParamAddress& address)
{
    EarlyReflectionBall* editor = EditorOf(this);
    if (!editor || editor->m_FaderSubPage < 0 || !ValidFader(fader))
        return false;
    address = ParamAddress{editor->m_PresetType, editor->m_ParamGroup, E::TapId(editor->GetLayout().firstTap, m_tap, fader)};
    return true;
}

// ---- Hyper ---------------------------------------------------------------------------------------

bool EarlyReflectionBall::TapsPage::HyperPage::Create(int32_t tabX, const UiRect& rect, TapsPage* taps)
{
    bool ok = AddPage(HYPER_TAB, "Hyper", tabX, SUB_TAB_Y, SKIN_NORMAL, COLOR_FACE, rect, taps);
    Tab().SetTabColor(COLOR_INSET, 0);
    ok = m_view.Create(10, 0, Width() - 10, Height(), this) && ok;
    return ok;
}

// Activation claims the faders for the sub-page shown before, whose selection
// TapsPage::GetFaderParam then uses. Leaving stops the view's running state but releases nothing:
// the next sub-page or the Taps page settles who has the faders.
bool EarlyReflectionBall::TapsPage::HyperPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        EarlyReflectionBall* editor = EditorOf(this);
        if (argument != 0 && editor)
            editor->SetSelectionFaders(true);
        m_view.SetRunning(argument != 0);
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the Taps page -------------------------------------------------------------------------------

bool EarlyReflectionBall::TapsPage::Create(const UiRect& rect, EarlyReflectionBall* editor)
{
    // Takes the third place in the editor's tab column, y = 8 + 2 * 56 = 120.
    bool ok = AddPage(TAPS_TAB, "Taps", TAB_X, TAB_Y + 2 * TAB_STEP, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = Width(), h = Height();
    const UiRect sub(0, SUB_PAGES_TOP, w, h);
    ok = m_groups.Create(20, sub, this) && ok;
    ok = m_single.Create(76, sub, this) && ok;
    ok = m_hyper.Create(w - 60, sub, this) && ok;
    // Auto stands 56 to the left of the Hyper tab and stays hidden until ShowSubPage(2) reveals
    // it.
    ok = m_auto.Create(AUTO, "Auto", w - 116, SUB_TAB_Y, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_auto.SetVisible(false);
    // Activated directly and not through ShowSubPage; m_shown and m_lastTapPage already start at
    // 0, which is Groups.
    m_groups.SetActive(true);
    return ok;
}

// The old sub-page goes before the new one comes. Groups releases the faders as it goes and Single
// claims them as it comes, so the reverse order would leave Single without them. m_lastTapPage
// skips index 2, so that Hyper can tell which tap selection to keep on the faders.
void EarlyReflectionBall::TapsPage::ShowSubPage(int k)
{
    FlipPageBall* pages[3] = {&m_groups, &m_single, &m_hyper};
    if (k < 0 || k > 2)
        return;
    m_shown = k;
    if (k < 2)
        m_lastTapPage = k;
    for (int i = 0; i < 3; ++i)
        if (i != k)
            pages[i]->SetActive(false);
    pages[k]->SetActive(true);
    m_auto.SetVisible(k == 2);
    m_auto.SetSelected(k == 2 && m_hyper.View().IsAuto());
}

// Handles the page going but not its coming, because claiming the faders is left to the sub-pages.
bool EarlyReflectionBall::TapsPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument == 0) {
        if (EarlyReflectionBall* editor = EditorOf(this))
            editor->SetSelectionFaders(false);
    } else if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_groups.Tab() || sender == &m_single.Tab() || sender == &m_hyper.Tab()) {
            ShowSubPage(sender == &m_groups.Tab() ? 0 : sender == &m_single.Tab() ? 1 : 2);
            return true;
        }
        if (sender == &m_auto) {
            HyperViewPanel& view = m_hyper.View();
            view.SetAuto(!view.IsAuto());
            // Reads the state back from the view, so the button shows what the view holds.
            m_auto.SetSelected(view.IsAuto());
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// If Single was shown before Hyper, m_shown is 2 and m_lastTapPage is 1, and the faders go on
// editing Single's tap.
bool EarlyReflectionBall::TapsPage::GetFaderParam(int fader, ParamAddress& address)
{
    const int page = m_shown == 2 ? m_lastTapPage : m_shown;
    return page == 0 ? m_groups.GetFaderParam(fader, address) : m_single.GetFaderParam(fader, address);
}
