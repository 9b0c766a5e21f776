/*
 * Draws a frame's small status view and keeps it current. Create places the meters and clip lamps
 * as child balls and binds three system parameters, whose changes come back through Notify and
 * cause a redraw. Draw reads channel names, clock source and rate from the device ball each time,
 * so nothing shown is cached here. Tick compares the I/O stamp and the log state to decide on
 * further redraws. The log activity count links the two: drawing advances or clears it, and Tick
 * reads it.
 */
#include "mainframe/CondorMonitor.h"

#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameLamp.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/SyncTask.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

namespace {

// Rows are 9 pixels apart while lamps and text boxes are 13 high, so neighbours overlap by 4; the
// last row covers 63 to 76.
constexpr int32_t ROW_STEP = 9;
constexpr int32_t LEVEL_WIDTH = 40;
constexpr int32_t LEVEL_HEIGHT = 6;
// A meter starts 53 pixels from the edge and is 40 wide, so it ends just where the 13 pixel clip
// lamp begins.
constexpr int32_t LEVEL_INSET = 53;   // from the right edge
constexpr int32_t LAMP_SIZE = 13;
constexpr int32_t NUMBER_LEFT = 45;
constexpr int32_t LABEL_LEFT = 65;
constexpr int32_t LABEL_RIGHT_MARGIN = 5;
constexpr UiRect kLogBox = {0, 5, 45, 20};
constexpr int32_t CLOCK_BOX_RIGHT = 45;
constexpr int32_t CLOCK_BOX_TOP = 45;
constexpr int32_t OUTPUTS = 16;       // output channel n is channel 16 + n
constexpr int32_t LAMP_DIM = 32;
constexpr int32_t LOG_DONE = 1;
constexpr int32_t LOG_BUSY = 2;
constexpr int32_t LOG_FAILED = 3;

// Indexed by the locked rate code. Codes 3 and 6 read the same; only the box colour tells the
// fallback apart.
const char* const kRates[] = {"No Lock", "32.0", "44.1", "48.0", "88.2", "96.0", "48.0"};

}  // namespace

CondorMonitor::CondorMonitor(CondorBall* device) : m_device(device)
{
    for (ParamLink* link : {&m_clockMaster, &m_lockedRate, &m_powerStatus})
        link->SetOwner(this);
}

CondorMonitor::~CondorMonitor() = default;

bool CondorMonitor::Create(UiBall* parent, int32_t slot)
{
    if (!parent || !m_device)
        return false;
    const bool ok = UiBall::Create(1, 0, 0, parent->Width(), parent->Height(), 0, true, parent);
    // The device ball holds the monitor in a unique_ptr, so the parent must not own it too.
    SetOwned(false);
    m_slot = slot;
    m_ioStamp = m_device->GetIoStamp();
    m_hasPath = m_device->HasConnectionPath();
    // Without a connection path the ball stays bare: no meters or bound parameters, and Draw stops
    // after the base. The path is looked up only here.
    if (!m_hasPath)
        return ok;
    const int32_t w = Width();
    bool made = ok;
    // The &= runs every Create even after one has failed, so a single bad part does not keep the
    // others from being made.
    for (int32_t i = 0; i < ROWS; ++i) {
        const int32_t y = ROW_STEP * i;
        made &= m_levels[static_cast<size_t>(i)].Create(m_device, MeterStrip::TYPE_LEVEL, 1, static_cast<uint8_t>(i),
                                                        nullptr, w - LEVEL_INSET, y + 3, LEVEL_WIDTH, LEVEL_HEIGHT,
                                                        this);
        made &= FrameLamp::Create(m_clips[static_cast<size_t>(i)], m_device, FrameMeterStore::KIND_CLIP,
                                  static_cast<uint8_t>(i), FrameLamp::AMBER, w - LAMP_SIZE, y, LAMP_SIZE, LAMP_SIZE,
                                  this);
    }
    if (ParamGroupBase* general = m_device->GetParamGroup(CondorBall::SYSTEM, 0)) {
        m_clockMaster.Bind(general->GetParam(CLOCK_MASTER_ID));
        m_lockedRate.Bind(general->GetParam(LOCKED_RATE_ID));
        m_powerStatus.Bind(general->GetParam(POWER_STATUS_ID));
    }
    return made;
}

const char* CondorMonitor::ClockSourceText(int32_t master)
{
    return master == 0 ? "Internal" : master == 1 ? "W.Clock" : "External";
}

std::string CondorMonitor::RateText(int32_t rate)
{
    if (rate >= 0 && rate < static_cast<int32_t>(std::size(kRates)))
        return kRates[rate];
    return std::to_string(rate);
}

// Leaves the colour untouched when it returns false; the caller then picks its own fill.
bool CondorMonitor::ClockBoxColor(int32_t rate, UiColor& color)
{
    if (rate == 0) {
        color = NO_LOCK_COLOR;
        return true;
    }
    if (rate == 6) {
        color = FALLBACK_COLOR;
        return true;
    }
    return false;
}

bool CondorMonitor::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && m_device) {
        const bool on = argument != 0;
        // Only a real change of state reaches the task, so repeated page notices do not repeat the
        // request.
        if (on != m_polling) {
            m_polling = on;
            if (SyncTask* task = m_device->GetFrameTask())
                task->RequestPolling(MONITOR_POLL_GROUP, on);
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

bool CondorMonitor::LogConditions() const
{
    // A count above zero keeps the redraws coming after the retrieval stops being busy, until a
    // draw finds a chosen engine in another state and clears it.
    DeviceHost* host = DeviceHost::Get();
    return host && host->HasAutoLogTask() && (host->IsAutoLogBusy() || m_logActivity > 0);
}

bool CondorMonitor::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = false;
    if (LogConditions()) {
        Invalidate();
        changed = true;
    }
    if (m_device && m_device->GetIoStamp() != m_ioStamp) {
        m_ioStamp = m_device->GetIoStamp();
        Invalidate();
        changed = true;
    }
    return UiBall::Tick(count, now) || changed;
}

// Changes the activity count, so it belongs in the drawing path and should run once per draw.
// Engines are taken in order and the first busy or failed one decides; done holds only if none of
// those follows. With engine 1 done and engine 2 failed, the lamp takes the failed colour.
bool CondorMonitor::LogLampColor(UiColor& color)
{
    DeviceHost* host = DeviceHost::Get();
    if (!host || !m_device)
        return false;
    bool found = false;
    for (int32_t e = 0; e < m_device->GetEngineCount(); ++e) {
        if (!host->IsAutoLogEngineChosen(m_slot, e))
            continue;
        const int32_t state = host->GetAutoLogEngineState(m_slot, e);
        if (state == LOG_BUSY) {
            ++m_logActivity;
            color = LOG_BUSY_COLOR;
            return true;
        }
        m_logActivity = 0;
        if (state == LOG_FAILED) {
            color = LOG_FAILED_COLOR;
            return true;
        }
        if (state == LOG_DONE) {
            color = LOG_DONE_COLOR;
            found = true;
        }
    }
    return found;
}

void CondorMonitor::DrawLamp(int32_t x, int32_t y, ImageView& canvas, const UiRect& box, const char* text, bool lit,
                             UiColor color, int32_t opacity)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    // The lamp is a square with a margin of 2. For the log box (0, 5, 45, 20) the size is 11, the
    // lamp spans 32 to 43 across and 7 to 18 down, and the label gets 2 to 30.
    const int32_t size = box.Height() - 4;
    const UiRect lamp(box.right - size - 2, box.top + 2, box.right - 2, box.bottom - 2);
    // The dim square is painted in either case, so an unlit lamp still shows its place.
    UiFillRect(x, y, canvas, &lamp, theme->Color(COLOR_TEXT), LAMP_DIM);
    if (lit)
        UiFillRect(x, y, canvas, &lamp, color, opacity);
    const UiRect label(box.left + 2, box.top, lamp.left - 2, box.bottom);
    UiDrawText(x, y, canvas, text, label, TEXT_LEFT_LINE, theme->Color(COLOR_TEXT),
               theme->GetFont(UiTheme::FONT_BOLD_10), 255);
}

bool CondorMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = UiBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_device || !m_hasPath)
        return drawn;
    const int32_t w = Width();
    const int32_t h = Height();
    // Here x and y are the canvas's corner within this ball. When the canvas starts at the meter
    // column or right of it, all text and the clock box can be skipped.
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    if (area.left >= w - LEVEL_INSET)
        return drawn;   // only the meter column
    Font* font = theme->GetFont(UiTheme::FONT_PLAIN_9);
    const UiColor presentColor = theme->Color(COLOR_TEXT);
    const UiColor absentColor = theme->Color(COLOR_BACKGROUND_SHADE);
    for (int32_t i = 0; i < ROWS; ++i) {
        const int32_t channel = OUTPUTS + i;
        const bool present = m_device->IsChannelPresent(channel);
        const int32_t top = ROW_STEP * i;
        const UiRect number(NUMBER_LEFT, top, LABEL_LEFT, top + LAMP_SIZE);
        if (present) {
            const std::string n = std::to_string(i + 1);
            UiDrawText(x, y, canvas, n.c_str(), number, TEXT_CENTRED_LINE, presentColor, font, 255);
        }
        std::string label = m_device->GetChannelLabel(channel);
        // The user label wins; the card's name stands in only for a present channel. An absent
        // channel keeps its label, in the shade colour, but loses its number.
        if (label.empty() && present)
            label = m_device->GetChannelName(channel);
        const UiRect text(LABEL_LEFT, top, w - LEVEL_INSET - LABEL_RIGHT_MARGIN, top + LAMP_SIZE);
        UiDrawText(x, y, canvas, label.c_str(), text, TEXT_LEFT_LINE, present ? presentColor : absentColor, font, 255);
    }

    const int32_t master = m_device->GetParamValue(CondorBall::SYSTEM, 0, CLOCK_MASTER_ID);
    const int32_t rate = m_device->GetParamValue(CondorBall::SYSTEM, 0, LOCKED_RATE_ID);
    const UiRect box(0, CLOCK_BOX_TOP, CLOCK_BOX_RIGHT, h - 5);
    UiColor fill = 0;
    const bool filled = ClockBoxColor(rate, fill);
    // The full box is filled first and the inner one, a pixel smaller on each side, over it, which
    // leaves a thin border.
    UiFillRect(x, y, canvas, &box, theme->Color(COLOR_BACKGROUND), 255);
    const UiRect inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    UiFillRect(x, y, canvas, &inner, filled ? fill : theme->Color(COLOR_INSET), 255);
    // Over a warning fill the text takes the background colour; otherwise it keeps the normal text
    // colour.
    const UiColor clockText = theme->Color(filled ? COLOR_BACKGROUND : COLOR_TEXT);
    const int32_t half = box.top + box.Height() / 2;
    UiDrawText(x, y, canvas, ClockSourceText(master), UiRect(box.left, box.top, box.right, half), TEXT_CENTRED_LINE,
               clockText, font, 255);
    UiDrawText(x, y, canvas, RateText(rate).c_str(), UiRect(box.left, half, box.right, box.bottom), TEXT_CENTRED_LINE,
               clockText, font, 255);

    DeviceHost* host = DeviceHost::Get();
    if (m_device->IsGen2Frame() && host && host->IsAutoLogSettingOn() && host->HasAutoLogTask()) {
        UiColor color = 0;
        // LogLampColor must come first, as it updates the count tested after it. As the count
        // rises, 1 to 4 show the lamp lit, 5 to 9 dark and 10 to 14 lit again; a count of 0, as
        // after done or failed, is steadily lit.
        const bool lit = LogLampColor(color) && (m_logActivity * 2 / 10) % 2 == 0;
        DrawLamp(x, y, canvas, kLogBox, "Log", lit, color, 255);
    }
    return drawn;
}
