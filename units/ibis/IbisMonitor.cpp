/*
 * Draws the Ibis's strip on top of what the shared monitor draws, reading names and clock state
 * from the unit's parameters at each pass. The first Draw() after the start-up request is done
 * also binds the parameter links, so binding needs no separate call. The status word is read at
 * that moment and later decides whether the strip follows the clock master.
 */
#include "units/ibis/IbisMonitor.h"

#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

constexpr uint8_t SYSTEM = AvocetUnitTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = AvocetUnitTask::SYSTEM_GROUP;
constexpr uint8_t SCENE = AvocetUnitTask::PRESET_SCENE;
constexpr uint8_t ENGINE_GROUP = 9;
constexpr int32_t ROW_TOP = 5;   // the first bar's top + 2
constexpr int32_t NAME_CHARS = 8;
constexpr int32_t SCENE_NAME = 59;
constexpr int32_t ENGINE_NAMES[] = {262, 376, 490};
constexpr int32_t BOXES_TOP = 57;
constexpr int32_t BOXES_BOTTOM_GAP = 3;
constexpr int32_t CLOCK_RIGHT = 85;
constexpr int32_t AES_BOARD = 1;
// No change on the unit lights anything; the strip redraws for its first 100 ticks.
constexpr AvocetUnitMonitor::Words kWords = {
    .clockMaster = IbisMonitor::CLOCK_MASTER,
    .remoteHold = 0,
    .remoteTypes = {},
    .firstTicks = IbisMonitor::FIRST_TICKS,
    .idleRedraw = AvocetUnitMonitor::IdleRedraw::WHILE_BUSY,
};

}  // namespace

IbisMonitor::IbisMonitor() : AvocetUnitMonitor(ROW_TOP, false, kWords)
{
    m_thirdLink.SetOwner(this);
}

IbisMonitor::~IbisMonitor()
{
    // GetLink() belongs to the base; this link is a member here, so it is unbound here, before it
    // is destroyed.
    m_thirdLink.Unbind();
}

bool IbisMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = AvocetMonitor::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    AvocetUnitBall* unit = GetUnit();
    if (!theme || !unit || !unit->HasConnectionPath())
        return drawn;
    AvocetSyncTask* task = unit->GetAvocetTask();
    const auto system = [unit](int32_t id) { return unit->GetParamValue(SYSTEM, SYSTEM_GROUP, id); };
    // Runs until it succeeds once: if the system group is still null, MarkBound() is not reached
    // and the next Draw() tries again.
    if (!IsBound() && task && task->IsRequestDone()) {
        if (ParamGroupBase* group = unit->GetParamGroup(SYSTEM, SYSTEM_GROUP)) {
            MarkBound();
            m_statusWord = system(STATUS_WORD);
            GetLink(0).Bind(group->GetParam(LOCK));
            m_thirdLink.Bind(group->GetParam(LOCK));
            GetLink(1).Bind(group->GetParam(SYNC));
        }
    }
    static const char* const kLabels[] = {"Scene:", "Eng. 1:", "Eng. 2:", "Eng. 3:"};
    // The names are read only when the area to draw touches their rows.
    if (MeetsNameRows(x, y, canvas)) {
        std::string names[4];
        for (int row = 0; row < 4; ++row) {
            // Rows 1..3 are the engines with preset types 3..5; row 0 is the scene. Row 2, for
            // example, reads type 4, ids 376..383.
            const uint8_t type = row == 0 ? SCENE : static_cast<uint8_t>(2 + row);
            const uint8_t group = row == 0 ? 0 : ENGINE_GROUP;
            const int32_t first = row == 0 ? SCENE_NAME : ENGINE_NAMES[row - 1];
            names[row] = unit->GetParamString(type, group, first, first + NAME_CHARS - 1);
        }
        DrawNameRows(x, y, canvas, kLabels, names);
    }
    // A conflict box takes the place of the clock box, so nothing below runs once it is drawn.
    if (DrawConflictBox(x, y, canvas, task))
        return drawn;
    const int32_t bottom = Height() - BOXES_BOTTOM_GAP;
    const int32_t master = system(CLOCK_MASTER);
    NoteClockMaster(master);
    // The frequency parameter is scaled by a thousandth, so 48000 is passed on as 48.
    DrawBox(x, y, canvas, UiRect(0, BOXES_TOP, CLOCK_RIGHT, bottom),
            RateClockBox(system(MUTE), master, system(RATE), system(LOCK), system(FREQUENCY) * 0.001), 5);
    return drawn;
}

bool IbisMonitor::FollowsClockMaster()
{
    return IsBound() && m_statusWord == AES_BOARD;
}
