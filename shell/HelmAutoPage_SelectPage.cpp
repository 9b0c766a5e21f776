/*
 * Shows which engines in eight device slots can have their logs fetched automatically, lets the
 * user pick them and lights a lamp for the state of each. SelectPage lays out one DeviceBox per
 * slot. Refresh in a box asks EnginesOf what the device supports and keeps the offset and count,
 * which Notify, Tick and Draw use to turn a button index into an engine number. Choices go to
 * m_root; states come from its auto log task, which Tick polls to request redraws.
 */
#include "shell/HelmAutoPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "shell/HelmAutoLogTask.h"
#include "shell/HelmAutoPageParts.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"

#include <cstdio>
#include <memory>

namespace {

using namespace HelmAutoPageParts;

constexpr int32_t FRAME_VERSION_TYPE = 6;     // the frame's software version: preset type 6,
constexpr int32_t FRAME_VERSION_GROUP = 127;  // group 127,
constexpr int32_t FRAME_VERSION_ID = 64;      // parameter 64
constexpr int32_t LIGHT_SHADOW_OPACITY = 32;
constexpr int32_t BLINK_FRAMES = 10;
constexpr int32_t ENGINE_STEP_X = 63;

}  // namespace

// --- SelectPage ------------------------------------------------------------------------------

bool HelmAutoPage::SelectPage::DeviceBox::EnginesOf(DeviceBaseBall& device, int32_t& offset, int32_t& count,
                                                     char& letter, const char*& line1, const char*& line2)
{
    static constexpr const char* UPDATE[] = {"SW update is required to support", "auto log retrieval."};
    static constexpr const char* GEN2_ONLY[] = {"Auto log retrieval is only", "available from a GEN 2 device."};
    static constexpr const char* NOT_AVAILABLE[] = {"Auto log retrieval is not", "available from this device."};
    const int32_t type = device.GetDeviceType();
    offset = 0;
    count = 0;
    letter = 'E';
    // The update text is the starting choice, so a GEN 2 frame with old software and a type not
    // listed below both end up with it, with count still 0.
    const char* const* message = UPDATE;
    auto versionAtLeast = [&](int32_t minimum) {
        const int32_t version = device.GetParamValue(FRAME_VERSION_TYPE, FRAME_VERSION_GROUP, FRAME_VERSION_ID);
        // A value below 1 passes, so a frame whose version reads as 0 still gets its buttons. A
        // positive version has to reach the minimum.
        return version < 1 || version >= minimum;
    };
    switch (type) {
    case DEVICE_CONDOR_GEN2:
    case DEVICE_CONDOR_ALT_GEN2:
        count = versionAtLeast(CONDOR_GEN2_MIN_VERSION) ? 4 : 0;
        break;
    case DEVICE_KITE_GEN2:
        count = versionAtLeast(KITE_GEN2_MIN_VERSION) ? 4 : 0;
        break;
    case DEVICE_MERLIN_GEN2:
        count = versionAtLeast(KITE_GEN2_MIN_VERSION) ? 3 : 0;
        break;
    case DEVICE_EGRET:
        count = 1;
        break;
    case DEVICE_HERON:
    case DEVICE_PLOVER:
    case DEVICE_KESTREL:
    case DEVICE_IBIS:
        // The logs of these types sit at engine numbers 2 and 3, so button 0 is labelled M1 and
        // stands for engine 2, and button 1 is M2 for engine 3.
        count = 2;
        offset = 2;
        letter = 'M';
        break;
    case DEVICE_CONDOR:
    case DEVICE_CONDORX:
    case DEVICE_KITE:
    case DEVICE_MERLIN:
    case DEVICE_CONDOR_ALT:
        message = GEN2_ONLY;
        break;
    case DEVICE_WREN:
    case DEVICE_FINCH:
    case DEVICE_GANNET:
    case DEVICE_OSPREY:
        message = NOT_AVAILABLE;
        break;
    default:
        break;
    }
    line1 = message[0];
    line2 = message[1];
    return count > 0;
}

bool HelmAutoPage::SelectPage::DeviceBox::Create(int slot, const UiRect& rect, UiBall* parent)
{
    m_slot = slot;
    UiTheme& theme = m_root.Theme();
    bool ok = PanelBall::Create(rect.left, rect.top, rect.Width(), rect.Height(), COLOR_PANEL, 0, parent);
    ok = m_header.Create(0, 0, Width(), 15, COLOR_ACCENT, this) && ok;
    ok = m_name.CreateText(6, 0, Width() - 12, 15, "", theme.GetFont(UiTheme::FONT_BOLD_11), TEXT_LEFT_LINE,
                           COLOR_ACCENT_TEXT, this) && ok;
    const char* lines[] = {"SW update is required to support", "auto log retrieval."};
    for (int i = 0; i < 2; ++i) {
        ok = m_messages[i].CreateText(10, 35 + 15 * i, Width() - 20, 15, lines[i], theme.GetFont(UiTheme::FONT_BOLD_11),
                                      TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
        m_messages[i].SetVisible(false);
    }
    for (int i = 0; i < ENGINE_COUNT; ++i) {
        ok = m_engines[i].Create(ID_ENGINE + i, nullptr, 10 + ENGINE_STEP_X * i, 28, SKIN_SMALL, COLOR_FACE, this) && ok;
        m_engines[i].SetVisible(false);
    }
    return ok;
}

void HelmAutoPage::SelectPage::DeviceBox::Refresh()
{
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_slot);
    // A device ball bound to no service and no port yet has nothing to tell: the box stays as it was.
    if (device && !device->HasConnectionPath())
        return;
    // An empty slot clears the name and stops here, so the engine count and offset keep their last
    // values; SelectPage::Refresh hides the box in that case.
    m_name.SetText(device ? device->GetDeviceName().c_str() : "", true);
    if (!device)
        return;
    char letter = 'E';
    const char* line1 = nullptr;
    const char* line2 = nullptr;
    const bool engines = EnginesOf(*device, m_engineOffset, m_engineCount, letter, line1, line2);
    for (int i = 0; i < ENGINE_COUNT; ++i) {
        // Buttons and messages exclude each other: a count of 3 shows the first three buttons and
        // hides later ones, while a count of 0 hides them all and brings up the two message lines.
        const bool shown = engines && i < m_engineCount;
        m_engines[i].SetVisible(shown);
        if (!shown)
            continue;
        char label[16];
        std::snprintf(label, sizeof label, "%c%d", letter, i + 1);
        m_engines[i].SetTexts(label, nullptr, nullptr);
        m_engines[i].SetSelected(m_root.IsAutoLogEngine(m_slot, m_engineOffset + i));
    }
    for (int i = 0; i < 2; ++i) {
        m_messages[i].SetVisible(!engines);
        if (!engines)
            m_messages[i].SetText(i == 0 ? line1 : line2, true);
    }
    Invalidate();
}

bool HelmAutoPage::SelectPage::DeviceBox::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t i = sender->GetId() - ID_ENGINE;
        // The pointer test beside the id range makes sure the sender is this box's own button, not
        // another child whose id happens to fall in the range.
        if (i >= 0 && i < ENGINE_COUNT && sender == &m_engines[i]) {
            const bool on = !m_engines[i].IsSelected();
            m_engines[i].SetSelected(on);
            // Deselecting also resets the engine's status to idle, so a done or failed lamp
            // doesn't linger for an engine no longer chosen. Selecting leaves the status alone.
            if (!on)
                m_root.GetAutoLogTask().SetEngineLogState(m_slot, m_engineOffset + i, AutoLogStatus::AUTOLOG_IDLE);
            m_root.SetAutoLogEngine(m_slot, m_engineOffset + i, on);
            Invalidate();
            return true;
        }
    }
    if (code == NOTIFY_RELEASED)
        return true;
    return PanelBall::Notify(code, sender, argument);
}

bool HelmAutoPage::SelectPage::DeviceBox::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = false;
    for (int i = 0; i < m_engineCount && i < ENGINE_COUNT; ++i) {
        const int32_t state = m_root.GetAutoLogTask().GetEngineLogState(m_slot, m_engineOffset + i);
        // A fetch in progress asks for a redraw on every tick even with an unchanged state,
        // because the blink counter moves on only in Draw. Other states ask for one only when they
        // differ from what Draw last recorded.
        if (state != m_statesSeen[i] || state == AutoLogStatus::AUTOLOG_IN_PROGRESS)
            changed = true;
    }
    if (changed)
        Invalidate();
    return PanelBall::Tick(count, now) || changed;
}

bool HelmAutoPage::SelectPage::DeviceBox::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    if (canvas.IsEmpty())
        return drawn;
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_slot);
    UiTheme& theme = m_root.Theme();
    ImageBuffer& light = theme.GetSkin(SKIN_LAMP).mask;
    for (int i = 0; i < ENGINE_COUNT; ++i) {
        if (!m_engines[i].IsVisible())
            continue;
        const int32_t engine = m_engineOffset + i;
        const int32_t state = m_root.GetAutoLogTask().GetEngineLogState(m_slot, engine);
        // Recording the state being painted lets Tick notice the next change; without it, one
        // change would make Tick ask for redraws again and again.
        m_statesSeen[i] = state;
        m_blink[i] = state == AutoLogStatus::AUTOLOG_IN_PROGRESS ? m_blink[i] + 1 : 0;
        const int32_t lx = 53 + ENGINE_STEP_X * i;
        const int32_t ly = 21;
        KitDrawTinted(light, 0, x, y, canvas, lx, ly, LIGHT_SHADOW_OPACITY);
        UiColor color = NO_LOG_COLOR;
        bool lit = true;
        // With no device or no log for this engine the lamp takes NO_LOG_COLOR. With a log, the
        // state picks the color, and idle leaves the lamp dark.
        if (device && device->HasLoudnessLog(engine)) {
            switch (state) {
            case AutoLogStatus::AUTOLOG_DONE: color = DONE_COLOR; break;
            case AutoLogStatus::AUTOLOG_IN_PROGRESS: color = IN_PROGRESS_COLOR; break;
            case AutoLogStatus::AUTOLOG_FAILED: color = FAILED_COLOR; break;
            default: lit = false; break;
            }
        }
        // The blink is counted in draws, not time: counts 1 to 9 divide to 0 and draw the lamp, 10
        // to 19 give 1 and leave it out, 20 to 29 draw it again. Outside a fetch the count is 0,
        // so a lit lamp is steady.
        if (lit && (m_blink[i] / BLINK_FRAMES) % 2 == 0)
            KitDrawLitLamp(theme, color, x, y, canvas, lx, ly);
    }
    return true;
}

HelmAutoPage::SelectPage::SelectPage(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host)
{
    for (auto& box : m_boxes)
        box = std::make_unique<DeviceBox>(root, host);
}

HelmAutoPage::SelectPage::~SelectPage() = default;

bool HelmAutoPage::SelectPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Log", "Select", tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    ok = m_panel.Create(10, 10, Width() - 20, Height() - 20, COLOR_ACCENT, 0, this) && ok;
    ok = m_title.CreateText(10, 4, m_panel.Width() / 2 - 20, 24, "Auto Gauge Logging Select",
                            theme.GetFont(UiTheme::FONT_BOLD_16), TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    const int32_t half = m_panel.Width() / 2;
    ok = m_nextLabel.CreateText(half, 4, 110, 24, "Next retrieval:", theme.GetFont(UiTheme::FONT_BOLD_12),
                                TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_countdown.CreateText(half + 110, 4, half - 120, 24, "--", theme.GetFont(UiTheme::FONT_BOLD_12),
                                TEXT_RIGHT_LINE, COLOR_TEXT, &m_panel) && ok;
    const int32_t quarter = m_panel.Height() / 4;
    for (int slot = 0; slot < 8; ++slot) {
        const int column = slot / 4;
        const int row = slot % 4;
        // Slots fill the left column first, four to a column. With a panel 400 high, quarter is
        // 100: rows start at 35, 125, 215 and 305 and are 80 high, leaving 10 between them.
        const UiRect rect(10 + column * half, 35 + row * (quarter - 10), 10 + column * half + half - 20,
                          35 + row * (quarter - 10) + quarter - 20);
        ok = m_boxes[slot]->Create(slot, rect, &m_panel) && ok;
    }
    return ok;
}

void HelmAutoPage::SelectPage::Refresh()
{
    for (int slot = 0; slot < 8; ++slot) {
        DeviceBox& box = *m_boxes[slot];
        box.SetVisible(m_host.GetSlotDeviceBall(slot) != nullptr);
        box.Refresh();
    }
    Invalidate();
}

bool HelmAutoPage::SelectPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // The countdown is fetched at the moment of drawing, before the base class draws, so a repaint
    // shows the current text.
    m_countdown.SetText(m_root.GetAutoLogTask().GetCountdownText().c_str(), false);
    return ControllerPage::Draw(x, y, canvas);
}

// Nothing to do here: engine presses are handled in DeviceBox::Notify, which returns true for
// them.
void HelmAutoPage::SelectPage::OnPress(UiBall*) {}
