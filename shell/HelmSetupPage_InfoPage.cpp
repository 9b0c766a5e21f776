/*
 * Shows the version, offers a reset of the setup and, on a development unit that is not a
 * controller, the system log switch and file name. AddPage decides once whether the log controls
 * exist, and Refresh and OnPress rely on that decision. The reset takes two presses: the first
 * opens a question, and the next one is handled as its answer.
 */
#include "shell/HelmSetupPage.h"

#include "platform/posix/SysLog.h"
#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "ui/UiTheme.h"

namespace {

using namespace HelmSetupPageParts;

}  // namespace

// --- InfoPage --------------------------------------------------------------------------------

bool HelmSetupPage::InfoPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Info", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = Label(m_heading, 40, 20, "Hv Helm version", UiTheme::FONT_BOLD_12, this) && ok;
    ok = m_version.CreateText(40, 40, 300, 50, HelmBall::VERSION_BUILD, GetFont(UiTheme::FONT_DIALOG), TEXT_TOP_LEFT,
                              COLOR_TEXT, this) && ok;
    // The log controls are created only when this holds. Refresh and OnPress test the flag before
    // using them.
    m_develop = !m_root.IsController() && m_root.GetExtMode() == HelmBall::EXT_DEVELOP;
    if (m_develop) {
        ok = Label(m_sysLogHeading, 40, 120, "Hv Helm System Log", UiTheme::FONT_BOLD_12, this) && ok;
        ok = m_sysLog.Create(ID_SYSLOG, nullptr, 40, 150, SKIN_LARGE, COLOR_ACCENT, this) && ok;
        m_sysLog.SetTexts("SysLog", "On", nullptr);
        ok = m_sysLogFile.Create(ID_SYSLOG_FILE, "SysLog File Name", 300, 120, 160, 350, COLOR_FACE, this) && ok;
    }
    ok = m_reset.Create(ID_RESET, nullptr, 40, 310, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_reset.SetTexts("Reset setup", "to defaults", nullptr);
    return ok;
}

void HelmSetupPage::InfoPage::Refresh()
{
    if (!m_develop)
        return;
    m_sysLog.SetSelected(m_root.IsSysLogOn());
    m_sysLogFile.SetText(m_root.GetSysLogFile().c_str());
}

bool HelmSetupPage::InfoPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The name is saved when the edit ends, not while it is being typed.
    if (code == NOTIFY_EDIT_DONE && sender == &m_sysLogFile) {
        Saved(m_root.SetSysLogFile(m_sysLogFile.Text().c_str()));
        return true;
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::InfoPage::OnPress(UiBall* sender)
{
    if (!sender)
        return;
    // While the dialog is open, a press is taken as an answer or dropped, so the controls behind
    // it do nothing.
    if (IsDialogOpen()) {
        const int32_t answer = sender->GetId();
        if (answer != DialogBall::ID_YES && answer != DialogBall::ID_NO && answer != DialogBall::ID_OK)
            return;
        // The question is closed before the reset, so a failure message can follow it.
        m_dialog.Detach();
        Invalidate();
        if (answer == DialogBall::ID_YES) {
            // Settings and slots are loaded again even if the file could not be deleted, so memory
            // matches whatever the file now holds. The failure is reported last, after the page
            // shows that state.
            const bool deleted = m_host.ResetSettings();
            m_root.LoadSettings();
            m_root.LoadDeviceSlots();
            Refresh();
            if (!deleted)
                ShowMessage("The setup could not be reset.\n\nThe settings file cannot be deleted.", true);
        }
        return;
    }
    if (sender == &m_reset) {
        m_dialog.Printf("%s", RESET_QUESTION);
        m_dialog.SetButton(0, DialogBall::ID_YES, "Yes", COLOR_ACCENT);
        m_dialog.SetButton(1, DialogBall::ID_NO, "No", COLOR_ACCENT);
        m_dialog.Show(this, true, -1, -1);
    } else if (m_develop && sender == &m_sysLog) {
        const bool on = !m_root.IsSysLogOn();
        Saved(m_root.SetSysLogOn(on));
        m_sysLog.SetSelected(m_root.IsSysLogOn());
    } else if (m_develop && sender == &m_sysLogFile) {
        // Editing starts from the stored name, whatever text the field showed before.
        m_sysLogFile.SetText(m_root.GetSysLogFile().c_str());
        m_sysLogFile.OpenQwerty(0, m_root.Height(), -1, -1);
        m_sysLogFile.SetKeypadOwner(this);
    }
}
