#pragma once
#include "comm/sync/FaderAssignment.h"
#include "comm/sync/FaderFrame.h"
#include "comm/sync/FaderState.h"
#include "comm/sync/JoystickAssign.h"
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"
#include "comm/sync/ParamAddress.h"
#include "comm/sync/ParamMirror.h"
#include "comm/sysex/SysEx.h"
#include "comm/sysex/SysExParser.h"
#include "comm/sync/SyncDirectory.h"
#include "comm/sync/SyncTransfer.h"
#include "platform/posix/ITask.h"
#include "platform/posix/Mutex.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class BankInfo;
class PresetHeader;
class SyncOwner;
class SyncHost;

// The per-device link and parameter mirror. Each device family derives its task and supplies the
// thread body, the link (SendMidi/ReceiveMidi), its groups in the parameter mirror (GetMirror,
// before Start) and the handlers of incoming messages; the base supplies the mirror's values and
// changes, the System Exclusive builders, parser and dispatcher, the change path, and the mirror of
// the controller's faders and the MIDI joystick.
//
// One mutex guards the changed marks, the meters, the directories, the current fader assignments
// and the joystick assignment, and every write of a value. The task's thread holds it for its whole
// pass; the UI thread takes it in the operations named ...Locked and in the other locked operations
// below, and reads mirror values without it (PeekParamValue).
// Lock order: this mutex may be held while the root's fader and joystick calls take their locks.
class SyncBaseTask : public ITask, private SysExParser::Sink {
public:
    // A fader mask with every fader's bit.
    static constexpr uint16_t ALL_FADERS = 0xFFFF;

    explicit SyncBaseTask(SyncOwner* owner);
    ~SyncBaseTask() override;

    // 1..3: the family's thread body and link.
    int Act() override { return 0; }
    virtual bool SendMidi(const uint8_t* bytes, int length);
    virtual bool ReceiveMidi(uint8_t* buffer, int capacity, int& length);

    // 4..7: directory (the family's) and mirror. Values are signed 32-bit. The base's mirror
    // operations work on GetMirror(); a family that keeps values of its own overrides
    // GetParamValue and SetParamValue (and PeekParamValue when it holds some values in both).
    virtual const BankInfo* GetBank(int type, int bank, int step);
    // Mutex held: 0 for a parameter the mirror does not hold.
    virtual int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id);
    // Mutex held: stores the value, marks the parameter (and those depending on it) changed and
    // raises the refresh request.
    virtual void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // Any thread, no lock: the mirror's value; false when the mirror does not hold the parameter,
    // so that the caller takes the locked path (GetParamValueLocked).
    virtual bool PeekParamValue(uint8_t type, uint8_t group, int32_t id, int32_t& value);
    virtual bool SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value);

    // 21..37.
    virtual bool BeginUploadMode();
    virtual bool EndUploadMode();
    virtual bool SendCmdS(int a, int32_t value);   // locked
    virtual bool SendCmdT(int a, int32_t value);   // locked
    virtual bool GetIpAddressText(char* buffer, int size);
    virtual bool CopyBankInfo(int type, int position, BankInfo& out);
    // Locked: one character per parameter (its value's low byte) for ids first..min(last, 255),
    // up to the first zero.
    virtual std::string GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId);
    // Caller holds the mutex. Nothing when the value is already there; else store, send, and
    // reposition the faders of `faderMask` that show the parameter.
    virtual void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value, uint16_t faderMask);
    // The operator's change: ChangeParamValue under the mutex with all faders.
    virtual void ChangeParamValueLocked(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // Locked: stores the text's characters (0 past its end) as ids first..min(last, 255), then sends it.
    virtual void SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text);
    virtual uint32_t GetMeterChangeCount(int kind, int index);
    virtual int32_t GetMeterValue(int kind, int index);
    virtual void ResetMeterHolds();

    // Bank directory queries (locked; SyncDirectory) and the one file transfer (SyncTransfer).
    virtual bool GetPresetHeader(int type, int bank, int index, PresetHeader& out)
    {
        return SyncDirectory::GetPresetHeader(*this, type, bank, index, out);
    }
    virtual bool IsBankFilteredOut(int type, int bank, std::span<const uint8_t> filter)
    {
        return SyncDirectory::IsBankFilteredOut(*this, type, bank, filter);
    }
    virtual bool StartFileUpload(int deviceType, int kind, const char* target, const char* folder,
                                 const char* applicationName, const char* controlName, int64_t& size, std::string& message)
    {
        return m_transfer.StartFileUpload(deviceType, kind, target, folder, applicationName, controlName, size, message);
    }
    virtual bool StartFileDownload(const char* target, const char* remoteApplication, const char* remoteControl,
                                   std::string& message)
    {
        return m_transfer.StartFileDownload(target, remoteApplication, remoteControl, message);
    }
    bool GetBankInfo(int type, int number, int step, BankInfo& out)
    {
        return SyncDirectory::GetBankInfo(*this, type, number, step, out);
    }
    bool GetPresetHeaderByNumber(int type, int number, int offset, BankInfo& bank, PresetHeader& header)
    {
        return SyncDirectory::GetPresetHeaderByNumber(*this, type, number, offset, bank, header);
    }
    bool IsRangeFilteredOut(int type, int first, int count, std::span<const uint8_t> filter)
    {
        return SyncDirectory::IsRangeFilteredOut(*this, type, first, count, filter);
    }
    void DownloadBankToFile(int type, int bank, const char* path)
    {
        const int count = SyncDirectory::GetBankPresetCount(*this, type, bank, SyncTransfer::UNKNOWN_BANK_COUNT);
        m_transfer.StartReceiveToFile(type, bank * SyncTransfer::PRESETS_PER_BANK + 1, count, path, true);
    }
    void UploadBankFromFile(int type, const char* path, int bank)
    {
        const int count = SyncDirectory::GetBankPresetCount(*this, type, bank, SyncTransfer::UNKNOWN_BANK_COUNT);
        m_transfer.StartSendFromFile(type, path, bank * SyncTransfer::PRESETS_PER_BANK + 1, count, false);
    }
    SyncTransfer& GetTransfer() { return m_transfer; }

    Mutex& GetMutex() { return m_mutex; }
    SyncOwner* GetOwner() const { return m_owner; }
    SysEx::Address GetSysExAddress() const { return { m_unit, m_model }; }
    uint8_t GetModelByte() const { return m_model; }
    uint8_t GetUnitByte() const { return m_unit; }

    int32_t GetParamValueLocked(uint8_t type, uint8_t group, int32_t id);
    // Locked: replaces `out` with the parameters marked changed since the last take (ascending
    // type, group and id) and clears their marks.
    void TakeParamChanges(std::vector<ParamAddress>& out);
    // Locked: the same changes a marked word at a time (ParamMirror::TakeChangedWords).
    void TakeParamChangedWords(std::vector<ParamMirror::ChangedWord>& out);
    ParamMirror& GetMirror() { return m_mirror; }

    // Any thread: parameters changed and the UI thread should distribute them.
    void RequestParamRefresh() { m_refreshRequested.store(true, std::memory_order_relaxed); }
    // The family's thread, after it has let go of the mutex: passes a raised refresh request to
    // the root (SyncHost::PostParamRefresh) and lowers it; false when none was raised.
    bool PostParamRefresh();
    // The family's thread: lowers a raised refresh request without passing it on; true when one was raised.
    bool DropParamRefresh() { return m_refreshRequested.exchange(false); }
    // The family's thread, once a pass: a link state other than the last one seen raises a
    // refresh, so that the pages showing the link hear of it without polling.
    void NoteLinkState(int state)
    {
        if (state == m_linkStateSeen)
            return;
        m_linkStateSeen = state;
        RequestParamRefresh();
    }

    // Locked senders.
    void RequestResync() { m_resync.store(1); }
    bool IsResyncPending() const { return m_resync.load() != 0; }
    bool PresetCommand(int type, int preset, int command, int value);
    bool MediaCommand(int a, int type, int command, int value, const char* name, int length);

    // Builders: the caller holds the mutex. Each returns what SendMidi returned.
    bool SendBankInfoRequest(int type, int bank);
    bool SendPresetDataRequest(int type, int first, int count);
    bool SendPresetHeaderRequest(int type, int first, int count, int32_t valueA, int32_t valueB);
    bool SendCmdC(int type, int first, int count);
    bool SendCmdO(int a);
    bool SendParamRequest(int type, int group, int32_t firstId, int count);
    bool SendMeterRequest(uint32_t mask);
    bool SendBankData(int type, int preset, const uint8_t* data, int length);
    bool SendParamMessage(uint8_t type, uint8_t group, int32_t id, int32_t value);
    bool SendParamTextMessage(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text);
    bool SendPresetCommand(int type, int preset, int command, int value);
    bool SendMediaCommand(int a, int type, int command, int value, const char* name, int length);
    bool SendCmdSMessage(int a, int32_t value);
    bool SendCmdTMessage(int a, int32_t value);

    // Decoders. UnpackSysExBinary writes `count` bytes to dst only when size and checksum hold.
    static bool UnpackSysExBinary(uint8_t* dst, int count, const uint8_t* src, int srcLength);
    static int32_t GetSysExParamValue(const uint8_t* message, int length, int index);

    // Task thread, mutex held: feeds received bytes through the parser; complete System Exclusive
    // messages go to DispatchSysEx, Control Changes to the joystick.
    void ParseMidi(const uint8_t* bytes, int count);
    void DispatchSysEx(const uint8_t* message, int length);

    // Fader mirror (fader 0..5). See the notes beside the members for which thread calls what.
    void SetFaderAssign(int fader, const FaderAssignment& assign);   // UI thread, no lock
    void ApplyFaderAssigns();                                        // UI thread, locked
    void RefreshFaders();                                            // UI thread, locked
    void UpdateFaders(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, uint16_t faderMask);  // mutex held
    // Task thread, mutex held, once a pass: takes the controller's fader report (moved faders
    // become parameter changes), then puts every parameter fader whose value changed in any other
    // way since it was last placed (a recall, a read reply, a dump) where its value now is.
    void PollFaders();
    bool GetFaderValue(int fader, int32_t& value);                   // UI thread, no lock
    void SetFaderValue(int fader, int32_t value);                    // UI thread, no lock
    bool GetFaderTouch(int fader, bool& touched);                    // UI thread, no lock
    int GetFaderPosition(uint8_t type, uint8_t group, int32_t id);   // mutex held
    FaderAssignment GetFaderAssign(int fader);                       // locked

    static int ScaleToFaderPosition(int32_t value, int32_t a, int32_t b);
    static int32_t ScaleFromFaderPosition(int position, int32_t a, int32_t b);
    static int32_t ScaleFromJoystick(int position, int32_t a, int32_t b);
    // A joystick controller value 0..127 as a position: 64 -> 0, 127 -> 32767, 0 and 1 -> -32767.
    static int16_t JoystickPositionFromController(uint8_t value);

    // Joystick. Only index 0 exists; null clears the assignment.
    void SetJoystickAssign(int index, const JoystickAssign* assign);   // locked
    JoystickAssign GetJoystickAssignCopy();                             // locked
    void RefreshJoystickSetup();                                        // task thread
    void PollJoystick();                                                // task thread, mutex held
    uint32_t GetJoystickActiveMask() const { return m_joyActive; }      // task thread
    JoystickState GetJoystickStateCopy() const { return m_joyState; }   // task thread

    // Request bookkeeping read by the families' pages.
    uint32_t GetBankDirChangeCount() const { return m_bankDirChangeCount.load(); }
    uint32_t GetPresetHeaderChangeCount() const { return m_presetHeaderChangeCount.load(); }
    uint32_t GetPresetCommandReplyCount() const { return m_presetCommandReplyCount.load(); }
    uint32_t GetFinishedTransferCount() const { return m_finishedTransferCount.load(); }
    bool IsAccessDenied() const { return m_accessDenied.load() != 0; }
    uint8_t GetMediaResult(int i) const { return (i == 0 || i == 1) ? m_mediaResult[i].load() : 0; }

protected:
    // Set by the family's constructor.
    void SetSysExAddress(uint8_t unit, uint8_t model)
    {
        m_unit = unit;
        m_model = model;
    }
    // The family's thread: true once after RequestResync.
    bool TakeResync() { return m_resync.exchange(0) != 0; }

    // 8..20: handlers of incoming System Exclusive messages, task thread with the mutex held.
    // `message` is F0 .. F7 inclusive and `length` its byte count (at least 7).
    virtual void ParseSysExPresetData(const uint8_t* message, int length);
    virtual void ParseSysExPresetHeader(const uint8_t* message, int length);
    virtual void ParseSysExHeaderRangeEnd(const uint8_t* message, int length);
    virtual void ParseSysExMediaStatus(const uint8_t* message, int length);
    virtual void ParseSysExMediaResult(const uint8_t* message, int length);
    virtual void ParseSysExCmd2E(const uint8_t* message, int length);
    virtual void ParseSysExBankInfo(const uint8_t* message, int length);
    virtual void ParseSysExPresetText(const uint8_t* message, int length);
    virtual void ParseSysExCmd2F(const uint8_t* message, int length);
    virtual void ParseSysExParamData(const uint8_t* message, int length);
    virtual void ParseSysExMeterData(const uint8_t* message, int length);
    virtual void ParseSysExCmd55(const uint8_t* message, int length);
    virtual void ParseSysExCmd56(const uint8_t* message, int length);

    // Families' request bookkeeping.
    std::atomic<uint32_t> m_bankDirChangeCount{0};
    std::atomic<uint32_t> m_presetHeaderChangeCount{0};
    std::atomic<uint32_t> m_presetCommandReplyCount{0};
    std::atomic<uint32_t> m_finishedTransferCount{0};
    std::atomic<uint8_t> m_accessDenied{0};
    std::atomic<uint8_t> m_mediaResult[2] = {0, 0};   // cleared by MediaCommand, set by the family

private:
    void OnSysEx(std::span<const uint8_t> message) override;
    void OnControlChange(uint8_t channel, uint8_t controller, uint8_t value) override;
    void PublishJoystick();
    // Puts a device-parameter fader where its value is (window faders: centre, middle position).
    void PositionFader(int fader, FaderFrame& frame);
    // PollFaders' two steps.
    void TakeFaderReport(const FaderState& state);
    void FollowFaderValues();
    void MoveFaders(const FaderFrame& frame);

    SyncOwner* m_owner;   // the device ball; outlives the task

    FaderAssignment m_faderAssign[FADER_COUNT];    // current; guarded by m_mutex
    FaderAssignment m_faderPending[FADER_COUNT];   // UI thread
    std::atomic<uint16_t> m_pendingMask{0};         // UI thread sets, ApplyFaderAssigns clears
    std::atomic<uint8_t> m_faderMoved[FADER_COUNT] = {};     // set by PollFaders, cleared by GetFaderValue
    std::atomic<int32_t> m_faderValue[FADER_COUNT] = {};     // non-parameter faders' values
    int32_t m_windowCentre[FADER_COUNT] = {};                 // guarded by m_mutex
    // Guarded by m_mutex: the value a parameter fader was last placed at or moved to by the operator.
    int32_t m_faderShownValue[FADER_COUNT] = {};
    std::atomic<uint8_t> m_faderTouchChanged[FADER_COUNT] = {};  // set by PollFaders, cleared by GetFaderTouch
    std::atomic<uint8_t> m_faderTouched[FADER_COUNT] = {};

    uint32_t m_joyActive = 0;       // task thread; bit 0: the setup applies to this device
    JoystickSetup m_joySetup;       // task thread
    JoystickState m_joyState;       // task thread
    uint32_t m_joySetupCount = 0;   // task thread; the root's setup change count last seen
    JoystickAssign m_joyAssign;     // guarded by m_mutex

    Mutex m_mutex;
    ParamMirror m_mirror;   // values: see ParamMirror; marks guarded by m_mutex
    std::atomic<bool> m_refreshRequested{false};   // raised by SetParamValue, lowered by PostParamRefresh
    int m_linkStateSeen = -1;   // the family's thread
    uint8_t m_model = 0;   // set by the family's constructor, read-only afterwards
    uint8_t m_unit = 0;
    std::atomic<uint8_t> m_resync{0};

    SysExParser m_parser;   // task thread
    SyncTransfer m_transfer;   // see SyncTransfer for which thread owns what
};
