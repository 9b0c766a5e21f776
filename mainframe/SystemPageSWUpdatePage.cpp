#include "mainframe/SystemPageSWUpdatePage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "mainframe/SyncTask.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

constexpr const char* kTabTexts[] = {"Frame", "DSP", "Net", "Lattice"};
constexpr int kTabKinds[] = {0, 1, 2, 3};
constexpr int32_t kTabYs[] = {105, 165, 225, 285};
constexpr uint8_t kSystem = 6;
constexpr uint8_t kSlotBGroup = 13;

}  // namespace

int SystemPage::SWUpdatePage::SubPageOf(int kind)
{
    return kind >= KIND_DSP && kind <= KIND_LATTICE ? kind : 0;
}

bool SystemPage::SWUpdatePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Update", tabX, tabY, SystemPage::TAB_STYLE, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - 10, ph = Height() - 10;
    ok &= m_panel.Create(10, 10, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    ok &= m_title.CreateLabel(10, 5, "Software Update", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                              COLOR_TEXT, &m_panel);
    DeviceHost* host = DeviceHost::Get();
    const bool controller = host && host->GetHardwareMode() != 0;
    ok &= m_folder.Create(ID_FOLDER, controller ? "Shared Folder On Network (LAN2)" : "Common Software Update Folder",
                          200, 10, 35, pw - 25, COLOR_FACE, &m_panel);
    const UiRect sub(75, 100, pw - 100, ph - 10);
    for (int i = 0; i < SUB_PAGES; ++i)
        ok &= m_subPages[static_cast<size_t>(i)].Create(ID_FRAME_TAB + i, kTabTexts[i], 10, kTabYs[i], sub, &m_panel);
    m_subPages[0].SetActive(true);
    ok &= m_update.Create(ID_UPDATE, nullptr, pw - 80, 105, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_update.SetTexts("Update", "SW", nullptr);
    m_update.SetColor(COLOR_EXPLICIT, ERROR_COLOR, 255);
    ok &= m_getLog.Create(ID_GET_LOG, nullptr, pw - 80, 275, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_getLog.SetTexts("Get", "Log", nullptr);
    m_kind = KIND_FRAME;
    m_logKind = KIND_LOG;
    Refresh();
    return ok;
}

void SystemPage::SWUpdatePage::Refresh()
{
    int32_t card = 0;
    SyncTask* task = Task();
    const bool lattice = task && task->PeekParamValue(kSystem, kSlotBGroup, 0, card) && card == LATTICE_CARD;
    m_subPages[3].ShowTab(lattice);
    ShowFolder();
    m_refreshPending = true;
    RefreshFileList();
}

void SystemPage::SWUpdatePage::RefreshFileList()
{
    m_refreshPending = false;
    m_found = FindFiles(m_kind);
    SubPage(SubPageOf(m_kind)).SetNames(m_found);
}

void SystemPage::SWUpdatePage::SetKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = static_cast<uint8_t>(kind);
    Refresh();
}

void SystemPage::SWUpdatePage::ShowSubPage(int index)
{
    FileSubPage& page = SubPage(index);
    if (page.IsVisible())
        return;
    for (FileSubPage& p : m_subPages)
        p.SetActive(false);
    page.SetActive(true);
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
    const std::string name = SubPage(SubPageOf(m_kind)).SelectedName();
    if (name.empty())
        return;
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
        if (sender->GetParent() == &m_dialog && sender->GetId() == DialogBall::ID_NO) {
            m_dialog.Detach();
            return true;
        }
        if (sender == &m_folder) {
            m_folder.SetText(UpdateFolder().c_str());
            m_folder.OpenQwerty(-1, -1, -1, -1);
            m_folder.SetKeypadOwner(this);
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
