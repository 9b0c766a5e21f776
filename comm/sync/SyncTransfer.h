#pragma once
#include "platform/posix/TimeStamp.h"
#include "ui/UiFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The one file transfer a synchronisation task carries at a time: a bank streamed from the device
// into a file, a bank file streamed to the device, a software image uploaded to the device or a
// named file downloaded from it. The start operations open and check the files and record what is
// to be moved; the family's thread moves the data in its passes and ends the transfer with
// CloseTransfer or AbortTransfer.
//
// Threads: the start operations run on the UI thread without the task mutex. They refuse while a
// direction flag is set and set it last (release), after every other field is recorded; the
// family's thread acts only on a transfer whose flag it has seen (acquire), and from then on owns
// the fields until it ends the transfer. The error text has a lock of its own; the upload state,
// percent and flag are the update pages' and are atomic.
class SyncTransfer {
public:
    static constexpr int BANK_FILE_MAX = 500000;
    static constexpr int IMAGE_CHECK_BYTES = 65536;
    static constexpr int TARGET_NAME_SIZE = 20;      // 19 characters and a zero
    static constexpr uint8_t TYPE_FILE = 255;        // software image or named file
    static constexpr int PRESETS_PER_BANK = 128;
    static constexpr int UNKNOWN_BANK_COUNT = 8;

    SyncTransfer() = default;
    ~SyncTransfer();
    SyncTransfer(const SyncTransfer&) = delete;
    SyncTransfer& operator=(const SyncTransfer&) = delete;

    // Bank transfers: nothing happens while a transfer is active; failures end in AbortTransfer.
    // A receive writes `path` + ".tmp" and renames it over `path` when it closes, so an aborted
    // receive leaves the former file as it was.
    void StartReceiveToFile(int type, int first, int count, const char* path, bool binary);
    void StartSendFromFile(int type, const char* path, int first, int count, bool noLimit);
    // Software image (and its control file) from `folder`. `size` gets the image's size; `message`
    // the reason of a failure. The whole image is held in the send buffer, whose length is its size.
    bool StartFileUpload(int deviceType, int kind, const char* target, const char* folder, const char* applicationName,
                         const char* controlName, int64_t& size, std::string& message);
    bool StartFileDownload(const char* target, const char* remoteApplication, const char* remoteControl,
                           std::string& message);
    // The file the family's thread writes a named-file download into, so that an abort removes it.
    void SetDownloadFile(const char* path);

    // Ends the transfer normally. A receive's file is renamed into place; when that fails the
    // transfer ends as failed instead ("Could not write to file").
    void CloseTransfer();
    // Ends a receive normally that brought nothing to keep: its file is removed, not renamed into place.
    void CloseTransferWithoutFile();
    // Ends it as failed: stores the message, progress -1, removes a partly received file.
    void AbortTransfer(const char* message);
    std::string GetUploadErrorText() const;

    // Reads at most `size` bytes of a small file into `buffer`, zero-terminated within it; false
    // only when the file cannot be opened.
    static bool ReadTextFile(const char* path, char* buffer, int size);
    // The image checks of an upload: null when `data` (the first bytes of the image, at least
    // IMAGE_CHECK_BYTES of them) passes for the device type and kind, else the message.
    static const char* CheckImage(int deviceType, int kind, const uint8_t* data, int size, bool develop);
    // "folder" + "/" + "name" with exactly one separator; the name alone when the folder is empty.
    static std::string JoinPath(const char* folder, const char* name);

    // The "DEVELOP" utility mode: kind 0 images of the frames pass with any frame word.
    void SetDevelopMode(bool on) { m_develop.store(on); }

    bool IsReceiving() const { return m_receiving.load(std::memory_order_acquire) != 0; }
    bool IsSending() const { return m_sending.load(std::memory_order_acquire) != 0; }
    bool IsActive() const { return IsReceiving() || IsSending(); }

    // The family's thread, while the transfer is active.
    uint8_t GetType() const { return m_type; }
    void SetType(uint8_t type) { m_type = type; }
    uint16_t GetFirst() const { return m_first; }
    uint16_t GetCount() const { return m_count; }
    void SetCount(uint16_t count) { m_count = count; }
    uint16_t GetCurrent() const { return m_current; }
    void SetCurrent(uint16_t current) { m_current = current; }
    uint8_t GetFileKind() const { return m_fileKind; }
    UiFile& GetFile() { return m_file; }
    const uint8_t* GetSendData() const { return m_sendBuffer.get(); }
    int64_t GetSendLength() const { return m_sendLength; }
    int64_t GetSendPosition() const { return m_sendPosition; }
    void SetSendPosition(int64_t position) { m_sendPosition = position; }
    TimeStamp GetStartTime() const { return m_startTime; }
    const std::string& GetApplicationPath() const { return m_applicationPath; }
    const std::string& GetControlPath() const { return m_controlPath; }
    const std::string& GetRemoteApplication() const { return m_remoteApplication; }
    const std::string& GetRemoteControl() const { return m_remoteControl; }
    const char* GetTargetName() const { return m_target; }

    int16_t GetProgress() const { return m_progress.load(); }
    void SetProgress(int16_t progress) { m_progress.store(progress); }
    // 0, 1: cleared when an upload or download starts, set by the family; 2: the started byte,
    // set when any transfer starts and cleared by the family's thread when it takes the transfer.
    uint8_t GetResult(int i) const { return (i >= 0 && i < 3) ? m_result[i].load() : 0; }
    void SetResult(int i, uint8_t value)
    {
        if (i >= 0 && i < 3)
            m_result[i].store(value);
    }

    // The update pages' words.
    std::atomic<int16_t> m_uploadState{0};
    std::atomic<uint16_t> m_uploadPercent{101};   // 101: none yet
    std::atomic<uint8_t> m_uploadFlag{0};
    // The loudness-log page's words: its transfer state (101 idle) and the device's last build percent.
    std::atomic<int16_t> m_gaugeLogState{101};
    std::atomic<uint8_t> m_gaugeLogProgress{0};

private:
    void Begin(int type, int first, int count);
    void SetError(const char* message);
    void ReleaseSendBuffer();
    // The receive file is closed and renamed or removed: the transfer now reads as ended.
    void EndReceiving();
    // The image's bytes into a new buffer of its whole size; the message of a failure or null.
    const char* ReadImage(const std::string& path, int64_t& size);

    std::atomic<uint8_t> m_receiving{0};
    std::atomic<uint8_t> m_sending{0};
    std::atomic<bool> m_develop{false};

    // Recorded by a start operation before its flag, then the family thread's.
    uint8_t m_type = 0;
    uint16_t m_first = 0;
    uint16_t m_count = 0;
    uint16_t m_current = 0;
    uint8_t m_fileKind = 0;
    UiFile m_file;
    std::string m_receivePath;   // the file a receive writes; removed when the receive is aborted
    std::string m_finalPath;     // where a bank receive's file is renamed to when it closes
    std::unique_ptr<uint8_t[]> m_sendBuffer;
    int64_t m_sendLength = 0;
    int64_t m_sendPosition = 0;
    TimeStamp m_startTime;
    std::string m_applicationPath;
    std::string m_controlPath;
    std::string m_remoteApplication;
    std::string m_remoteControl;
    char m_target[TARGET_NAME_SIZE] = {};

    std::atomic<int16_t> m_progress{0};
    std::atomic<uint8_t> m_result[3] = {0, 0, 0};

    mutable std::mutex m_errorLock;
    std::string m_errorText;   // guarded by m_errorLock
};
