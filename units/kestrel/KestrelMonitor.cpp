/*
 * Draws the unit's strip of names, meters, clock box and log or remote box, and points the meters
 * at the monitored source. Create binds links to the parameters that matter and starts the meters
 * on the monitor out. Once the sync task reports its requests done, SetupMeters moves them to the
 * source, called from Notify on a page or parameter change or from Draw when it sees the state
 * differ. Draw also binds the remaining links and reads the board type the first time the unit is
 * ready. m_requestsDone and m_ioBoard carry what was learned from one call to the next.
 */
#include "units/kestrel/KestrelMonitor.h"

#include "device/DeviceHost.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelSyncTask.h"

namespace {

using Task = KestrelSyncTask;

constexpr uint8_t SYSTEM = Task::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = Task::SYSTEM_GROUP;
constexpr uint8_t NAME_GROUP = 9;
constexpr int32_t NAME_CHARS = 8;
// First ids of the names; a name takes NAME_CHARS ids in a row, so the project's runs from 59 to
// 66.
constexpr int32_t PROJECT_NAME = 59, ENGINE_NAME = 133, METER2_NAME = 433;
constexpr int32_t ROW_TOP = 5;
constexpr int32_t BOXES_TOP = 57;
constexpr int32_t BOXES_BOTTOM_GAP = 3;
constexpr int32_t CLOCK_RIGHT = 85;
constexpr int32_t SECOND_LEFT = 92, SECOND_RIGHT = 137;
constexpr int32_t SDI_BOARD = 0;
// A remote change of the scene, the first meter's input copy, the second meter or the routing
// starts the countdown; the unit holds it with 10032.
constexpr uint8_t kRemoteTypes[] = {Task::PRESET_SCENE, Task::PRESET_IN_M1, Task::PRESET_GAUGE_2};
constexpr AvocetUnitMonitor::Words kWords = {
    .clockMaster = KestrelMonitor::CLOCK_MASTER,
    .remoteHold = KestrelMonitor::REMOTE_HOLD,
    .remoteTypes = kRemoteTypes,
    .idleRedraw = AvocetUnitMonitor::IdleRedraw::WHILE_BUSY,
};

}  // namespace

KestrelMonitor::KestrelMonitor() : AvocetUnitMonitor(ROW_TOP, false, kWords)
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

KestrelMonitor::~KestrelMonitor()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

int32_t KestrelMonitor::SourceMeterOf(int32_t source)
{
    // Source 2 starts at 54 + 16 * 2 = 86 and so covers meters 86 to 93; source -1, as before the
    // reading, gives 62.
    return source >= 0 && source < SOURCES ? SOURCE_METERS + SOURCE_STEP * source : FIRST_METER;
}

std::string KestrelMonitor::SourceText(int32_t source)
{
    return source >= 0 && source < SOURCES ? "Src " + std::to_string(source + 1) : std::string();
}

int32_t KestrelMonitor::System(int32_t id) const
{
    // Without a unit the answer is 0, which can't be told from a word that really is 0, such as
    // the SDI board type.
    AvocetUnitBall* unit = GetUnit();
    return unit ? unit->GetParamValue(SYSTEM, SYSTEM_GROUP, id) : 0;
}

bool KestrelMonitor::Create(AvocetUnitBall* device, UiBall* parent)
{
    // The base comes first and its result is returned. A null device ends the set-up here, and a
    // missing group merely leaves its links unbound without making the creation fail.
    bool ok = AvocetUnitMonitor::Create(device, parent);
    if (!device)
        return ok;
    for (int k = 0; k < METER_ROWS; ++k)
        GetStrip(0, k).SetMeterId(static_cast<uint8_t>(FIRST_METER + k));
    ParamGroupBase* system = device->GetParamGroup(SYSTEM, SYSTEM_GROUP);
    ParamGroupBase* in = device->GetParamGroup(Task::PRESET_IN, 0);
    if (system)
        m_links[0].Bind(system->GetParam(REMOTE_STATE));
    // Link 1 takes the source (532), links 2 to 4 the formats of the three sources: k = 3 gives
    // 554 + 2 * 2 = 558 in link 4.
    if (in)
        for (int k = 0; k < 4; ++k)
            m_links[static_cast<size_t>(k + 1)].Bind(in->GetParam(k == 0 ? SOURCE : SOURCE_FORMAT + 2 * (k - 1)));
    return ok;
}

void KestrelMonitor::SetupMeters()
{
    AvocetUnitBall* unit = GetUnit();
    AvocetSyncTask* task = unit ? unit->GetAvocetTask() : nullptr;
    // Before the requests are done the source value isn't final, so the meters stay where they are
    // and a later call tries again.
    if (!task || !task->IsRequestDone())
        return;
    // Set ahead of the HasMeters test, so that a strip without meters also counts as done and Draw
    // doesn't call again on its next pass.
    m_requestsDone = true;
    m_source = unit->GetParamValue(Task::PRESET_IN, 0, SOURCE);
    if (!HasMeters())
        return;
    const int32_t first = SourceMeterOf(m_source);
    for (int k = 0; k < METER_ROWS; ++k)
        GetStrip(0, k).SetMeterId(static_cast<uint8_t>(first + k));
    Invalidate();
}

bool KestrelMonitor::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The page must be turning active, not inactive. The base gets the notification in either
    // case, after the meters are set.
    if ((code == NOTIFY_PAGE_ACTIVE && argument) || (code == NOTIFY_PARAM_CHANGED && sender == this))
        SetupMeters();
    return AvocetUnitMonitor::Notify(code, sender, argument);
}

bool KestrelMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // Calls AvocetMonitor's Draw directly, passing over the one of the direct base; its result is
    // what each path below returns.
    const bool drawn = AvocetMonitor::Draw(x, y, canvas);
    AvocetUnitBall* unit = GetUnit();
    if (!UiTheme::Current() || !unit)
        return drawn;
    AvocetSyncTask* task = unit->GetAvocetTask();
    const bool done = task && task->IsRequestDone();
    // Catches the end of the start-up reading even if no notification came with it.
    if (done != m_requestsDone)
        SetupMeters();
    if (!unit->HasConnectionPath())
        return drawn;
    // Runs until the system group is found: MarkBound stands inside the inner test, so a missing
    // group is looked for again on the next draw.
    if (!IsBound() && done) {
        if (ParamGroupBase* group = unit->GetParamGroup(SYSTEM, SYSTEM_GROUP)) {
            MarkBound();
            // Read at this one place. Until then m_ioBoard is 0, the SDI board, and the clock box
            // is drawn for that.
            m_ioBoard = System(IO_BOARD);
            GetLink(0).Bind(group->GetParam(LOCK));
            GetLink(1).Bind(group->GetParam(SYNC));
            m_links[5].Bind(group->GetParam(LOCK));
        }
    }
    static const char* const kLabels[] = {"Project:", "Engine:", "Meter2:", "Source:"};
    // The names are fetched just when their rows meet the canvas, which spares the lookups on a
    // partial redraw. Their order has to match kLabels.
    if (MeetsNameRows(x, y, canvas)) {
        const std::string names[4] = {
            unit->GetParamString(Task::PRESET_SCENE, 0, PROJECT_NAME, PROJECT_NAME + NAME_CHARS - 1),
            unit->GetParamString(Task::PRESET_IN_M1, 0, ENGINE_NAME, ENGINE_NAME + NAME_CHARS - 1),
            unit->GetParamString(Task::PRESET_GAUGE_2, NAME_GROUP, METER2_NAME, METER2_NAME + NAME_CHARS - 1),
            SourceText(unit->GetParamValue(Task::PRESET_IN, 0, SOURCE)),
        };
        DrawNameRows(x, y, canvas, kLabels, names);
    }
    // The conflict box takes the place of both lower boxes, so neither is drawn after it.
    if (DrawConflictBox(x, y, canvas, task))
        return drawn;
    const int32_t bottom = Height() - BOXES_BOTTOM_GAP;
    const bool sdi = m_ioBoard == SDI_BOARD;
    // Only an AES and MADI board has an internal clock and reports its rate.
    const int32_t master = sdi ? 0 : System(CLOCK_MASTER);
    NoteClockMaster(master);
    // An SDI board gets 0 for the master, the internal rate and the frequency. Otherwise the
    // frequency word is scaled by a thousandth, so 48000 is passed as 48.0.
    DrawBox(x, y, canvas, UiRect(0, BOXES_TOP, CLOCK_RIGHT, bottom),
            RateClockBox(System(BYPASS), master, sdi ? 0 : System(INTERNAL_RATE), System(LOCK),
                         sdi ? 0.0 : System(FREQUENCY) * 0.001, sdi),
            5);
    const UiRect second(SECOND_LEFT, BOXES_TOP, SECOND_RIGHT, bottom);
    DeviceHost* host = DeviceHost::Get();
    // The log box needs the automatic log switched on and no remote countdown running; during a
    // countdown the remote box wins, so a remote change shows even while logging.
    if (host && host->IsAutoLogSettingOn() && GetRemoteCountdown() == 0)
        DrawLogBox(x, y, canvas, second);
    else
        DrawRemoteBox(x, y, canvas, second, System(REMOTE_STATE) > 0, REMOTE_ON);
    return drawn;
}

bool KestrelMonitor::FollowsClockMaster()
{
    // Before the links are bound the board type isn't known yet, so the answer is false.
    return IsBound() && m_ioBoard != SDI_BOARD;
}
