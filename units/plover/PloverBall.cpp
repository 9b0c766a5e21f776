/*
 * Puts a unit together from four engine pages, a library page and a system page behind one row of
 * tabs, and owns the engines' parameter groups. Create builds the pages, shows the start page and
 * starts the sync task last. ShowPage is the one place that switches pages, both at the start and
 * for tab clicks in Notify. GetParamGroup finds the group for a preset type and group number, and
 * several other methods pass a change on to the pages it concerns.
 */
#include "units/plover/PloverBall.h"

#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/avocet/AvocetUnitRoutingPage.h"
#include "device/snmp/SnmpView_DevBase.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "units/plover/PloverFamily.h"
#include "units/plover/PloverLibraryBankPage.h"
#include "units/plover/PloverLibraryBasePage.h"
#include "units/plover/PloverMonitor.h"
#include "units/plover/PloverSyncTask.h"

namespace {

constexpr const char* const kEngineTabs[PloverBall::ENGINES] = {"E1", "E2", "M1", "M2"};
constexpr int32_t kFirstAlgorithms[PloverBall::ENGINES] = {4, 4, 5, 5};   // until the unit reports its own
constexpr uint8_t SYSTEM = PloverSyncTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = PloverSyncTask::SYSTEMGROUP_GENERAL;
constexpr uint8_t ENGINE_FIRST = PloverSyncTask::PRESET_ENGINE_1;
constexpr uint8_t NO_TYPE = 255;
const AvocetUnitBall::Words kWords = {"Plover", 0x010000};

}  // namespace

PloverBall::PloverBall(int32_t slot, const char* name) : AvocetUnitBall(DEVICE_PLOVER, slot, name, nullptr, kWords)
{
    SetTypeName("Plover");
    for (int e = 0; e < ENGINES; ++e)
        m_engineGeneral[static_cast<size_t>(e)] = std::make_unique<AvocetParamGroupEngGeneral>(e);
    for (size_t e = 0; e < m_cobalt.size(); ++e)
        m_cobalt[e] = std::make_unique<PloverParamGroupCobalt>(static_cast<int>(e));
    for (size_t e = 0; e < m_kyanite.size(); ++e)
        m_kyanite[e] = std::make_unique<PloverParamGroupKyanite>(static_cast<int>(e));
    // The meter engines come after the two processing engines, so element 0 belongs to engine 2
    // ("M1") and element 1 to engine 3. GetParamGroup takes the 2 off again.
    for (size_t e = 0; e < m_egret.size(); ++e)
        m_egret[e] = std::make_unique<PloverParamGroupEgret>(static_cast<int>(e + 2));
    SetLibraryPresetType(3);
}

PloverBall::~PloverBall()
{
    // Done here, while this class and its members still exist.
    DestroyMonitor();
}

std::unique_ptr<AvocetUnitMonitor> PloverBall::MakeMonitor()
{
    return std::make_unique<PloverMonitor>();
}

PloverSyncTask* PloverBall::GetPloverTask() const
{
    // Null before the task is started or when it is of another type, so callers must check.
    return dynamic_cast<PloverSyncTask*>(GetSyncTask());
}

bool PloverBall::Create(UiBall* root)
{
    // Nothing else can be built without the base and the family, so this is the only early return.
    // Later failures are collected in ok and the remaining parts are still made.
    if (!DeviceBaseBall::Create(root) || !BuildFamily(PloverFamily()))
        return false;
    const UiRect pages = PageArea();
    bool ok = CreateFrame();
    // Label and x both come from e, so the tabs still read E1 to M2 from the first place on; only
    // the order of creation runs backwards.
    for (int e = ENGINES - 1; e >= 0; --e) {
        PloverEnginePage& page = m_enginePages[static_cast<size_t>(e)];
        ok = page.Create(this, e, kEngineTabs[e], FIRST_TAB_X + TAB_STEP * e, TAB_Y, pages, this, kFirstAlgorithms[e])
             && ok;
        SetEnginePage(e, &page);
    }
    // The sub-pages are handed over before the library page itself is created.
    m_library.SetSubPages(std::make_unique<PloverLibraryBasePage>(), std::make_unique<PloverLibraryBasePage>(),
                          std::make_unique<PloverLibraryBasePage>(), std::make_unique<PloverLibraryBankPage>());
    // Without a host the hardware mode counts as 0.
    const int32_t hardwareMode = DeviceHost::Get() ? DeviceHost::Get()->GetHardwareMode() : 0;
    ok = m_library.Create(LIBRARY_PAGE_ID, LIBRARY_TAB_X, TAB_Y, SKIN_TAB, pages, this, hardwareMode) && ok;
    ok = m_systemPage.CreatePage(SYSTEM_PAGE_ID, FRAME_TAB_X, TAB_Y, SKIN_TAB, pages, this) && ok;
    ok = CreateFaderSelector(pages) && ok;
    InitChannelTable(8);
    ForgetNewerShown();
    // The faders follow the page shown: the start page's engine is selected with it.
    const int32_t start = StartTabPage(ENGINES);
    ShowPage(start);
    SetFaderSelectorEnabled(start != SYSTEM_PAGE_ID);
    // The task comes last, when the pages and the selected engine are in place. It is started even
    // if an earlier part failed, because the call stands before "&& ok".
    auto task = std::make_unique<PloverSyncTask>(this);
    task->SetLockedRoutingRestore([this] { RestoreRouteFaders(); });
    return StartSyncTask(std::move(task)) && ok;
}

void PloverBall::ShowPage(int32_t pageId)
{
    m_library.SetActive(pageId == LIBRARY_PAGE_ID);
    m_systemPage.SetActive(pageId == SYSTEM_PAGE_ID);
    // Every page is told whether it is the one, so the page shown before is switched off in the
    // same pass.
    for (int e = 0; e < ENGINES; ++e)
        m_enginePages[static_cast<size_t>(e)].SetActive(pageId == FIRST_ENGINE_PAGE_ID + e);
    // Library and system pages leave the selected engine as it was. FIRST_ENGINE_PAGE_ID + 2
    // selects engine 2.
    if (pageId >= FIRST_ENGINE_PAGE_ID && pageId < FIRST_ENGINE_PAGE_ID + ENGINES)
        SelectEngine(pageId - FIRST_ENGINE_PAGE_ID);
}

// The returned group stays owned by the unit. Group 0 stands for the general group, both for the
// system and for an engine.
ParamGroupBase* PloverBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (type == SYSTEM && (group == 0 || group == SYSTEM_GROUP))
        return &m_system;
    if (type >= ENGINE_FIRST && type < ENGINE_FIRST + ENGINES) {
        const int engine = type - ENGINE_FIRST;
        if (group == AvocetParamGroupEngGeneral::GROUP || group == 0)
            return m_engineGeneral[static_cast<size_t>(engine)].get();
        if (group == PloverParamGroupCobalt::GROUP && engine < static_cast<int>(m_cobalt.size()))
            return m_cobalt[static_cast<size_t>(engine)].get();
        if (group == PloverParamGroupKyanite::GROUP && engine < static_cast<int>(m_kyanite.size()))
            return m_kyanite[static_cast<size_t>(engine)].get();
        if (group == PloverParamGroupEgret::GROUP && engine >= 2)
            return m_egret[static_cast<size_t>(engine - 2)].get();
        // An algorithm group that this engine does not hold, such as Cobalt's on engine 2, is an
        // ordinary question: the answer is null without a log entry. The same goes for NO_TYPE
        // below; other unknown pairs are logged.
        if (group == PloverEnginePage::COBALT || group == PloverEnginePage::EGRET || group == PloverEnginePage::KYANITE)
            return nullptr;
    }
    if (type == NO_TYPE)
        return nullptr;
    SysLog::Write("Warning: PloverBall::GetParamGroup(..) returning NULL (Preset Type: %d, ParamGroup: %d)",
                  static_cast<int>(type), static_cast<int>(group));
    return nullptr;
}

void PloverBall::InitChannels()
{
    InitBoardChannels();
}

void PloverBall::SetEngineAlgorithm(int32_t engine, int32_t type)
{
    if (engine < 0 || engine >= ENGINES)
        return;
    // The unit follows the editor only when the page reports true; engine numbers out of range are
    // ignored above.
    if (m_enginePages[static_cast<size_t>(engine)].ShowAlgorithm(type))
        FollowEditor(engine);
}

void PloverBall::SetEnginePanelAllowed(int32_t engine, bool allowed)
{
    if (engine >= 0 && engine < ENGINES)
        m_enginePages[static_cast<size_t>(engine)].SetPanelAllowed(allowed);
}

bool PloverBall::KeepsUserFaders(uint8_t group) const
{
    // The same three algorithm groups that GetParamGroup knows; a new algorithm has to be added in
    // both places.
    return group == PloverEnginePage::COBALT || group == PloverEnginePage::EGRET || group == PloverEnginePage::KYANITE;
}

void PloverBall::OnRemoteLockChanged()
{
    for (PloverEnginePage& page : m_enginePages)
        page.UpdateSidePanel();
    m_library.UpdateGpiCover();
    // The pointer can be null, and then there is no routing lock to update.
    if (AvocetUnitRoutingPage* routing = m_systemPage.GetRoutingPage())
        routing->UpdateGpiLock();
}

void PloverBall::StopPageWork()
{
    m_systemPage.GetSystemPage().Setup().Update().StopWork();
}

AvocetUnitRoutingPage* PloverBall::GetRoutingPage()
{
    return m_systemPage.GetRoutingPage();
}

void PloverBall::ChaseEvents(EventRKey* key, Timecode time)
{
    ChaseRecalls(key, time);
}

bool PloverBall::IsEventReady()
{
    return IsStatusBelowWarning();
}

int32_t PloverBall::GetWarningLevel()
{
    return UnitWarningLevel(CLOCK_MASTER);
}

std::string PloverBall::VersionMessage(bool conflict, bool olderTables, int32_t status2000, int32_t control0,
                                       bool& newerShown)
{
    return AvocetUnitBall::VersionMessage("Plover", conflict, olderTables, status2000, control0, newerShown);
}

std::string PloverBall::StartupVersionMessage(bool& newerShown)
{
    PloverSyncTask* task = GetPloverTask();
    // Without a task there are no version results to report, so the message is empty and
    // newerShown is left alone.
    if (!task)
        return "";
    const auto system = [this](int32_t id) { return GetParamValue(SYSTEM, SYSTEM_GROUP, id); };
    return VersionMessage(task->IsVersionConflict(), task->IsOlderFirmware(), system(2000), system(0), newerShown);
}

bool PloverBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // Both the id and the sender's address must match, so another child with the same id is
        // not taken for a tab. What matches none of the three goes to the base class.
        if (id == LIBRARY_PAGE_ID && sender == &m_library.Tab()) {
            ShowPage(id);
            SetFaderSelectorEnabled(false);
            return true;
        }
        if (id >= FIRST_ENGINE_PAGE_ID && id < FIRST_ENGINE_PAGE_ID + ENGINES
            && sender == &m_enginePages[static_cast<size_t>(id - FIRST_ENGINE_PAGE_ID)].Tab()) {
            ShowPage(id);
            // The fader selector is enabled for engine pages only; library and system switch it
            // off, as Create does when it starts on the system page.
            SetFaderSelectorEnabled(true);
            return true;
        }
        if (id == SYSTEM_PAGE_ID && sender == &m_systemPage.Tab()) {
            ShowPage(id);
            SetFaderSelectorEnabled(false);
            return true;
        }
    }
    return AvocetUnitBall::Notify(code, sender, argument);
}
