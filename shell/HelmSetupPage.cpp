/*
 * Builds the "Setup" page: a column of tabs at the left edge and one sub-page area beside it, plus
 * the helpers the sub-pages share for labels, failed saves and message dialogs. AddPage creates
 * the sub-pages that suit the root, controller or not, and records them in m_laidOut. Later tab
 * changes work on that list, whether they come from a tab through Notify or from code through
 * ShowSubPage.
 */
#include "shell/HelmSetupPage.h"

#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "shell/HelmSetupPageParts.h"
#include "shell/HostBall.h"
#include "shell/HostSetupLink.h"
#include "ui/UiTheme.h"

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- SubPage ---------------------------------------------------------------------------------

bool HelmSetupPage::SubPage::AddSubPage(int32_t id, const char* caption, int32_t tabX, int32_t tabY,
                                        int32_t tabStyle, int32_t tabColorIndex, const UiRect& page, UiBall* parent)
{
    const bool ok = FlipPageBall::AddPage(id, caption, tabX, tabY, tabStyle, tabColorIndex, page, parent);
    m_dialog.SetColorIndex(COLOR_PANEL);
    return ok;
}

// Hands the write's result back unchanged, so a caller can wrap a setter call in it and still test
// for success.
bool HelmSetupPage::SubPage::Saved(bool written)
{
    if (!written)
        ShowMessage(SAVE_FAILED_TEXT, true);
    return written;
}

void HelmSetupPage::SubPage::ShowMessage(const char* text, bool warning)
{
    // The text goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    m_dialog.Printf("%s", text);
    m_dialog.Show(this, warning, DialogBall::ID_OK, 0);
}

// True only when the open dialog was answered with OK or Cancel. The sender is matched by its ID
// alone, so the open check keeps a press from counting as an answer while no dialog shows.
bool HelmSetupPage::SubPage::DialogAnswered(UiBall* sender)
{
    if (!sender || (sender->GetId() != DialogBall::ID_OK && sender->GetId() != DialogBall::ID_CANCEL) ||
        !IsDialogOpen())
        return false;
    m_dialog.Detach();
    Invalidate();
    return true;
}

Font* HelmSetupPage::SubPage::GetFont(int id)
{
    return m_root.Theme().GetFont(static_cast<UiTheme::FontId>(id));
}

bool HelmSetupPage::SubPage::Label(StaticBall& ball, int32_t x, int32_t y, const char* text, int font, UiBall* parent,
                                   int32_t colorIndex)
{
    return ball.CreateLabel(x, y, text, GetFont(font), colorIndex, parent);
}

bool HelmSetupPage::SubPage::Heading(StaticBall& ball, const char* text, UiBall* parent)
{
    return Label(ball, 10, 5, text, UiTheme::FONT_BOLD_16, parent);
}

// --- HelmSetupPage ---------------------------------------------------------------------------

HelmSetupPage::HelmSetupPage(HelmBall& root, HelmPageHost& pages, SetupHost* host)
    : m_root(root),
      m_ownHost(host ? nullptr : std::make_unique<HostSetupLink>(HostBall::Instance())),
      m_host(host ? *host : *m_ownHost),
      m_info(root, m_host),
      m_update(root, m_host, pages),
      m_devices(root, m_host, pages),
      m_security(root, m_host),
      m_joystick(root, m_host),
      m_hardUI(root, m_host),
      m_softUI(root, m_host),
      m_color(root, m_host),
      m_network(root, m_host)
{
}

// Detaches the sub-pages and the column while all members still exist. The list also names the
// sub-pages that AddPage left out for this root.
HelmSetupPage::~HelmSetupPage()
{
    for (UiBall* page : {static_cast<UiBall*>(&m_network), static_cast<UiBall*>(&m_color),
                         static_cast<UiBall*>(&m_softUI), static_cast<UiBall*>(&m_hardUI),
                         static_cast<UiBall*>(&m_joystick), static_cast<UiBall*>(&m_security),
                         static_cast<UiBall*>(&m_devices), static_cast<UiBall*>(&m_update),
                         static_cast<UiBall*>(&m_info), static_cast<UiBall*>(&m_column)}) {
        page->Detach();
    }
}

bool HelmSetupPage::AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                            UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Setup", tabX, tabY, tabStyle, COLOR_FACE, page, parent);
    Tab().SetTabColor(COLOR_BACKGROUND, 0);
    // The call stands before "&& ok", so a failed step doesn't keep the later ones from running.
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_ACCENT, BOTTOM, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    // A repeated call starts a new list and adds no page twice.
    m_laidOut.clear();
    if (m_root.IsController()) {
        ok = m_update.AddPage(ID_UPDATE, TAB_Y[0], sub, this) && ok;
        m_laidOut.push_back(&m_update);
    } else {
        ok = m_info.AddPage(ID_INFO, TAB_Y[0], sub, this) && ok;
        m_laidOut.push_back(&m_info);
    }
    ok = m_devices.AddPage(ID_DEVICES, TAB_Y[1], sub, this) && ok;
    ok = m_security.AddPage(ID_SECURITY, TAB_Y[2], sub, this) && ok;
    ok = m_joystick.AddPage(ID_JOYSTICK, TAB_Y[3], sub, this) && ok;
    m_laidOut.insert(m_laidOut.end(), {&m_devices, &m_security, &m_joystick});
    // Both variants use ID_UI and the fifth tab position, so only one may be added. A controller
    // ends up with seven sub-pages, any other root with six.
    if (m_root.IsController()) {
        ok = m_hardUI.AddPage(ID_UI, TAB_Y[4], sub, this) && ok;
        m_laidOut.push_back(&m_hardUI);
    } else {
        ok = m_softUI.AddPage(ID_UI, TAB_Y[4], sub, this) && ok;
        m_laidOut.push_back(&m_softUI);
    }
    ok = m_color.AddPage(ID_COLOR, TAB_Y[5], sub, this) && ok;
    m_laidOut.push_back(&m_color);
    if (m_root.IsController()) {
        ok = m_network.AddPage(ID_NET, TAB_Y[6], sub, this) && ok;
        m_laidOut.push_back(&m_network);
    }
    Font* bold12 = m_root.Theme().GetFont(UiTheme::FONT_BOLD_12);
    for (FlipPageBall* shown : m_laidOut)
        shown->SetFont(bold12);
    // The list can't be empty here: each branch above adds its page even when creating it failed.
    m_laidOut.front()->SetActive(true);
    return ok;
}

void HelmSetupPage::ShowSubPage(FlipPageBall& page)
{
    ShowPageOfTab(&page.Tab(), m_laidOut);
}

bool HelmSetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // An activation that ShowPageOfTab doesn't accept goes on to the base class, like every other
    // code.
    if (code == NOTIFY_ACTIVATED && ShowPageOfTab(sender, m_laidOut))
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}
