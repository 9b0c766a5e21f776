/*
 * Draws a unit's status strip and decides when it must be drawn again. Create takes the device's
 * change stamps as a baseline and makes the meters; Tick then compares stamps and state words,
 * runs the remote countdown and invalidates the strip; Draw reads the parameters afresh and paints
 * the names and boxes. The static functions turn plain words into a Box or an LED look, so they
 * need no device. Draw and Tick share the countdown, the busy flag and draw count, and the clock
 * master last drawn: Draw leaves there what Tick needs to keep a blink going or to skip a needless
 * redraw.
 */
#include "device/avocet/AvocetUnitMonitor.h"


#include "device/DeviceHost.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamTableGroup.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdio>

namespace {

constexpr int32_t ROW_HEIGHT = 12;
constexpr int32_t LABEL_WIDTH = 20;
constexpr int32_t NAME_CHARS = 8;          // the engine-general group's ids 1..8
constexpr int32_t NAME_GAP = 5;
constexpr int32_t BOXES_TOP = 57;
constexpr int32_t BOXES_BOTTOM_GAP = 3;
// Reaches past POWER_LEFT, so the conflict box and the second box cannot stand side by side; Draw
// returns after painting the conflict.
constexpr int32_t CONFLICT_RIGHT = 95;
constexpr int32_t CLOCK_RIGHT = 85;
constexpr int32_t POWER_LEFT = 92;
constexpr int32_t POWER_RIGHT = 137;
constexpr int32_t SYNC_STATE = 2026;
constexpr int32_t SUPPLY = 2025;
constexpr int32_t POWER_WARNING = 26;
constexpr int32_t SUPPLY_BOTH_ON = 3;
constexpr UiColor BLACK = 0;
constexpr int32_t METER_STEP = 9;
constexpr int32_t LEVEL_TOP = 3;
constexpr int32_t LEVEL_WIDTH = 40, LEVEL_HEIGHT = 6;
// The bars run from w - 53 to w - 13 (LEVEL_INSET less LEVEL_WIDTH), so the indicators start
// exactly where they end.
constexpr int32_t INDICATOR_INSET = 13;
constexpr int32_t INDICATOR_SIZE = 13;
constexpr int32_t LED_X = 28;
constexpr int32_t LED_SIZE = 9;
constexpr int32_t LED_DIM = 32;
// Zero-based: engines 2 and 3 are the ones Draw labels M1 and M2.
constexpr int32_t FIRST_METER_ENGINE = 2;
constexpr int32_t BLINK_DRAWS = 5;
constexpr double MAX_KHZ = 200.0;
constexpr int32_t TEXT_ROWS = 4;
// Four rows of 12 from 5 end at 53, above the boxes at 57.
constexpr int32_t TEXT_ROW_TOP = LEVEL_TOP + 2;
constexpr int32_t TEXT_LABEL_WIDTH = 37;
constexpr int32_t TEXT_NAME_LEFT = 40;

}  // namespace

AvocetUnitMonitor::AvocetUnitMonitor(int32_t rowTop, bool indicators) : AvocetUnitMonitor(rowTop, indicators, Words{}) {}

// The words are copied, but remoteTypes is a span: the array it refers to must outlive the strip.
AvocetUnitMonitor::AvocetUnitMonitor(int32_t rowTop, bool indicators, const Words& words)
    : m_rowTop(rowTop), m_indicators(indicators), m_words(words)
{
}

AvocetUnitMonitor::~AvocetUnitMonitor() = default;

// The first match wins: bypass, then the internal clock, then the lock state. Thus an AES board on
// its internal clock shows amber even with lock 1, while (0, true, 0, 3) gives "Freewheel 48.0" on
// red.
AvocetUnitMonitor::Box AvocetUnitMonitor::ClockBox(int32_t ioBypass, bool aesBoard, int32_t clockMaster, int32_t lock)
{
    Box box;
    if (ioBypass == 1)
        return {"Bypassed", true, true, AMBER};
    if (aesBoard && clockMaster == 1)
        return {"Internal 48.0", true, true, AMBER};
    static const char* const kLock[] = {"", "No Lock", "External 48.0", "Freewheel 48.0"};
    // The range test guards the table; another lock value leaves an empty, unfilled box.
    box.text = lock >= 0 && lock <= 3 ? kLock[lock] : "";
    if (lock == 1 || lock == 3) {
        box.filled = true;
        box.fill = RED;
    }
    return box;
}

AvocetUnitMonitor::Box AvocetUnitMonitor::RateClockBox(int32_t bypass, int32_t clockMaster, int32_t rate, int32_t lock,
                                                        double kHz, bool sdiBoard)
{
    if (bypass == 1)
        return {"Bypassed", true, true, AMBER};
    Box box;
    // The fill is chosen before the text, so red also stands behind "Internal ..." and behind an
    // empty text. In ClockBox the internal clock hides the lock state instead.
    if (lock == 1 || lock == 3) {
        box.filled = true;
        box.fill = RED;
    }
    // By index: the lock states 0..3, then the internal rates 2..4 at 4..6.
    static const char* const kClockTexts[] = {"", "No Lock", "External", "Freewheel", "44.1", "48.0", "96.0"};
    constexpr int32_t LOCK_STATES = 4;
    constexpr int32_t RATE_OFFSET = 2;
    char text[48];
    if (clockMaster == 1) {
        // Rate 3 becomes entry 5, "Internal 48.0". Rate 1 would land on entry 3, "Freewheel",
        // which the lower bound keeps out, leaving "Internal " alone.
        const int32_t entry = rate + RATE_OFFSET;
        std::snprintf(text, sizeof text, "Internal %s", entry >= LOCK_STATES && entry <= 6 ? kClockTexts[entry] : "");
        box.text = text;
    } else if (lock >= 0 && lock < LOCK_STATES && (sdiBoard || (kHz > 0.0 && kHz < MAX_KHZ))) {
        // An SDI board ignores kHz. Otherwise lock 2 at 44.1 gives "External 44.1", and a rate of
        // 0 or of 200 and above never gets here.
        if (sdiBoard)
            std::snprintf(text, sizeof text, "%s 48.0", kClockTexts[lock]);
        else
            std::snprintf(text, sizeof text, "%s %.1f", kClockTexts[lock], kHz);
        box.text = text;
    }
    return box;
}

AvocetUnitMonitor::Box AvocetUnitMonitor::PowerBox(int32_t powerWarning, int32_t supply)
{
    // A box that is not shown tells Draw to use the place for the Log or "Rem" box.
    if (powerWarning == 0 || supply == SUPPLY_BOTH_ON)
        return {"", false, false, 0};
    // Warning 1 is amber, any other non-zero value red.
    return {"Power", true, true, powerWarning == 1 ? AMBER : RED};
}

std::string AvocetUnitMonitor::ShownName(const std::string& name)
{
    const auto typed = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u <= 0x7E;
    };
    // Stops at the first byte outside the range, not just at a terminator: "Club" followed by zero
    // bytes gives "Club", and a name that starts with such a byte gives an empty string.
    size_t end = 0;
    while (end < name.size() && typed(name[end]))
        ++end;
    return name.substr(0, end);
}

std::string AvocetUnitMonitor::FitName(const std::string& name, int32_t width, const Font* font)
{
    const auto fits = [&](const std::string& text) {
        // Measured in a wide rectangle and compared with the real width afterwards; a negative
        // result counts as fitting, so the name then stays whole.
        const UiTextSize size = UiMeasureText(text.c_str(), UiRect(0, 0, 1000, ROW_HEIGHT), TEXT_LEFT_LINE, font);
        return size.width < 0 || size.width <= width;   // without a host nothing is measured
    };
    if (fits(name))
        return name;
    std::string shortened = name;
    // Drops one byte at a time and measures with the dots included. The last try is "..." alone,
    // which is also returned when even that is too wide, so the result can exceed a very small
    // width.
    while (!shortened.empty()) {
        shortened.pop_back();
        if (fits(shortened + "..."))
            return shortened + "...";
    }
    return "...";
}

// The lower engine has precedence: with both chosen and states {LOG_DONE, LOG_BUSY} the LED is
// steady green and the second engine is not looked at. An engine in none of the three states
// passes the turn on. On false, color and lit are left unwritten, so the caller must have set
// them.
bool AvocetUnitMonitor::LogLed(const bool chosen[2], const int32_t states[2], uint32_t busyDraws, UiColor& color, bool& lit)
{
    for (int e = 0; e < 2; ++e) {
        if (!chosen[e])
            continue;
        if (states[e] == LOG_BUSY) {
            color = LOG_BUSY_COLOR;
            // Draws 0..4 are lit, 5..9 dark, 10..14 lit again.
            lit = (busyDraws / BLINK_DRAWS) % 2 == 0;
            return true;
        }
        if (states[e] == LOG_FAILED || states[e] == LOG_DONE) {
            color = states[e] == LOG_FAILED ? LOG_FAILED_COLOR : LOG_DONE_COLOR;
            lit = true;
            return true;
        }
    }
    return false;
}

bool AvocetUnitMonitor::PaintsWhole(int32_t x, int32_t y, const ImageView& canvas, const UiRect& rect)
{
    // The canvas covers x..x + width and y..y + height in the strip's own coordinates.
    return rect.left >= x && rect.top >= y && rect.right <= x + canvas.Width() && rect.bottom <= y + canvas.Height();
}

bool AvocetUnitMonitor::Meets(int32_t x, int32_t y, const ImageView& canvas, const UiRect& rect)
{
    // Edges are half-open: a canvas starting at x = 44 does not meet a rectangle whose right is
    // 44.
    return rect.left < x + canvas.Width() && rect.right > x && rect.top < y + canvas.Height() && rect.bottom > y;
}

bool AvocetUnitMonitor::Create(AvocetUnitBall* device, UiBall* parent)
{
    m_unit = device;
    if (device) {
        // Takes the present stamps as seen and drops the result; otherwise the first tick would
        // compare against zeros and could light the remote lamp with no new change.
        TakeRemoteChanges();
        m_countdown = m_words.firstTicks;
    }
    // Comes before the meters, which take this strip as their parent and are placed from its
    // width. The parent must not be null.
    bool ok = AvocetMonitor::Create(device, ID, 0, 0, parent->Width(), parent->Height(), parent);
    // Without a connection path there are no meters, and the name rows may then use the space of
    // the bars.
    m_meters = device && device->HasConnectionPath();
    if (!m_meters)
        return ok;
    const int32_t w = Width();
    for (int i = 0; i < METER_ROWS; ++i) {
        const auto id = static_cast<uint8_t>(i + 1);
        // The call stands before "&& ok" so that one failed meter does not keep the others from
        // being made; the indicators below do the same. Meter ids are 1..8 for rows 0..7.
        ok = GetStrip(0, i).Create(device, MeterStrip::TYPE_LEVEL, LEVEL_MODULE, id, nullptr, w - LEVEL_INSET,
                                   LEVEL_TOP + METER_STEP * i, LEVEL_WIDTH, LEVEL_HEIGHT, this)
             && ok;
        if (!m_indicators)
            continue;
        MeterStrip& indicator = GetStrip(1, i);
        ok = indicator.Create(device, MeterStrip::TYPE_LAMP, m_words.indicatorModule, id, nullptr, w - INDICATOR_INSET,
                              METER_STEP * i, INDICATOR_SIZE, INDICATOR_SIZE, this)
             && ok;
        indicator.SetLamp(AMBER, MeterStrip::NO_LAMP_INDEX);
    }
    return ok;
}

// Reads both metering engines and keeps the blink state for Tick. Without a host neither engine
// counts as chosen, so the LED stays dim.
bool AvocetUnitMonitor::LogLedOfSlot(UiColor& color, bool& lit)
{
    DeviceHost* host = DeviceHost::Get();
    bool chosen[2] = {};
    int32_t states[2] = {};
    const int32_t slot = m_unit->GetSlotIndex();
    for (int e = 0; e < 2; ++e) {
        chosen[e] = host && host->IsAutoLogEngineChosen(slot, FIRST_METER_ENGINE + e);
        states[e] = host ? host->GetAutoLogEngineState(slot, FIRST_METER_ENGINE + e) : 0;
    }
    const bool shown = LogLed(chosen, states, m_busyDraws, color, lit);
    // The test of shown comes first because color means nothing when LogLed returned false.
    m_logBusy = shown && color == LOG_BUSY_COLOR;
    // Counted after use, so the first busy draw sees 0 and is lit; the reset makes the next log
    // start lit too.
    m_busyDraws = m_logBusy ? m_busyDraws + 1 : 0;
    return shown;
}

bool AvocetUnitMonitor::DrawConflictBox(int32_t x, int32_t y, ImageView& canvas, AvocetSyncTask* task)
{
    if (!task || !task->IsVersionConflict())
        return false;
    DrawBox(x, y, canvas, UiRect(0, BOXES_TOP, CONFLICT_RIGHT, Height() - BOXES_BOTTOM_GAP), ConflictBox(), 5);
    return true;
}

bool AvocetUnitMonitor::MeetsNameRows(int32_t x, int32_t y, const ImageView& canvas) const
{
    // Must stay the same as the right edge in DrawNameRows, or rows would be skipped that need
    // painting. With a width of 180 it is 180 - 53 - 5 = 122 beside meters and 175 without.
    const int32_t right = (m_meters ? Width() - LEVEL_INSET : Width()) - NAME_GAP;
    return Meets(x, y, canvas, UiRect(0, TEXT_ROW_TOP, right, TEXT_ROW_TOP + TEXT_ROWS * ROW_HEIGHT));
}

void AvocetUnitMonitor::DrawNameRows(int32_t x, int32_t y, ImageView& canvas, const char* const labels[4],
                                     const std::string names[4])
{
    UiTheme* theme = UiTheme::Current();
    Font* small = theme->GetFont(UiTheme::FONT_PLAIN_9);
    const UiColor textColor = theme->Color(COLOR_TEXT);
    const int32_t right = (m_meters ? Width() - LEVEL_INSET : Width()) - NAME_GAP;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        const int32_t top = TEXT_ROW_TOP + row * ROW_HEIGHT;
        // A meter's clipped redraw skips the costly part, measuring and shortening the names of
        // rows it does not touch.
        if (!Meets(x, y, canvas, UiRect(0, top, right, top + ROW_HEIGHT)))
            continue;
        UiDrawText(x, y, canvas, labels[row], UiRect(0, top, TEXT_LABEL_WIDTH, top + ROW_HEIGHT), TEXT_CENTRED_LINE,
                   textColor, small, 255);
        UiDrawText(x, y, canvas, FitName(names[row], right - TEXT_NAME_LEFT, small).c_str(),
                   UiRect(TEXT_NAME_LEFT, top, right, top + ROW_HEIGHT), TEXT_LEFT_LINE, textColor, small, 255);
    }
}

void AvocetUnitMonitor::DrawLogBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect)
{
    UiColor color = 0;
    bool lit = false;
    // A partial draw repeats the last sampled look. Were it to sample too, it would advance the
    // blink count and could change the LED in only part of the box.
    if (PaintsWhole(x, y, canvas, rect)) {
        // LogLedOfSlot must run before lit is read, since it writes lit; the order of the operands
        // ensures that.
        m_logLit = LogLedOfSlot(color, lit) && lit;
        m_logColor = color;
    }
    DrawLedBox(x, y, canvas, rect, "Log", 5, m_logLit, m_logColor);
}

void AvocetUnitMonitor::DrawRemoteBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, bool lit,
                                      UiColor color)
{
    // Ends the Log LED's blink, so that Tick stops asking for ticks on its account and a later log
    // starts from a lit LED.
    m_logBusy = false;
    m_busyDraws = 0;
    DrawLedBox(x, y, canvas, rect, "Rem", 5, lit, color);
}

void AvocetUnitMonitor::DrawLedBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, const char* text,
                              int32_t textX, bool lit, UiColor color)
{
    DrawBox(x, y, canvas, rect, {text, true, false, 0}, textX);
    // The dim LED is always painted first; the lit one covers it at full opacity.
    DrawLed(x, y, canvas, rect, UiTheme::Current()->Color(COLOR_TEXT), LED_DIM);
    if (lit)
        DrawLed(x, y, canvas, rect, color, 255);
}

void AvocetUnitMonitor::DrawLed(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, UiColor color,
                                int32_t opacity)
{
    // Centred in height: in a box 20 high from 57, (20 - 9) / 2 = 5 puts the LED at 62..71. In the
    // second box it spans 120..129 across.
    const int32_t top = rect.top + (rect.Height() - LED_SIZE) / 2;
    const UiRect led(rect.left + LED_X, top, rect.left + LED_X + LED_SIZE, top + LED_SIZE);
    if (!Meets(x, y, canvas, led))
        return;
    UiFillRect(x, y, canvas, &led, color, opacity);
}

// Does not look at box.shown; whether a box is wanted is the caller's decision.
void AvocetUnitMonitor::DrawBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, const Box& box, int32_t textX)
{
    if (!Meets(x, y, canvas, rect))
        return;
    UiTheme* theme = UiTheme::Current();
    // The whole rectangle is filled first and the inside, one pixel smaller on each side, over it:
    // what remains is the frame.
    UiFillRect(x, y, canvas, &rect, theme->Color(COLOR_BACKGROUND), 255);
    const UiRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    UiFillRect(x, y, canvas, &inner, box.filled ? box.fill : theme->Color(COLOR_INSET), 255);
    const UiRect text(rect.left + textX, rect.top, rect.right - 1, rect.bottom);
    UiDrawText(x, y, canvas, box.text.c_str(), text, TEXT_LEFT_LINE, box.filled ? BLACK : theme->Color(COLOR_TEXT),
               theme->GetFont(UiTheme::FONT_BOLD_9), 255);
}

bool AvocetUnitMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = AvocetMonitor::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_unit || !m_unit->HasConnectionPath())
        return drawn;
    AvocetSyncTask* task = m_unit->GetAvocetTask();
    const auto system = [this](int32_t id) {
        return m_unit->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, id);
    };
    // Binds the links once, at the first draw that finds the unit synchronized. Link 0 follows the
    // sync state and link 1 the lock word, so their changes can redraw the strip.
    if (!m_bound && task && task->IsSynchronized()) {
        // The clock box reads the lock state on either board, so the strip follows it on both.
        if (ParamGroupBase* group = m_unit->GetParamGroup(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP)) {
            // A family whose system group words these states elsewhere has no rows for them, and
            // asking for a missing row writes a line.
            const auto* table = dynamic_cast<const ParamTableGroup*>(group);
            for (int k = 0; k < 2; ++k) {
                const int32_t id = k == 0 ? SYNC_STATE : m_words.lock;
                // Only a table group can be asked whether it has the row; any other group is bound
                // without the test.
                if (!table || table->GetRow(id))
                    GetLink(k).Bind(group->GetParam(id));
            }
        }
        m_bound = true;
    }
    Font* small = theme->GetFont(UiTheme::FONT_PLAIN_9);
    const UiColor textColor = theme->Color(COLOR_TEXT);
    const int32_t w = Width();
    const int32_t right = (m_meters ? w - LEVEL_INSET : w) - NAME_GAP;
    for (int e = 0; e < m_unit->GetUnitEngineCount(); ++e) {
        const int32_t top = m_rowTop + e * ROW_HEIGHT;
        // Placed before the parameter reads, so a clipped redraw fetches only the names it paints.
        if (!Meets(x, y, canvas, UiRect(0, top, right, top + ROW_HEIGHT)))
            continue;
        char label[8];
        // Engines 0..3 become E1, E2, M1, M2.
        std::snprintf(label, sizeof label, e < 2 ? "E%d:" : "M%d:", e % 2 + 1);
        UiDrawText(x, y, canvas, label, UiRect(0, top, LABEL_WIDTH, top + ROW_HEIGHT), TEXT_LEFT_LINE, textColor, small, 255);
        // The name is read from eight consecutive ids after the engine's base: a base of 100 gives
        // 101..108.
        const int32_t first = m_unit->EngineBase(e) + 1;
        const std::string name = ShownName(m_unit->GetParamString(AvocetParamGroupEngGeneral::TypeOf(e),
                                                                  AvocetParamGroupEngGeneral::GROUP, first,
                                                                  first + NAME_CHARS - 1));
        UiDrawText(x, y, canvas, FitName(name, right - LABEL_WIDTH, small).c_str(),
                   UiRect(LABEL_WIDTH, top, right, top + ROW_HEIGHT), TEXT_LEFT_LINE, textColor, small, 255);
    }
    const int32_t bottom = Height() - BOXES_BOTTOM_GAP;
    if (DrawConflictBox(x, y, canvas, task))
        return drawn;
    // Noted so that Tick compares against the value drawn here and does not ask for a second
    // redraw of it.
    NoteClockMaster(system(m_words.clockMaster));
    DrawBox(x, y, canvas, UiRect(0, BOXES_TOP, CLOCK_RIGHT, bottom), WordsClockBox(), 5);
    const Box power = CurrentPowerBox();
    const UiRect second(POWER_LEFT, BOXES_TOP, POWER_RIGHT, bottom);
    DeviceHost* host = DeviceHost::Get();
    // The second box has one place and three users: a power warning comes first, then a running
    // remote countdown, and the log only once the countdown is out.
    if (power.shown) {
        DrawBox(x, y, canvas, second, power, 7);
    } else if (m_words.logBox && host && host->IsAutoLogSettingOn() && m_countdown == 0) {
        DrawLogBox(x, y, canvas, second);
    } else {
        // With the log off the screen its blink must not keep the ticks going.
        m_logBusy = false;
        DrawLedBox(x, y, canvas, second, "Rem", 5, false, 0);
        // The blue fades over the dim LED: opacity 255 at 100 ticks left, 127 at 50.
        if (m_countdown > 0)
            DrawLed(x, y, canvas, second, REMOTE_COLOR, RemoteOpacity(m_countdown));
    }
    return drawn;
}

AvocetUnitMonitor::Box AvocetUnitMonitor::CurrentClockBox()
{
    AvocetSyncTask* task = m_unit ? m_unit->GetAvocetTask() : nullptr;
    // Without a unit the task is null, and WordsClockBox then gives a box that is not shown.
    return task && task->IsVersionConflict() ? ConflictBox() : WordsClockBox();
}

AvocetUnitMonitor::Box AvocetUnitMonitor::ConflictBox()
{
    return {"SW Version Conflict", true, true, AMBER};
}

AvocetUnitMonitor::Box AvocetUnitMonitor::WordsClockBox()
{
    if (!m_unit)
        return {"", false, false, 0};
    const auto system = [this](int32_t id) {
        return m_unit->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, id);
    };
    return ClockBox(system(m_words.ioBypass), m_unit->IsAesBoard(), system(m_words.clockMaster), system(m_words.lock));
}

AvocetUnitMonitor::Box AvocetUnitMonitor::CurrentPowerBox()
{
    if (!m_unit)
        return {"", false, false, 0};
    const auto system = [this](int32_t id) {
        return m_unit->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, id);
    };
    return PowerBox(system(POWER_WARNING), system(SUPPLY));
}

bool AvocetUnitMonitor::TakeChanges(AvocetUnitBall& unit, std::span<const uint8_t> types, std::span<uint32_t> seen,
                                    uint32_t& routing)
{
    bool moved = false;
    // Types beyond the room in seen are not looked at, so the two spans must match in order and
    // length for every type to count.
    for (size_t i = 0; i < types.size() && i < seen.size(); ++i) {
        const uint32_t stamp = unit.GetEngineChangeStamp(types[i]);
        // No early exit: each stamp is stored even after a difference was found. Otherwise two
        // types changed together would report on two ticks and restart the fade.
        moved = moved || stamp != seen[i];
        seen[i] = stamp;
    }
    const uint32_t count = unit.GetRoutingCount();
    moved = moved || count != routing;
    routing = count;
    return moved;
}

bool AvocetUnitMonitor::TakeRemoteChanges()
{
    return TakeChanges(*m_unit, m_words.remoteTypes, m_stamps, m_routingCount);
}

bool AvocetUnitMonitor::FollowsClockMaster()
{
    // ClockBox looks at the clock master only on an AES board; elsewhere a change of it would not
    // alter the strip.
    return m_unit->IsAesBoard();
}

// Has a side effect under STATE_CHANGE: it stores the state word it compared, so a second call in
// the same tick would report no change.
bool AvocetUnitMonitor::RedrawsIdle()
{
    AvocetSyncTask* task = m_unit->GetAvocetTask();
    if (m_words.idleRedraw == IdleRedraw::WHILE_BUSY) {
        DeviceHost* host = DeviceHost::Get();
        return (task && task->IsVersionConflict()) || (host && host->HasAutoLogTask() && host->IsAutoLogBusy())
               || m_busyDraws > 0;
    }
    // Bit 0 is synchronized, bit 1 the version conflict, and no task gives 0. Going from 0 to 1 at
    // the end of a reading causes one redraw.
    const uint32_t word = task ? (task->IsSynchronized() ? 1u : 0u) | (task->IsVersionConflict() ? 2u : 0u) : 0u;
    const bool moved = word != m_stateWord;
    m_stateWord = word;
    return moved || m_logBusy;
}

bool AvocetUnitMonitor::Tick(uint32_t count, uint32_t now)
{
    bool changed = AvocetMonitor::Tick(count, now);
    if (!m_unit)
        return changed;
    // The test for an empty list matters because TakeRemoteChanges compares the routing count even
    // without types.
    if (!m_words.remoteTypes.empty() && TakeRemoteChanges())
        m_countdown = REMOTE_TICKS;
    const int32_t hold = m_words.remoteHold > 0
                             ? m_unit->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP,
                                                     m_words.remoteHold)
                             : 0;
    // The unit can lengthen the countdown but not shorten it: at 40 left, a hold of 60 raises it
    // to 60 and a hold of 30 changes nothing. The test for a positive value comes before the cast,
    // which would turn a negative one into a huge count.
    if (hold > 0 && static_cast<uint32_t>(hold) > m_countdown)
        m_countdown = static_cast<uint32_t>(hold);
    // Called even while the countdown runs, so that the stored state word stays current.
    bool redraw = RedrawsIdle();
    // A fresh change is drawn with 99 left, as the count drops in the same tick. The step from 1
    // to 0 still redraws, which takes the lamp off the screen.
    if (m_countdown > 0) {
        --m_countdown;
        redraw = true;
    }
    if (m_logBusy || m_countdown > 0)
        UiTickDemand::Keep();   // the Log LED blinks and the remote lamp fades by ticks
    // The clock box shows the clock master, which no link follows.
    if (FollowsClockMaster()) {
        // Polled on each tick and stored at once, so one change gives one redraw even if the draw
        // comes later.
        const int32_t master =
            m_unit->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, m_words.clockMaster);
        if (master != m_clockMaster) {
            m_clockMaster = master;
            redraw = true;
        }
    }
    if (redraw) {
        Invalidate();
        changed = true;
    }
    return changed;
}
