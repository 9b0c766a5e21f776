/*
 * Draws the routing page, with input and output blocks, up to four engine blocks and the lines
 * that join them, and lets faders edit the routes of the selected engine. Create places the parts
 * and fills m_layout, which RouteGeometry needs for the lines. Notify handles buttons and page
 * activation; Tick compares change stamps to decide what to repaint and, in Route mode, turns
 * fader moves into grid writes. m_source and m_destination cache the selected channels' routes, so
 * ReadSelectedRoutes has to run after the engine changes or Route mode starts.
 */
#include "mainframe/RoutingPage.h"

#include "comm/sync/FaderAssignment.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoBall.h"
#include "device/DeviceType.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameLamp.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/ParamGroupEngGeneral.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdlib>
#include <string>

namespace {

// The page's layout; W and H are the page's size, engine blocks sit centred.
struct PageLayout {
    static UiRect InputCaption(int32_t, int32_t) { return {20, 0, 120, 26}; }
    static UiRect OutputCaption(int32_t w, int32_t) { return {w - 110, 0, w - 10, 26}; }
    static UiRect RoutingName(int32_t w, int32_t) { return {120, 0, w - 110, 26}; }
    static UiRect InputBlock(int32_t, int32_t) { return {10, 30, 140, 315}; }
    static UiRect OutputBlock(int32_t w, int32_t) { return {w - 130, 30, w, 315}; }
    // Four blocks 88 apart on a tall page; closer (and lower) where the bottom row would cover them.
    static int32_t EngineStep(int32_t h) { return std::min(RouteGeometry::ENGINE_STEP, (h - 90) / 4); }
    // Keeps at least 3 pixels between blocks: a page 400 high has step 77 and height 74, while at
    // the full step of 88 the height stays 80 and the gap is 8.
    static int32_t EngineHeight(int32_t h) { return std::min(RouteGeometry::ENGINE_HEIGHT, EngineStep(h) - 3); }
    // 218 pixels wide, with its centre 5 pixels right of the page's middle. The same rectangle
    // serves the block, its button and InvalidateLines, so a change here moves them together.
    static UiRect EngineBlock(int32_t w, int32_t h, int32_t e)
    {
        const int32_t top = 30 + EngineStep(h) * e;
        return {w / 2 - 104, top, w / 2 + 114, top + EngineHeight(h)};
    }
};
constexpr int32_t BOTTOM_ROW_RISE = 56;          // the bottom row's buttons and the clock warning
constexpr int32_t CLOCK_WARNING_WIDTH = 130;
constexpr int32_t ROUTE_BUTTON_INSET = 112;      // from the page's right edge
constexpr int32_t LABELS_BUTTON_INSET = 56;
constexpr int32_t ENGINE_BUTTON_HALF = 45;     // half the broad skin's face: a button sits centred on its block
// Used as the number's right edge, not as its width: the text runs from x 2 to x 24, ahead of the
// meters at 28.
constexpr int32_t ROW_NUMBER_WIDTH = 24;
constexpr int32_t IO_METER_LEFT = 28;
constexpr int32_t INPUT_METER_WIDTH = 90;
constexpr int32_t OUTPUT_METER_WIDTH = 80;
constexpr int32_t IO_METER_HEIGHT = 10;
constexpr int32_t LAMP_SIZE = 13;
constexpr int32_t LABEL_LEFT = 30;
constexpr int32_t ENGINE_METER_WIDTH = 40;
constexpr int32_t ENGINE_METER_HEIGHT = 6;
constexpr int32_t ENGINE_METER_EDGE = 2;
constexpr int32_t ENGINE_NAME_INSET = 10;
// An engine's module numbers its input meters 0..7 and its output meters 8..15.
constexpr int32_t FIRST_OUTPUT_METER = 8;
constexpr int32_t DOT = 6;
constexpr int32_t LINE_SHADE = 30;
constexpr int32_t NAME_IDS_LAST = 31;
constexpr uint8_t LOCKED_RATE_ID = 36;
constexpr uint8_t CLOCK_MASTER_ID = 34;
constexpr int32_t RATE_NO_LOCK = 0;
constexpr int32_t RATE_48_FALLBACK = 6;
// Poll groups held while the page shows: input, output and engine meters.
constexpr int kPollGroups[] = {3, 4, 5, 6, 7, 8, 0};

// One fader taken over in Route mode and its highest position; the lowest is 0 for each.
struct FaderRange {
    int fader;
    int32_t maximum;
};
// The source fader reaches 40: off at 0, 16 physical inputs, and 8 outputs of each of the other
// three engines. Faders 2 and 3 are taken over as well, with the single position 0, and Tick does
// not read them.
constexpr FaderRange kRouteFaders[] = {
    {RoutingPage::FADER_SOURCE, 40}, {RoutingPage::FADER_INPUT, 7}, {2, 0},
    {3, 0},                          {RoutingPage::FADER_OUTPUT, 7}, {RoutingPage::FADER_DESTINATION, 16},
};

// True when the area to paint lies wholly in r, edges included. The Draw methods use it to leave
// early on small repaints.
bool Inside(const UiRect& area, const UiRect& r)
{
    return area.left >= r.left && area.right <= r.right && area.top >= r.top && area.bottom <= r.bottom;
}

Font* SmallFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_PLAIN_9) : nullptr;
}

UiColor PresentColor(bool present)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return 0;
    return present ? theme->Color(COLOR_TEXT) : theme->Color(COLOR_BACKGROUND_SHADE);
}

}  // namespace

// ---- RouteIOBlock ------------------------------------------------------------------------------

bool RouteIOBlock::Create(bool outputs, const UiRect& rect, RoutingPage* page)
{
    m_page = page;
    m_outputs = outputs;
    // A failed part clears ok but does not stop the rest from being made, so the result tells
    // whether the whole block came up.
    bool ok = PanelBall::Create(rect.left, rect.top, rect.Width(), rect.Height(), COLOR_INSET, BORDER_BOTTOM, page);
    CondorBall* device = page->Device();
    for (int32_t i = 0; i < RouteGeometry::ROWS; ++i) {
        // An empty rectangle at 0,0 gives the row's y inside the block: 13 for row 0 and 253 for
        // row 15. The page's dots use the same formula with the real block, so meters and dots
        // stay level.
        const int32_t rowY = RouteGeometry::RowY(UiRect(0, 0, 0, 0), i);
        const uint8_t meter = static_cast<uint8_t>(i);
        ok &= m_levels[static_cast<size_t>(i)].Create(device, MeterStrip::TYPE_LEVEL, outputs ? 1 : 0, meter, nullptr,
                                                      IO_METER_LEFT, rowY - IO_METER_HEIGHT / 2,
                                                      outputs ? OUTPUT_METER_WIDTH : INPUT_METER_WIDTH,
                                                      IO_METER_HEIGHT, this);
        if (outputs)
            ok &= FrameLamp::Create(m_clips[static_cast<size_t>(i)], device, FrameMeterStore::KIND_CLIP, meter,
                                    FrameLamp::AMBER, rect.Width() - LAMP_SIZE - 3, rowY - LAMP_SIZE / 2, LAMP_SIZE,
                                    LAMP_SIZE, this);
    }
    m_metersVisible = true;
    return ok;
}

// Swaps meters for labels. Draw writes the labels only while the meters are hidden, so the flag
// and the children's visibility have to change together, followed by a repaint of the block.
void RouteIOBlock::SetMetersVisible(bool on)
{
    if (m_metersVisible == on)
        return;
    m_metersVisible = on;
    for (int32_t i = 0; i < RouteGeometry::ROWS; ++i) {
        m_levels[static_cast<size_t>(i)].SetVisible(on);
        if (m_outputs)
            m_clips[static_cast<size_t>(i)].SetVisible(on);
    }
    Invalidate();
}

bool RouteIOBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    CondorBall* device = m_page ? m_page->Device() : nullptr;
    if (!device)
        return drawn;
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    // While meters show, an area from x 28 rightwards holds no number or label, so the repaint of
    // a single meter skips the text.
    if (m_metersVisible && Inside(area, UiRect(IO_METER_LEFT, 0, Width(), Height())))
        return drawn;
    Font* font = SmallFont();
    for (int32_t i = 0; i < RouteGeometry::ROWS; ++i) {
        // The device numbers inputs 0..15 and outputs 16..31: with i = 3 an output row is channel
        // 19.
        const int32_t channel = m_outputs ? RouteGeometry::ROWS + i : i;
        const bool present = device->IsChannelPresent(channel);
        const int32_t rowY = RouteGeometry::RowY(UiRect(0, 0, 0, 0), i);
        const UiRect numberRect(2, rowY - 8, ROW_NUMBER_WIDTH, rowY + 8);
        const std::string number = std::to_string(i + 1);
        UiDrawText(x, y, canvas, number.c_str(), numberRect, TEXT_RIGHT_LINE, PresentColor(present), font, 255);
        if (m_metersVisible)
            continue;
        // The operator's label, else the card's name of a present channel.
        std::string label = device->GetChannelLabel(channel);
        if (label.empty() && present)
            label = device->GetChannelName(channel);
        const UiRect labelRect(LABEL_LEFT, rowY - 8, Width() - 4, rowY + 8);
        UiDrawText(x, y, canvas, label.c_str(), labelRect, TEXT_LEFT_LINE, PresentColor(present), font, 255);
    }
    return drawn;
}

// ---- RouteEngineBlock --------------------------------------------------------------------------

bool RouteEngineBlock::Create(int32_t engine, const UiRect& rect, RoutingPage* page)
{
    m_page = page;
    m_engine = engine;
    bool ok = PanelBall::Create(rect.left, rect.top, rect.Width(), rect.Height(), COLOR_INSET, BORDER_BOTTOM, page);
    CondorBall* device = page->Device();
    m_exists = device && engine < device->GetEngineCount();
    // A missing engine's block stays hidden and gets no meters or lamp; the page then leaves its
    // layout rectangle empty, so no line leads to it.
    if (!m_exists) {
        SetVisible(false);
        return ok;
    }
    // Modules 0 and 1 are the physical inputs and outputs, so E1's meters are in module 2 and E4's
    // in module 5.
    const uint8_t module = static_cast<uint8_t>(engine + 2);
    for (int32_t c = 0; c < RouteGeometry::CHANNELS; ++c) {
        // Top of the meter, centred on the channel's anchor: channel 0 has its anchor at 6 and its
        // meter at 3..9, which leaves 2 pixels before the next one at 11.
        const int32_t rowY = RouteGeometry::EngineRowY(UiRect(0, 0, 0, 0), c) - ENGINE_METER_HEIGHT / 2;
        ok &= m_inputs[static_cast<size_t>(c)].Create(device, MeterStrip::TYPE_LEVEL, module, static_cast<uint8_t>(c),
                                                      nullptr, ENGINE_METER_EDGE, rowY, ENGINE_METER_WIDTH,
                                                      ENGINE_METER_HEIGHT, this);
        ok &= m_outputs[static_cast<size_t>(c)].Create(
            device, MeterStrip::TYPE_LEVEL, module, static_cast<uint8_t>(FIRST_OUTPUT_METER + c), nullptr,
            rect.Width() - ENGINE_METER_EDGE - ENGINE_METER_WIDTH, rowY, ENGINE_METER_WIDTH, ENGINE_METER_HEIGHT, this);
    }
    // Placed just left of the output meters: in a block 218 wide the lamp spans 159..172 and the
    // meters begin at 176.
    ok &= FrameLamp::Create(m_statusLamp, device, FrameMeterStore::KIND_ENGINE_STATUS, static_cast<uint8_t>(engine),
                            FrameLamp::AMBER, rect.Width() - ENGINE_METER_WIDTH - LAMP_SIZE - 6, 2, LAMP_SIZE,
                            LAMP_SIZE, this);
    m_metersVisible = true;
    return ok;
}

void RouteEngineBlock::SetMetersVisible(bool on)
{
    // A missing engine had no meters created, so its block must not reach the loop.
    if (!m_exists || m_metersVisible == on)
        return;
    m_metersVisible = on;
    for (int32_t c = 0; c < RouteGeometry::CHANNELS; ++c) {
        m_inputs[static_cast<size_t>(c)].SetVisible(on);
        m_outputs[static_cast<size_t>(c)].SetVisible(on);
    }
    Invalidate();
}

bool RouteEngineBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    CondorBall* device = m_page ? m_page->Device() : nullptr;
    if (!m_exists || !device)
        return drawn;
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    const int32_t meterRight = ENGINE_METER_EDGE + ENGINE_METER_WIDTH;
    // The area has to lie inside one meter column; one that spans both columns also covers the
    // names between them.
    if (m_metersVisible && (Inside(area, UiRect(0, 0, meterRight, Height())) ||
                            Inside(area, UiRect(Width() - meterRight, 0, Width(), Height()))))
        return drawn;
    AlgoBall* editor = device->GetEditor(m_engine);
    if (!editor)
        return drawn;
    Font* font = SmallFont();
    const UiColor color = PresentColor(true);
    // Beside the meters the names start 46 pixels from either edge; with the meters hidden they
    // move out to 10.
    const int32_t inset = m_metersVisible ? meterRight + 4 : ENGINE_NAME_INSET;
    for (int32_t c = 0; c < RouteGeometry::CHANNELS; ++c) {
        const int32_t rowY = RouteGeometry::EngineRowY(UiRect(0, 0, 0, 0), c);
        // Input and output names share one row, aligned to opposite sides.
        const UiRect row(inset, rowY - 4, Width() - inset, rowY + 4);
        UiDrawText(x, y, canvas, editor->GetInputName(c).c_str(), row, TEXT_LEFT_LINE, color, font, 255);
        UiDrawText(x, y, canvas, editor->GetOutputName(c).c_str(), row, TEXT_RIGHT_LINE, color, font, 255);
    }
    return drawn;
}

// ---- RouteEngineButton -------------------------------------------------------------------------

bool RouteEngineButton::Create(int32_t engine, int32_t x, int32_t y, RoutingPage* page)
{
    m_page = page;
    m_engine = engine;
    // The id carries the engine number, which Notify takes back out of it. No caption is given
    // because Draw writes up to three lines of its own.
    return ButtonBall::Create(RoutingPage::ID_ENGINE_0 + engine, nullptr, x, y, SKIN_BROAD, COLOR_FACE, page);
}

bool RouteEngineButton::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = ButtonBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    CondorBall* device = m_page ? m_page->Device() : nullptr;
    if (!theme || !device)
        return drawn;
    const UiColor color = theme->Color(IsSelected() ? COLOR_ACCENT_TEXT : COLOR_TEXT);
    // The face starts 4 pixels in (ButtonBall's rule).
    const UiRect face(4, 4, 4 + FaceWidth(), 4 + FaceHeight());
    const std::string title = "E" + std::to_string(m_engine + 1);
    Font* bold = theme->GetFont(UiTheme::FONT_BOLD_11);
    Font* small = SmallFont();
    UiDrawText(x, y, canvas, title.c_str(), UiRect(face.left, face.top + 1, face.right, face.top + 14),
               TEXT_CENTRED_LINE, color, bold, 255);
    // Parameter types count the engines from 1, as the change stamps in Tick do.
    const uint8_t type = static_cast<uint8_t>(m_engine + 1);
    const int32_t algorithm = device->GetParamValue(type, 0, ParamGroupEngGeneral::ALGORITHM_ID);
    // Algorithm 0 leaves the button with its number alone.
    if (algorithm == 0)
        return drawn;
    const std::string name = device->GetParamString(type, 0, 0, NAME_IDS_LAST);
    const UiRect nameRect(face.left + 5, face.top + 14, face.right - 5, face.top + 26);
    const UiTextSize size = UiMeasureText(name.c_str(), nameRect, DT_SINGLELINE, small);
    // A name wider than the face less 5 pixels on each side is set from the left, so its beginning
    // stays readable. A negative measured width counts as not fitting.
    const bool fits = size.width >= 0 && size.width <= face.Width() - 10;
    UiDrawText(x, y, canvas, name.c_str(), nameRect, fits ? TEXT_CENTRED_LINE : TEXT_LEFT_LINE, color, small, 255);
    const char* algoName = device->GetAlgorithmName(algorithm);
    UiDrawText(x, y, canvas, algoName ? algoName : "", UiRect(face.left, face.top + 26, face.right, face.top + 38),
               TEXT_CENTRED_LINE, color, small, 255);
    return drawn;
}

// ---- route-info fields -------------------------------------------------------------------------

bool RouteLineField::Create(bool inputSide, RoutingPage* page, UiBall* strip)
{
    m_page = page;
    m_inputSide = inputSide;
    // The field covers the given fader strip and becomes its child; without a strip Create fails.
    const bool ok = strip && UiBall::Create(1, 0, 0, strip->Width(), strip->Height(), 0, false, strip);
    // The field is a member of the page although its parent is the strip, so the strip must not
    // take it for its own and delete it.
    SetOwned(false);
    return ok;
}

bool RouteLineField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    CondorBall* device = m_page ? m_page->Device() : nullptr;
    if (!theme || !device)
        return UiBall::Draw(x, y, canvas);
    UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_FACE), 255);
    const UiColor color = theme->Color(COLOR_TEXT);
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_10);
    const int32_t half = Height() / 2;
    UiDrawText(x, y, canvas, m_inputSide ? "Engine Input" : "Engine Output", UiRect(0, 0, Width(), half),
               TEXT_CENTRED_LINE, color, font, 255);
    // Channel and engine count from 0 and are shown from 1: engine 1 with input channel 3 reads
    // "E2 Input 4".
    const int32_t channel = m_inputSide ? m_page->GetSelectedInput() : m_page->GetSelectedOutput();
    const std::string second = "E" + std::to_string(device->GetSelectedEngine() + 1) +
                               (m_inputSide ? " Input " : " Output ") + std::to_string(channel + 1);
    UiDrawText(x, y, canvas, second.c_str(), UiRect(0, half, Width(), Height()), TEXT_CENTRED_LINE, color, font, 255);
    return UiBall::Draw(x, y, canvas);
}

bool RouteTypeField::Create(bool inputSide, RoutingPage* page, UiBall* strip)
{
    m_page = page;
    m_inputSide = inputSide;
    // Built like RouteLineField, on the strip of the source or destination fader.
    const bool ok = strip && UiBall::Create(1, 0, 0, strip->Width(), strip->Height(), 0, false, strip);
    SetOwned(false);
    return ok;
}

bool RouteTypeField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_page)
        return UiBall::Draw(x, y, canvas);
    UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_FACE), 255);
    const UiColor color = theme->Color(COLOR_TEXT);
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_10);
    const int32_t half = Height() / 2;
    UiDrawText(x, y, canvas, m_inputSide ? "Source" : "Destination", UiRect(0, 0, Width(), half), TEXT_CENTRED_LINE,
               color, font, 255);
    // Takes the page's cached route rather than the grid's, so the text goes with the fader
    // position the page last took or set.
    const int32_t route = m_inputSide ? m_page->GetCachedSource() : m_page->GetCachedDestination();
    UiDrawText(x, y, canvas, RouteGeometry::RouteText(route, m_inputSide).c_str(), UiRect(0, half, Width(), Height()),
               TEXT_CENTRED_LINE, color, font, 255);
    return UiBall::Draw(x, y, canvas);
}

// ---- RoutingPage -------------------------------------------------------------------------------

bool RoutingPage::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent,
                         CondorBall* device)
{
    // Must come first: the blocks fetch the device through the page while they are created, and
    // EngineCount() needs it too.
    m_device = device;
    // The page's size is read after AddPage, because the positions below are worked out from it.
    bool ok = AddPage(id, "Routing", x, y, style, COLOR_FACE, rect, parent);
    const int32_t w = Width();
    const int32_t h = Height();
    UiTheme* theme = UiTheme::Current();
    Font* caption = theme ? theme->GetFont(UiTheme::FONT_BOLD_14) : nullptr;
    auto text = [&](StaticBall& ball, const UiRect& r, const char* s, uint32_t align) {
        return ball.CreateText(r.left, r.top, r.Width(), r.Height(), s, caption, align, COLOR_TEXT, this);
    };
    ok &= text(m_inputCaption, PageLayout::InputCaption(w, h), "Input", TEXT_LEFT_LINE);
    ok &= text(m_outputCaption, PageLayout::OutputCaption(w, h), "Output", TEXT_RIGHT_LINE);
    ok &= text(m_routingName, PageLayout::RoutingName(w, h), "", TEXT_CENTRED_LINE);

    m_layout.inputBlock = PageLayout::InputBlock(w, h);
    m_layout.engineStep = PageLayout::EngineStep(h);
    m_layout.engineHeight = PageLayout::EngineHeight(h);
    m_layout.outputBlock = PageLayout::OutputBlock(w, h);
    ok &= m_inputBlock.Create(false, m_layout.inputBlock, this);
    for (int32_t e = 0; e < RouteGeometry::ENGINES; ++e) {
        const UiRect r = PageLayout::EngineBlock(w, h, e);
        ok &= m_engineBlocks[static_cast<size_t>(e)].Create(e, r, this);
        // Rectangles of missing engines keep zero width, the mark by which RouteGeometry and Draw
        // pass them over.
        if (m_engineBlocks[static_cast<size_t>(e)].Exists())
            m_layout.engineBlocks[static_cast<size_t>(e)] = r;
    }
    ok &= m_outputBlock.Create(true, m_layout.outputBlock, this);

    ParamGroupBase* sysGeneral = device->GetParamGroup(CondorBall::SYSTEM, 0);
    ok &= m_clockWarning.CreateDisabled(sysGeneral ? sysGeneral->GetParam(LOCKED_RATE_ID) : nullptr, 10,
                                        h - BOTTOM_ROW_RISE, CLOCK_WARNING_WIDTH, this);
    // Each engine's button centred on its own block, between its channel labels, one pixel below the block's top.
    for (int32_t e = 0; e < EngineCount(); ++e) {
        // On a page 800 wide the block runs from 296 to 514, its centre is 405 and the button
        // starts at 360. The button is the page's child, not the block's, so these are page
        // coordinates.
        const UiRect block = PageLayout::EngineBlock(w, h, e);
        ok &= m_engineButtons[static_cast<size_t>(e)].Create(e, (block.left + block.right) / 2 - ENGINE_BUTTON_HALF,
                                                             block.top + 1, this);
    }
    ok &= m_routeButton.Create(ID_ROUTE, "Route", w - ROUTE_BUTTON_INSET, h - BOTTOM_ROW_RISE, SKIN_NORMAL,
                               COLOR_FACE, this);
    ok &= m_labelsButton.Create(ID_LABELS, "Labels", w - LABELS_BUTTON_INSET, h - BOTTOM_ROW_RISE, SKIN_NORMAL,
                                COLOR_FACE, this);
    // The info fields are children of the device's fader strips, not of the page, so hiding the
    // page does not take them along; SetRouteMode shows and hides them.
    ok &= m_inputLine.Create(true, this, device->GetFaderField(FADER_INPUT));
    ok &= m_inputType.Create(true, this, device->GetFaderField(FADER_SOURCE));
    ok &= m_outputLine.Create(false, this, device->GetFaderField(FADER_OUTPUT));
    ok &= m_outputType.Create(false, this, device->GetFaderField(FADER_DESTINATION));
    UpdateRoutingName();
    // A missing part is logged and reported by the result, but the parts already made stay.
    if (!ok)
        SysLog::Write("ERROR: RoutingPage::Create(): a part of the routing page could not be made");
    return ok;
}

// Capped at four because it bounds the loops over the per-engine arrays; 0 without a device, which
// makes those loops do nothing.
int32_t RoutingPage::EngineCount() const
{
    return m_device ? std::min<int32_t>(m_device->GetEngineCount(), RouteGeometry::ENGINES) : 0;
}

// 0 and 1 are the input side's channel and route, 2 and 3 the output side's; any other number also
// gives the last field.
UiBall& RoutingPage::GetRouteInfo(int n)
{
    switch (n) {
    case 0:
        return m_inputLine;
    case 1:
        return m_inputType;
    case 2:
        return m_outputLine;
    default:
        return m_outputType;
    }
}

// Reads one cell of the routing grid, a source or a destination depending on the id. Without a
// device it gives 0, which is off.
int32_t RoutingPage::Grid(int32_t id) const
{
    return m_device ? m_device->GetParamValue(GRID_TYPE, GRID_GROUP, id) : 0;
}

void RoutingPage::UpdateRoutingName()
{
    if (m_device)
        m_routingName.SetText(m_device->GetParamString(GRID_TYPE, 0, 0, NAME_IDS_LAST).c_str(), true);
}

void RoutingPage::UpdateEngineButtons()
{
    for (int32_t e = 0; e < EngineCount(); ++e)
        m_engineButtons[static_cast<size_t>(e)].SetSelected(m_device && e == m_device->GetSelectedEngine());
}

// No lock is tested first and gives red. The fallback rate, or master 0 on a Kite or Merlin, gives
// amber; otherwise the indicator takes the inset colour. Tick calls this each time, so a repaint
// is asked for only when the colour differs.
void RoutingPage::UpdateClockWarning()
{
    if (!m_device)
        return;
    const int32_t rate = m_device->GetParamValue(CondorBall::SYSTEM, 0, LOCKED_RATE_ID);
    const int32_t master = m_device->GetParamValue(CondorBall::SYSTEM, 0, CLOCK_MASTER_ID);
    UiColor color;
    if (rate == RATE_NO_LOCK)
        color = CLOCK_RED;
    else if (rate == RATE_48_FALLBACK || (m_device->IsKiteOrMerlin() && master == 0))
        color = CLOCK_AMBER;
    else
        color = UiTheme::Current() ? UiTheme::Current()->Color(COLOR_INSET) : 0;
    if (m_clockWarning.m_indicatorColor != color) {
        m_clockWarning.m_indicatorColor = color;
        m_clockWarning.Invalidate();
    }
}

// The flag pairs the requests: repeated calls with the same value send nothing, so each poll group
// is asked for once on showing and given back once on hiding.
void RoutingPage::SetPolling(bool on)
{
    if (m_polling == on)
        return;
    m_polling = on;
    if (SyncTask* task = m_device ? m_device->GetFrameTask() : nullptr)
        for (int group : kPollGroups)
            task->RequestPolling(group, on);
}

// Takes over or releases the six faders and shows or hides the info fields. It leaves m_routeMode
// alone, so callers set that flag themselves, and Tick can call it off and on to lay the overrides
// afresh.
void RoutingPage::SetRouteMode(bool on)
{
    if (!m_device)
        return;
    UiBall* info[] = {&m_inputLine, &m_inputType, &m_outputLine, &m_outputType};
    if (!on) {
        for (UiBall* field : info)
            field->SetVisible(false);
        for (const FaderRange& f : kRouteFaders)
            m_device->SetFaderOverride(f.fader, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
        return;
    }
    for (const FaderRange& f : kRouteFaders) {
        FaderAssignment assignment;
        // The six faders share this address, so Tick tells them apart by fader number, not by
        // parameter.
        assignment.address = ParamAddress{255, 255, -1};
        assignment.minimum = 0;
        assignment.maximum = f.maximum;
        m_device->SetFaderOverride(f.fader, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    }
    // Sets the two channel faders alone; the source and destination faders depend on the grid and
    // are placed by ReadSelectedRoutes.
    m_device->SetControllerValue(FADER_INPUT, m_selectedInput);
    m_device->SetControllerValue(FADER_OUTPUT, m_selectedOutput);
    for (UiBall* field : info)
        field->SetVisible(true);
}

// Loads the two routes of the selected channels, moves their faders there and restarts the
// highlight. It does nothing outside Route mode, so m_routeMode has to be set before the call;
// repainting the lines is left to the caller.
void RoutingPage::ReadSelectedRoutes(uint32_t now)
{
    if (!m_routeMode || !m_device)
        return;
    const int32_t cur = m_device->GetSelectedEngine();
    // A cell is 8 per engine plus the channel: engine 2, input 3 is cell 19, and the destinations
    // follow the same count from DESTINATION_BASE.
    m_source = Grid(RouteGeometry::CHANNELS * cur + m_selectedInput);
    m_destination = Grid(DESTINATION_BASE + RouteGeometry::CHANNELS * cur + m_selectedOutput);
    m_device->SetControllerValue(FADER_SOURCE, RouteGeometry::ToSourceIndex(m_source, cur));
    m_device->SetControllerValue(FADER_DESTINATION, RouteGeometry::ToDestinationIndex(m_destination));
    // Set in the future: until then PulseOffset holds the line at its brightest, and Tick's timed
    // repaint waits too.
    m_highlightTime = now + HIGHLIGHT_MS;
    m_overlayTime = m_highlightTime;
    RedrawInfo(true);
    RedrawInfo(false);
}

void RoutingPage::RedrawInfo(bool inputSide)
{
    if (inputSide) {
        m_inputLine.Invalidate();
        m_inputType.Invalidate();
    } else {
        m_outputLine.Invalidate();
        m_outputType.Invalidate();
    }
}

// Asks for the two strips beside the engine blocks and the gaps above and below those blocks, not
// for the whole page, so a pulsing line does not repaint the inside of the blocks each time.
void RoutingPage::InvalidateLines()
{
    if (!IsVisible())
        return;
    const int32_t top = m_layout.inputBlock.top - 8;
    const int32_t bottom = m_layout.inputBlock.bottom;
    const UiRect first = PageLayout::EngineBlock(Width(), Height(), 0);
    // The 4 pixels taken from each block hold the part of the dots that lies on it: a dot centred
    // at right - 1 starts at right - 4.
    UiRect left(m_layout.inputBlock.right - 4, top, first.left + 4, bottom);
    UiRect right(first.right - 4, top, m_layout.outputBlock.left + 4, bottom);
    Invalidate(&left);
    Invalidate(&right);
    // Five gaps for four blocks: with the first top at 30 and step 88 they start at 22, 110, 198,
    // 286 and 374, so a crossing at 201 falls in the third.
    for (int32_t e = 0; e <= RouteGeometry::ENGINES; ++e) {
        const int32_t gapTop = first.top + m_layout.engineStep * e - 8;
        UiRect gap(first.left, gapTop, first.right, gapTop + 8);
        Invalidate(&gap);
    }
}

// Callers run this before and after a change of selection, so that both the old and the new marked
// line are repainted.
void RoutingPage::InvalidateMarkers()
{
    InvalidateLines();
}

// Labels and meters exclude each other: turning one on hides the other in the blocks. A missing
// engine's block ignores the call.
void RoutingPage::SetLabels(bool on)
{
    m_labels = on;
    m_labelsButton.SetSelected(on);
    m_inputBlock.SetMetersVisible(!on);
    m_outputBlock.SetMetersVisible(!on);
    for (RouteEngineBlock& block : m_engineBlocks)
        block.SetMetersVisible(!on);
}

// Changes the engine between two repaint requests, then reads the routes, as ReadSelectedRoutes
// looks up the engine from the device. Choosing the engine already selected does nothing.
void RoutingPage::SelectEngine(int32_t engine, uint32_t now)
{
    if (!m_device || engine == m_device->GetSelectedEngine())
        return;
    InvalidateMarkers();
    m_device->SetSelectedEngine(engine);
    InvalidateMarkers();
    if (m_routeMode) {
        RedrawInfo(true);
        RedrawInfo(false);
    }
    UpdateEngineButtons();
    ReadSelectedRoutes(now);
    InvalidateLines();
}

bool RoutingPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const uint32_t now = TickClock::NowMs();
    // Its own activation and the showing or hiding of an ancestor (the device ball) alike.
    if (code == NOTIFY_PAGE_ACTIVE && m_device) {
        if (argument) {
            SetPolling(true);
            UpdateRoutingName();
            UpdateEngineButtons();
            UpdateClockWarning();
            // The overrides are laid before ReadSelectedRoutes places the route faders, since
            // those positions count in the overrides' ranges.
            SetRouteMode(m_routeMode);
            ReadSelectedRoutes(now);
        } else {
            // Leaving gives back the polling and the faders and clears the mode, so the page comes
            // back with Route mode off.
            SetPolling(false);
            SetRouteMode(false);
            m_routeMode = false;
            m_routeButton.SetSelected(false);
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == &m_clockWarning) {
        UpdateClockWarning();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // The id is checked against the range before it serves as an index, and the address then
        // confirms that the sender is this page's button and not another ball with the same id.
        if (id >= ID_ENGINE_0 && id < ID_ENGINE_0 + EngineCount() &&
            sender == &m_engineButtons[static_cast<size_t>(id - ID_ENGINE_0)]) {
            SelectEngine(id - ID_ENGINE_0, now);
            return true;
        }
        if (sender == &m_routeButton) {
            InvalidateMarkers();
            // The flag changes first because ReadSelectedRoutes tests it: on entry that call loads
            // the routes, on leaving it returns at once.
            m_routeMode = !m_routeMode;
            SetRouteMode(m_routeMode);
            ReadSelectedRoutes(now);
            InvalidateLines();
            m_routeButton.SetSelected(m_routeMode);
            return true;
        }
        if (sender == &m_labelsButton) {
            SetLabels(!m_labels);
            return true;
        }
    }
    // Activation and parameter changes also go on to the base class; a handled button returns
    // early.
    return FlipPageBall::Notify(code, sender, argument);
}

bool RoutingPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (!m_device)
        return FlipPageBall::Tick(count, now);
    // Stamp 0 tells of a scene change, which may bring a new routing name. In Route mode the
    // overrides are laid again, and with them the channel faders' positions.
    if (m_device->GetEngineChangeStamp(0) != m_sceneStamp) {
        m_sceneStamp = m_device->GetEngineChangeStamp(0);
        UpdateRoutingName();
        if (m_routeMode) {
            SetRouteMode(false);
            SetRouteMode(true);
        }
    }
    // Checked each tick as well as on notification, since the clock master also decides the colour
    // and the warning field is bound to the locked rate alone.
    UpdateClockWarning();
    bool redraw = false;
    for (int32_t e = 0; e < EngineCount(); ++e) {
        // Stamp 0 belongs to the scene, so engine e has stamp e + 1. A change can alter the name
        // and algorithm on the engine's button, hence the full repaint.
        const uint32_t stamp = m_device->GetEngineChangeStamp(static_cast<uint8_t>(e + 1));
        if (stamp != m_engineStamps[static_cast<size_t>(e)]) {
            m_engineStamps[static_cast<size_t>(e)] = stamp;
            redraw = true;
        }
    }
    // The grid can change without this page's faders. Comparing with the cached routes keeps the
    // page from answering its own writes: those already match the cache, so the fader is not set
    // again while it is being moved.
    if (m_device->GetRoutingStamp() != m_routingStamp) {
        m_routingStamp = m_device->GetRoutingStamp();
        if (m_routeMode) {
            const int32_t cur = m_device->GetSelectedEngine();
            const int32_t source = Grid(RouteGeometry::CHANNELS * cur + m_selectedInput);
            const int32_t destination = Grid(DESTINATION_BASE + RouteGeometry::CHANNELS * cur + m_selectedOutput);
            if (source != m_source) {
                m_source = source;
                m_device->SetControllerValue(FADER_SOURCE, RouteGeometry::ToSourceIndex(source, cur));
                RedrawInfo(true);
            }
            if (destination != m_destination) {
                m_destination = destination;
                m_device->SetControllerValue(FADER_DESTINATION, RouteGeometry::ToDestinationIndex(destination));
                RedrawInfo(false);
            }
        }
        InvalidateLines();
    }
    if (m_device->GetIoStamp() != m_ioStamp) {
        m_ioStamp = m_device->GetIoStamp();
        redraw = true;
    }
    for (int32_t e = 0; e < EngineCount(); ++e) {
        AlgoBall* editor = m_device->GetEditor(e);
        // A missing editor counts as 0 here and in Draw, which records the same numbers; the two
        // have to agree, or the page would ask for a repaint each tick.
        const int32_t channels = editor ? editor->m_ChannelSetCount : 0;
        if (channels != m_channelStamps[static_cast<size_t>(e)]) {
            m_channelStamps[static_cast<size_t>(e)] = channels;
            redraw = true;
        }
    }
    // Several changes in one tick end in a single request.
    if (redraw)
        Invalidate();

    SyncBaseTask* task = m_device->GetSyncTask();
    // The channel faders are handled before the route faders, so that a route moved in the same
    // tick is written to the newly selected channel.
    if (m_routeMode && task) {
        const int32_t cur = m_device->GetSelectedEngine();
        int32_t value = 0;
        if (task->GetFaderValue(FADER_INPUT, value)) {
            InvalidateMarkers();
            // The value becomes a channel index into the grid, so it is held to 0..7 whatever the
            // fader sends.
            m_selectedInput = std::clamp<int32_t>(value, 0, RouteGeometry::CHANNELS - 1);
            InvalidateMarkers();
            // The new channel has its own route, so the cache is reloaded and the source fader
            // moves to that route's position.
            m_source = Grid(RouteGeometry::CHANNELS * cur + m_selectedInput);
            m_device->SetControllerValue(FADER_SOURCE, RouteGeometry::ToSourceIndex(m_source, cur));
            RedrawInfo(true);
        }
        if (task->GetFaderValue(FADER_OUTPUT, value)) {
            InvalidateMarkers();
            m_selectedOutput = std::clamp<int32_t>(value, 0, RouteGeometry::CHANNELS - 1);
            InvalidateMarkers();
            m_destination = Grid(DESTINATION_BASE + RouteGeometry::CHANNELS * cur + m_selectedOutput);
            m_device->SetControllerValue(FADER_DESTINATION, RouteGeometry::ToDestinationIndex(m_destination));
            RedrawInfo(false);
        }
        if (task->GetFaderValue(FADER_SOURCE, value)) {
            // With engine 0 selected, position 17 gives route 32, E2's output 1. The cache is set
            // along with the grid, so the comparison above finds no difference later.
            m_source = RouteGeometry::FromSourceIndex(value, cur);
            m_device->ChangeParamValue(GRID_TYPE, GRID_GROUP, RouteGeometry::CHANNELS * cur + m_selectedInput, m_source);
            RedrawInfo(true);
        }
        if (task->GetFaderValue(FADER_DESTINATION, value)) {
            // Position 1 gives route 56, physical output 1, and 0 is off. This fader cannot point
            // at another engine, though the grid can hold such a route.
            m_destination = RouteGeometry::FromDestinationIndex(value);
            m_device->ChangeParamValue(GRID_TYPE, GRID_GROUP,
                                       DESTINATION_BASE + RouteGeometry::CHANNELS * cur + m_selectedOutput,
                                       m_destination);
            RedrawInfo(false);
            InvalidateLines();
            m_highlightTime = now + HIGHLIGHT_MS;
        }
        // Compared as signed numbers because m_overlayTime may lie ahead: 500 ms in the future
        // gives -500 and waits, where an unsigned difference would be huge and repaint at once.
        if (static_cast<int32_t>(now - m_overlayTime) >= static_cast<int32_t>(PULSE_MS)) {
            m_overlayTime = now;
            InvalidateLines();
        }
    }
    return FlipPageBall::Tick(count, now);
}

// A triangle wave for the luminance with a period of 1200 ms: 60 at 0 ms, 0 at 300, -60 at 600, 0
// at 900 and 60 again at 1200. Before the highlight time it stays at 60, so the pulse begins
// without a jump.
int32_t RoutingPage::PulseOffset(uint32_t now, uint32_t highlightTime)
{
    const int32_t since = static_cast<int32_t>(now - highlightTime);
    if (since < 0)
        return 60;
    return std::abs(120 - (since / 5) % 240) - 60;
}

// Paints each segment between neighbouring corners; fewer than two points draw nothing. A thin
// line is 1 pixel wide; a thick one has three strips, lighter at the top or left and darker at the
// bottom or right.
void RoutingPage::DrawLine(int32_t x, int32_t y, ImageView& canvas, const RouteGeometry::Line& line, UiColor color,
                           bool thick)
{
    const UiColor light = AdjustLuminance(color, LINE_SHADE);
    const UiColor dark = AdjustLuminance(color, -LINE_SHADE);
    for (int32_t i = 0; i + 1 < line.count; ++i) {
        // Segments may run leftwards or upwards, so the ends are sorted to give rectangles with
        // positive size.
        const int32_t x0 = std::min(line.x[static_cast<size_t>(i)], line.x[static_cast<size_t>(i + 1)]);
        const int32_t x1 = std::max(line.x[static_cast<size_t>(i)], line.x[static_cast<size_t>(i + 1)]);
        const int32_t y0 = std::min(line.y[static_cast<size_t>(i)], line.y[static_cast<size_t>(i + 1)]);
        const int32_t y1 = std::max(line.y[static_cast<size_t>(i)], line.y[static_cast<size_t>(i + 1)]);
        const bool horizontal = y0 == y1;
        if (!thick) {
            // Right and bottom edges are exclusive: the added 1 includes the last pixel and gives
            // the segment its width.
            const UiRect r(x0, y0, x1 + 1, y1 + 1);
            UiFillRect(x, y, canvas, &r, color, 255);
            continue;
        }
        // Both ends reach 1 pixel further than the corner points, so that the strips of a
        // horizontal and a vertical segment meet without a notch.
        if (horizontal) {
            const UiRect top(x0 - 1, y0 - 1, x1 + 2, y0);
            const UiRect mid(x0 - 1, y0, x1 + 2, y0 + 1);
            const UiRect bottom(x0 - 1, y0 + 1, x1 + 2, y0 + 2);
            UiFillRect(x, y, canvas, &top, light, 255);
            UiFillRect(x, y, canvas, &mid, color, 255);
            UiFillRect(x, y, canvas, &bottom, dark, 255);
        } else {
            const UiRect left(x0 - 1, y0 - 1, x0, y1 + 2);
            const UiRect mid(x0, y0 - 1, x0 + 1, y1 + 2);
            const UiRect right(x0 + 1, y0 - 1, x0 + 2, y1 + 2);
            UiFillRect(x, y, canvas, &left, light, 255);
            UiFillRect(x, y, canvas, &mid, color, 255);
            UiFillRect(x, y, canvas, &right, dark, 255);
        }
    }
}

void RoutingPage::DrawDot(int32_t x, int32_t y, ImageView& canvas, int32_t cx, int32_t cy, UiColor color)
{
    // Six pixels square, from cx - 3 to cx + 2, and the same vertically. InvalidateLines reckons
    // with this reach.
    const UiRect r(cx - DOT / 2, cy - DOT / 2, cx + DOT / 2, cy + DOT / 2);
    UiFillRect(x, y, canvas, &r, color, 255);
}

bool RoutingPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (m_device) {
        m_routingStamp = m_device->GetRoutingStamp();
        // Notes the counts this paint shows, so Tick does not ask for the same repaint again.
        for (int32_t e = 0; e < EngineCount(); ++e) {
            AlgoBall* editor = m_device->GetEditor(e);
            m_channelStamps[static_cast<size_t>(e)] = editor ? editor->m_ChannelSetCount : 0;
        }
    }
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_device)
        return drawn;
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    // Lines run outside the blocks, so a paint that stays inside one block, such as a meter's,
    // ends here before the grid is read.
    if (Inside(area, m_layout.inputBlock) || Inside(area, m_layout.outputBlock))
        return drawn;
    for (const UiRect& block : m_layout.engineBlocks)
        if (block.Width() > 0 && Inside(area, block))
            return drawn;

    const UiColor present = theme->Color(COLOR_ACCENT_TEXT);
    const UiColor absent = theme->Color(COLOR_BACKGROUND);
    for (int32_t i = 0; i < RouteGeometry::ROWS; ++i) {
        DrawDot(x, y, canvas, m_layout.inputBlock.right - 1, RouteGeometry::RowY(m_layout.inputBlock, i),
                m_device->IsChannelPresent(i) ? present : absent);
        DrawDot(x, y, canvas, m_layout.outputBlock.left, RouteGeometry::RowY(m_layout.outputBlock, i),
                m_device->IsChannelPresent(RouteGeometry::ROWS + i) ? present : absent);
    }
    for (int32_t e = 0; e < EngineCount(); ++e) {
        const UiRect& block = m_layout.engineBlocks[static_cast<size_t>(e)];
        AlgoBall* editor = m_device->GetEditor(e);
        for (int32_t c = 0; c < RouteGeometry::CHANNELS; ++c) {
            const int32_t rowY = RouteGeometry::EngineRowY(block, c);
            // The shift binds before the mask: bit c of word 0 stands for input c, bit c of word 1
            // for output c. A word of 5 marks channels 0 and 2 as present. Without an editor the
            // dots take the absent colour.
            const bool in = editor && (editor->m_ChannelMask[0] >> c & 1) != 0;
            const bool out = editor && (editor->m_ChannelMask[1] >> c & 1) != 0;
            DrawDot(x, y, canvas, block.left, rowY, in ? present : absent);
            DrawDot(x, y, canvas, block.right - 1, rowY, out ? present : absent);
        }
    }

    const int32_t cur = m_device->GetSelectedEngine();
    RouteGeometry::Line line;
    // Goes through one engine's 8 sources and 8 destinations. The Line is shared between the
    // calls, which works because it is drawn only after a true result, when it has just been
    // refilled.
    auto drawEngine = [&](int32_t e, UiColor color, bool thick, bool skipSelected) {
        for (int32_t c = 0; c < RouteGeometry::CHANNELS; ++c) {
            const bool skipSource = skipSelected && c == m_selectedInput;
            const bool skipDestination = skipSelected && c == m_selectedOutput;
            if (!skipSource && RouteGeometry::SourceLine(m_layout, e, c, Grid(RouteGeometry::CHANNELS * e + c), line))
                DrawLine(x, y, canvas, line, color, thick);
            if (!skipDestination &&
                RouteGeometry::DestinationLine(m_layout, e, c, Grid(DESTINATION_BASE + RouteGeometry::CHANNELS * e + c),
                                               line))
                DrawLine(x, y, canvas, line, color, thick);
        }
    };
    // Painting order decides what lies on top: the other engines thin, then the selected one
    // thick, then the highlighted pair.
    for (int32_t e = 0; e < EngineCount(); ++e)
        if (e != cur)
            drawEngine(e, theme->Color(COLOR_INSET), false, false);
    // In Route mode the two selected channels are left out here, as they are drawn below in the
    // pulsing colour.
    drawEngine(cur, theme->Color(COLOR_FACE), true, m_routeMode);
    if (m_routeMode) {
        const UiColor pulse = AdjustLuminance(HIGHLIGHT_COLOR, PulseOffset(TickClock::NowMs(), m_highlightTime));
        // Uses the cached route, not the grid's, so the line agrees with the text in the info
        // field.
        if (RouteGeometry::SourceLine(m_layout, cur, m_selectedInput, m_source, line))
            DrawLine(x, y, canvas, line, pulse, true);
        if (RouteGeometry::DestinationLine(m_layout, cur, m_selectedOutput, m_destination, line))
            DrawLine(x, y, canvas, line, pulse, true);
        // The line functions check the engine themselves; this direct array access needs its own
        // check.
        if (cur >= 0 && cur < EngineCount()) {
            const UiRect& block = m_layout.engineBlocks[static_cast<size_t>(cur)];
            DrawDot(x, y, canvas, block.left, RouteGeometry::EngineRowY(block, m_selectedInput), HIGHLIGHT_COLOR);
            DrawDot(x, y, canvas, block.right - 1, RouteGeometry::EngineRowY(block, m_selectedOutput), HIGHLIGHT_COLOR);
        }
    }
    return drawn;
}
