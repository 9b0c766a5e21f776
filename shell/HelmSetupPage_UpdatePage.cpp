/*
 * Runs software updates of the Helm from a device, a shared folder or the web, and resets the
 * setup to defaults. A press leads to Ask, which remembers the action in m_pending; a Yes passes
 * it to RunPending, which does the reset directly or hands the fetching to a worker thread through
 * Start. Tick then follows the worker's atomic flags, drives the progress bar and the unpack
 * display, and calls Finish when the work is done. Finish either quits into the new program or
 * shows the error. While m_worker exists, OnPress ignores presses.
 */
#include "shell/HelmSetupPage.h"

#include "platform/posix/SysLog.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/ControllerUpdate.h"
#include "shell/HVH_UpdateBall.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "shell/HelmSetupPageParts.h"
#include "shell/SettingsAccess.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using namespace HelmSetupPageParts;

}  // namespace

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
        // Starts at 100 to cover done reaching total, and a zero total with data already moved. In
        // between the result rounds down: 999 of 1000 gives 99, so 100 appears only at the end.
        // The product needs 64 bits, since 50,000,000 * 100 no longer fits in 32.
        int32_t percent = 100;
        if (done == 0)
            percent = 0;
        else if (total != 0 && done < total)
            percent = static_cast<int32_t>(uint64_t(done) * 100 / total);
        // The UI thread is woken only when the whole percentage changes, not on each call.
        if (worker->percent.exchange(percent) != percent)
            worker->m_host.WakeMainWindow();
        return true;
    }
    // Worker thread.
    void SetUnpacking()
    {
        // The flag is set before the wake, so the tick that follows can see it.
        unpacking.store(true);
        m_host.WakeMainWindow();
    }
    void SetDone()
    {
        // Has to be the worker's last step, since `ok` and `message` must be complete by now.
        // Using m_host after the store is still valid, because the page joins the thread before it
        // deletes the worker.
        done.store(true);
        m_host.WakeMainWindow();
    }

    std::unique_ptr<ControllerUpdate> update;
    bool progress = false;
    // Must be joined before the Worker is destroyed: destroying a joinable std::thread ends the
    // program.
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
    // There is no cancel here, so destroying the page blocks until a running update has returned.
    // The worker can go only after that, since its thread uses it to the end.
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
    // Shares its place with m_deviceLeft. When Refresh hides the button because no device is
    // found, the plain frame image remains there.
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
    // The web button doubles as the answer for ids without a case.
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
        // The list may have shrunk since the last selection: with 2 devices left, a selection of 4
        // becomes 1. The upper bound is valid only because n is at least 1 here.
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
    // The box normally shows a shortened path, so its text must not be taken for the real one.
    // OnPress puts the full path in before editing, and Notify reads the box only after an edit.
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
    // Restores the shortened path when the keypad closes, also when nothing was edited.
    if (code == NOTIFY_KEYPAD_CLOSED) {
        Refresh();
        return true;
    }
    return SubPage::Notify(code, sender, argument);
}

void HelmSetupPage::UpdatePage::OnPress(UiBall* sender)
{
    // A live worker means an update is running, and a second one must not start beside it.
    if (!sender || m_worker)
        return;
    // With a dialog open, presses on the page's own controls are dropped and just the dialog's
    // answers count.
    if (IsDialogOpen()) {
        const int32_t answer = sender->GetId();
        if (answer != DialogBall::ID_YES && answer != DialogBall::ID_NO && answer != DialogBall::ID_OK)
            return;
        m_dialog.Detach();
        Invalidate();
        // The action is taken out and cleared before it runs, since RunPending can open the same
        // dialog again for an error. The OK of that message then finds nothing pending.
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
        // Stops at both ends without wrapping: with 3 devices and index 2, the next step gives 3
        // and is clamped back to 2. The std::max keeps the upper bound at 0 when there are no
        // devices.
        m_selected = std::clamp(m_selected + (sender == &m_deviceStep.FirstPart() ? -1 : 1), 0, std::max(0, n - 1));
        Refresh();
    } else if (sender == &m_detect) {
        m_pages.DiscoverDevices();
        m_pages.ReportStartupErrors();
        Refresh();
    } else if (sender == &m_path) {
        // Replaces the shortened path with the full one, so that the user edits, and Notify saves,
        // the real path.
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
    // The question goes in as an argument, because a percent sign in a label or path would
    // otherwise be read as a format.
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
        // The strings are copied into the lambda, so the worker thread needs nothing from m_root.
        // The disk is held as a bare pointer and has to stay valid until the worker ends.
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
            // Removes the Yes and No buttons that Ask left in the shared dialog.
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
        // Reloaded even when the deletion failed, so that the running program matches whatever
        // settings are stored now.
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
    // The text may belong to a temporary string of the caller, so it is used up here and not
    // handed to the worker.
    m_dialog.ClearButtons();
    m_dialog.Printf("%s", waitText);
    m_dialog.Show(&m_root, false, -1, -1);
    if (progress)
        m_dialog.SetProgress(0, false);
    m_shownPercent = 0;
    m_root.Invalidate(nullptr, true);

    m_worker = std::make_unique<Worker>(m_host);
    Worker* worker = m_worker.get();
    // Everything the thread reads is set before it starts; the std::thread constructor makes these
    // writes visible to it without a lock.
    worker->progress = progress;
    worker->update = std::make_unique<ControllerUpdate>(m_host.GetControllerRoot(), m_root.HardwareMode());
    const bool networkUp = m_host.GetLan2State().connected;   // read here: the host is the UI thread's
    worker->update->SetNetworkState([networkUp] { return networkUp; });
    // The bare pointer is enough, because the worker owns the update object that holds this hook.
    worker->update->SetUnpackHook([worker] { worker->SetUnpacking(); });
    worker->thread = std::thread([worker, work = std::move(work)] {
        worker->ok = work(*worker->update, *worker, worker->message);
        worker->SetDone();
    });
}

void HelmSetupPage::UpdatePage::WaitForWorker()
{
    // The joinable test lets this be called with no worker, or after the thread has already been
    // joined.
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
        // Created once, at the first tick that sees the flag, and attached to the topmost ball so
        // that it is not confined to this page. If the work is already done by then, Finish below
        // removes it in the same tick.
        if (m_worker->unpacking.load() && !m_display) {
            UiBall* top = this;
            while (top->GetParent())
                top = top->GetParent();
            m_display = std::make_unique<HVH_UpdateBall>();
            m_display->Init(top);
            m_display->SetText("Retrieving new Hv Helm software...");
            top->Invalidate();
        }
        // Comes last because Finish deletes m_worker, which the steps above still use.
        if (m_worker->done.load())
            Finish();
    }
    return SubPage::Tick(count, now);
}

void HelmSetupPage::UpdatePage::Finish()
{
    WaitForWorker();
    // The results are copied out first, as the reset below destroys the worker together with its
    // update object.
    const bool ok = m_worker->ok;
    const std::string message = m_worker->message;
    const std::string program = m_worker->update->UpdateProgramPath();
    m_worker.reset();
    CloseDisplay();
    if (ok) {
        // The waiting text stays over the page until the window closes.
        m_host.SetStartupShellUpdate();
        m_host.StopTouchTool();
        // The program path and the startup settings are handed over before the quit is requested.
        m_host.SetRestartPath(program);
        m_host.QuitApplication();
        return;
    }
    // On failure the waiting text has to be taken off the root before the dialog can carry the
    // error. An empty message just closes it.
    m_dialog.Detach();
    m_root.Invalidate();
    m_dialog.ClearButtons();
    if (!message.empty())
        ShowMessage(message.c_str(), true);
}

UiBall* HelmSetupPage::UpdatePage::UnpackDisplay() const
{
    // Null unless an unpack display is up. The page keeps ownership, and the pointer dies with
    // CloseDisplay.
    return m_display.get();
}

void HelmSetupPage::UpdatePage::CloseDisplay()
{
    if (!m_display)
        return;
    // The parent is fetched before detaching, because it must still be redrawn where the display
    // stood once that is gone.
    UiBall* parent = m_display->GetParent();
    m_display->Detach();
    m_display.reset();
    if (parent)
        parent->Invalidate();
}
