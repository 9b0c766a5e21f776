/*
 * Builds the two upper levels of a nested tab layout and routes the presses made on them.
 * HelmAutoPage and its SMPTEPage each lay out a column of tabs on the left and sub-pages of equal
 * size beside it, and AddPage shows the first of them. A press arrives as NOTIFY_ACTIVATED;
 * ShowPageOfTab swaps the pages when the sender is a tab, and what is not handled here goes on to
 * FlipPageBall. The Write and Read switches only mirror two flags of the HelmPageHost.
 */
#include "shell/HelmAutoPage.h"

#include "shell/HelmAutoPageParts.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "ui/UiTheme.h"

#include <initializer_list>

namespace {

using namespace HelmAutoPageParts;

constexpr int32_t TAB_Y[] = {8, 64, 120};   // the first three tabs of a tab column

// When `sender` is the tab of one of `pages`: shows that page (unless it is shown already), hides
// the others and answers true.
bool ShowPageOfTab(const UiBall* sender, std::initializer_list<FlipPageBall*> pages)
{
    for (FlipPageBall* shown : pages) {
        if (sender != &shown->Tab())
            continue;
        // A press on the tab of the page already shown changes nothing but still answers true, so
        // the caller does not pass it on.
        if (!shown->IsEnabled()) {
            // The pages share one area, so the others are hidden before the chosen one is shown.
            for (FlipPageBall* page : pages)
                if (page != shown)
                    page->SetActive(false);
            shown->SetActive(true);
        }
        return true;
    }
    return false;
}

}  // namespace

// --- HelmAutoPage ----------------------------------------------------------------------------

HelmAutoPage::HelmAutoPage(HelmBall& root, HelmPageHost& host)
    : m_root(root), m_smpte(root, host), m_logSelect(root, host), m_logSetup(root, host)
{
}

HelmAutoPage::~HelmAutoPage() = default;

bool HelmAutoPage::AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                           UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Auto", tabX, tabY, tabStyle, COLOR_FACE, page, parent);
    Tab().SetTabColor(COLOR_BACKGROUND, 0);
    // The call stands left of `&& ok`, so every part is still created after an earlier one failed,
    // and the result keeps the failure.
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_ACCENT, 0, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_smpte.AddPage(ID_SMPTE, TAB_Y[0], sub, this) && ok;
    // Notify makes the same test. The two must agree, or a tab press would switch pages that were
    // not laid out here.
    if (m_root.HardwareMode() == HelmBall::HW_DESKTOP) {
        ok = m_logSelect.AddPage(ID_LOG_SELECT, TAB_Y[1], sub, this) && ok;
        ok = m_logSetup.AddPage(ID_LOG_SETUP, TAB_Y[2], sub, this) && ok;
    }
    m_smpte.SetActive(true);
    return ok;
}

bool HelmAutoPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        // The log pages are laid out on a desktop PC only.
        const bool tab = m_root.HardwareMode() == HelmBall::HW_DESKTOP
                             ? ShowPageOfTab(sender, {&m_smpte, &m_logSelect, &m_logSetup})
                             : ShowPageOfTab(sender, {&m_smpte});
        if (tab)
            return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// --- SMPTEPage -------------------------------------------------------------------------------

HelmAutoPage::SMPTEPage::SMPTEPage(HelmBall& root, HelmPageHost& host)
    : m_host(host), m_edit(root, host), m_file(root, host), m_options(root, host)
{
}

HelmAutoPage::SMPTEPage::~SMPTEPage() = default;

bool HelmAutoPage::SMPTEPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "SMPTE", nullptr, tabY, page, parent);
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_ACCENT, 0, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_edit.AddPage(ID_EDIT, TAB_Y[0], sub, this) && ok;
    ok = m_file.AddPage(ID_FILE, TAB_Y[1], sub, this) && ok;
    ok = m_options.AddPage(ID_OPTIONS, TAB_Y[2], sub, this) && ok;
    // The switches are placed from the bottom edge, 56 apart like the tabs: at a height of 600
    // they stand at 468 and 524.
    ok = m_write.Create(ID_WRITE, "Write", TAB_X, Height() - 132, BUTTON_STYLE, UiTheme::NO_INDEX, this) && ok;
    m_write.SetColor(UiTheme::NO_INDEX, WRITE_COLOR, 255);
    ok = m_read.Create(ID_READ, "Read", TAB_X, Height() - 76, BUTTON_STYLE, UiTheme::NO_INDEX, this) && ok;
    m_read.SetColor(UiTheme::NO_INDEX, READ_COLOR, 255);
    m_edit.SetActive(true);
    return ok;
}

void HelmAutoPage::SMPTEPage::RefreshSwitches()
{
    m_write.SetSelected(m_host.IsAutoRecording());
    m_read.SetSelected(m_host.IsAutoEnabled());
}

bool HelmAutoPage::SMPTEPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        if (sender == &m_write) {
            m_host.SetAutoRecording(!m_host.IsAutoRecording());
            // Reads the flags back from the host, so the buttons show the state it took and not
            // the one asked for.
            RefreshSwitches();
            return true;
        }
        if (sender == &m_read) {
            m_host.SetAutoEnabled(!m_host.IsAutoEnabled());
            RefreshSwitches();
            return true;
        }
        if (ShowPageOfTab(sender, {&m_edit, &m_file, &m_options}))
            return true;
    }
    // Brings the switches up to date with the host; the message still goes on to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument == 1)
        RefreshSwitches();
    return FlipPageBall::Notify(code, sender, argument);
}
