/*
 * Adds a clock box and a log box with a lamp to the twins' strip. Notify counts the strip as a
 * meter user of the sync task while it is active. Tick asks for repaints while a log retrieval
 * runs, and Draw then reads the retrieval's state from the host and advances m_blinks, so the
 * blinking is paced by draws and not by a timer. The lamp's last state is kept in members for
 * partial repaints.
 */
#include "units/gannet_egret/EgretMonitor.h"

#include "algorithms/loudness/ParamGroupEgret.h"
#include "device/DeviceHost.h"
#include "device/avocet/AvocetUnitMonitor.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/sysex_common/SysExUnitBall.h"

namespace {

using G = ParamGroupEgret;
constexpr int MONITOR_USER = 0;
constexpr uint8_t LEVEL_KIND = 0;
constexpr int32_t LOG_ENGINE = 0;
// The log box, (0, 5) to (45, 20). "Log" starts 1 pixel inside it and 5 more to the right; the
// lamp's reference point lies 25 pixels right of and 1 pixel above that, the lamp itself 3 pixels
// further in, where it shows dim while off and lit over the dim one, its glare at the reference.
const UiRect kLogBox(0, 5, 45, 20);
// With the box at (0, 5), the text starts at (6, 6) and the lamp at (0 + 34, 5 + 3), which is (34,
// 8).
constexpr int32_t TEXT_X = 1 + 5, TEXT_Y = 1;
constexpr int32_t LAMP_X = TEXT_X + 25 + 3, LAMP_Y = TEXT_Y - 1 + 3;
constexpr int32_t LAMP_DIM = 32;

// The clock box: the source by Clock Select, then by the input source.
const char* ClockSource(SysExUnitBall& device)
{
    // Values 0, 1 and 3 settle the text by themselves. With another value, such as 2, the input
    // source decides in the second switch: 2 with input source 1 gives "SPDIF".
    switch (device.GetParamValue(G::TYPE, G::GROUP, G::CLOCK_SELECT)) {
    case 0:
    case 1: return "Internal";
    case 3: return "W.Clock";
    default: break;
    }
    switch (device.GetParamValue(G::TYPE, G::GROUP, G::INPUT_SOURCE)) {
    case 0: return "AES";
    case 1: return "SPDIF";
    case 2: return "TOS";
    case 3: return "ADAT";
    case 4: return "Analog";
    default: return nullptr;
    }
}
constexpr SysExTwinMonitor::ClockBox::Place kClockLinks[] = {
    {EgretFamily::SYSTEM, EgretFamily::GLOBAL_GROUP, EgretFamily::GLOBAL_CLOCK_STATUS},
    {G::TYPE, G::GROUP, G::CLOCK_SELECT},
    {G::TYPE, G::GROUP, G::INPUT_SOURCE},
};
// Keeps the order of kLockedClock in EgretFamily, so the two lists must change together; status 3
// is "48.0" here.
constexpr const char* kLockedRates[] = {"No Lock", "32.0", "44.1", "48.0", "64.0", "88.2", "96.0"};
const SysExTwinMonitor::ClockBox kClockBox = {kClockLinks, &ClockSource, kLockedRates, LEVEL_KIND, false};

}  // namespace

EgretMonitor::EgretMonitor(SysExUnitBall* device) : SysExTwinMonitor(device, &kClockBox), m_device(device) {}

EgretMonitor::~EgretMonitor()
{
    CountMeterUser(false);
}

const SysExTwinMonitor::ClockBox& EgretMonitor::Box()
{
    return kClockBox;
}

void EgretMonitor::CountMeterUser(bool on)
{
    if (on == m_meterUser || !m_device)
        return;
    // The flag follows the task: with no EgretSyncTask it stays as it was, and the next
    // notification tries again.
    if (auto* task = dynamic_cast<EgretSyncTask*>(m_device->GetSyncTask())) {
        task->AddMeterUser(MONITOR_USER, on);
        m_meterUser = on;
    }
}

bool EgretMonitor::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE)
        CountMeterUser(argument != 0);
    return SysExTwinMonitor::Notify(code, sender, argument);
}

bool EgretMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = SysExTwinMonitor::Draw(x, y, canvas);
    DeviceHost* host = DeviceHost::Get();
    if (host && host->IsAutoLogSettingOn() && HasMeters()) {
        DrawLogBox(x, y, canvas);
    } else {
        // Clearing both here makes a lamp that returns later start unlit, with its blink from the
        // beginning.
        m_lampLit = false;
        m_blinks = 0;
    }
    return drawn;
}

void EgretMonitor::DrawLogBox(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    DeviceHost* host = DeviceHost::Get();
    if (!theme || !host)
        return;
    UiFillRect(x, y, canvas, &kLogBox, theme->Color(COLOR_BACKGROUND), 255);
    // Filling the box and then this smaller rectangle leaves a one-pixel frame: (1, 6) to (44, 19)
    // inside (0, 5) to (45, 20).
    const UiRect inner(kLogBox.left + 1, kLogBox.top + 1, kLogBox.right - 1, kLogBox.bottom - 1);
    UiFillRect(x, y, canvas, &inner, theme->Color(COLOR_INSET), 255);
    UiDrawText(x, y, canvas, "Log",
               UiRect(kLogBox.left + TEXT_X, kLogBox.top + TEXT_Y, inner.right, inner.bottom), TEXT_TOP_LEFT,
               theme->Color(COLOR_TEXT), theme->GetFont(UiTheme::FONT_BOLD_9), 255);
    ImageBuffer& lampImage = theme->GetSkin(SKIN_LAMP).mask;
    const int32_t lampX = kLogBox.left + LAMP_X, lampY = kLogBox.top + LAMP_Y;
    KitDrawTinted(lampImage, UiColor{0}, x, y, canvas, lampX, lampY, LAMP_DIM);   // the lamp off
    const UiRect lamp(lampX, lampY, lampX + lampImage.Width(), lampY + lampImage.Height());
    // A repaint of part of the lamp must not advance the blink, or its two parts could differ. It
    // reuses the colour and state of the last whole one.
    if (AvocetUnitMonitor::PaintsWhole(x, y, canvas, lamp)) {
        const int32_t slot = m_device->GetSlotIndex();
        // LogLed takes a pair of engines; the second entry stays unchosen with state 0.
        const bool chosen[2] = {host->IsAutoLogEngineChosen(slot, LOG_ENGINE), false};
        const int32_t states[2] = {host->GetAutoLogEngineState(slot, LOG_ENGINE), 0};
        bool lit = false;
        UiColor color = 0;
        const bool shown = AvocetUnitMonitor::LogLed(chosen, states, m_blinks, color, lit);
        const bool busy = shown && color == AvocetUnitMonitor::LOG_BUSY_COLOR;
        m_blinks = busy ? m_blinks + 1 : 0;
        m_lampColor = shown ? color : 0;
        m_lampLit = shown && lit;
    }
    if (m_lampLit)
        KitDrawLitLamp(*theme, m_lampColor, x, y, canvas, lampX, lampY);
}

bool EgretMonitor::Tick(uint32_t count, uint32_t now)
{
    bool changed = SysExTwinMonitor::Tick(count, now);
    DeviceHost* host = DeviceHost::Get();
    // The lamp follows the retrieval's state, which no parameter carries.
    if (host && host->IsAutoLogSettingOn() && (host->IsAutoLogBusy() || m_blinks > 0)) {
        // m_blinks stays above 0 after the retrieval ends until one more whole draw resets it, and
        // that draw shows the final state.
        Invalidate();
        UiTickDemand::Keep();
        changed = true;
    }
    return changed;
}
