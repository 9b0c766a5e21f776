#pragma once
#include "comm/sync/FaderAssignment.h"
#include "comm/sync/JoystickAssign.h"
#include "comm/sync/ParamAddress.h"
#include "comm/sync/ParamMirror.h"
#include "comm/sync/SyncOwner.h"
#include "device/DeviceDialog.h"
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
#include <vector>

class AlgoBall;
class EventRKey;
class Font;
class Param;
class ParamField;
class FamilyParts;
class ParamGroupBase;
struct FamilyRecord;
class SnmpView_DevBase;
class SyncBaseTask;
struct RecallEvent;

// The base of every device user interface: one ball (widget id 12) per open device slot, made by
// the slot rebuild through the family's factory. It holds the device's identity, copies of its
// network services or its port under the service mutex, the six fader assignments, the message
// dialog, the covers and the synchronisation task, to which the parameter operations forward.
// Every operation has a neutral base behaviour, so a placeholder device works with the base alone.
//
// Lifetime: the ball owns its task (StartSyncTask). Whoever deletes a ball calls Shutdown first,
// while the family's part that the task's thread calls into still exists.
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
    static constexpr int32_t ID_DETECT = DeviceDialog::ID_DETECT;   // the not-detected dialog's buttons
    static constexpr int32_t ID_REMOVE = DeviceDialog::ID_REMOVE;

    // What the message dialog shows; families advance and close these modes and add their own.
    using DialogMode = DeviceDialog::DialogMode;
    using enum DeviceDialog::DialogMode;

    DeviceBaseBall(int32_t deviceType, int32_t slotIndex, const char* slotName);
    // Shutdown, when nobody called it.
    ~DeviceBaseBall() override;

    // Places the ball as child 12 of the root at 0,0 with the root's size, hidden, not owned.
    bool Create(UiBall* root);
    // The family hands over its synchronisation task and the ball starts it (a task handed over
    // before is shut down first). False when there is none or its thread cannot be started; the
    // ball owns it either way.
    bool StartSyncTask(std::unique_ptr<SyncBaseTask> task);
    // Stops and joins the synchronisation task, deletes it and drops the services. Idempotent;
    // whoever deletes the ball calls it first.
    void Shutdown();
    // Called first by Shutdown: the family ends the work of its pages' own threads that use the task.
    virtual void StopPageWork() {}
    // Builds what the family's record describes: its parameter groups (which GetParamGroup then
    // answers), its pages under this ball (hidden, owned by the ball) and its default faders
    // (which GetFaderParam answers); the record's name becomes the type name. Call once, after
    // Create and before StartSyncTask, which declares the groups in the task's mirror. False when
    // a page place could not be made (the rest stands) or it was called before.
    bool BuildFamily(const FamilyRecord& record);
    // What BuildFamily built; null when it was not called.
    FamilyParts* GetFamily() const { return m_family.get(); }
    // The family's status reporter, owned by the ball; DistributeChangedParams polls it.
    void SetSnmpView(std::unique_ptr<SnmpView_DevBase> view);
    SnmpView_DevBase* GetSnmpView() const { return m_snmpView.get(); }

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
    // The event's kind picks the library a family steps through; the base ignores it.
    virtual int32_t StepEventBank(int32_t kind, int32_t number, int32_t step);
    virtual int32_t StepEventNumber(int32_t kind, int32_t number, int32_t step);
    // Recalls the preset or sets the parameter the event names (the automation's thread calls it).
    virtual void ExecuteEvent(const RecallEvent& event);
    // Brings the device to the state the events up to `time` leave it in.
    virtual void ChaseEvents(EventRKey* key, Timecode time);
    virtual bool IsEventReady();
    virtual int32_t GetErrorLevel();
    virtual int32_t GetWarningLevel();
    virtual void CreateMonitor(UiBall* parent);
    // Takes the parameter changes the task recorded and notifies the widgets bound to each changed
    // parameter, by ascending id within each group (root tick). A missing group or parameter is skipped.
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
    // True once after a fader that carries no device parameter moved; `value` is where it is.
    virtual bool GetControllerValue(int fader, int32_t& value);
    virtual ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group);
    // The task's mirror without its mutex when the mirror holds the parameter, else the task's
    // locked GetParamValue; 0 without a task. A negative id names no parameter: it reads 0 and
    // its change reaches neither the mirror nor the device.
    virtual int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id);
    virtual void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // The parameters the controller's joystick moves (null: none), handed to the task; editors
    // reach the task only through here.
    void SetJoystickAssign(const JoystickAssign* assign);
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
    // Any thread: the port (-1 when none) and the count of port assignments, read together; the
    // count grows with every SetPortConnection and with a bound port dropped, never with a rename.
    uint32_t GetPortAssignment(int16_t& port);
    // A MIDI or an HvMsg control service or a port is bound: the device can be reached at all.
    bool HasConnectionPath();
    bool IsUploadOffered() const { return m_uploadOffered.load(); }
    int32_t GetBaudRate() const { return m_baudRate; }
    SyncBaseTask* GetSyncTask() const { return m_syncTask.get(); }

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
    // Any thread: the address (host order) of the HvMsg control service, 0 without one; a new
    // address for every HvMsg service record, used by the copies made after it.
    uint32_t GetHvMsgControlAddress();
    void SetHvMsgServiceAddress(uint32_t address);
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

    // The message dialog over the device ball (DeviceDialog). `symbol` is DialogBall::SYMBOL_INFORMATION,
    // SYMBOL_WARNING or SYMBOL_NONE; button ids outside 50..53 mean none. Texts are arguments,
    // never formats. Each form replaces what the dialog showed and sets the dialog mode.
    void ShowNotDetectedDialog();
    // The not-detected dialog's "Detect" and "Remove" through the DeviceHost; false for any other button.
    bool AnswerNotDetected(int32_t button);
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

    DialogBall& GetDialog() { return m_deviceDialog.GetDialog(); }
    int32_t GetDialogMode() const { return m_deviceDialog.GetMode(); }
    void SetDialogMode(int32_t mode) { m_deviceDialog.SetMode(mode); }
    const std::string& GetDialogText() const { return m_deviceDialog.GetText(); }
    bool IsDialogShown() const { return m_deviceDialog.IsShown(); }
    uint32_t GetTimedWaitStart() const { return m_deviceDialog.GetTimedWaitStart(); }
    uint32_t GetTimedWaitLength() const { return m_deviceDialog.GetTimedWaitLength(); }

    // Covers: the device-UI lock and the second cover over the page strip.
    void SetUiLocked(bool locked);
    void ShowOverlay(bool on);
    bool IsUiLockShown() const { return m_lockCover.GetParent() == this; }
    bool IsOverlayShown() const { return m_secondCover.GetParent() == this; }

    // Address entry (IpAddressText): `octets` gets the four numbers when the text is exactly four
    // numbers 0..255 (blanks anywhere are ignored, only digits and dots may remain).
    static bool ParseIpAddress(const char* text, int32_t octets[4]);
    static bool IsValidIpAddress(const char* text, int32_t octets[4]);
    static bool IsValidGateway(const char* text, int32_t octets[4]);
    static bool IsValidSubnetMask(const char* text, int32_t octets[4]);
    // The largest bold font (16 down to 11) in which the text fits the rectangle's width on one
    // line; when none does, bold 10 with the text shortened until it and "..." fit.
    static Font* FitTextFont(std::string& text, const UiRect& rect);

protected:
    static bool ValidFader(int fader) { return fader >= 0 && fader < FADER_COUNT; }
    // Notifies the widgets bound to every parameter marked in `words` (a take of the task's marks),
    // in their order. A group's changes go together: the group is looked up once and again only
    // after a notification made or destroyed a parameter group (an engine's new algorithm), so
    // every parameter is found as a look-up of its own would find it.
    void NotifyChangedWords(const std::vector<ParamMirror::ChangedWord>& words);
    // The reporter's poll of every root tick; families that replace DistributeChangedParams call it.
    void PollSnmpView();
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
    DeviceDialog m_deviceDialog{*this};   // families set their own modes and read the progress base here

private:
    // The instance name for a bound service's device name: "<No Name>" for blanks only.
    void SetInstanceNameLocked(const char* name);
    void DestroyServicesLocked();
    void ShowCover(UiBall& cover, bool on);

    mutable Mutex m_serviceMutex;
    std::string m_instanceName = NAME_UNAVAILABLE;       // guarded by m_serviceMutex
    uint32_t m_deviceInfo = 0;                           // guarded by m_serviceMutex
    DeviceServices m_services;                           // guarded by m_serviceMutex
    std::atomic<bool> m_uploadOffered{false};              // NewSWUploadService sets it from the task
    int16_t m_portNumber = -1;                           // guarded by m_serviceMutex
    uint32_t m_portAssignments = 0;                      // guarded by m_serviceMutex
    std::atomic<uint32_t> m_servicesStamp{0};

    UiBall m_faderCells[FADER_COUNT];
    FaderField m_faderFields[FADER_COUNT];
    bool m_overrideSet[FADER_COUNT] = {};
    FaderAssignment m_overrides[FADER_COUNT];
    FaderAssignment m_assignments[FADER_COUNT];

    std::unique_ptr<FamilyParts> m_family;      // before the task: the task's thread reads its groups
    std::unique_ptr<SyncBaseTask> m_syncTask;   // created by the family, started by StartSyncTask
    std::unique_ptr<SnmpView_DevBase> m_snmpView;   // last: it reports the device gone when destroyed
    std::vector<ParamMirror::ChangedWord> m_changedWords;   // DistributeChangedParams' buffer, kept for its capacity

    StaticBall m_lockCover;
    StaticBall m_lockLabel;
    StaticBall m_secondCover;
};

// The device ball above a widget (the widget itself included): the first ball with id 12 on the
// parent chain; null when there is none.
DeviceBaseBall* FindDeviceBall(UiBall* ball);
