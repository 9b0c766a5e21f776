/*
 * Represents one Heron unit: it builds the library, system and four engine pages, switches between
 * them, and maps preset types and groups to the parameter groups that hold the unit's values.
 * Create makes the pages first and starts the sync task last. Engines are counted from 0
 * throughout; 0 and 1 carry the processing algorithms, 2 and 3 are the meter engines. The version
 * texts and the channel count are worked out from values of the system group.
 */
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
// GetParamGroup answers this type with null and without a warning in the log.
constexpr uint8_t NO_TYPE = 255;
constexpr int32_t ALGORITHM_NONE_MARK = 0x8000;   // bit 15 of the 16-bit word: no valid type
const AvocetUnitBall::Words kWords = {"Heron", HeronBall::NEWER_SOFTWARE};

}  // namespace

HeronBall::HeronBall(int32_t slot, const char* name, int32_t hardwareMode)
    : AvocetUnitBall(DEVICE_HERON, slot, name, &SnmpView_Heron::Make, kWords), m_hardwareMode(hardwareMode)
{
    for (int e = 0; e < ENGINES; ++e)
        m_engineGeneral[static_cast<size_t>(e)] = std::make_unique<AvocetParamGroupEngGeneral>(e);
    SetLibraryPresetType(3);
}

// The body runs before the members are destroyed, so the monitor goes while the pages and
// parameter groups still exist.
HeronBall::~HeronBall()
{
    DestroyMonitor();
}

// Null when there is no sync task or it is of another kind, so callers have to check.
HeronSyncTask* HeronBall::GetHeronTask() const
{
    return dynamic_cast<HeronSyncTask*>(GetSyncTask());
}

bool HeronBall::Create(UiBall* root)
{
    // Only a failure here ends Create early. Later failures are gathered in `ok` while the
    // remaining pages are still built.
    if (!DeviceBaseBall::Create(root) || !BuildFamily(HeronFamily()))
        return false;
    const int32_t width = Width();
    const UiRect pages = PageArea();
    bool ok = CreateFrame();
    // The sub-pages are handed over before Create of the library, which builds the whole set.
    m_library.SetSubPages(std::make_unique<HeronLibraryBasePage>(), std::make_unique<HeronLibraryBasePage>(),
                          std::make_unique<HeronLibraryBasePage>(), std::make_unique<HeronLibraryBankPage>());
    ok = m_library.Create(LIBRARY_PAGE_ID, width - TAB_STEP, 0, LIBRARY_TAB_STYLE, pages, this, m_hardwareMode) && ok;
    for (int e = 0; e < ENGINES; ++e) {
        HeronEnginePage& page = m_enginePages[static_cast<size_t>(e)];
        // Tabs are placed from the right edge in steps of 60. E1 starts at width - 300 and M2 at
        // width - 120, with the library at width - 60 and the system page at width - 360.
        ok = page.Create(this, e, kEngineTabs[e], width - TAB_STEP * (ENGINES + 1 - e), 0, pages, this) && ok;
        SetEnginePage(e, &page);
    }
    ok = m_systemPage.CreatePage(SYSTEM_PAGE_ID, width - TAB_STEP * (ENGINES + 2), 0, LIBRARY_TAB_STYLE, pages, this) && ok;
    ok = CreateFaderSelector(pages) && ok;
    // A starting table of 8 channels; InitChannels replaces it using the board value and the
    // software state.
    InitChannelTable(8);
    ShowPage(HeronEnginePage::FIRST_PAGE_ID);
    // Started last, when the pages it may report to exist. It stands before `&& ok`, so the task
    // starts even if a page failed.
    return StartSyncTask(std::make_unique<HeronSyncTask>(this)) && ok;
}

// Exactly the page with this id becomes active; an unknown id leaves none active. The selected
// engine changes only with an engine page, so the library and system pages keep the previous
// selection.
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

// Finds the parameter group for a preset type and group. Type ENGINE_FIRST + 3 is engine 3, whose
// gauge is m_gauge[1]. Callers must expect null; known combinations without rows return it
// silently, and anything else also logs a warning.
ParamGroupBase* HeronBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (type == SYSTEM && group == HeronSyncTask::SYSTEMGROUP_GENERAL)
        return &m_system;
    if (type >= ENGINE_FIRST && type < ENGINE_FIRST + ENGINES) {
        const int engine = type - ENGINE_FIRST;
        // Processing engines reach their general group under group 0 too, but meter engines only
        // under GENERAL.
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

void HeronBall::InitChannels()
{
    InitChannelTable(ChannelsFor(GetParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, BOARD), HasNewerSoftware()));
}

AvocetUnitRoutingPage* HeronBall::GetRoutingPage()
{
    return m_systemPage.GetRoutingPage();
}

// An engine out of range or a type with bit 15 set, such as 0x8003, is ignored and the page keeps
// its algorithm.
void HeronBall::SetEngineAlgorithm(int32_t engine, int32_t type)
{
    if (engine < 0 || engine >= ENGINES || (type & ALGORITHM_NONE_MARK) != 0)
        return;
    HeronEnginePage& page = m_enginePages[static_cast<size_t>(engine)];
    if (!page.ShowAlgorithm(type))
        return;
    // The faders follow the selected engine, so a change on another engine leaves them alone.
    if (engine == GetSelectedEngine())
        UpdateFaders(0xFF);
}

void HeronBall::SetEnginePanelAllowed(int32_t engine, bool allowed)
{
    if (engine >= 0 && engine < ENGINES)
        m_enginePages[static_cast<size_t>(engine)].SetPanelAllowed(allowed);
}

std::unique_ptr<AvocetUnitMonitor> HeronBall::MakeMonitor()
{
    return std::make_unique<HeronMonitor>();
}

// Chooses the text to show, or an empty string for none. A conflict is handled first and hides the
// newer-software texts. `newerShown` belongs to the caller and limits only the unitNewer text to
// one showing.
std::string HeronBall::VersionMessage(bool conflict, bool newerFlag, bool unitNewer, int32_t status2000,
                                      int32_t control0, bool& newerShown)
{
    if (conflict) {
        // One value below LAYOUT_VERSION is enough to ask for a device update, even if the other
        // is above it.
        if (status2000 < LAYOUT_VERSION || control0 < LAYOUT_VERSION)
            return "Software version conflict\n\nTo prevent data corruption\ncontrols are disabled.\n"
                   "Please update the device software.";
        // Neither value is below at this point, so this holds only when both equal LAYOUT_VERSION.
        // Otherwise at least one is higher and the program is the older side.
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

// Brings the parts that show a remote lock up to date: the side panel of each engine, the library
// cover and, if it exists, the routing page.
void HeronBall::OnRemoteLockChanged()
{
    for (HeronEnginePage& page : m_enginePages)
        page.UpdateSidePanel();
    m_library.UpdateGpiCover();
    if (AvocetUnitRoutingPage* routing = m_systemPage.GetRoutingPage())
        routing->UpdateGpiLock();
}

std::string HeronBall::StartupVersionMessage(bool& newerShown)
{
    HeronSyncTask* task = GetHeronTask();
    if (!task)
        return "";
    // Reads a system parameter by id; 2000 and 0 are the two values that VersionMessage compares
    // with LAYOUT_VERSION.
    const auto system = [this](int32_t id) { return GetParamValue(SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, id); };
    return VersionMessage(task->IsVersionConflict(), task->IsNewerSoftware(), HasNewerSoftware(), system(2000),
                          system(0), newerShown);
}

void HeronBall::StopPageWork()
{
    m_systemPage.GetSystemPage().Setup().Update().StopWork();
}

bool HeronBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // For the system page the sender must be its tab as well, so another control with the same
        // id does not switch pages. Clicks that match no page go on to the base class.
        if (id == LIBRARY_PAGE_ID || (id == SYSTEM_PAGE_ID && sender == &m_systemPage.Tab())
            || (id >= HeronEnginePage::FIRST_PAGE_ID && id < HeronEnginePage::FIRST_PAGE_ID + ENGINES)) {
            ShowPage(id);
            return true;
        }
    }
    return AvocetUnitBall::Notify(code, sender, argument);
}
