#include "device/DeviceBaseBall.h"

#include "comm/port/ComPortHost.h"
#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"
#include "comm/sync/ParamDirtyMap.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "device/params/ParamGroupBase.h"
#include "device/events/RecallEvent.h"
#include "platform/posix/TickClock.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

namespace {

constexpr int32_t COVER_COLOR_INDEX = 2;
constexpr int32_t COVER_OPACITY = 128;
constexpr const char* LOCK_TEXT = "Device UI is locked";
constexpr int32_t LARGE_MARGIN = 40;   // the long texts wrap this much narrower than the ball
constexpr const char* WAIT_SUFFIX = ".\nPlease wait...";

// A copy of a discovered service for another owner; null for null.
template <typename Service>
std::unique_ptr<Service> CopyService(const Service* service)
{
    if (!service)
        return nullptr;
    return std::unique_ptr<Service>(new (std::nothrow) Service(service->getRecord(), service->getAddress()));
}

template <typename Service>
Service* NewCopy(Mutex& mutex, const std::unique_ptr<Service>& bound)
{
    Mutex::Key key(mutex);
    return CopyService(bound.get()).release();
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// The window of a fine fader over a parameter of `count` values.
int16_t FineWindow(int64_t count)
{
    if (count > 10000)
        return 100;
    if (count < 10)
        return static_cast<int16_t>(count);
    if (count <= 100)
        return 10;
    return static_cast<int16_t>(std::sqrt(static_cast<double>(count)));
}

}  // namespace

DeviceBaseBall::DeviceBaseBall(int32_t deviceType, int32_t slotIndex, const char* slotName)
    : m_deviceType(deviceType), m_slotIndex(slotIndex), m_slotName(slotName ? slotName : "")
{
    m_lockCover.Create(0, 62, 640, 418, COVER_COLOR_INDEX, nullptr);
    m_lockCover.SetOwned(false);
    m_lockCover.SetOpacity(COVER_OPACITY);
    m_lockLabel.CreateText(10, 10, 620, 30, LOCK_TEXT, nullptr, 0, 5, &m_lockCover);
    m_lockLabel.SetOwned(false);
    m_secondCover.Create(0, 62, 122, 378, COVER_COLOR_INDEX, nullptr);
    m_secondCover.SetOwned(false);
    m_secondCover.SetOpacity(COVER_OPACITY);
    if (DeviceHost* host = DeviceHost::Get())
        m_uploadOffered = host->DiscoveredDeviceOffersUpload(m_slotName.c_str());
}

DeviceBaseBall::~DeviceBaseBall()
{
    DeleteSyncTask();
    DestroyServices();
}

bool DeviceBaseBall::Create(UiBall* root)
{
    if (!root)
        return false;
    const bool ok = UiBall::Create(BALL_ID, 0, 0, root->Width(), root->Height(), 0, false, root);
    SetOwned(false);
    return ok;
}

void DeviceBaseBall::DeleteSyncTask()
{
    if (!m_syncTask)
        return;
    m_syncTask->Stop();
    delete m_syncTask;
    m_syncTask = nullptr;
}

// ---- Faders ----

void DeviceBaseBall::UpdateFaders(uint32_t mask)
{
    for (int n = 0; n < FADER_COUNT; ++n) {
        if (mask & (1u << n))
            UpdateFader(n);
    }
    FlushFaders();
}

void DeviceBaseBall::UpdateFader(int fader)
{
    if (!ValidFader(fader))
        return;
    FaderAssignment& assignment = m_assignments[fader];
    assignment = FaderAssignment{};
    FaderField& field = m_faderFields[fader];
    DeviceHost* host = DeviceHost::Get();

    if (host && host->IsDeviceUiLocked()) {
        field.SetCurrent(false);
        if (field.GetParam())
            field.SetParam(nullptr);
    } else {
        if (m_overrideSet[fader]) {
            assignment = m_overrides[fader];
            CheckFaderParam(assignment);
        } else {
            GetFaderParam(fader, assignment);
        }
        Param* param = nullptr;
        if (assignment.IsDeviceParam() && assignment.address.id >= 0) {
            if (ParamGroupBase* group = GetParamGroup(assignment.address.type, assignment.address.group))
                param = group->GetParam(assignment.address.id);
        }
        const bool selected = host && host->GetSelectedFaderSlot() == fader;
        field.SetCurrent(selected);
        if (field.GetParam() != param)
            field.SetParam(param);
        if (selected)
            host->RefreshFaderSlot(this);

        if (!param && assignment.IsDeviceParam()) {
            assignment = FaderAssignment{};
        } else if (param && field.IsFine()) {
            ParamGroupBase* group = param->GetGroup();
            const int32_t id = param->GetId();
            int64_t count = group->GetValueCount(id);
            if (count < 0)
                count = static_cast<int64_t>(group->GetParamMax(this, id)) - group->GetParamMin(this, id) + 1;
            assignment.window = FineWindow(count);
        }
    }
    SendFaderAssignment(fader, assignment);
}

FaderAssignment DeviceBaseBall::GetFaderAssignment(int fader) const
{
    return ValidFader(fader) ? m_assignments[fader] : FaderAssignment{};
}

bool DeviceBaseBall::GetFaderOverride(int fader, FaderAssignment& out) const
{
    if (!ValidFader(fader) || !m_overrideSet[fader])
        return false;
    out = m_overrides[fader];
    return true;
}

void DeviceBaseBall::SetFaderOverride(int fader, const FaderAssignment* assignment, int32_t style)
{
    if (!ValidFader(fader) || (!assignment && !m_overrideSet[fader]))
        return;
    auto paramOf = [this](const FaderAssignment& a) -> Param* {
        if (!a.IsDeviceParam())
            return nullptr;
        ParamGroupBase* group = GetParamGroup(a.address.type, a.address.group);
        return group ? group->GetParam(a.address.id) : nullptr;
    };
    if (m_overrideSet[fader]) {
        if (Param* old = paramOf(m_overrides[fader]))
            old->SetSelected(false);
    }
    m_overrideSet[fader] = assignment != nullptr;
    if (assignment) {
        m_overrides[fader] = *assignment;
        if (Param* param = paramOf(*assignment))
            param->SetSelected(true);
    } else {
        m_overrides[fader] = FaderAssignment{};
        style = FADER_STYLE_NORMAL;
    }
    m_faderFields[fader].SetStyle(style);
    UpdateFader(fader);
    FlushFaders();
}

void DeviceBaseBall::AssignFaderFromField(ParamField* field, int fader)
{
    Param* param = field ? field->GetParam() : nullptr;
    if (!param || param->IsSelected() || !param->GetGroup()) {
        SetFaderOverride(fader, nullptr, FADER_STYLE_OVERRIDE);
        return;
    }
    FaderAssignment assignment;
    assignment.address = ParamAddress{param->GetGroup()->GetPresetType(), param->GetGroup()->GetGroup(), param->GetId()};
    SetFaderOverride(fader, &assignment, FADER_STYLE_OVERRIDE);
    DeviceHost* host = DeviceHost::Get();
    if (host && host->GetSelectedFaderSlot() >= 0)
        host->SelectFaderSlot(fader, this);
}

void DeviceBaseBall::ReleaseSelection(const Param* param)
{
    if (!param || !param->GetGroup() || !m_overrideSet[TOUCHED_FADER])
        return;
    const ParamAddress& held = m_overrides[TOUCHED_FADER].address;
    if (held.type == param->GetGroup()->GetPresetType() && held.group == param->GetGroup()->GetGroup() &&
        held.id == param->GetId())
        SetFaderOverride(TOUCHED_FADER, nullptr, FADER_STYLE_OVERRIDE);
}

// ---- Neutral device operations; the parameter and fader ones forward to the task when there is one ----

const char* DeviceBaseBall::GetAlgorithmName(int32_t)
{
    return nullptr;
}

uint32_t DeviceBaseBall::GetEngineChangeStamp(uint8_t)
{
    return 0;
}

std::string DeviceBaseBall::GetEventFieldText(const RecallEvent&, int)
{
    return "<Unrecognized event>";
}

void DeviceBaseBall::GetDefaultEvent(uint8_t& kind, int32_t& value)
{
    kind = 0;
    value = 0;
}

int32_t DeviceBaseBall::StepEventKind(int32_t kind, int32_t step)
{
    return kind + step;
}

int32_t DeviceBaseBall::StepEventBank(int32_t number, int32_t step)
{
    return number + step * 128;
}

int32_t DeviceBaseBall::StepEventNumber(int32_t number, int32_t step)
{
    return number + step;
}

void DeviceBaseBall::ExecuteEvent(const RecallEvent&) {}
void DeviceBaseBall::ChaseEvents(EventRKey*, Timecode) {}

bool DeviceBaseBall::IsEventReady()
{
    return true;
}

int32_t DeviceBaseBall::GetErrorLevel()
{
    return 0;
}

int32_t DeviceBaseBall::GetWarningLevel()
{
    return 0;
}

void DeviceBaseBall::CreateMonitor(UiBall*) {}
void DeviceBaseBall::DistributeChangedParams() {}
void DeviceBaseBall::RegisterAlgoBall(AlgoBall*) {}
void DeviceBaseBall::SetAlgoBallShown(AlgoBall*, bool) {}
void DeviceBaseBall::SetUserFaderParam(AlgoBall*, int, int32_t) {}
void DeviceBaseBall::GetAlgoFaderParam(AlgoBall*, int, ParamAddress&) {}
void DeviceBaseBall::RedrawFaderSelector() {}
void DeviceBaseBall::GetFaderParam(int, FaderAssignment&) {}

bool DeviceBaseBall::CheckFaderParam(FaderAssignment&)
{
    return false;
}

void DeviceBaseBall::SendFaderAssignment(int fader, const FaderAssignment& assignment)
{
    if (m_syncTask)
        m_syncTask->SetFaderAssign(fader, assignment);
}

void DeviceBaseBall::FlushFaders()
{
    if (m_syncTask)
        m_syncTask->ApplyFaderAssigns();
}

void DeviceBaseBall::SetControllerValue(int fader, int32_t value)
{
    if (m_syncTask)
        m_syncTask->SetFaderValue(fader, value);
}

bool DeviceBaseBall::GetControllerState(int fader, bool& touched)
{
    if (!m_syncTask)
        return false;
    return m_syncTask->GetFaderTouch(fader, touched);
}

ParamGroupBase* DeviceBaseBall::GetParamGroup(uint8_t, uint8_t)
{
    return nullptr;
}

int32_t DeviceBaseBall::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    return m_syncTask ? m_syncTask->GetParamValueLocked(type, group, id) : 0;
}

void DeviceBaseBall::ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (m_syncTask)
        m_syncTask->ChangeParamValueLocked(type, group, id, value);
}

std::string DeviceBaseBall::GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId)
{
    return m_syncTask ? m_syncTask->GetParamString(type, group, firstId, lastId) : std::string();
}

void DeviceBaseBall::SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text)
{
    if (m_syncTask)
        m_syncTask->SetParamString(type, group, firstId, lastId, text);
}

uint32_t DeviceBaseBall::GetMeterStamp(int module, int meter)
{
    return m_syncTask ? m_syncTask->GetMeterChangeCount(module, meter) : 0;
}

int32_t DeviceBaseBall::GetMeterValue(int module, int meter)
{
    return m_syncTask ? m_syncTask->GetMeterValue(module, meter) : 0;
}

bool DeviceBaseBall::HasLoudnessLog(int)
{
    return false;
}

bool DeviceBaseBall::StartLoudnessLogDump(int)
{
    return false;
}

bool DeviceBaseBall::ContinueLoudnessLogDump(int, bool&)
{
    return false;
}

void DeviceBaseBall::NotifyChangedParams(ParamGroupBase* group, const ParamDirtyMap& changed)
{
    if (!group)
        return;
    changed.ForEach([group](int32_t id) {
        if (Param* param = group->GetParam(id))
            param->NotifyLinks();
    });
}

// ---- SyncOwner ----

bool DeviceBaseBall::GetParamScale(uint8_t type, uint8_t group, int32_t id, SyncParamScale& scale)
{
    ParamGroupBase* g = GetParamGroup(type, group);
    if (!g)
        return false;
    scale.minimum = g->GetParamMin(this, id);
    scale.maximum = g->GetParamMax(this, id);
    scale.valueCount = g->GetValueCount(id);
    return true;
}

int32_t DeviceBaseBall::ParamValueToIndex(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    ParamGroupBase* g = GetParamGroup(type, group);
    return g ? g->ValueToIndex(id, value) : value;
}

int32_t DeviceBaseBall::ParamIndexToValue(uint8_t type, uint8_t group, int32_t id, int32_t index)
{
    ParamGroupBase* g = GetParamGroup(type, group);
    return g ? g->IndexToValue(id, index) : index;
}

// ---- Identity ----

std::string DeviceBaseBall::GetDeviceName()
{
    Mutex::Key key(m_serviceMutex);
    return m_instanceName;
}

void DeviceBaseBall::SetDeviceName(const char* name)
{
    {
        Mutex::Key key(m_serviceMutex);
        m_instanceName = name ? name : "";
    }
    CountServicesChange();
}

uint32_t DeviceBaseBall::GetDeviceInfo() const
{
    Mutex::Key key(m_serviceMutex);
    return m_deviceInfo;
}

int16_t DeviceBaseBall::GetPortNumber()
{
    Mutex::Key key(m_serviceMutex);
    return m_portNumber;
}

bool DeviceBaseBall::IsCondorFrame() const
{
    return m_deviceType == DEVICE_CONDOR || m_deviceType == DEVICE_CONDORX || m_deviceType == DEVICE_CONDOR_GEN2 ||
           m_deviceType == DEVICE_CONDOR_ALT || m_deviceType == DEVICE_CONDOR_ALT_GEN2;
}

bool DeviceBaseBall::IsKiteOrMerlin() const
{
    return InRange(m_deviceType, DEVICE_KITE, DEVICE_MERLIN_GEN2);
}

bool DeviceBaseBall::IsKite() const
{
    return InRange(m_deviceType, DEVICE_KITE, DEVICE_KITE_GEN2);
}

bool DeviceBaseBall::IsMerlin() const
{
    return InRange(m_deviceType, DEVICE_MERLIN, DEVICE_MERLIN_GEN2);
}

bool DeviceBaseBall::IsGen2Frame() const
{
    return m_deviceType == DEVICE_CONDOR_GEN2 || m_deviceType == DEVICE_KITE_GEN2 || m_deviceType == DEVICE_MERLIN_GEN2 ||
           m_deviceType == DEVICE_CONDOR_ALT_GEN2;
}

bool DeviceBaseBall::IsGen2KiteOrMerlin() const
{
    return m_deviceType == DEVICE_KITE_GEN2 || m_deviceType == DEVICE_MERLIN_GEN2;
}

bool DeviceBaseBall::IsAvocetDevice() const
{
    return InRange(m_deviceType, DEVICE_HERON, DEVICE_IBIS);
}

int32_t DeviceBaseBall::GetSoftwareVersionMajor()
{
    if (IsGen2Frame())
        return (GetParamValue(6, 127, 66) >> 8) & 0xFF;
    Mutex::Key key(m_serviceMutex);
    return m_services.midi ? static_cast<int32_t>(m_services.midi->getWord1()) : -1;
}

int32_t DeviceBaseBall::GetSoftwareVersionMinor()
{
    if (IsGen2Frame())
        return GetParamValue(6, 127, 66) & 0xFF;
    Mutex::Key key(m_serviceMutex);
    return m_services.midi ? static_cast<int32_t>(m_services.midi->getWord2()) : -1;
}

// ---- Services ----

void DeviceBaseBall::SetInstanceNameLocked(const char* name)
{
    if (!name) {
        m_instanceName = NAME_UNAVAILABLE;
        return;
    }
    const size_t length = std::strlen(name);
    const bool blank = std::strspn(name, " \t") == length;
    m_instanceName = blank ? NAME_BLANK : name;
}

void DeviceBaseBall::SetMidiServices(const HvcomMidi* midi, const HvcomMeter* meter, const HvcomDisk* disk,
                                     const HvcomSWUpload* upload)
{
    DestroyServices();
    {
        Mutex::Key key(m_serviceMutex);
        m_services.midi = CopyService(midi);
        m_services.meter = CopyService(meter);
        m_services.disk = CopyService(disk);
        m_services.upload = CopyService(upload);
        const HvcomService* first = midi ? static_cast<const HvcomService*>(midi)
                                    : meter ? static_cast<const HvcomService*>(meter)
                                    : disk ? static_cast<const HvcomService*>(disk)
                                           : static_cast<const HvcomService*>(upload);
        SetInstanceNameLocked(first ? first->getName() : nullptr);
        m_deviceInfo = first ? first->getDeviceId() : 0;
        if (upload)
            m_uploadOffered = true;
    }
    CountServicesChange();
}

void DeviceBaseBall::SetHvMsgServices(const HvcomHvMsg* hvmsg, const HvcomHvMsgMeter* meter,
                                      const HvcomHvMsgSWUpload* upload)
{
    DestroyServices();
    {
        Mutex::Key key(m_serviceMutex);
        m_services.hvmsg = CopyService(hvmsg);
        m_services.hvMeter = CopyService(meter);
        m_services.hvUpload = CopyService(upload);
        const HvcomService* first = hvmsg ? static_cast<const HvcomService*>(hvmsg)
                                    : meter ? static_cast<const HvcomService*>(meter)
                                            : static_cast<const HvcomService*>(upload);
        SetInstanceNameLocked(first ? first->getName() : nullptr);
        m_deviceInfo = first ? first->getDeviceId() : 0;
        if (upload)
            m_uploadOffered = true;
    }
    CountServicesChange();
}

void DeviceBaseBall::SetPortConnection(int16_t port, const char* name, uint32_t info)
{
    DestroyServices();
    {
        Mutex::Key key(m_serviceMutex);
        m_portNumber = port;
        if (port >= 0) {
            DeviceHost* host = DeviceHost::Get();
            if (ComPortHost* ports = host ? host->GetComPortHost() : nullptr)
                ports->AcquireComPort(port);
        }
        SetInstanceNameLocked(name);
        m_deviceInfo = info;
    }
    CountServicesChange();
}

void DeviceBaseBall::DestroyServices()
{
    {
        Mutex::Key key(m_serviceMutex);
        DestroyServicesLocked();
    }
    CountServicesChange();
}

void DeviceBaseBall::DestroyServicesLocked()
{
    m_services.Reset();
    if (m_portNumber >= 0) {
        DeviceHost* host = DeviceHost::Get();
        if (ComPortHost* ports = host ? host->GetComPortHost() : nullptr)
            ports->ReleaseComPort(m_portNumber);
    }
    m_portNumber = -1;
    m_uploadOffered = false;
}

bool DeviceBaseBall::HasConnectionPath()
{
    Mutex::Key key(m_serviceMutex);
    return m_services.Control() || m_portNumber >= 0;
}

HvcomMidi* DeviceBaseBall::NewMidiService()
{
    return NewCopy(m_serviceMutex, m_services.midi);
}

HvcomMeter* DeviceBaseBall::NewMeterService()
{
    return NewCopy(m_serviceMutex, m_services.meter);
}

HvcomDisk* DeviceBaseBall::NewDiskService()
{
    return NewCopy(m_serviceMutex, m_services.disk);
}

HvcomSWUpload* DeviceBaseBall::NewSWUploadService()
{
    HvcomSWUpload* copy = NewCopy(m_serviceMutex, m_services.upload);
    if (copy)
        m_uploadOffered = true;
    return copy;
}

HvcomHvMsg* DeviceBaseBall::NewHvMsgService()
{
    return NewCopy(m_serviceMutex, m_services.hvmsg);
}

HvcomHvMsgSWUpload* DeviceBaseBall::NewHvMsgSWUploadService()
{
    return NewCopy(m_serviceMutex, m_services.hvUpload);
}

HvcomHvMsgMeter* DeviceBaseBall::NewHvMsgMeterService()
{
    return NewCopy(m_serviceMutex, m_services.hvMeter);
}

// ---- Message dialog ----

void DeviceBaseBall::PrepareDialogFont(Font* font)
{
    if (font)
        m_dialog.SetFont(font);
    else
        m_dialog.UseDefaultFont();
}

void DeviceBaseBall::PresentDialog(int32_t mode, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    if (symbol == DialogBall::SYMBOL_NONE)
        m_dialog.ShowPlain(this, firstButton, secondButton);
    else
        m_dialog.Show(this, symbol == DialogBall::SYMBOL_WARNING, firstButton, secondButton);
    m_dialogMode = mode;
}

void DeviceBaseBall::StoreTransferResult(int32_t, uint8_t) {}

void DeviceBaseBall::ShowNotDetectedDialog()
{
    PrepareDialogFont(nullptr);
    m_dialog.Printf("Hv Helm cannot detect this %s device.\nCheck that the device is turned on and\n"
                    "connected to the Hv Helm network.",
                    m_typeName.c_str());
    m_dialog.SetButton(0, ID_DETECT, "Detect", 3);
    m_dialog.SetButton(1, ID_REMOVE, "Remove", 3);
    PresentDialog(DIALOG_NOT_DETECTED, DialogBall::SYMBOL_WARNING, 0, 0);
}

void DeviceBaseBall::ShowConnectingDialog()
{
    PrepareDialogFont(nullptr);
    m_dialog.Printf("Hv Helm is trying to connect to this device.\nCheck that the device is still functioning.");
    PresentDialog(DIALOG_CONNECTING, DialogBall::SYMBOL_WARNING, 0, 0);
}

void DeviceBaseBall::ShowRetrievingDialog()
{
    PrepareDialogFont(nullptr);
    m_dialog.Printf("Retrieving data from '%s'\nPlease wait...", GetDeviceName().c_str());
    PresentDialog(DIALOG_RETRIEVING, DialogBall::SYMBOL_INFORMATION, 0, 0);
}

void DeviceBaseBall::ShowText(int32_t mode, const char* text, const char* suffix, TextLook look, int32_t symbol,
                              int32_t firstButton, int32_t secondButton)
{
    m_dialogText = text ? text : "";
    UiTheme* theme = UiTheme::Current();
    Font* font = nullptr;
    if (theme && look != TextLook::DIALOG)
        font = theme->GetFont(look == TextLook::COURIER ? UiTheme::FONT_COURIER_11_BOLD : UiTheme::FONT_PLAIN_11);
    PrepareDialogFont(font);
    if (look == TextLook::WRAPPED)
        m_dialog.PrintfWrap(Width() - LARGE_MARGIN, "%s%s", m_dialogText.c_str(), suffix);
    else
        m_dialog.Printf("%s%s", m_dialogText.c_str(), suffix);
    PresentDialog(mode, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowTransferWait(const char* text)
{
    ShowText(DIALOG_TRANSFER, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
    m_progressBase = m_syncTask ? m_syncTask->GetFinishedTransferCount() : 0;
}

void DeviceBaseBall::ShowTransferWaitCount(const char* text, uint8_t result)
{
    ShowText(DIALOG_TRANSFER_COUNT, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
    m_progressBase = 0;
    StoreTransferResult(10, result);
}

void DeviceBaseBall::ShowBusyWait(const char* text)
{
    ShowText(DIALOG_BUSY, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
}

void DeviceBaseBall::ShowWaitMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, WAIT_SUFFIX, TextLook::DIALOG, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, "", TextLook::DIALOG, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowPlainMessage(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, "", TextLook::PLAIN, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceBaseBall::ShowMessageLarge(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_MESSAGE, text, "", TextLook::WRAPPED, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceBaseBall::ShowFileWait(const char* text, const char* fileType, int32_t progress, bool withProgress)
{
    const std::string suffix = std::string(".\nFile type: ") + (fileType ? fileType : "") + "\nPlease wait...";
    ShowText(DIALOG_MESSAGE, text, suffix.c_str(), TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    if (withProgress)
        m_dialog.SetProgress(progress, false);
}

void DeviceBaseBall::ShowWaitProgress(const char* text, int32_t progress, bool withProgress)
{
    ShowText(DIALOG_MESSAGE, text, "\nPlease wait...", TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    if (withProgress)
        m_dialog.SetProgress(progress, false);
}

void DeviceBaseBall::ShowQuestion(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_QUESTION, text, "", TextLook::DIALOG, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowPlainQuestion(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_QUESTION, text, "", TextLook::COURIER, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceBaseBall::ShowQuestionLarge(const char* text, int32_t firstButton, int32_t secondButton)
{
    ShowText(DIALOG_QUESTION, text, "", TextLook::WRAPPED, DialogBall::SYMBOL_NONE, firstButton, secondButton);
}

void DeviceBaseBall::ShowWaitQuestion(const char* text)
{
    ShowText(DIALOG_QUESTION, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
}

void DeviceBaseBall::ShowTimedWait(const char* text, uint32_t milliseconds)
{
    ShowText(DIALOG_TIMED_WAIT, text, WAIT_SUFFIX, TextLook::DIALOG, DialogBall::SYMBOL_INFORMATION, 0, 0);
    m_dialog.SetProgress(0, false);
    m_timedWaitStart = TickClock::NowMs();
    m_timedWaitLength = milliseconds;
}

void DeviceBaseBall::SetDialogProgress(int32_t percent)
{
    m_dialog.SetProgress(percent, false);
}

void DeviceBaseBall::CloseDialog()
{
    if (m_dialogMode == DIALOG_NONE)
        return;
    m_dialogMode = DIALOG_NONE;
    m_dialog.UseDefaultFont();
    m_dialog.Detach();
}

// ---- Covers ----

void DeviceBaseBall::ShowCover(UiBall& cover, bool on)
{
    if (on) {
        AddChild(&cover);   // joins, or moves to the end: the topmost child
    } else if (cover.GetParent()) {
        cover.GetParent()->RemoveChild(&cover);
    }
}

void DeviceBaseBall::SetUiLocked(bool locked)
{
    if (locked) {
        if (UiTheme* theme = UiTheme::Current())
            m_lockLabel.SetFont(theme->GetFont(UiTheme::FONT_BOLD_16));
    }
    ShowCover(m_lockCover, locked);
    if (IsDialogShown())
        BringToFront(&m_dialog);
}

void DeviceBaseBall::ShowOverlay(bool on)
{
    ShowCover(m_secondCover, on);
    if (IsDialogShown())
        BringToFront(&m_dialog);
}

// ---- Address entry and text fitting ----

bool DeviceBaseBall::ParseIpAddress(const char* text, int32_t octets[4])
{
    if (!text)
        return false;
    int32_t parsed[4] = {};
    int part = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t')
            continue;
        if (c == '.') {
            if (digits == 0 || part == 3)
                return false;
            ++part;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        parsed[part] = parsed[part] * 10 + (c - '0');
        if (parsed[part] > 255)
            return false;
        ++digits;
    }
    if (part != 3 || digits == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        octets[i] = parsed[i];
    return true;
}

bool DeviceBaseBall::IsValidIpAddress(const char* text, int32_t octets[4])
{
    if (!ParseIpAddress(text, octets))
        return false;
    const int32_t first = octets[0];
    if (!InRange(first, 1, 126) && !InRange(first, 128, 222))
        return false;
    return octets[1] < 255 && octets[2] < 255 && octets[3] < 255;
}

bool DeviceBaseBall::IsValidGateway(const char* text, int32_t octets[4])
{
    if (!ParseIpAddress(text, octets))
        return false;
    if (octets[0] == 0 && octets[1] == 0 && octets[2] == 0 && octets[3] == 0)
        return true;
    if (!InRange(octets[0], 1, 222) || octets[0] == 127)
        return false;
    return octets[1] < 255 && octets[2] < 255 && octets[3] < 255;
}

bool DeviceBaseBall::IsValidSubnetMask(const char* text, int32_t octets[4])
{
    if (!ParseIpAddress(text, octets))
        return false;
    if (octets[0] < 1 || octets[3] > 254)
        return false;
    const uint32_t mask = (static_cast<uint32_t>(octets[0]) << 24) | (static_cast<uint32_t>(octets[1]) << 16) |
                          (static_cast<uint32_t>(octets[2]) << 8) | static_cast<uint32_t>(octets[3]);
    const uint32_t hosts = ~mask;   // must be a run of ones from bit 0
    return (hosts & (hosts + 1)) == 0;
}

Font* DeviceBaseBall::FitTextFont(std::string& text, const UiRect& rect)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return nullptr;
    static constexpr UiTheme::FontId FONTS[] = {UiTheme::FONT_BOLD_16, UiTheme::FONT_BOLD_15, UiTheme::FONT_BOLD_14,
                                                UiTheme::FONT_BOLD_13, UiTheme::FONT_BOLD_12, UiTheme::FONT_BOLD_11};
    if (Font* font = theme->FirstFittingFont(text.c_str(), rect, TEXT_CENTRED_LINE, FONTS, std::size(FONTS)))
        return font;
    static constexpr UiTheme::FontId SMALL = UiTheme::FONT_BOLD_10;
    do {
        // Drop the last character, with every continuation byte of its UTF-8 sequence.
        while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty())
            text.pop_back();
    } while (!text.empty() && !theme->FirstFittingFont((text + "...").c_str(), rect, TEXT_CENTRED_LINE, &SMALL, 1));
    text += "...";
    return theme->GetFont(SMALL);
}

DeviceBaseBall* FindDeviceBall(UiBall* ball)
{
    for (; ball; ball = ball->GetParent()) {
        if (ball->GetId() == DeviceBaseBall::BALL_ID)
            return dynamic_cast<DeviceBaseBall*>(ball);
    }
    return nullptr;
}
