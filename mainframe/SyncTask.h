#pragma once
#include "comm/sync/LoggedCount.h"
#include "comm/sync/SyncBaseTask.h"
#include "comm/sysex/SysExParser.h"
#include "device/events/TimecodeSource.h"
#include "mainframe/FrameDirectory.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/FrameMirror.h"
#include "mainframe/FramePendingWrites.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/TimeStamp.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class DeviceBaseBall;
class FrameReportSink;
class HvcomMeter;
class HvcomMidi;

// The synchronisation task of one frame: the link over the frame's MIDI and meter services, the
// start-up request sequence, the polls of the live status groups, the meter selection and the
// frame's parameter mirror (FrameMirror for the values, the base's ParamMirror for the changed
// records and the painting snapshot).
//
// Threads: the task's own thread runs the link and holds the task mutex for each pass; the UI
// thread calls the locked operations; the services' receive and transmit tasks meet this one only
// in their rings. The link state and upload sub-state are atomic words the UI may read unlocked;
// everything else below is guarded by the task mutex unless its note says otherwise.
class SyncTask : public SyncBaseTask, private BeatRunner::Client {
public:
    enum ComState : int {
        COM_NONE = 0,
        COM_CONNECT = 1,
        COM_SIGN_ON = 2,
        COM_METER = 3,
        COM_RUNNING = 4,
        COM_UPLOAD = 5,
    };
    // Sub-states of COM_UPLOAD: 0 suspend asked, 1 suspended, 2 resume asked, 3 upload asked,
    // 4 meter service closed for the upload, 5 upload ended.
    enum UploadSubState : int {
        UPLOAD_SUSPEND = 0,
        UPLOAD_SUSPENDED = 1,
        UPLOAD_RESUME = 2,
        UPLOAD_BEGIN = 3,
        UPLOAD_READY = 4,
        UPLOAD_END = 5,
    };
    // What a caller waiting for the upload mode sees.
    enum UploadWait : int { UPLOAD_WAIT_PENDING = 0, UPLOAD_WAIT_READY = 1, UPLOAD_WAIT_FAILED = -1 };

    static constexpr int STAGE_DONE = 8;
    static constexpr int POLL_COUNTERS = 13;
    static constexpr uint32_t PASS_MS = 50;
    static constexpr uint32_t CONNECT_RETRY_MS = 5000;
    static constexpr uint32_t SIGN_ON_LIMIT_MS = 10000;
    static constexpr uint32_t METER_CONNECT_LIMIT_MS = 30000;
    static constexpr uint32_t CHECK_RETRY_MS = 1000;
    static constexpr uint32_t RESET_DELAY_MS = 500;
    static constexpr uint32_t STAGE_RETRY_MS = 10000;
    static constexpr uint32_t POLL_MS = 500;
    static constexpr uint32_t METER_REQUEST_MS = FrameMeterStore::REQUEST_REPEAT_MS;
    static constexpr uint32_t METER_DECAY_MS = 20;
    static constexpr uint32_t SYNC_RESET_MS = 2000;
    static constexpr uint32_t TRANSFER_STALL_MS = 20000;
    static constexpr uint16_t METER_TIMEOUT_MS = 10000;
    static constexpr uint16_t METER_TIMEOUT_RELOCKED_MS = 2000;
    static constexpr uint32_t REFRESH_HOLD_OFF_MS = 1000;
    static constexpr uint32_t UPLOAD_WAIT_LIMIT_MS = 10000;
    static constexpr int INPUT_CHUNK = 5000;   // bytes taken from one stream per pass
    // Presets per header request: the answers to a piece (about 5 KB of engine headers and info
    // texts) fit the MIDI service's receive ring; a whole bank's (about 20 KB) overflow it.
    static constexpr int HEADER_PIECE = 32;
    static constexpr int32_t STATUS_PULSE = 2000;
    // The host's hardware mode on the first-generation controller, which reaches no frame's file
    // server: there a file-server transfer ends at once as failed.
    static constexpr int32_t FIRST_GENERATION_CONTROLLER = 1;

    explicit SyncTask(DeviceBaseBall* owner);
    ~SyncTask() override;

    int Act() override;
    bool SendMidi(const uint8_t* bytes, int length) override;
    bool ReceiveMidi(uint8_t* buffer, int capacity, int& length) override;

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    bool PeekParamValue(uint8_t type, uint8_t group, int32_t id, int32_t& value) override;
    // The program's writes (mutex held) and texts (locked): sent, and kept over a block asked for before them.
    bool SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    void SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text) override;

    // UI thread. Neither waits: the caller polls PollUploadMode (or, off the UI thread, calls
    // WaitUploadMode) until the thread has closed the services.
    bool BeginUploadMode() override;
    bool EndUploadMode() override;
    bool SuspendLink();
    bool ResumeLink();
    // Any thread, no lock: READY once the services are closed; FAILED when the link is not in
    // upload mode, or UPLOAD_WAIT_LIMIT_MS after the request without the thread getting there.
    UploadWait PollUploadMode();
    // Not on the UI thread: PollUploadMode in 50 ms steps until it is no longer pending.
    bool WaitUploadMode();

    bool GetIpAddressText(char* buffer, int size) override;

    // The bank directories. GetBank: mutex held. The others lock.
    const BankInfo* GetBank(int type, int bank, int offset) override;
    bool CopyBankInfo(int type, int index, BankInfo& out) override;
    // True once a factory engine bank reported a category mask.
    bool HasBankCategories();
    // Mutex held: 'F' and, for a factory bank, 'C' for one piece of the index-th bank of the type.
    void RequestBankHeaders(int type, int index, int piece = 0);
    // Mutex held.
    void ClearBanks();

    // UI thread: bank transfers between a file of the bank folder and the frame while the link
    // runs. False when the name would leave the folder, a transfer exists or the file cannot be
    // opened; the transfer's progress and error text tell the rest.
    void SetBankFolder(const std::string& folder);
    bool DownloadBank(int type, int bank, const std::string& fileName);
    bool UploadBank(int type, const std::string& fileName, int bank);

    // Any thread, no lock: preset-command acknowledgements of recalls and the last one's result.
    uint32_t GetRecallAckCount() const { return GetPresetCommandReplyCount(); }
    uint8_t GetLastRecallResult() const { return m_lastRecallResult.load(); }
    uint32_t GetMeterChangeCount(int kind, int index) override;
    int32_t GetMeterValue(int kind, int index) override;
    void ResetMeterHolds() override;

    // Locked: the stage is done and no resync is pending.
    bool IsSynchronized();
    // Locked: both the control (MIDI) and the meter service exist (the link is set up).
    bool HasLinkServices();
    // Locked: counts interest in poll `index` (0..12) up or down (not below 0).
    void RequestPolling(int index, bool on);
    int32_t GetPollCount(int index);

    // Any thread, no lock.
    int GetComState() const { return m_comState.load(); }
    int GetUploadSubState() const { return m_uploadSub.load(); }
    uint32_t GetSceneRecallCount() const { return m_sceneRecallCount.load(); }
    // When meter data last came in, or the meter service was last logged on again (the link's clock).
    uint32_t GetLastMeterMs() const { return m_lastMeter.load(); }
    uint32_t GetMediaOperationCount() const { return m_mediaOperationCount.load(); }
    uint8_t GetMediaResultCode() const { return m_mediaResultCode.load(); }
    // A disk-service result shares the media result word (the message dialog reads either).
    void SetMediaResultCode(uint8_t code) { m_mediaResultCode.store(code); }
    uint8_t GetMediaProgress() const { return m_mediaProgress.load(); }
    // Locked.
    int GetStage();
    int32_t GetTimecode();
    // The frame's time code as a running clock; its own mutex, any thread.
    TimecodeSource& GetTimecodeClock() { return m_timecodeClock; }

    // Set by the owner before the thread starts (the sink) or from the UI thread (the setting).
    void SetReportSink(FrameReportSink* sink) { m_reports.store(sink); }
    void SetStickyClip(bool on) { m_stickyClip.store(on); }

    // The thread body's two halves, public so that tests can step them on a manual clock:
    // one pass of the link (takes and releases the mutex) and the wait that follows it.
    void RunPass();
    void WaitAfterPass();
    // Act's preparation (resync asked, timers and deadlines cleared).
    void BeginLink();

protected:
    void ParseSysExPresetData(const uint8_t* message, int length) override;
    void ParseSysExPresetHeader(const uint8_t* message, int length) override;
    void ParseSysExHeaderRangeEnd(const uint8_t* message, int length) override;
    void ParseSysExMediaStatus(const uint8_t* message, int length) override;
    void ParseSysExMediaResult(const uint8_t* message, int length) override;
    void ParseSysExBankInfo(const uint8_t* message, int length) override;
    void ParseSysExPresetText(const uint8_t* message, int length) override;
    void ParseSysExMeterData(const uint8_t* message, int length) override;
    void ParseSysExCmd55(const uint8_t* message, int length) override;
    void ParseSysExCmd56(const uint8_t* message, int length) override;

    // Upload sub-states 1 and 4: the file-server transfers of the upload pages, run on the task's
    // thread without the task mutex (only their results are stored under it).
    virtual void RunFileServerTransfer();
    void FtpUploadFiles();
    void FtpDownloadFiles();
    // Mutex held: the next step of a System Exclusive upload.
    void SendNextBlock();

private:
    // While the link runs, the shared runner makes the passes on its beats and at the host's fader
    // event, and takes the meter events; the thread sleeps until it is woken or handed back.
    // Answers whether it slept so.
    bool SleepOnSharedBeat();
    bool RunBeat() override;
    bool RunEvent() override;
    Event* BeatEvent() override { return m_beatEvent.load(); }
    Event* HurryEvent() override;
    // The meter event the running link waits on now, or null; mutex held.
    Event* MeterEventToWatch();
    // One meter event taken: its input read and the UI told.
    void TakeMeterEvent(uint32_t now);
    // What ends every wait: the re-log of a meter service gone silent and the last pass time.
    void EndWait(uint32_t now);

    // Why the runner gave the passes back: none (a wake from elsewhere: a pass at once), before a
    // pass it would not make (the thread makes it now), after a pass that left the running state
    // (the thread waits as after its own pass).
    enum Handback : uint8_t { HANDBACK_NONE, HANDBACK_BEFORE_PASS, HANDBACK_AFTER_PASS };
    std::atomic<uint8_t> m_handback{HANDBACK_NONE};
    std::atomic<Event*> m_beatEvent{nullptr};   // written by the pass that hands over or runs on the runner

    // Feeds a second stream's messages to the dispatcher.
    class StreamSink : public SysExParser::Sink {
    public:
        explicit StreamSink(SyncTask& task) : m_task(task) {}
        void OnSysEx(std::span<const uint8_t> message) override;
        void OnControlChange(uint8_t, uint8_t, uint8_t) override {}

    private:
        SyncTask& m_task;
    };

    bool Passed(uint32_t t) const { return TimeStamp(m_now).IsAfter(TimeStamp(t)); }
    bool Every(uint32_t& timer, uint32_t period);
    void DeclareRecords();
    // UI thread: the request that puts the link into upload mode, or the one that takes it out.
    bool EnterUploadMode(UploadSubState request);
    bool LeaveUploadMode(UploadSubState request);
    bool StepUploadMode();
    void CheckServiceSource();
    void StepLink();
    void ResetLink();
    void ReleaseServices();
    void StopServices();
    void PollGroups();
    void ReadMidiInput();
    void ReadAuxInput();
    void ProcessMeterInput();
    void RequestNextStage();
    // 'E' for the current data of a block type, noted so that its reply keeps later writes.
    void AskBlock(uint8_t type);
    void AdvanceStage();
    void SelectMeters();
    // One meter decay step, due every METER_DECAY_MS; what it moved reaches the meters on screen.
    void DecayMeters();
    void CheckTransfer();
    void StartSysExTransfer();
    bool IsSysExTransfer();
    void StoreTransferProgress();
    // A receive's current preset arrived or was reported empty: ask for the next or close.
    void ReceiveStep(int advance);
    // A send's current preset was stored or deleted on the frame: send the next or close.
    void SendStep();
    void ScanNextBank(int stage);
    void ScanReached(int stage, int type, const BankInfo& bank, int reach);
    static int PieceEnd(int presetCount, int piece);
    void ReceivePreset(const uint8_t* message, int length);
    // The end of a file-server transfer, under the mutex: counted, result 2 or 3, closed.
    void FinishFileServerTransfer(const char* failure);
    void CheckSyncErrors(bool forced);
    bool IsClockLocked();
    bool IsPowerEdition() const;
    void ReLogMeterService(uint32_t now);

    // Side effects of storing a value; false when the value is not to be stored.
    bool ApplySideEffects(uint8_t type, uint8_t group, int32_t id, int32_t value);
    void ClockLockChanged(int32_t before, int32_t value);
    void PowerStatusChanged(int32_t before, int32_t value);
    void PowerDisplayChanged(int32_t value);
    void CardInputChanged(int32_t before, int32_t value);
    void LowerWarningPower(bool pulseBoth);
    void LowerErrorPower(bool pulseBoth);
    void Pulse(int32_t kind);
    void MarkChanged(uint8_t type, uint8_t group, int32_t id);
    void FlagRecord(int record);
    // Marks the label record's ids whose character changed in any label group since `before`.
    void FlagLabels(const FrameMirror& before);
    bool WarningHolds() const;
    bool ErrorHolds() const;

    DeviceBaseBall* m_ball;
    std::atomic<FrameReportSink*> m_reports{nullptr};
    std::atomic<bool> m_stickyClip{false};

    // Task thread only.
    std::unique_ptr<HvcomMidi> m_midi;
    std::unique_ptr<HvcomMeter> m_meter;
    // The services' error counts as last logged by the running step.
    LoggedCount m_midiIllegalLogged;
    LoggedCount m_midiOverflowLogged;
    LoggedCount m_meterIllegalLogged;
    LoggedCount m_meterFullLogged;
    uint32_t m_serviceStamp = 0;
    bool m_haveServices = false;
    uint32_t m_now = 0;
    uint32_t m_nextAction = 0;   // "a": when the link step acts next
    uint32_t m_deadline = 0;     // "b": when a waiting link state gives up
    bool m_meterSeen = false;
    std::atomic<uint32_t> m_lastMeter{0};
    uint32_t m_lastPass = 0;
    uint32_t m_meterReconnect = 0;
    std::atomic<uint16_t> m_meterTimeout{METER_TIMEOUT_MS};   // also written by SetParamValue, under the mutex
    uint32_t m_passStart = 0;
    SysExParser m_auxParser;
    SysExParser m_meterParser;
    StreamSink m_streamSink{*this};
    uint8_t m_input[INPUT_CHUNK] = {};

    std::atomic<int> m_comState{COM_NONE};
    std::atomic<int> m_uploadSub{UPLOAD_SUSPENDED};
    std::atomic<uint32_t> m_uploadAsked{0};   // tick of the last upload-mode request

    // Guarded by the task mutex.
    FrameMirror m_frame;
    FramePendingWrites m_pendingWrites;
    FrameMeterStore m_meters;
    FrameDirectory m_directory;
    std::string m_bankFolder;
    int m_stage = 0;
    int m_stageCounter = 0;
    int m_scanPiece = 0;   // the piece of the scanned bank whose headers are asked for
    uint32_t m_requestTime = 0;
    int32_t m_poll[POLL_COUNTERS] = {};
    uint32_t m_clockPoll = 0;
    uint32_t m_powerPoll = 0;
    uint32_t m_cardPoll = 0;
    uint32_t m_gpiPoll = 0;
    uint32_t m_meterDecay = 0;
    uint32_t m_syncReset = 0;
    uint32_t m_transferActivity = 0;
    int32_t m_timecode = 0;
    uint32_t m_timecodeTime = 0;
    TimecodeSource m_timecodeClock;   // fed on the task's thread, read by the time-code page
    int32_t m_cardErrors = 0;
    int32_t m_noLock = 0;
    bool m_nonSync = false;
    int32_t m_warningPower = 0;
    int32_t m_errorPower = 0;
    bool m_mediaPresent = false;

    std::atomic<uint8_t> m_lastRecallResult{0};
    bool m_firstGeneration = false;   // the host's hardware mode, fixed at construction
    std::atomic<uint32_t> m_sceneRecallCount{0};
    std::atomic<uint32_t> m_mediaOperationCount{0};
    std::atomic<uint8_t> m_mediaResultCode{0};
    std::atomic<uint8_t> m_mediaProgress{0};
};
