#include "units/ibis/IbisMonitor.h"

#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdio>

namespace {

constexpr uint8_t SYSTEM = AvocetUnitTask::PRESET_SYSTEM;
constexpr uint8_t SYSTEM_GROUP = AvocetUnitTask::SYSTEM_GROUP;
constexpr uint8_t SCENE = AvocetUnitTask::PRESET_SCENE;
constexpr uint8_t ENGINE_GROUP = 9;
constexpr int32_t ROW_TOP = 5;   // the first bar's top + 2
constexpr int32_t ROW_HEIGHT = 12;
constexpr int32_t LABEL_WIDTH = 37;
constexpr int32_t NAME_LEFT = 40;
constexpr int32_t NAME_GAP = 5;
constexpr int32_t NAME_CHARS = 8;
constexpr int32_t SCENE_NAME = 59;
constexpr int32_t ENGINE_NAMES[] = {262, 376, 490};
constexpr int32_t BOXES_TOP = 57;
constexpr int32_t BOXES_BOTTOM_GAP = 3;
constexpr int32_t CONFLICT_RIGHT = 95;
constexpr int32_t CLOCK_RIGHT = 85;
constexpr int32_t AES_BOARD = 1;
constexpr double MAX_KHZ = 200.0;

}  // namespace

IbisMonitor::IbisMonitor() : AvocetUnitMonitor(ROW_TOP, false)
{
    m_thirdLink.SetOwner(this);
}

IbisMonitor::~IbisMonitor()
{
    m_thirdLink.Unbind();
}

AvocetUnitMonitor::Box IbisMonitor::ClockBox(int32_t mute, int32_t clockMaster, int32_t rate, int32_t lock, double kHz)
{
    Box box;
    if (mute == 1)
        return {"Bypassed", true, true, AMBER};
    if (lock == 1 || lock == 3) {
        box.filled = true;
        box.fill = RED;
    }
    char text[48];
    if (clockMaster == 1) {
        static const char* const kRates[] = {"44.1", "48.0", "96.0"};
        std::snprintf(text, sizeof text, "Internal %s", rate >= 2 && rate <= 4 ? kRates[rate - 2] : "");
        box.text = text;
    } else if (lock >= 0 && lock < 4 && kHz > 0.0 && kHz < MAX_KHZ) {
        static const char* const kLock[] = {"", "No Lock", "External", "Freewheel"};
        std::snprintf(text, sizeof text, "%s %.1f", kLock[lock], kHz);
        box.text = text;
    }
    return box;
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
    if (!m_initialised && task && task->IsRequestDone()) {
        if (ParamGroupBase* group = unit->GetParamGroup(SYSTEM, SYSTEM_GROUP)) {
            m_initialised = true;
            m_statusWord = system(STATUS_WORD);
            GetLink(0).Bind(group->GetParam(LOCK));
            m_thirdLink.Bind(group->GetParam(LOCK));
            GetLink(1).Bind(group->GetParam(SYNC));
        }
    }
    Font* small = theme->GetFont(UiTheme::FONT_PLAIN_9);
    const UiColor textColor = theme->Color(COLOR_TEXT);
    const int32_t right = (HasMeters() ? Width() - LEVEL_INSET : Width()) - NAME_GAP;
    static const char* const kLabels[] = {"Scene:", "Eng. 1:", "Eng. 2:", "Eng. 3:"};
    for (int row = 0; row < 4; ++row) {
        const int32_t top = ROW_TOP + row * ROW_HEIGHT;
        UiDrawText(x, y, canvas, kLabels[row], UiRect(0, top, LABEL_WIDTH, top + ROW_HEIGHT), TEXT_CENTRED_LINE,
                   textColor, small, 255);
        const uint8_t type = row == 0 ? SCENE : static_cast<uint8_t>(2 + row);
        const uint8_t group = row == 0 ? 0 : ENGINE_GROUP;
        const int32_t first = row == 0 ? SCENE_NAME : ENGINE_NAMES[row - 1];
        const std::string name = unit->GetParamString(type, group, first, first + NAME_CHARS - 1);
        UiDrawText(x, y, canvas, FitName(name, right - NAME_LEFT, small).c_str(),
                   UiRect(NAME_LEFT, top, right, top + ROW_HEIGHT), TEXT_LEFT_LINE, textColor, small, 255);
    }
    const int32_t bottom = Height() - BOXES_BOTTOM_GAP;
    if (task && task->IsVersionConflict()) {
        DrawBox(x, y, canvas, UiRect(0, BOXES_TOP, CONFLICT_RIGHT, bottom), {"SW Version Conflict", true, true, AMBER}, 5);
        return drawn;
    }
    m_clockMaster = system(CLOCK_MASTER);
    DrawBox(x, y, canvas, UiRect(0, BOXES_TOP, CLOCK_RIGHT, bottom),
            ClockBox(system(MUTE), m_clockMaster, system(RATE), system(LOCK), system(FREQUENCY) * 0.001), 5);
    return drawn;
}

bool IbisMonitor::Tick(uint32_t count, uint32_t now)
{
    bool changed = AvocetMonitor::Tick(count, now);
    AvocetUnitBall* unit = GetUnit();
    if (!unit)
        return changed;
    AvocetSyncTask* task = unit->GetAvocetTask();
    bool redraw = false;
    if (m_countdown > 0) {
        --m_countdown;
        redraw = true;
        UiTickDemand::Keep();
    } else {
        redraw = task && task->IsVersionConflict();
    }
    const int32_t master = unit->GetParamValue(SYSTEM, SYSTEM_GROUP, CLOCK_MASTER);
    if (m_initialised && m_statusWord == AES_BOARD && master != m_clockMaster) {
        m_clockMaster = master;
        redraw = true;
    }
    if (redraw) {
        Invalidate();
        changed = true;
    }
    return changed;
}
