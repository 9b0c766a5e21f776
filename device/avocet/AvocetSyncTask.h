#pragma once
#include "comm/sync/LoggedCount.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/avocet/AvocetPacedSends.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/TimeStamp.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class DeviceBaseBall;
class HvcomHvMsg;
class HvcomHvMsgMeter;

// The synchronisation task of the newer units: one HvMsg control link over TCP and one HvMsg meter
// link over UDP, walked through the link states below by the task's own thread. Received words are
// gathered into two fixed read buffers, cut into messages and dispatched by command id; the
// families override the handlers, the request sequence and the periodic work (Process).
//
// Threads: the task's thread holds the task mutex for each pass, so every handler and Process run
// under it. The UI thread takes it in the public locked operations. File transfers run on the task's
// thread outside the mutex; only their result is stored under it.
class AvocetSyncTask : public SyncBaseTask, private BeatRunner::Client {
public:
    // m_ComState.
    enum ComState : int32_t {
        COMSTATE_NONE = 0,
        COMSTATE_CONNECT = 1,
        COMSTATE_WAITINGHVMSG = 2,
        COMSTATE_WAITINGMETER = 3,
        COMSTATE_RUNNING = 4,
        COMSTATE_UPLOAD = 5,
    };
    // The upload sub-state, meaningful in COMSTATE_UPLOAD.
    enum UploadState : int32_t {
        UPLOAD_ENTERING = 0,        // services still open, to be closed
        UPLOAD_CLOSED = 1,          // services closed, transfers run
        UPLOAD_RECONNECT = 2,       // reconnect from COMSTATE_CONNECT
        UPLOAD_ENTERING_LIVE = 3,   // control link kept, meter to be logged off
        UPLOAD_LIVE = 4,            // meter logged off, transfers and Process run
        UPLOAD_LEAVING = 5,         // meter to be re-established, then COMSTATE_RUNNING
    };
    // Transfer status (second result byte of the transfer).
    enum : uint8_t { TRANSFER_RUNNING = 1, TRANSFER_DONE = 2, TRANSFER_FAILED = 3 };

    static constexpr uint32_t HVMSG_READ_BUF_ITEMS = 5000;
    static constexpr uint32_t HVMSGMETER_READ_BUF_ITEMS = 5000;
    static constexpr uint32_t HVMSG_MAX_ITEMS = 399;   // one frame's words; no message is longer
    static constexpr uint32_t HVMSG_CMD_LIMIT = 32;    // control command ids are below it
    static constexpr uint32_t HVMSG_METER_CMD = 8;

    static constexpr uint32_t CONNECT_RETRY_MS = 5000;
    static constexpr uint32_t CHECK_RETRY_MS = 1000;
    static constexpr uint32_t SIGN_ON_LIMIT_MS = 10000;
    static constexpr uint32_t METER_LINK_LIMIT_MS = 30000;
    static constexpr uint32_t RESTART_DELAY_MS = 500;
    static constexpr uint32_t METER_DEADLINE_MS = 10000;
    static constexpr uint32_t RUNNING_WAIT_MS = 30;
    static constexpr uint32_t IDLE_WAIT_MS = 100;
    static constexpr uint32_t UPLOAD_POLL_MS = 50;
    static constexpr uint32_t DOWNLOAD_RETRY_PAUSE_MS = 1000;
    static constexpr int DOWNLOAD_RETRIES = 1;
    // A preset transfer that moves nothing for this long ends as failed with PRESET_TIMEOUT_TEXT.
    static constexpr uint32_t PRESET_STALL_MS = 10000;
    static constexpr const char* PRESET_TIMEOUT_TEXT = "Preset transmission timed out";
    static constexpr int TRANSFER_NAME_MAX = 511;
    static constexpr int PRESET_NAME_MAX = 31;   // characters; a zero follows
    static constexpr int PARAM_STRING_MAX_PARAMS = 64;
    static constexpr uint32_t ERROR_ACCESS_DENIED = 5;
    static constexpr int32_t FIRST_GENERATION_CONTROLLER = 1;   // the host's hardware mode

    // The thread is started by the device ball.
    explicit AvocetSyncTask(DeviceBaseBall* ball);
    ~AvocetSyncTask() override;

    int Act() override;

    // Families' operations, with their neutral base behaviour.
    virtual void Process() {}
    // A pass without a running link (mutex held): what the meters showed falls, as it does when
    // they stop coming on a running link.
    virtual void OfflinePass() {}
    virtual void SetMeterValue(int type, int index, int32_t value);
    virtual void ParseHvMsgCmdRspRead(std::span<const uint32_t> message);
    virtual void ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message);
    virtual void ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message);
    virtual void ParseHvMsgMeterCmd(std::span<const uint32_t> message);
    virtual void ParseHvMsgCmdProgramReport(std::span<const uint32_t> message);
    virtual void ParseHvMsgCmdShortTermOver(std::span<const uint32_t> message);
    virtual void RequestStage() {}
    virtual bool IsRequestDone() { return false; }
    virtual bool IsSynchronized() { return false; }
    virtual bool CopyPresetBankInfo(int type, int index, AvocetBankInfo& out);
    // The type under which the directory (CopyDirectory) files a library preset type's banks.
    virtual int DirectoryTypeOf(int type) { return type; }
    virtual bool CopyPresetHeader(int type, int bank, int index, AvocetPresetHeader& out);
    virtual bool IsPresetRangeEmpty(int bank, int type, int first, int count);
    virtual void UIPresetCommand(int type, int id, int number, int command);
    virtual void UIBankCommand(int bank, int type, int number, int command, const char* name);
    virtual int GetPresetsPerBank() { return 0; }
    // Mutex held: stores the text in the character parameters first..last and sends it.
    virtual void SendParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text);
    virtual int32_t GetStatusParamId() { return 0; }

    // Task thread, mutex held: dispatch of one whole message by its command id.
    void ParseHvMsgCmd(std::span<const uint32_t> message);
    // Task thread, mutex held: cut the read buffers into messages; incomplete ones wait.
    void ParseHvMsgData();
    void ParseHvMsgMeterData();

    // SyncBaseTask.
    bool BeginUploadMode() override { return EnterUploadMode(); }
    bool EndUploadMode() override { return AcknowledgeUpload(); }
    bool GetIpAddressText(char* buffer, int size) override;
    bool IsBankFilteredOut(int, int, std::span<const uint8_t>) override { return true; }
    bool StartFileDownload(const char* target, const char* remoteName, const char* localPath,
                           std::string& message) override
    {
        return StartDownload(0, target, remoteName, localPath, message);
    }
    // Locked: four characters per parameter, least significant byte first, up to the first zero;
    // at most PARAM_STRING_MAX_PARAMS parameters.
    std::string GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId) override;
    // Locked SendParamString.
    void SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text) override;

    // Locked: a copy of the banks and presets the unit reported, for the library pages.
    void CopyDirectory(AvocetPresetDirectory& out);

    // Upload mode; UI thread. The Enter operations wait (without the mutex) until the thread took over.
    bool EnterUploadMode();
    // EnterUploadMode without the wait, for a caller that polls UploadModeReady from its tick:
    // 1 the thread took over, 0 not yet, -1 it cannot (no thread or the mode was left).
    void RequestUploadMode();
    int UploadModeReady();
    bool EnterFirmwareUploadMode();
    bool WaitUploadState();
    bool AcknowledgeUpload();
    bool SetUploadWaitState();

    // File transfers over the unit's file-transfer service; UI thread. They run on the task's thread
    // in upload sub-states 1 and 4. False with the refusal in `message`. A preset transfer (a bank
    // file) that moves nothing for PRESET_STALL_MS from its start or its last progress ends as
    // failed with PRESET_TIMEOUT_TEXT; a received file is then not left behind.
    bool StartDownload(int, const char* address, const char* remoteName, const char* localPath, std::string& message,
                       bool preset = false);
    bool StartUpload(int, const char* address, const char* remoteName, const char* localPath, int64_t* size,
                     std::string& message, bool preset = false);
    // Any thread: the running transfer ends at its next step, failed; a download's partial file goes.
    void CancelTransfer() { m_xferCancel.store(true); }
    // Any thread: a started transfer has not ended yet.
    bool IsTransferring() const { return m_xferReceiving.load() != 0 || m_xferSending.load() != 0; }

protected:
    // Task thread, mutex held, from the running link's periodic step: a preset transfer the thread
    // has not taken up (it moves files only in the upload mode) ends as failed with
    // PRESET_TIMEOUT_TEXT once PRESET_STALL_MS have passed since its start.
    void EndWaitingPresetTransfer();

public:

    // Senders; mutex held (recursive, so a UI caller may hold it too). Dropped silently while the
    // control service is missing or not connected. While paced messages wait, a message goes
    // behind them (AvocetPacedSends).
    void SendHvMsg(const uint32_t* words, int count);
    // As SendHvMsg for one of a start-up stage's reads: it leaves PACE_MS after the paced one
    // before it, from the link's own pass, so the unit has the pause between them that it needs
    // while neither the caller nor the shared beat waits.
    void SendHvMsgPaced(const uint32_t* words, int count);
    void RequestPresetHeader(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void SendPresetRecall(int32_t type, int32_t id, int32_t bank, int32_t number, int32_t flag);
    void SendPresetStore(int32_t type, int32_t id, int32_t bank, int32_t number, int32_t flag);
    void SendPresetDelete(int32_t type, int32_t id, int32_t bank, int32_t number);
    // The name is cut to PRESET_NAME_MAX characters.
    void SendPresetNameCmd(int32_t type, int32_t id, int32_t bank, int32_t number, const char* name);
    void SendPresetCmdBankCmd(int32_t type, int32_t id, int32_t number, int32_t command);

    // UI thread, without the mutex: UIBankCommand (bank, type, 0, command), then waits on the tick
    // up to BANK_REPLY_POLLS x BANK_REPLY_POLL_MS for the reply. True for result 0; otherwise false
    // with the warning in `message` (`typeName`, `commandName` name the unit and the command).
    bool RunBankCommand(int bank, int type, int command, const char* typeName, const char* commandName,
                        std::string& message);
    static constexpr int BANK_REPLY_POLLS = 150;
    static constexpr uint32_t BANK_REPLY_POLL_MS = 100;

    // A text a unit sends four characters to a word, the first in the least significant byte: the
    // `words` words from `firstWord` on, cut at the first zero, at the field's end and at the
    // message's end.
    static std::string CopyText(std::span<const uint32_t> message, size_t firstWord, size_t words);

    // Locked: the control service exists, so the link is being set up; a unit without a meter
    // service runs on its control link alone.
    bool HasLinkServices();

    // State read by the pages; any thread.
    int32_t GetComState() const { return m_ComState.load(); }
    int32_t GetUploadState() const { return m_uploadState.load(); }
    int32_t GetBankCmdReplyCount() const { return m_bankCmdReplyCount.load(); }
    int32_t GetBankCmdResult() const { return m_bankCmdResult.load(); }
    bool IsBankListChanged() const { return m_bankListChanged.load() != 0; }
    void ClearBankListChanged() { m_bankListChanged.store(0); }
    uint8_t GetPresetReplyResult(int i) const { return (i >= 0 && i < 4) ? m_presetReplyResult[i].load() : 0; }
    uint8_t GetTransferStatus() { return GetTransfer().GetResult(1); }
    uint16_t GetRetrievalError() const { return m_retrievalError.load(); }
    bool IsVersionConflict() const { return m_versionConflict.load() != 0; }
    // Any thread: how many readings have ended (done, failed, or stopped by a version conflict).
    // A ball shows each reading's messages once, whether or not it saw the reading run.
    uint32_t GetReadingsEnded() const { return m_readingsEnded.load(); }
    uint32_t GetMeterDeadline() const { return m_meterDeadline.load(); }

protected:
    // Mutex held: file a reply 17 or 18 in the directory and count the change (the base parsers
    // do only this; a family that parses more calls them too). False when the reply was not filed.
    bool FileBankReply(std::span<const uint32_t> message);
    bool FilePresetReply(std::span<const uint32_t> message);
    // Mutex held: a reply 18 that says the preset is empty drops its header, counted.
    bool RemovePresetReply(std::span<const uint32_t> message);
    void ClearDirectory();
    const AvocetPresetDirectory& Directory() const { return m_directory; }   // mutex held

    // Mutex held.
    void ResetSyncState();
    void CloseServices();
    void SetComState(int32_t state) { m_ComState.store(state); }
    bool ReadHvMsgItems();
    bool ReadHvMsgMeterItems();
    void DrainHvMsgData();
    void DrainHvMsgMeterData();
    // The family's meter start: the meter link must deliver within METER_DEADLINE_MS of the pass.
    void StartMeterDeadline() { m_meterDeadline.store(m_passTime + METER_DEADLINE_MS); }

    // Mutex held: appends words to a read buffer as the services' readers do; answers how many fit.
    // The buffer keeps unread words at its front when it would run past its end.
    uint32_t AppendHvMsgWords(std::span<const uint32_t> words);
    uint32_t AppendHvMsgMeterWords(std::span<const uint32_t> words);

    HvcomHvMsg* ControlService() { return m_hvmsg.get(); }      // mutex held
    HvcomHvMsgMeter* MeterService() { return m_meter.get(); }   // mutex held
    DeviceBaseBall* GetBall() const { return m_ball; }
    uint32_t GetPassTime() const { return m_passTime; }

    std::atomic<uint8_t> m_versionConflict{0};
    std::atomic<uint16_t> m_retrievalError{0};
    std::atomic<uint32_t> m_readingsEnded{0};
    int32_t m_requestStage = 0;        // mutex held
    int32_t m_requestStep = 0;         // mutex held
    int32_t m_requestRetryCount = 0;   // mutex held
    uint32_t m_meterHoldTime = 0;      // mutex held
    uint32_t m_passTime = 0;           // mutex held; the tick at the start of the pass
    std::atomic<uint8_t> m_meterRefresh{0};

private:
    // One of the two read buffers: a linear accumulation buffer that starts again at its front
    // whenever it has been consumed completely.
    struct ReadBuffer {
        uint32_t words[HVMSG_READ_BUF_ITEMS] = {};
        uint32_t indexWr = 0;
        uint32_t indexRd = 0;
    };
    static uint32_t Append(ReadBuffer& buffer, std::span<const uint32_t> words);
    template <class Service>
    bool ReadItems(Service* service, ReadBuffer& buffer);
    // Cuts `buffer`; `meter` picks the header test, the handler and the log texts.
    void ParseBuffer(ReadBuffer& buffer, bool meter);

    void ParsePresetReply(std::span<const uint32_t> message);
    void ParseBankReply(std::span<const uint32_t> message);

    // While the link runs, the shared runner makes the passes on its beats and at the host's fader
    // event; the thread sleeps until it is woken or handed back. Answers whether it slept so
    // (false: the runner could not take the passes).
    bool SleepOnSharedBeat();
    bool RunBeat() override;
    Event* HurryEvent() override;   // the host's fader event, or null
    // Lowers the refresh flags of a pass and tells the UI (meters also move without a running
    // link: their levels fall).
    void PostPassRefresh();
    // Mutex held: sends the paced messages that are due (drops them all once the link is gone).
    void SendDuePaced();
    void SendOrQueue(const uint32_t* words, int count, bool paced);
    // Hands a message to the HvMsg service; notes where a paced one (or one behind it) is queued.
    void HandOver(const uint32_t* words, int count);
    // Starts the pause after the last paced message once the service has written it.
    void NotePacedWrite();
    // Task thread, without the mutex: while paced messages wait, sleeps until the first is due
    // (or the thread is woken) and answers true; false at once when none waits.
    bool WaitForPacedSend(bool running);

    // Act's steps; mutex held. `next` and `limit` live across passes.
    void UploadPass(uint32_t& next, bool& transferDue);
    void TakeOverServices(uint32_t& next);
    void ConnectPass(uint32_t& next, uint32_t& limit);
    void WaitingHvMsgPass(uint32_t& next, uint32_t& limit);
    void WaitingMeterPass(uint32_t& next, uint32_t& limit);
    void RunningPass(uint32_t& next);
    void Restart(uint32_t& next);
    void DisconnectServices();
    void LogOnMeter(const char* reestablished, const char* reconnected, const char* failed);
    int ConnectionIndex();
    bool IsAfter(uint32_t time) const { return TimeStamp(m_passTime).IsAfter(TimeStamp(time)); }

    // Transfers: task thread, without the mutex; the result is stored under it.
    void ServiceStreamRequest();
    uint8_t SendStreamUpload();
    uint8_t SendStreamDownload();
    // The file-transfer session's watch of a preset transfer (see StartDownload): false once it
    // moved nothing for PRESET_STALL_MS on the task's clock.
    bool PresetTransferMoving(uint64_t moved);
    // Ends the running transfer as failed: with PRESET_TIMEOUT_TEXT when the watch stopped it.
    void AbortStream(const char* text);
    // A refusal: the message through the transfer's error text and `message`; false.
    bool Refuse(const char* text, std::string& message);
    // A refused start with no transfer running: also reports the status "failed".
    bool RefuseStart(const char* text, std::string& message);

    DeviceBaseBall* m_ball;   // owns the task; outlives it
    bool m_firstGenerationController = false;   // fixed at construction: no file transfers

    std::unique_ptr<HvcomHvMsg> m_hvmsg;        // mutex held
    std::unique_ptr<HvcomHvMsgMeter> m_meter;   // mutex held
    // The services' error counts as last logged by the running pass (mutex held).
    LoggedCount m_hvmsgIllegalLogged;
    LoggedCount m_hvmsgOverflowLogged;
    LoggedCount m_meterIllegalLogged;
    LoggedCount m_meterFullLogged;
    uint32_t m_ShrikeComAssignment = 0;         // task thread
    // Act's times across passes: the task thread's, or the runner's while it makes the passes.
    uint32_t m_next = 0;
    uint32_t m_limit = 0;
    // Why the runner gave the passes back: none (a wake from elsewhere: a pass at once), before a
    // pass it would not make (the thread makes it now), after a pass that left the running state
    // (the thread waits as after its own pass).
    // (and paced messages wait: the thread makes the passes that send them).
    enum Handback : uint8_t { HANDBACK_NONE, HANDBACK_BEFORE_PASS, HANDBACK_AFTER_PASS, HANDBACK_PACED };
    std::atomic<uint8_t> m_handback{HANDBACK_NONE};
    std::atomic<int32_t> m_ComState{COMSTATE_NONE};   // written under the mutex; read without it
    std::atomic<int32_t> m_uploadState{UPLOAD_ENTERING};

    AvocetPresetDirectory m_directory;   // mutex held
    AvocetPacedSends m_paced;            // mutex held
    uint32_t m_pacedTo = 0;              // mutex held; the HvMsg queue position after the last paced message
    ReadBuffer m_hvMsgRead;      // mutex held
    ReadBuffer m_hvMsgMeterRead; // mutex held

    std::atomic<int32_t> m_bankCmdReplyCount{0};
    std::atomic<int32_t> m_bankCmdResult{0};
    std::atomic<uint8_t> m_bankListChanged{0};
    std::atomic<uint8_t> m_presetReplyResult[4] = {0, 0, 0, 0};
    std::atomic<uint32_t> m_meterDeadline{0};   // 0: none

    // The transfer record: written by a start operation before its direction flag (release), then
    // the task thread's until the flag is cleared.
    std::atomic<uint8_t> m_xferReceiving{0};
    std::atomic<uint8_t> m_xferSending{0};
    std::atomic<bool> m_xferCancel{false};   // set by the UI thread, cleared by the next start
    std::string m_xferSource;
    std::string m_xferDestination;
    std::string m_xferAddress;
    uint32_t m_xferStartTime = 0;
    bool m_xferPreset = false;      // a bank file: watched for progress
    uint64_t m_xferMoved = 0;       // task thread: the bytes the session's request had moved
    uint32_t m_xferActivity = 0;    // task thread: when they last changed
    bool m_xferStalled = false;     // task thread: the watch ended the transfer
};
