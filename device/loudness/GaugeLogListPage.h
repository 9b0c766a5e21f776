#pragma once
#include "device/pages/EngineLogPage.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The "Log" page of a loudness meter's text logs in the common log folder: the folder and device-id
// fields, the list of the device's text logs with its slider, Dump, Show Header and Delete, and
// while automatic retrieval is on the countdown, the last log's name and its header instead. The
// family names the logs and carries the dump. Work of other threads reaches the widgets only
// through OnUi, which the Tick runs.
class GaugeLogListPage : public EngineLogPage {
public:
    enum : int32_t {
        ID_FOLDER = 1000,
        ID_DEVICE_ID = 1001,
        ID_DUMP = 1002,
        ID_SHOW_HEADER = 1003,
        ID_DELETE = 1004,
        ID_SLIDER = 1005,
        ID_LIST = 1006,
    };
    static constexpr int HEADER_LINES = 16;
    static constexpr int32_t MAX_FOLDER_TEXT = 200;
    static constexpr int32_t MAX_DEVICE_ID_TEXT = 40;
    static constexpr int32_t ROW_HEIGHT = 25;

    // The stored text logs by name, one row each.
    class FileListBox : public ListBoxBall {
    public:
        std::string GetItemText(int32_t row) override;
        std::vector<std::string> m_names;   // UI thread
    };

    // The automatic face's caption of the countdown and where the countdown starts.
    struct Face {
        const char* nextCaption;
        int32_t nextValueX;
    };

    explicit GaugeLogListPage(const Face& face);
    ~GaugeLogListPage() override;

    // Adds the page under the caption "Log" and lays it out.
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // Re-reads the log folder's text logs of this device (any thread).
    void RefreshFileList();
    // UI thread: runs the work other threads queued; true when there was some. The Tick runs it,
    // and the device ball's pass while the page is hidden (RunPendingWork).
    bool RunUiWork();
    bool RunPendingWork() override { return RunUiWork(); }
    // UI thread: the folder and device-id texts, and the face by the automatic-retrieval switch.
    void RefreshFolder();

    std::vector<std::string> GetFileNames();
    std::string GetLastDumpPath();
    std::string GetTextFileName();
    // The device id text that names this page's text logs.
    std::string GetDeviceId();
    DialogBall& GetPageDialog() { return m_dialog; }
    ButtonBall& GetDumpButton() { return m_dump; }
    ButtonBall& GetShowHeaderButton() { return m_showHeader; }
    ButtonBall& GetDeleteButton() { return m_delete; }
    ArrowSliderBall& GetSlider() { return m_slider; }
    EditTextBall& GetFolderField() { return m_folderField; }
    EditTextBall& GetDeviceIdField() { return m_deviceIdField; }
    FileListBox& GetFileList() { return m_list; }
    const StaticBall& GetHeaderLine(int i) const { return m_headerLines[i < 0 || i >= HEADER_LINES ? 0 : i]; }
    const StaticBall& GetNextRetrievalValue() const { return m_nextValue; }
    const StaticBall& GetNextRetrievalLabel() const { return m_nextLabel; }

protected:
    // The common log folder, ending in "/" (empty when none is set).
    static std::string LogFolder();
    virtual uint32_t DeviceSerial() = 0;
    // The pattern of this device's text logs in the folder.
    virtual std::string LogFilePattern() = 0;
    // The next text log's name for `deviceId` among `existing` (ascending); empty when none is free.
    virtual std::string NewTextFileName(const std::string& deviceId, const std::vector<std::string>& existing) = 0;
    // UI thread: Yes to the dump question.
    virtual void StartConfirmedDump() = 0;

    // The next name from the last folder search, kept as the text file name; the device id
    // defaults to the serial number.
    std::string MakeTextFileName();
    void SetLastDumpPath(const std::string& path);
    // Widget work of another thread, queued for the UI thread's Tick.
    void OnUi(std::function<void()> work);
    // UI thread: keeps the automatic face up to date; false while automatic retrieval is off.
    bool FollowAutomaticFace();
    // The automatic face is refreshed on the next Tick (any thread).
    void RequestFolderRefresh() { m_refreshFolder.store(true); }
    void ShowPageMessage(const std::string& text, bool warning, int32_t first, int32_t second);
    // UI thread: the list from the last folder search, its last entry selected.
    void FillList();

    // The header of the text log at `path`, or why there is none; `shown` true when it is the header.
    static std::string ReadLogHeader(const std::string& path, bool& shown);

private:
    // UI thread: the header of a stored log in the page's dialog.
    void ShowLogHeader(const std::string& path);
    void ShowLastLogHeader();
    // UI thread: the stored log folder, shortened for display, in the folder field.
    void ShowFolder();

    const Face m_face;
    StaticBall m_title;
    PanelBall m_panel, m_listPanel;
    EditTextBall m_folderField, m_deviceIdField;
    ArrowSliderBall m_slider;
    FileListBox m_list;
    ButtonBall m_dump, m_showHeader, m_delete;
    StaticBall m_headerLines[HEADER_LINES];
    StaticBall m_nextLabel, m_nextValue, m_lastLabel, m_lastValue;
    DialogBall m_dialog;
    int16_t m_pendingAction = -1;   // UI thread: -1 none, 0 dump, 1 delete

    std::mutex m_dataLock;                 // the names and paths below, both threads
    std::vector<std::string> m_fileNames;  // the last folder search, ascending
    std::string m_deviceId;
    std::string m_textFileName;
    std::string m_lastDumpPath;

    std::atomic<bool> m_refreshFolder{false};
    std::mutex m_uiLock;
    std::vector<std::function<void()>> m_uiWork;   // guarded by m_uiLock
};
