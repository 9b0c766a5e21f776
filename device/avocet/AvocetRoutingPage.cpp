/*
 * Draws the signal routing diagram and lets four faders edit one engine-input route and one output
 * route. Counts and route values are stored first; the point and run functions turn a page source
 * number into coordinates, EngineInputRoute and OutputRoute turn those into one-pixel rectangles,
 * and DrawSegments paints them. Source numbers on the page are contiguous, inputs first and then
 * engine outputs, so a unit's number has to pass through MapRouteIndex before it reaches the
 * geometry. The markers, the field texts and the fader positions all read the same m_route array.
 * Route mode puts overrides on the device's faders and hangs the page's own fields on the fader
 * strips until it is switched off.
 */
#include "device/avocet/AvocetRoutingPage.h"

#include "device/AlgoBall.h"
#include "device/avocet/AvocetChannelLabels.h"
#include "device/avocet/AvocetDevice.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t NO_PARAM = 255;   // a fader that is not a device parameter
constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t P_GPI_LOCK = 2046;
constexpr int32_t COVER_OPACITY = 128;

// Takes two integers whatever the format uses; a format with a single %d leaves the second unread,
// which printf allows. The longest text built here, two ten-digit numbers with signs included,
// stays below 48 bytes.
std::string Format(const char* format, int32_t a, int32_t b)
{
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A horizontal segment from x1 to x2 (either order) at y, both ends included up to the later one's
// exclusive edge as written: from a to b means the columns a .. b - 1.
UiRect Horizontal(int32_t from, int32_t to, int32_t y)
{
    return UiRect(std::min(from, to), y, std::max(from, to), y + 1);
}

// Unlike Horizontal, both ends are included: from 100 to 40 covers rows 40 to 100. The extra row
// fills the corner pixel where a vertical run meets a horizontal one, and equal ends still give
// one pixel.
UiRect Vertical(int32_t x, int32_t from, int32_t to)
{
    return UiRect(x, std::min(from, to), x + 1, std::max(from, to) + 1);
}

}  // namespace

// ---- AvocetRouteField ----------------------------------------------------------------------

void AvocetRouteField::SetTexts(const char* title, const std::string& value)
{
    // UpdateRouteFields sets all four fields whenever a single route value changes, so the
    // unchanged ones must not cause a redraw. The title must not be null, as it is compared with
    // and assigned to a std::string.
    if (m_title == title && m_value == value)
        return;
    m_title = title;
    m_value = value;
    Invalidate();
}

void AvocetRouteField::ShowOn(FaderField* field)
{
    if (!field)
        return;
    // The size is taken anew on each call, since Create sized the field from fader 0, or as 1 by 1
    // when there was none.
    Resize(field->Width(), field->Height());
    Move(0, 0);
    // ShowEngineRoute(true) may run again while route mode is on, so a field already in place is
    // not added a second time.
    if (GetParent() != field)
        field->AddChild(this);
    // The field is an element of the page's array; a parent that owned it would delete memory it
    // did not allocate.
    SetOwned(false);
    Invalidate();
}

bool AvocetRouteField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = UiBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return drawn;
    const int32_t w = Width();
    const int32_t h = Height();
    // The opaque fill hides the fader strip's own contents, so the strip seems replaced while the
    // field lies on it.
    UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_FACE), 255);
    // The two halves leave a small gap at the middle: at a height of 40 the title takes rows 2 to
    // 18 and the value rows 21 to 37.
    UiDrawText(x, y, canvas, m_title.c_str(), UiRect(2, 2, w - 2, h / 2 - 1), TEXT_CENTRED_LINE,
               theme->Color(COLOR_TEXT), theme->GetFont(UiTheme::FONT_PLAIN_13), 255);
    UiDrawText(x, y, canvas, m_value.c_str(), UiRect(2, h / 2 + 1, w - 2, h - 2), TEXT_CENTRED_LINE,
               theme->Color(COLOR_TEXT), theme->GetFont(UiTheme::FONT_BOLD_16), 255);
    return true;
}

// ---- AvocetRouteEngineBlock and AvocetRouteEngineButton ------------------------------------

bool AvocetRouteEngineBlock::Create(int32_t engine, UiBall* parent)
{
    m_engine = engine;
    m_channelsShown = true;
    if (!parent)
        return false;
    // The same place that the page's default GetEngineBlockLeft and GetEngineBlockTop compute, for
    // example y = 88 * 2 + 30 = 206 for engine 2. The route lines end at those getters' values, so
    // a change here has to be made there too.
    return PanelBall::Create(parent->Width() / 2 - 104, PITCH * engine + TOP, WIDTH, HEIGHT, COLOR_INSET,
                             BORDER_BOTTOM, parent);
}

// The children are touched only when the state changes. A child added while the channels are
// hidden therefore keeps its own visibility until the next switch.
void AvocetRouteEngineBlock::ShowChannels(bool on)
{
    if (on == m_channelsShown)
        return;
    m_channelsShown = on;
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (UiBall* child = GetChild(i))
            child->SetVisible(on);
    Invalidate();
}

bool AvocetRouteEngineBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    auto* device = dynamic_cast<AvocetDevice*>(FindDeviceBall(this));
    // The names take the place of the hidden meters, so nothing is written over the panel while
    // the channels are shown. The engine index is checked against the device before it is used to
    // fetch an editor.
    if (!theme || !device || m_channelsShown || m_engine >= device->GetEngineCount())
        return true;
    AlgoBall* editor = device->GetEditor(m_engine);
    if (!editor)
        return true;
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_10);
    const UiColor color = theme->Color(COLOR_TEXT);
    // Rows are 8 pixels high, the same step as in GetEngineInputPoint and GetEngineOutputPoint, so
    // each name stays level with its line. The last row ends at 1 + 56 + 8 = 65, inside the normal
    // height of 80; the height test matters for a smaller block.
    for (int32_t row = 0; row < CHANNELS && 1 + 8 * row + 8 <= Height(); ++row) {
        const UiRect line(10, 1 + 8 * row, Width() - 10, 1 + 8 * row + 8);
        const std::string input = editor->GetInputName(row);
        const std::string output = editor->GetOutputName(row);
        // The first row with neither name ends the list; a row with just one of them is still
        // drawn.
        if (input.empty() && output.empty())
            break;
        UiDrawText(x, y, canvas, input.c_str(), line, TEXT_LEFT_LINE, color, font, 255);
        UiDrawText(x, y, canvas, output.c_str(), line, TEXT_RIGHT_LINE, color, font, 255);
    }
    return true;
}

bool AvocetRouteEngineButton::Create(int32_t id, int32_t engine, UiBall* parent)
{
    m_engine = engine;
    if (!parent)
        return false;
    // One pixel below the top of the engine's block: 88 * 1 + 31 = 119 for engine 1, whose block
    // starts at 118.
    return ButtonBall::Create(id, nullptr, parent->Width() / 2 - 45, AvocetRouteEngineBlock::PITCH * engine + 31,
                              SKIN_BROAD, COLOR_FACE, parent);
}

// ---- AvocetRouteIOBlock ---------------------------------------------------------------------

void AvocetRouteIOBlock::Setup(int32_t blockIndex, Font* font, UiBall* parent)
{
    m_blockIndex = blockIndex;
    m_font = font;
    // Looked up from the parent, so Setup works before the block itself has been placed in the
    // tree. The channel count is read once, here; without a device it stays 0 and Draw shows just
    // the panel. SetRowPitch has to be called as well, because Draw writes no rows for a pitch of
    // 0.
    m_device = dynamic_cast<AvocetDevice*>(FindDeviceBall(parent));
    m_channelCount = m_device ? std::max(m_device->GetChannelCount(), 0) : 0;
}

void AvocetRouteIOBlock::ShowChannels(bool on)
{
    if (on == m_channelsShown)
        return;
    m_channelsShown = on;
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (UiBall* child = GetChild(i))
            child->SetVisible(on);
    Invalidate();
}

// The channel counts from 0 and is turned into the index of the input or output label by the
// block's kind. A disabled channel with no label of its own gives an empty text, not the default.
std::string AvocetRouteIOBlock::ChannelLabel(int32_t channel) const
{
    if (!m_device)
        return {};
    const int32_t label = AvocetChannelLabels::LabelIndex(
        m_blockIndex == INPUT_BLOCK ? AvocetChannelLabels::INPUTS : AvocetChannelLabels::OUTPUTS, channel);
    const char* text = m_device->ReadChannelLabel(label);
    if ((!text || !*text) && m_device->IsChannelEnabled(channel))
        text = m_device->GetChannelLabel(label);
    return text ? text : "";
}

// Removes one character at a time from the end and measures again with the dots attached. With a
// font 7 pixels wide per character and a width of 50, "Microphone" needs 70 and ends as "Micr...",
// which needs 49. If not even the dots fit, they are still returned, so the result can be wider
// than asked.
std::string AvocetRouteIOBlock::FitLabel(const std::string& text, int32_t width, const Font* font)
{
    // Much wider than a label, so that the measurement gives the text's natural width and not one
    // limited by the target.
    const UiRect area(0, 0, 10000, 100);
    auto fits = [&](const std::string& t) {
        const UiTextSize size = UiMeasureText(t.c_str(), area, TEXT_LEFT_LINE, font);
        // A negative width counts as not fitting, which ends in the dots alone.
        return size.width >= 0 && size.width <= width;
    };
    if (fits(text))
        return text;
    std::string cut = text;
    while (!cut.empty() && !fits(cut + "..."))
        cut.pop_back();
    return cut + "...";
}

bool AvocetRouteIOBlock::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    // Without a positive pitch the rows would fall on top of one another.
    if (!theme || !m_device || m_rowPitch <= 0)
        return true;
    const int32_t numberLeft = m_blockIndex == INPUT_BLOCK ? 0 : 4;
    for (int32_t c = 0; c < m_channelCount; ++c) {
        const int32_t top = FIRST_ROW + c * m_rowPitch;
        if (top >= Height())
            break;
        const bool enabled = m_device->IsChannelEnabled(c);
        char number[16];
        std::snprintf(number, sizeof number, "%d", c + 1);
        UiDrawText(x, y, canvas, number, UiRect(numberLeft, top, numberLeft + NUMBER_WIDTH, top + m_rowPitch),
                   TEXT_CENTRED_LINE, theme->Color(enabled ? COLOR_TEXT : COLOR_FACE_TEXT), m_font, 255);
        if (m_channelsShown)
            continue;
        // Starts one pixel after the number column. In an input block 130 wide this is 25 to 120,
        // so FitLabel gets 95 pixels.
        const UiRect labelRect(numberLeft + 25, top, Width() - 10, top + m_rowPitch);
        const std::string label = FitLabel(ChannelLabel(c), labelRect.Width(), m_font);
        UiDrawText(x, y, canvas, label.c_str(), labelRect, TEXT_LEFT_LINE, theme->Color(COLOR_TEXT), m_font, 255);
    }
    return true;
}

// ---- AvocetRoutingPage: frame ----------------------------------------------------------------

bool AvocetRoutingPage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                               UiBall* parent)
{
    // The device is searched from the parent because the page is not yet attached. The engine
    // count is read once here and later limits the gaps that InvalidateRouteAreas marks.
    m_device = dynamic_cast<AvocetDevice*>(FindDeviceBall(parent));
    m_engineCount = m_device ? m_device->GetEngineCount() : 0;
    if (!AddPage(id, "Routing", tabX, tabY, tabStyle, COLOR_BACKGROUND, page, parent))
        return false;
    const int32_t w = Width();
    const int32_t h = Height();
    Font* bold16 = ThemeFont(UiTheme::FONT_BOLD_16);
    // In this chain the creation call stands before "&& ok", so the remaining widgets are still
    // created after one has failed, and the result reports the failure.
    bool ok = m_inputLabel.CreateText(20, 0, 100, 26, "Input", bold16, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                                      COLOR_TEXT, this);
    ok = m_outputLabel.CreateText(w - 110, 0, 100, 26, "Output", bold16, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                                  COLOR_TEXT, this) && ok;
    ok = m_title.CreateText(120, 0, w - 230, 26, "", bold16, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    ok = m_routeButton.Create(ID_ROUTE, "Route", 10, h - 56, SKIN_NORMAL, COLOR_FACE, this) && ok;
    ok = m_labelsButton.Create(ID_LABELS, "Labels", 70, h - 56, SKIN_NORMAL, COLOR_FACE, this) && ok;
    ok = m_outputButton.Create(ID_OUTPUT, "Output", w - 60, h - 56, SKIN_NORMAL, COLOR_FACE, this) && ok;
    const FaderField* first = m_device ? m_device->GetFaderField(0) : nullptr;
    const int32_t fw = first ? first->Width() : 0;
    const int32_t fh = first ? first->Height() : 0;
    for (AvocetRouteField& field : m_fields) {
        // Created without a parent, as the fields appear on fader strips and not on the page. The
        // size is at least 1 by 1 even without a fader; ShowOn sets the real one.
        ok = field.Create(1, 0, 0, std::max(fw, 1), std::max(fh, 1), 0, true, nullptr) && ok;
        field.SetOwned(false);
    }
    UpdateRouteFields();
    return ok;
}

bool AvocetRoutingPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    return FlipPageBall::Notify(code, sender, argument);
}

// Normally the lines and markers go on last, over the finished page. With the cover up the order
// is turned round: background, lines, markers, then the children through UiBall::Draw, bypassing
// FlipPageBall::Draw. Painting the lines last there would leave them undimmed above the cover.
bool AvocetRoutingPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (m_cover.GetParent() == this && m_cover.IsVisible()) {
        // The lines go below the widgets, so that the cover lies over them as well.
        if (BackColor() != UiTheme::NO_COLOR)
            UiFillRect(x, y, canvas, nullptr, BackColor(), 255);
        DrawRoutes(x, y, canvas);
        DrawMarkers(x, y, canvas);
        return UiBall::Draw(x, y, canvas);
    }
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    DrawRoutes(x, y, canvas);
    DrawMarkers(x, y, canvas);
    return drawn;
}

void AvocetRoutingPage::DrawMarkers(int32_t x, int32_t y, ImageView& canvas)
{
    if (m_routeMode) {
        if (UiTheme* theme = UiTheme::Current()) {
            ImageBuffer& marker = theme->GetImage(UiTheme::IMAGE_TINT_GLOW);
            const int32_t engine = m_device ? m_device->GetSelectedEngine() : 0;
            // The stored input and output are zero-based and go straight into the point functions.
            // In the default layout, input 3 of engine 1 lies at y = 118 + 24 + 6 = 148, and half
            // the image's size is subtracted to centre the marker on it.
            const Point input = GetEngineInputPoint(engine, m_route[ROUTE_ENGINE_INPUT]);
            const Point output = GetOutputPoint(m_route[ROUTE_OUTPUT]);
            const UiColor tint = MarkerColor();
            KitDrawTinted(marker, tint, x, y, canvas, input.x - marker.Width() / 2, input.y - marker.Height() / 2,
                          255);
            KitDrawTinted(marker, tint, x, y, canvas, output.x - marker.Width() / 2, output.y - marker.Height() / 2,
                          255);
        }
    }
}

// Stores the counts and refreshes nothing. The fader ranges pick them up at the next
// ShowEngineRoute(true), the field texts at the next UpdateRouteFields.
void AvocetRoutingPage::SetCounts(int32_t inputs, int32_t outputs, int32_t engineInputs, int32_t channelsPerEngine)
{
    m_inputs = std::max(inputs, 0);
    m_outputs = std::max(outputs, 0);
    m_engineInputs = std::max(engineInputs, 0);
    m_channelsPerEngine = std::max(channelsPerEngine, 1);   // a divisor below
}

void AvocetRoutingPage::SetLineColors(UiColor centre, UiColor edge1, UiColor edge2)
{
    m_lineColors[0] = centre;
    m_lineColors[1] = edge1;
    m_lineColors[2] = edge2;
}

// The value is stored without a range check, and neither the faders nor the markers follow by
// themselves: this refreshes only the field texts.
void AvocetRoutingPage::SetRouteValue(RouteValue which, uint16_t value)
{
    const size_t i = static_cast<size_t>(which);
    if (i >= m_route.size() || m_route[i] == value)
        return;
    m_route[i] = value;
    UpdateRouteFields();
}

void AvocetRoutingPage::SetEngineBlocks(AvocetRouteEngineBlock* blocks, int32_t count)
{
    m_blocks = blocks;
    // A null array forces the count to 0, so the pair cannot promise blocks that are not there.
    m_blockCount = blocks ? std::max(count, 0) : 0;
}

bool AvocetRoutingPage::CreateGpiCover()
{
    bool ok = m_cover.Create(0, 0, 640, 418, COLOR_PANEL, this);
    m_cover.SetOpacity(COVER_OPACITY);
    ok = m_coverLabel.CreateText(10, 5, 400, 30, "Controlled by GPI", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_TOP_LEFT,
                                 COLOR_TEXT, &m_cover) && ok;
    // Starts hidden, so the first UpdateGpiLock reports a change if the unit is already locked.
    m_cover.SetVisible(false);
    return ok;
}

bool AvocetRoutingPage::UpdateGpiLock()
{
    const bool locked = m_device && m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_GPI_LOCK) != 0;
    // A page whose cover was not created stays as it is. Without a device the page counts as
    // unlocked, which takes a visible cover away.
    if (!m_cover.GetParent() || m_cover.IsVisible() == locked)
        return false;
    m_cover.SetVisible(locked);
    return true;
}

void AvocetRoutingPage::UpdateEngineButtons()
{
    // With no device, -1 matches no engine, so no button stays selected.
    const int32_t selected = m_device ? m_device->GetSelectedEngine() : -1;
    for (size_t i = 0; i < GetChildCount(); ++i)
        if (auto* button = dynamic_cast<AvocetRouteEngineButton*>(GetChild(i))) {
            button->SetSelected(button->GetEngine() == selected);
            button->Invalidate();   // its engine's name and algorithm may have changed as well
        }
    // Two of the fader ranges depend on the selected engine, so the overrides are installed again
    // after a change of selection.
    if (m_routeMode)
        ShowEngineRoute(true);
}

// ---- Geometry ---------------------------------------------------------------------------------

int32_t AvocetRoutingPage::MapRouteIndex(int32_t unitRoute, int32_t channels)
{
    // On a 16-channel unit, 9 becomes 17 and 24 becomes 32 (engine outputs move up behind the
    // inputs), while 25 becomes 9 and 32 becomes 16. Up to 8 channels the numbers are already
    // contiguous and pass unchanged.
    if (channels > 8 && unitRoute > 8)
        return unitRoute > 24 ? unitRoute - 16 : unitRoute + 8;
    return unitRoute;
}

// The way back for 16 channels: page 9 to 16 gives 25 to 32, and page 17 to 32 gives 9 to 24.
int32_t AvocetRoutingPage::UnmapRouteIndex(int32_t pageRoute, int32_t channels)
{
    if (channels < 9 || pageRoute < 9)
        return pageRoute;
    return pageRoute > channels ? pageRoute - 8 : pageRoute + 16;
}

int32_t AvocetRoutingPage::MapRouteIndex(int32_t unitRoute, int32_t channels, RouteStyle style)
{
    if (style != STYLE_PLOVER)
        return MapRouteIndex(unitRoute, channels);
    // With 8 inputs the first engine's 9 and 10 stay, and the second's 17 and 18 close up to 11
    // and 12.
    if (channels <= 8)
        return unitRoute >= 17 ? unitRoute - 6 : unitRoute;
    if (unitRoute <= 8)
        return unitRoute;
    if (unitRoute <= 10)
        return unitRoute + 8;
    // With 16 inputs, 9 and 10 have already become 17 and 18; here 17 and 18 become 19 and 20, and
    // 25 to 32 become inputs 9 to 16.
    return unitRoute <= 24 ? unitRoute + 2 : unitRoute - 16;
}

// Reverses the mapping above range by range: 11 gives 17 on 8 inputs; on 16 inputs 9 gives 25, 17
// gives 9 and 19 gives 17. The fixed 18 is the first engine's last output behind 16 inputs, so a
// change in either function needs its counterpart here.
int32_t AvocetRoutingPage::UnmapRouteIndex(int32_t pageRoute, int32_t channels, RouteStyle style)
{
    if (style != STYLE_PLOVER)
        return UnmapRouteIndex(pageRoute, channels);
    if (channels <= 8)
        return pageRoute >= 11 ? pageRoute + 6 : pageRoute;
    if (pageRoute <= 8)
        return pageRoute;
    if (pageRoute <= channels)
        return pageRoute + 16;
    return pageRoute <= 18 ? pageRoute - 8 : pageRoute - 2;
}

bool AvocetRoutingPage::IsDrawnRoute(int32_t unitRoute) const
{
    // Lines are drawn from the inputs and the outputs of two engines: 8 inputs with 8 channels per
    // engine make 24 sources. Route 0, which stands for off, fails the lower bound below. The last
    // condition exempts the Plover, whose unit numbers have gaps: with 12 sources its 18 is above
    // the count, yet maps to the valid page number 12.
    const int32_t sources = std::min(m_inputs + 2 * m_channelsPerEngine, ROUTE_SOURCES_MAX);
    const int32_t page = MapRouteIndex(unitRoute);
    return unitRoute >= 1 && unitRoute <= ROUTE_SOURCES_MAX && page >= 1 && page <= sources
           && (m_style == STYLE_PLOVER || unitRoute <= sources);
}

// The index is zero-based. Rows start 6 pixels down and are 16 high, so 13 lands near a row's
// middle: input 2 of the default layout gives x = 139 and y = 30 + 32 + 13 = 75. A family that
// changes the row pitch has to keep its block's rows in step.
AvocetRoutingPage::Point AvocetRoutingPage::GetInputPoint(int32_t n)
{
    return {GetInputBlockRight() - 1, GetInputBlockTop() + n * GetInputRowPitch() + 13};
}

AvocetRoutingPage::Point AvocetRoutingPage::GetOutputPoint(int32_t n)
{
    return {GetOutputBlockLeft(), GetOutputBlockTop() + n * GetOutputRowPitch() + 13};
}

AvocetRoutingPage::Point AvocetRoutingPage::GetEngineInputPoint(int32_t engine, int32_t channel)
{
    return {GetEngineBlockLeft(engine), GetEngineBlockTop(engine) + 8 * channel + 6};
}

AvocetRoutingPage::Point AvocetRoutingPage::GetEngineOutputPoint(int32_t engine, int32_t channel)
{
    return {GetEngineBlockRight(engine) - 1, GetEngineBlockTop(engine) + 8 * channel + 6};
}

// The source is a page number counted from 1. With 8 inputs and 8 channels per engine, source 17
// has index 8 and so is channel 0 of engine 1. Source 0 would give a point above the first row, so
// the route functions turn it away beforehand.
AvocetRoutingPage::Point AvocetRoutingPage::GetSourcePoint(int32_t source)
{
    if (source > m_inputs) {
        const int32_t index = source - m_inputs - 1;
        return GetEngineOutputPoint(index / m_channelsPerEngine, index % m_channelsPerEngine);
    }
    return GetInputPoint(source - 1);
}

// Gives each line its own vertical run, so that neighbours do not merge. The argument is
// zero-based, an engine input channel or an input row, and higher numbers run nearer the input
// block: with 8 inputs, 0 lies 36 pixels to its right and 7 lies 8; with 16 inputs, 15 still lies
// 6 pixels clear.
int32_t AvocetRoutingPage::GetSourceLineX(int32_t source)
{
    return GetInputBlockRight() + 36 - source * (m_inputs >= WIDE_INPUTS ? 2 : 4);
}

// Accepts either a zero-based output or the page number of an engine output. A number above the
// input count is reduced to its channel: with 8 inputs and 8 channels, source 17 gives 0 and so
// the run 37 pixels left of the output block, where output 0 has its run as well.
int32_t AvocetRoutingPage::GetOutputLineX(int32_t destination)
{
    int32_t d = destination;
    if (d > m_inputs)
        d = (d - 1) % m_channelsPerEngine;
    return m_inputs >= WIDE_INPUTS ? GetOutputBlockLeft() + 2 * d - 39 : GetOutputBlockLeft() + 4 * d - 37;
}

// ---- Lines ----------------------------------------------------------------------------------

std::vector<UiRect> AvocetRoutingPage::ThreeSegments(Point from, Point to, int32_t run)
{
    // The line stays clear of both blocks. From (139, 75) to (216, 124) with the run at 176 it
    // covers columns 142 to 176 in row 75, rows 75 to 124 in column 176, and columns 176 to 213 in
    // row 124. The + 1 keeps the run's own column in the first piece.
    return {Horizontal(from.x + 3, run + 1, from.y), Vertical(run, from.y, to.y), Horizontal(run, to.x - 2, to.y)};
}

std::vector<UiRect> AvocetRoutingPage::FiveSegments(Point from, Point to, int32_t run, int32_t row, int32_t run2)
{
    // For routes that have to pass around the engine blocks: a second run and a crossing row
    // between the two. When the crossing goes leftwards its end columns drop out of the horizontal
    // piece, but the vertical runs include both corners.
    return {Horizontal(from.x + 3, run + 1, from.y), Vertical(run, from.y, row), Horizontal(run, run2 + 1, row),
            Vertical(run2, row, to.y), Horizontal(run2, to.x - 2, to.y)};
}

std::vector<UiRect> AvocetRoutingPage::EngineInputRoute(int32_t engine, int32_t channel, int32_t source)
{
    if (source < 1)
        return {};
    const Point to = GetEngineInputPoint(engine, channel);
    // An input lies to the left of the engines and reaches them directly. An engine output lies on
    // the right and has to come back through the space between two blocks.
    if (source <= m_inputs)
        return ThreeSegments(GetInputPoint(source - 1), to, GetSourceLineX(channel));
    const Point from = GetSourcePoint(source);
    const int32_t top0 = GetEngineBlockTop(0);
    const int32_t step = GetEngineBlockTop(1) - top0;
    // For engine 2 in the default layout, a source higher up crosses at 30 + 2 * 88 - 5 = 201, in
    // the gap of rows 198 to 205 above the block. A source level with the input or lower crosses
    // at 289, just below the block.
    const int32_t rows = from.y < to.y ? engine : engine + 1;   // the row just above the engine when fed from above
    return FiveSegments(from, to, GetOutputLineX(source), top0 + rows * step - 5, GetSourceLineX(channel));
}

std::vector<UiRect> AvocetRoutingPage::OutputRoute(int32_t source, int32_t output)
{
    if (source < 1)
        return {};
    const Point to = GetOutputPoint(output);
    // An engine output already faces the output block, so three segments do. An input goes over
    // the top of the engine blocks, in a row that all such lines share.
    if (source > m_inputs)
        return ThreeSegments(GetSourcePoint(source), to, GetOutputLineX(source));
    const int32_t run = GetSourceLineX(source - 1);
    const int32_t run2 = GetOutputLineX(output);
    std::vector<UiRect> segments = FiveSegments(GetInputPoint(source - 1), to, run, TOP_ROW_Y, run2);
    // A second row directly under the first makes the shared stretch two pixels thick, even for a
    // thin line.
    segments.push_back(Horizontal(run, run2 + 1, TOP_ROW_Y + 1));
    return segments;
}

void AvocetRoutingPage::DrawSegments(int32_t x, int32_t y, ImageView& canvas, const std::vector<UiRect>& segments,
                                     bool thick) const
{
    for (const UiRect& s : segments) {
        // A horizontal piece is empty when its end columns coincide, for example when the run lies
        // just next to the start.
        if (s.IsEmpty())
            continue;
        UiFillRect(x, y, canvas, &s, m_lineColors[0], 255);
        if (!thick)
            continue;
        // The direction is read from the width alone, so the edges go left and right of a
        // one-pixel-wide piece, and above and below a longer one.
        const bool vertical = s.Width() < 2;
        const UiRect before = vertical ? UiRect(s.left - 1, s.top, s.left, s.bottom)
                                       : UiRect(s.left, s.top - 1, s.right, s.top);
        const UiRect after = vertical ? UiRect(s.right, s.top, s.right + 1, s.bottom)
                                      : UiRect(s.left, s.bottom, s.right, s.bottom + 1);
        UiFillRect(x, y, canvas, &before, m_lineColors[1], 255);
        UiFillRect(x, y, canvas, &after, m_lineColors[2], 255);
    }
}

void AvocetRoutingPage::DrawEngineInputRoute(int32_t x, int32_t y, ImageView& canvas, bool thick, int32_t engine,
                                             int32_t channel, int32_t source)
{
    DrawSegments(x, y, canvas, EngineInputRoute(engine, channel, source), thick);
}

void AvocetRoutingPage::DrawOutputRoute(int32_t x, int32_t y, ImageView& canvas, bool thick, int32_t source,
                                        int32_t output)
{
    DrawSegments(x, y, canvas, OutputRoute(source, output), thick);
}

// ---- Invalidation ---------------------------------------------------------------------------

void AvocetRoutingPage::InvalidateRouteAreas(bool wide)
{
    // Marks the columns beside the engine blocks, the strip above them and the gaps between them,
    // but not the blocks' interiors, so their meters need not be redrawn for a changed line. The
    // wide form adds 4 pixels to each side of the two columns.
    const int32_t extra = wide ? 4 : 0;
    const int32_t h = Height();
    const int32_t left0 = GetEngineBlockLeft(0);
    const int32_t right0 = GetEngineBlockRight(0);
    const UiRect inputs(GetInputBlockRight() - extra, 0, left0 + extra, h);
    const UiRect outputs(right0 - extra, 0, GetOutputBlockLeft() + 10 + extra, h);
    const UiRect above(left0, 0, right0, GetEngineBlockTop(0));
    Invalidate(&inputs);
    Invalidate(&outputs);
    Invalidate(&above);
    // There is one gap fewer than engines. The first runs from row 110, where block 0 ends, to
    // 118, where block 1 begins.
    for (int32_t e = 0; e + 1 < m_engineCount; ++e) {
        const UiRect gap(GetEngineBlockLeft(e), GetEngineBlockTop(e) + AvocetRouteEngineBlock::HEIGHT,
                         GetEngineBlockRight(e), GetEngineBlockTop(e + 1));
        Invalidate(&gap);
    }
}

// The rectangles come from the current route values and selected engine. To move a marker, call
// this before the change for the old place and again afterwards for the new one.
void AvocetRoutingPage::InvalidateSelection()
{
    UiTheme* theme = UiTheme::Current();
    if (!m_routeMode || !theme)
        return;
    const ImageBuffer& marker = theme->GetImage(UiTheme::IMAGE_TINT_GLOW);
    const int32_t mw = marker.Width();
    const int32_t mh = marker.Height();
    const int32_t engine = m_device ? m_device->GetSelectedEngine() : 0;
    const Point input = GetEngineInputPoint(engine, m_route[ROUTE_ENGINE_INPUT]);
    const Point output = GetOutputPoint(m_route[ROUTE_OUTPUT]);
    // Adding the full size to the left edge keeps an odd width whole: 15 pixels run from x - 7 to
    // x + 8, just as DrawMarkers places the image.
    const UiRect a(input.x - mw / 2, input.y - mh / 2, input.x - mw / 2 + mw, input.y - mh / 2 + mh);
    // The output's cursor and, 10 pixels higher, its source side.
    const UiRect b(output.x - mw / 2, output.y - 10 - mh / 2, output.x - mw / 2 + mw, output.y - mh / 2 + mh);
    Invalidate(&a);
    Invalidate(&b);
}

// ---- Route mode -----------------------------------------------------------------------------

int32_t AvocetRoutingPage::RouteFaderMaximum(int fader)
{
    const int32_t engine = m_device ? m_device->GetSelectedEngine() : 0;
    // On the Heron and Plover styles, engines 2 and 3 can also be fed from the outputs of two
    // engines, and they offer two inputs fewer. With 8 inputs, 8 channels and 8 engine inputs,
    // fader 0 ends at 8 for engine 0 and at 24 for engine 2, and fader 1 at 7 and 5. Source faders
    // keep 0 for off; input and output faders are zero-based, hence the - 1.
    const bool mixerEngine = m_style != STYLE_OSPREY && (engine == 2 || engine == 3);
    switch (fader) {
    case 0:
        return m_inputs + (mixerEngine ? 2 * m_channelsPerEngine : 0);
    case 1:
        return std::max(m_engineInputs - (mixerEngine ? 3 : 1), 0);
    case 4:
        return m_inputs + 2 * m_channelsPerEngine;
    case 5:
        return std::max(m_outputs - 1, 0);
    default:
        return 0;
    }
}

int32_t AvocetRoutingPage::RouteFaderValue(int fader) const
{
    switch (fader) {
    case 0:
        return m_route[ROUTE_ENGINE_SOURCE];
    case 1:
        return m_route[ROUTE_ENGINE_INPUT];
    case 4:
        return m_route[ROUTE_OUTPUT_SOURCE];
    case 5:
        return m_route[ROUTE_OUTPUT];
    default:
        return 0;
    }
}

// May be called with true while already on: this renews the ranges, values and fields for a newly
// selected engine. Without a device nothing happens and the mode stays as it was.
void AvocetRoutingPage::ShowEngineRoute(bool on)
{
    if (!m_device)
        return;
    static constexpr int ALL_FADERS[] = {0, 1, 4, 5, 2, 3};
    if (on) {
        for (const int fader : ALL_FADERS) {
            FaderAssignment assignment;
            // No parameter is addressed, so moving an overridden fader does not stand for a device
            // setting. Faders 2 and 3 are overridden too, with the range 0 to 0, so they lie idle
            // instead of keeping their usual function.
            assignment.address = ParamAddress{NO_PARAM, NO_PARAM, -1};
            assignment.window = 0;
            assignment.minimum = 0;
            assignment.maximum = RouteFaderMaximum(fader);
            m_device->SetFaderOverride(fader, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        }
        // The values follow the overrides, because they are meant for the new ranges.
        for (const int fader : ROUTE_FADERS)
            m_device->SetControllerValue(fader, RouteFaderValue(fader));
        for (int field = FIELD_A; field <= FIELD_D; ++field)
            m_fields[static_cast<size_t>(field)].ShowOn(m_device->GetFaderField(ROUTE_FADERS[field]));
        // Set before InvalidateSelection below, which does nothing outside route mode.
        m_routeMode = true;
        UpdateRouteFields();
    } else {
        // The fields leave the strips before the faders get their normal assignments back. They
        // remain in the page's array for the next time.
        for (AvocetRouteField& field : m_fields)
            field.Detach();
        for (const int fader : ALL_FADERS)
            m_device->SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        m_routeMode = false;
    }
    InvalidateSelection();
    Invalidate();
}

std::string AvocetRoutingPage::RouteFieldText(int field)
{
    const int32_t engine = m_device ? m_device->GetSelectedEngine() : 0;
    const int32_t first = m_inputs + 1;
    switch (field) {
    case FIELD_B: {
        const int32_t g = m_route[ROUTE_ENGINE_INPUT];
        // Engines from the third on are named M and counted from 1 again, so engine 2 shows as M1.
        // The Osprey style numbers them all as E.
        if (m_style != STYLE_OSPREY && engine >= 2)
            return Format("M%d Input %d", engine - 1, g + 1);
        return Format("E%d Input %d", engine + 1, g + 1);
    }
    case FIELD_D:
        return Format("Output %d", m_route[ROUTE_OUTPUT] + 1, 0);
    case FIELD_A:
    case FIELD_C: {
        const int32_t g = m_route[field == FIELD_A ? ROUTE_ENGINE_SOURCE : ROUTE_OUTPUT_SOURCE];
        if (g == 0)
            return "Off";
        if (g < first)
            return Format("Input %d", g, 0);
        // Zero-based index among the engine outputs. With 8 inputs on a Heron, source 17 has index
        // 8 and reads "E2 Output 1". If the third engine's outputs start at 25, source 25 has
        // index 16 and reads "M1 Output 1", as 16 / 8 - 1 = 1.
        const int32_t d = g - first;
        const int32_t per = (m_style == STYLE_PLOVER) ? 2 : 8;
        // A first index of 0 means that none was set, and the outputs are then all named as E.
        const bool mixerSide = g >= m_thirdEngineFirst && m_thirdEngineFirst > 0;
        if (m_style == STYLE_OSPREY || (m_style == STYLE_PLOVER && field == FIELD_A) || !mixerSide)
            return Format("E%d Output %d", d / per + 1, d % per + 1);
        return Format("M%d Output %d", d / per - 1, d % per + 1);
    }
    default:
        return {};
    }
}

void AvocetRoutingPage::UpdateRouteFields()
{
    // Indexed by the field, so the order has to follow FIELD_A to FIELD_D.
    static constexpr const char* TITLES[] = {"Source", "Engine Input", "Source", "Output"};
    for (int field = FIELD_A; field <= FIELD_D; ++field)
        m_fields[static_cast<size_t>(field)].SetTexts(TITLES[field], RouteFieldText(field));
}
