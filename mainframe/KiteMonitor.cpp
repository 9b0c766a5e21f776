/*
 * Watches the device's change stamps on each tick and draws the engine list, the clock box and one
 * shared lamp box. A moved stamp starts a countdown that Draw uses as the lamp's brightness.
 * Create takes the first stamps, so what was already there when the monitor opened does not light
 * the lamp. Draw reads the parameters afresh each time and changes none of the monitor's own
 * state.
 */
#include "mainframe/KiteMonitor.h"

#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameChannelNames.h"
#include "mainframe/ParamGroupEngGeneral.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

namespace {

constexpr int32_t LINE_STEP = 12;
constexpr int32_t ENGINE_LABEL_WIDTH = 20;
constexpr int32_t NAME_IDS_LAST = 31;
constexpr UiRect kClockBoxTop = {0, 57, 85, 0};   // bottom: the monitor's height
constexpr UiRect kSecondBox = {92, 57, 137, 0};
constexpr int32_t POWER_TROUBLE = 2;
constexpr int32_t POWER_WARNING = 1;

}  // namespace

std::string KiteMonitor::ClockLine(int32_t master, int32_t rate, bool pergolaFirst)
{
    // Master 1 is named "W.Clock" only without the card; with it, master 1 and rate 1 give
    // "External 48.0".
    const char* source = master == 0 ? "Internal" : (master == 1 && !pergolaFirst) ? "W.Clock" : "External";
    if (pergolaFirst && rate == 0)
        return "Non-sync 48 kHz";
    const std::string rateText = pergolaFirst ? std::string("48.0") : RateText(rate);
    return std::string(source) + " " + rateText;
}

bool KiteMonitor::TakeStamps()
{
    bool moved = false;
    const uint8_t modules[] = {0, 1, 2, 3, 4, 5};
    for (size_t i = 0; i < std::size(modules); ++i) {
        // Engines the frame does not have are left out, so their stamps are never asked for.
        if (modules[i] >= 1 && modules[i] <= 4 && modules[i] > m_device->GetEngineCount())
            continue;
        const uint32_t stamp = m_device->GetEngineChangeStamp(modules[i]);
        if (stamp != m_stamps[i]) {
            // The loop goes on after a difference, so all moved stamps are taken in one pass.
            // Stopping early would leave the others to restart the countdown on later ticks.
            m_stamps[i] = stamp;
            moved = true;
        }
    }
    if (m_device->GetRoutingStamp() != m_routingStamp) {
        m_routingStamp = m_device->GetRoutingStamp();
        moved = true;
    }
    return moved;
}

bool KiteMonitor::Create(UiBall* parent, int32_t slot)
{
    const bool ok = CondorMonitor::Create(parent, slot);
    if (m_device)
        TakeStamps();
    m_countdown = 0;
    return ok;
}

bool KiteMonitor::Tick(uint32_t count, uint32_t now)
{
    bool changed = CondorMonitor::Tick(count, now);
    // A change during the fade starts it over at full length.
    if (m_device && TakeStamps())
        m_countdown = COUNTDOWN;
    // The count drops in the same tick that sets it, so Draw sees 99 at most. The step from 1 to 0
    // still invalidates, which is what gets the lamp drawn dark.
    if (m_countdown > 0) {
        --m_countdown;
        Invalidate();
        changed = true;
    }
    return changed;
}

bool KiteMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // Calls UiBall directly and so bypasses CondorMonitor's own drawing, which this layout
    // replaces.
    const bool drawn = UiBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_device || !HasPath())
        return drawn;
    const int32_t w = Width();
    const int32_t h = Height();
    Font* font = theme->GetFont(UiTheme::FONT_PLAIN_9);
    const UiColor text = theme->Color(COLOR_TEXT);
    for (int32_t e = 0; e < m_device->GetEngineCount(); ++e) {
        // Rows are 12 high, so four engines end at 48, above the boxes that start at 57.
        const int32_t top = LINE_STEP * e;
        const std::string label = "E" + std::to_string(e + 1) + ":";
        UiDrawText(x, y, canvas, label.c_str(), UiRect(0, top, ENGINE_LABEL_WIDTH, top + LINE_STEP), TEXT_LEFT_LINE,
                   text, font, 255);
        const uint8_t type = static_cast<uint8_t>(e + 1);
        // An engine whose algorithm is 0 keeps its label but shows no name.
        if (m_device->GetParamValue(type, 0, ParamGroupEngGeneral::ALGORITHM_ID) == 0)
            continue;
        const std::string name = m_device->GetParamString(type, 0, 0, NAME_IDS_LAST);
        UiDrawText(x, y, canvas, name.c_str(), UiRect(ENGINE_LABEL_WIDTH, top, w - 60, top + LINE_STEP),
                   TEXT_LEFT_LINE, text, font, 255);
    }

    const int32_t master = m_device->GetParamValue(CondorBall::SYSTEM, 0, CLOCK_MASTER_ID);
    const int32_t rate = m_device->GetParamValue(CondorBall::SYSTEM, 0, LOCKED_RATE_ID);
    const bool pergola = m_device->GetParamValue(CondorBall::SYSTEM, FrameChannelNames::FIRST_CARD_GROUP, 0) ==
                         FrameChannelNames::CARD_PERGOLA;
    const UiRect box(kClockBoxTop.left, kClockBoxTop.top, kClockBoxTop.right, h);
    UiColor fill = 0;
    bool filled = ClockBoxColor(rate, fill);
    // A rate without a colour of its own still gets the fallback fill on the internal clock,
    // except for rates 0 and 6. The text colour below follows `filled`, so it contrasts with
    // either background.
    if (!filled && master == 0 && rate != 0 && rate != 6) {
        fill = FALLBACK_COLOR;
        filled = true;
    }
    UiFillRect(x, y, canvas, &box, filled ? fill : theme->Color(COLOR_INSET), 255);
    UiDrawText(x, y, canvas, ClockLine(master, rate, pergola).c_str(), box, TEXT_CENTRED_LINE,
               theme->Color(filled ? COLOR_BACKGROUND : COLOR_TEXT), font, 255);

    const UiRect second(kSecondBox.left, kSecondBox.top, kSecondBox.right, h);
    const int32_t power = m_device->GetParamValue(CondorBall::SYSTEM, 0, POWER_STATUS_ID);
    const int32_t displayPower = m_device->GetParamValue(CondorBall::SYSTEM, 0, DISPLAY_POWER_ID);
    const bool gen2Kite = m_device->GetDeviceType() == DEVICE_KITE_GEN2 || m_device->GetDeviceType() == DEVICE_MERLIN_GEN2;
    DeviceHost* host = DeviceHost::Get();
    // One box serves three lamps, and the order of the tests is their priority: power trouble,
    // then the log, then the remote change. The log lamp also waits for a countdown of 0, so a
    // fresh change is seen fading out first.
    if (gen2Kite && power == POWER_TROUBLE && displayPower != 0) {
        const UiColor color = displayPower == POWER_WARNING ? FALLBACK_COLOR : NO_LOCK_COLOR;
        UiFillRect(x, y, canvas, &second, color, 255);
        UiDrawText(x, y, canvas, "Power", second, TEXT_CENTRED_LINE, theme->Color(COLOR_BACKGROUND), font, 255);
    } else if (m_device->IsGen2Frame() && host && host->IsAutoLogSettingOn() && m_countdown == 0) {
        UiColor color = 0;
        // Integer division makes the blink: activity 0 to 4 is lit, 5 to 9 dark, 10 to 14 lit
        // again. LogLampColor runs first because it also supplies the colour.
        const bool lit = LogLampColor(color) && (GetLogActivity() * 2 / 10) % 2 == 0;
        DrawLamp(x, y, canvas, second, "Log", lit, color, 255);
    } else {
        // Brightness follows the countdown: 99 gives 252 and 50 gives 127.
        DrawLamp(x, y, canvas, second, "Rem", m_countdown > 0, REMOTE_COLOR, m_countdown * 255 / COUNTDOWN);
    }
    return drawn;
}
