#pragma once
#include "comm/sync/BankInfo.h"
#include "comm/sync/SyncBaseTask.h"
#include "platform/posix/TimeStamp.h"
#include "units/sysex_common/SysExMeterStore.h"
#include "units/sysex_common/SysExUnitRecord.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ComPortHost;
class DeviceBaseBall;

// The synchronisation task of a unit that speaks System Exclusive on a serial or HID port: the
// port link (claim, identity, presence), the request stages that fetch the edit presets, the bank
// directory and the preset headers, the polls, the parameter mirror over the raw preset images, the
// directory and the meter store. A family hands over its constant record and overrides the
// handlers where its rules differ.
//
// Threads: the task's thread holds the task mutex for its whole pass; the UI thread takes it in the
// locked operations. The link state, the port index, the counters and the meter change counts are
// read without it.
class SysExUnitTask : public SyncBaseTask {
public:
    static constexpr int RECEIVE_BUFFER = 5000;
    static constexpr int STAGE_SYNCHRONISED = 6;
    static constexpr int BANKS = 128;

    enum : int32_t { LINK_NO_PORT = 0, LINK_PORT = 1, LINK_IDENTITY = 2, LINK_LINKED = 3 };

    SysExUnitTask(DeviceBaseBall* ball, const SysExUnitRecord& record);
    ~SysExUnitTask() override;

    int Act() override;
    bool SendMidi(const uint8_t* bytes, int length) override;
    bool ReceiveMidi(uint8_t* buffer, int capacity, int& length) override;

    const BankInfo* GetBank(int type, int bank, int step) override;
    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    bool PeekParamValue(uint8_t type, uint8_t group, int32_t id, int32_t& value) override;
    bool CopyBankInfo(int type, int position, BankInfo& out) override;
    uint32_t GetMeterChangeCount(int kind, int index) override;
    int32_t GetMeterValue(int kind, int index) override;
    void ResetMeterHolds() override;

    // Locked: no resync pending and every stage done.
    bool IsSynchronized();
    // Any thread, no lock.
    void SetGpiVoltagePolling(bool on) { m_gpiPolling.store(on); }
    // The UI thread's copy of the "StickyClip" setting, read by the ballistics.
    void SetStickyClip(bool on) { m_stickyClip.store(on); }
    // The changed map `index` of the record (-1: none) for (type, group).
    int GetPresetImageIndex(uint8_t type, uint8_t group);

    int32_t GetLinkState() const { return m_linkState.load(); }
    int16_t GetPortIndex() const { return m_port.load(); }
    uint8_t GetLastPresetResult() const { return m_lastPresetResult.load(); }
    // Answers to store commands (0x2C of command 1, carried out or refused), read without the lock.
    uint32_t GetStoreReplyCount() const { return m_storeReplyCount.load(); }
    uint8_t GetMediaPercent() const { return GetMediaResult(1); }
    // The decay times of overload indicators 0 and 1, for the status reporter.
    uint32_t GetOverloadTime(int index) const { return m_meters.GetOverloadTime(index); }
    const SysExUnitRecord& GetRecord() const { return m_record; }

    // Task thread, mutex held (public for the tests and the fuzz target, which drive them directly).
    int32_t GetRequestStage() const { return m_stage; }
    int32_t GetStageItem() const { return m_stageItem; }
    const std::vector<BankInfo>& GetDirectory(int kind) const { return m_banks[kind == 1 ? 1 : 0]; }
    void SetNow(uint32_t now) { m_now.Set(now); }
    void SyncStep();
    void ClearBanks();
    void IssueRequest();
    void NextRequestStage();
    void RequestBankHeaders(int kind, int position);
    void ParseSysExPresetData(const uint8_t* message, int length) override;
    void ParseSysExPresetHeader(const uint8_t* message, int length) override;
    void ParseSysExHeaderRangeEnd(const uint8_t* message, int length) override;
    void ParseSysExMediaStatus(const uint8_t* message, int length) override;
    void ParseSysExMediaResult(const uint8_t* message, int length) override;
    void ParseSysExBankInfo(const uint8_t* message, int length) override;
    void ParseSysExMeterData(const uint8_t* message, int length) override;
    // The file's next message to the unit, with the task's unit byte and the next preset number;
    // a message that is not whole, or not a sound preset of this unit and kind, ends the transfer.
    // A raw transfer sends the file's next block instead.
    void SendNextBankFileMessage();
    // Task thread, mutex held: one step of the meter ballistics at the task's `now`; MeterTick runs
    // it when 20 ms passed since the last and the task is synchronised, or, `unlinked`, for every
    // 20 ms that passed (a few at most), so that the levels of a unit without a link fall.
    void RunMeterBallistics();
    void MeterTick(bool unlinked = false);
    void SetMeterTick(uint32_t tick) { m_lastTick.Set(tick); }

protected:
    // Hooks of the bank-file transfers, task thread with the mutex held: a transfer start was
    // taken once synchronised; a streamed preset (number not 0) arrived; the unit stored a preset.
    // The bank-file bodies: 'E' asks for the bank's presets, each streamed one is checked and
    // written whole; a file's messages go out one per store acknowledgement, renumbered.
    virtual void StartTransfer();
    virtual void OnStreamedPreset(const uint8_t* message, int length);
    virtual void OnPresetStored(int kind, int number);
    // A family's further fields of an engine header; `text` holds `length` decoded bytes.
    virtual void FillEngineHeader(PresetHeader& /*header*/, const uint8_t* /*text*/, int /*length*/) {}
    // The unit stored preset `number`: ask for its header (a family may ask for none).
    virtual void RequestStoredHeader(int kind, int number);
    // True when this media result makes the request stages run again.
    virtual bool MediaResultResyncs(int command, int result) const;
    // The selection the meter request asks for; a change sends the request at once.
    virtual uint8_t MeterSelection() { return 1; }

    void SetMeterValue(int kind, int index, int32_t value, uint32_t time) { m_meters.SetMeterValue(kind, index, value, time); }
    SysExMeterStore& Meters() { return m_meters; }
    uint32_t Now() const { return m_now.Value(); }
    DeviceBaseBall* Ball() const { return m_ball; }
    // The running transfer moved on by one preset or block: progress, then the next one or the end.
    void BankTransferStep();
    int HeaderLength(int kind) const;
    // A transfer made progress: its silence time-out starts again.
    void NoteTransferActivity() { m_transferActivity = m_now; }

private:
    void PollReceive();
    void ReleasePort();
    int ImageSize(int kind) const;
    bool IsRawKind(int kind) const;
    // The file's next block from the read position, zero-padded; the last one fixes the count.
    void SendNextRawBlock();
    void LinkStep();
    void FailLink();
    // Asks for the headers of presets first..first + count - 1, remembered until their range end.
    void AskHeaders(int kind, int first, int count);
    // Moves the header stage of `kind` on when `bank` is the bank it asked for.
    void AdvanceHeaderStage(int kind, int bank);
    BankInfo* FindBank(int kind, int bank);

    // The record's row that holds (type, group, id), or null; `group` is matched against the
    // current algorithm for a CURRENT_ALGORITHM row.
    const SysExImageRow* FindRow(uint8_t type, uint8_t group, int32_t id);
    int32_t CurrentAlgorithm();
    int32_t ReadRow(const SysExImageRow& row, int32_t id);
    void WriteRow(const SysExImageRow& row, int32_t id, int32_t value);
    uint8_t* Image(uint8_t type);
    const uint8_t* Image(uint8_t type) const;
    // After an edit preset arrived: the mirror takes every value of the image and every map of the
    // image's type is marked whole.
    void PublishImage(uint8_t type);
    void MarkLinkedParamsChanged(uint8_t type, uint8_t group, int32_t id);
    void StoreClockStatus(int32_t oldValue, int32_t newValue);
    static ComPortHost* Ports();

    const SysExUnitRecord& m_record;
    DeviceBaseBall* m_ball;   // owns the task and outlives it

    std::atomic<int16_t> m_port{-1};            // written by the task thread
    std::atomic<int32_t> m_linkState{LINK_NO_PORT};
    uint32_t m_portStamp = 0;                   // task thread
    TimeStamp m_nextTry;                        // task thread
    TimeStamp m_identityDeadline;               // task thread

    uint8_t m_receive[RECEIVE_BUFFER] = {};     // task thread
    std::vector<uint8_t> m_systemImage;         // guarded by the task mutex
    std::vector<uint8_t> m_engineImage;         // guarded by the task mutex
    std::vector<BankInfo> m_banks[2];           // guarded by the task mutex; by kind
    // The header requests not yet closed by a range end of their own range, newest last, each
    // with the headers that answered it: the unit may end an answer with one range end over all
    // it was asked for, which must not take back what the answer brought.
    struct HeaderAnswer {
        uint8_t kind = 0;
        int first = 0;
        int count = 0;
        std::vector<uint16_t> numbers;
    };
    static constexpr size_t OPEN_HEADER_REQUESTS = 8;
    std::vector<HeaderAnswer> m_headerAnswers;   // guarded by the task mutex
    SysExMeterStore m_meters;                   // see SysExMeterStore

    // Task thread, mutex held.
    int32_t m_stage = 0;
    int32_t m_stageItem = 0;
    TimeStamp m_now;
    TimeStamp m_lastTick;
    TimeStamp m_meterRequestTime;
    bool m_meterRequestSent = false;
    uint8_t m_meterSelection = 1;              // the selection last asked for
    TimeStamp m_clockPollTime;
    TimeStamp m_gpiPollTime;
    TimeStamp m_lastRequestTime;
    TimeStamp m_lastReceiveTime;
    TimeStamp m_transferActivity;

    std::atomic<bool> m_gpiPolling{false};
    std::atomic<bool> m_stickyClip{false};
    std::atomic<uint8_t> m_lastPresetResult{0};
    std::atomic<uint32_t> m_storeReplyCount{0};
};
