/*
 * Ties one Ibis unit together: the constructor makes the engine parameter groups, and Create
 * builds the pages over them, shows the start page and launches the sync task last. GetParamGroup
 * maps a type and group to the object that holds the parameters, which the fader lookup relies on.
 * The error and warning levels are worked out by static functions from the link state and a meter
 * reader, and the getters feed them from the task, which may be absent.
 */
#include "units/ibis/IbisBall.h"

#include "comm/sync/ParamAddress.h"
#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "ui/ThemeWords.h"
#include "units/ibis/IbisFamily.h"
#include "units/ibis/IbisIdTables.h"
#include "units/ibis/IbisLibraryBankPage.h"
#include "units/ibis/IbisLibraryBasePage.h"
#include "units/ibis/IbisMonitor.h"
#include "units/ibis/IbisSyncTask.h"

namespace {

constexpr const char* const kEngineTabs[IbisBall::IBIS_ENGINES] = {"E1", "E2", "E3"};
constexpr uint8_t SYSTEM = IbisSyncTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = IbisSyncTask::SYSTEM_GROUP;
constexpr uint8_t ROUTER = IbisParamGroupRouter::TYPE;
constexpr uint8_t ENGINE_TYPE_FIRST = IbisSyncTask::PRESET_ENGINE_1;
constexpr uint8_t GENERAL = AvocetParamGroupEngGeneral::GROUP;
constexpr uint8_t NO_GROUP = 255;
constexpr int32_t IBIS_TITLE_WIDTH = 175;   // the Ibis's title box is wider than the other units'
// First parameter id per engine: 261, 375 and 489.
constexpr int32_t kEngineBases[IbisBall::IBIS_ENGINES] = {
    IbisBall::ENGINE_FIRST, IbisBall::ENGINE_FIRST + IbisBall::ENGINE_IDS, IbisBall::ENGINE_FIRST + 2 * IbisBall::ENGINE_IDS,
};
constexpr int32_t LAST_EVENT_KIND = 5;
// Filled by position, so inserting or moving a value here hands the ones after it to other fields.
const AvocetUnitBall::Words kWords = {
    "Ibis", IbisBall::NEWER_SOFTWARE, IbisSyncTask::SOFTWARE, 10002, IbisSyncTask::REMOTE_LOCK,
    58, 183, 260, 620, 820, kEngineBases, IbisEnginePage::CHERT, LAST_EVENT_KIND,
};
// Status meters of kind 0: the unit's state words.
constexpr int STATUS_METERS = 0;
constexpr int32_t STATE_WARNING = 2, STATE_ERROR = 3;

}  // namespace

IbisBall::IbisBall(int32_t slot, const char* name) : AvocetUnitBall(DEVICE_IBIS, slot, name, nullptr, kWords)
{
    SetTypeName("Ibis");
    for (int e = 0; e < IBIS_ENGINES; ++e)
        m_engineGroups[static_cast<size_t>(e)] = std::make_unique<IbisParamGroupEng>(static_cast<uint8_t>(ENGINE_TYPE_FIRST + e));
    SetLibraryPresetType(3);
    SetLabelIds(LABEL_FIRST, CHANNELS, ibis::CONTROL_LAST);   // labels 48 on have no ids
}

IbisBall::~IbisBall()
{
    // The monitor goes first, while the pages and groups of this class still exist; the base
    // destructor runs only after they are gone.
    DestroyMonitor();
}

std::unique_ptr<AvocetUnitMonitor> IbisBall::MakeMonitor()
{
    return std::make_unique<IbisMonitor>();
}

// Null when there is no task or it is of another class, so callers test the result.
IbisSyncTask* IbisBall::GetIbisTask() const
{
    return dynamic_cast<IbisSyncTask*>(GetSyncTask());
}

bool IbisBall::Create(UiBall* root)
{
    // Only these two failures stop the build. Later ones just clear `ok`, and each call stands
    // left of `&& ok` so that it runs even after an earlier page has failed.
    if (!DeviceBaseBall::Create(root) || !BuildFamily(IbisFamily()))
        return false;
    const UiRect pages = PageArea();
    bool ok = CreateFrame(IBIS_TITLE_WIDTH);
    for (int e = IBIS_ENGINES - 1; e >= 0; --e) {
        IbisEnginePage& page = m_enginePages[static_cast<size_t>(e)];
        ok = page.Create(this, e, kEngineTabs[e], FIRST_TAB_X + TAB_STEP * e, TAB_Y, pages, this, IbisEnginePage::CHERT)
             && ok;
        SetEnginePage(e, &page);
    }
    ok = m_systemPage.CreatePage(SYSTEM_PAGE_ID, SYSTEM_TAB_X, TAB_Y, SKIN_TAB, pages, this) && ok;
    m_library.SetSubPages(std::make_unique<IbisLibraryBasePage>(), std::make_unique<IbisLibraryBasePage>(),
                          std::make_unique<IbisLibraryBasePage>(), std::make_unique<IbisLibraryBankPage>());
    const int32_t hardwareMode = DeviceHost::Get() ? DeviceHost::Get()->GetHardwareMode() : 0;
    ok = m_library.Create(LIBRARY_PAGE_ID, LIBRARY_TAB_X, TAB_Y, SKIN_TAB, pages, this, hardwareMode) && ok;
    ok = CreateFaderSelector(pages) && ok;
    InitChannels();
    ForgetNewerShown();
    // The faders follow the page shown: the start page's engine is selected with it.
    const int32_t start = StartTabPage(IBIS_ENGINES);
    ShowPage(start);
    // The fader selector has to exist by now; it is disabled only when the Frame page is the one
    // shown at start.
    SetFaderSelectorEnabled(start != SYSTEM_PAGE_ID);
    // Started last, when pages, channel table and groups are in place, and started even if a page
    // failed; the result still reports that failure.
    return StartSyncTask(std::make_unique<IbisSyncTask>(this)) && ok;
}

FlipPageBall* IbisBall::TabPageOf(int32_t pageId)
{
    if (pageId == LIBRARY_PAGE_ID)
        return &m_library;
    if (pageId == SYSTEM_PAGE_ID)
        return &m_systemPage;
    if (pageId >= FIRST_ENGINE_PAGE_ID && pageId < FIRST_ENGINE_PAGE_ID + IBIS_ENGINES)
        return &m_enginePages[static_cast<size_t>(pageId - FIRST_ENGINE_PAGE_ID)];
    return nullptr;
}

void IbisBall::ShowPage(int32_t pageId)
{
    ShowTabPage(pageId);
}

ParamGroupBase* IbisBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (type == SYSTEM && group == SYSTEM_GROUP)
        return &m_system;
    if (type == ROUTER && group == IbisParamGroupRouter::GROUP)
        return &m_router;
    // Both groups of an engine lead to the same object, so general and algorithm parameters are
    // found in one place by id. Any other pair yields null.
    if (type >= ENGINE_TYPE_FIRST && type < ENGINE_TYPE_FIRST + IBIS_ENGINES && (group == ENGINE_GROUP || group == GENERAL))
        return m_engineGroups[static_cast<size_t>(type - ENGINE_TYPE_FIRST)].get();
    return nullptr;
}

void IbisBall::InitChannels()
{
    InitChannelTable(CHANNELS, 1);
}

bool IbisBall::IsOptionSet()
{
    return GetParamValue(SYSTEM, SYSTEM_GROUP, SAMPLERATE_DOMAIN) != 0;
}

void IbisBall::SetEngineAlgorithm(int32_t engine, int32_t type)
{
    if (engine < 0 || engine >= IBIS_ENGINES)
        return;
    IbisEnginePage& page = m_enginePages[static_cast<size_t>(engine)];
    // The unit runs the Chert on every engine: a report of another algorithm keeps its editor.
    if (page.GetAlgorithm() != IbisEnginePage::CHERT)
        page.ShowAlgorithm(type);
    // Runs even when the editor was kept, so the rest of the ball follows the engine either way.
    FollowEditor(engine);
}

void IbisBall::GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address)
{
    // These early returns leave `address` as the caller passed it, whereas a failed lookup further
    // down overwrites it with the "none" address.
    if (!editor || editor->m_FaderPage != 0 || editor->m_FaderPageCount < 1 || fader < 0 || fader >= FADER_COUNT)
        return;
    const int32_t t = editor->m_PresetType;
    if (t < ENGINE_TYPE_FIRST || t >= ENGINE_TYPE_FIRST + IBIS_ENGINES)
        return;
    const auto type = static_cast<uint8_t>(t);
    const int32_t base = kEngineBases[t - ENGINE_TYPE_FIRST];
    const int32_t algorithm = GetParamValue(type, GENERAL, base + AvocetParamGroupEngGeneral::ALGORITHM_OFFSET);
    // The selector is followed by one entry per fader, each holding an id relative to the engine's
    // base. On engine 1 (base 375), an entry of 20 gives parameter 395.
    const int32_t relative = GetParamValue(type, GENERAL, base + AvocetParamGroupEngGeneral::ALGORITHM_OFFSET + 1 + fader);
    // The range check keeps the cast to eight bits lossless and excludes the value that means no
    // group.
    ParamGroupBase* group =
        algorithm >= 0 && algorithm < NO_GROUP ? GetParamGroup(type, static_cast<uint8_t>(algorithm)) : nullptr;
    if (group && relative >= 0 && group->GetParam(base + relative)) {
        address = ParamAddress{type, static_cast<uint8_t>(algorithm), base + relative};
        return;
    }
    address = ParamAddress{NO_GROUP, NO_GROUP, -1};
}

bool IbisBall::CheckFaderParam(FaderAssignment& assignment)
{
    if (AlgoBall* editor = GetSelectedEditor())
        editor->ValidateFaderParam(assignment.address);
    return false;
}

void IbisBall::ChaseEvents(EventRKey* key, Timecode time)
{
    ChaseRecalls(key, time);
}

int32_t IbisBall::ErrorLevelOf(const LinkState& link, const StatusMeter& statusMeter)
{
    // A stopped link is an error before any meter is read; WarningLevelOf returns 0 in that case,
    // so the lost link is reported once.
    if (!link.running)
        return LEVEL_SET;
    for (int meter : {2, 3, 5})
        if (statusMeter(meter) == STATE_ERROR)
            return LEVEL_SET;
    return 0;
}

int32_t IbisBall::WarningLevelOf(const LinkState& link, const StatusMeter& statusMeter)
{
    if (!link.running)
        return 0;
    if (!link.synchronized || link.conflict || link.retrievalError != 0)
        return LEVEL_SET;
    if (statusMeter(38) == 1 || statusMeter(37) == 1)
        return LEVEL_SET;
    // Meter 4 counts for warnings but not for errors. Both levels can be set together: meter 2 at
    // 3 and meter 4 at 2 raise each of them.
    for (int meter : {2, 3, 5, 4})
        if (statusMeter(meter) == STATE_WARNING)
            return LEVEL_SET;
    return 0;
}

int32_t IbisBall::GetErrorLevel()
{
    IbisSyncTask* task = GetIbisTask();
    // Without a task the reader returns 0, which matches none of the tested states, so meters
    // alone raise nothing.
    return ErrorLevelOf(LinkStateOf(task), [task](int n) { return task ? task->GetMeterValue(STATUS_METERS, n) : 0; });
}

int32_t IbisBall::GetWarningLevel()
{
    IbisSyncTask* task = GetIbisTask();
    return WarningLevelOf(LinkStateOf(task), [task](int n) { return task ? task->GetMeterValue(STATUS_METERS, n) : 0; });
}

std::string IbisBall::StartupVersionMessage(bool& newerShown)
{
    IbisSyncTask* task = GetIbisTask();
    // With no task there are no versions to compare: the text is empty and `newerShown` stays
    // unchanged.
    if (!task)
        return "";
    // The Ibis serves one version of its tables: there are no older ones to offer new software for.
    return VersionMessage("Ibis", task->IsVersionConflict(), false,
                          GetParamValue(SYSTEM, SYSTEM_GROUP, IbisSyncTask::STATUS_VERSION),
                          GetParamValue(SYSTEM, SYSTEM_GROUP, IbisSyncTask::CONTROL_VERSION), newerShown);
}

void IbisBall::OnRemoteLockChanged()
{
    // Hidden engine pages are updated too, so switching tabs later does not show a side panel from
    // before the change.
    for (IbisEnginePage& page : m_enginePages)
        page.UpdateSidePanel();
    m_library.UpdateGpiCover();
}

void IbisBall::StopPageWork()
{
    GetSetupPage().Update().StopWork();
}

