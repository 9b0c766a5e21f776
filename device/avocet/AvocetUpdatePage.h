#pragma once
#include "comm/upload/UploadInfo.h"
#include "device/UploadStepRunner.h"
#include "device/UploadStates.h"
#include "device/avocet/AvocetArchiveCheck.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AvocetSyncTask;
class DeviceBaseBall;
class HvcomHvMsgSWUpload;
class SyncBaseTask;

// The "Update" page of a newer unit's setup page: the firmware archives (".hva") of the common
// update folder, their file information, the firmware upload from the operator's Yes to the unit's
// reboot and the report of the old and new versions, and the fetch of the unit's "syslog.txt".
//
// The upload's state word lives in the unit's task (SyncTransfer::m_uploadState, apart from the
// link's own upload sub-state) so that the device ball's message dialog can move it; the page's
// Tick advances it, one step per tick. Every upload-service command and the wait for the link's
// upload mode run on the page's worker (UploadStepRunner); the decisions, dialogs and state changes
// are the UI thread's. The log fetch polls its transfer from the Tick, so the UI never blocks.
class AvocetUpdatePage : public FlipPageBall {
public:
    enum : int32_t { ID_FOLDER = 1000, ID_UPDATE = 1001, ID_SYSLOG = 1002, ID_FILE_INFO = 1003, ID_SLIDER = 1004,
                     ID_LIST = 1005 };
    using UploadState = UploadStates::State;
    using enum UploadStates::State;
    static constexpr uint32_t START_UP_MS = 5000;          // the reboot's wait before reconnecting
    static constexpr uint32_t RECONNECT_MS = 5000;
    static constexpr uint32_t RECONNECT_AGAIN_MS = 10000;
    static constexpr uint32_t GIVE_UP_MS = 10000;          // then the power-cycle question
    static constexpr uint32_t USER_RECONNECT_MS = 20000;   // after the operator's OK
    static constexpr uint32_t USER_GIVE_UP_MS = 40000;
    static constexpr int SYSLOG_POLLS = 100;
    static constexpr uint32_t SYSLOG_POLL_MS = 100;
    static constexpr uint32_t TRANSFER_END_POLL_MS = 10;
    static constexpr uint32_t TRANSFER_END_LIMIT_MS = 40000;
    static constexpr int32_t ROW_HEIGHT = 25;
    static constexpr int32_t P_SOFTWARE = 2004, P_BUILD = 2005, P_BOARD = 2012, P_ADDRESS = 595;
    static constexpr const char* NO_FILES = "<No files found>";

    // The archive names; a row without a name reads "<No files found>".
    class FileListBox : public ListBoxBall {
    public:
        std::string GetItemText(int32_t row) override;
        std::vector<std::string> m_names;
    };

    // What a family's page does its own way.
    struct Rules {
        int32_t folderChars;       // the folder field's longest text
        bool unitArchiveChecks;    // refuses factory presets to old software and old archives to AES boards
        bool ownMismatchText;      // records of two versions read "Software version mismatch", not the reader's text
        bool syslogDoneSymbol;     // the stored log's message carries the information symbol
        int32_t statusIds = 0;     // the unit's software words (2004, 2005, 2012) lie this far on
        uint32_t giveUpMs = GIVE_UP_MS;   // reconnecting this long after the reboot's wait, the power-cycle question
        bool rediscovers = true;   // a reconnect attempt runs a device discovery before it opens the service again
        bool listOwnFont = false;  // the file list in the list's normal font, not bold 14
        // The panel at (panelX, panelY), as large as the page less (panelWidthLess, panelHeightLess).
        int32_t panelX = 10, panelY = 10, panelWidthLess = 20, panelHeightLess = 20;
        // With unitArchiveChecks: the family's thresholds.
        AvocetArchiveCheck::UnitRules archiveRules = AvocetArchiveCheck::FOUR_ENGINE;
    };

    explicit AvocetUpdatePage(const Rules& rules);
    ~AvocetUpdatePage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // HandleUploadState: one step of the upload and one poll of the log fetch, then the base tick.
    bool Tick(uint32_t count, uint32_t now) override;

    // The device ball's message dialog: Yes and No of the confirmation, OK of an error, of the
    // power-cycle question and of the result. True when `button` was one of them.
    static bool RouteMessageButton(DeviceBaseBall& device, SyncBaseTask& task, int32_t button);
    static const char* StateName(int state);

    // The update folder's archives in case-insensitive order; one empty row when there are none.
    void RefreshFileList();
    // Waits for a running step, leaves the link's upload mode and closes the service; the device
    // ball's shutdown calls it before the task goes.
    void StopWork();
    // Button 1001: asks the device ball whether to update the unit with the selected archive.
    void ConfirmUpload();
    // Button 1003: the selected archive's file information in the page's dialog.
    void ShowFileInfo();
    // Button 1002: starts fetching the unit's "syslog.txt" into the update folder.
    void HandleSyslogFileTransfer();

    int16_t GetUploadState();
    const std::vector<std::string>& Names() const { return m_list.m_names; }
    FileListBox& List() { return m_list; }
    ArrowSliderBall& Slider() { return m_slider; }
    EditTextBall& Folder() { return m_folder; }
    DialogBall& GetPageDialog() { return m_dialog; }
    const std::string& SelectedFile() const { return m_selectedFile; }
    const UploadInfo& Before() const { return m_before; }
    const UploadInfo& After() const { return m_after; }
    bool IsUploadActive() const { return m_uploadActive.load(); }
    bool IsFetchingLog() const { return m_syslogPolls >= 0 || m_syslogStarting || m_syslogEnding; }
    bool IsServiceOpen() const { return m_service != nullptr; }
    // A step's worker half is running.
    bool IsWorking() const { return m_steps.IsBusy(); }
    // Blocks until the worker's half has ended; the next Tick takes it up. For tests.
    void WaitForWorker() { m_steps.Wait(); }

private:
    DeviceBaseBall* Device();
    AvocetSyncTask* Task();
    std::string UpdateFolder() const;
    // The unit's software word `id` (P_SOFTWARE, P_BUILD, P_BOARD) by the family's numbering.
    int32_t SoftwareWord(DeviceBaseBall& device, int32_t id) const;
    void ShowFolder();
    std::string SelectedName() const;

    // The archive of the selected file into m_archive: HVA_OK or the reader's status.
    uint32_t ReadArchiveInfo();
    // AvocetArchiveCheck against the unit's information read before the upload.
    uint32_t CheckArchive(std::string& text);
    // CheckArchive, then the transfer's start; 1 or a status with its text.
    uint32_t PrepareUpload(std::string& text);

    void Step(uint32_t now);
    void Reconnecting(uint32_t now);
    void EnterState(int16_t state);
    void Fail(const std::string& text);
    void ShowWaitText(const std::string& text);
    void ShowProgress(const std::string& text, int32_t percent);
    void ShowDeviceMessage(const std::string& text, bool warning);
    void ShowPageMessage(const std::string& text, int16_t symbol);
    std::string WithDeviceName(const char* format);
    static bool Passed(uint32_t deadline, uint32_t now);

    // Worker thread (or the UI thread while no step runs).
    bool EnterUploadMode();
    void LeaveUploadMode();
    void CloseUploadService();
    void AbortUpload();
    void FinishUpload();

    void PollSyslog(uint32_t now);
    // Leaves the upload mode; a fetch that did not store its file is first cancelled and its file removed.
    void EndSyslog(bool stored);
    // Worker thread (or the UI thread while no step runs): the running fetch cancelled, its file
    // removed, then the link leaves the upload mode.
    void CancelSyslog();

    const Rules m_rules;
    PanelBall m_panel;
    StaticBall m_title;
    EditTextBall m_folder;
    ButtonBall m_update, m_fileInfo, m_syslog;
    ArrowSliderBall m_slider;
    FileListBox m_list;
    DialogBall m_dialog;

    std::string m_selectedFile;
    AvocetArchiveCheck::Archive m_archive;
    // The worker's while a step runs, else the UI thread's.
    std::unique_ptr<HvcomHvMsgSWUpload> m_service;
    std::atomic<bool> m_uploadActive{false};
    UploadInfo m_before, m_after;
    int64_t m_fileSize = 0;
    uint32_t m_reconnectDeadline = 0;
    uint32_t m_giveUpDeadline = 0;
    // A step's results: the worker's while it runs, then read by its UI half.
    bool m_stepOk = false;
    std::string m_stepText;
    uint32_t m_stepDeadline = 0;
    DeviceBaseBall* m_device = nullptr;   // found at the first use; owns the page's ancestors
    std::atomic<AvocetSyncTask*> m_task{nullptr};   // the device's; set on the UI thread, read by the worker's steps

    // The log fetch: -1 idle, else the polls made.
    int m_syslogPolls = -1;
    bool m_syslogStarting = false;   // waiting for the link's upload mode on the worker
    uint32_t m_syslogNextPoll = 0;
    std::string m_syslogName;
    // The worker's while it ends a fetch, else the UI thread's.
    std::string m_syslogPath;
    bool m_syslogClaimed = false;   // the fetch created the file of its name
    bool m_syslogEnding = false;    // the worker cancels the fetch and removes its file

    UploadStepRunner m_steps;   // last: joined before the members its steps use go
};
