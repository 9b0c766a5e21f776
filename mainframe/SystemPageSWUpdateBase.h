#pragma once
#include "mainframe/SystemPage.h"
#include "device/UploadStepRunner.h"
#include "device/UploadStates.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class DeviceBaseBall;
class HvcomSWUpload;
class SyncTask;

// The software upload of a frame and the fetch of its result log, shared by the "Update" and
// "Service" pages: an upload session on the frame's upload service, the files sent by the frame's
// synchronisation task over the file server, check, program, reset, reconnect and the result.
// The state word lives in the task (SyncTransfer::m_uploadState) so that the device ball's message
// dialog can move it; Tick advances it.
//
// Threads: the machine's decisions, messages and state changes are the UI thread's. Every service
// command and the wait for the link's upload mode run on the page's worker thread: Tick posts the
// step's blocking half there, then waits (returning at once) until it has finished and takes up
// its result on the UI thread. While a step runs the device ball's modal wait message stays up.
class SystemPage::SWUpdateBase : public FlipPageBall {
public:
    using UploadState = UploadStates::State;
    using enum UploadStates::State;
    enum UploadKind : uint8_t {
        KIND_FRAME = 0, KIND_DSP = 1, KIND_NET = 2, KIND_LATTICE = 3, KIND_TRELLIS = 4, KIND_CONTROL = 5, KIND_LOG = 6,
    };
    static constexpr int KINDS = 7;
    static constexpr int32_t ID_FOLDER = 1000;
    static constexpr uint32_t NET_REBOOT_MS = 20000;
    static constexpr uint32_t REBOOT_MS = 5000;
    static constexpr uint32_t RECONNECT_MS = 5000;
    static constexpr uint32_t USER_REBOOT_MS = 20000;
    static constexpr uint32_t USER_REBOOT_AFTER_OK_MS = 40000;
    static constexpr uint32_t CONTROL_FILE_MS = 10000;
    static constexpr uint32_t LOG_CHECK_MS = 40000;
    static constexpr uint32_t LOG_CHECK_REQUESTED_MS = 10000;
    static constexpr int LOG_SHOWN_BYTES = 512;
    static constexpr size_t FILE_NAME_MAX = 12;

    // One kind's file list: a panel, the list of 25-pixel rows and its scroll slider (id 1000).
    class FileSubPage : public FlipPageBall {
    public:
        class FileListBox : public ListBoxBall {
        public:
            std::string GetItemText(int32_t row) override;
            std::vector<std::string> m_names;   // shown rows
        };
        static constexpr int32_t ID_SLIDER = 1000;
        static constexpr int32_t ROW_HEIGHT = 25;

        bool Create(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Replaces the rows (an empty list gets one empty row) and sets the slider's range.
        void SetNames(const std::vector<std::string>& names);
        // The selected row's name; empty without rows or selection.
        std::string SelectedName() const;
        FileListBox& List() { return m_list; }

    private:
        PanelBall m_panel;
        ArrowSliderBall m_slider;
        FileListBox m_list;
    };

    static const char* KindName(int kind);
    static const char* StateName(int state);
    // The extension of the kind's update files on the edition (".CND", ".APK" ...); "" past the table.
    static const char* KindExtension(int kind, int32_t deviceType);
    // The operator's message for a file name the frame cannot take, or null.
    static const char* CheckFileName(const std::string& name);

    SWUpdateBase();
    ~SWUpdateBase() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // Yes of the page's question: an upload of the selected file of the current kind.
    void StartUpload();
    // The Get Log buttons: the frame's result log without an upload.
    void RequestLog();

    // The device ball's message dialog in its message mode: OK, Yes and No move the upload state.
    // True when `button` was one of them.
    static bool RouteMessageButton(DeviceBaseBall& device, SyncTask& task, int32_t button);

    int16_t GetUploadState();
    void SetUploadState(int16_t state);
    int GetKind() const { return m_kind; }
    void SetSelectedFile(const std::string& name) { m_selectedFile = name; }
    const std::string& GetSelectedFile() const { return m_selectedFile; }
    const std::string& GetResultLogPath() const { return m_resultLogPath; }
    bool IsServiceOpen() const { return m_service != nullptr; }
    // Waits for a running step, then closes the session; nothing of the task is used afterwards.
    void StopWork();
    // A step's blocking half is running on the worker thread.
    bool IsWorking() const { return m_steps.IsBusy(); }
    // Blocks until the worker's step has finished; the next Tick takes it up. For tests.
    void WaitForWorker() { m_steps.Wait(); }
    DialogBall& GetPageDialog() { return m_dialog; }
    EditTextBall& GetFolderField() { return m_folder; }

    // Re-reads what the page shows from the frame and the update folder.
    virtual void Refresh() {}
    // Shows list `index` alone.
    virtual void ShowSubPage(int index);
    // Fills the current kind's list from the update folder.
    void RefreshFileList();
    void SetKind(int kind);

protected:
    // What the "Update" and "Service" pages differ in: their tab, title, lists and buttons.
    struct FilePageLayout {
        const char* tab;
        const char* title;
        std::span<const char* const> listTabs;
        std::span<const int32_t> listTabYs;
        std::span<const int> listKinds;   // the kind each list shows
        int32_t firstListTabId;
        int32_t updateId;
        int32_t getLogId;
        int32_t getLogY;
    };
    // Makes the page with its panel, title, folder field, the lists and the "Update SW" and
    // "Get Log" buttons; `lists` are the derived page's, one per entry of the layout's lists.
    bool CreateFilePage(const FilePageLayout& layout, std::span<FileSubPage> lists, int32_t id, int32_t tabX,
                        int32_t tabY, const UiRect& rect, UiBall* parent);
    // The list that shows `kind`'s files.
    int ListOf(int kind) const;
    // The selected name in the current kind's list; empty without one.
    std::string SelectedFileName() const;
    // The folder field and the file list again, after the page's own checks.
    void RefreshFolder();
    // The folder field, the list tabs, the folder's edit and its keypad; true when handled.
    bool NotifyFilePage(UiNotify code, UiBall* sender, intptr_t argument);

    std::string UpdateFolder() const;
    // The update folder's files of `kind`, in ascending byte order.
    std::vector<std::string> FindFiles(int kind);
    // The folder field shows the stored update folder, shortened to fit.
    void ShowFolder();
    DeviceBaseBall* Device();
    SyncTask* Task();

    std::vector<std::string> m_found;   // the listed files' names, in list order
    bool m_refreshPending = true;
    std::string m_selectedFile;
    EditTextBall m_folder;
    uint8_t m_kind = KIND_FRAME;
    uint8_t m_logKind = KIND_LOG;
    DialogBall m_dialog;
    PanelBall m_panel;
    StaticBall m_title;
    ButtonBall m_update;
    ButtonBall m_getLog;
    std::span<FileSubPage> m_lists;    // the derived page's
    std::span<const int> m_listKinds;

private:
    // Results of the step running on the worker; the worker's until IsWorking() is false again.
    struct StepResult {
        bool ok = false;
        bool flag = false;
        int status = 0;
        int state = 0, fileType = 0, type = 0, percent = 0;
        bool reconnect = false;
        uint32_t deadline = 0;
        std::string text;
    };

    // Posts `work` to the worker; `then` runs on the UI thread at the first Tick after it ended.
    void Defer(std::function<void(StepResult&)> work, std::function<void(StepResult&)> then);
    // Opens an upload session on the worker, for an upload or for the result log alone; `started`
    // runs on the UI thread once the frame took the start, else the page fails with the text.
    void BeginSession(bool logOnly, const char* wait, std::function<void()> started, const char* startFailed,
                      const char* openFailed);
    void Step(uint32_t now);
    void Fail(const std::string& text);
    void EnterState(int16_t state);
    void Reconnect(uint32_t now);
    void AskForPowerCycle(uint32_t now);
    bool Passed(uint32_t deadline, uint32_t now) const;
    void ShowWait(const char* text);
    void ShowMessage(const std::string& text, bool warning, int32_t first = DialogBall::ID_OK, int32_t second = 0);

    // Worker thread.
    bool BeginUploadMode();
    void EndUploadMode();
    void CloseUploadService();
    void AbortUpload();
    void FinishUpload();
    bool OpenUploadService();
    bool CreateControlFileOnFrame();
    bool SendImageFileLength();
    bool StartFileTransfer(std::string& text);
    bool InitializeLogDownload(std::string& text);

    std::unique_ptr<HvcomSWUpload> m_service;   // the worker's while a step runs, else the UI thread's
    std::atomic<bool> m_uploadMode{false};
    uint32_t m_reconnectDeadline = 0;
    uint32_t m_userRebootDeadline = 0;
    uint32_t m_controlFileDeadline = 0;
    uint32_t m_logCheckDeadline = 0;
    uint8_t m_lastFileType = 0;
    bool m_logCheckStarted = false;
    bool m_logPresent = false;
    bool m_logRequested = false;
    bool m_logObtained = false;
    bool m_frameReset = false;
    std::string m_resultLogPath;
    uint8_t m_controlType = 0;
    uint32_t m_imageLength = 0;
    // Read by the worker's steps, written by the UI thread only while no step runs.
    std::string m_folderPath;
    int32_t m_deviceType = 0;
    SyncTask* m_task = nullptr;
    DeviceBaseBall* m_device = nullptr;

    StepResult m_result;
    UploadStepRunner m_steps;   // last: joined before the members its steps use go
};
