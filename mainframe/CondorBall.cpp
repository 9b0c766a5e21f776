/*
 * Ties one frame device to its user interface: it builds the pages, editors, caption and faders,
 * and keeps them in step with the parameters the synchronisation task receives. Create starts the
 * task and lays out the widgets; from then on DistributeChangedParams takes the task's changes,
 * notifies linked widgets, rebuilds engine editors and raises counters that mark cached data as
 * stale. Notify carries the user's actions the other way, to pages, faders and message dialogs.
 * The selected engine decides which editor the faders work on. On the way out the task has to end
 * before the parameter groups do.
 */
#include "mainframe/CondorBall.h"

#include "mainframe/SnmpView_Mainframe.h"

#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/FrameRecallEvents.h"
#include "mainframe/KiteMonitor.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "device/widgets/ParamField.h"
#include "mainframe/ParamGroupEngGeneral.h"
#include "platform/winapi.h"
#include "ui/Font.h"
#include "ui/UiText.h"

#include <algorithm>
#include <string>

namespace {

// The fallback of EditionOf, used for a device type that has no row in kEditions.
constexpr CondorBall::Edition kEbony = {"Condor Ebony", "Halvern : Condor Ebony", 4};

struct EditionRow {
    int32_t type;
    CondorBall::Edition edition;
};
constexpr EditionRow kEditions[] = {
    {DEVICE_CONDOR_GEN2, {"Condor Ebony GEN2", "Halvern : Condor Ebony GEN2", 4}},
    {DEVICE_KITE, {"Kite", "Halvern : Kite", 4}},
    {DEVICE_KITE_GEN2, {"Kite GEN2", "Halvern : Kite GEN2", 4}},
    {DEVICE_MERLIN, {"Merlin", "Halvern : Merlin", 2}},
    {DEVICE_MERLIN_GEN2, {"Merlin GEN2", "Halvern : Merlin GEN2", 3}},
    {DEVICE_CONDOR_ALT, {"Condor Ivory", "Halvern : Condor Ivory", 4}},
    {DEVICE_CONDOR_ALT_GEN2, {"Condor Ivory GEN2", "Halvern : Condor Ivory GEN2", 4}},
};

// The fixed order of the system card groups 11..14.
constexpr uint8_t FIRST_CARD_GROUP = ParamGroupSysCard::FIRST_GROUP;
constexpr uint8_t LAST_CARD_GROUP = FIRST_CARD_GROUP + ParamGroupSysCard::SLOTS - 1;
constexpr int32_t NAME_IDS = 32;   // ids 0..31 of a module's general group are its name

// Page row geometry: the engine tabs from x 640 leftwards, then the frame and library tabs.
constexpr int32_t TAB_RIGHT = 640;
constexpr int32_t ENGINE_TAB_STEP = 56;
constexpr int32_t PAGE_TAB_STEP = 76;
constexpr int32_t TAB_Y = 4;
constexpr int32_t ENGINE_TAB_STYLE = SKIN_NORMAL;
constexpr int32_t PAGE_TAB_STYLE = SKIN_TAB;
constexpr int32_t CAPTION_FONT = 6;   // entry of the theme's font table
constexpr int32_t FADER_SELECTOR_WIDTH = 60;
constexpr int32_t FADER_SELECTOR_HEIGHT = 120;
constexpr uint32_t FADER_SELECTOR_BORDERS = 2;
constexpr int32_t LEFT_COLUMN_GAP = 184;   // the fader selector's height plus its margins
// The first frame software (major * 256 + minor) that keeps engine logs: 5.51 and 3.50.
constexpr int32_t FIRST_CONDOR_LOG_VERSION = 0x533;
constexpr int32_t FIRST_KITE_LOG_VERSION = 0x332;

Font* ThemeFont(int32_t entry)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(static_cast<UiTheme::FontId>(entry)) : nullptr;
}

}  // namespace

CondorBall::Edition CondorBall::EditionOf(int32_t deviceType)
{
    for (const EditionRow& row : kEditions)
        if (row.type == deviceType)
            return row.edition;
    return kEbony;
}

CondorBall::CondorBall(int32_t deviceType, int32_t slot, const char* name)
    : DeviceBaseBall(deviceType, slot, name), m_engineCount(EditionOf(deviceType).engines), m_editors(this)
{
    // GetParamGroup dereferences a card slot without testing it, so each slot has to be filled
    // here.
    for (int32_t s = 0; s < ParamGroupSysCard::SLOTS; ++s)
        m_cards[static_cast<size_t>(s)].emplace(s);
    SetTypeName(EditionOf(deviceType).typeName);
    // Slots past m_engineCount stay unfilled; GetParamGroup tests the engine number before it
    // indexes them.
    for (int32_t e = 0; e < m_engineCount; ++e)
        m_engineGroups[static_cast<size_t>(e)] = FrameAlgoTable::MakeEngineGroups(e);
    m_editors.SetEngineCount(m_engineCount);
    auto snmp = std::make_unique<SnmpView_Mainframe>(this);
    snmp->SetModel(EditionOf(deviceType).modelText, SnmpView_DevBase::DEFAULT_WARNING_NAMES);
    // The bare pointer is taken before ownership moves to the base. Create later hands it to the
    // task as the report sink.
    m_snmp = snmp.get();
    SetSnmpView(std::move(snmp));
}

CondorBall::~CondorBall()
{
    // The task's thread reads the groups below through the base: it ends before they go.
    Shutdown();
    DeleteMonitor();
    m_editors.DeleteAll();
}

bool CondorBall::Create(UiBall* parent)
{
    // The task is made and given its sink first but started after the base has been created; if
    // that creation fails, the unstarted task simply goes with this pointer.
    auto task = std::make_unique<SyncTask>(this);
    task->SetReportSink(m_snmp);
    if (!DeviceBaseBall::Create(parent))
        return false;
    // A task that does not start is logged and does not fail Create, so the pages are still built
    // and the level methods report the missing connection.
    if (!StartSyncTask(std::move(task)))
        SysLog::Write("ERROR: CondorBall::Create(): the synchronisation task did not start");

    const int32_t width = Width();
    m_caption.Create(0, 0, width, CAPTION_HEIGHT, COLOR_FACE, 0, this);
    m_captionText.CreateText(140, 4, 110, 50, GetTypeName().c_str(), ThemeFont(CAPTION_FONT),
                             DT_CENTER | DT_VCENTER | DT_SINGLELINE, COLOR_TEXT, &m_caption);
    m_clock.Create(160, 35, 75, 25, &m_caption);
    m_clock.SetSource(DeviceHost::Get() ? DeviceHost::Get()->GetTimecodeSource() : nullptr);
    m_clock.SetShowFrames(false);

    FaderField::CreateRow(this);
    const int32_t bottom = Height() - FADER_ROW_HEIGHT - 2;
    // Has to be set before CreatePages, which passes it to the library page, and it also places
    // the fader selector below.
    m_leftColumnHeight = bottom - LEFT_COLUMN_GAP;
    const bool pages = CreatePages();
    m_faderSelector.Create(0, m_leftColumnHeight + 64, FADER_SELECTOR_WIDTH, FADER_SELECTOR_HEIGHT, COLOR_PANEL,
                           FADER_SELECTOR_BORDERS, this);

    // Start pages count engines from 1: 2 opens the second engine, ID_ENGINE_0 + 1. Zero, or a
    // number above the engine count, opens the frame page, as does a missing host.
    const int32_t start = DeviceHost::Get() ? DeviceHost::Get()->GetStartPage() : 0;
    ActivatePage(start >= 1 && start <= m_engineCount ? ID_ENGINE_0 + start - 1 : ID_FRAME);

    // Engines count from 0 here while their parameter types count from 1, hence e + 1. The loop
    // runs to the maximum; CreateAlgoBall ignores engines this model lacks.
    for (int16_t e = 0; e < FrameEngineEditors::MAX_ENGINES; ++e)
        CreateAlgoBall(e, static_cast<int16_t>(GetParamValue(static_cast<uint8_t>(e + 1), 0,
                                                             ParamGroupEngGeneral::ALGORITHM_ID)));
    UpdateCaption();
    return pages;
}

bool CondorBall::CreatePages()
{
    const UiRect rect(0, PAGE_TOP, Width(), Height() - FADER_ROW_HEIGHT - 2);
    Font* font = ThemeFont(CAPTION_FONT);
    bool ok = true;
    int32_t x = TAB_RIGHT;
    // Tabs are laid out from right to left, so the last engine gets the rightmost one. With four
    // engines they start at 584, 528, 472 and 416, then the frame tab at 340 and the library tab
    // at 264; with two engines the last two move to 452 and 376.
    for (int32_t e = m_engineCount - 1; e >= 0; --e) {
        x -= ENGINE_TAB_STEP;
        EnginePage& engine = m_enginePages[static_cast<size_t>(e)];
        // &= does not short-circuit, so the remaining pages are still made after one has failed
        // and the layout stays complete.
        ok &= engine.Create(e, ID_ENGINE_0 + e, x, TAB_Y, ENGINE_TAB_STYLE, rect, this);
        engine.SetFont(font);
        // The editors keep their place as pointers into this page, which is a member held in
        // m_enginePages and stays at the same address.
        m_editors.SetPlace(e, FrameEnginePlace{&engine.GetEditPage(), &engine.GetBypassButton(),
                                               &engine.GetFaderButton(), engine.GetLogPage()});
    }
    x -= PAGE_TAB_STEP;
    ok &= m_framePage.Create(ID_FRAME, x, TAB_Y, PAGE_TAB_STYLE, rect, this);
    m_framePage.SetFont(font);
    x -= PAGE_TAB_STEP;
    ok &= m_libraryPage.Create(ID_LIBRARY, x, TAB_Y, PAGE_TAB_STYLE, rect, this, m_leftColumnHeight);
    m_libraryPage.SetFont(font);
    if (!ok)
        SysLog::Write("ERROR: CondorBall::CreatePages(): a page could not be made");
    return ok;
}

EnginePage* CondorBall::GetEnginePage(int32_t engine)
{
    return engine >= 0 && engine < m_engineCount ? &m_enginePages[static_cast<size_t>(engine)] : nullptr;
}

ParamButton* CondorBall::GetBypassButton(int32_t engine)
{
    EnginePage* page = GetEnginePage(engine);
    return page ? &page->GetBypassButton() : nullptr;
}

// Shows one page by first switching all of them off, so two are never active together. An id that
// names no page, such as an engine beyond the model's count, leaves them all inactive.
void CondorBall::ActivatePage(int32_t id)
{
    m_libraryPage.SetActive(false);
    m_framePage.SetActive(false);
    for (int32_t e = 0; e < m_engineCount; ++e)
        m_enginePages[static_cast<size_t>(e)].SetActive(false);
    if (id == ID_LIBRARY) {
        m_libraryPage.SetActive(true);
    } else if (id == ID_FRAME) {
        m_framePage.SetActive(true);
    } else if (EnginePage* page = GetEnginePage(id - ID_ENGINE_0)) {
        // The faders move to the new engine before its page becomes active. The library and frame
        // branches leave the selection alone, so the faders keep working on the last engine.
        SetSelectedEngine(id - ID_ENGINE_0);
        page->SetActive(true);
    }
}

void CondorBall::SetSelectedEngine(int32_t engine)
{
    // Choosing the same engine again returns early, which spares a full fader update.
    if (engine == m_selectedEngine || engine < 0 || engine >= m_engineCount)
        return;
    m_selectedEngine = engine;
    UpdateFaders(ALL_FADERS);
    RedrawFaderSelector();
}

// Fits the device name into the caption box by trying smaller fonts first and cutting the text
// last.
void CondorBall::UpdateCaption()
{
    // The stamp is stored before the theme is tested, so DistributeChangedParams does not call
    // this again until the stamp changes.
    m_nameStamp = GetServicesStamp();
    std::string name = GetDeviceName();
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    const UiRect box(0, 0, m_captionText.Width(), m_captionText.Height());
    constexpr uint32_t flags = DT_CENTER | DT_SINGLELINE;
    static constexpr UiTheme::FontId kCaptionFonts[] = {
        UiTheme::FontId(6), UiTheme::FontId(5), UiTheme::FontId(4), UiTheme::FontId(3), UiTheme::FontId(2),
        UiTheme::FontId(1),
    };
    Font* font = theme->FirstFittingFont(name.c_str(), box, flags, kCaptionFonts, static_cast<int>(std::size(kCaptionFonts)));
    if (!font) {
        // None of fonts 6 to 1 fits, so entry 0 is used and the name is shortened from its end
        // until it fits together with the dots. Should nothing fit, the loop stops at an empty
        // name and the dots stand alone.
        font = theme->GetFont(UiTheme::FontId(0));
        const auto fits = [&](const std::string& text) {
            const UiTextSize size = UiMeasureText(text.c_str(), box, flags, font);
            return size.width >= 0 && size.width <= box.Width();
        };
        while (!name.empty() && !fits(name + "..."))
            name.pop_back();
        name += "...";
    }
    m_captionText.SetFont(font);
    m_captionText.SetText(name.c_str(), true);
}

void CondorBall::CreateAlgoBall(int16_t engine, int16_t number)
{
    if (engine < 0 || engine >= m_engineCount)
        return;
    m_editors.CreateAlgoBall(engine, number, m_selectedEngine);
}

void CondorBall::EnableFaderSelector(bool on)
{
    if (m_faderSelector.IsEnabled() == on)
        return;
    m_faderSelector.SetEnabled(on);
    m_faderSelector.Invalidate();
}

void CondorBall::BuildChannelNames()
{
    // Remembers the counter value these names were built from. A later label or card change raises
    // m_ioCounter, and the next query sees the difference and rebuilds.
    m_channelStamp = m_ioCounter;
    m_channelsBuilt = true;
    m_channels.Build([this](uint8_t group, int32_t id) { return GetParamValue(SYSTEM, group, id); },
                     [this](uint8_t group) {
                         return GetParamString(SYSTEM, group, 0, FrameChannelNames::LABEL_LAST_ID);
                     });
}

bool CondorBall::IsChannelPresent(int channel)
{
    // Names are built on demand. The flag covers the first query, when both counters could still
    // be equal although nothing has been built; several changes between two queries cost one
    // rebuild.
    if (!m_channelsBuilt || m_channelStamp != m_ioCounter)
        BuildChannelNames();
    return m_channels.IsPresent(channel);
}

const std::string& CondorBall::GetChannelName(int channel)
{
    if (!m_channelsBuilt || m_channelStamp != m_ioCounter)
        BuildChannelNames();
    return m_channels.GetName(channel);
}

const std::string& CondorBall::GetChannelLabel(int channel)
{
    if (!m_channelsBuilt || m_channelStamp != m_ioCounter)
        BuildChannelNames();
    return m_channels.GetLabel(channel);
}

void CondorBall::DeleteMonitor()
{
    if (!m_monitor)
        return;
    // The monitor is told that it is no longer active while it still exists, so it can answer
    // before it is destroyed.
    m_monitor->Notify(NOTIFY_PAGE_ACTIVE, m_monitor.get(), 0);
    m_monitor.reset();
}

// Replaces the monitor; a null parent just removes the present one.
void CondorBall::CreateMonitor(UiBall* parent)
{
    DeleteMonitor();
    if (!parent)
        return;
    m_monitor = IsKiteOrMerlin() ? std::make_unique<KiteMonitor>(this) : std::make_unique<CondorMonitor>(this);
    m_monitor->Create(parent, GetSlotIndex());
    // The monitor starts as active only if the parent and all its ancestors are visible. Otherwise
    // it is created without the notice, as it would be on a hidden page.
    bool shown = true;
    for (UiBall* ball = parent; ball; ball = ball->GetParent())
        shown = shown && ball->IsVisible();
    if (shown)
        m_monitor->Notify(NOTIFY_PAGE_ACTIVE, m_monitor.get(), 1);
}

// Compares the packed version with the family's first one that has logs. 5.51 is 5 * 256 + 51 =
// 1331, so a Condor reporting 1330 is refused; for Kite and Merlin the limit is 3 * 256 + 50 =
// 818. An unlisted type has no log whatever its version.
bool CondorBall::OffersLoudnessLog(int32_t deviceType, int32_t version)
{
    switch (deviceType) {
    case DEVICE_CONDOR:
    case DEVICE_CONDORX:
    case DEVICE_CONDOR_GEN2:
    case DEVICE_CONDOR_ALT:
    case DEVICE_CONDOR_ALT_GEN2:
        return version >= FIRST_CONDOR_LOG_VERSION;
    case DEVICE_KITE:
    case DEVICE_KITE_GEN2:
    case DEVICE_MERLIN:
    case DEVICE_MERLIN_GEN2:
        return version >= FIRST_KITE_LOG_VERSION;
    default:
        return false;
    }
}

// True while the engine has a log page, the software is new enough, a connection path exists and
// the engine is running the ZOISITE algorithm. It is worked out afresh on each call, so the answer
// can change when another algorithm is loaded.
bool CondorBall::HasLoudnessLog(int engine)
{
    EnginePage* page = GetEnginePage(engine);
    if (!page || !page->GetLogPage())
        return false;
    const int32_t version = GetParamValue(FrameEngineEditors::VERSION_TYPE, FrameEngineEditors::VERSION_GROUP,
                                          FrameEngineEditors::VERSION_ID);
    return OffersLoudnessLog(GetDeviceType(), version) && HasConnectionPath() &&
           GetParamValue(static_cast<uint8_t>(engine + 1), 0, ParamGroupEngGeneral::ALGORITHM_ID) ==
               FrameAlgoTable::ZOISITE;
}

void CondorBall::StoreTransferResult(int32_t, uint8_t result)
{
    // Without a task the result is dropped.
    if (SyncTask* task = GetFrameTask())
        task->SetMediaResultCode(result);
}

bool CondorBall::StartLoudnessLogDump(int engine)
{
    // HasLoudnessLog has already shown that the page and its log page exist, so the order of the
    // && is what makes the unchecked pointers valid.
    return HasLoudnessLog(engine) && GetEnginePage(engine)->GetLogPage()->BeginGaugeLogDump();
}

bool CondorBall::ContinueLoudnessLogDump(int engine, bool& done)
{
    // If the log is no longer offered, this returns false and leaves done as the caller set it, so
    // the return value has to be looked at first.
    return HasLoudnessLog(engine) && GetEnginePage(engine)->GetLogPage()->StepAutoUpload(done);
}

const char* CondorBall::GetAlgorithmName(int32_t algorithm)
{
    return FrameAlgoTable::GetAlgoName(algorithm, GetDeviceType());
}

uint32_t CondorBall::GetEngineChangeStamp(uint8_t module)
{
    // A module out of range yields 0, the same as one that has not changed yet.
    return module < MODULES ? m_moduleCounters[module] : 0;
}

void CondorBall::StopPageWork()
{
    m_framePage.GetSystemPage().StopWork();
}

SyncTask* CondorBall::GetFrameTask() const
{
    // The cast relies on Create handing the base a SyncTask; a null task passes through as null,
    // which callers test.
    return static_cast<SyncTask*>(GetSyncTask());
}

int32_t CondorBall::GetErrorLevel()
{
    SyncTask* task = GetFrameTask();
    // No task, or one that is not running, counts as a full error.
    if (!task || task->GetComState() != SyncTask::COM_RUNNING)
        return 100;
    // Clamping first keeps the percentage within 0 to 100, so the narrowing cast loses nothing.
    // Half of LEVEL_SCALE gives 50.
    const int32_t level = std::clamp(task->GetMeterValue(ERROR_KIND, 0), 0, LEVEL_SCALE);
    return static_cast<uint8_t>(level * 100 / LEVEL_SCALE);
}

int32_t CondorBall::GetWarningLevel()
{
    SyncTask* task = GetFrameTask();
    // Unlike the error level, a stopped connection gives 0 here, since GetErrorLevel already
    // reports it in full. A running but unsynchronised task gives 100.
    if (!task || task->GetComState() != SyncTask::COM_RUNNING)
        return 0;
    if (!task->IsSynchronized())
        return 100;
    const int32_t level = std::clamp(task->GetMeterValue(WARNING_KIND, 0), 0, LEVEL_SCALE);
    return static_cast<uint8_t>(level * 100 / LEVEL_SCALE);
}

// Maps a (type, group) address to the object that holds its parameters, or null if this model has
// none. Callers have to test for null, as addresses also come from the device.
ParamGroupBase* CondorBall::GetParamGroup(uint8_t type, uint8_t group)
{
    switch (type) {
    case SCENE:
        return group == 0 ? &m_scene : nullptr;
    case 1:
    case 2:
    case 3:
    case 4: {
        const int32_t engine = type - 1;
        // Type 3 is engine 2, which a two-engine model lacks, so it gets null there. The group
        // number indexes the engine's table, where group 0 is the general group and the others are
        // found by algorithm number.
        if (engine >= m_engineCount || group >= FrameAlgoTable::COUNT)
            return nullptr;
        return m_engineGroups[static_cast<size_t>(engine)][group].get();
    }
    case SYSTEM:
        if (group == ParamGroupSysGeneral::GROUP)
            return &m_sysGeneral;
        if (group == ParamGroupSysMIDI::GROUP)
            return &m_sysMidi;
        // Card groups are consecutive, so group 12 is slot 1.
        if (group >= FIRST_CARD_GROUP && group <= LAST_CARD_GROUP)
            return &*m_cards[static_cast<size_t>(group - FIRST_CARD_GROUP)];
        if (group == ParamGroupSysGlobal::GROUP)
            return &m_sysGlobal;
        return nullptr;
    default:
        // The routing grid (5, 1) is reached through GetRoutingGroup, not here.
        return nullptr;
    }
}

void CondorBall::NotifyGroup(const ParamAddress& address)
{
    ParamGroupBase* group = GetParamGroup(address.type, address.group);
    // Changes for groups or parameters that are unknown here are passed over silently.
    if (Param* param = group ? group->GetParam(address.id) : nullptr)
        param->NotifyLinks();
}

// Hands the task's collected changes to the widgets, one run of equal (type, group) at a time, and
// then refreshes the caption, clock and messages. Some groups just raise a counter, which readers
// compare with their own stamp.
void CondorBall::DistributeChangedParams()
{
    PollSnmpView();
    // The log pages' part of a retrieval, which their Tick does only while they are shown.
    for (int engine = 0; engine < m_engineCount; ++engine)
        if (EnginePage* page = GetEnginePage(engine); page && page->GetLogPage())
            page->GetLogPage()->RunPendingWork();
    SyncBaseTask* task = GetSyncTask();
    if (!task)
        return;
    // A widget's answer or a new editor may reach this again: the walk works on its own list.
    std::vector<ParamAddress> changes = std::move(m_walk);
    task->TakeParamChanges(changes);   // by ascending (type, group), then id
    for (size_t i = 0; i < changes.size();) {
        const uint8_t type = changes[i].type;
        const uint8_t group = changes[i].group;
        // Finds the end of the run. Changes (1,0,3), (1,0,40), (1,7,2) form a run of two and a run
        // of one.
        size_t end = i;
        while (end < changes.size() && changes[end].type == type && changes[end].group == group)
            ++end;
        if (type == SYSTEM && group == LABELS_GROUP) {
            // The whole run counts as one change and no links are notified; channel names are
            // rebuilt when next asked for.
            ++m_ioCounter;
            i = end;
            continue;
        }
        if (type == ROUTING && group == ParamGroupRoutingGrid::GROUP) {
            ++m_routingCounter;
            i = end;
            continue;
        }
        // Ids ascend within a run, so testing the first is enough: if the lowest is not below 32,
        // no name character has changed.
        if (group == 0 && type < MODULES && changes[i].id < NAME_IDS)
            ++m_moduleCounters[type];
        for (; i < end; ++i) {
            const ParamAddress& address = changes[i];
            // Links hear of the new value before an algorithm change replaces the engine's editor
            // below.
            NotifyGroup(address);
            const bool engine = type >= 1 && type <= FrameEngineEditors::MAX_ENGINES;
            if (engine && group == 0 && address.id == ParamGroupEngGeneral::ALGORITHM_ID) {
                CreateAlgoBall(static_cast<int16_t>(type - 1),
                               static_cast<int16_t>(GetParamValue(type, 0, ParamGroupEngGeneral::ALGORITHM_ID)));
                // An algorithm change raises the module's stamp too, apart from any raise for its
                // name, so the stamp may grow by two in one run.
                ++m_moduleCounters[type];
            }
            // Id 0 of a card group affects which channels there are, so cached channel names
            // become stale, just as after a label change.
            if (type == SYSTEM && group >= FIRST_CARD_GROUP && group <= LAST_CARD_GROUP && address.id == 0)
                ++m_ioCounter;
        }
    }
    // Clearing keeps the vector's storage, and moving it back lets the next walk reuse it.
    changes.clear();
    m_walk = std::move(changes);

    if (GetServicesStamp() != m_nameStamp)
        UpdateCaption();
    UpdateClockShown();
    if (SyncTask* frame = GetFrameTask())
        m_messages.Check(FrameDialogWords::Read(*frame), TickClock::NowMs());
}

void CondorBall::ShowRecallingScene()
{
    if (SyncTask* frame = GetFrameTask())
        m_messages.ShowRecallingScene(frame->GetSceneRecallCount());
}

void CondorBall::UpdateClockShown()
{
    DeviceHost* host = DeviceHost::Get();
    const bool shown = host && host->IsAutomationReadOrWrite();
    // Compared first, so that this can run on each distribution without setting an unchanged
    // visibility.
    if (m_clock.IsVisible() != shown)
        m_clock.SetVisible(shown);
}

// Tells an editor where its name and meters are found, all derived from its engine index. Engines
// 0 to 3 take level modules 2 to 5 and dynamics modules 6 to 9, so the ranges do not overlap;
// status module 11 is shared, with the engine as the id.
void CondorBall::RegisterAlgoBall(AlgoBall* editor)
{
    if (!editor)
        return;
    const int16_t e = static_cast<int16_t>(editor->m_EngineIndex);
    editor->m_NameGroup = 0;
    editor->m_NameFirstId = 0;
    editor->m_NameLength = NAME_IDS;
    editor->m_LevelMeterModule = static_cast<int16_t>(e + 2);
    editor->m_DynMeterModule = static_cast<int16_t>(e + 6);
    editor->m_InMeterBase = 0;
    editor->m_OutMeterBase = 8;
    editor->m_StatusMeterModule = 11;
    editor->m_StatusMeterId = e;
}

void CondorBall::SetAlgoBallShown(AlgoBall* editor, bool shown)
{
    SyncTask* task = GetFrameTask();
    if (!editor || !task)
        return;
    // Polling is requested per engine under two numbers, 5 and 9 for engine 0 and 8 and 12 for
    // engine 3, and withdrawn when the editor is hidden.
    task->RequestPolling(editor->m_EngineIndex + 5, shown);
    task->RequestPolling(editor->m_EngineIndex + 9, shown);
}

// Finds the parameter that the loaded algorithm assigns to a fader by default. On another fader
// page, or with a fader out of range, the address is left as the caller passed it.
void CondorBall::GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address)
{
    if (!editor || editor->m_FaderPage != 0 || editor->m_FaderPageCount < 1 || fader < 0 || fader >= FADER_COUNT)
        return;
    const uint8_t type = editor->m_PresetType;
    const int32_t algorithm = GetParamValue(type, 0, ParamGroupEngGeneral::ALGORITHM_ID);
    // The value stored at FADER_DEFAULT_ID + fader is itself a parameter id, to be looked up in
    // the group of the running algorithm.
    const int32_t id = GetParamValue(type, 0, FADER_DEFAULT_ID + fader);
    ParamGroupBase* group =
        algorithm >= 0 && algorithm < FrameAlgoTable::COUNT ? GetParamGroup(type, static_cast<uint8_t>(algorithm)) : nullptr;
    if (group && group->GetParam(id)) {
        address = ParamAddress{type, static_cast<uint8_t>(algorithm), id};
        return;
    }
    // 255, 255, -1 marks a fader without a parameter, for an unknown algorithm or an id its group
    // does not have.
    address = ParamAddress{255, 255, -1};
}

void CondorBall::RedrawFaderSelector()
{
    m_faderSelector.Invalidate();
}

void CondorBall::GetFaderParam(int fader, FaderAssignment& assignment)
{
    AlgoBall* editor = GetEditor(m_selectedEngine);
    // Without an editor the assignment is left untouched rather than cleared.
    if (!editor)
        return;
    ParamAddress address{255, 255, -1};
    // The editor has first say; the algorithm's defaults are consulted when it returns false. The
    // address starts as unassigned, so a fader neither of them fills ends up without a parameter.
    if (!editor->GetFaderParam(fader, address))
        GetAlgoFaderParam(editor, fader, address);
    assignment.address = address;
}

bool CondorBall::CheckFaderParam(FaderAssignment& assignment)
{
    AlgoBall* editor = GetEditor(m_selectedEngine);
    return editor && editor->ValidateFaderParam(assignment.address);
}

// Routes notices by code and sender, and gives whatever is not handled to the base class.
// Returning true ends the handling.
bool CondorBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateCaption();
        UpdateFaders(ALL_FADERS);
        UpdateClockShown();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        SyncTask* frame = GetFrameTask();
        // Dialog buttons are tested before the id ranges below, so that their ids are not taken
        // for faders or tabs. The not-detected question is tried first, then the frame's own
        // messages; NOT_MINE goes on to the ordinary checks.
        if (sender->GetParent() == &GetDialog()) {
            if (AnswerNotDetected(id))
                return true;
            const FrameMessageDialog::Answer answer =
                frame ? m_messages.AnswerButton(id, *frame, TickClock::NowMs()) : FrameMessageDialog::Answer::NOT_MINE;
            if (answer == FrameMessageDialog::Answer::HANDLED)
                return true;
            if (answer == FrameMessageDialog::Answer::PASS_ON)
                return DeviceBaseBall::Notify(code, sender, argument);
        }
        if (id >= ID_FIRST_FADER && id < ID_FIRST_FADER + FADER_COUNT) {
            if (AlgoBall* editor = GetEditor(m_selectedEngine))
                editor->SelectFader(id - ID_FIRST_FADER, false);
            return true;
        }
        // The parent test keeps out widgets deeper inside the pages whose ids happen to lie in the
        // same range.
        if (sender->GetParent() == this && id >= ID_LIBRARY && id < ID_ENGINE_0 + FrameEngineEditors::MAX_ENGINES) {
            ActivatePage(id);
            return true;
        }
        if (id == ID_FADER_PAGE_DOWN || id == ID_FADER_PAGE_UP) {
            AlgoBall* editor = GetEditor(m_selectedEngine);
            // Paging applies while no sub page is open, that is while m_FaderSubPage is negative.
            // The button counts as handled either way.
            if (editor && editor->m_FaderSubPage < 0)
                editor->SetFaderPage(editor->m_FaderPage + (id == ID_FADER_PAGE_UP ? 1 : -1));
            return true;
        }
    } else if (code == NOTIFY_PARAM_UNAVAILABLE) {
        // The cast requires that this code is sent by a ParamField and nothing else.
        AssignFaderFromField(static_cast<ParamField*>(sender), TOUCHED_FADER);
        return true;
    }
    return DeviceBaseBall::Notify(code, sender, argument);
}

std::string CondorBall::GetEventFieldText(const RecallEvent& event, int column)
{
    return FrameRecallEvents::FieldText(GetSyncTask(), GetTypeName(), event, column);
}

int32_t CondorBall::StepEventKind(int32_t kind, int32_t step)
{
    return FrameRecallEvents::StepKind(kind, step);
}

int32_t CondorBall::StepEventBank(int32_t kind, int32_t number, int32_t step)
{
    return FrameRecallEvents::StepBank(GetSyncTask(), kind, number, step);
}

int32_t CondorBall::StepEventNumber(int32_t kind, int32_t number, int32_t step)
{
    return FrameRecallEvents::StepNumber(GetSyncTask(), kind, number, step);
}

void CondorBall::ExecuteEvent(const RecallEvent& event)
{
    FrameRecallEvents::Execute(GetSyncTask(), m_slotIndex, event);
}

// Runs the events that apply at the given time, in the order ChaseOrder returns them; a null key
// does nothing.
void CondorBall::ChaseEvents(EventRKey* key, Timecode time)
{
    if (!key)
        return;
    for (const RecallEvent& event : FrameRecallEvents::ChaseOrder(*key, m_slotIndex, time))
        ExecuteEvent(event);
}

DeviceBaseBall* CreateCondorBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t type)
{
    auto ball = std::make_unique<CondorBall>(type, slot, name);
    if (!ball->Create(parent)) {
        // A failed ball is shut down here and again by its destructor, so Shutdown has to tolerate
        // a second call.
        ball->Shutdown();
        return nullptr;
    }
    // Ownership passes to the caller as a bare pointer.
    return ball.release();
}
