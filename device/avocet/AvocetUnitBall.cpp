/*
 * Spreads what the unit reports to the widgets and runs the unit's dialogs, tabs, fader row and
 * loudness-log calls. On each pass DistributeChangedParams takes the task's list of changed
 * addresses, sorts them into stamps, counts, fader refreshes and engine algorithms, notifies the
 * parameters' links, and ends in CheckDialogMode. That method picks the dialog from the task's
 * link state and starts the software messages, which wait in m_pendingMessages. Notify takes the
 * answers: closing one message shows the next, and an empty queue goes back to CheckDialogMode.
 * The family's Words give the ids behind these decisions, and virtual methods supply its pages,
 * groups and editors.
 */
#include "device/avocet/AvocetUnitBall.h"

#include "comm/sync/ParamAddress.h"
#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/DialogModeSet.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/avocet/AvocetUnitMonitor.h"
#include "device/avocet/AvocetUnitRoutingPage.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/events/EventRKey.h"
#include "device/events/RecallEvent.h"
#include "device/loudness/AlgoGaugeLogPage.h"
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "device/snmp/SnmpView_DevBase.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/TickClock.h"
#include "ui/widgets/DialogBall.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr uint8_t SCENE = AvocetUnitTask::PRESET_SCENE;
constexpr uint8_t ROUTING = AvocetUnitTask::PRESET_ROUTING;
constexpr uint8_t SYSTEM = AvocetUnitTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = AvocetUnitTask::SYSTEM_GROUP;
constexpr uint8_t ENGINE_FIRST = PRESET_ENGINE_1;
constexpr uint8_t GENERAL = AvocetParamGroupEngGeneral::GROUP;

// From the first ids of the scene and routing main groups: their entries' stamps and faders.
constexpr int32_t STAMP_IDS = 24;     // ids first .. first + 23 move the entry's stamp
// The range takes in the user assignments from USER_FADER_OFFSET on, so a changed assignment
// refreshes the faders as well.
constexpr int32_t ENGINE_FADER_OFFSETS = 8;   // engine offsets 24..31
// One word per fader from here on: fader 0 is at offset 26 and, with six faders, fader 5 at offset
// 31.
constexpr int32_t USER_FADER_OFFSET = 26;
constexpr int32_t ALGORITHM = AvocetParamGroupEngGeneral::ALGORITHM_OFFSET;

}  // namespace

// The words are kept by reference and not copied, so they and the arrays their spans point to must
// outlive the ball.
AvocetUnitBall::AvocetUnitBall(int32_t deviceType, int32_t slot, const char* name, SnmpViewMaker makeView,
                               const Words& words)
    : AvocetUnitDevice(deviceType, slot, name, makeView), m_words(words)
{
}

// Defined here because deleting m_monitor needs the complete AvocetUnitMonitor, which the header
// only declares.
AvocetUnitBall::~AvocetUnitBall() = default;

// The result is the status bar's alone; the fader row reports nothing back.
bool AvocetUnitBall::CreateFrame(int32_t titleWidth)
{
    FaderField::CreateRow(this);
    return CreateStatusBar(Width(), PageArea().Height(), titleWidth);
}

void AvocetUnitBall::RestoreRouteFaders()
{
    if (AvocetUnitRoutingPage* routing = GetRoutingPage())
        routing->UpdateRouteFaders(TickClock::NowMs());
}

// Hides the strip before deleting it. Without a strip it does nothing, so it may be called more
// than once.
void AvocetUnitBall::DestroyMonitor()
{
    if (m_monitor)
        m_monitor->SetVisible(false);
    m_monitor.reset();
}

// With a null parent this only removes the old strip.
void AvocetUnitBall::CreateMonitor(UiBall* parent)
{
    DestroyMonitor();
    if (!parent)
        return;
    m_monitor = MakeMonitor();
    // A strip that could not be created is dropped at once, so GetMonitor answers either null or a
    // created strip.
    if (m_monitor && !m_monitor->Create(this, parent))
        m_monitor.reset();
}

// Answers from the rows the system group holds, not from the board word. After the unit reports
// another board it changes only once DistributeChangedParams has exchanged the rows.
bool AvocetUnitBall::IsAesBoard()
{
    AvocetParamGroupSysGlobal* system = SystemGroup();
    return system && system->GetIoKind() == AvocetParamGroupSysGlobal::IO_AES;
}

// The count is capped at ENGINES because DistributeChangedParams indexes an array of that size
// with engine numbers below it. A family without its own bases has all ENGINES.
int AvocetUnitBall::GetUnitEngineCount() const
{
    return m_words.engineBases.empty() ? ENGINES : static_cast<int>(std::min<size_t>(m_words.engineBases.size(), ENGINES));
}

// For a family with its own bases, an engine outside the list gets 0, which SetUserFaderParam
// takes as no block. Without such a list the number goes to BaseOf unchecked here.
int32_t AvocetUnitBall::EngineBase(int engine) const
{
    if (m_words.engineBases.empty())
        return AvocetParamGroupEngGeneral::BaseOf(engine);
    return engine >= 0 && engine < GetUnitEngineCount() ? m_words.engineBases[static_cast<size_t>(engine)] : 0;
}

// The first matching entry wins. The pointer leads into the family's words and stays valid as long
// as they do.
const AvocetUnitBall::GeneralBlock* AvocetUnitBall::GeneralBlockOf(uint8_t type, uint8_t group) const
{
    for (const GeneralBlock& block : m_words.generalBlocks)
        if (block.type == type && block.group == group)
            return &block;
    return nullptr;
}

void AvocetUnitBall::DistributeChangedParams()
{
    // Polled ahead of the task check below, so the view is served for a unit without a task too.
    PollSnmpView();
    // The log pages' part of a retrieval, which their Tick does only while they are shown.
    for (int engine = 0; engine < GetUnitEngineCount(); ++engine)
        if (auto* page = dynamic_cast<AvocetUnitEnginePage*>(GetEnginePage(engine)); page && page->GetLogPage())
            page->GetLogPage()->RunPendingWork();
    AvocetSyncTask* task = GetAvocetTask();
    if (!task)
        return;
    AvocetParamGroupSysGlobal* system = SystemGroup();
    // The board word is compared only once the task's request is done, and the rows are exchanged
    // only when the kind differs, not on every pass.
    if (system && task->IsRequestDone()) {
        // The board's rows follow the board the reading found; the task reads rows under its mutex.
        Mutex::Key key(task->GetMutex());
        const int32_t board = GetParamValue(SYSTEM, SYSTEM_GROUP, BOARD);
        if (board != system->GetIoKind())
            system->AddIOParams(board);
    }
    // The list leaves the member for the length of the pass, so m_changes is empty while links and
    // editors run, and the buffer goes back at the end.
    std::vector<ParamAddress> changes = std::move(m_changes);
    task->TakeParamChanges(changes);
    bool stamps[PRESET_TYPES] = {};
    bool faders = false;
    bool routing = false;
    bool labels = false;
    bool remoteLock = false;
    // -1 stands for an unchanged selector, and with several changes of one selector the last wins.
    // Each engine needs its own -1 here: an entry left out would start at 0 and count as a change
    // to algorithm 0.
    int32_t algorithms[ENGINES] = {-1, -1, -1, -1};
    const int32_t sceneFirst = m_words.sceneFirst;
    const int32_t routingFirst = m_words.routingFirst;
    const int32_t faderIds = m_words.blockFaderIds;
    // What a changed engine selector puts on: the family's one editor, else the selector's value.
    const auto algorithmOf = [this](uint8_t type, int32_t id) {
        return m_words.engineAlgorithm >= 0 ? m_words.engineAlgorithm : GetParamValue(type, GENERAL, id);
    };
    for (ParamAddress& a : changes) {
        // With a block starting at 300, id 5 becomes 305 and id 305 stays as it is; both give
        // offset 5 and move the stamp. Id 324 gives offset 24 and refreshes the faders instead.
        // The id is changed in the list itself, so the engine test and the link loop further down
        // see the full id.
        if (const GeneralBlock* block = GeneralBlockOf(a.type, a.group)) {
            // Relative ids become the parameters' own, for the links below.
            if (a.id < block->first)
                a.id += block->first;
            const int32_t offset = a.id - block->first;
            if (block->stamps && a.type < PRESET_TYPES) {
                stamps[a.type] |= offset >= 0 && offset < STAMP_IDS;
                faders |= offset >= STAMP_IDS && offset < STAMP_IDS + ENGINE_FADER_OFFSETS;
            }
        }
        const int32_t id = a.id;
        // Stamps and faders of such a family were settled by its blocks above. Only the counts,
        // the algorithm words and the remote lock are left, and the group plays no part in finding
        // them.
        if (!m_words.generalBlocks.empty()) {
            // A family with general blocks: the routing ids and each engine's algorithm word, in
            // whichever map the task filed them.
            routing |= a.type == ROUTING && id >= routingFirst && id <= m_words.routingLast;
            // The subtraction is done as int, so a preset type below the engines gives a negative
            // number and fails the range test.
            const int engine = a.type - ENGINE_FIRST;
            if (engine >= 0 && engine < GetUnitEngineCount() && id - EngineBase(engine) == ALGORITHM)
                algorithms[engine] = algorithmOf(a.type, id);
            if (a.type == SYSTEM) {
                labels |= id >= m_words.labelFirst && id <= m_words.labelLast;
                remoteLock |= id == m_words.remoteLock;
            }
        } else if (a.type == SCENE && a.group == 0) {
            // With the default words, ids 78..101 move the scene's stamp and 102..104 refresh the
            // faders.
            stamps[SCENE] |= id >= sceneFirst && id < sceneFirst + STAMP_IDS;
            faders |= id >= sceneFirst + STAMP_IDS && id < sceneFirst + STAMP_IDS + faderIds;
        } else if (a.type == ROUTING && a.group == 0) {
            // The block's general words move its stamp and the faders, its routes the count.
            const int32_t routesFirst = m_words.routingCountFirst >= 0 ? m_words.routingCountFirst : routingFirst;
            // Ends the fader words where the routes begin. With routingFirst 115 and
            // routingCountFirst 140, only id 139 refreshes the faders, though blockFaderIds is 3.
            // Without a separate start of the routes there is no such limit: 139..141 refresh the
            // faders and also move the routing count.
            const int32_t generalEnd = routesFirst > routingFirst ? routesFirst : INT32_MAX;
            stamps[ROUTING] |= id >= routingFirst && id < routingFirst + STAMP_IDS;
            faders |= id >= routingFirst + STAMP_IDS && id < std::min(routingFirst + STAMP_IDS + faderIds, generalEnd);
            routing |= id >= routesFirst && id <= m_words.routingLast;
        } else if (a.type >= ENGINE_FIRST && a.type < ENGINE_FIRST + GetUnitEngineCount() && a.group == GENERAL) {
            // The range test in the condition keeps both the engine index and the stamps index
            // inside their arrays.
            const int engine = a.type - ENGINE_FIRST;
            const int32_t offset = id - EngineBase(engine);
            stamps[a.type] |= offset >= 0 && offset < STAMP_IDS;
            faders |= offset >= STAMP_IDS && offset < STAMP_IDS + ENGINE_FADER_OFFSETS;
            if (offset == ALGORITHM)
                algorithms[engine] = algorithmOf(a.type, id);
        } else if (a.type >= ENGINE_FIRST && a.type < ENGINE_FIRST + GetUnitEngineCount()
                   && id - EngineBase(a.type - ENGINE_FIRST) == ALGORITHM) {
            // A task may file the algorithm word under the group of the algorithm the engine ran
            // when the unit's reply came, the old one: the engine follows it all the same.
            algorithms[a.type - ENGINE_FIRST] = algorithmOf(a.type, id);
        } else if (a.type == SYSTEM) {
            labels |= id >= m_words.labelFirst && id <= m_words.labelLast;
            remoteLock |= id == m_words.remoteLock;
        }
    }
    // A stamp moves once per pass however many of its words changed, and so do the routing and
    // label counts below.
    for (uint8_t type = 0; type < PRESET_TYPES; ++type)
        if (stamps[type])
            BumpStamp(type);
    m_routingCount += routing ? 1 : 0;
    m_labelCount += labels ? 1 : 0;
    if (faders)
        UpdateFaders(0xFF);
    // Looked up once per run of one group's changes, as a missing group writes a line per look-up.
    ParamGroupBase* group = nullptr;
    // No real key is negative, so the first change looks its group up. Type and group are packed
    // into one number: type 2 with group 9 gives 521.
    int32_t groupKey = -1;
    for (const ParamAddress& a : changes) {
        const int32_t key = a.type << 8 | a.group;
        if (key != groupKey) {
            groupKey = key;
            group = ChangedGroup(a.type, a.group);
        }
        // A marked id without a row has no widget; asking for its parameter may write a line.
        const auto* table = dynamic_cast<const ParamTableGroup*>(group);
        // Only table groups can be asked for a row beforehand; any other kind of group goes
        // straight to GetParam.
        if (table && !table->GetRow(a.id))
            continue;
        if (Param* param = group ? group->GetParam(a.id) : nullptr)
            param->NotifyLinks();
    }
    bool newAlgorithm = false;
    // Editors are exchanged after the link loop, so the group and parameters found there are no
    // longer in use when an algorithm changes.
    for (int e = 0; e < ENGINES; ++e) {
        if (algorithms[e] >= 0) {
            SetEngineAlgorithm(e, algorithms[e]);
            newAlgorithm = true;
        }
    }
    // The routing page's engine buttons name each engine's algorithm.
    if (AvocetUnitRoutingPage* routing = newAlgorithm ? GetRoutingPage() : nullptr)
        routing->UpdateEngineButtons();
    if (remoteLock)
        OnRemoteLockChanged();
    // clear() keeps the capacity, and the move hands the buffer back for the next pass.
    changes.clear();
    m_changes = std::move(changes);
    // The title is fitted again only when the services stamp has moved since the last pass.
    // m_nameStamp starts at UINT32_MAX, so a stamp of any other value writes it on the first pass.
    if (GetServicesStamp() != m_nameStamp) {
        m_nameStamp = GetServicesStamp();
        ShowFittedText(GetDeviceName().c_str());
    }
    CheckDialogMode();
}

// Stores the parameter as an offset from the engine's block, not as an id. With the block at 300,
// giving fader 2 the id 312 writes 12 to word 328 (300 + 26 + 2). A negative id clears the
// assignment by writing -1.
void AvocetUnitBall::SetUserFaderParam(AlgoBall* editor, int fader, int32_t id)
{
    if (!editor || fader < 0 || fader >= FADER_COUNT || !KeepsUserFaders(editor->m_ParamGroup))
        return;
    const int32_t base = EngineBase(editor->m_EngineIndex);
    if (base <= 0)
        return;
    ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, base + USER_FADER_OFFSET + fader,
                     id < 0 ? -1 : id - base);
}

// Strictly above: a unit at exactly newerSoftware does not count as newer.
bool AvocetUnitBall::HasNewerSoftware()
{
    return GetParamValue(SYSTEM, SYSTEM_GROUP, m_words.software) > m_words.newerSoftware;
}

// The wait is not closed here. CheckDialogMode moves its progress and closes it once
// REBOOT_WAIT_MS has passed and the link is running.
void AvocetUnitBall::Reboot()
{
    ChangeParamValue(SYSTEM, SYSTEM_GROUP, m_words.reboot, 1);
    const std::string text = std::string("Rebooting the ") + m_words.family;
    ShowTimedWait(text.c_str(), REBOOT_WAIT_MS);
}

std::string AvocetUnitBall::GetEventFieldText(const RecallEvent& event, int column)
{
    const std::string family = m_words.family;
    switch (column) {
    case 0: return "<Invalid recall event>";
    case 1:
        // A family's own list sets the limit by its length, and lastEventKind counts only without
        // one. With SYSTEM_ENGINE_EVENT_KINDS, kind 1 reads "Engine" and kind 2 "<Invalid>".
        if (!m_words.eventKinds.empty())
            return event.m_kind < m_words.eventKinds.size() ? m_words.eventKinds[event.m_kind] : "<Invalid>";
        return event.m_kind > m_words.lastEventKind ? "<Invalid>" : AvocetPresetTypeNames::Get(2, event.m_kind);
    case 2: return "<Empty bank>";
    case 3: return "<Blank recall event>";
    case 4: return "<" + family + " param group>";
    case 5: return "<" + family + " param no>";
    case 6: return "<" + family + " param value>";
    default: return "<Unrecognized event>";
    }
}

// Without a task the defaults stand, which read as a link that is not running and has no error.
AvocetUnitBall::LinkState AvocetUnitBall::LinkStateOf(AvocetSyncTask* task, int32_t bypassId)
{
    LinkState link;
    if (!task)
        return link;
    link.running = task->GetComState() == AvocetSyncTask::COMSTATE_RUNNING;
    link.synchronized = task->IsSynchronized();
    link.conflict = task->IsVersionConflict();
    link.retrievalError = task->GetRetrievalError();
    link.bypassed = bypassId != 0 && task->GetParamValue(SYSTEM, SYSTEM_GROUP, bypassId) == 1;
    return link;
}

// Remembers the index of the latest recall of each kind up to and including `time`, then executes
// the system's before the engine's. With kinds 3, 0, 3, 3 at times 1, 2, 4, 9 and a chase to 5, it
// executes the events at 2 and then 4. Other kinds are noted but not executed.
void AvocetUnitBall::ChaseRecalls(EventRKey* key, Timecode time)
{
    constexpr uint8_t SYSTEM_KIND = 0, ENGINE_KIND = 3;   // the kinds a chase recalls, in this order
    // ENGINE_KIND must also be a valid index of the list below, which has lastEventKind + 1
    // entries.
    if (!key || m_words.lastEventKind < ENGINE_KIND)
        return;
    std::vector<int> latest(static_cast<size_t>(m_words.lastEventKind) + 1, -1);
    RecallEvent event;
    const int count = key->GetCount();
    // The loop stops at the first event later than `time`, so it relies on the key holding its
    // events in time order.
    for (int i = 0; i < count && key->GetEvent(i, event) && !(event.m_time > time); ++i)
        if (event.m_slot == GetSlotIndex() && event.IsRecall() && event.m_kind <= m_words.lastEventKind)
            latest[event.m_kind] = i;
    for (uint8_t kind : {SYSTEM_KIND, ENGINE_KIND})
        if (latest[kind] >= 0 && key->GetEvent(latest[kind], event))
            ExecuteEvent(event);
}

int32_t AvocetUnitBall::UnitWarningLevel(int32_t clockMaster)
{
    AvocetSyncTask* task = GetAvocetTask();
    const LinkState link = LinkStateOf(task, GetIoBypassParam());
    if (!link.running)
        return 0;
    // Tested before any word or meter is read: until the unit is synchronized, the values below
    // say nothing about it.
    if (!link.synchronized || link.conflict || link.retrievalError != 0 || link.bypassed)
        return LEVEL_SET;
    // Asks the task and not the ball's own GetParamValue, as the task's thread may be the caller.
    const auto system = [task](int32_t id) { return task->GetParamValue(SYSTEM, SYSTEM_GROUP, id); };
    if (system(BOARD) == 1 && system(clockMaster) == 1)
        return LEVEL_SET;
    const int32_t power = task->GetMeterValue(0, 2);
    // A power status of 1 or 2 warns only while the unit's ALERT_POWER word is 1; the meters below
    // need no such permission.
    if ((power == 1 || power == 2) && system(ALERT_POWER) == 1)
        return LEVEL_SET;
    for (int meter : {3, 4, 5})
        if (task->GetMeterValue(0, meter) == 2)
            return LEVEL_SET;
    return task->GetMeterValue(0, 6) == 1 ? LEVEL_SET : 0;
}

// Without a view the answer is false, the same as for a status at or above the warning.
bool AvocetUnitBall::IsStatusBelowWarning()
{
    SnmpView_DevBase* view = GetSnmpView();
    return view && view->Get(SnmpView::STATUS) < SnmpView_DevBase::STATUS_WARNING;
}

// A conflict goes first and leaves `newerShown` alone, so its message returns with every
// synchronisation. The milder notice appears once, until the caller resets the flag.
std::string AvocetUnitBall::VersionMessage(const char* family, bool conflict, bool olderTables, int32_t statusVersion,
                                           int32_t controlVersion, bool& newerShown, const Tables& tables)
{
    if (conflict) {
        static constexpr const char* UPDATE_UNIT = "Software version conflict\n\nTo prevent data corruption\n"
                                                   "controls are disabled.\nPlease update the device software.";
        static constexpr const char* UPDATE_PROGRAM = "Software version conflict\n\nTo prevent data corruption\n"
                                                      "controls are disabled.\nPlease update the Hv Helm software.";
        // Take known tables 3 and 4 and a unit reporting status 2, control 5. With controlFirst
        // the newer control table decides and the program is to be updated; without it the older
        // status table is found first and the unit is.
        if (tables.controlFirst && controlVersion != tables.control)
            return controlVersion > tables.control ? UPDATE_PROGRAM : UPDATE_UNIT;
        if (statusVersion < tables.status || controlVersion < tables.control)
            return UPDATE_UNIT;
        if (statusVersion > tables.status || controlVersion > tables.control)
            return UPDATE_PROGRAM;
        // A conflict in which both versions equal the known ones gives no text.
        return "";
    }
    if (!olderTables || newerShown)
        return "";
    newerShown = true;
    return std::string("New software is available.\n\nPlease update this ") + family
           + " at your convenience.\nFor the time being, you can go ahead and control the unit\nbut not all functions "
             "may work as expected.\n\nPlease check the Halvern website for the latest version.";
}

// snprintf cuts the text to the buffer, so a very long device name costs the end of the message
// and does not overrun it.
std::string AvocetUnitBall::FailedStageMessage(const std::string& deviceName, int32_t stage)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Error retrieving data from '%s'\n(Error code:%i)\n\nTo prevent data corruption\ncontrols are "
                  "disabled.\nPlease check if newer Helm or\ndevice software is available.",
                  deviceName.c_str(), static_cast<int>(stage));
    return text;
}

void AvocetUnitBall::ShowStartupMessages()
{
    AvocetSyncTask* task = GetAvocetTask();
    // Both counts start out equal as long as no reading has ended, so nothing is shown before the
    // first one ends.
    if (!task || task->GetReadingsEnded() == m_messagesReading)
        return;
    m_messagesReading = task->GetReadingsEnded();
    // Messages of an earlier reading that were never shown are dropped in favour of this
    // reading's.
    m_pendingMessages.clear();
    std::string version = StartupVersionMessage(m_newerShown);
    if (!version.empty())
        m_pendingMessages.push_back(std::move(version));
    if (task->GetRetrievalError() != 0)
        m_pendingMessages.push_back(FailedStageMessage(GetDeviceName(), task->GetRetrievalError()));
    ShowNextMessage();
}

void AvocetUnitBall::ShowNextMessage()
{
    if (m_pendingMessages.empty())
        return;
    // The text is taken out of the queue before it is shown, so an empty queue means that the
    // message on screen is the last one.
    const std::string text = std::move(m_pendingMessages.front());
    m_pendingMessages.erase(m_pendingMessages.begin());
    ShowMessage(text.c_str(), DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
    // The mode decides who gets the OK press: in DIALOG_ERROR it reaches the branch of Notify that
    // shows the next message, while in DIALOG_MESSAGE the firmware update would be asked first.
    SetDialogMode(DIALOG_ERROR);
}

// The tests run from the strongest claim to the weakest: a firmware update, a missing unit, a
// running link, an upload, and last a link still being made. Each returns, so a later state cannot
// replace the dialog of an earlier one.
void AvocetUnitBall::CheckDialogMode()
{
    AvocetSyncTask* task = GetAvocetTask();
    int32_t mode = GetDialogMode();
    // A firmware update shows its own dialogs, and the unit may vanish from discovery while it reboots.
    if (task && task->GetTransfer().m_uploadState.load() != AvocetUpdatePage::UPLOAD_STATE_IDLE)
        return;
    if (!task || !HasConnectionPath()) {
        if (mode != DIALOG_NOT_DETECTED)
            ShowNotDetectedDialog();
        return;
    }
    const int32_t state = task->GetComState();
    if (state == AvocetSyncTask::COMSTATE_RUNNING) {
        if (mode == DIALOG_TIMED_WAIT) {
            // The unsigned difference stays right when the tick count wraps past its 32 bits.
            const uint32_t spent = TickClock::NowMs() - GetTimedWaitStart();
            if (spent >= GetTimedWaitLength())
                CloseDialog();
            else
                SetDialogProgress(static_cast<int32_t>(uint64_t{spent} * 100 / GetTimedWaitLength()));
        }
        // Read again, as closing the timed wait may just have changed it.
        mode = GetDialogMode();
        if (task->IsSynchronized()) {
            if (mode == DIALOG_CONNECTING || mode == DIALOG_RETRIEVING)
                CloseDialog();
            // Once per reading, also one that began and ended between two passes of the UI.
            if (GetDialogMode() == DIALOG_NONE)
                ShowStartupMessages();
        } else {
            if (!IsDialogModeIn(mode, {DIALOG_RETRIEVING, 4, DIALOG_TRANSFER, DIALOG_BUSY, DIALOG_MESSAGE, DIALOG_ERROR,
                                DIALOG_QUESTION}))
                ShowRetrievingDialog();
        }
        return;
    }
    if (state == AvocetSyncTask::COMSTATE_UPLOAD)
        return;
    if (!IsDialogModeIn(mode, {DIALOG_CONNECTING, DIALOG_MESSAGE, DIALOG_TIMED_WAIT, DIALOG_QUESTION}))
        ShowConnectingDialog();
}

bool AvocetUnitBall::IsPageShown(int32_t pageId)
{
    FlipPageBall* page = TabPageOf(pageId);
    return page && page->IsVisible();
}

// The other pages are switched off first and the engine is selected before its page comes up, so
// the page becomes active with its engine already selected. Page 1006 selects engine 2.
void AvocetUnitBall::ShowTabPage(int32_t pageId)
{
    FlipPageBall* page = TabPageOf(pageId);
    if (!page || page->IsVisible())
        return;
    for (int32_t other : {LIBRARY_PAGE_ID, SYSTEM_PAGE_ID})
        if (FlipPageBall* shown = TabPageOf(other))
            shown->SetActive(false);
    for (int engine = 0; engine < GetUnitEngineCount(); ++engine)
        if (FlipPageBall* shown = TabPageOf(FIRST_ENGINE_PAGE_ID + engine))
            shown->SetActive(false);
    if (pageId >= FIRST_ENGINE_PAGE_ID)
        SelectEngine(pageId - FIRST_ENGINE_PAGE_ID);
    page->SetActive(true);
}

// With four engines, a setting of 2 gives page 1005. 0, 5 or a missing host gives the system page.
int32_t AvocetUnitBall::StartTabPage(int engines)
{
    const int32_t start = DeviceHost::Get() ? DeviceHost::Get()->GetStartPage() : 0;
    return start >= 1 && start <= engines ? FIRST_ENGINE_PAGE_ID + start - 1 : SYSTEM_PAGE_ID;
}

void AvocetUnitBall::InitBoardChannels()
{
    const bool sixteen = GetParamValue(SYSTEM, SYSTEM_GROUP, BOARD) == 1 && HasNewerSoftware();
    InitChannelTable(sixteen ? 16 : 8);
}

// An editor change on an engine that is not selected leaves the fader row alone, as the row shows
// the selected engine's faders.
void AvocetUnitBall::FollowEditor(int32_t engine)
{
    if (engine != GetSelectedEngine())
        return;
    UpdateFaders(0xFF);
    if (SyncBaseTask* task = GetSyncTask())
        task->RefreshFaders();
    RedrawFaderSelector();
}

// The order of the branches matters, as the same OK, Yes and No ids answer several dialogs and the
// first branch that accepts a press ends it. A page becoming active is handled here and still
// passed on to the base.
bool AvocetUnitBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        ShowFittedText(GetDeviceName().c_str());
        CheckDialogMode();
        UpdateFaders(0xFF);
        DeviceHost* host = DeviceHost::Get();
        GetClock().SetVisible(host && host->IsAutomationReadOrWrite());
    } else if (code == NOTIFY_PARAM_UNAVAILABLE && sender) {
        // The cast is unchecked, so only a ParamField may send this code.
        AssignFaderFromField(static_cast<ParamField*>(sender), TOUCHED_FADER);
        return true;
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // The id alone is not enough: the sender must be the page's own tab, so another widget
        // with the same id does not switch pages.
        if (FlipPageBall* page = TabPageOf(id); page && sender == &page->Tab()) {
            const bool engine = id >= FIRST_ENGINE_PAGE_ID;
            // The selector goes off before an engine page is left and comes on only after one is
            // shown.
            if (!engine)
                SetFaderSelectorEnabled(false);
            ShowTabPage(id);
            if (engine)
                SetFaderSelectorEnabled(true);
            return true;
        }
        // The loudness-log transfer's questions: their answers go into its state word.
        SyncBaseTask* task = GetSyncTask();
        // A question with messages still queued is left to the OK branch further down, which goes
        // on with the queue.
        if (task && GetDialogMode() == DIALOG_QUESTION && m_pendingMessages.empty()
            && (id == DialogBall::ID_YES || id == DialogBall::ID_NO || id == DialogBall::ID_OK)) {
            AlgoGaugeLogPage::RouteMessageButton(*this, *task, id);
            return true;
        }
        if (sender->GetParent() == &GetDialog() && AnswerNotDetected(id))
            return true;
        // The firmware update's confirmation, errors, power-cycle question and result.
        if (task && sender->GetParent() == &GetDialog() && GetDialogMode() == DIALOG_MESSAGE
            && AvocetUpdatePage::RouteMessageButton(*this, *task, id)) {
            // If the answer left no dialog open, the right one for the link is chosen at once and
            // not on the next tick.
            if (GetDialogMode() == DIALOG_NONE)
                CheckDialogMode();
            return true;
        }
        if (id == DialogBall::ID_OK && IsDialogModeIn(GetDialogMode(), {DIALOG_ERROR, DIALOG_QUESTION})) {
            CloseDialog();
            if (!m_pendingMessages.empty())
                ShowNextMessage();
            else
                CheckDialogMode();
            return true;
        }
        if (id >= FIRST_FADER_FIELD_ID && id < FIRST_FADER_FIELD_ID + FADER_COUNT) {
            if (AlgoBall* editor = GetSelectedEditor())
                editor->SelectFader(id - FIRST_FADER_FIELD_ID, false);
            return true;
        }
        // The fader-group selector steps the editor's fader page while it shows no sub-table.
        if (id == FADER_PAGE_BACK_ID || id == FADER_PAGE_ON_ID) {
            AlgoBall* editor = GetSelectedEditor();
            // Steps by one page either way; inside a sub-table the press is taken but changes
            // nothing.
            if (editor && editor->m_FaderSubPage < 0)
                editor->SetFaderPage(editor->m_FaderPage + (id == FADER_PAGE_ON_ID ? 1 : -1));
            return true;
        }
    }
    return AvocetUnitDevice::Notify(code, sender, argument);
}

// Looked up anew on each call, as the engine's editor, its group and the connection can all change
// between two steps of a dump.
AvocetGaugeLogPage* AvocetUnitBall::LoudnessLogOf(int engine)
{
    auto* page = dynamic_cast<AvocetUnitEnginePage*>(GetEnginePage(engine));
    const AlgoBall* editor = page ? page->GetEditor() : nullptr;
    if (!page || !page->GetLogPage() || !editor || !HasConnectionPath())
        return nullptr;
    for (uint8_t group : m_words.logGroups)
        if (editor->m_ParamGroup == group)
            return page->GetLogPage();
    return nullptr;
}

bool AvocetUnitBall::HasLoudnessLog(int engine)
{
    return LoudnessLogOf(engine) != nullptr;
}

bool AvocetUnitBall::StartLoudnessLogDump(int engine)
{
    AvocetGaugeLogPage* log = LoudnessLogOf(engine);
    return log && log->BeginGaugeLogDump();
}

// False covers both a step that failed and a log that is no longer there, for instance after the
// engine got another editor. `done` is left untouched in the second case.
bool AvocetUnitBall::ContinueLoudnessLogDump(int engine, bool& done)
{
    AvocetGaugeLogPage* log = LoudnessLogOf(engine);
    return log && log->StepAutoUpload(done);
}
