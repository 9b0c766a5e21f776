#include "mainframe/SystemPageServicePage.h"

#include "comm/sync/SyncTransfer.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "mainframe/SyncTask.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

constexpr const char* kTabTexts[] = {"Control", "Logfile", "Trellis"};
constexpr int kTabKinds[] = {5, 6, 4};
constexpr int32_t kTabYs[] = {105, 165, 225};
constexpr uint8_t kSystem = 6;

}  // namespace

int SystemPage::ServicePage::SubPageOf(int kind)
{
    return kind == KIND_TRELLIS ? 2 : kind == KIND_LOG ? 1 : 0;
}

bool SystemPage::ServicePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Service", tabX, tabY, SystemPage::TAB_STYLE, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - 10, ph = Height() - 10;
    ok &= m_panel.Create(10, 10, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    ok &= m_title.CreateLabel(10, 5, "Service", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, COLOR_TEXT,
                              &m_panel);
    DeviceHost* host = DeviceHost::Get();
    const bool controller = host && host->GetHardwareMode() != 0;
    ok &= m_folder.Create(ID_FOLDER, controller ? "Shared Folder On Network (LAN2)" : "Common Software Update Folder",
                          200, 10, 35, pw - 25, COLOR_FACE, &m_panel);
    const UiRect sub(75, 100, pw - 100, ph - 10);
    for (int i = 0; i < SUB_PAGES; ++i)
        ok &= m_subPages[static_cast<size_t>(i)].Create(ID_CONTROL_TAB + i, kTabTexts[i], 10, kTabYs[i], sub, &m_panel);
    m_subPages[0].SetActive(true);
    ok &= m_update.Create(ID_UPDATE, nullptr, pw - 80, 105, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_update.SetTexts("Update", "SW", nullptr);
    m_update.SetColor(COLOR_EXPLICIT, ERROR_COLOR, 255);
    ok &= m_showLog.Create(ID_SHOW_LOG, nullptr, pw - 80, 105, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_showLog.SetTexts("Show", "Log", nullptr);
    m_showLog.SetVisible(false);
    ok &= m_getLog.Create(ID_GET_LOG, nullptr, pw - 80, 190, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_getLog.SetTexts("Get", "Log", nullptr);
    m_getLog.SetVisible(false);
    m_kind = KIND_CONTROL;
    Refresh();
    return ok;
}

void SystemPage::ServicePage::Refresh()
{
    bool trellis = false;
    if (SyncTask* task = Task()) {
        for (uint8_t group = 12; group <= 14; ++group) {
            int32_t card = 0;
            if (task->PeekParamValue(kSystem, group, 0, card) && card == TRELLIS_CARD)
                trellis = true;
        }
    }
    m_subPages[2].ShowTab(trellis);
    ShowFolder();
    m_refreshPending = true;
    RefreshFileList();
}

void SystemPage::ServicePage::RefreshFileList()
{
    m_refreshPending = false;
    m_found = FindFiles(m_kind);
    SubPage(SubPageOf(m_kind)).SetNames(m_found);
}

void SystemPage::ServicePage::SetKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = static_cast<uint8_t>(kind);
    Refresh();
}

void SystemPage::ServicePage::ShowSubPage(int index)
{
    FileSubPage& page = SubPage(index);
    if (!page.IsVisible()) {
        for (FileSubPage& p : m_subPages)
            p.SetActive(false);
        page.SetActive(true);
    }
    const bool logs = index == 1;
    m_update.SetVisible(!logs);
    m_showLog.SetVisible(logs);
    m_getLog.SetVisible(logs);
}

// The log's text goes to the dialog as an argument: a frame's log is never a format.
void SystemPage::ServicePage::ShowLog()
{
    const std::string name = SubPage(SubPageOf(m_kind)).SelectedName();
    if (name.empty())
        return;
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
            if (GetUploadState() == UPLOAD_STATE_ERROR)
                SetUploadState(UPLOAD_STATE_IDLE);
            return true;
        }
        if (sender == &m_folder) {
            m_folder.SetText(UpdateFolder().c_str());
            m_folder.OpenQwerty(-1, -1, -1, -1);
            m_folder.SetKeypadOwner(this);
            return true;
        }
        if (sender == &m_update) {
            const std::string name = SubPage(SubPageOf(m_kind)).SelectedName();
            if (name.empty())
                return true;
            m_selectedFile = name;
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
        for (int i = 0; i < SUB_PAGES; ++i) {
            if (sender == &m_subPages[static_cast<size_t>(i)].Tab()) {
                SetKind(kTabKinds[i]);
                ShowSubPage(i);
                if (m_refreshPending)
                    RefreshFileList();
                return true;
            }
        }
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_folder) {
        if (DeviceHost* host = DeviceHost::Get())
            host->SetUpdateFolder(m_folder.Text().c_str());
        ShowFolder();
        RefreshFileList();
        return true;
    }
    if (code == NOTIFY_KEYPAD_CLOSED && argument == 0) {
        ShowFolder();
        return true;
    }
    return SWUpdateBase::Notify(code, sender, argument);
}
