/*
 * Assembles one unit's device ball: the constructor makes the parameter groups, then Create builds
 * the tab pages, shows the start page and starts the sync task. From then on FindGroup turns a
 * preset type and group into the object that holds its parameters, TabPageOf turns a page id into
 * a page, and GetOspreyTask gives typed access to the task. Engines are indexed from 0 here, while
 * preset types number them from 3 and page ids from 1004, so each lookup subtracts its own first
 * value. The version text is worked out from the task's flags and two words of the system group.
 */
#include "units/osprey/OspreyBall.h"

#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "units/osprey/OspreyFamily.h"
#include "units/osprey/OspreyLibraryBankPage.h"
#include "units/osprey/OspreyLibraryBasePage.h"
#include "units/osprey/OspreyMonitor.h"
#include "units/osprey/OspreySyncTask.h"

namespace {

constexpr const char* const kEngineTabs[OspreyBall::OSPREY_ENGINES] = {"E1", "E2"};
constexpr uint8_t SYSTEM = OspreySyncTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = OspreySyncTask::SYSTEM_GROUP;
constexpr uint8_t ENGINE_TYPE_FIRST = OspreySyncTask::PRESET_ENGINE_1;
constexpr uint8_t GENERAL = OspreySyncTask::ENGINE_GENERAL;
constexpr int32_t LAST_EVENT_KIND = OspreySyncTask::PRESET_ENGINE_2;
constexpr int32_t kEngineBases[OspreyBall::OSPREY_ENGINES] = {OspreySyncTask::ENGINE_BASES[0],
                                                               OspreySyncTask::ENGINE_BASES[1]};
// The routing block's first 27 words are its general words; its routes follow.
constexpr int32_t ROUTING_FIRST = 95, ROUTES_FIRST = 122, ROUTING_LAST = 171;
constexpr int32_t LABEL_TEXT_FIRST = 493, LABEL_TEXT_LAST = 661;
constexpr int32_t SCENE_FIRST = 58;
constexpr int32_t FADER_WORDS = 8;   // scene and routing words 24..31 refresh the faders, as an engine's do
const AvocetUnitBall::Words kWords = {
    .family = "Osprey",
    .newerSoftware = OspreyBall::NEWER_SOFTWARE,
    .software = OspreySyncTask::SOFTWARE,
    .reboot = AvocetUnitBall::REBOOT,
    .remoteLock = OspreySyncTask::REMOTE_LOCK,
    .sceneFirst = SCENE_FIRST,
    .routingFirst = ROUTING_FIRST,
    .routingLast = ROUTING_LAST,
    .labelFirst = LABEL_TEXT_FIRST,
    .labelLast = LABEL_TEXT_LAST,
    .engineBases = kEngineBases,
    .lastEventKind = LAST_EVENT_KIND,
    .eventKinds = AvocetUnitBall::SYSTEM_ENGINE_EVENT_KINDS,
    .routingCountFirst = ROUTES_FIRST,
    .blockFaderIds = FADER_WORDS,
};

}  // namespace

OspreyBall::OspreyBall(int32_t slot, const char* name) : AvocetUnitBall(DEVICE_OSPREY, slot, name, nullptr, kWords)
{
    SetTypeName("Osprey");
    // The groups are made here and not in Create, so FindGroup has an object for either engine as
    // soon as the ball exists.
    for (int e = 0; e < OSPREY_ENGINES; ++e) {
        m_engineGeneral[static_cast<size_t>(e)] = std::make_unique<OspreyParamGroupEngGeneral>(e);
        m_spinel[static_cast<size_t>(e)] = std::make_unique<OspreyParamGroupSpinel>(e);
    }
    SetLibraryPresetType(3);
    SetLabelIds(LABEL_FIRST, LABELS);
}

OspreyBall::~OspreyBall()
{
    // The destructor's body runs before the members are destroyed, so the monitor goes while the
    // groups and pages still exist.
    DestroyMonitor();
}

std::unique_ptr<AvocetUnitMonitor> OspreyBall::MakeMonitor()
{
    return std::make_unique<OspreyMonitor>();
}

OspreySyncTask* OspreyBall::GetOspreyTask() const
{
    // Null both when no task is set and when the task is of another type, so callers must test the
    // result.
    return dynamic_cast<OspreySyncTask*>(GetSyncTask());
}

bool OspreyBall::Create(UiBall* root)
{
    // These two steps come first and end Create at once on failure. Later failures only clear ok,
    // so the remaining pages are still made and the caller gets one result at the end.
    if (!DeviceBaseBall::Create(root) || !BuildFamily(OspreyFamily()))
        return false;
    const UiRect pages = PageArea();
    bool ok = CreateFrame();
    for (int e = OSPREY_ENGINES - 1; e >= 0; --e) {
        OspreyEnginePage& page = m_enginePages[static_cast<size_t>(e)];
        // The call stands before "&& ok" so that it runs even after an earlier failure; swapped, a
        // failed E2 page would leave E1 uncreated. Tabs lie 56 apart: E1 at 528, E2 at 584.
        ok = page.Create(this, e, kEngineTabs[e], FIRST_TAB_X + TAB_STEP * e, TAB_Y, pages, this,
                         OspreyEnginePage::SPINEL)
             && ok;
        // The base keeps a plain pointer; the page is an element of a member array, so its address
        // stays the same for the ball's life.
        SetEnginePage(e, &page);
    }
    // The four sub-pages are handed over before the library's own Create, and the library owns
    // them from here on.
    m_library.SetSubPages(std::make_unique<OspreyLibraryBasePage>(), std::make_unique<OspreyLibraryBasePage>(),
                          std::make_unique<OspreyLibraryBasePage>(), std::make_unique<OspreyLibraryBankPage>());
    // Without a device host the library is created with hardware mode 0.
    const int32_t hardwareMode = DeviceHost::Get() ? DeviceHost::Get()->GetHardwareMode() : 0;
    ok = m_library.Create(LIBRARY_PAGE_ID, LIBRARY_TAB_X, TAB_Y, SKIN_TAB, pages, this, hardwareMode) && ok;
    ok = m_framePage.CreatePage(SYSTEM_PAGE_ID, SYSTEM_TAB_X, TAB_Y, SKIN_TAB, pages, this) && ok;
    ok = CreateFaderSelector(pages) && ok;
    InitChannels();
    // Done before the task starts, so its first synchronisation begins with no newer-software
    // message counted as shown.
    ForgetNewerShown();
    // The faders follow the page shown: the start page's engine is selected with it.
    const int32_t start = StartTabPage(OSPREY_ENGINES);
    ShowPage(start);
    // The start page may be the "Frame" page, which belongs to no engine, so the fader selector is
    // off there and on for the other start pages.
    SetFaderSelectorEnabled(start != SYSTEM_PAGE_ID);
    // The task starts last, once the pages and groups it reports to are in place. It is started
    // even when ok is already false; the factory then shuts the ball down.
    return StartSyncTask(std::make_unique<OspreySyncTask>(this)) && ok;
}

FlipPageBall* OspreyBall::TabPageOf(int32_t pageId)
{
    if (pageId == LIBRARY_PAGE_ID)
        return &m_library;
    if (pageId == SYSTEM_PAGE_ID)
        return &m_framePage;
    // Page 1004 gives index 0 and 1005 gives index 1; the range test keeps the subtraction inside
    // the array.
    if (pageId >= FIRST_ENGINE_PAGE_ID && pageId < FIRST_ENGINE_PAGE_ID + OSPREY_ENGINES)
        return &m_enginePages[static_cast<size_t>(pageId - FIRST_ENGINE_PAGE_ID)];
    return nullptr;
}

void OspreyBall::ShowPage(int32_t pageId)
{
    ShowTabPage(pageId);
}

// The silent lookup: ChangedGroup uses it directly because a change without a group is normal
// there, while GetParamGroup adds the warning. Type 4 with group 9 gives index 4 - 3 = 1, the
// second engine's general group.
ParamGroupBase* OspreyBall::FindGroup(uint8_t type, uint8_t group)
{
    if (type == SYSTEM && group == SYSTEM_GROUP)
        return &m_system;
    if (type >= ENGINE_TYPE_FIRST && type < ENGINE_TYPE_FIRST + OSPREY_ENGINES) {
        const auto engine = static_cast<size_t>(type - ENGINE_TYPE_FIRST);
        // Groups 0 and 9 share one object, so a value set through either is seen through both.
        if (group == 0 || group == GENERAL)
            return m_engineGeneral[engine].get();
        if (group == OspreyParamGroupSpinel::GROUP)
            return m_spinel[engine].get();
    }
    return nullptr;
}

ParamGroupBase* OspreyBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (ParamGroupBase* found = FindGroup(type, group))
        return found;
    SysLog::Write("Warning: OspreyBall::GetParamGroup(..) returning NULL (Preset Type: %d, ParamGroup: %d)",
                  static_cast<int>(type), static_cast<int>(group));
    return nullptr;
}

void OspreyBall::InitChannels()
{
    InitBoardChannels();
}

void OspreyBall::SetEngineAlgorithm(int32_t engine, int32_t type)
{
    if (engine < 0 || engine >= OSPREY_ENGINES)
        return;
    // The rest of the ball follows the editor only when the page reports success, so a refused
    // algorithm leaves it as it was.
    if (m_enginePages[static_cast<size_t>(engine)].ShowAlgorithm(type))
        FollowEditor(engine);
}

void OspreyBall::OnRemoteLockChanged()
{
    for (OspreyEnginePage& page : m_enginePages)
        page.UpdateSidePanel();
    m_library.UpdateGpiCover();
    // The routing page can be absent, unlike the engine and library pages, which are members of
    // the ball.
    if (AvocetUnitRoutingPage* routing = m_framePage.GetRoutingPage())
        routing->UpdateGpiLock();
}

void OspreyBall::StopPageWork()
{
    m_framePage.GetSystemPage().Setup().Update().StopWork();
}

void OspreyBall::ChaseEvents(EventRKey* key, Timecode time)
{
    ChaseRecalls(key, time);
}

bool OspreyBall::IsEventReady()
{
    return IsStatusBelowWarning();
}

const char* OspreyBall::GetAlgorithmName(int32_t algorithm)
{
    return algorithm == OspreyEnginePage::SPINEL ? "Spinel" : "Empty";
}

int32_t OspreyBall::GetWarningLevel()
{
    return UnitWarningLevel(CLOCK_MASTER);
}

std::string OspreyBall::VersionMessage(bool conflict, bool olderTables, bool newerSoftware, int32_t status2000,
                                       int32_t control0, bool& newerShown)
{
    // A version conflict takes precedence, so this text is only for units whose versions agree.
    // The path ignores the incoming newerShown and sets it, which makes the message repeat at each
    // synchronisation yet counts the other one as shown.
    if (!conflict && !newerSoftware) {
        newerShown = true;
        return "New software is available.\n\nPlease update this Osprey at your convenience.\nFor the time being, you "
               "can go ahead and control the unit.\n\nNot all functions may work as expected and 16 channels\nare not "
               "supported.\n\nPlease check the Halvern website for the latest version.";
    }
    return AvocetUnitBall::VersionMessage("Osprey", conflict, olderTables, status2000, control0, newerShown,
                                          Tables{LAYOUT, LAYOUT, false});
}

std::string OspreyBall::StartupVersionMessage(bool& newerShown)
{
    // With no task there are no flags to read, so the text is empty and newerShown keeps its
    // value.
    OspreySyncTask* task = GetOspreyTask();
    if (!task)
        return "";
    const auto system = [this](int32_t id) { return GetParamValue(SYSTEM, SYSTEM_GROUP, id); };
    return VersionMessage(task->IsVersionConflict(), task->HasOlderTables(), HasNewerSoftware(),
                          system(OspreySyncTask::STATUS_VERSION), system(OspreySyncTask::CONTROL_VERSION), newerShown);
}
