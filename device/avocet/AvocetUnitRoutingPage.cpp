/*
 * Runs the routing page of a unit: it builds the input, engine and output blocks from m_layout,
 * draws the connecting lines and lets faders edit the routes. Stored routes live in the device's
 * parameters, while the route values hold the cursor positions and their sources during editing.
 * Tick compares the unit's change counters with remembered copies, repaints what changed, then
 * takes fader moves. Notify handles the buttons and page activation. Code that changes a cursor
 * must also refresh its source value and controller, or the blinking line and the fader show the
 * old route.
 */
#include "device/avocet/AvocetUnitRoutingPage.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/TickClock.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "device/avocet/AvocetUnitBall.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint8_t SCENE_TYPE = 1;
constexpr uint8_t SCENE_GROUP = 0;
constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t LINE_SHADE = 30;
constexpr int32_t CONNECTOR = 2;   // a connector dot reaches this far from its point

// Gives null for a null device as well as for one of another type, so callers need only one check.
AvocetUnitBall* UnitOf(AvocetDevice* device)
{
    return dynamic_cast<AvocetUnitBall*>(device);
}

}  // namespace

bool AvocetUnitRoutingPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                              UiBall* parent)
{
    bool ok = AvocetRoutingPage::Create(id, tabX, tabY, tabStyle, page, parent);
    AvocetDevice* device = GetDevice();
    // The limit matches the I/O blocks' own clamp, so page and blocks agree on the number of rows.
    m_channels = device ? std::clamp(device->GetChannelCount(), 0, AvocetUnitRouteIOBlock::CHANNELS_MAX) : 0;
    SetCounts(m_channels, m_channels, m_layout.routeInputs, m_layout.routeOutputs);
    SetRouteStyle(m_layout.style);
    // The third engine's first index comes after all device channels: with 16 channels and an
    // offset of 4 it is 20.
    SetThirdEngineFirstIndex(m_channels + m_layout.thirdEngineOffset);
    const Ids& ids = m_layout.ids;
    // Bounds every later loop over the engine blocks, buttons and stamps, whatever the layout asks
    // for.
    m_engines = std::clamp(ids.engines, 0, ENGINES);
    ok = m_inputBlock.Setup(AvocetRouteIOBlock::INPUT_BLOCK, ids.outputLampModule, this) && ok;
    for (int32_t n = 0; n < m_engines; ++n)
        ok = m_blocks[static_cast<size_t>(n)].Create(n, m_layout.blocks, ids.engineLampModule, this) && ok;
    ok = m_outputBlock.Setup(AvocetRouteIOBlock::OUTPUT_BLOCK, ids.outputLampModule, this) && ok;
    for (int32_t n = 0; n < m_engines; ++n) {
        AvocetUnitRouteEngineButton& button = m_buttons[static_cast<size_t>(n)];
        // Notify turns these ids back into engine indices by subtracting 1000, so both places must
        // use the same base.
        ok = button.Create(1000 + n, n, this) && ok;
        button.SetGeneralBase(ids.generalBases[static_cast<size_t>(n)]);
    }
    SetEngineBlocks(m_blocks.data(), m_engines);
    // The owner is set before the link is bound to the current scene parameter. Without a device
    // or system group the link stays unbound.
    m_sceneLink.SetOwner(this);
    if (device)
        if (ParamGroupBase* system = device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP))
            m_sceneLink.Bind(system->GetParam(CURRENT_SCENE));
    ok = CreateGpiCover() && ok;
    // Takes the current counters as the starting point, so that the first Tick doesn't treat the
    // unit's earlier changes as new.
    if (AvocetUnitBall* unit = UnitOf(device)) {
        m_routingCount = unit->GetRoutingCount();
        m_labelCount = unit->GetLabelCount();
        m_sceneStamp = unit->GetEngineChangeStamp(SCENE_TYPE);
        for (int32_t n = 0; n < m_engines; ++n)
            m_engineStamps[static_cast<size_t>(n)] = unit->GetEngineChangeStamp(static_cast<uint8_t>(3 + n));
    }
    UpdateTitle();
    return ok;
}

int32_t AvocetUnitRoutingPage::StoredEngineRoute(int32_t engine, int32_t input)
{
    AvocetDevice* device = GetDevice();
    // Each engine has eight consecutive route parameters: engine 2, input 3 is engineRouteFirst +
    // 16 + 3. Without a device the result is 0.
    return device ? device->GetParamValue(ROUTING_TYPE, ROUTING_GROUP, m_layout.ids.engineRouteFirst + 8 * engine + input)
                  : 0;
}

int32_t AvocetUnitRoutingPage::StoredOutputRoute(int32_t output)
{
    AvocetDevice* device = GetDevice();
    return device ? device->GetParamValue(ROUTING_TYPE, ROUTING_GROUP, m_layout.ids.outputRouteFirst + output) : 0;
}

void AvocetUnitRoutingPage::UpdateTitle()
{
    AvocetDevice* device = GetDevice();
    const std::string name = device ? device->GetParamString(SCENE_TYPE, SCENE_GROUP, m_layout.ids.sceneNameFirst,
                                                              m_layout.ids.sceneNameLast)
                                    : "";
    GetTitle().SetText(name.c_str(), true);
}

// Brings the route values and the controllers in line with the selected engine and the current
// cursors. Call it after a change of engine or route mode; outside route mode it does nothing.
void AvocetUnitRoutingPage::UpdateRouteFaders(uint32_t now)
{
    AvocetDevice* device = GetDevice();
    if (!IsRouteMode() || !device)
        return;
    const int32_t engine = device->GetSelectedEngine();
    const int32_t engineSource = EngineSource(engine, GetRouteValue(ROUTE_ENGINE_INPUT));
    const int32_t outputSource = OutputSource(GetRouteValue(ROUTE_OUTPUT));
    // A negative source is kept as 0, because the cast to an unsigned 16-bit value would turn -1
    // into 65535.
    SetRouteValue(ROUTE_ENGINE_SOURCE, static_cast<uint16_t>(std::max(engineSource, 0)));
    SetRouteValue(ROUTE_OUTPUT_SOURCE, static_cast<uint16_t>(std::max(outputSource, 0)));
    device->SetControllerValue(0, engineSource);
    device->SetControllerValue(4, outputSource);
    device->SetControllerValue(5, GetRouteValue(ROUTE_OUTPUT));
    // Both times lie in the future, so the line stays at full brightness and the blink repaints
    // pause for BLINK_DELAY_MS after a change.
    m_blinkStart = m_lastRepaint = now + BLINK_DELAY_MS;
    InvalidateRouteAreas(true);
}

UiColor AvocetUnitRoutingPage::BlinkColor(uint32_t now) const
{
    return AdjustLuminance(CURSOR_COLOR, BlinkLuminance(now, m_blinkStart));
}

UiColor AvocetUnitRoutingPage::MarkerColor()
{
    return m_layout.style == STYLE_OSPREY ? BlinkColor(TickClock::NowMs()) : CURSOR_COLOR;
}

// Gives a triangle wave between 60 and -60 with a period of 1200 ms: 60 at 0 ms, 0 at 300, -60 at
// 600 and back to 60 at 1200.
int32_t AvocetUnitRoutingPage::BlinkLuminance(uint32_t now, uint32_t blinkStart)
{
    // The signed difference makes a start in the future negative, and it stays right when the tick
    // counter wraps between the two times.
    const int32_t since = static_cast<int32_t>(now - blinkStart);
    if (since <= 0)
        return 60;
    return std::abs(120 - (since / 5) % 240) - 60;
}

// Labels and channels exclude each other: turning labels on hides the channels in the I/O blocks
// and in the engine blocks in use. The button is found by id among the children, so its latch
// follows the mode even when the call doesn't come from a click.
void AvocetUnitRoutingPage::SetLabelsMode(bool on)
{
    m_labelsMode = on;
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (auto* button = dynamic_cast<ButtonBall*>(GetChild(i)); button && button->GetId() == ID_LABELS)
            button->SetSelected(on);
    m_inputBlock.ShowChannels(!on);
    m_outputBlock.ShowChannels(!on);
    for (int32_t n = 0; n < m_engines; ++n)
        m_blocks[static_cast<size_t>(n)].ShowChannels(!on);
}

// Engine, route, labels and output buttons are consumed here with true. Page activation, parameter
// changes and unknown ids also go on to the base handler.
bool AvocetUnitRoutingPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AvocetDevice* device = GetDevice();
    // Sets the selected look of the child buttons with the given id; it doesn't change the mode
    // behind them.
    auto latch = [this](int32_t id, bool on) {
        for (size_t i = 0; i < GetChildCount(); ++i)
            if (auto* button = dynamic_cast<ButtonBall*>(GetChild(i)); button && button->GetId() == id)
                button->SetSelected(on);
    };
    if (code == NOTIFY_PAGE_ACTIVE) {
        // Leaving the page ends route mode and the output highlight and releases both buttons. The
        // labels mode is kept.
        if (argument == 0) {
            ShowEngineRoute(false);
            m_outputHighlight = false;
            latch(ID_ROUTE, false);
            latch(ID_OUTPUT, false);
        } else {
            // While the page is hidden the title, buttons and lock may have become outdated, so
            // all are refreshed on entry.
            UpdateTitle();
            UpdateEngineButtons();
            ShowEngineRoute(IsRouteMode());
            UpdateRouteFaders(TickClock::NowMs());
            UpdateGpiLock();
        }
    } else if (code == NOTIFY_ACTIVATED && sender && device) {
        const int32_t id = sender->GetId();
        // The type check keeps another control whose id falls in this range from being taken for
        // an engine button.
        if (id >= 1000 && id < 1000 + m_engines && dynamic_cast<AvocetRouteEngineButton*>(sender)) {
            const int32_t engine = id - 1000;
            if (engine != device->GetSelectedEngine()) {
                // Choosing another engine moves the emphasis back to its inputs, so the output
                // button is released too. A click on the selected engine changes nothing.
                m_outputHighlight = false;
                latch(ID_OUTPUT, false);
                // Invalidated before and after the switch, so that both the old and the new marker
                // positions are repainted.
                InvalidateSelection();
                device->SelectEngine(engine);
                InvalidateSelection();
                UpdateEngineButtons();
                UpdateRouteFaders(TickClock::NowMs());
                InvalidateRouteAreas(true);
            }
            return true;
        }
        switch (id) {
        case ID_ROUTE:
            InvalidateSelection();
            // The mode is flipped first, because UpdateRouteFaders returns early unless route mode
            // is on; the button then takes the resulting state.
            ShowEngineRoute(!IsRouteMode());
            UpdateRouteFaders(TickClock::NowMs());
            InvalidateSelection();
            InvalidateRouteAreas(true);
            latch(ID_ROUTE, IsRouteMode());
            return true;
        case ID_LABELS:
            SetLabelsMode(!m_labelsMode);
            return true;
        case ID_OUTPUT:
            m_outputHighlight = !m_outputHighlight;
            InvalidateSelection();
            InvalidateRouteAreas(true);
            latch(ID_OUTPUT, m_outputHighlight);
            return true;
        default:
            break;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The page owns the scene link, so a change reported with the page itself as sender
        // rechecks the GPI lock.
        UpdateGpiLock();
    }
    return UiBall::Notify(code, sender, argument);
}

// Reads the sources of both cursors from the stored routes again and reports which ones differ
// from the held values. The comparison must come before the new values are stored, or both flags
// would always be false.
void AvocetUnitRoutingPage::ReadSelectedSources(bool& engineChanged, bool& outputChanged)
{
    AvocetDevice* device = GetDevice();
    const int32_t engine = device ? device->GetSelectedEngine() : 0;
    const int32_t engineSource = std::max(EngineSource(engine, GetRouteValue(ROUTE_ENGINE_INPUT)), 0);
    const int32_t outputSource = std::max(OutputSource(GetRouteValue(ROUTE_OUTPUT)), 0);
    engineChanged = engineSource != GetRouteValue(ROUTE_ENGINE_SOURCE);
    outputChanged = outputSource != GetRouteValue(ROUTE_OUTPUT_SOURCE);
    SetRouteValue(ROUTE_ENGINE_SOURCE, static_cast<uint16_t>(engineSource));
    SetRouteValue(ROUTE_OUTPUT_SOURCE, static_cast<uint16_t>(outputSource));
}

bool AvocetUnitRoutingPage::Tick(uint32_t count, uint32_t now)
{
    AvocetDevice* device = GetDevice();
    AvocetUnitBall* unit = UnitOf(device);
    // Polls the unit's counters. A scene change only renews the title, a routing change repaints
    // the route areas, and engine or label changes repaint the whole page.
    if (unit) {
        if (unit->GetEngineChangeStamp(SCENE_TYPE) != m_sceneStamp) {
            m_sceneStamp = unit->GetEngineChangeStamp(SCENE_TYPE);
            UpdateTitle();
        }
        bool redraw = false;
        for (int32_t n = 0; n < m_engines; ++n) {
            const uint32_t stamp = unit->GetEngineChangeStamp(static_cast<uint8_t>(3 + n));
            // Uses |= so that an unchanged engine later in the loop doesn't clear the request of
            // an earlier one. Each stamp is stored at once, so a change triggers one repaint.
            redraw |= stamp != m_engineStamps[static_cast<size_t>(n)];
            m_engineStamps[static_cast<size_t>(n)] = stamp;
            AlgoBall* editor = unit->GetEditor(n);
            // The editor's channel set count is watched as well; an engine without an editor
            // counts as 0.
            const int32_t names = editor ? editor->m_ChannelSetCount : 0;
            redraw |= names != m_channelStamps[static_cast<size_t>(n)];
            m_channelStamps[static_cast<size_t>(n)] = names;
        }
        if (unit->GetRoutingCount() != m_routingCount) {
            m_routingCount = unit->GetRoutingCount();
            bool engineChanged = false, outputChanged = false;
            ReadSelectedSources(engineChanged, outputChanged);
            // The held values are renewed in any mode, but controllers are sent a new position
            // only in route mode and only if the source differs.
            if (IsRouteMode() && engineChanged)
                device->SetControllerValue(0, GetRouteValue(ROUTE_ENGINE_SOURCE));
            if (IsRouteMode() && outputChanged)
                device->SetControllerValue(4, GetRouteValue(ROUTE_OUTPUT_SOURCE));
            InvalidateRouteAreas(true);
        }
        if (unit->GetLabelCount() != m_labelCount) {
            m_labelCount = unit->GetLabelCount();
            redraw = true;
        }
        if (redraw)
            Invalidate();
    }
    SyncBaseTask* task = device ? device->GetSyncTask() : nullptr;
    // Faders 1 and 5 move the engine input and output cursors; faders 0 and 4 choose the source at
    // those cursors and write it to the routing parameters.
    if (IsRouteMode() && task) {
        const int32_t engine = device->GetSelectedEngine();
        int32_t value = 0;
        bool moved = false;
        if (task->GetFaderValue(1, value)) {
            // The marker is invalidated at the old cursor, then again at the new one.
            InvalidateSelection();
            SetRouteValue(ROUTE_ENGINE_INPUT, static_cast<uint16_t>(std::clamp(value, 0, RouteFaderMaximum(1))));
            InvalidateSelection();
            const int32_t source = std::max(EngineSource(engine, GetRouteValue(ROUTE_ENGINE_INPUT)), 0);
            SetRouteValue(ROUTE_ENGINE_SOURCE, static_cast<uint16_t>(source));
            // The source fader follows the cursor and takes the position of the route stored for
            // the newly chosen input.
            device->SetControllerValue(0, source);
            moved = true;
        }
        if (task->GetFaderValue(4, value)) {
            const int32_t source = std::clamp(value, 0, RouteFaderMaximum(4));
            SetRouteValue(ROUTE_OUTPUT_SOURCE, static_cast<uint16_t>(source));
            // Faders work in display indices, so the source is converted with UnmapRouteIndex
            // before it is stored as a parameter.
            device->ChangeParamValue(ROUTING_TYPE, ROUTING_GROUP,
                                     m_layout.ids.outputRouteFirst + GetRouteValue(ROUTE_OUTPUT),
                                     UnmapRouteIndex(source));
            moved = true;
        }
        // Handled after fader 1, so when both move in one tick the source is stored for the newly
        // chosen input.
        if (task->GetFaderValue(0, value)) {
            const int32_t source = std::clamp(value, 0, RouteFaderMaximum(0));
            SetRouteValue(ROUTE_ENGINE_SOURCE, static_cast<uint16_t>(source));
            device->ChangeParamValue(ROUTING_TYPE, ROUTING_GROUP,
                                     m_layout.ids.engineRouteFirst + 8 * engine + GetRouteValue(ROUTE_ENGINE_INPUT),
                                     UnmapRouteIndex(source));
            moved = true;
        }
        if (task->GetFaderValue(5, value)) {
            InvalidateSelection();
            SetRouteValue(ROUTE_OUTPUT, static_cast<uint16_t>(std::clamp(value, 0, RouteFaderMaximum(5))));
            InvalidateSelection();
            // The source is read from the stored route of the new output, with a negative result
            // held as 0, and then sent to controller 4.
            const int32_t source = std::max(OutputSource(GetRouteValue(ROUTE_OUTPUT)), 0);
            SetRouteValue(ROUTE_OUTPUT_SOURCE, static_cast<uint16_t>(source));
            device->SetControllerValue(4, source);
            moved = true;
        }
        if (moved) {
            m_blinkStart = m_lastRepaint = now + BLINK_DELAY_MS;
            InvalidateRouteAreas(true);
        }
        // Signed on purpose: after a move m_lastRepaint lies in the future, and an unsigned
        // difference would be huge and repaint at once.
        if (static_cast<int32_t>(now - m_lastRepaint) > static_cast<int32_t>(BLINK_FRAME_MS)) {
            m_lastRepaint = now;
            InvalidateRouteAreas(true);
            // Only this style has a blinking marker (see MarkerColor), so the others needn't
            // repaint the selection for each frame.
            if (m_layout.style == STYLE_OSPREY)
                InvalidateSelection();
        }
    }
    return UiBall::Tick(count, now);
}

// Draws an engine input line, an output line or both in one colour with lighter and darker shades.
// A negative input or output skips that side. Routes come in as stored values: IsDrawnRoute
// filters them and MapRouteIndex converts them for drawing.
void AvocetUnitRoutingPage::DrawWith(int32_t x, int32_t y, ImageView& canvas, UiColor main, bool inputThick,
                                bool outputThick, int32_t engine, int32_t input, int32_t inputRoute, int32_t output,
                                int32_t outputRoute)
{
    SetLineColors(main, AdjustLuminance(main, LINE_SHADE), AdjustLuminance(main, -LINE_SHADE));
    if (input >= 0 && IsDrawnRoute(inputRoute))
        DrawEngineInputRoute(x, y, canvas, inputThick, engine, input, MapRouteIndex(inputRoute));
    if (output >= 0 && IsDrawnRoute(outputRoute))
        DrawOutputRoute(x, y, canvas, outputThick, MapRouteIndex(outputRoute), output);
}

// Paints from back to front: connector dots, background lines, the selected engine's and the
// outputs' lines, then the blinking pair under edit. Later lines cover earlier ones, so the order
// of the passes matters.
void AvocetUnitRoutingPage::DrawRoutes(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    AvocetDevice* device = GetDevice();
    if (!theme || !device)
        return;
    // Connector dots: lit where a channel is in use, or where the engine's editor has the channel in its masks.
    const UiColor lit = theme->Color(COLOR_TEXT);
    const UiColor dim = theme->Color(COLOR_BACKGROUND);
    auto dot = [&](Point p, bool on) {
        // A square of 2 + 1 + 2 = 5 pixels centred on the point: x 100 gives edges 98 and 103.
        const UiRect r(p.x - CONNECTOR, p.y - CONNECTOR, p.x + CONNECTOR + 1, p.y + CONNECTOR + 1);
        UiFillRect(x, y, canvas, &r, on ? lit : dim, 255);
    };
    for (int32_t i = 0; i < m_channels; ++i)
        dot(GetInputPoint(i), device->IsChannelEnabled(i));
    for (int32_t i = 0; i < m_channels; ++i)
        dot(GetOutputPoint(i), device->IsChannelEnabled(i));
    for (int32_t n = 0; n < m_engines; ++n) {
        const AlgoBall* editor = device->GetEditor(n);
        const uint32_t inputs = editor ? editor->m_ChannelMask[0] : 0;
        const uint32_t outputs = editor ? editor->m_ChannelMask[1] : 0;
        // Bit c of a mask stands for channel c, so mask 5 lights channels 0 and 2. Without an
        // editor both masks are 0 and all dots are dim.
        for (int32_t c = 0; c < AvocetUnitRouteEngineBlock::CHANNELS; ++c)
            dot(GetEngineInputPoint(n, c), (inputs >> c) & 1u);
        for (int32_t c = 0; c < AvocetUnitRouteEngineBlock::CHANNELS; ++c)
            dot(GetEngineOutputPoint(n, c), (outputs >> c) & 1u);
    }

    const int32_t selected = device->GetSelectedEngine();
    const UiColor plain = theme->Color(COLOR_INSET);
    for (int32_t n = 0; n < m_engines; ++n) {
        if (n == selected)
            continue;
        // The output argument -1 limits the call to the input line; the selected engine is left to
        // the later pass.
        for (int32_t j = 0; j < m_layout.routeInputs; ++j)
            DrawWith(x, y, canvas, plain, false, false, n, j, StoredEngineRoute(n, j), -1, 0);
    }
    for (int32_t i = 0; i < m_channels; ++i)
        DrawWith(x, y, canvas, plain, false, false, 0, -1, 0, i, StoredOutputRoute(i));

    const bool route = IsRouteMode();
    const UiColor face = theme->Color(COLOR_FACE);
    // In route mode the line at the cursor is left out here and drawn blinking at the end. The
    // output highlight decides which side is thick: the inputs when it is off, the outputs when it
    // is on.
    for (int32_t j = 0; j < m_layout.routeInputs; ++j) {
        if (route && j == GetRouteValue(ROUTE_ENGINE_INPUT))
            continue;
        DrawWith(x, y, canvas, face, !m_outputHighlight, false, selected, j, StoredEngineRoute(selected, j), -1, 0);
    }
    for (int32_t i = 0; i < m_channels; ++i) {
        if (route && i == GetRouteValue(ROUTE_OUTPUT))
            continue;
        DrawWith(x, y, canvas, face, false, m_outputHighlight, 0, -1, 0, i, StoredOutputRoute(i));
    }
    if (!route)
        return;
    const UiColor blink = BlinkColor(TickClock::NowMs());
    // Uses the held route values instead of the stored parameters, so the line follows the faders.
    // They are display indices and DrawWith expects stored ones, hence the conversion back.
    DrawWith(x, y, canvas, blink, !m_outputHighlight, m_outputHighlight, selected, GetRouteValue(ROUTE_ENGINE_INPUT),
             UnmapRouteIndex(GetRouteValue(ROUTE_ENGINE_SOURCE)), GetRouteValue(ROUTE_OUTPUT),
             UnmapRouteIndex(GetRouteValue(ROUTE_OUTPUT_SOURCE)));
}
