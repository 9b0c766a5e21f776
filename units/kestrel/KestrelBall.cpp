#include "units/kestrel/KestrelBall.h"

#include "comm/sync/ParamAddress.h"
#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "units/kestrel/KestrelMonitor.h"
#include "device/params/Param.h"
#include "ui/ThemeWords.h"
#include "units/kestrel/KestrelFamily.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <utility>

namespace {

using Task = KestrelSyncTask;

constexpr uint8_t SYSTEM = Task::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = Task::SYSTEM_GROUP;
constexpr uint8_t NO_GROUP = 255;
constexpr int32_t NO_PARAM = -1;
// Engines 0..3: the input, output and the two loudness-meter modules.
constexpr int32_t kEngineBases[AvocetUnitDevice::ENGINES] = {
    KestrelBall::IN_BASE, KestrelBall::OUT_BASE, KestrelBall::GAUGE_1_BASE, KestrelBall::GAUGE_2_BASE,
};
constexpr int32_t LAST_EVENT_KIND = 9;
constexpr int32_t ROUTING_FIRST = 220, ROUTING_LAST = 365;
constexpr int32_t SCENE_FIRST = 58;
constexpr int32_t LABEL_LAST = KestrelBall::LABEL_FIRST + 4 * KestrelBall::LABELS_READ - 1;
// The general blocks the task marks at relative ids: the scene's, the main page's input copy, the
// router's, the input's and the two meters' move their stamps and the faders; the output's, the
// calibration's and the dose's reach their links alone.
constexpr AvocetUnitBall::GeneralBlock kGeneralBlocks[] = {
    {Task::PRESET_SCENE, 0, SCENE_FIRST, true},
    {Task::PRESET_IN_M1, 0, 132, true},
    {Task::PRESET_ROUTER, 0, ROUTING_FIRST, true},
    {Task::PRESET_IN, 0, KestrelBall::IN_BASE, true},
    {Task::PRESET_GAUGE_1, Task::GAUGE_GENERAL, KestrelBall::GAUGE_1_BASE, true},
    {Task::PRESET_GAUGE_2, Task::GAUGE_GENERAL, KestrelBall::GAUGE_2_BASE, true},
    {Task::PRESET_OUT, 0, KestrelBall::OUT_BASE, false},
    {Task::PRESET_CAL, 0, 1631, false},
    {Task::PRESET_DOSE, 0, 1687, false},
};
// The loudness meters of the other units, and the Kestrel's.
constexpr uint8_t kLogGroups[] = {2, 5, KestrelBall::GAUGE_GROUP};
const AvocetUnitBall::Words kWords = {
    "Kestrel", KestrelBall::NEWER_SOFTWARE, Task::SOFTWARE, 10002, Task::REMOTE_LOCK, SCENE_FIRST, ROUTING_FIRST,
    ROUTING_LAST, KestrelBall::LABEL_FIRST, LABEL_LAST, kEngineBases, -1, LAST_EVENT_KIND,
    AvocetUnitBall::SYSTEM_ENGINE_EVENT_KINDS, kGeneralBlocks, kLogGroups,
};
static_assert(KestrelBall::TABLES.status == Task::STATUS_TABLE && KestrelBall::TABLES.control == Task::CONTROL_TABLE);
constexpr const char* const kMeterTabs[KestrelBall::METER_ENGINES] = {"M1", "M2"};
// Start pages: 0 "Frame", 1..4 "E1".."E4"; "E3" is the first loudness meter's page.
constexpr int32_t START_M1 = 3;
// Status meters of kind 0: the unit's state words.
constexpr int STATUS_METERS = 0;
constexpr int32_t STATE_WARNING = 2, STATE_ERROR = 3;

}  // namespace

KestrelBall::KestrelBall(int32_t slot, const char* name) : AvocetUnitBall(DEVICE_KESTREL, slot, name, nullptr, kWords)
{
    SetTypeName("Kestrel");
    for (int m = 0; m < METER_ENGINES; ++m) {
        const int engine = METER_ENGINE_FIRST + m;
        m_meterGroups[static_cast<size_t>(m)] = std::make_unique<AvocetParamGroupEngGeneral>(engine, kEngineBases[engine]);
    }
    SetLibraryPresetType(3);
    SetLibraryStorage(STORAGE_USER);
    SetLabelIds(LABEL_FIRST, LABELS_READ);
}

KestrelBall::~KestrelBall()
{
    DestroyMonitor();
}

std::unique_ptr<AvocetUnitMonitor> KestrelBall::MakeMonitor()
{
    return std::make_unique<KestrelMonitor>();
}

KestrelSyncTask* KestrelBall::GetKestrelTask() const
{
    return dynamic_cast<KestrelSyncTask*>(GetSyncTask());
}

bool KestrelBall::Create(UiBall* root)
{
    if (!DeviceBaseBall::Create(root) || !BuildFamily(KestrelFamily()))
        return false;
    const UiRect pages = PageArea();
    bool ok = CreateFrame();
    // The second meter's page first: the first meter's, whose tab stays hidden, lies under it.
    for (int m = METER_ENGINES - 1; m >= 0; --m) {
        const int engine = METER_ENGINE_FIRST + m;
        KestrelEnginePage& page = m_meterPages[static_cast<size_t>(m)];
        ok = page.Create(this, engine, kMeterTabs[m], METER_TAB_X, TAB_Y, pages, this, LOUDNESS_METER) && ok;
        SetEnginePage(engine, &page);
    }
    m_meterPages[0].ShowTab(false);
    ok = m_editPage.Create(EDIT_PAGE_ID, "Edit", EDIT_TAB_X, TAB_Y, SKIN_NORMAL, pages, this) && ok;
    ok = m_mainPage.CreatePage(MAIN_PAGE_ID, "Main", MAIN_TAB_X, TAB_Y, SKIN_TAB, pages, this) && ok;
    ok = m_systemPage.CreatePage(SYSTEM_PAGE_ID, SYSTEM_TAB_X, TAB_Y, SKIN_TAB, pages, this) && ok;
    const int32_t hardwareMode = DeviceHost::Get() ? DeviceHost::Get()->GetHardwareMode() : 0;
    ok = m_library.Setup(LIBRARY_PAGE_ID, LIBRARY_TAB_X, TAB_Y, SKIN_TAB, pages, this, hardwareMode) && ok;
    ok = CreateFaderSelector(pages) && ok;
    InitChannels();
    ForgetNewerShown();
    // "E3" shows the first meter's page with the fader selector; every other start page the main
    // page without it (the engine pages of "E1" and "E2" are never made).
    const int32_t start = DeviceHost::Get() ? DeviceHost::Get()->GetStartPage() : 0;
    if (start == START_M1) {
        ShowPage(M1_PAGE_ID);
        SetFaderSelectorEnabled(true);
    } else {
        ShowPage(MAIN_PAGE_ID);
        SetFaderSelectorEnabled(false);
    }
    auto task = std::make_unique<KestrelSyncTask>(this);
    // A route the remote lock refused: the routing page shows the unit's routes again at its tick.
    task->SetLockedRoutingRestore([this] { m_routingRestores.fetch_add(1); });
    return StartSyncTask(std::move(task)) && ok;
}

FlipPageBall* KestrelBall::TabPageOf(int32_t pageId)
{
    switch (pageId) {
    case LIBRARY_PAGE_ID: return &m_library;
    case SYSTEM_PAGE_ID: return &m_systemPage;
    case MAIN_PAGE_ID: return &m_mainPage;
    case EDIT_PAGE_ID: return &m_editPage;
    case M1_PAGE_ID: return &m_meterPages[0];
    case M2_PAGE_ID: return &m_meterPages[1];
    default: return nullptr;
    }
}

void KestrelBall::ShowPage(int32_t pageId)
{
    FlipPageBall* page = TabPageOf(pageId);
    if (!page || page->IsVisible())
        return;
    // Exactly one page is shown: the first meter's too goes, which a start page may have shown.
    for (FlipPageBall* other : {static_cast<FlipPageBall*>(&m_library), static_cast<FlipPageBall*>(&m_systemPage),
                                static_cast<FlipPageBall*>(&m_mainPage), static_cast<FlipPageBall*>(&m_editPage),
                                static_cast<FlipPageBall*>(&m_meterPages[1]),
                                static_cast<FlipPageBall*>(&m_meterPages[0])})
        other->SetActive(false);
    SelectEngine(pageId == M2_PAGE_ID ? 3 : 0);
    page->SetActive(true);
}

ParamGroupBase* KestrelBall::GetParamGroup(uint8_t type, uint8_t group)
{
    switch (type) {
    case SYSTEM: return group == SYSTEM_GROUP ? &m_system : nullptr;
    case Task::PRESET_ROUTER: return group == KestrelParamGroupRouter::GROUP ? &m_router : nullptr;
    case Task::PRESET_GAUGE_1:
    case Task::PRESET_GAUGE_2:
        if (group == AvocetParamGroupEngGeneral::GROUP)
            return m_meterGroups[static_cast<size_t>(type - Task::PRESET_GAUGE_1)].get();
        if (group == KestrelParamGroupGauge::GROUP)
            return &m_gauges[static_cast<size_t>(type - Task::PRESET_GAUGE_1)];
        return nullptr;
    // The input, output, calibration and dose groups answer for any group number.
    case Task::PRESET_IN: return &m_in;
    case Task::PRESET_OUT: return &m_out;
    case Task::PRESET_CAL: return &m_cal;
    case Task::PRESET_DOSE: return &m_dose;
    default: return nullptr;
    }
}

void KestrelBall::InitChannels()
{
    InitChannelTable(CHANNELS, 1);
}

bool KestrelBall::HasMadiSoftware()
{
    return GetParamValue(SYSTEM, SYSTEM_GROUP, Task::SOFTWARE) > NEWER_SOFTWARE;
}

bool KestrelBall::IsMadiAvailable()
{
    return KestrelParamGroupSysGlobal::IsMadiAvailable(this);
}

bool KestrelBall::IsHighRate()
{
    return GetParamValue(SYSTEM, SYSTEM_GROUP, SAMPLERATE_DOMAIN) != 0;
}

void KestrelBall::SetEngineAlgorithm(int32_t engine, int32_t type)
{
    if (engine < METER_ENGINE_FIRST || engine >= METER_ENGINE_FIRST + METER_ENGINES)
        return;
    GetMeterPage(engine).ShowAlgorithm(type);
    FollowEditor(engine);
}

void KestrelBall::SetGpiCoverAllowed(int32_t engine, bool allowed)
{
    if (engine >= METER_ENGINE_FIRST && engine < METER_ENGINE_FIRST + METER_ENGINES)
        GetMeterPage(engine).SetPanelAllowed(allowed);
}

void KestrelBall::GetFaderParam(int fader, FaderAssignment& assignment)
{
    GetDefaultFaderParam(fader, assignment.address);
    CheckFaderParam(assignment);
}

void KestrelBall::GetDefaultFaderParam(int fader, ParamAddress& address)
{
    if (AlgoBall* editor = GetSelectedEditor()) {
        editor->GetFaderParam(fader, address);
        return;
    }
    address = ParamAddress{NO_GROUP, NO_GROUP, NO_PARAM};
    if (fader < 0 || fader >= FADER_COUNT)
        return;
    const int32_t id = GetParamValue(Task::PRESET_IN, 0, FADER_ASSIGN_FIRST + fader);
    const int type = KestrelSyncTask::GetPresetTypeOfParam(id);
    if (id == NO_PARAM || type < 0)
        return;
    const auto t = static_cast<uint8_t>(type);
    const uint8_t group = t == Task::PRESET_GAUGE_1 || t == Task::PRESET_GAUGE_2 ? GAUGE_GROUP : 0;
    ParamGroupBase* params = GetParamGroup(t, group);
    const auto* table = dynamic_cast<const ParamTableGroup*>(params);
    // A table group is asked for its row first: a missing parameter may write a line.
    if (params && (!table || table->GetRow(id)) && params->GetParam(id))
        address = ParamAddress{t, group, id};
}

bool KestrelBall::CheckFaderParam(FaderAssignment& assignment)
{
    if (AlgoBall* editor = GetSelectedEditor()) {
        editor->ValidateFaderParam(assignment.address);
        return false;
    }
    const ParamAddress& a = assignment.address;
    if (a.type == Task::PRESET_IN && a.group == 0 && a.id == MASTER_FADER
        && GetParamValue(SYSTEM, SYSTEM_GROUP, REMOTE_STATE) > 0) {
        assignment.address = ParamAddress{NO_GROUP, NO_GROUP, NO_PARAM};
        return true;
    }
    return false;
}

int32_t KestrelBall::StatusMeterOf(KestrelSyncTask* task, int meter)
{
    return task ? task->GetMeterValue(STATUS_METERS, meter) : 0;
}

int32_t KestrelBall::ErrorLevelOf(const LinkState& link, const StatusMeter& statusMeter)
{
    if (!link.running)
        return LEVEL_SET;
    if (link.bypassed)
        return 0;
    for (int meter : {2, 3, 4, 5})
        if (statusMeter(meter) == STATE_ERROR)
            return LEVEL_SET;
    return 0;
}

int32_t KestrelBall::WarningLevelOf(const LinkState& link, const StatusMeter& statusMeter)
{
    if (!link.running)
        return 0;
    if (!link.synchronized || link.conflict || link.retrievalError != 0 || link.bypassed)
        return LEVEL_SET;
    if (statusMeter(38) == 1 || statusMeter(37) == 1)
        return LEVEL_SET;
    for (int meter : {2, 3, 4, 5})
        if (statusMeter(meter) == STATE_WARNING)
            return LEVEL_SET;
    return 0;
}

int32_t KestrelBall::GetErrorLevel()
{
    KestrelSyncTask* task = GetKestrelTask();
    return ErrorLevelOf(LinkStateOf(task, Task::GetBypassParamId()), [task](int n) { return StatusMeterOf(task, n); });
}

int32_t KestrelBall::GetWarningLevel()
{
    KestrelSyncTask* task = GetKestrelTask();
    return WarningLevelOf(LinkStateOf(task, Task::GetBypassParamId()), [task](int n) { return StatusMeterOf(task, n); });
}

std::string KestrelBall::StartupVersionMessage(bool& newerShown)
{
    KestrelSyncTask* task = GetKestrelTask();
    if (!task)
        return "";
    return VersionMessage("Kestrel", task->IsVersionConflict(), task->HasNewSoftware(),
                          GetParamValue(SYSTEM, SYSTEM_GROUP, Task::STATUS_VERSION),
                          GetParamValue(SYSTEM, SYSTEM_GROUP, Task::CONTROL_VERSION), newerShown, TABLES);
}

void KestrelBall::OnRemoteLockChanged()
{
    for (KestrelEnginePage& page : m_meterPages)
        page.UpdateSidePanel();
    m_library.UpdateGpiCover();
}

void KestrelBall::DistributeChangedParams()
{
    KestrelSyncTask* task = GetKestrelTask();
    // The board's rows come once, on this thread, while the task (which reads the rows for their
    // dependants) waits.
    if (task && task->IsRequestDone() && m_system.GetIOMode() == KestrelParamGroupSysGlobal::IO_UNSET
        && task->GetIOBoardKind() >= 0) {
        Mutex::Key key(task->GetMutex());
        m_system.SetIOMode(task->GetIOBoardKind());
    }
    AvocetUnitBall::DistributeChangedParams();
}

bool KestrelBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // A page's tab shows it the Kestrel's way (the M1 page's hidden tab shows nothing).
        if (FlipPageBall* page = TabPageOf(id); page && sender == &page->Tab()) {
            if (id != M1_PAGE_ID) {
                ShowPage(id);
                SetFaderSelectorEnabled(false);
            }
            return true;
        }
        // While the edit page assigns faders, a fader field chooses the fader that takes the next
        // touched parameter.
        if (id >= FIRST_FADER_FIELD_ID && id < FIRST_FADER_FIELD_ID + FADER_COUNT) {
            if (m_editPage.IsAssignMode())
                return m_editPage.Notify(code, sender, argument);
            // Otherwise the second meter's editor selects the fader, whichever page is shown.
            if (AlgoBall* editor = GetEditor(METER_ENGINE_FIRST + METER_ENGINES - 1))
                editor->SelectFader(id - FIRST_FADER_FIELD_ID, false);
            return true;
        }
    }
    return AvocetUnitBall::Notify(code, sender, argument);
}
