#pragma once
#include "comm/sync/FaderAssignment.h"
#include "comm/sync/ParamAddress.h"
#include "comm/sync/SyncOwner.h"
#include "device/DeviceServices.h"
#include "device/widgets/FaderField.h"
#include "device/events/Timecode.h"
#include "platform/posix/Mutex.h"
#include "ui/UiBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/StaticBall.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AlgoBall;
class EventRKey;
class Font;
class Param;
class ParamDirtyMap;
class ParamField;
class ParamGroupBase;
class SyncBaseTask;
struct RecallEvent;

// The base of every device user interface: one ball (widget id 12) per open device slot, made by
// the slot rebuild through the family's factory. It holds the device's identity, copies of its
// network services or its port under the service mutex, the six fader assignments, the covers
// and the synchronisation task, to which the parameter operations forward. Every operation has a
// neutral base behaviour, so a placeholder device works with the base alone.
//
// Threads: UI thread, except GetDeviceName and the New...Service copies, which the
// synchronisation task calls from its own thread (they take the service mutex), and the SyncOwner
// operations, which the task calls with its mutex held.
class DeviceBaseBall : public UiBall, public SyncOwner {
public:
    static constexpr int32_t BALL_ID = 12;
    static constexpr int FADER_COUNT = 6;
    static constexpr int32_t FADER_ROW_HEIGHT = 40;
    static constexpr int32_t DEFAULT_BAUD = 57600;
    static constexpr uint32_t ALL_FADERS = 0x3F;
    static constexpr int TOUCHED_FADER = 5;   // the fader a touched parameter goes on
    static constexpr int32_t FADER_STYLE_NORMAL = 2;
    static constexpr int32_t FADER_STYLE_OVERRIDE = 3;
    static constexpr const char* NAME_UNAVAILABLE = "<Unavailable>";
    static constexpr const char* NAME_BLANK = "<No Name>";
    static constexpr int32_t ID_DETECT = 300;   // the not-detected dialog's buttons
    static constexpr int32_t ID_REMOVE = 301;

    // What the message dialog shows; families advance and close these modes and add their own.
    enum DialogMode : int32_t {
        DIALOG_NONE = 0,
        DIALOG_NOT_DETECTED = 1,
        DIALOG_CONNECTING = 2,
        DIALOG_RETRIEVING = 3,
        DIALOG_TRANSFER = 5,
        DIALOG_BUSY = 6,
        DIALOG_MESSAGE = 7,
        DIALOG_TIMED_WAIT = 8,
        DIALOG_ERROR = 9,
        DIALOG_TRANSFER_COUNT = 11,
        DIALOG_QUESTION = 12,
    };

    DeviceBaseBall(int32_t deviceType, int32_t slotIndex, const char* slotName);
    // Stops and deletes a synchronisation task the family left running, then drops the services.
    ~DeviceBaseBall() override;

    // Places the ball as child 12 of the root at 0,0 with the root's size, hidden, not owned.
    bool Create(UiBall* root);

    // The device-ball operations, in this order. Families override what they need.
    virtual void UpdateFaders(uint32_t mask);   // bit n: fader n; then FlushFaders
    virtual void UpdateFader(int fader);
    // The display name of an algorithm; null when there is none.
    virtual const char* GetAlgorithmName(int32_t algorithm);
    // A word that changes whenever the preset or the algorithm of that preset type changes.
    virtual uint32_t GetEngineChangeStamp(uint8_t presetType);
    virtual std::string GetEventFieldText(const RecallEvent& event, int column);
    virtual void GetDefaultEvent(uint8_t& kind, int32_t& value);
    virtual int32_t StepEventKind(int32_t kind, int32_t step);
    virtual int32_t StepEventBank(int32_t number, int32_t step);
    virtual int32_t StepEventNumber(int32_t number, int32_t step);
    // Recalls the preset or sets the parameter the event names (the automation's thread calls it).
    virtual void ExecuteEvent(const RecallEvent& event);
    // Brings the device to the state the events up to `time` leave it in.
    virtual void ChaseEvents(EventRKey* key, Timecode time);
    virtual bool IsEventReady();
    virtual int32_t GetErrorLevel();
    virtual int32_t GetWarningLevel();
    virtual void CreateMonitor(UiBall* parent);
    // Takes the parameter changes the task recorded and notifies the bound widgets (root tick).
    virtual void DistributeChangedParams();
    virtual void RegisterAlgoBall(AlgoBall* editor);
    virtual void SetAlgoBallShown(AlgoBall* editor, bool shown);
    virtual void SetUserFaderParam(AlgoBall* editor, int fader, int32_t id);
    virtual void GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address);
    virtual void RedrawFaderSelector();
    virtual void GetFaderParam(int fader, FaderAssignment& assignment);
    // May rewrite an operator override in place; false when it is not valid now.
    virtual bool CheckFaderParam(FaderAssignment& assignment);
    virtual void SendFaderAssignment(int fader, const FaderAssignment& assignment);
    virtual void FlushFaders();
    virtual void SetControllerValue(int fader, int32_t value);
    // True once after the fader's touch changed; `touched` is its touched state.
    virtual bool GetControllerState(int fader, bool& touched);
    virtual ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group);
    virtual int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id);
    virtual void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value);
    virtual std::string GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId);
    virtual void SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text);
    virtual uint32_t GetMeterStamp(int module, int meter);
    virtual int32_t GetMeterValue(int module, int meter);
    virtual bool HasLoudnessLog(int engine);
    // Starts fetching that engine's loudness log; true when the fetch started.
    virtual bool StartLoudnessLogDump(int engine);
    // One step of the running fetch: false when it failed; `done` set when it ended well.
    virtual bool ContinueLoudnessLogDump(int engine, bool& done);

    // SyncOwner, answered from the parameter groups (task thread, task mutex held).
    int32_t GetSlotIndex() const override { return m_slotIndex; }
    bool GetParamScale(uint8_t type, uint8_t group, int32_t id, SyncParamScale& scale) override;
    int32_t ParamValueToIndex(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    int32_t ParamIndexToValue(uint8_t type, uint8_t group, int32_t id, int32_t index) override;

    // Identity.
    int32_t GetDeviceType() const { return m_deviceType; }
    std::string GetSlotName() const { return m_slotName; }
    std::string GetTypeName() const { return m_typeName; }
    void SetTypeName(const char* name) { m_typeName = name ? name : ""; }
    std::string GetDeviceName();                 // any thread
    void SetDeviceName(const char* name);        // counts a services change
    uint32_t GetServicesStamp() const { return m_servicesStamp.load(); }
    uint32_t GetDeviceInfo() const;
    int16_t GetPortNumber();                     // -1 when none
    // A MIDI or an HvMsg control service or a port is bound: the device can be reached at all.
    bool HasConnectionPath();
    bool IsUploadOffered() const { return m_uploadOffered.load(); }
    int32_t GetBaudRate() const { return m_baudRate; }
    SyncBaseTask* GetSyncTask() const { return m_syncTask; }

    bool IsCondorFrame() const;
    bool IsKiteOrMerlin() const;
    bool IsKite() const;
    bool IsMerlin() const;
    bool IsGen2Frame() const;
    bool IsGen2KiteOrMerlin() const;
    bool IsAvocetDevice() const;
    // The frame's or the MIDI service's software version; -1 when not known.
    int32_t GetSoftwareVersionMajor();
    int32_t GetSoftwareVersionMinor();

    // Services: copies of discovered services (null: none), or a port. Each drops what was bound.
    void SetMidiServices(const HvcomMidi* midi, const HvcomMeter* meter, const HvcomDisk* disk,
                         const HvcomSWUpload* upload);
    void SetHvMsgServices(const HvcomHvMsg* hvmsg, const HvcomHvMsgMeter* meter, const HvcomHvMsgSWUpload* upload);
    void SetPortConnection(int16_t port, const char* name, uint32_t info);
    void DestroyServices();
    // A new copy of the bound service for the synchronisation task to own, or null. Any thread.
    HvcomMidi* NewMidiService();
    HvcomMeter* NewMeterService();
    HvcomDisk* NewDiskService();
    HvcomSWUpload* NewSWUploadService();
    HvcomHvMsg* NewHvMsgService();
    HvcomHvMsgSWUpload* NewHvMsgSWUploadService();
    HvcomHvMsgMeter* NewHvMsgMeterService();

    // Faders.
    FaderField* GetFaderField(int fader) { return ValidFader(fader) ? &m_faderFields[fader] : nullptr; }
    UiBall* GetFaderCell(int fader) { return ValidFader(fader) ? &m_faderCells[fader] : nullptr; }
    // The effective assignment of fader n (empty for a bad index).
    FaderAssignment GetFaderAssignment(int fader) const;
    bool GetFaderOverride(int fader, FaderAssignment& out) const;
    // Sets (assignment given) or clears (null) the operator's override of a fader.
    void SetFaderOverride(int fader, const FaderAssignment* assignment, int32_t style);
    // The field's parameter goes on the fader, or comes off it when it is already selected.
    void AssignFaderFromField(ParamField* field, int fader);
    // Frees the touched-parameter fader when it holds exactly this parameter.
    void ReleaseSelection(const Param* param);

    // The message dialog over the device ball. `symbol` is DialogBall::SYMBOL_INFORMATION,
    // SYMBOL_WARNING or SYMBOL_NONE; button ids outside 50..53 mean none. Texts are arguments,
    // never formats. Each form replaces what the dialog showed and sets the dialog mode.
    void ShowNotDetectedDialog();
    void ShowConnectingDialog();
    void ShowRetrievingDialog();
    void ShowTransferWait(const char* text);
    void ShowTransferWaitCount(const char* text, uint8_t result);
    void ShowBusyWait(const char* text);
    void ShowWaitMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton);
    void ShowMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton);
    void ShowPlainMessage(const char* text, int32_t firstButton, int32_t secondButton);
    // A long text (a log, a file header): wrapped in the small font, no symbol.
    void ShowMessageLarge(const char* text, int32_t firstButton = DialogBall::ID_OK, int32_t secondButton = 0);
    void ShowFileWait(const char* text, const char* fileType, int32_t progress, bool withProgress);
    void ShowWaitProgress(const char* text, int32_t progress, bool withProgress);
    void ShowQuestion(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton);
    void ShowPlainQuestion(const char* text, int32_t firstButton, int32_t secondButton);
    void ShowQuestionLarge(const char* text, int32_t firstButton = DialogBall::ID_OK, int32_t secondButton = 0);
    void ShowWaitQuestion(const char* text);
    void ShowTimedWait(const char* text, uint32_t milliseconds);
    void SetDialogProgress(int32_t percent);
    // Mode 0, the default font back, the dialog taken off the ball (nothing when no mode is set).
    void CloseDialog();

    DialogBall& GetDialog() { return m_dialog; }
    int32_t GetDialogMode() const { return m_dialogMode; }
    const std::string& GetDialogText() const { return m_dialogText; }
    bool IsDialogShown() const { return m_dialog.GetParent() == this; }
    uint32_t GetTimedWaitStart() const { return m_timedWaitStart; }
    uint32_t GetTimedWaitLength() const { return m_timedWaitLength; }

    // Covers: the device-UI lock and the second cover over the page strip.
    void SetUiLocked(bool locked);
    void ShowOverlay(bool on);
    bool IsUiLockShown() const { return m_lockCover.GetParent() == this; }
    bool IsOverlayShown() const { return m_secondCover.GetParent() == this; }

    // Address entry: `octets` gets the four numbers when the text is exactly four numbers 0..255
    // (blanks anywhere are ignored, only digits and dots may remain).
    static bool ParseIpAddress(const char* text, int32_t octets[4]);
    static bool IsValidIpAddress(const char* text, int32_t octets[4]);
    static bool IsValidGateway(const char* text, int32_t octets[4]);
    static bool IsValidSubnetMask(const char* text, int32_t octets[4]);
    // The largest bold font (16 down to 11) in which the text fits the rectangle's width on one
    // line; when none does, bold 10 with the text shortened until it and "..." fit.
    static Font* FitTextFont(std::string& text, const UiRect& rect);

protected:
    static bool ValidFader(int fader) { return fader >= 0 && fader < FADER_COUNT; }
    // Stops the synchronisation task and deletes it; families call it first in their destructor.
    void DeleteSyncTask();
    // Notifies the widgets of every parameter marked in `changed` (ascending ids) of `group`.
    static void NotifyChangedParams(ParamGroupBase* group, const ParamDirtyMap& changed);
    // Counts a change of services, port or name.
    void CountServicesChange() { m_servicesStamp.fetch_add(1); }
    // Families whose task keeps a transfer progress and result word write them here for
    // ShowTransferWaitCount (progress 10, the given result); the base has no such words.
    virtual void StoreTransferResult(int32_t progress, uint8_t result);

    int32_t m_deviceType;
    int32_t m_slotIndex;
    std::string m_slotName;
    std::string m_typeName;              // set by the family; used in messages
    int32_t m_baudRate = DEFAULT_BAUD;
    SyncBaseTask* m_syncTask = nullptr;  // owned; created and started by the family
    uint32_t m_progressBase = 0;         // the task's transfer counter when a transfer dialog opened
    DialogBall m_dialog;
    int32_t m_dialogMode = DIALOG_NONE;
    std::string m_dialogText;            // the last message text (the %s of failure messages)
    uint32_t m_timedWaitStart = 0;       // millisecond tick
    uint32_t m_timedWaitLength = 0;

private:
    // The instance name for a bound service's device name: "<No Name>" for blanks only.
    void SetInstanceNameLocked(const char* name);
    void DestroyServicesLocked();
    void ShowCover(UiBall& cover, bool on);
    // The dialog's font for the next text: the given one, or the dialog's default for null.
    void PrepareDialogFont(Font* font);
    // Shows the filled dialog over the ball with the symbol and buttons and sets the mode.
    void PresentDialog(int32_t mode, int32_t symbol, int32_t firstButton, int32_t secondButton);
    // The font of a message: the dialog's own, plain 11, bold Courier 11, or plain 11 wrapped to the ball.
    enum class TextLook { DIALOG, PLAIN, COURIER, WRAPPED };
    // Keeps `text` as the dialog text and shows it with `suffix` after it (neither is a format).
    void ShowText(int32_t mode, const char* text, const char* suffix, TextLook look, int32_t symbol,
                  int32_t firstButton, int32_t secondButton);

    mutable Mutex m_serviceMutex;
    std::string m_instanceName = NAME_UNAVAILABLE;       // guarded by m_serviceMutex
    uint32_t m_deviceInfo = 0;                           // guarded by m_serviceMutex
    DeviceServices m_services;                           // guarded by m_serviceMutex
    std::atomic<bool> m_uploadOffered{false};              // NewSWUploadService sets it from the task
    int16_t m_portNumber = -1;                           // guarded by m_serviceMutex
    std::atomic<uint32_t> m_servicesStamp{0};

    UiBall m_faderCells[FADER_COUNT];
    FaderField m_faderFields[FADER_COUNT];
    bool m_overrideSet[FADER_COUNT] = {};
    FaderAssignment m_overrides[FADER_COUNT];
    FaderAssignment m_assignments[FADER_COUNT];

    StaticBall m_lockCover;
    StaticBall m_lockLabel;
    StaticBall m_secondCover;
};

// The device ball above a widget (the widget itself included): the first ball with id 12 on the
// parent chain; null when there is none.
DeviceBaseBall* FindDeviceBall(UiBall* ball);
