#include "shell/HelmSetupPage.h"

#include "device/snmp/SnmpAgent.h"
#include "ui/UiTickDemand.h"

#include "platform/posix/SysLog.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/ControllerUpdate.h"
#include "shell/HVH_UpdateBall.h"
#include "comm/port/SerialPortList.h"
#include "device/DeviceBaseBall.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "shell/HostBall.h"
#include "shell/HostSetupLink.h"
#include "shell/PortTable.h"
#include "shell/SetupText.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int32_t SUB_TAB_X = 4;
constexpr int32_t SUB_TAB_STYLE = SKIN_NORMAL;
constexpr int32_t DEVICE_COLUMN_WIDTH = 70;
constexpr int32_t DEVICE_TAB_X = 14;
constexpr uint32_t BOTTOM = PanelBall::BORDER_BOTTOM;
constexpr uint32_t TOP = PanelBall::BORDER_TOP;
constexpr int32_t TAB_Y[] = {8, 64, 120, 176, 232, 288, 344};

std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Steps `value` by `step` when the result stays within low..high; otherwise leaves it.
template <typename T>
void StepWithin(T& value, int step, int low, int high)
{
    const int next = static_cast<int>(value) + step;
    if (next >= low && next <= high)
        value = static_cast<T>(next);
}

// When `sender` is the tab of one of `pages`: shows it (unless shown), hides the others, true.
bool ShowPageOfTab(const UiBall* sender, const std::vector<FlipPageBall*>& pages)
{
    for (FlipPageBall* shown : pages) {
        if (sender != &shown->Tab())
            continue;
        if (!shown->IsVisible()) {
            for (FlipPageBall* page : pages)
                page->SetActive(false);
            shown->SetActive(true);
        }
        return true;
    }
    return false;
}

}  // namespace

// --- SubPage ---------------------------------------------------------------------------------

bool HelmSetupPage::SubPage::AddSubPage(int32_t id, const char* caption, int32_t tabX, int32_t tabY,
                                        int32_t tabStyle, int32_t tabColorIndex, const UiRect& page, UiBall* parent)
{
    const bool ok = FlipPageBall::AddPage(id, caption, tabX, tabY, tabStyle, tabColorIndex, page, parent);
    m_dialog.SetColorIndex(COLOR_PANEL);
    return ok;
}

bool HelmSetupPage::SubPage::Saved(bool written)
{
    if (!written)
        ShowMessage(SAVE_FAILED_TEXT, true);
    return written;
}

void HelmSetupPage::SubPage::ShowMessage(const char* text, bool warning)
{
    m_dialog.Printf("%s", text);
    m_dialog.Show(this, warning, DialogBall::ID_OK, 0);
}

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
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_ACCENT, BOTTOM, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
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
    m_laidOut.front()->SetActive(true);
    return ok;
}

void HelmSetupPage::ShowSubPage(FlipPageBall& page)
{
    ShowPageOfTab(&page.Tab(), m_laidOut);
}

bool HelmSetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && ShowPageOfTab(sender, m_laidOut))
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}

// --- InfoPage --------------------------------------------------------------------------------

bool HelmSetupPage::InfoPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Info", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = Label(m_heading, 40, 20, "Hv Helm version", UiTheme::FONT_BOLD_12, this) && ok;
    ok = m_version.CreateText(40, 40, 300, 50, HelmBall::VERSION_BUILD, GetFont(UiTheme::FONT_DIALOG), TEXT_TOP_LEFT,
                              COLOR_TEXT, this) && ok;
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
    if (IsDialogOpen()) {
        const int32_t answer = sender->GetId();
        if (answer != DialogBall::ID_YES && answer != DialogBall::ID_NO && answer != DialogBall::ID_OK)
            return;
        m_dialog.Detach();
        Invalidate();
        if (answer == DialogBall::ID_YES) {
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
        m_sysLogFile.SetText(m_root.GetSysLogFile().c_str());
        m_sysLogFile.OpenQwerty(0, m_root.Height(), -1, -1);
        m_sysLogFile.SetKeypadOwner(this);
    }
}

// --- UpdatePage ------------------------------------------------------------------------------

// One update's fetching and unpacking. The worker thread writes `ok` and `message` before it sets
// `done`; the UI thread reads them only after it has seen `done`. Each change of what the page
// shows wakes the UI thread, which has no other reason to tick while the worker runs.
class HelmSetupPage::UpdatePage::Worker {
public:
    explicit Worker(SetupHost& host) : m_host(host) {}

    // The disk transfer's progress, on the worker thread. Zero done restarts the bar.
    static bool Progress(uint32_t done, uint32_t total, void* user)
    {
        auto* worker = static_cast<Worker*>(user);
        int32_t percent = 100;
        if (done == 0)
            percent = 0;
        else if (total != 0 && done < total)
            percent = static_cast<int32_t>(uint64_t(done) * 100 / total);
        if (worker->percent.exchange(percent) != percent)
            worker->m_host.WakeMainWindow();
        return true;
    }
    // Worker thread.
    void SetUnpacking()
    {
        unpacking.store(true);
        m_host.WakeMainWindow();
    }
    void SetDone()
    {
        done.store(true);
        m_host.WakeMainWindow();
    }

    std::unique_ptr<ControllerUpdate> update;
    bool progress = false;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> unpacking{false};
    std::atomic<int32_t> percent{0};
    bool ok = false;
    std::string message;

private:
    SetupHost& m_host;
};

HelmSetupPage::UpdatePage::UpdatePage(HelmBall& root, SetupHost& host, HelmPageHost& pages)
    : SubPage(root, host), m_pages(pages)
{
}

HelmSetupPage::UpdatePage::~UpdatePage()
{
    WaitForWorker();
    m_worker.reset();
    CloseDisplay();
    m_dialog.Detach();
}

bool HelmSetupPage::UpdatePage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Update", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    UiTheme& theme = m_root.Theme();
    ImageBuffer* frame = &theme.GetSkin(SKIN_HUGE).mask;
    m_develop = m_root.GetExtMode() == HelmBall::EXT_DEVELOP;

    ok = Label(m_versionCaption, 40, 20, "Hv Helm version", UiTheme::FONT_BOLD_12, this) && ok;
    ok = m_version.CreateText(40, 40, 300, 50, HelmBall::VERSION_BUILD, GetFont(UiTheme::FONT_DIALOG), TEXT_TOP_LEFT,
                              COLOR_TEXT, this) && ok;

    ok = m_deviceLeft.CreateImage(40, 90, frame, COLOR_PANEL, this) && ok;
    ok = m_deviceBox.Create(85, 90, 400, 90, COLOR_PANEL, this) && ok;
    ok = m_deviceRight.CreateImage(440, 90, frame, COLOR_PANEL, this) && ok;
    ok = Label(m_deviceCaption, 140, 100, "Update Hv Helm from device", UiTheme::FONT_BOLD_12, this,
               COLOR_ACCENT_TEXT) && ok;
    ok = m_deviceLabel.CreateText(140, 135, 400, 30, NO_DEVICES_TEXT, GetFont(UiTheme::FONT_BOLD_16), TEXT_TOP_LEFT,
                                  COLOR_TEXT, this) && ok;
    ok = m_deviceStep.Create(ID_PREVIOUS, ID_NEXT, nullptr, 360, 120, SKIN_WIDE, COLOR_ACCENT, this) && ok;
    m_deviceStep.SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    m_deviceStep.SetVisible(false);
    ok = m_detect.Create(ID_DETECT, "Detect", 470, 120, SKIN_NORMAL, COLOR_ACCENT, this) && ok;
    ok = m_device.Create(ID_DEVICE, nullptr, 40, 90, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_device.SetTexts("Update From", "Device", nullptr);

    ok = m_folderLeft.CreateImage(40, 200, frame, COLOR_PANEL, this) && ok;
    ok = m_folderBox.Create(85, 200, 400, 90, COLOR_PANEL, this) && ok;
    ok = m_folderRight.CreateImage(440, 200, frame, COLOR_PANEL, this) && ok;
    ok = Label(m_folderCaption, 50, 5, "Hv Helm Update from shared folder", UiTheme::FONT_BOLD_12, &m_folderBox,
               COLOR_ACCENT_TEXT) && ok;
    ok = m_path.Create(ID_PATH, "Shared folder on network", 100, 140, 230, 370, COLOR_FACE, this) && ok;
    ok = m_folder.Create(ID_FOLDER, nullptr, 40, 200, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_folder.SetTexts("Update From", "Shared Folder", nullptr);

    ok = m_web.Create(ID_WEB, nullptr, 40, 310, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_web.SetTexts("Update From", "Hv Website", nullptr);
    // The first generation would put the reset over the web button at (40, 310); it sits at the
    // second generation's place in every mode.
    ok = m_reset.Create(ID_RESET, nullptr, 440, 310, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_reset.SetTexts("Reset Setup", "to Defaults", nullptr);
    if (m_develop) {
        ok = m_quit.Create(ID_QUIT, "Quit", 140, 310, SKIN_HUGE, COLOR_ACCENT, this) && ok;
        ok = m_shellHelm.Create(ID_SHELL_HELM, nullptr, 240, 310, SKIN_HUGE, COLOR_ACCENT, this) && ok;
        m_shellHelm.SetTexts("Startup Shell", "with Helm", nullptr);
        ok = m_shellExplorer.Create(ID_SHELL_EXPLORER, nullptr, 340, 310, SKIN_HUGE, COLOR_ACCENT, this) && ok;
        m_shellExplorer.SetTexts("Startup Shell", "with Explorer", nullptr);
        ok = m_explore.Create(ID_EXPLORE, "Explore", 460, 220, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    }
    m_pending = 0;
    Refresh();
    return ok;
}

ButtonBall& HelmSetupPage::UpdatePage::Button(int32_t id)
{
    switch (id) {
    case ID_DEVICE: return m_device;
    case ID_DETECT: return m_detect;
    case ID_FOLDER: return m_folder;
    case ID_RESET: return m_reset;
    case ID_QUIT: return m_quit;
    case ID_SHELL_HELM: return m_shellHelm;
    case ID_SHELL_EXPLORER: return m_shellExplorer;
    case ID_EXPLORE: return m_explore;
    default: return m_web;
    }
}

bool HelmSetupPage::UpdatePage::IsGen2() const
{
    return m_root.HardwareMode() == HW_GEN2 || m_root.HardwareMode() == HW_SIMULATE;
}

void HelmSetupPage::UpdatePage::Refresh()
{
    const int32_t n = m_root.GetDiskServiceCount();
    std::string label = NO_DEVICES_TEXT;
    if (n >= 1) {
        m_selected = std::clamp(m_selected, 0, n - 1);
        label = m_root.GetDiscoveredDeviceLabel(m_selected);
    } else {
        m_selected = 0;
    }
    m_device.SetVisible(n >= 1);
    m_deviceStep.SetVisible(n > 1);
    m_deviceLabel.SetText(label.c_str(), true);
    const std::string path = m_root.GetNetworkUpdatePath();
    m_folder.SetVisible(!path.empty());
    m_path.SetText(path.empty() ? NO_PATH_TEXT
                                : CompactPathForDisplay(path, PATH_WIDTH, GetFont(UiTheme::FONT_DIALOG)).c_str());
    Invalidate();
}

bool HelmSetupPage::UpdatePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender == &m_path) {
        Saved(m_root.SetNetworkUpdatePath(m_path.Text().c_str()));
        Refresh();
        return true;
    }
    if (code == NOTIFY_KEYPAD_CLOSED) {
        Refresh();
        return true;
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::UpdatePage::OnPress(UiBall* sender)
{
    if (!sender || m_worker)
        return;
    if (IsDialogOpen()) {
        const int32_t answer = sender->GetId();
        if (answer != DialogBall::ID_YES && answer != DialogBall::ID_NO && answer != DialogBall::ID_OK)
            return;
        m_dialog.Detach();
        Invalidate();
        const int32_t action = m_pending;
        m_pending = 0;
        if (answer == DialogBall::ID_YES)
            RunPending(action);
        return;
    }
    const int32_t n = m_root.GetDiskServiceCount();
    if (sender == &m_device && n > 0) {
        Ask(ID_DEVICE, "Update Hv Helm software from\n" + m_root.GetDiscoveredDeviceLabel(m_selected) + "?");
    } else if (sender == &m_folder) {
        Ask(ID_FOLDER, std::string("Update Hv Helm software from network\n") + m_root.GetNetworkUpdatePath() + "?");
    } else if (sender == &m_web) {
        Ask(ID_WEB, "Update Hv Helm software from web?");
    } else if (sender == &m_reset) {
        Ask(ID_RESET, ControllerUpdate::RESET_QUESTION);
    } else if (sender == &m_deviceStep.FirstPart() || sender == &m_deviceStep.SecondPart()) {
        m_selected = std::clamp(m_selected + (sender == &m_deviceStep.FirstPart() ? -1 : 1), 0, std::max(0, n - 1));
        Refresh();
    } else if (sender == &m_detect) {
        m_pages.DiscoverDevices();
        m_pages.ReportStartupErrors();
        Refresh();
    } else if (sender == &m_path) {
        m_path.SetText(m_root.GetNetworkUpdatePath());
        m_path.OpenQwerty(0, m_root.Height(), -1, -1);
        m_path.SetKeypadOwner(this);
    } else if (m_develop && sender == &m_quit) {
        m_host.QuitApplication();
    } else if (m_develop && sender == &m_shellHelm) {
        m_host.SetStartupShellHelm();
    } else if (m_develop && sender == &m_shellExplorer) {
        m_host.SetStartupShellExplorer();
    } else if (m_develop && sender == &m_explore) {
        m_host.StartShell();
    }
}

void HelmSetupPage::UpdatePage::Ask(int32_t action, const std::string& question)
{
    m_pending = action;
    m_dialog.ClearButtons();
    m_dialog.Printf("%s", question.c_str());
    m_dialog.SetButton(0, DialogBall::ID_YES, "Yes", COLOR_ACCENT);
    m_dialog.SetButton(1, DialogBall::ID_NO, "No", COLOR_ACCENT);
    m_dialog.Show(this, action == ID_RESET, -1, -1);
}

void HelmSetupPage::UpdatePage::RunPending(int32_t action)
{
    using Work = std::function<bool(ControllerUpdate&, Worker&, std::string&)>;
    switch (action) {
    case ID_DEVICE: {
        HvcomDisk* disk = m_root.GetDiskService(m_selected);
        if (!disk)
            return;
        const std::string label = m_root.GetDiscoveredDeviceLabel(m_selected);
        const std::string data = m_root.Settings().GetDataFolder();
        Start(("Copying Hv Helm software update from\n" + label + ".\n\nPlease wait...").c_str(), true,
              Work([disk, data, label](ControllerUpdate& update, Worker& worker, std::string& message) {
                  return update.UpdateFromDisk(*disk, data, label, &Worker::Progress, &worker, message);
              }));
        break;
    }
    case ID_FOLDER: {
        const std::string path = m_root.GetNetworkUpdatePath();
        if (path.empty())
            return;
        Start("Copying Hv Helm software update from network\n\nPlease wait...", false,
              Work([path](ControllerUpdate& update, Worker&, std::string& message) {
                  return update.UpdateFromFolder(path, message);
              }));
        break;
    }
    case ID_WEB: {
        SettingsAccess* settings = m_root.Settings().File();
        const std::string site = settings ? settings->ReadSettingString(ControllerUpdate::SETTINGS_SECTION,
                                                                         ControllerUpdate::WEB_ADDRESS_KEY, "")
                                          : std::string();
        const std::string ca = settings ? settings->ReadSettingString(ControllerUpdate::SETTINGS_SECTION,
                                                                       ControllerUpdate::WEB_CA_FILE_KEY, "")
                                        : std::string();
        if (site.empty()) {
            SysLog::Write("ERROR: HelmSetupPage::UpdatePage::RunPending(): no %s set", ControllerUpdate::WEB_ADDRESS_KEY);
            m_dialog.ClearButtons();
            ShowMessage("Download from web failed", true);
            return;
        }
        Start("Copying Hv Helm software update from web\n\nPlease wait...", false,
              Work([site, ca](ControllerUpdate& update, Worker&, std::string& message) {
                  return update.UpdateFromWeb(site, ca, message);
              }));
        break;
    }
    case ID_RESET: {
        const bool deleted = m_host.ResetSettings();
        m_root.LoadSettings();
        m_root.LoadDeviceSlots();
        Refresh();
        if (!deleted) {
            m_dialog.ClearButtons();
            ShowMessage(RESET_FAILED_TEXT, true);
        }
        break;
    }
    default:
        break;
    }
}

void HelmSetupPage::UpdatePage::Start(const char* waitText, bool progress,
                                      std::function<bool(ControllerUpdate&, Worker&, std::string&)> work)
{
    m_dialog.ClearButtons();
    m_dialog.Printf("%s", waitText);
    m_dialog.Show(&m_root, false, -1, -1);
    if (progress)
        m_dialog.SetProgress(0, false);
    m_shownPercent = 0;
    m_root.Invalidate(nullptr, true);

    m_worker = std::make_unique<Worker>(m_host);
    Worker* worker = m_worker.get();
    worker->progress = progress;
    worker->update = std::make_unique<ControllerUpdate>(m_host.GetControllerRoot(), m_root.HardwareMode());
    const bool networkUp = m_host.GetLan2State().connected;   // read here: the host is the UI thread's
    worker->update->SetNetworkState([networkUp] { return networkUp; });
    worker->update->SetUnpackHook([worker] { worker->SetUnpacking(); });
    worker->thread = std::thread([worker, work = std::move(work)] {
        worker->ok = work(*worker->update, *worker, worker->message);
        worker->SetDone();
    });
}

void HelmSetupPage::UpdatePage::WaitForWorker()
{
    if (m_worker && m_worker->thread.joinable())
        m_worker->thread.join();
}

bool HelmSetupPage::UpdatePage::Tick(uint32_t count, uint32_t now)
{
    if (m_worker) {
        const int32_t percent = m_worker->percent.load();
        if (m_worker->progress && percent != m_shownPercent) {
            m_shownPercent = percent;
            m_dialog.SetProgress(percent, false);
        }
        if (m_worker->unpacking.load() && !m_display) {
            UiBall* top = this;
            while (top->GetParent())
                top = top->GetParent();
            m_display = std::make_unique<HVH_UpdateBall>();
            m_display->Init(top);
            m_display->SetText("Retrieving new Hv Helm software...");
            top->Invalidate();
        }
        if (m_worker->done.load())
            Finish();
    }
    return SubPage::Tick(count, now);
}

void HelmSetupPage::UpdatePage::Finish()
{
    WaitForWorker();
    const bool ok = m_worker->ok;
    const std::string message = m_worker->message;
    const std::string program = m_worker->update->UpdateProgramPath();
    m_worker.reset();
    CloseDisplay();
    if (ok) {
        // The waiting text stays over the page until the window closes.
        m_host.SetStartupShellUpdate();
        m_host.StopTouchTool();
        m_host.SetRestartPath(program);
        m_host.QuitApplication();
        return;
    }
    m_dialog.Detach();
    m_root.Invalidate();
    m_dialog.ClearButtons();
    if (!message.empty())
        ShowMessage(message.c_str(), true);
}

UiBall* HelmSetupPage::UpdatePage::UnpackDisplay() const
{
    return m_display.get();
}

void HelmSetupPage::UpdatePage::CloseDisplay()
{
    if (!m_display)
        return;
    UiBall* parent = m_display->GetParent();
    m_display->Detach();
    m_display.reset();
    if (parent)
        parent->Invalidate();
}

// --- DevicePage ------------------------------------------------------------------------------

HelmSetupPage::DevicePage::DevicePage(HelmBall& root, SetupHost& host, HelmPageHost& pages)
    : m_root(root), m_select(root, host, pages), m_ports(root, host), m_remote(root, host)
{
}

bool HelmSetupPage::DevicePage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Devices", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_PANEL, page, parent);
    ok = m_column.Create(0, 0, DEVICE_COLUMN_WIDTH, Height() - 2, COLOR_PANEL, BOTTOM, this) && ok;
    const UiRect sub(DEVICE_COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_select.AddPage(ID_SELECT, TAB_Y[0], sub, this) && ok;
    m_hasPorts = m_root.HardwareMode() != HelmBall::HW_GEN1;
    m_hasRemote = !m_root.IsController();
    if (m_hasPorts)
        ok = m_ports.AddPage(ID_PORTS, TAB_Y[1], sub, this) && ok;
    if (m_hasRemote)
        ok = m_remote.AddPage(ID_REMOTE, TAB_Y[2], sub, this) && ok;
    Font* bold12 = m_root.Theme().GetFont(UiTheme::FONT_BOLD_12);
    for (FlipPageBall* shown : {static_cast<FlipPageBall*>(&m_select), static_cast<FlipPageBall*>(&m_ports),
                                static_cast<FlipPageBall*>(&m_remote)})
        shown->SetFont(bold12);
    m_select.SetActive(true);
    return ok;
}

bool HelmSetupPage::DevicePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        std::vector<FlipPageBall*> pages{&m_select};
        if (m_hasPorts)
            pages.push_back(&m_ports);
        if (m_hasRemote)
            pages.push_back(&m_remote);
        if (ShowPageOfTab(sender, pages))
            return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

std::string HelmSetupPage::DevicePage::DeviceListBox::GetItemText(int32_t row)
{
    const int32_t index = RowValue(row);
    const DiscoveredDevice* found = index >= 0 ? m_root.GetDiscoveredDevice(index) : nullptr;
    return found ? found->label : "<No devices detected>";
}

int32_t HelmSetupPage::DevicePage::DeviceListBox::RowValue(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_values.size() ? m_values[static_cast<size_t>(row)] : -1;
}

// --- SelectPage ------------------------------------------------------------------------------

HelmSetupPage::DevicePage::SelectPage::SelectPage(HelmBall& root, SetupHost& host, HelmPageHost& pages)
    : SubPage(root, host), m_pages(pages), m_list(root)
{
}

bool HelmSetupPage::DevicePage::SelectPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Select", DEVICE_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    m_configSeen = 0;
    UiTheme& theme = m_root.Theme();
    const int32_t w = Width(), h = Height();
    const int32_t f = std::max(1, (h - 160) / 6);
    const int32_t y0 = ((h - 160) % f) / 2 + 80;
    const int32_t y1 = (h - 80) - ((h - 80 - y0) % f);
    ok = m_top.Create(10, 0, 240, 70, COLOR_PANEL, TOP, this) && ok;
    ok = m_detect.Create(ID_DETECT, "Detect", 10, 10, SKIN_NORMAL, COLOR_ACCENT, &m_top) && ok;
    ok = m_up.Create(ID_UP, nullptr, 180, 10, SKIN_NORMAL, COLOR_ACCENT, &m_top) && ok;
    m_up.SetImage(&theme.GetImage(UiTheme::IMAGE_ARROW_V_FIRST));
    m_up.m_autoRepeat = 1;
    ok = m_bottom.Create(10, h - 70, 240, 70, COLOR_PANEL, BOTTOM, this) && ok;
    ok = m_status.CreateText(10, 10, 160, 15, "", GetFont(UiTheme::FONT_BOLD_12), TEXT_LEFT_LINE, COLOR_TEXT,
                             &m_bottom) && ok;
    ok = m_down.Create(ID_DOWN, nullptr, 180, 10, SKIN_NORMAL, COLOR_ACCENT, &m_bottom) && ok;
    m_down.SetImage(&theme.GetImage(UiTheme::IMAGE_ARROW_V_SECOND));
    m_down.m_autoRepeat = 1;
    ok = m_list.CreateInRect(1, UiRect(10, y0, 260, y1), this) && ok;
    m_list.m_rowHeight = f;
    m_list.m_selColorIndex = COLOR_ACCENT;
    m_list.m_values = {0};
    m_list.SetCount(1);
    ok = m_right.Create(260, 0, w - 260, h, COLOR_PANEL, TOP | BOTTOM, this) && ok;
    ok = m_inner.Create(0, 0, w - 260, h, COLOR_NONE, 0, &m_right) && ok;
    static constexpr struct { int32_t y; const char* text; } kTexts[] = {
        {30, "Hv Helm can control up to eight devices"},
        {45, "which can be arranged in slots and"},
        {60, "accessed through the main select page."},
        {85, "Select a free slot for this device:"},
    };
    for (size_t i = 0; i < std::size(kTexts); ++i)
        ok = Label(m_texts[i], 15, kTexts[i].y, kTexts[i].text, UiTheme::FONT_BOLD_12, &m_inner) && ok;
    for (int k = 0; k < SLOT_COUNT; ++k) {
        const int32_t x = k < 4 ? 20 : 126;
        const int32_t y = 120 + 56 * (k % 4);
        const size_t s = static_cast<size_t>(k);
        ok = m_occupied[s].CreateImage(x, y, &theme.GetSkin(SKIN_WIDE).mask, COLOR_BACKGROUND, &m_inner) && ok;
        ok = m_occupiedText[s].CreateText(0, 0, 100, 50, "Occupied", GetFont(UiTheme::FONT_BUTTON), TEXT_CENTRED_LINE,
                                          COLOR_TEXT, &m_occupied[s]) && ok;
        ok = m_slots[s].Create(ID_FIRST_SLOT + k, Format("%d", k + 1).c_str(), x, y, SKIN_WIDE, COLOR_ACCENT,
                               &m_inner) && ok;
    }
    return ok;
}

int32_t HelmSetupPage::DevicePage::SelectPage::SelectedDevice() const
{
    const int32_t index = m_list.RowValue(m_list.m_selected);
    return index >= 0 && index < m_root.GetDiscoveredDeviceCount() ? index : -1;
}

void HelmSetupPage::DevicePage::SelectPage::RebuildList()
{
    const int32_t selected = m_list.m_selected;
    const int count = m_root.GetDiscoveredDeviceCount();
    m_list.m_values.clear();
    for (int n = 0; n < count; ++n)
        m_list.m_values.push_back(n);
    if (count == 0)
        m_list.m_values.push_back(-1);
    m_list.SetCount(static_cast<int32_t>(m_list.m_values.size()));
    m_list.SetSelection(std::clamp<int32_t>(selected, 0, static_cast<int32_t>(m_list.m_values.size()) - 1));
    m_list.Invalidate();
    UpdateStatus();
}

void HelmSetupPage::DevicePage::SelectPage::UpdateStatus()
{
    const int count = m_root.GetDiscoveredDeviceCount();
    m_inner.SetVisible(SelectedDevice() >= 0);
    if (count >= 2)
        m_status.SetText(Format("Selected device %d of %d", m_list.m_selected + 1, count).c_str(), true);
    else
        m_status.SetText(count == 1 ? "Detected 1 device" : "No devices detected", true);
    UpdateSlotButtons();
}

void HelmSetupPage::DevicePage::SelectPage::UpdateSlotButtons()
{
    const int32_t index = SelectedDevice();
    const DiscoveredDevice* found = index >= 0 ? m_root.GetDiscoveredDevice(index) : nullptr;
    if (!found)
        return;
    const UiColor occupied = AdjustLuminance(m_root.Theme().Color(COLOR_PANEL), -10);
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const bool assigned = m_root.IsSlotAssigned(s);
        const bool latched = assigned && found->name == m_root.GetSlotName(s);
        ButtonBall& button = m_slots[static_cast<size_t>(s)];
        button.SetSelected(latched);
        button.SetVisible(!assigned || latched);
        m_occupied[static_cast<size_t>(s)].SetVisible(!button.IsVisible());
        m_occupied[static_cast<size_t>(s)].SetColor(occupied);
    }
}

bool HelmSetupPage::DevicePage::SelectPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list)
        UpdateStatus();
    else if (code == NOTIFY_COLORS_CHANGED)
        UpdateSlotButtons();
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::DevicePage::SelectPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_detect) {
        m_pages.DiscoverDevices();
        m_pages.ReportStartupErrors();
        RebuildList();
    } else if (sender == &m_up) {
        if (m_list.m_selected > 0)
            m_list.SetSelection(m_list.m_selected - 1);
        UpdateStatus();
    } else if (sender == &m_down) {
        if (m_list.m_selected < m_list.GetCount() - 1)
            m_list.SetSelection(m_list.m_selected + 1);
        UpdateStatus();
    } else {
        for (int k = 0; k < SLOT_COUNT; ++k) {
            if (sender != &m_slots[static_cast<size_t>(k)])
                continue;
            const int32_t index = SelectedDevice();
            const DiscoveredDevice* found = index >= 0 ? m_root.GetDiscoveredDevice(index) : nullptr;
            if (m_slots[static_cast<size_t>(k)].IsSelected())
                m_root.AssignDeviceSlot(k, nullptr);
            else if (found)
                m_root.AssignDeviceSlot(k, found->name.c_str());
            UpdateSlotButtons();
        }
    }
}

bool HelmSetupPage::DevicePage::SelectPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    const int32_t config = m_root.GetConfigChangeCount();
    if (config != m_configSeen) {
        m_configSeen = config;
        RebuildList();
    }
    const bool autoLog = m_root.IsAutoLogEnabled();
    for (int s = 0; s < SLOT_COUNT; ++s) {
        bool engines = false;
        for (int e = 0; e < 4; ++e)
            engines = engines || m_root.IsAutoLogEngine(s, e);
        ButtonBall& button = m_slots[static_cast<size_t>(s)];
        const char* second = autoLog && engines ? "Auto Log" : "";
        if (button.Text(1) != second) {
            button.SetTexts(Format("%d", s + 1).c_str(), second, nullptr);
            button.Invalidate();
        }
    }
    return SubPage::Tick(count, now);
}

// --- PortsPage -------------------------------------------------------------------------------

HelmSetupPage::DevicePage::PortsPage::~PortsPage()
{
    for (ButtonBall& button : m_ports)
        button.Detach();
}

bool HelmSetupPage::DevicePage::PortsPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Ports", DEVICE_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_texts[0], "Serial Port Connection", &m_panel) && ok;
    static constexpr struct { int32_t y; const char* text; } kTexts[] = {
        {35, "In addition to Ethernet connections the Hv Helm can detect any"},
        {50, "Hv devices connected through a standard serial port."},
        {75, "Standard serial ports connected by USB interfaces will show up as COM ports"},
        {90, "enumerated higher than the last of the physical COM ports."},
        {115, "Select the serial ports that you wish to include during device detection:"},
    };
    for (size_t i = 0; i < std::size(kTexts); ++i)
        ok = Label(m_texts[i + 1], 10, kTexts[i].y, kTexts[i].text, UiTheme::FONT_BOLD_12, &m_panel) && ok;
    for (int i = 0; i < PORT_COUNT; ++i) {
        ButtonBall& button = m_ports[static_cast<size_t>(i)];
        ok = button.Create(ID_FIRST_PORT + i, nullptr, (i % 8) * 56 + 10, (i / 8) * 56 + 145, SKIN_NORMAL,
                           COLOR_ACCENT, &m_panel) && ok;
        button.Detach();
    }
    ok = m_refresh.Create(ID_REFRESH, "Refresh", 10, m_panel.Height() - 90, SKIN_LARGE, COLOR_ACCENT, &m_panel) && ok;
    return ok;
}

void HelmSetupPage::DevicePage::PortsPage::Refresh()
{
    SerialPortList& list = m_root.GetPortTable().GetSerialPortList();
    list.Scan();
    const int n = std::min(list.GetHighestPort(), PORT_COUNT);
    const bool gen2 = m_root.HardwareMode() == HelmBall::HW_GEN2 || m_root.HardwareMode() == HelmBall::HW_SIMULATE;
    int k = 0;
    for (int i = 0; i < PORT_COUNT; ++i) {
        ButtonBall& button = m_ports[static_cast<size_t>(i)];
        if (i >= n || !list.IsPresent(i)) {
            if (button.GetParent())
                button.Detach();
            continue;
        }
        if (!button.GetParent())
            m_panel.AddChild(&button);
        button.SetText(SerialPortList::GetPortName(i, gen2).c_str(), false);
        button.SetSelected(m_root.IsSerialPortEnabled(i));
        button.Move((k % 8) * 56 + 10 - 4, (k / 8) * 56 + 145 - 4);
        // The panel's own second and third ports are not offered on the second generation.
        const bool hidden = gen2 && (i == 1 || i == 2);
        button.SetVisible(!hidden);
        if (!hidden)
            ++k;
    }
    m_panel.Invalidate();
}

void HelmSetupPage::DevicePage::PortsPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_refresh) {
        Refresh();
        return;
    }
    for (int i = 0; i < PORT_COUNT; ++i) {
        if (sender != &m_ports[static_cast<size_t>(i)])
            continue;
        Saved(m_root.SetSerialPortEnabled(i, !m_root.IsSerialPortEnabled(i)));
        m_ports[static_cast<size_t>(i)].SetSelected(m_root.IsSerialPortEnabled(i));
    }
}

// --- RemoteIPPage ----------------------------------------------------------------------------

bool HelmSetupPage::DevicePage::RemoteIPPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Rem. IP", DEVICE_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_texts[0], "Remote IP Connections", &m_panel) && ok;
    static constexpr struct { int32_t y; const char* text; } kTexts[] = {
        {35, "In addition to detecting Hv devices on direct Ethernet connections "},
        {50, "using UDP/IP broadcast messages the Hv Helm can detect up to ten Hv devices "},
        {65, "located on other subnets through gateways using UDP/IP unicast messages. "},
        {90, "Specify the IP addresses of these remote Hv devices in the IP address fields below. "},
    };
    for (size_t i = 0; i < std::size(kTexts); ++i)
        ok = Label(m_texts[i + 1], 10, kTexts[i].y, kTexts[i].text, UiTheme::FONT_BOLD_12, &m_panel) && ok;
    for (int n = 0; n < FIELD_COUNT; ++n) {
        const int32_t x = n % 2 == 0 ? 50 : 250;
        const int32_t y = 120 + 55 * (n / 2);
        ok = m_fields[static_cast<size_t>(n)].Create(ID_FIRST_FIELD + n, Format("IP Address [%d]", n + 1).c_str(), 15,
                                                     x, y, 180, COLOR_FACE, &m_panel) && ok;
        m_stored[static_cast<size_t>(n)] = "0.0.0.0";
    }
    return ok;
}

void HelmSetupPage::DevicePage::RemoteIPPage::LoadAddresses()
{
    SettingsAccess* file = m_root.Settings().File();
    for (int n = 0; n < FIELD_COUNT; ++n) {
        std::string text = file ? file->ReadSettingString(HelmBall::REMOTE_SECTION, Format("IP%i", n + 1).c_str(), "")
                                : std::string();
        if (text.empty())
            text = "0.0.0.0";
        m_stored[static_cast<size_t>(n)] = text;
        m_fields[static_cast<size_t>(n)].SetText(text.c_str());
    }
}

bool HelmSetupPage::DevicePage::RemoteIPPage::StoreAddress(int index, const std::string& text)
{
    if (index < 0 || index >= FIELD_COUNT)
        return false;
    std::string address = SetupText::RemoveBlanks(text);
    if (address.empty())
        address = "0.0.0.0";
    if (!SetupText::IsRemoteAddress(address)) {
        m_dialog.Printf("%s", INVALID_TEXT);
        m_dialog.Show(this, true, DialogBall::ID_OK, 0);
        LoadAddresses();
        return false;
    }
    SettingsAccess* file = m_root.Settings().File();
    const bool written =
        file && file->WriteSettingString(HelmBall::REMOTE_SECTION, Format("IP%i", index + 1).c_str(), address.c_str());
    if (written) {
        m_root.Settings().Load();
        m_root.LoadRemoteSetup();
    }
    LoadAddresses();
    return Saved(written);
}

bool HelmSetupPage::DevicePage::RemoteIPPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender) {
        const int32_t n = sender->GetId() - ID_FIRST_FIELD;
        if (n >= 0 && n < FIELD_COUNT && sender == &m_fields[static_cast<size_t>(n)]) {
            StoreAddress(n, m_fields[static_cast<size_t>(n)].Text());
            return true;
        }
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::DevicePage::RemoteIPPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    for (int n = 0; n < FIELD_COUNT; ++n) {
        EditTextBall& field = m_fields[static_cast<size_t>(n)];
        if (sender == &field && field.IsEnabled()) {
            field.OpenNumerical(n % 2 == 0 ? 0 : -200, 70, m_root.Height() - 70, -1, -1);
            field.SetKeypadOwner(this);
        }
    }
}

// --- SecurityPage ----------------------------------------------------------------------------

bool HelmSetupPage::SecurityPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Security", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    const bool pc = !m_root.IsController();
    ok = m_options.Create(10, 10, w - 10, pc ? 220 : h - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_heading, "Security Options", &m_options) && ok;
    ok = m_sticky.Create(ID_STICKY, nullptr, 10, 35, SKIN_LARGE, COLOR_ACCENT, &m_options) && ok;
    m_sticky.SetTexts("Sticky", "Clip", nullptr);
    ok = m_lock.Create(ID_LOCK, nullptr, 10, 125, SKIN_LARGE, COLOR_ACCENT, &m_options) && ok;
    m_lock.SetTexts("Lock", "Device", "UI");
    static constexpr struct { int32_t y; const char* text; } kNotes[] = {
        {55, "When clock errors and clipping are detected, the red and yellow indicators"},
        {70, "will remain lit until the 'Reset Clip' button on the device pages is pressed."},
        {145, "Will overlay a translucent film on the device pages."},
        {160, "The device settings can be viewed but cannot be edited."},
    };
    for (size_t i = 0; i < std::size(kNotes); ++i)
        ok = Label(m_notes[i], 100, kNotes[i].y, kNotes[i].text, UiTheme::FONT_BOLD_12, &m_options) && ok;
    if (pc) {
        ok = m_agentPanel.Create(10, 230, w - 10, h - 230, COLOR_PANEL, BOTTOM, this) && ok;
        ok = Heading(m_agentTexts[0], "HvSnmpAgent", &m_agentPanel) && ok;
        ok = Label(m_agentTexts[1], 10, 35, "Version:", UiTheme::FONT_BOLD_12, &m_agentPanel) && ok;
        ok = Label(m_agentTexts[2], 70, 35, "WWWWWWWWWWW", UiTheme::FONT_BOLD_12, &m_agentPanel) && ok;
        ok = Label(m_agentTexts[3], 10, 65, "Status:", UiTheme::FONT_BOLD_12, &m_agentPanel) && ok;
        const std::string wide(60, 'W');
        for (int n = 0; n < 3; ++n)
            ok = Label(m_statusLines[static_cast<size_t>(n)], 70, 65 + 15 * n, wide.c_str(), UiTheme::FONT_BOLD_12,
                       &m_agentPanel) && ok;
    }
    return ok;
}

void HelmSetupPage::SecurityPage::Refresh()
{
    m_sticky.SetSelected(m_root.IsStickyClip());
    m_lock.SetSelected(m_root.IsLockDeviceUI());
    if (m_root.IsController())
        return;
    const SnmpAgent& agent = SnmpAgent::Program();
    uint16_t version[4] = {};
    if (!agent.GetVersion(version)) {
        m_agentTexts[2].SetText(AGENT_NOT_LOADED, true);
        m_statusLines[0].SetText(AGENT_NOT_LOADED, true);
        m_statusLines[1].SetText("", true);
        m_statusLines[2].SetText("", true);
        return;
    }
    char text[32];
    if (m_root.IsDebugMode())
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", version[0], version[1], version[2], version[3]);
    else
        std::snprintf(text, sizeof text, "%d.%d", version[0], version[1]);
    m_agentTexts[2].SetText(text, true);
    UpdateAgentStatus(agent);
}

bool HelmSetupPage::SecurityPage::Tick(uint32_t count, uint32_t now)
{
    const SnmpAgent& agent = SnmpAgent::Program();
    if (!m_root.IsController() && agent.IsLoaded()
        && (!m_statusTimed || static_cast<int32_t>(now - m_nextStatus) >= 0)) {
        UpdateAgentStatus(agent);
        m_nextStatus = now + STATUS_REFRESH_MS;
        m_statusTimed = true;
    }
    if (!m_root.IsController() && agent.IsLoaded())
        UiTickDemand::Keep();
    return SubPage::Tick(count, now);
}

void HelmSetupPage::SecurityPage::UpdateAgentStatus(const SnmpAgent& agent)
{
    std::string status;
    agent.GetStatus(status);
    size_t start = 0;
    for (StaticBall& line : m_statusLines) {
        const size_t end = start < status.size() ? status.find('\n', start) : std::string::npos;
        line.SetText(start < status.size() ? status.substr(start, end - start).c_str() : "", true);
        start = end == std::string::npos ? status.size() : end + 1;
    }
}

void HelmSetupPage::SecurityPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_sticky) {
        Saved(m_root.SetStickyClip(!m_sticky.IsSelected()));
        m_sticky.SetSelected(m_root.IsStickyClip());
    } else if (sender == &m_lock) {
        Saved(m_root.SetLockDeviceUI(!m_lock.IsSelected()));
        m_lock.SetSelected(m_root.IsLockDeviceUI());
    }
}

// --- JoystickPage ----------------------------------------------------------------------------

bool HelmSetupPage::JoystickPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Joystick", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_heading, "MIDI Joystick Setup", &m_panel) && ok;
    ok = m_enable.Create(ID_ENABLE, "Enable", 10, 35, SKIN_LARGE, COLOR_ACCENT, &m_panel) && ok;
    static constexpr struct { const char* label; int32_t colorIndex; bool wide; } kRows[] = {
        {"Device", COLOR_BACKGROUND, true},
        {"MIDI Channel", COLOR_BACKGROUND, false},
        {"X position controller number", COLOR_NONE, false},
        {"Y position controller number", COLOR_NONE, false},
        {"Grab Off/On controller number", COLOR_NONE, false},
    };
    for (int r = 0; r < ROW_COUNT; ++r) {
        const int32_t y = 35 + 60 * r;
        const size_t i = static_cast<size_t>(r);
        ok = m_steps[i].Create(ID_FIRST_STEP + 2 * r, ID_FIRST_STEP + 2 * r + 1, nullptr, 170, y, SKIN_WIDE,
                               COLOR_ACCENT, &m_panel) && ok;
        m_steps[i].SetImage(&m_root.Theme().GetImage(UiTheme::IMAGE_CURSOR_KEYS));
        const int32_t width = kRows[r].wide ? m_panel.Width() - 310 : 200;
        ok = m_fields[i].Create(1, kRows[r].label, 100, 290, y, width, kRows[r].colorIndex, &m_panel) && ok;
        m_fields[i].SetEnabled(false);
    }
    return ok;
}

void HelmSetupPage::JoystickPage::Refresh()
{
    JoystickSetup setup;
    m_root.GetJoystickSetup(0, setup);
    const bool enabled = setup.enabled != 0;
    m_enable.SetSelected(enabled);
    for (int r = 0; r < ROW_COUNT; ++r) {
        m_steps[static_cast<size_t>(r)].SetVisible(enabled);
        m_fields[static_cast<size_t>(r)].SetVisible(enabled);
    }
    if (!enabled)
        return;
    DeviceBaseBall* device = m_root.GetDeviceBall(setup.slot);
    char text[160];
    std::snprintf(text, sizeof text, "%d - %s", setup.slot + 1,
                  device ? device->GetDeviceName().c_str() : "<None Selected>");
    m_fields[0].SetText(text);
    m_fields[1].SetText(Format("%d", setup.channel + 1).c_str());
    m_fields[2].SetText(Format("%d", setup.xController).c_str());
    m_fields[3].SetText(Format("%d", setup.yController).c_str());
    m_fields[4].SetText(Format("%d", setup.switchController).c_str());
}

void HelmSetupPage::JoystickPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    const int32_t id = sender->GetId();
    const bool own = sender == &m_enable ||
                     std::any_of(m_steps.begin(), m_steps.end(), [sender](SplitButtonBall& b) {
                         return sender == &b.FirstPart() || sender == &b.SecondPart();
                     });
    if (!own || id < ID_ENABLE || id > ID_FIRST_STEP + 2 * ROW_COUNT - 1)
        return;
    JoystickSetup setup;
    m_root.GetJoystickSetup(0, setup);
    const int step = (id - ID_FIRST_STEP) % 2 == 0 ? -1 : 1;
    switch (id == ID_ENABLE ? -1 : (id - ID_FIRST_STEP) / 2) {
    case -1: setup.enabled = setup.enabled ? 0 : 1; break;
    case 0: StepWithin(setup.slot, step, 0, 7); break;
    case 1: StepWithin(setup.channel, step, 0, 15); break;
    case 2: StepWithin(setup.xController, step, 0, 119); break;
    case 3: StepWithin(setup.yController, step, 0, 119); break;
    default: StepWithin(setup.switchController, step, 0, 119); break;
    }
    Saved(m_root.SetJoystickSetup(0, setup));
    Refresh();
}

// --- HardUIPage ------------------------------------------------------------------------------

bool HelmSetupPage::HardUIPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "UI", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    ImageBuffer* arrows = &m_root.Theme().GetImage(UiTheme::IMAGE_CURSOR_KEYS);
    ok = m_display.Create(10, 10, w - 230, 130, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_displayHeading, "Display Brightness", &m_display) && ok;
    ok = m_brightStep.Create(ID_BRIGHT_DOWN, ID_BRIGHT_UP, nullptr, 10, 35, SKIN_WIDE, COLOR_ACCENT, &m_display) && ok;
    m_brightStep.SetImage(arrows);
    ok = m_brightness.Create(ID_BRIGHTNESS, 120, 35, m_display.Width() - 150, 50, COLOR_ACCENT, &m_display) && ok;
    m_brightness.SetRange(18, 127, m_root.GetDisplayBrightness(), true);
    ok = m_cursor.Create(ID_CURSOR, nullptr, w - 200, 35, SKIN_LARGE, COLOR_ACCENT, this) && ok;
    m_cursor.SetTexts("Show", "Mouse", "Cursor");
    ok = m_calibrate.Create(ID_CALIBRATE, nullptr, w - 110, 25, SKIN_HUGE, COLOR_ACCENT, this) && ok;
    m_calibrate.SetTexts("Calibrate", "Display", "Touch");
    ok = m_faders.Create(10, 150, w - 10, h - 150, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_fadersHeading, "Fader Touch Sensitivity", &m_faders) && ok;
    ok = m_faderTouch.Create(ID_FADER_TOUCH, nullptr, 40, 70, SKIN_HUGE, COLOR_ACCENT, &m_faders) && ok;
    m_faderTouch.SetTexts("Enable", "Fader", "Touch");
    Font* bold10 = GetFont(UiTheme::FONT_BOLD_10);
    static constexpr struct { int32_t y; const char* caption; } kRows[] = {{35, "AC sensitivity"}, {115, "DC sensitivity"}};
    for (int r = 0; r < 2; ++r) {
        const int32_t y = kRows[r].y;
        ok = m_rowTexts[3 * r].CreateText(180, y - 5, 110, 15, kRows[r].caption, bold10, TEXT_LEFT_LINE, COLOR_TEXT,
                                          &m_faders) && ok;
        ok = m_rowTexts[3 * r + 1].CreateText(290, y - 5, 40, 15, "Min", bold10, TEXT_LEFT_LINE, COLOR_TEXT,
                                              &m_faders) && ok;
        ok = m_rowTexts[3 * r + 2].CreateText(510, y - 5, 40, 15, "Max", bold10, TEXT_RIGHT_LINE, COLOR_TEXT,
                                              &m_faders) && ok;
    }
    ok = m_acStep.Create(ID_AC_DOWN, ID_AC_UP, nullptr, 180, 50, SKIN_WIDE, COLOR_ACCENT, &m_faders) && ok;
    m_acStep.SetImage(arrows);
    ok = m_acSlider.Create(ID_AC, 290, 50, 260, 50, COLOR_ACCENT, &m_faders) && ok;
    m_acSlider.SetRange(0, 127, 0, true);
    ok = m_dcStep.Create(ID_DC_DOWN, ID_DC_UP, nullptr, 180, 130, SKIN_WIDE, COLOR_ACCENT, &m_faders) && ok;
    m_dcStep.SetImage(arrows);
    ok = m_dcSlider.Create(ID_DC, 290, 130, 260, 50, COLOR_ACCENT, &m_faders) && ok;
    m_dcSlider.SetRange(0, 127, 0, true);
    for (int i = 0; i < FADER_COUNT; ++i)
        ok = m_indicators[static_cast<size_t>(i)].Create(10 + 93 * i, 220, 82, std::max(1, m_faders.Height() - 220),
                                                         COLOR_ACCENT, BOTTOM, &m_faders) && ok;
    return ok;
}

void HelmSetupPage::HardUIPage::Refresh()
{
    m_brightness.SetValue(m_root.GetDisplayBrightness());
    m_cursor.SetSelected(m_root.IsShowCursor());
    m_faderTouch.SetSelected(m_root.IsFaderTouch());
    m_acSlider.SetValue(127 - m_root.GetFaderTouchACThreshold());
    m_dcSlider.SetValue(m_root.GetFaderTouchDCThreshold());
    UpdateTouchIndicators();
}

void HelmSetupPage::HardUIPage::UpdateTouchIndicators()
{
    for (int i = 0; i < FADER_COUNT; ++i) {
        PanelBall& indicator = m_indicators[static_cast<size_t>(i)];
        const int32_t index = m_host.IsFaderTouched(i) ? COLOR_ACCENT_TEXT : COLOR_ACCENT;
        if (indicator.ColorIndex() != index)
            indicator.SetColorIndex(index);
    }
}

bool HelmSetupPage::HardUIPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (IsVisible())
        UpdateTouchIndicators();
    return SubPage::Tick(count, now);
}

void HelmSetupPage::HardUIPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    const int32_t ac = m_root.GetFaderTouchACThreshold();
    const int32_t dc = m_root.GetFaderTouchDCThreshold();
    const bool own = sender == &m_calibrate || sender == &m_cursor || sender == &m_faderTouch ||
                     sender == &m_brightness || sender == &m_acSlider || sender == &m_dcSlider ||
                     sender == &m_brightStep.FirstPart() || sender == &m_brightStep.SecondPart() ||
                     sender == &m_acStep.FirstPart() || sender == &m_acStep.SecondPart() ||
                     sender == &m_dcStep.FirstPart() || sender == &m_dcStep.SecondPart();
    if (!own)
        return;
    switch (sender->GetId()) {
    case ID_CALIBRATE: m_host.StartTouchCalibration(); break;
    case ID_CURSOR:
        Saved(m_root.SetShowCursor(!m_cursor.IsSelected()));
        m_cursor.SetSelected(m_root.IsShowCursor());
        break;
    case ID_FADER_TOUCH:
        Saved(m_root.SetFaderTouch(!m_faderTouch.IsSelected()));
        m_faderTouch.SetSelected(m_root.IsFaderTouch());
        break;
    case ID_BRIGHT_DOWN:
    case ID_BRIGHT_UP:
        Saved(m_root.SetDisplayBrightness(m_root.GetDisplayBrightness() + (sender->GetId() == ID_BRIGHT_UP ? 1 : -1)));
        m_brightness.SetValue(m_root.GetDisplayBrightness());
        break;
    case ID_BRIGHTNESS: Saved(m_root.SetDisplayBrightness(m_brightness.Value())); break;
    case ID_AC_DOWN:
    case ID_AC_UP:
        Saved(m_root.SetFaderTouchThresholds(ac + (sender->GetId() == ID_AC_DOWN ? 1 : -1), dc));
        m_acSlider.SetValue(127 - m_root.GetFaderTouchACThreshold());
        break;
    case ID_AC: Saved(m_root.SetFaderTouchThresholds(127 - m_acSlider.Value(), dc)); break;
    case ID_DC_DOWN:
    case ID_DC_UP:
        Saved(m_root.SetFaderTouchThresholds(ac, dc + (sender->GetId() == ID_DC_UP ? 1 : -1)));
        m_dcSlider.SetValue(m_root.GetFaderTouchDCThreshold());
        break;
    case ID_DC: Saved(m_root.SetFaderTouchThresholds(ac, m_dcSlider.Value())); break;
    default: break;
    }
}

// --- SoftUIPage ------------------------------------------------------------------------------

bool HelmSetupPage::SoftUIPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "UI", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    ok = m_window.Create(10, 10, w - 10, 130, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_heading, "Hv Helm Window", &m_window) && ok;
    static constexpr struct { int32_t id, x; const char *line1, *line2; } kButtons[] = {
        {ID_BOTTOM, 10, "Faders At", "Bottom"},
        {ID_RIGHT, 100, "Fader At", "Right Side"},
        {ID_NONE, 190, "No", "Faders"},
        {ID_ON_TOP, 280, "Always", "On Top"},
    };
    for (const auto& b : kButtons) {
        ButtonBall& button = Button(b.id);
        ok = button.Create(b.id, nullptr, b.x, 35, SKIN_LARGE, COLOR_ACCENT, &m_window) && ok;
        button.SetTexts(b.line1, b.line2, nullptr);
    }
    ok = Label(m_notes[0], 370, 55, "The change will take effect", UiTheme::FONT_BOLD_12, &m_window) && ok;
    ok = Label(m_notes[1], 370, 70, "next time you start Hv Helm.", UiTheme::FONT_BOLD_12, &m_window) && ok;
    m_notes[0].SetVisible(false);
    m_notes[1].SetVisible(false);
    ok = m_developer.Create(10, 140, w - 10, h - 140, COLOR_PANEL, BOTTOM, this) && ok;
    if (m_root.GetExtMode() == HelmBall::EXT_DEVELOP) {
        ok = Heading(m_developerHeading, "Developer Setup", &m_developer) && ok;
        ok = m_antiAlias.Create(ID_ANTI_ALIAS, nullptr, 10, 35, SKIN_LARGE, COLOR_ACCENT, &m_developer) && ok;
        m_antiAlias.SetTexts("Anti-alias", "Mode", nullptr);
    }
    return ok;
}

ButtonBall& HelmSetupPage::SoftUIPage::Button(int32_t id)
{
    switch (id) {
    case ID_RIGHT: return m_right;
    case ID_NONE: return m_none;
    case ID_ON_TOP: return m_onTop;
    case ID_ANTI_ALIAS: return m_antiAlias;
    default: return m_bottom;
    }
}

void HelmSetupPage::SoftUIPage::Refresh()
{
    SettingsAccess* file = m_root.Settings().File();
    const std::string size = file ? file->ReadSettingString(HelmBall::HOST_SECTION, WINDOW_SIZE_KEY, "") : "";
    m_right.SetSelected(size == "MEDIUM");
    m_none.SetSelected(size == "SMALL");
    m_bottom.SetSelected(size != "MEDIUM" && size != "SMALL");
    if (HasAntiAlias())
        m_antiAlias.SetSelected(m_root.IsAntiAliasEnabled());
    m_onTop.SetSelected(m_root.IsAlwaysOnTop());
}

void HelmSetupPage::SoftUIPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    SettingsAccess* file = m_root.Settings().File();
    if (sender == &m_bottom || sender == &m_right || sender == &m_none) {
        const char* size = sender == &m_right ? "MEDIUM" : sender == &m_none ? "SMALL" : "LARGE";
        if (Saved(file && file->WriteSettingString(HelmBall::HOST_SECTION, WINDOW_SIZE_KEY, size))) {
            m_notes[0].SetVisible(true);
            m_notes[1].SetVisible(true);
        }
        Refresh();
    } else if (sender == &m_antiAlias && HasAntiAlias()) {
        Saved(m_root.SetAntiAliasMode(!m_root.IsAntiAliasEnabled()));
        Refresh();
    } else if (sender == &m_onTop) {
        // Stored for the next start, when the window's z-order is set.
        const bool on = !m_root.IsAlwaysOnTop();
        m_root.SetAlwaysOnTopFlag(on);
        if (Saved(file && file->WriteSettingString(HelmBall::HOST_SECTION, ALWAYS_ON_TOP_KEY, on ? "ON" : "OFF"))) {
            m_notes[0].SetVisible(true);
            m_notes[1].SetVisible(true);
        }
        m_onTop.SetSelected(on);
    }
}

// --- ColorPage -------------------------------------------------------------------------------

HelmSetupPage::ColorPage::ColorPage(HelmBall& root, SetupHost& host)
    : SubPage(root, host), m_schemes(root), m_elements(*this)
{
}

int32_t HelmSetupPage::ColorPage::SchemeListBox::RowNumber(int32_t row)
{
    if (row >= 0 && row < ColorSchemes::BUILT_IN_COUNT)
        return row;
    if (row >= ColorSchemes::BUILT_IN_COUNT && row < ColorSchemes::BUILT_IN_COUNT + ColorSchemes::USER_COUNT)
        return ColorSchemes::USER_FIRST + row - ColorSchemes::BUILT_IN_COUNT;
    return -1;
}

int32_t HelmSetupPage::ColorPage::SchemeListBox::NumberRow(int32_t number)
{
    if (number >= 0 && number < ColorSchemes::BUILT_IN_COUNT)
        return number;
    if (ColorSchemes::IsUserScheme(number))
        return ColorSchemes::BUILT_IN_COUNT + number - ColorSchemes::USER_FIRST;
    return 0;
}

std::string HelmSetupPage::ColorPage::SchemeListBox::GetItemText(int32_t row)
{
    const int32_t number = RowNumber(row);
    if (number >= 0 && number < ColorSchemes::BUILT_IN_COUNT)
        return ColorSchemes::BuiltIns(m_root.HardwareMode() == HelmBall::HW_GEN1)[number].name;
    if (ColorSchemes::IsUserScheme(number))
        return Format("User scheme %d", number - 999);
    return "<None>";
}

std::string HelmSetupPage::ColorPage::ElementListBox::GetItemText(int32_t row)
{
    static constexpr const char* kNames[] = {"Background",         "Helm Panel Front", "Helm Panel Back",
                                             "Device Panel Front", "Device Panel Back", "Text"};
    return row >= 0 && row < ELEMENT_COUNT ? kNames[row] : "";
}

void HelmSetupPage::ColorPage::ElementListBox::DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region,
                                                        int32_t x, int32_t y, ImageView& canvas)
{
    ListBoxBall::DrawItem(row, rowRect, region, x, y, canvas);
    if (row < 0 || row >= ELEMENT_COUNT)
        return;
    const UiRect frame(rowRect.right - 35, rowRect.top + 3, rowRect.right - 5, rowRect.bottom - 3);
    const UiRect swatch(frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1);
    UiFillRect(x, y, canvas, &frame, 0x000000, 255);
    UiFillRect(x, y, canvas, &swatch, m_page.m_edited[static_cast<size_t>(row)], 255);
}

bool HelmSetupPage::ColorPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Color", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    ok = m_schemePanel.Create(10, 10, 200, h - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_schemeHeading, "Color Scheme", &m_schemePanel) && ok;
    ok = m_schemeDivider.Create(0, 28, 200, 2, COLOR_BACKGROUND, &m_schemePanel) && ok;
    ok = m_schemes.CreateInRect(ID_SCHEMES, UiRect(0, 30, 200, m_schemePanel.Height()), &m_schemePanel) && ok;
    m_schemes.m_rowHeight = 25;
    m_schemes.m_selColorIndex = COLOR_ACCENT;
    m_schemes.SetCount(ColorSchemes::BUILT_IN_COUNT + ColorSchemes::USER_COUNT);
    ok = m_elementPanel.Create(220, 10, w - 330, 200, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_elementHeading, "Color Element", &m_elementPanel) && ok;
    ok = m_elementDivider.Create(0, 28, w - 330, 2, COLOR_BACKGROUND, &m_elementPanel) && ok;
    ok = m_elements.CreateInRect(ID_ELEMENTS, UiRect(0, 30, w - 330, 200), &m_elementPanel) && ok;
    m_elements.m_rowHeight = 25;
    m_elements.m_selColorIndex = COLOR_ACCENT;
    m_elements.SetFont(GetFont(UiTheme::FONT_BOLD_14));
    m_elements.SetCount(ELEMENT_COUNT);
    static constexpr const char* kCaptions[] = {"R:", "G:", "B:"};
    for (int n = 0; n < 3; ++n) {
        const size_t i = static_cast<size_t>(n);
        ok = m_captions[i].CreateText(w - 80, 45 + 20 * n, 30, 20, kCaptions[n], GetFont(UiTheme::FONT_BOLD_12),
                                      TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
        ok = m_values[i].CreateText(w - 80, 45 + 20 * n, 50, 20, "0", GetFont(UiTheme::FONT_BOLD_12), TEXT_RIGHT_LINE,
                                    COLOR_TEXT, this) && ok;
        ok = m_sliders[i].Create(ID_RED + n, 220, 230 + 60 * n, w - 230, 50, COLOR_ACCENT, this) && ok;
        m_sliders[i].SetRange(0, 255, 0, true);
    }
    ok = m_apply.Create(ID_APPLY, nullptr, w - 90, 130, SKIN_LARGE, COLOR_ACCENT, this) && ok;
    m_apply.SetTexts("Apply", "User", "Scheme");
    m_apply.SetVisible(false);
    return ok;
}

void HelmSetupPage::ColorPage::Refresh()
{
    m_schemes.SetSelection(SchemeListBox::NumberRow(m_root.Settings().GetColorSchemeNo()));
    LoadScheme();
}

void HelmSetupPage::ColorPage::LoadScheme()
{
    const SchemeColors& colors = m_root.Theme().Colors();
    std::copy_n(colors.begin(), ELEMENT_COUNT, m_edited.begin());
    const bool user = SchemeListBox::RowNumber(m_schemes.m_selected) >= ColorSchemes::USER_FIRST;
    for (int n = 0; n < 3; ++n) {
        m_sliders[static_cast<size_t>(n)].SetVisible(user);
        m_captions[static_cast<size_t>(n)].SetVisible(user);
        m_values[static_cast<size_t>(n)].SetVisible(user);
    }
    m_apply.SetVisible(false);
    m_elements.Invalidate();
    ShowElement();
}

void HelmSetupPage::ColorPage::ShowElement()
{
    const int32_t row = std::clamp<int32_t>(m_elements.m_selected, 0, ELEMENT_COUNT - 1);
    const UiColor color = m_edited[static_cast<size_t>(row)];
    m_sliders[0].SetValue(static_cast<int32_t>(color & 0xFF));
    m_sliders[1].SetValue(static_cast<int32_t>((color >> 8) & 0xFF));
    m_sliders[2].SetValue(static_cast<int32_t>((color >> 16) & 0xFF));
    ShowValues();
}

void HelmSetupPage::ColorPage::ShowValues()
{
    for (int n = 0; n < 3; ++n)
        m_values[static_cast<size_t>(n)].SetText(Format("%d", m_sliders[static_cast<size_t>(n)].Slider().Value()).c_str(),
                                                 true);
}

bool HelmSetupPage::ColorPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_schemes) {
        Invalidate();
        Saved(m_root.SetColorScheme(SchemeListBox::RowNumber(m_schemes.m_selected)));
        LoadScheme();
    } else if (code == NOTIFY_SELECTION_CHANGED && sender == &m_elements) {
        ShowElement();
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::ColorPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    const bool slider = std::any_of(m_sliders.begin(), m_sliders.end(),
                                    [sender](ArrowSliderBall& s) { return sender == &s.Slider(); });
    if (slider) {
        m_apply.SetVisible(true);
        const int32_t row = std::clamp<int32_t>(m_elements.m_selected, 0, ELEMENT_COUNT - 1);
        m_edited[static_cast<size_t>(row)] = static_cast<UiColor>(m_sliders[0].Slider().Value()) |
                                             static_cast<UiColor>(m_sliders[1].Slider().Value()) << 8 |
                                             static_cast<UiColor>(m_sliders[2].Slider().Value()) << 16;
        m_elements.Invalidate();
        ShowValues();
    } else if (sender == &m_apply) {
        const int32_t number = SchemeListBox::RowNumber(m_schemes.m_selected);
        if (!ColorSchemes::IsUserScheme(number) || !ColorSchemes::PassesLuminanceRule(m_edited)) {
            m_dialog.Printf("%s", REFUSED_TEXT);
            m_dialog.SetButton(0, DialogBall::ID_OK, "OK", COLOR_ACCENT);
            m_dialog.ShowPlain(this, -1, -1);
            return;
        }
        Saved(m_root.SetUserColorScheme(number, m_edited));
        LoadScheme();
    }
}

// --- NetworkPage -----------------------------------------------------------------------------

bool HelmSetupPage::NetworkPage::IsGen2() const
{
    return m_root.HardwareMode() == HelmBall::HW_GEN2 || m_root.HardwareMode() == HelmBall::HW_SIMULATE;
}

bool HelmSetupPage::NetworkPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Net", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    const int32_t w = Width(), h = Height();
    const bool gen2 = IsGen2();
    ok = m_lan1.Create(10, 10, w - 10, gen2 ? 180 : 250, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_lan1Heading, gen2 ? "Hv Static Network (LAN 1)" : "Hv Network", &m_lan1) && ok;
    ok = m_address.Create(ID_ADDRESS, "IP Address", 15, 10, 35, 220, COLOR_ACCENT, &m_lan1) && ok;
    ok = m_mask.Create(ID_MASK, "Subnet Mask", 15, 10, 95, 220, COLOR_ACCENT, &m_lan1) && ok;
    ok = m_default.Create(ID_DEFAULT, "Default", 245, 95, SKIN_NORMAL, COLOR_ACCENT, &m_lan1) && ok;
    ok = Label(m_notes[0], 330, 56, gen2 ? "Power off/on Hv Helm" : "Please restart Hv Helm", UiTheme::FONT_BOLD_12,
               &m_lan1) && ok;
    ok = Label(m_notes[1], 330, 68, "to use the new settings", UiTheme::FONT_BOLD_12, &m_lan1) && ok;
    m_notes[0].SetVisible(false);
    m_notes[1].SetVisible(false);
    if (gen2) {
        ok = m_warning.CreateImage(w - 70, 35, &m_root.Theme().GetImage(UiTheme::IMAGE_WARNING), COLOR_NONE,
                                   &m_lan1) && ok;
        m_warning.SetVisible(false);
        ok = m_lan2.Create(10, 190, w - 10, h - 190, COLOR_PANEL, BOTTOM, this) && ok;
        ok = Heading(m_lan2Heading, "Internet DHCP Connection (LAN 2)", &m_lan2) && ok;
        ok = Label(m_status, 10, 35, "-----------------------------------------------------------",
                   UiTheme::FONT_BOLD_12, &m_lan2) && ok;
        static constexpr const char* kCaptions[] = {"IP Address:", "Subnet Mask:", "Gateway:"};
        for (int n = 0; n < 3; ++n) {
            const size_t i = static_cast<size_t>(n);
            ok = Label(m_captions[i], 10, 65 + 25 * n, kCaptions[n], UiTheme::FONT_BOLD_12, &m_lan2) && ok;
            ok = Label(m_values[i], 125, 65 + 25 * n, "------------------------------------", UiTheme::FONT_BOLD_12,
                       &m_lan2) && ok;
        }
        ok = m_name.Create(ID_NAME, "Hv Helm Network Name", 15, 10, m_lan2.Height() - 80, 220, COLOR_ACCENT,
                           &m_lan2) && ok;
        ok = m_detect.Create(ID_DETECT, "Detect", m_lan2.Width() - 60, 30, SKIN_NORMAL, COLOR_ACCENT, &m_lan2) && ok;
        if (m_root.GetExtMode() == HelmBall::EXT_DEVELOP) {
            ok = m_adapter.Create(ID_ADAPTER, nullptr, w - 80, m_lan2.Height() - 85, SKIN_LARGE, COLOR_ACCENT,
                                  &m_lan2) && ok;
            m_adapter.SetTexts("Network", "Adapter", "Setup");
        }
    } else {
        ok = m_name.Create(ID_NAME, "Hv Helm Network Name", 15, 10, 155, 220, COLOR_ACCENT, &m_lan1) && ok;
        ok = m_restart.Create(ID_RESTART, nullptr, m_lan1.Width() - 90, 35, SKIN_LARGE, COLOR_ACCENT, &m_lan1) && ok;
        m_restart.SetTexts("Restart", "Hv Helm", nullptr);
        m_restart.SetColor(COLOR_ACCENT, 0x0000FF, 255);
        m_restart.SetVisible(false);
    }
    Refresh();
    return ok;
}

void HelmSetupPage::NetworkPage::ShowStored()
{
    m_notes[0].SetVisible(true);
    m_notes[1].SetVisible(true);
    if (IsGen2())
        m_warning.SetVisible(true);
    else
        m_restart.SetVisible(true);
}

void HelmSetupPage::NetworkPage::ShowLan2Values(bool show)
{
    for (int n = 0; n < 3; ++n) {
        m_captions[static_cast<size_t>(n)].SetVisible(show);
        m_values[static_cast<size_t>(n)].SetVisible(show);
    }
}

void HelmSetupPage::NetworkPage::Refresh()
{
    const std::string name = m_host.GetComputerName();
    const std::string address = m_host.GetLan1Address();
    const std::string mask = m_host.GetLan1Mask();
    m_name.SetText(name.c_str());
    m_address.SetText(address.c_str());
    m_mask.SetText(mask.c_str());
    m_nameValid = !name.empty();
    m_addressValid = !address.empty();
    m_maskValid = !mask.empty();
    if (!IsGen2() || m_notes[0].IsVisible())
        return;
    const SetupHost::Lan2State lan2 = m_host.GetLan2State();
    m_connected = lan2.connected;
    if (!lan2.connected) {
        m_status.SetText("LAN 2 Not Connected", true);
        m_status.SetColor(AMBER);
        ShowLan2Values(false);
        return;
    }
    m_values[0].SetText(lan2.address.c_str(), true);
    m_values[1].SetText(lan2.mask.c_str(), true);
    m_values[2].SetText(lan2.gateway.c_str(), true);
    ShowLan2Values(true);
    m_host.StartWebCheck();
    m_webShown = SetupHost::WEB_UNKNOWN;
    ShowWebState();
}

void HelmSetupPage::NetworkPage::ShowWebState()
{
    const SetupHost::WebState state = m_host.GetWebState();
    if (state == m_webShown)
        return;
    m_webShown = state;
    if (state == SetupHost::WEB_REACHABLE) {
        m_status.SetText("Connected. Hv Website Available", true);
        m_status.SetColor(WHITE);
    } else if (state == SetupHost::WEB_UNREACHABLE) {
        m_status.SetText("Connected. Hv Website Not Available", true);
        m_status.SetColor(AMBER);
    } else {
        m_status.SetText("Connected. Checking the Hv Website ...", true);
        m_status.SetColor(WHITE);
    }
}

bool HelmSetupPage::NetworkPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (IsGen2() && m_connected && !m_notes[0].IsVisible())
        ShowWebState();
    return SubPage::Tick(count, now);
}

bool HelmSetupPage::NetworkPage::StoreIPAddress()
{
    const bool stored = m_host.SetLan1Address(m_address.Text());
    if (stored)
        ShowStored();
    else
        ShowMessage(SetupText::IsHostAddress(SetupText::RemoveBlanks(m_address.Text())) ? SAVE_FAILED_TEXT
                                                                                        : INVALID_TEXT, true);
    Refresh();
    return stored;
}

bool HelmSetupPage::NetworkPage::StoreSubnetMask()
{
    const bool stored = m_host.SetLan1Mask(m_mask.Text());
    if (stored)
        ShowStored();
    else
        ShowMessage(SetupText::IsSubnetMask(SetupText::RemoveBlanks(m_mask.Text())) ? SAVE_FAILED_TEXT : INVALID_TEXT,
                    true);
    Refresh();
    return stored;
}

bool HelmSetupPage::NetworkPage::StoreComputerName()
{
    const bool stored = m_host.SetComputerName(m_name.Text());
    if (stored) {
        ShowStored();
        if (IsGen2()) {
            m_lan2Heading.SetVisible(false);
            m_status.SetVisible(false);
            m_values[0].SetVisible(false);
            m_detect.SetVisible(false);
        }
    } else {
        ShowMessage(SetupText::IsComputerName(SetupText::TrimRight(m_name.Text())) ? SAVE_FAILED_TEXT : INVALID_TEXT,
                    true);
    }
    Refresh();
    return stored;
}

bool HelmSetupPage::NetworkPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender) {
        if (sender == &m_address && m_addressValid)
            StoreIPAddress();
        else if (sender == &m_mask && m_maskValid)
            StoreSubnetMask();
        else if (sender == &m_name && m_nameValid)
            StoreComputerName();
        else
            return SubPage::Notify(code, sender, argument);
        return true;
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::NetworkPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    if (sender == &m_address && m_addressValid) {
        m_address.OpenNumerical(0, 70, m_root.Height() - 70, -1, -1);
        m_address.SetKeypadOwner(this);
    } else if (sender == &m_mask && m_maskValid) {
        m_mask.OpenNumerical(0, 70, m_root.Height() - 70, -1, -1);
        m_mask.SetKeypadOwner(this);
    } else if (sender == &m_name && m_nameValid) {
        m_name.OpenQwerty(0, m_root.Height(), -1, -1);
        m_name.SetKeypadOwner(this);
    } else if (sender == &m_default) {
        m_mask.SetText("255.255.255.0");
        StoreSubnetMask();
    } else if (sender == &m_restart) {
        m_host.RebootSystem();
    } else if (sender == &m_adapter && m_root.GetExtMode() == HelmBall::EXT_DEVELOP) {
        m_host.RunNetworkResetTool();
    } else if (sender == &m_detect) {
        Refresh();
    }
}
