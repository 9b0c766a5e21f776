/*
 * Is the root ball of one device's user interface and the hub between its widgets, parameter
 * groups, sync task and connection. Groups and pages come from m_family; values, meters and fader
 * traffic go to m_syncTask. Either may be absent, and the calls then answer with neutral values.
 * StartSyncTask declares the family's groups in the task's mirror, so BuildFamily comes first;
 * DistributeChangedParams later carries the task's changes to the widgets. The bound services, the
 * port and the device name share m_serviceMutex, which this class's own methods ending in Locked
 * expect to be held.
 */
#include "device/DeviceBaseBall.h"

#include "comm/port/ComPortHost.h"
#include "comm/net/DiscoveryReply.h"
#include "comm/net/IpAddressText.h"
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/family/FamilyParts.h"
#include "device/pages/PagePlace.h"
#include "device/snmp/SnmpView_DevBase.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "device/params/ParamGroupBase.h"
#include "device/events/RecallEvent.h"
#include "platform/posix/SysLog.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

// FindDeviceBall recognises the device by BALL_ID, and the page kit has a constant of its own for
// it; the build stops if the two drift apart.
static_assert(DeviceBaseBall::BALL_ID == PLACE_DEVICE_BALL_ID);

namespace {

constexpr int32_t COVER_COLOR_INDEX = 2;
constexpr int32_t COVER_OPACITY = 128;
constexpr const char* LOCK_TEXT = "Device UI is locked";

// A copy of a discovered service for another owner; null for null.
template <typename Service>
std::unique_ptr<Service> CopyService(const Service* service)
{
    if (!service)
        return nullptr;
    // The nothrow form gives an empty pointer when memory runs out, which a caller sees just like
    // a service that was not there.
    return std::unique_ptr<Service>(new (std::nothrow) Service(service->getRecord(), service->getAddress()));
}

// Takes the unique_ptr by reference so that it is read after the mutex is locked; passing
// bound.get() instead would read it too early. The caller owns the result.
template <typename Service>
Service* NewCopy(Mutex& mutex, const std::unique_ptr<Service>& bound)
{
    Mutex::Key key(mutex);
    return CopyService(bound.get()).release();
}

// Both ends belong to the range.
bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// The window of a fine fader over a parameter of `count` values.
int16_t FineWindow(int64_t count)
{
    // The three cases meet the square root at its ends: 100 values give 10, 400 give 20 and 10000
    // give 100. Below 10 values the window is the count itself, so 0 gives 0.
    if (count > 10000)
        return 100;
    if (count < 10)
        return static_cast<int16_t>(count);
    if (count <= 100)
        return 10;
    return static_cast<int16_t>(std::sqrt(static_cast<double>(count)));
}

}  // namespace

// The covers and the label are members, so they are marked as not owned and the ball tree does not
// delete them. The covers start without a parent; ShowCover puts them into the tree when they are
// needed.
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
    // Runs in the destructor's body, so the task is stopped and the port given back while the
    // members are still alive.
    Shutdown();
}

// Covers the whole root. The root does not own this ball, so whoever made it must delete it.
bool DeviceBaseBall::Create(UiBall* root)
{
    if (!root)
        return false;
    const bool ok = UiBall::Create(BALL_ID, 0, 0, root->Width(), root->Height(), 0, false, root);
    SetOwned(false);
    return ok;
}

// Replaces the running task. A null task stops and removes the present one and gives false.
bool DeviceBaseBall::StartSyncTask(std::unique_ptr<SyncBaseTask> task)
{
    if (m_syncTask)
        m_syncTask->Stop();   // joined before it is deleted
    m_syncTask = std::move(task);
    if (!m_syncTask)
        return false;
    // Done before Start, so the mirror knows the family's groups when the task begins to run. If
    // they do not fit, that is logged and the task starts all the same.
    if (m_family && !m_family->DeclareIn(m_syncTask->GetMirror()))
        SysLog::Write("ERROR: DeviceBaseBall::StartSyncTask(): the family's groups do not fit the task's mirror");
    return m_syncTask->Start();
}

// Works once per device: a second call gives false and leaves the first family in place.
bool DeviceBaseBall::BuildFamily(const FamilyRecord& record)
{
    if (m_family)
        return false;
    // Set before BuildPages, because GetParamGroup answers from m_family and pages look their
    // groups up while they are being built.
    m_family = std::make_unique<FamilyParts>(record);
    if (record.name)
        m_typeName = record.name;
    return m_family->BuildPages(this);
}

void DeviceBaseBall::Shutdown()
{
    // The order matters: page work ends first, then the task is stopped and destroyed, and the
    // services and port go last, when no task is left to use them.
    StopPageWork();
    if (m_syncTask)
        m_syncTask->Stop();
    m_syncTask.reset();
    DestroyServices();
}

// ---- Faders ----

void DeviceBaseBall::UpdateFaders(uint32_t mask)
{
    // Bit n stands for fader n, so a mask of 0x5 updates faders 0 and 2. One flush after the loop
    // applies the whole batch.
    for (int n = 0; n < FADER_COUNT; ++n) {
        if (mask & (1u << n))
            UpdateFader(n);
    }
    FlushFaders();
}

// Works out what a fader controls, shows it in the fader's field and hands it to the task. It does
// not flush: callers follow it with FlushFaders, once for however many faders they updated.
void DeviceBaseBall::UpdateFader(int fader)
{
    if (!ValidFader(fader))
        return;
    FaderAssignment& assignment = m_assignments[fader];
    // `assignment` refers to the stored entry, so clearing it here means that a path which fills
    // in nothing leaves, and sends, an empty assignment.
    assignment = FaderAssignment{};
    FaderField& field = m_faderFields[fader];
    DeviceHost* host = DeviceHost::Get();

    // While the UI is locked the field loses its parameter and the empty assignment is sent. The
    // overrides are kept, so an update after unlocking brings them back.
    if (host && host->IsDeviceUiLocked()) {
        field.SetCurrent(false);
        if (field.GetParam())
            field.SetParam(nullptr);
    } else {
        // An override wins over the assignment that the family or a derived class would give.
        if (m_overrideSet[fader]) {
            assignment = m_overrides[fader];
            CheckFaderParam(assignment);
        } else {
            GetFaderParam(fader, assignment);
        }
        Param* param = nullptr;
        // Stays null for an assignment that is not a device parameter, for a negative id and for
        // an unknown group.
        if (assignment.IsDeviceParam() && assignment.address.id >= 0) {
            if (ParamGroupBase* group = GetParamGroup(assignment.address.type, assignment.address.group))
                param = group->GetParam(assignment.address.id);
        }
        const bool selected = host && host->GetSelectedFaderSlot() == fader;
        field.SetCurrent(selected);
        if (field.GetParam() != param)
            field.SetParam(param);
        else
            field.Invalidate();   // its name and value may read differently now
        if (selected)
            host->RefreshFaderSlot(this);

        // A device address that leads to no parameter is dropped, so the task is not given a fader
        // on it. Assignments of other kinds go out as they are.
        if (!param && assignment.IsDeviceParam()) {
            assignment = FaderAssignment{};
        } else if (param && field.IsFine()) {
            ParamGroupBase* group = param->GetGroup();
            const int32_t id = param->GetId();
            int64_t count = group->GetValueCount(id);
            // A negative count means that the group gives none, so it comes from the range: -100
            // to 20 makes 121 values and a window of 11. The 64-bit cast keeps a wide range from
            // overflowing.
            if (count < 0)
                count = static_cast<int64_t>(group->GetParamMax(this, id)) - group->GetParamMin(this, id) + 1;
            assignment.window = FineWindow(std::max<int64_t>(count, 0));
        }
    }
    SendFaderAssignment(fader, assignment);
}

// Gives the result of the last UpdateFader, and an empty assignment for a fader out of range.
FaderAssignment DeviceBaseBall::GetFaderAssignment(int fader) const
{
    return ValidFader(fader) ? m_assignments[fader] : FaderAssignment{};
}

bool DeviceBaseBall::GetFaderOverride(int fader, FaderAssignment& out) const
{
    // On false `out` is left as the caller had it.
    if (!ValidFader(fader) || !m_overrideSet[fader])
        return false;
    out = m_overrides[fader];
    return true;
}

// A null assignment removes the override. Removing one that is not set ends early, without an
// update or a flush.
void DeviceBaseBall::SetFaderOverride(int fader, const FaderAssignment* assignment, int32_t style)
{
    if (!ValidFader(fader) || (!assignment && !m_overrideSet[fader]))
        return;
    // Null also for assignments that are not device parameters, so these move no selection mark.
    auto paramOf = [this](const FaderAssignment& a) -> Param* {
        if (!a.IsDeviceParam())
            return nullptr;
        ParamGroupBase* group = GetParamGroup(a.address.type, a.address.group);
        return group ? group->GetParam(a.address.id) : nullptr;
    };
    // The selection mark moves only when the parameter does: a page that gives a fader the same
    // override again on each change would otherwise redraw every owner of the parameter's links.
    Param* const old = m_overrideSet[fader] ? paramOf(m_overrides[fader]) : nullptr;
    Param* const next = assignment ? paramOf(*assignment) : nullptr;
    // The old parameter loses its mark before the new one gets it; when both are the same, neither
    // is touched here.
    if (old && old != next)
        old->SetSelected(false);
    m_overrideSet[fader] = assignment != nullptr;
    if (assignment) {
        m_overrides[fader] = *assignment;
        // The same parameter is marked again if its mark was lost in the meantime.
        if (next && (next != old || !next->IsSelected()))
            next->SetSelected(true);
    } else {
        m_overrides[fader] = FaderAssignment{};
        // Without an override the caller's style is ignored, which is why callers may pass any
        // style along with a null assignment.
        style = FADER_STYLE_NORMAL;
    }
    m_faderFields[fader].SetStyle(style);
    // The override must be stored by now, since UpdateFader reads it to build the assignment.
    UpdateFader(fader);
    FlushFaders();
}

// Works as a toggle: a field whose parameter is not selected yet takes the fader, and one whose
// parameter is already selected releases it. A field without a parameter or group releases it too.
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
    // A negative slot means that no fader is selected. The selection moves to this fader if there
    // was one, but none is started here.
    if (host && host->GetSelectedFaderSlot() >= 0)
        host->SelectFaderSlot(fader, this);
}

// Frees the touched fader if its override holds exactly this parameter, compared by type, group
// and id. An override on another parameter stays.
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

int32_t DeviceBaseBall::StepEventBank(int32_t, int32_t number, int32_t step)
{
    // A bank is 128 numbers: one step up from number 5 gives 133. There is no limit here, so steps
    // down can go below 0.
    return number + step * 128;
}

int32_t DeviceBaseBall::StepEventNumber(int32_t, int32_t number, int32_t step)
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
void DeviceBaseBall::SetSnmpView(std::unique_ptr<SnmpView_DevBase> view)
{
    m_snmpView = std::move(view);
}

void DeviceBaseBall::PollSnmpView()
{
    // Null after SetSnmpView(nullptr) or before the first view, in which case polling does
    // nothing.
    if (m_snmpView)
        m_snmpView->Poll(-1);
}

void DeviceBaseBall::DistributeChangedParams()
{
    // Comes before the task check, so the view is polled on a device without a task too.
    PollSnmpView();
    if (!m_syncTask)
        return;
    // A widget's answer may reach this again: the walk works on its own list.
    std::vector<ParamMirror::ChangedWord> words = std::move(m_changedWords);
    // The local list takes over the member's storage. A nested call finds m_changedWords empty and
    // fills a list of its own, leaving this walk undisturbed.
    m_syncTask->TakeParamChangedWords(words);
    NotifyChangedWords(words);
    // Clearing keeps the capacity, and moving the list back lets the next call fill it without a
    // new allocation.
    words.clear();
    m_changedWords = std::move(words);
}

// Tells the links of each changed parameter. Every entry holds a word number and a 64-bit mask of
// ids; words of the same group in a row share one group look-up.
void DeviceBaseBall::NotifyChangedWords(const std::vector<ParamMirror::ChangedWord>& words)
{
    ParamGroupBase* group = nullptr;
    constexpr uint32_t NO_GROUP_KEY = 0x10000;   // no (type, group) has it
    uint32_t groupKey = NO_GROUP_KEY;
    uint32_t generation = 0;
    for (const ParamMirror::ChangedWord& w : words) {
        const uint32_t key = static_cast<uint32_t>(w.type) << 8 | w.group;
        // A new generation also forces a look-up, because the pointer kept from the word before
        // may belong to a destroyed group.
        if (key != groupKey || generation != ParamGroupBase::Generation()) {
            groupKey = key;
            generation = ParamGroupBase::Generation();
            group = GetParamGroup(w.type, w.group);
        }
        if (!group)
            continue;
        // A word covers 64 ids: bit 3 of word 2 stands for id 2 * 64 + 3 = 131.
        const auto first = static_cast<int32_t>(w.word) * 64;
        // The word's ids in the group's table, read without a look-up each.
        Param* const* row = nullptr;
        // inRow is how many ids from `first` on can be read straight from the row; ids past it,
        // and empty places in it, go through FindParam.
        uint32_t inRow = group->TableFrom(first, row);
        // Id first + k; false when the group went while its widgets were told.
        const auto notify = [&](uint32_t k) {
            Param* param = k < inRow ? row[k] : nullptr;
            if (!param) [[unlikely]] {
                param = group->FindParam(first + static_cast<int32_t>(k));
                // An id without a parameter is skipped, and the rest of the word goes on.
                if (!param)
                    return true;
            }
            param->NotifyLinks();
            // Only a widget's answer makes or destroys groups (and their tables): the group is
            // looked up again.
            if (generation != ParamGroupBase::Generation()) [[unlikely]] {
                generation = ParamGroupBase::Generation();
                group = GetParamGroup(w.type, w.group);
                // The row belonged to the old group's table, so it is fetched anew with the group.
                // A group that has gone gives 0 and ends the word.
                inRow = group ? group->TableFrom(first, row) : 0;
            }
            return group != nullptr;
        };
        if (w.ids == ~uint64_t{0}) {   // a whole word (a dump, a block): counted, not searched
            for (uint32_t k = 0; k < 64 && notify(k); ++k) {
            }
        } else {
            // Visits the set bits from the lowest up, clearing each after its turn: a mask of
            // 0b1010 gives k = 1, then 3.
            for (uint64_t ids = w.ids; ids != 0 && notify(static_cast<uint32_t>(std::countr_zero(ids)));
                 ids &= ids - 1) {
            }
        }
    }
}

void DeviceBaseBall::RegisterAlgoBall(AlgoBall*) {}
void DeviceBaseBall::SetAlgoBallShown(AlgoBall*, bool) {}
void DeviceBaseBall::SetUserFaderParam(AlgoBall*, int, int32_t) {}
void DeviceBaseBall::GetAlgoFaderParam(AlgoBall*, int, ParamAddress&) {}
void DeviceBaseBall::RedrawFaderSelector() {}
void DeviceBaseBall::GetFaderParam(int fader, FaderAssignment& assignment)
{
    // Without a family the assignment stays as it came, which from UpdateFader means empty.
    if (m_family)
        m_family->GetFaderParam(fader, assignment);
}

// Neutral: leaves the override as it is. UpdateFader does not look at the result, so an override
// of this method works by changing the assignment.
bool DeviceBaseBall::CheckFaderParam(FaderAssignment&)
{
    return false;
}

// Hands the assignment to the task; ApplyFaderAssigns, called from FlushFaders, completes a batch
// of these.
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

// False without a task, and `touched` then keeps the caller's value.
bool DeviceBaseBall::GetControllerState(int fader, bool& touched)
{
    if (!m_syncTask)
        return false;
    return m_syncTask->GetFaderTouch(fader, touched);
}

bool DeviceBaseBall::GetControllerValue(int fader, int32_t& value)
{
    if (!m_syncTask)
        return false;
    return m_syncTask->GetFaderValue(fader, value);
}

// Null without a family or for an unknown group, so callers test the result before using it.
ParamGroupBase* DeviceBaseBall::GetParamGroup(uint8_t type, uint8_t group)
{
    return m_family ? m_family->FindGroup(type, group) : nullptr;
}

int32_t DeviceBaseBall::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    // A missing task and a negative id read as 0, which a caller can't tell from a parameter whose
    // value is 0.
    if (!m_syncTask || id < 0)
        return 0;
    int32_t value = 0;
    // The peek is tried first, and the locked read follows when it gives no value.
    if (m_syncTask->PeekParamValue(type, group, id, value))
        return value;
    return m_syncTask->GetParamValueLocked(type, group, id);
}

void DeviceBaseBall::ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // Without a task or with a negative id the change is dropped, and the caller is not told.
    if (m_syncTask && id >= 0)
        m_syncTask->ChangeParamValueLocked(type, group, id, value);
}

void DeviceBaseBall::SetJoystickAssign(const JoystickAssign* assign)
{
    if (m_syncTask)
        m_syncTask->SetJoystickAssign(0, assign);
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
    // The count stays 0 without a task, so a widget comparing stamps sees no change.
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

// ---- SyncOwner ----

bool DeviceBaseBall::GetParamScale(uint8_t type, uint8_t group, int32_t id, SyncParamScale& scale)
{
    // On false `scale` is untouched. A negative valueCount is passed on as it is; UpdateFader, in
    // contrast, replaces it with the size of the range.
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
    // Without a group the value serves as its own index, and ParamIndexToValue does the same the
    // other way.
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
    // The returned copy is made under the lock, so the caller's text does not change when the name
    // does.
    Mutex::Key key(m_serviceMutex);
    return m_instanceName;
}

void DeviceBaseBall::SetDeviceName(const char* name)
{
    {
        Mutex::Key key(m_serviceMutex);
        // Stored as given: a blank name stays blank here, unlike in SetInstanceNameLocked, and
        // null becomes an empty string.
        m_instanceName = name ? name : "";
        CountServicesChange();
    }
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

// Gives the port and the count under one lock, so they belong together. Going from port 3 back to
// port 3 raises the count by 2, once for the release and once for the new connection, so a reader
// notices although the number is the same.
uint32_t DeviceBaseBall::GetPortAssignment(int16_t& port)
{
    Mutex::Key key(m_serviceMutex);
    port = m_portNumber;
    return m_portAssignments;
}

bool DeviceBaseBall::IsCondorFrame() const
{
    return m_deviceType == DEVICE_CONDOR || m_deviceType == DEVICE_CONDORX || m_deviceType == DEVICE_CONDOR_GEN2 ||
           m_deviceType == DEVICE_CONDOR_ALT || m_deviceType == DEVICE_CONDOR_ALT_GEN2;
}

bool DeviceBaseBall::IsKiteOrMerlin() const
{
    // The range tests here and below depend on the order of the device type constants: a type
    // numbered between the two ends is counted in.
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
    // On these frames the version is a parameter with the major number in bits 8 to 15 and the
    // minor in the low byte: 0x0203 is 2 and 3. With no task it reads as 0, not -1. This path does
    // not take the service mutex.
    if (IsGen2Frame())
        return (GetParamValue(6, 127, 66) >> 8) & 0xFF;
    Mutex::Key key(m_serviceMutex);
    // -1 means that no MIDI service is bound to ask.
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
    // A missing name and a blank one get different replacement texts.
    if (!name) {
        m_instanceName = NAME_UNAVAILABLE;
        return;
    }
    const size_t length = std::strlen(name);
    // True if spaces and tabs are all there is; an empty string counts as well, since both lengths
    // are 0.
    const bool blank = std::strspn(name, " \t") == length;
    m_instanceName = blank ? NAME_BLANK : name;
}

// Binds copies, so the caller keeps its own services. The whole exchange happens under one lock,
// and other threads see either the old set or the new one.
void DeviceBaseBall::SetMidiServices(const HvcomMidi* midi, const HvcomMeter* meter, const HvcomDisk* disk,
                                     const HvcomSWUpload* upload)
{
    {
        Mutex::Key key(m_serviceMutex);
        // Must come first: it gives back the port and clears m_uploadOffered, which is set again
        // below.
        DestroyServicesLocked();
        m_services.midi = CopyService(midi);
        m_services.meter = CopyService(meter);
        m_services.disk = CopyService(disk);
        m_services.upload = CopyService(upload);
        // The name and device id come from the first service present, in the order MIDI, meter,
        // disk, upload. With none, the name is NAME_UNAVAILABLE and the id 0.
        const HvcomService* first = midi ? static_cast<const HvcomService*>(midi)
                                    : meter ? static_cast<const HvcomService*>(meter)
                                    : disk ? static_cast<const HvcomService*>(disk)
                                           : static_cast<const HvcomService*>(upload);
        SetInstanceNameLocked(first ? first->getName() : nullptr);
        m_deviceInfo = first ? first->getDeviceId() : 0;
        if (upload)
            m_uploadOffered = true;
        CountServicesChange();
    }
}

// Works like SetMidiServices for the other family of services; binding one set drops the other,
// because DestroyServicesLocked resets them all.
void DeviceBaseBall::SetHvMsgServices(const HvcomHvMsg* hvmsg, const HvcomHvMsgMeter* meter,
                                      const HvcomHvMsgSWUpload* upload)
{
    {
        Mutex::Key key(m_serviceMutex);
        DestroyServicesLocked();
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
        CountServicesChange();
    }
}

// Binds a serial port in place of network services. A negative port acquires nothing, but name and
// info are still taken over.
void DeviceBaseBall::SetPortConnection(int16_t port, const char* name, uint32_t info)
{
    {
        Mutex::Key key(m_serviceMutex);
        // Releases the old port before the new one is acquired, so the same port can be bound
        // again.
        DestroyServicesLocked();
        m_portNumber = port;
        ++m_portAssignments;
        if (port >= 0) {
            DeviceHost* host = DeviceHost::Get();
            if (ComPortHost* ports = host ? host->GetComPortHost() : nullptr)
                ports->AcquireComPort(port);
        }
        SetInstanceNameLocked(name);
        m_deviceInfo = info;
        CountServicesChange();
    }
}

void DeviceBaseBall::DestroyServices()
{
    {
        Mutex::Key key(m_serviceMutex);
        DestroyServicesLocked();
    }
}

// Expects m_serviceMutex to be held, and calls the port host under it.
void DeviceBaseBall::DestroyServicesLocked()
{
    m_services.Reset();
    if (m_portNumber >= 0) {
        DeviceHost* host = DeviceHost::Get();
        if (ComPortHost* ports = host ? host->GetComPortHost() : nullptr)
            ports->ReleaseComPort(m_portNumber);
        ++m_portAssignments;
    }
    // Marks the port as given back, so a second call, such as the destructor's after Shutdown,
    // does not release it twice.
    m_portNumber = -1;
    m_uploadOffered = false;
    CountServicesChange();
}

// 0 stands for no bound service.
uint32_t DeviceBaseBall::GetHvMsgControlAddress()
{
    Mutex::Key key(m_serviceMutex);
    return m_services.hvmsg ? m_services.hvmsg->getAddress() : 0;
}

// Changes the address inside the services already bound. Copies handed out earlier by the
// New...Service methods are separate objects and keep the old address.
void DeviceBaseBall::SetHvMsgServiceAddress(uint32_t address)
{
    Mutex::Key key(m_serviceMutex);
    if (m_services.hvmsg)
        m_services.hvmsg->setAddress(address);
    if (m_services.hvMeter)
        m_services.hvMeter->setAddress(address);
    if (m_services.hvUpload)
        m_services.hvUpload->setAddress(address);
}

bool DeviceBaseBall::HasConnectionPath()
{
    Mutex::Key key(m_serviceMutex);
    // Either a control service or an open port is enough.
    return m_services.Control() || m_portNumber >= 0;
}

// This and the methods like it give a fresh copy that the caller must delete, or null when none is
// bound. A copy stays valid after the services here are replaced.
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

void DeviceBaseBall::StoreTransferResult(int32_t, uint8_t) {}

void DeviceBaseBall::ShowNotDetectedDialog()
{
    // m_typeName is the family's name if BuildFamily was given one.
    m_deviceDialog.ShowNotDetected(m_typeName.c_str());
}

bool DeviceBaseBall::AnswerNotDetected(int32_t button)
{
    // Other buttons give false, so the caller can go on handling them. Both of these count as
    // answered even when there is no host to act.
    if (button != ID_DETECT && button != ID_REMOVE)
        return false;
    if (DeviceHost* host = DeviceHost::Get()) {
        if (button == ID_DETECT)
            host->DetectDevices();
        else
            host->RemoveDeviceSlot(m_slotIndex);
    }
    return true;
}

void DeviceBaseBall::ShowConnectingDialog()
{
    m_deviceDialog.ShowConnecting();
}

void DeviceBaseBall::ShowRetrievingDialog()
{
    // The temporary string lives until the call returns, so its pointer is valid for that long.
    m_deviceDialog.ShowRetrieving(GetDeviceName().c_str());
}

void DeviceBaseBall::ShowTransferWait(const char* text)
{
    // The count is read when the wait opens; without a task it is 0.
    m_deviceDialog.ShowTransferWait(text, m_syncTask ? m_syncTask->GetFinishedTransferCount() : 0);
}

void DeviceBaseBall::ShowTransferWaitCount(const char* text, uint8_t result)
{
    m_deviceDialog.ShowTransferWaitCount(text);
    StoreTransferResult(10, result);
}

void DeviceBaseBall::ShowBusyWait(const char* text)
{
    m_deviceDialog.ShowBusyWait(text);
}

void DeviceBaseBall::ShowWaitMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowWaitMessage(text, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowMessage(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowMessage(text, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowPlainMessage(const char* text, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowPlainMessage(text, firstButton, secondButton);
}

void DeviceBaseBall::ShowMessageLarge(const char* text, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowMessageLarge(text, firstButton, secondButton);
}

void DeviceBaseBall::ShowFileWait(const char* text, const char* fileType, int32_t progress, bool withProgress)
{
    m_deviceDialog.ShowFileWait(text, fileType, progress, withProgress);
}

void DeviceBaseBall::ShowWaitProgress(const char* text, int32_t progress, bool withProgress)
{
    m_deviceDialog.ShowWaitProgress(text, progress, withProgress);
}

void DeviceBaseBall::ShowQuestion(const char* text, int32_t symbol, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowQuestion(text, symbol, firstButton, secondButton);
}

void DeviceBaseBall::ShowPlainQuestion(const char* text, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowPlainQuestion(text, firstButton, secondButton);
}

void DeviceBaseBall::ShowQuestionLarge(const char* text, int32_t firstButton, int32_t secondButton)
{
    m_deviceDialog.ShowQuestionLarge(text, firstButton, secondButton);
}

void DeviceBaseBall::ShowWaitQuestion(const char* text)
{
    m_deviceDialog.ShowWaitQuestion(text);
}

void DeviceBaseBall::ShowTimedWait(const char* text, uint32_t milliseconds)
{
    m_deviceDialog.ShowTimedWait(text, milliseconds);
}

void DeviceBaseBall::SetDialogProgress(int32_t percent)
{
    m_deviceDialog.SetProgress(percent);
}

void DeviceBaseBall::CloseDialog()
{
    m_deviceDialog.Close();
}

// ---- Covers ----

void DeviceBaseBall::ShowCover(UiBall& cover, bool on)
{
    // Hiding a cover that has no parent does nothing, so repeated calls with the same state do no
    // harm.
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
    // The cover has just become the topmost child, so an open dialog must be raised again or it
    // would lie underneath.
    if (IsDialogShown())
        BringToFront(&GetDialog());
}

void DeviceBaseBall::ShowOverlay(bool on)
{
    ShowCover(m_secondCover, on);
    if (IsDialogShown())
        BringToFront(&GetDialog());
}

// ---- Address entry and text fitting ----

bool DeviceBaseBall::ParseIpAddress(const char* text, int32_t octets[4])
{
    return IpAddressText::ParseIpAddress(text, octets);
}

bool DeviceBaseBall::IsValidIpAddress(const char* text, int32_t octets[4])
{
    return IpAddressText::IsValidIpAddress(text, octets);
}

bool DeviceBaseBall::IsValidGateway(const char* text, int32_t octets[4])
{
    return IpAddressText::IsValidGateway(text, octets);
}

bool DeviceBaseBall::IsValidSubnetMask(const char* text, int32_t octets[4])
{
    return IpAddressText::IsValidSubnetMask(text, octets);
}

// Tries the bold fonts from 16 down to 11 on the whole text. If none fits, it shortens the
// caller's string for size 10 and ends it with an ellipsis. Null, with the text unchanged, when
// there is no theme.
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
    // At least one character goes before the first test. If nothing fits, the loop ends with an
    // empty text and the result is just the dots.
    do {
        // Drop the last character, with every continuation byte of its UTF-8 sequence.
        while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        // Takes the lead byte or a plain ASCII character. For an é, the bytes C3 A9, the loop
        // above removed A9 and this removes C3, so no half character is left.
        if (!text.empty())
            text.pop_back();
    } while (!text.empty() && !theme->FirstFittingFont((text + "...").c_str(), rect, TEXT_CENTRED_LINE, &SMALL, 1));
    text += "...";
    return theme->GetFont(SMALL);
}

// Starts with `ball` itself and climbs the parents. The first ball with the device id decides: if
// it is not a DeviceBaseBall the result is null, and the search does not go on above it.
DeviceBaseBall* FindDeviceBall(UiBall* ball)
{
    for (; ball; ball = ball->GetParent()) {
        if (ball->GetId() == DeviceBaseBall::BALL_ID)
            return dynamic_cast<DeviceBaseBall*>(ball);
    }
    return nullptr;
}
