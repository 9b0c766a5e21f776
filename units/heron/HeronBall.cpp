#include "units/heron/HeronBall.h"

#include "comm/sync/ParamAddress.h"
#include "device/AlgoBall.h"
#include "device/DialogModeSet.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "device/events/RecallEvent.h"
#include "device/loudness/AlgoGaugeLogPage.h"
#include "device/params/Param.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/widgets/DialogBall.h"
#include "units/heron/HeronFamily.h"
#include "units/heron/HeronLibraryBankPage.h"
#include "units/heron/HeronLibraryBasePage.h"
#include "units/heron/HeronMonitor.h"
#include "units/heron/HeronRoutingPage.h"
#include "units/heron/HeronSyncTask.h"
#include "units/heron/SnmpView_Heron.h"

#include <cstdio>

namespace {

constexpr const char* const kEngineTabs[HeronBall::ENGINES] = {"E1", "E2", "M1", "M2"};
constexpr int32_t TAB_STEP = 60;
constexpr int32_t LIBRARY_TAB_STYLE = 4;
constexpr uint8_t SCENE = HeronSyncTask::PRESET_SCENE;
constexpr uint8_t ROUTING = HeronSyncTask::PRESET_ROUTING;
constexpr uint8_t SYSTEM = HeronSyncTask::PRESET_SYSTEM;
constexpr uint8_t ENGINE_FIRST = HeronSyncTask::PRESET_ENGINE_1;
constexpr uint8_t GENERAL = AvocetParamGroupEngGeneral::GROUP;
constexpr uint8_t NO_TYPE = 255;
constexpr int32_t ALGORITHM_NONE_MARK = 0x8000;
constexpr uint8_t LOUDNESS_METER_GROUP = 5;   // the loudness meter's group on the other units   // bit 15 of the 16-bit word: no valid type

// The first ids of the scene and routing main groups: their entries' stamps and faders.
constexpr int32_t SCENE_FIRST = 78;
constexpr int32_t ROUTING_STAMP_FIRST = HeronBall::ROUTING_FIRST;
constexpr int32_t STAMP_IDS = 24;     // ids first .. first + 23 move the entry's stamp
constexpr int32_t FADER_IDS = 3;      // of scene and routing: the next three refresh the faders
constexpr int32_t ENGINE_FADER_OFFSETS = 8;   // engine offsets 24..31

}  // namespace

HeronBall::HeronBall(int32_t slot, const char* name, int32_t hardwareMode)
    : AvocetUnitDevice(DEVICE_HERON, slot, name, &SnmpView_Heron::Make), m_hardwareMode(hardwareMode)
{
    for (int e = 0; e < ENGINES; ++e)
        m_engineGeneral[static_cast<size_t>(e)] = std::make_unique<AvocetParamGroupEngGeneral>(e);
    SetLibraryPresetType(3);
}

HeronBall::~HeronBall()
{
    if (m_monitor)
        m_monitor->SetVisible(false);
    m_monitor.reset();
}

HeronSyncTask* HeronBall::GetHeronTask() const
{
    return dynamic_cast<HeronSyncTask*>(GetSyncTask());
}

bool HeronBall::Create(UiBall* root)
{
    if (!DeviceBaseBall::Create(root) || !BuildFamily(HeronFamily()))
        return false;
    const int32_t width = Width();
    const int32_t top = STATUS_BAR_HEIGHT + 2;
    const UiRect pages(0, top, width, Height() - top - FADER_ROW_HEIGHT);
    bool ok = CreateStatusBar(width, pages.Height());
    m_library.SetSubPages(std::make_unique<HeronLibraryBasePage>(), std::make_unique<HeronLibraryBasePage>(),
                          std::make_unique<HeronLibraryBasePage>(), std::make_unique<HeronLibraryBankPage>());
    ok = m_library.Create(LIBRARY_PAGE_ID, width - TAB_STEP, 0, LIBRARY_TAB_STYLE, pages, this, m_hardwareMode) && ok;
    for (int e = 0; e < ENGINES; ++e) {
        HeronEnginePage& page = m_enginePages[static_cast<size_t>(e)];
        ok = page.Create(this, e, kEngineTabs[e], width - TAB_STEP * (ENGINES + 1 - e), 0, pages, this) && ok;
        SetEnginePage(e, &page);
    }
    ok = m_systemPage.CreatePage(SYSTEM_PAGE_ID, width - TAB_STEP * (ENGINES + 2), 0, LIBRARY_TAB_STYLE, pages, this) && ok;
    InitChannelTable(8);
    ShowPage(HeronEnginePage::FIRST_PAGE_ID);
    return StartSyncTask(std::make_unique<HeronSyncTask>(this)) && ok;
}

void HeronBall::ShowPage(int32_t pageId)
{
    m_shownPage = pageId;
    m_library.SetActive(pageId == LIBRARY_PAGE_ID);
    m_systemPage.SetActive(pageId == SYSTEM_PAGE_ID);
    for (int e = 0; e < ENGINES; ++e)
        m_enginePages[static_cast<size_t>(e)].SetActive(pageId == HeronEnginePage::FIRST_PAGE_ID + e);
    if (pageId >= HeronEnginePage::FIRST_PAGE_ID && pageId < HeronEnginePage::FIRST_PAGE_ID + ENGINES)
        SelectEngine(pageId - HeronEnginePage::FIRST_PAGE_ID);
}

ParamGroupBase* HeronBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (type == SYSTEM && group == HeronSyncTask::SYSTEMGROUP_GENERAL)
        return &m_system;
    if (type >= ENGINE_FIRST && type < ENGINE_FIRST + ENGINES) {
        const int engine = type - ENGINE_FIRST;
        if (group == GENERAL || (group == 0 && engine < 2))
            return m_engineGeneral[static_cast<size_t>(engine)].get();
        if (engine < 2 && group == HeronParamGroupHessonite::GROUP)
            return &m_hessonite[static_cast<size_t>(engine)];
        if (engine < 2 && group == HeronParamGroupHematite::GROUP)
            return &m_hematite[static_cast<size_t>(engine)];
        if (engine >= 2 && group == HeronParamGroupGauge::GROUP)
            return &m_gauge[static_cast<size_t>(engine - 2)];
        // The reading of a meter engine stores its block under group 0, which has no rows here.
        if (engine >= 2 && group == 0)
            return nullptr;
    }
    if (((type == SCENE || type == ROUTING) && group == 0) || type == NO_TYPE)
        return nullptr;
    SysLog::Write("Warning: HeronBall::GetParamGroup(..) returning NULL");
    return nullptr;
}

bool HeronBall::HasLoudnessLog(int engine)
{
    if (engine < 0 || engine >= ENGINES)
        return false;
    HeronEnginePage& page = m_enginePages[static_cast<size_t>(engine)];
    const AlgoBall* editor = page.GetEditor();
    return page.GetLogPage() && HasConnectionPath() && editor
           && (editor->m_ParamGroup == HeronParamGroupGauge::GROUP || editor->m_ParamGroup == LOUDNESS_METER_GROUP);
}

bool HeronBall::StartLoudnessLogDump(int engine)
{
    return HasLoudnessLog(engine) && m_enginePages[static_cast<size_t>(engine)].GetLogPage()->BeginGaugeLogDump();
}

bool HeronBall::ContinueLoudnessLogDump(int engine, bool& done)
{
    return HasLoudnessLog(engine) && m_enginePages[static_cast<size_t>(engine)].GetLogPage()->StepAutoUpload(done);
}

void HeronBall::InitChannels()
{
    InitChannelTable(ChannelsFor(GetParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, BOARD), HasNewerSoftware()));
}

void HeronBall::RestoreRouteFaders()
{
    if (HeronRoutingPage* routing = m_systemPage.GetRoutingPage())
        routing->UpdateRouteFaders(TickClock::NowMs());
}

void HeronBall::DistributeChangedParams()
{
    PollSnmpView();
    HeronSyncTask* task = GetHeronTask();
    if (!task)
        return;
    if (task->IsRequestDone()) {
        // The board's rows follow the board the reading found; the task reads rows under its mutex.
        Mutex::Key key(task->GetMutex());
        const int32_t board = GetParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, BOARD);
        if (board != m_system.GetIoKind())
            m_system.AddIOParams(board);
    }
    std::vector<ParamAddress> changes = std::move(m_changes);
    task->TakeParamChanges(changes);
    bool stamps[PRESET_TYPES] = {};
    bool faders = false;
    bool routing = false;
    bool labels = false;
    bool remoteLock = false;
    int32_t algorithms[ENGINES] = {-1, -1, -1, -1};
    for (const ParamAddress& a : changes) {
        const int32_t id = a.id;
        if (a.type == SCENE && a.group == 0) {
            stamps[SCENE] |= id >= SCENE_FIRST && id < SCENE_FIRST + STAMP_IDS;
            faders |= id >= SCENE_FIRST + STAMP_IDS && id < SCENE_FIRST + STAMP_IDS + FADER_IDS;
        } else if (a.type == ROUTING && a.group == 0) {
            stamps[ROUTING] |= id >= ROUTING_STAMP_FIRST && id < ROUTING_STAMP_FIRST + STAMP_IDS;
            faders |= id >= ROUTING_STAMP_FIRST + STAMP_IDS && id < ROUTING_STAMP_FIRST + STAMP_IDS + FADER_IDS;
            routing |= id >= ROUTING_FIRST && id <= ROUTING_LAST;
        } else if (a.type >= ENGINE_FIRST && a.type < ENGINE_FIRST + ENGINES && a.group == GENERAL) {
            const int engine = a.type - ENGINE_FIRST;
            const int32_t offset = id - AvocetParamGroupEngGeneral::BaseOf(engine);
            stamps[a.type] |= offset >= 0 && offset < STAMP_IDS;
            faders |= offset >= STAMP_IDS && offset < STAMP_IDS + ENGINE_FADER_OFFSETS;
            if (offset == AvocetParamGroupEngGeneral::ALGORITHM_OFFSET)
                algorithms[engine] = GetParamValue(a.type, GENERAL, id);
        } else if (a.type == SYSTEM) {
            labels |= id >= LABEL_TEXT_FIRST && id <= LABEL_TEXT_LAST;
            remoteLock |= id == HeronSyncTask::REMOTE_LOCK;
        }
    }
    for (uint8_t type = 0; type < PRESET_TYPES; ++type)
        if (stamps[type])
            BumpStamp(type);
    m_routingCount += routing ? 1 : 0;
    m_labelCount += labels ? 1 : 0;
    if (faders)
        UpdateFaders(0xFF);
    for (const ParamAddress& a : changes) {
        // Looked up per parameter: a new algorithm replaces an engine's editor and its groups.
        ParamGroupBase* group = GetParamGroup(a.type, a.group);
        if (Param* param = group ? group->GetParam(a.id) : nullptr)
            param->NotifyLinks();
    }
    for (int e = 0; e < ENGINES; ++e)
        if (algorithms[e] >= 0)
            SetEngineAlgorithm(e, algorithms[e]);
    if (remoteLock) {
        for (HeronEnginePage& page : m_enginePages)
            page.UpdateSidePanel();
        m_library.UpdateGpiCover();
        if (HeronRoutingPage* routing = m_systemPage.GetRoutingPage())
            routing->UpdateGpiLock();
    }
    changes.clear();
    m_changes = std::move(changes);
    if (GetServicesStamp() != m_nameStamp) {
        m_nameStamp = GetServicesStamp();
        ShowFittedText(GetDeviceName().c_str());
    }
    CheckDialogMode();
}

void HeronBall::SetEngineAlgorithm(int32_t engine, int32_t type)
{
    if (engine < 0 || engine >= ENGINES || (type & ALGORITHM_NONE_MARK) != 0)
        return;
    HeronEnginePage& page = m_enginePages[static_cast<size_t>(engine)];
    if (!page.ShowAlgorithm(type))
        return;
    if (engine == GetSelectedEngine())
        UpdateFaders(0xFF);
}

void HeronBall::SetEnginePanelAllowed(int32_t engine, bool allowed)
{
    if (engine >= 0 && engine < ENGINES)
        m_enginePages[static_cast<size_t>(engine)].SetPanelAllowed(allowed);
}

void HeronBall::SetUserFaderParam(AlgoBall* editor, int fader, int32_t id)
{
    if (!editor || fader < 0 || fader >= FADER_COUNT || editor->m_ParamGroup < 1 || editor->m_ParamGroup > 3)
        return;
    const int32_t base = AvocetParamGroupEngGeneral::BaseOf(editor->m_EngineIndex);
    if (base <= 0)
        return;
    ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, base + 26 + fader, id < 0 ? -1 : id - base);
}

bool HeronBall::HasNewerSoftware()
{
    return GetParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, 2004) > NEWER_SOFTWARE;
}

void HeronBall::Reboot()
{
    ChangeParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, REBOOT, 1);
    ShowTimedWait("Rebooting the Heron", REBOOT_WAIT_MS);
}

std::string HeronBall::GetEventFieldText(const RecallEvent& event, int column)
{
    switch (column) {
    case 0: return "<Invalid recall event>";
    case 1: return event.m_kind > 6 ? "<Invalid>" : AvocetPresetTypeNames::Get(2, event.m_kind);
    case 2: return "<Empty bank>";
    case 3: return "<Blank recall event>";
    case 4: return "<Heron param group>";
    case 5: return "<Heron param no>";
    case 6: return "<Heron param value>";
    default: return "<Unrecognized event>";
    }
}

void HeronBall::CreateMonitor(UiBall* parent)
{
    if (m_monitor) {
        m_monitor->SetVisible(false);
        m_monitor.reset();
    }
    if (!parent)
        return;
    m_monitor = std::make_unique<HeronMonitor>();
    if (!m_monitor->Create(this, parent))
        m_monitor.reset();
}

std::string HeronBall::VersionMessage(bool conflict, bool newerFlag, bool unitNewer, int32_t status2000,
                                      int32_t control0, bool& newerShown)
{
    if (conflict) {
        if (status2000 < LAYOUT_VERSION || control0 < LAYOUT_VERSION)
            return "Software version conflict\n\nTo prevent data corruption\ncontrols are disabled.\n"
                   "Please update the device software.";
        if (status2000 <= LAYOUT_VERSION && control0 <= LAYOUT_VERSION)
            return "";
        return "Software version conflict\n\nTo prevent data corruption\ncontrols are disabled.\n"
               "Please update the Hv Helm software.";
    }
    // Both texts answer the task's newer-software flag; without it the unit runs what this program knows.
    if (!newerFlag)
        return "";
    if (unitNewer) {
        if (newerShown)
            return "";
        newerShown = true;
        return "New software is available.\n\nPlease update this Heron at your convenience.\nFor the time being, "
               "you can go ahead and control the unit\nbut not all functions may work as expected.\n\nPlease "
               "check the Halvern website for the latest version.";
    }
    return "New software is available.\n\nPlease update this Heron at your convenience.\nFor the time being, you "
           "can go ahead and control the unit.\n\nNot all functions may work as expected and 16 channels\nare not "
           "supported.\n\nPlease check the Halvern website for the latest version.";
}

std::string HeronBall::FailedStageMessage(const std::string& deviceName, int32_t stage)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Error retrieving data from '%s'\n(Error code:%i)\n\nTo prevent data corruption\ncontrols are "
                  "disabled.\nPlease check if newer Helm or\ndevice software is available.",
                  deviceName.c_str(), static_cast<int>(stage));
    return text;
}

void HeronBall::ShowStartupMessages()
{
    HeronSyncTask* task = GetHeronTask();
    if (!task || m_messagesShown)
        return;
    m_messagesShown = true;
    const auto system = [this](int32_t id) { return GetParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, id); };
    m_pendingMessages.clear();
    std::string version = VersionMessage(task->IsVersionConflict(), task->IsNewerSoftware(), HasNewerSoftware(),
                                         system(2000), system(0), m_newerShown);
    if (!version.empty())
        m_pendingMessages.push_back(std::move(version));
    if (task->GetRetrievalError() != 0)
        m_pendingMessages.push_back(FailedStageMessage(GetDeviceName(), task->GetRetrievalError()));
    ShowNextMessage();
}

void HeronBall::ShowNextMessage()
{
    if (m_pendingMessages.empty())
        return;
    const std::string text = std::move(m_pendingMessages.front());
    m_pendingMessages.erase(m_pendingMessages.begin());
    ShowMessage(text.c_str(), DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
    SetDialogMode(DIALOG_ERROR);
}

void HeronBall::CheckDialogMode()
{
    HeronSyncTask* task = GetHeronTask();
    if (!task || !HasConnectionPath())
        return;
    const int32_t state = task->GetComState();
    int32_t mode = GetDialogMode();
    if (state == AvocetSyncTask::COMSTATE_RUNNING) {
        if (mode == DIALOG_TIMED_WAIT) {
            const uint32_t spent = TickClock::NowMs() - GetTimedWaitStart();
            if (spent >= GetTimedWaitLength())
                CloseDialog();
            else
                SetDialogProgress(static_cast<int32_t>(uint64_t{spent} * 100 / GetTimedWaitLength()));
        }
        mode = GetDialogMode();
        if (task->IsSynchronized()) {
            if (mode == DIALOG_CONNECTING)
                CloseDialog();
            if (mode == DIALOG_RETRIEVING) {
                CloseDialog();
                ShowStartupMessages();
            }
        } else {
            m_messagesShown = false;
            if (!IsDialogModeIn(mode, {DIALOG_RETRIEVING, 4, DIALOG_TRANSFER, DIALOG_BUSY, DIALOG_MESSAGE, DIALOG_ERROR,
                                DIALOG_QUESTION}))
                ShowRetrievingDialog();
        }
        return;
    }
    if (state == AvocetSyncTask::COMSTATE_UPLOAD)
        return;
    m_messagesShown = false;
    if (!IsDialogModeIn(mode, {DIALOG_CONNECTING, DIALOG_MESSAGE, DIALOG_TIMED_WAIT, DIALOG_QUESTION}))
        ShowConnectingDialog();
}

bool HeronBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // The loudness-log transfer's questions: their answers go into its state word.
        SyncBaseTask* task = GetSyncTask();
        if (task && GetDialogMode() == DIALOG_QUESTION && m_pendingMessages.empty()
            && (id == DialogBall::ID_YES || id == DialogBall::ID_NO || id == DialogBall::ID_OK)) {
            AlgoGaugeLogPage::RouteMessageButton(*this, *task, id);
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
        if (id == LIBRARY_PAGE_ID || (id == SYSTEM_PAGE_ID && sender == &m_systemPage.Tab())
            || (id >= HeronEnginePage::FIRST_PAGE_ID && id < HeronEnginePage::FIRST_PAGE_ID + ENGINES)) {
            ShowPage(id);
            return true;
        }
    }
    return AvocetUnitDevice::Notify(code, sender, argument);
}
