/*
 * Offers control files, result logs and Trellis card files through the shared upload page, with a
 * button set that depends on the list shown. An upload is asked for in m_dialog after the selected
 * name is stored, and a log is read from the update folder and shown in that same dialog. Notify
 * closes the dialog on OK or No and hands on what it does not take, first to NotifyFilePage and
 * then to the base class.
 */
#include "mainframe/SystemPageServicePage.h"

#include "comm/sync/SyncTransfer.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "mainframe/SyncTask.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

// Entry n describes m_subPages[n]. The order matters beyond the layout: ShowSubPage takes index 1
// as the logs and Refresh takes index 2 as Trellis, although their kinds are 6 and 4.
constexpr const char* kTabTexts[] = {"Control", "Logfile", "Trellis"};
constexpr int kTabKinds[] = {5, 6, 4};
constexpr int32_t kTabYs[] = {105, 165, 225};
constexpr uint8_t kSystem = 6;

}  // namespace

bool SystemPage::ServicePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    const FilePageLayout layout = {"Service", "Service", kTabTexts, kTabYs, kTabKinds, ID_CONTROL_TAB,
                                   ID_UPDATE, ID_GET_LOG, 190};
    bool ok = CreateFilePage(layout, m_subPages, id, tabX, tabY, rect, parent);
    // Has to follow CreateFilePage, since the button is a child of m_panel and is placed from the
    // panel's width.
    ok &= m_showLog.Create(ID_SHOW_LOG, nullptr, m_panel.Width() - 80, 105, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_showLog.SetTexts("Show", "Log", nullptr);
    // The page starts on the control files, so both log buttons start hidden, matching what
    // ShowSubPage does for an index other than 1.
    m_showLog.SetVisible(false);
    m_getLog.SetVisible(false);
    m_kind = KIND_CONTROL;
    Refresh();
    return ok;
}

void SystemPage::ServicePage::Refresh()
{
    bool trellis = false;
    if (SyncTask* task = Task()) {
        // Groups 12 to 14 are slots A to C, and one Trellis card among them is enough. For
        // example, type 5 in group 13 alone shows the tab.
        for (uint8_t group = 12; group <= 14; ++group) {
            int32_t card = 0;
            if (task->PeekParamValue(kSystem, group, 0, card) && card == TRELLIS_CARD)
                trellis = true;
        }
    }
    m_subPages[2].ShowTab(trellis);
    RefreshFolder();
}

void SystemPage::ServicePage::ShowSubPage(int index)
{
    SWUpdateBase::ShowSubPage(index);
    const bool logs = index == 1;
    m_update.SetVisible(!logs);
    m_showLog.SetVisible(logs);
    m_getLog.SetVisible(logs);
}

// The log's text goes to the dialog as an argument: a frame's log is never a format.
void SystemPage::ServicePage::ShowLog()
{
    const std::string name = SelectedFileName();
    if (name.empty())
        return;
    // Holds up to 512 characters of the log and the terminating zero, 513 bytes in all.
    char text[LOG_SHOWN_BYTES + 1] = {};
    const std::string path = SyncTransfer::JoinPath(UpdateFolder().c_str(), name.c_str());
    if (SyncTransfer::ReadTextFile(path.c_str(), text, sizeof text)) {
        m_dialog.Printf("%s", text);
        m_dialog.ShowPlain(this, DialogBall::ID_OK, 0);
    } else {
        m_dialog.Printf("%s", "Could not open file");
        m_dialog.Show(this, true, DialogBall::ID_OK, 0);
    }
}

bool SystemPage::ServicePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument) {
        Refresh();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender->GetParent() == &m_dialog &&
            (sender->GetId() == DialogBall::ID_OK || sender->GetId() == DialogBall::ID_NO)) {
            m_dialog.Detach();
            m_dialog.UseDefaultFont();
            // Dismissing the dialog also acknowledges a failed upload by returning the state to
            // idle. A state other than error is left as it is, so closing a log does not disturb
            // it.
            if (GetUploadState() == UPLOAD_STATE_ERROR)
                SetUploadState(UPLOAD_STATE_IDLE);
            return true;
        }
        if (sender == &m_update) {
            const std::string name = SelectedFileName();
            if (name.empty())
                return true;
            m_selectedFile = name;
            // A control file is uploaded as a file, not as software, so it gets its own wording. A
            // file named A gives "Upload Control file" and then 'A'? on the next line.
            if (m_kind == KIND_CONTROL)
                m_dialog.Printf("Upload %s file\n'%s'?", "Control", name.c_str());
            else
                m_dialog.Printf("Update %s SW\nfrom '%s'?", KindName(m_kind), name.c_str());
            m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
            return true;
        }
        if (sender == &m_showLog) {
            ShowLog();
            return true;
        }
        if (sender == &m_getLog) {
            RequestLog();
            return true;
        }
    }
    if (NotifyFilePage(code, sender, argument))
        return true;
    return SWUpdateBase::Notify(code, sender, argument);
}
