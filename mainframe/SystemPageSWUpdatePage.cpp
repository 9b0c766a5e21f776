/*
 * Puts four file lists, one per upload kind, on the shared upload page and asks before an upload
 * starts. A press of the update button stores the selected name in m_selectedFile and shows a
 * Yes/No question. No is handled here, while Yes passes on to the base class handlers. Refresh
 * runs at creation and whenever the page becomes active, because the fitted card decides whether
 * the last list has a tab.
 */
#include "mainframe/SystemPageSWUpdatePage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "mainframe/SyncTask.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

// These three tables run in parallel: entry n gives the text, kind and y position of
// m_subPages[n]. The layout refers to them through spans, which own nothing, so the tables need
// static storage.
constexpr const char* kTabTexts[] = {"Frame", "DSP", "Net", "Lattice"};
constexpr int kTabKinds[] = {0, 1, 2, 3};
constexpr int32_t kTabYs[] = {105, 165, 225, 285};
constexpr uint8_t kSystem = 6;
constexpr uint8_t kSlotBGroup = 13;

}  // namespace

bool SystemPage::SWUpdatePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    const FilePageLayout layout = {"Update", "Software Update", kTabTexts, kTabYs, kTabKinds, ID_FRAME_TAB,
                                   ID_UPDATE, ID_GET_LOG, 275};
    const bool ok = CreateFilePage(layout, m_subPages, id, tabX, tabY, rect, parent);
    // Set before Refresh, because RefreshFolder lists the files of the current kind.
    m_kind = KIND_FRAME;
    m_logKind = KIND_LOG;
    Refresh();
    return ok;
}

void SystemPage::SWUpdatePage::Refresh()
{
    int32_t card = 0;
    SyncTask* task = Task();
    // Group 13 is slot B, as 11 + slot 2. Without a task or a known value the tab stays hidden,
    // the same as for a card other than type 7.
    const bool lattice = task && task->PeekParamValue(kSystem, kSlotBGroup, 0, card) && card == LATTICE_CARD;
    m_subPages[3].ShowTab(lattice);
    RefreshFolder();
}

void SystemPage::SWUpdatePage::AskUpdate()
{
    DeviceBaseBall* device = Device();
    DeviceHost* host = DeviceHost::Get();
    if (host && host->IsAutoLogSettingOn()) {
        if (device)
            device->ShowMessage("Please disable Auto Logging before\nuploading software", DialogBall::SYMBOL_WARNING,
                                DialogBall::ID_OK, 0);
        return;
    }
    const std::string name = SelectedFileName();
    if (name.empty())
        return;
    // Stored before the question is shown, so a later Yes uploads the file that the question
    // named.
    m_selectedFile = name;
    std::string question;
    if (m_kind == KIND_DSP)
        question = "Please be patient.\nDSP update takes more than\n5 minutes to complete.\n\nUpdate DSP SW\nfrom '";
    else if (host && host->GetHardwareMode() != 0)
        question = std::string("NOTE: The Helm may become unresponsive\nfor several minutes.\nPlease do not turn off the "
                               "Helm during update!\n\nUpdate ") + KindName(m_kind) + " SW\nfrom '";
    else
        question = std::string("NOTE: The Helm may become unresponsive\nfor several minutes.\nPlease do not quit during "
                               "update!\n\nUpdate ") + KindName(m_kind) + " SW\nfrom '";
    // The file name and the question go in as arguments, so a percent sign in a name is printed
    // and not read as a format.
    m_dialog.Printf("%s%s'?", question.c_str(), name.c_str());
    m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
}

bool SystemPage::SWUpdatePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument) {
        Refresh();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        // Yes is deliberately not caught here: it falls through to the base class handlers below.
        if (sender->GetParent() == &m_dialog && sender->GetId() == DialogBall::ID_NO) {
            m_dialog.Detach();
            return true;
        }
        if (sender == &m_update) {
            AskUpdate();
            return true;
        }
        if (sender == &m_getLog) {
            DeviceHost* host = DeviceHost::Get();
            if (host && host->IsAutoLogSettingOn()) {
                if (DeviceBaseBall* device = Device())
                    device->ShowMessage("Please disable Auto Logging before\ngetting result log",
                                        DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
            } else {
                RequestLog();
            }
            return true;
        }
    }
    if (NotifyFilePage(code, sender, argument))
        return true;
    return SWUpdateBase::Notify(code, sender, argument);
}
