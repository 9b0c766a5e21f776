/*
 * Draws a circular loudness history: 360 positions one degree apart, each a radial bar cut into
 * four coloured rings that fade with age, under a grid and a sweep line. Notify passes device
 * words to StoreValue, SetPoint turns the stored value into line segments, Tick asks for a redraw
 * and Draw paints the segments. RebuildSegments derives the full-length lines, pixel lists and
 * grid from the radius and drawing mode, and SetPoint copies from its results, so it must run
 * first. Anti-aliased drawing also needs the buffers from AllocBuffers; plain drawing does not.
 */
#include "device/loudness/RadarViewPanel.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeColors.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>

namespace GaugeBase {

namespace {

// Colours hold red in the low byte, then green, then blue, so 0x00CCFF is red 255, green 204, blue
// 0.
constexpr UiColor RING_COLORS[RadarViewPanel::RINGS] = {0xA5A523, 0x78B400, 0x64F05A, 0x00CCFF};
constexpr UiColor PLAIN_BASE[RadarViewPanel::RINGS] = {0xA5A523, 0x7D9900, 0x62F062, 0x00CCFF};
// Subtracted from PLAIN_BASE once per six degrees of age, on the packed value. The oldest age,
// 359, takes 59 steps, and no channel may fall below zero on the way or it would borrow from its
// neighbour. The tightest is ring 1's blue: 0x7D = 125, less 59 * 2, leaves 7.
constexpr UiColor PLAIN_STEP[RadarViewPanel::RINGS] = {0x010200, 0x020200, 0x010301, 0x000102};
constexpr int SUBLINES[RadarViewPanel::RINGS] = {3, 5, 5, 15};
constexpr UiColor SHORT_TERM_COLORS[3] = {0xE08050, 0x70F870, 0x00CCFF};
constexpr UiColor ALERT_COLOR = THEME_AMBER;
constexpr UiColor PEAK_COLOR = THEME_BRIGHT_RED;
constexpr UiColor WHITE = 0xFFFFFF;
constexpr UiColor ABOVE_REFERENCE = 0x0000FF;
constexpr double AGE_CUBE = 359.0 * 359.0 * 359.0;   // 46,268,279: the oldest position fades to black
constexpr double OUTER_EDGE = 0.999;                  // keeps ring 3's outer end inside the disc
constexpr int GRID_CIRCLES = 5;
// Each chord spans two degrees, a factor written out in BuildPlainGrid, so the two have to change
// together.
constexpr int GRID_CHORDS = 180;
constexpr int GRID_SPOKES = 12;
constexpr int32_t LAMP_METER_TYPE = 4;
constexpr int32_t LABEL_HEIGHT = 12;

// Label offsets from the centre x and the top, anti-aliased then plain, with the plain widths.
struct LabelPlace {
    int32_t aaX, aaY, plainX, plainY, plainWidth;
    uint32_t alignment;
};
// Entry 0 sits at the right of the disc and the others follow counter-clockwise, which puts entry
// 3 at the top centre. The offsets are fixed pixels and do not scale with the radius.
constexpr LabelPlace LABELS[RadarViewPanel::SCALE_LABELS] = {
    {131, 142, 128, 138, 32, 0}, {114, 72, 110, 72, 32, 0}, {63, 22, 61, 25, 27, 0},
    {-14, 5, -12, 6, 27, 1},     {-90, 22, -88, 25, 27, 2}, {-141, 72, -137, 72, 27, 2},
    {-158, 142, -155, 138, 27, 2}, {-140, 209, -137, 204, 27, 2}, {-89, 262, -90, 253, 27, 2},
    {-14, 278, -12, 275, 27, 1},
};
constexpr int32_t LABEL_WIDTH = 27;
constexpr int32_t MAX_LIST_RADIUS = 400;   // keeps the largest capacity within a list's 16-bit count

bool AntiAliasEnabled()
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->IsAntiAliasEnabled() : true;
}

bool Gen2Mode()
{
    DeviceHost* host = DeviceHost::Get();
    return host && host->IsGen2Mode();
}

// Rounds halves towards positive infinity, so 2.5 becomes 3 and -2.5 becomes -2, unlike
// std::lround, which would give -3.
int32_t RoundHalfUp(double v)
{
    return static_cast<int32_t>(std::floor(v + 0.5));
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Null for a missing device, a negative id or an absent group, so callers can pass unmapped roles
// straight in.
Param* GroupParam(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    if (!device || id < 0)
        return nullptr;
    ParamGroupBase* params = device->GetParamGroup(type, group);
    return params ? params->GetParam(id) : nullptr;
}

}  // namespace

// Leaves 80 pixels of the height for what lies above and below the disc: a height of 380 gives
// radius 150. Create puts the centre at radius + 42, so the disc then runs from y = 42 to y = 342.
int32_t RadarViewPanel::RadiusOf(int32_t height)
{
    return RoundHalfUp((height - 80) / 2.0);
}

UiColor RadarViewPanel::RingColor(int ring)
{
    return ring >= 0 && ring < RINGS ? RING_COLORS[ring] : 0;
}

int RadarViewPanel::SublinesOf(int ring)
{
    return ring >= 0 && ring < RINGS ? SUBLINES[ring] : 0;
}

// Each ring covers a quarter of g. With g = 0.6, rings 0 and 1 are full, ring 2 (0.5 to 0.75) is
// partial and ring 3 is empty. A value exactly on a boundary fills the inner ring and leaves the
// next one empty, so no zero-length segment arises.
RadarViewPanel::RingFill RadarViewPanel::FillOf(double g, int ring)
{
    if (g <= ring / 4.0)
        return RING_EMPTY;
    if (g >= (ring + 1) / 4.0 || g >= 1.0)
        return RING_FULL;
    return RING_PARTIAL;
}

// The innermost fifth of the radius stays blank, and g is spread over the rest. Radius 150 and g =
// 0.6 give 30 + 0.6 * 120 = 102, which lies inside ring 2's span of 90 to 120, in agreement with
// FillOf.
double RadarViewPanel::ReachOf(double g, int32_t radius)
{
    const double inner = radius / 5.0;
    return inner + g * (radius - inner);
}

UiColor RadarViewPanel::FadeOf(int ring, int age)
{
    if (ring < 0 || ring >= RINGS || age < 0 || age >= RADAR_POSITIONS)
        return 0;
    // The cube keeps recent positions bright and drops steeply at the end: age 180 still has about
    // 87 percent of its colour, so a channel of 255 becomes 223, age 300 has about 42 percent, and
    // age 359 is black.
    const double f = 1.0 - static_cast<double>(age) * age * age / AGE_CUBE;
    const UiColor c = RING_COLORS[ring];
    const auto channel = [f](int32_t v) { return static_cast<UiColor>(RoundHalfUp(v * f)); };
    return channel(UiColorRed(c)) | channel(UiColorGreen(c)) << 8 | channel(UiColorBlue(c)) << 16;
}

UiColor RadarViewPanel::PlainColorOf(int ring, int age)
{
    if (ring < 0 || ring >= RINGS || age < 0 || age >= RADAR_POSITIONS)
        return 0;
    // Integer division gives steps of six positions: ages 0 to 5 share the base colour, and ages 6
    // to 11 are one step darker.
    return PLAIN_BASE[ring] - static_cast<UiColor>(age / 6) * PLAIN_STEP[ring];
}

// The horizontal part is relative to the disc's centre and the vertical part to the panel's top;
// LayoutScaleLabels adds m_cx to the former alone.
UiRect RadarViewPanel::LabelRect(int label, bool antiAlias)
{
    if (label < 0 || label >= SCALE_LABELS)
        return {};
    const LabelPlace& p = LABELS[label];
    const int32_t x = antiAlias ? p.aaX : p.plainX, y = antiAlias ? p.aaY : p.plainY;
    return {x, y, x + (antiAlias ? LABEL_WIDTH : p.plainWidth), y + LABEL_HEIGHT};
}

uint32_t RadarViewPanel::LabelAlignment(int label)
{
    return label >= 0 && label < SCALE_LABELS ? LABELS[label].alignment : 0;
}

int RadarViewPanel::GridCapacity(int32_t radius)
{
    // Five one-pixel circles (two rows of points each, 4 pi r) and twelve split spokes of 0.8 R.
    const int32_t r = std::clamp(radius, 0, MAX_LIST_RADIUS);
    // The estimate comes to about 57 points per pixel of radius: 37.7 for the circles, whose radii
    // add up to 3R, and 19.2 for the spokes. Reserving 80 leaves slack. At the radius limit of 400
    // this is 32,200, still below the 32,767 of a signed 16-bit count.
    return std::max(GRID_POINTS, 80 * r + 200);
}

int RadarViewPanel::SweepCapacity(int32_t radius)
{
    const int32_t r = std::clamp(radius, 0, MAX_LIST_RADIUS);
    return std::max(SWEEP_POINTS, 2 * r + 8);
}

int RadarViewPanel::WedgeCapacity(int32_t radius)
{
    // Ring 3's wedge: R/5 long, R pi/180 wide at its rim, plus the two-pixel lines' second row.
    const int32_t r = std::clamp(radius, 0, MAX_LIST_RADIUS);
    // At radius 150 this gives 150 + 75 + 20 = 245 points. Every wedge gets the same room, because
    // the rings share one array with a fixed stride.
    return std::max(WEDGE_POINTS, r * r / 150 + r / 2 + 20);
}

bool RadarViewPanel::LoudnessLabelText(int32_t unit, double referenceDb, int32_t momentaryRange, int i,
                                       std::string& text, UiColor& color)
{
    // The headroom is three steps in both ranges, so label 3 shows the reference itself. A
    // reference of -23 with the small range starts at -14 and goes on with -17, -20 and -23.
    const int32_t headroom = momentaryRange != 0 ? 18 : 9;
    const int32_t step = momentaryRange != 0 ? 6 : 3;
    char out[24];
    color = WHITE;
    if (unit == UNIT_LUFS || unit == UNIT_LKFS) {
        const double first = referenceDb + headroom;
        const double value = first - step * i;
        // The steps are whole numbers, so the first value settles for all labels whether a decimal
        // is needed; the scale then never mixes the two formats.
        const bool whole = first == std::floor(first);
        // Zero is printed apart, since the "+" flag would turn it into "+0".
        if (value == 0)
            std::snprintf(out, sizeof(out), whole ? "%.0f" : "%.1f", 0.0);
        else
            std::snprintf(out, sizeof(out), whole ? "%+.0f" : "%+.1f", value);
        if (value > 0)
            color = ABOVE_REFERENCE;
    } else if (unit == UNIT_LU) {
        const int32_t value = headroom - step * i;
        std::snprintf(out, sizeof(out), value == 0 ? "%d" : "%+d", value);
        if (value >= 1)
            color = ABOVE_REFERENCE;
    } else {
        // For any other unit `text` stays untouched, though `color` has already been set to white.
        return false;
    }
    text = out;
    return true;
}

RadarViewPanel::RadarViewPanel()
    : m_current(static_cast<size_t>(RADAR_POSITIONS * RINGS * LINES)),
      m_full(static_cast<size_t>(RADAR_POSITIONS * RINGS * LINES)),
      m_ringFull(static_cast<size_t>(RADAR_POSITIONS * RINGS))
{
    // Marks every role as unmapped, so Create can pass this map on for an editor that supplies
    // none.
    m_ids.words.fill(-1);
    for (ParamLink* link : {&m_unitLink, &m_referenceLink, &m_speedLink, &m_resolutionLink})
        link->SetOwner(this);
}

RadarViewPanel::~RadarViewPanel()
{
    FreeBuffers();
}

bool RadarViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    if (!PanelBall::Create(x, y, width, height, COLOR_NONE, 0, parent))
        return false;
    m_editor = FindAlgoBall(parent);
    m_device = FindDeviceBall(parent);
    const int module = m_editor ? m_editor->m_DynMeterModule : 0;
    m_words.Attach(m_device, module);
    m_position = 0;

    Font* button = GaugeFont(FONT_GAUGE_BUTTON);
    Font* large = GaugeFont(FONT_GAUGE_LARGE_VALUE);
    // The lamps are small meters that read the given device word; the word number is narrowed to
    // eight bits and so must stay below 256.
    const auto lamp = [&](MeterSection& section, int32_t lx, UiColor color, int word) {
        section.Create(LAMP_METER_TYPE, static_cast<uint8_t>(module), nullptr, lx, 0, 35, 20, this);
        section.SetScaleShown(false);
        section.SetStripLamp(color, 0);
        section.AddMeter(nullptr, static_cast<uint8_t>(word), 10, 30, 5);
        section.CenterMeters();
    };
    lamp(m_alertLamp, 20, ALERT_COLOR, WORD_ALERT);
    m_alertCaption.CreateText(10, 5, 40, 14, "Alert", button, 0, COLOR_TEXT, this);
    m_alertCaption.SetColor(WHITE);
    lamp(m_peakLamp, width - 80, PEAK_COLOR, WORD_PEAK);
    m_peakCaption.CreateText(width - 40, 5, 30, 14, "Peak", button, 2, COLOR_TEXT, this);
    m_peakCaption.SetColor(WHITE);
    m_timeText.CreateText(width - 120, height - 20, 110, 20, "00:00:00", large, 2, COLOR_TEXT, this);
    m_timeText.SetColor(WHITE);

    // The radius has to be known before the buffers and segments below, since their sizes and
    // coordinates derive from it.
    m_radius = RadiusOf(height);
    m_cx = RoundHalfUp(width / 2.0);
    m_cy = m_radius + 42;
    m_antiAlias = AntiAliasEnabled();
    FreeBuffers();
    // In Gen2 mode the buffers are allocated right away. Otherwise an anti-aliased view waits for
    // SetActive, which allocates them when the page is shown and then rebuilds the segments, which
    // is why the next block passes over that case.
    if (Gen2Mode() && m_antiAlias)
        AllocBuffers();
    if (!m_antiAlias || Gen2Mode()) {
        ClearHistory();
        RebuildSegments();
    }
    m_unitCaption.CreateText(width - 90, height - 40, 80, 20, "LFS", large, 2, COLOR_TEXT, this);
    m_unitCaption.SetColor(WHITE);
    m_shortTerm.Create(5, 20, width - 10, height - 27, WORD_SHORT_TERM, SHORT_TERM_COLORS, this);
    for (StaticBall& label : m_labels) {
        label.CreateText(0, 0, LABEL_WIDTH, LABEL_HEIGHT, "", button, 0, COLOR_TEXT, this);
        label.SetColor(WHITE);
    }
    LayoutScaleLabels();
    m_indicator.Create(10, height - 16, 70, 14, this);
    // The map is applied after m_shortTerm and m_indicator are created, because SetIdMap hands ids
    // to both. With another kind of editor, or none, the panel's current map is used.
    if (auto* gauge = dynamic_cast<AlgoGaugeBaseBall*>(m_editor))
        SetIdMap(gauge->GetIdMap());
    else
        SetIdMap(m_ids);
    return true;
}

void RadarViewPanel::SetIdMap(const GaugeIdMap& map)
{
    m_ids = map;
    // The children get their ids even when there is no editor; only the links need one.
    m_shortTerm.SetParamIds(map);
    m_indicator.SetParamIds(map[ROLE_REFERENCE], map[ROLE_RADAR_SPEED], map[ROLE_RADAR_RESOLUTION]);
    if (!m_editor)
        return;
    uint8_t type = m_editor->m_PresetType, group = m_editor->m_ParamGroup;
    // The address variables serve as input and output, and the unit may end up in another group.
    // That is why the editor's own type and group are read again for the other three parameters.
    m_ids.ResolveUnitAddress(type, group, type, group);
    m_unitLink.Bind(GroupParam(m_device, type, group, map[ROLE_UNIT]));
    const uint8_t ownType = m_editor->m_PresetType, ownGroup = m_editor->m_ParamGroup;
    m_referenceLink.Bind(GroupParam(m_device, ownType, ownGroup, map[ROLE_REFERENCE]));
    m_speedLink.Bind(GroupParam(m_device, ownType, ownGroup, map[ROLE_RADAR_SPEED]));
    m_resolutionLink.Bind(GroupParam(m_device, ownType, ownGroup, map[ROLE_RADAR_RESOLUTION]));
}

UiColor RadarViewPanel::FadeColour(int ring, int age)
{
    return FadeOf(ring, age);
}

void RadarViewPanel::LayoutScaleLabels()
{
    for (int i = 0; i < SCALE_LABELS; ++i) {
        const UiRect r = LabelRect(i, m_antiAlias);
        StaticBall& label = m_labels[static_cast<size_t>(i)];
        // The anti-aliased and plain discs use different offsets, so SetActive calls this again
        // whenever the mode changes.
        label.Move(m_cx + r.left, r.top);
        label.Resize(r.Width(), r.Height());
    }
}

float RadarViewPanel::Value(int32_t position) const
{
    return position >= 0 && position < RADAR_POSITIONS ? m_values[static_cast<size_t>(position)] : 0.0f;
}

// Reports the first line of the ring in panel coordinates. All four values are zero for an empty
// ring as well as for arguments out of range.
void RadarViewPanel::Segment(int32_t position, int ring, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const
{
    x0 = y0 = x1 = y1 = 0;
    if (position < 0 || position >= RADAR_POSITIONS || ring < 0 || ring >= RINGS)
        return;
    const Line& l = m_current[Slot(position, ring) * LINES];
    x0 = l.x0, y0 = l.y0, x1 = l.x1, y1 = l.y1;
}

bool RadarViewPanel::IsRingFull(int32_t position, int ring) const
{
    if (position < 0 || position >= RADAR_POSITIONS || ring < 0 || ring >= RINGS)
        return false;
    return m_ringFull[Slot(position, ring)] != 0;
}

// Degrees run clockwise from twelve o'clock: sine gives x and negated cosine gives y, as y grows
// downwards. SnapPoint works relative to the centre, so the centre is added afterwards, and c0 and
// c1 are kept for the drawing calls that take them with the end points.
RadarViewPanel::Line RadarViewPanel::SnappedLine(double degrees, double r0, double r1) const
{
    const double a = Radians(degrees);
    const double dx = std::sin(a), dy = -std::cos(a);
    Line line;
    int32_t x = 0, y = 0;
    SnapPoint(dx, dy, r0, x, y, line.c0);
    line.x0 = static_cast<int16_t>(x + m_cx);
    line.y0 = static_cast<int16_t>(y + m_cy);
    SnapPoint(dx, dy, r1, x, y, line.c1);
    line.x1 = static_cast<int16_t>(x + m_cx);
    line.y1 = static_cast<int16_t>(y + m_cy);
    return line;
}

void RadarViewPanel::PlainPoint(double degrees, double r, int16_t& x, int16_t& y) const
{
    const double a = Radians(degrees);
    int32_t dx = RoundHalfUp(r * std::sin(a)), dy = RoundHalfUp(-r * std::cos(a));
    // Positive offsets are moved one pixel outwards, negative and zero ones are not: a radius of
    // 100 gives x = +101 at 90 degrees but -100 at 270.
    if (dx > 0)
        ++dx;
    if (dy > 0)
        ++dy;
    x = static_cast<int16_t>(dx + m_cx);
    y = static_cast<int16_t>(dy + m_cy);
}

void RadarViewPanel::FlagDiffering(Line* lines, int n) const
{
    lines[0].differs = false;
    for (int j = 1; j <= n; ++j) {
        const Line& a = lines[j - 1];
        Line& b = lines[j];
        b.differs = !(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1);
    }
}

// Recomputes all four rings of one position from its stored value. It copies from the full lines,
// so RebuildSegments has to build those before the first call. Positions past the end wrap round,
// while negative ones are ignored.
void RadarViewPanel::SetPoint(int32_t position, double scale)
{
    if (position < 0)
        return;
    position %= RADAR_POSITIONS;
    m_changed = true;
    const double g = m_values[static_cast<size_t>(position)] * scale;
    const double h = ReachOf(g, m_radius);
    for (int k = 0; k < RINGS; ++k) {
        Line* lines = &CurrentLine(position, k, 0);
        const int n = SUBLINES[k];
        uint8_t& full = m_ringFull[Slot(position, k)];
        switch (FillOf(g, k)) {
        case RING_EMPTY:
            // An all-zero line is the sign for "nothing here" that both drawing methods test for.
            std::fill(lines, lines + LINES, Line{});
            full = 0;
            break;
        case RING_FULL:
            std::copy_n(&FullLine(position, k, 0), LINES, lines);
            // The flag lets anti-aliased drawing use the ready-made wedge list. Plain drawing has
            // no such lists and works from the copied line.
            full = m_antiAlias ? 1 : 0;
            break;
        case RING_PARTIAL: {
            const double inner = (k + 1) * m_radius / 5.0;
            full = 0;
            if (!m_antiAlias) {
                // The inner end is taken from the full line and only the outer end moves, so the
                // bar keeps its angle and grows out of the same pixel.
                lines[0] = FullLine(position, k, 0);
                PlainPoint(position, h, lines[0].x1, lines[0].y1);
                break;
            }
            // The lines split the degree evenly: ring 0 has three sublines, so position 10 gives
            // lines at 10, 10.25, 10.5 and 10.75 degrees. The next position starts at 11, which
            // avoids drawing that angle twice.
            for (int j = 0; j <= n; ++j)
                lines[j] = SnappedLine(position + static_cast<double>(j) / (n + 1), inner, h);
            FlagDiffering(lines, n);
            break;
        }
        }
    }
}

// Recomputes all that depends on the radius or the drawing mode. The order matters: the pixel
// lists, the grid and SetPoint read the full lines, so those come first. m_values is left alone,
// so the history survives a change of mode.
void RadarViewPanel::RebuildSegments()
{
    if (m_antiAlias)
        for (int age = 0; age < RADAR_POSITIONS; ++age)
            for (int k = 0; k < RINGS; ++k)
                m_fade[static_cast<size_t>(age * RINGS + k)] = FadeColour(k, age);
    for (int p = 0; p < RADAR_POSITIONS; ++p)
        for (int k = 0; k < RINGS; ++k) {
            const double r0 = (k + 1) * m_radius / 5.0;
            const double r1 = k == RINGS - 1 ? m_radius * OUTER_EDGE : (k + 2) * m_radius / 5.0;
            Line* lines = &FullLine(p, k, 0);
            std::fill(lines, lines + LINES, Line{});
            if (!m_antiAlias) {
                PlainPoint(p, r0, lines[0].x0, lines[0].y0);
                PlainPoint(p, r1, lines[0].x1, lines[0].y1);
                continue;
            }
            const int n = SUBLINES[k];
            for (int j = 0; j <= n; ++j)
                lines[j] = SnappedLine(p + static_cast<double>(j) / (n + 1), r0, r1);
            FlagDiffering(lines, n);
        }
    // Each of these two returns without building anything in the other's mode, so both can be
    // called here.
    BuildPixelLists();
    BuildPlainGrid();
    for (int p = 0; p < RADAR_POSITIONS; ++p)
        SetPoint(p, POINT_SCALE);
    m_cacheValid = false;
    m_changed = true;
}

void RadarViewPanel::BuildPlainGrid()
{
    m_gridRects.clear();
    m_gridRuns.clear();
    if (m_antiAlias)
        return;
    // A run records the index just past its last rectangle, and equal neighbours are merged.
    // Circles 1 to 3 make the first run at opacity 80, circle 4 the second at 128, and circle 5
    // with the spokes the third at 80.
    auto endRun = [this](int32_t opacity) {
        if (!m_gridRuns.empty() && m_gridRuns.back().opacity == opacity)
            m_gridRuns.back().end = m_gridRects.size();
        else
            m_gridRuns.push_back({m_gridRects.size(), opacity});
    };
    for (int i = 1; i <= GRID_CIRCLES; ++i) {
        const double r = i * m_radius / 5.0;
        for (int c = 0; c < GRID_CHORDS; ++c) {
            const double a0 = Radians(2.0 * c), a1 = Radians(2.0 * (c + 1));
            LinePixels(RoundHalfUp(m_cx + r * std::sin(a0)), RoundHalfUp(m_cy - r * std::cos(a0)),
                       RoundHalfUp(m_cx + r * std::sin(a1)), RoundHalfUp(m_cy - r * std::cos(a1)), m_gridRects);
        }
        endRun(i == 4 ? 128 : 80);
    }
    for (int s = 0; s < GRID_SPOKES; ++s) {
        // A spoke reaches from ring 0's inner end to ring 3's outer end at every thirtieth
        // position, so it lies on the same pixels as the bars.
        const Line& in = FullLine(s * 30, 0, 0);
        const Line& out = FullLine(s * 30, RINGS - 1, 0);
        LinePixels(in.x0, in.y0, out.x1, out.y1, m_gridRects);
    }
    endRun(80);
}

void RadarViewPanel::BuildPixelLists()
{
    // Nothing can be built until AllocBuffers has supplied the storage; SetActive and Create
    // allocate before they rebuild for this reason.
    if (!m_antiAlias || !m_buffers)
        return;
    PixelList& grid = *m_gridList;
    grid.points = m_gridPoints.get();
    PixelListInit(grid, static_cast<int16_t>(m_gridCapacity), PixelList::MODE_BLEND, 0, 0);
    grid.color = GRID_COLOR;
    // The fourth circle, where ring 3 begins at g = 0.75, is drawn stronger than the others.
    for (int i = 0; i < GRID_CIRCLES; ++i)
        PixelListRing(grid, m_cx, m_cy, (i + 1) * m_radius * 0.2, 1.0, i == 3 ? 208 : 128);
    for (int s = 0; s < GRID_SPOKES; ++s) {
        const double a = Radians(s * 30.0);
        const double r0 = m_radius / 5.0;
        PixelListSteppedLine(RoundHalfUp(m_cx + r0 * std::sin(a)), RoundHalfUp(m_cy - r0 * std::cos(a)), grid,
                             RoundHalfUp(m_cx + m_radius * std::sin(a)), RoundHalfUp(m_cy - m_radius * std::cos(a)),
                             128, 1.0f, 1.0f, false);
    }
    for (int p = 0; p < RADAR_POSITIONS; ++p) {
        PixelList& sweep = m_sweepLists[static_cast<size_t>(p)];
        // The sweep lists share one array, in which position p starts at p * m_sweepCapacity. The
        // pointers go stale when the arrays are released, so the lists have to be rebuilt after a
        // new allocation.
        sweep.points = &m_sweepPoints[static_cast<size_t>(p * m_sweepCapacity)];
        PixelListInit(sweep, static_cast<int16_t>(m_sweepCapacity), PixelList::MODE_BLEND, 0, 0);
        sweep.color = SWEEP_COLOR;
        const Line& in = FullLine(p, 0, 0);
        const Line& out = FullLine(p, RINGS - 1, 0);
        PixelListSteppedLine(in.x0, in.y0, sweep, out.x1, out.y1, 128, in.c0, out.c1, false);
        for (int k = 0; k < RINGS; ++k) {
            const size_t slot = Slot(p, k);
            PixelList& wedge = m_wedgeLists[slot];
            wedge.points = &m_wedgePoints[slot * static_cast<size_t>(m_wedgeCapacity)];
            PixelListInit(wedge, static_cast<int16_t>(m_wedgeCapacity), PixelList::MODE_BLEND, 0, 0);
            // This colour is a starting value: DrawDiscAntialiased replaces it with the faded one
            // before every blit, which lets one point list serve all ages.
            wedge.color = RING_COLORS[k];
            const Line* lines = &FullLine(p, k, 0);
            PixelListSteppedLine(lines[0].x0, lines[0].y0, wedge, lines[0].x1, lines[0].y1, 255, lines[0].c0, 1.0f,
                                 true);
            for (int j = 1; j <= SUBLINES[k]; ++j)
                if (lines[j].differs)
                    PixelListSteppedLine(lines[j].x0, lines[j].y0, wedge, lines[j].x1, lines[j].y1, 255, 1.0f, 1.0f,
                                         true);
        }
    }
}

// Empties the values and segments but keeps m_position and the full lines, so new values can be
// stored at once. It also invalidates the cached disc and restarts the indicator's count.
void RadarViewPanel::ClearHistory()
{
    std::fill(m_current.begin(), m_current.end(), Line{});
    std::fill(m_ringFull.begin(), m_ringFull.end(), 0);
    m_values.fill(0.0f);
    m_cacheValid = false;
    m_lastDrawn = -1;
    m_countdown = 0;
    m_indicator.Reset();
    Invalidate();
}

void RadarViewPanel::SetActive(bool on)
{
    const bool changed = on != m_antiAlias;
    m_antiAlias = on;
    bool allocated = false;
    // A page that was hidden may have lost its buffers although the mode is the same. The new
    // lists are empty then, so a fresh allocation forces the rebuild just as a change of mode
    // does.
    if (on && !m_buffers)
        allocated = AllocBuffers();
    if (!changed && !allocated)
        return;
    m_shortTerm.SetActive(on);
    LayoutScaleLabels();
    RebuildSegments();
}

// Allocates what is missing and returns false only in plain mode. The new lists have no points
// until RebuildSegments runs, so callers follow up with it.
bool RadarViewPanel::AllocBuffers()
{
    if (!m_antiAlias)
        return false;
    // Buffers made for another radius have the wrong stride and are dropped before the new
    // capacities are stored; otherwise the checks below would keep the old arrays.
    if (m_buffers && (m_gridCapacity != GridCapacity(m_radius) || m_sweepCapacity != SweepCapacity(m_radius) ||
                      m_wedgeCapacity != WedgeCapacity(m_radius)))
        ReleaseLists();
    m_gridCapacity = GridCapacity(m_radius);
    m_sweepCapacity = SweepCapacity(m_radius);
    m_wedgeCapacity = WedgeCapacity(m_radius);
    if (!m_gridList)
        m_gridList = std::make_unique<PixelList>();
    if (!m_gridPoints)
        m_gridPoints = std::make_unique<PixelPoint[]>(static_cast<size_t>(m_gridCapacity));
    if (!m_sweepLists)
        m_sweepLists = std::make_unique<PixelList[]>(RADAR_POSITIONS);
    if (!m_sweepPoints)
        m_sweepPoints = std::make_unique<PixelPoint[]>(static_cast<size_t>(RADAR_POSITIONS * m_sweepCapacity));
    if (!m_wedgeLists)
        m_wedgeLists = std::make_unique<PixelList[]>(RADAR_POSITIONS * RINGS);
    if (!m_wedgePoints)
        m_wedgePoints = std::make_unique<PixelPoint[]>(static_cast<size_t>(RADAR_POSITIONS * RINGS * m_wedgeCapacity));
    m_buffers = true;
    m_changed = true;
    return true;
}

// Gives up the short-term view's buffers too, whereas AllocBuffers calls ReleaseLists directly and
// leaves that view alone.
void RadarViewPanel::FreeBuffers()
{
    ReleaseLists();
    m_shortTerm.FreeBuffers();
}

void RadarViewPanel::ReleaseLists()
{
    m_gridList.reset();
    m_gridPoints.reset();
    m_sweepLists.reset();
    m_sweepPoints.reset();
    m_wedgeLists.reset();
    m_wedgePoints.reset();
    // A redraw is needed only if there was something to release, so repeated calls do not cause
    // one.
    m_changed = m_changed || m_buffers;
    m_buffers = false;
}

bool RadarViewPanel::UpdateElapsedTime()
{
    // The low word alone is watched, as it changes with every step of the time; the high word is
    // read along with it when that happens.
    if (!m_words.Moved(WORD_TIME_LOW))
        return false;
    m_seconds = GaugeBase::ElapsedSeconds(m_words.Read(WORD_TIME_HIGH), m_words.Read(WORD_TIME_LOW));
    WriteTime();
    return true;
}

void RadarViewPanel::WriteTime()
{
    m_timeText.SetText(FormatElapsedTime(true, m_seconds).c_str(), true);
}

void RadarViewPanel::StoreValue(int32_t position, int32_t value)
{
    if (position < 0 || position >= RADAR_POSITIONS || value < 0 || value > RADAR_VALUE_MAX)
        return;
    // Marked before the comparison, because a repeated value still shows that the position has
    // been refreshed and must count towards the indicator.
    m_indicator.Mark(position);
    // The engine repeats its history words on every tick; an unchanged value keeps its segments.
    if (m_values[static_cast<size_t>(position)] == static_cast<float>(value))
        return;
    m_values[static_cast<size_t>(position)] = static_cast<float>(value);
    SetPoint(position, POINT_SCALE);
}

void RadarViewPanel::StoreFraction(int32_t position, double fraction)
{
    if (position < 0 || position >= RADAR_POSITIONS)
        return;
    m_indicator.Mark(position);
    // Dividing by POINT_SCALE cancels the multiplication in SetPoint, so the fraction arrives
    // there as g: 0.5 fills rings 0 and 1 and leaves the outer two empty.
    const auto value = static_cast<float>(fraction / POINT_SCALE);
    if (m_values[static_cast<size_t>(position)] == value)
        return;
    m_values[static_cast<size_t>(position)] = value;
    SetPoint(position, POINT_SCALE);
}

// Moves the sweep without touching the values it passes, unlike the position word in Notify, which
// clears what it skips.
void RadarViewPanel::MoveTo(int32_t position)
{
    if (position < 0 || position >= RADAR_POSITIONS || position == m_position)
        return;
    m_position = position;
    m_changed = true;
}

void RadarViewPanel::ShowLoudnessScale(int32_t unit, double referenceDb, int32_t momentaryRange)
{
    if (unit >= UNIT_LUFS && unit < UNIT_COUNT)
        m_unitCaption.SetText(UnitName(unit).c_str(), true);
    for (int i = 0; i < SCALE_LABELS; ++i) {
        std::string text;
        UiColor color = WHITE;
        // The unit is the same for all labels, so an unsupported one fails at the first and leaves
        // the whole scale as it was.
        if (!LoudnessLabelText(unit, referenceDb, momentaryRange, i, text, color))
            return;
        m_labels[static_cast<size_t>(i)].SetText(text.c_str(), true);
        m_labels[static_cast<size_t>(i)].SetColor(color);
    }
}

void RadarViewPanel::ShowLamps(bool on)
{
    for (UiBall* ball : std::initializer_list<UiBall*>{&m_alertLamp, &m_peakLamp, &m_alertCaption, &m_peakCaption})
        ball->SetVisible(on);
}

void RadarViewPanel::ReadHistory()
{
    for (int i = WORD_HISTORY_FIRST; i <= WORD_HISTORY_LAST; ++i) {
        int position = 0, value = 0;
        if (DecodeHistoryWord(i, m_words.Read(i), position, value))
            StoreValue(position, value);
    }
}

// Takes device data and hands all other notifications to the base class. A reset is handled before
// the position and history words, so values that arrive together with it are stored after the
// clearing instead of being lost.
bool RadarViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code != NOTIFY_DEVICE_DATA)
        return PanelBall::Notify(code, sender, argument);
    m_shortTerm.Notify(code, sender, argument);
    UpdateElapsedTime();
    if (m_words.Moved(WORD_PEAK))
        m_peakLamp.Invalidate();
    if (m_words.Moved(WORD_ALERT))
        m_alertLamp.Invalidate();
    if (m_words.Moved(WORD_RESET)) {
        m_resetWord = m_words.Read(WORD_RESET);
        ClearHistory();
    }
    if (m_words.Moved(WORD_POSITION)) {
        const int32_t p = m_words.Read(WORD_POSITION);
        if (p >= 0 && p < RADAR_POSITIONS) {
            // A repeated position only refreshes its value; clearing on it would wipe the circle.
            if (p != m_position)
                while ((m_position + 1) % RADAR_POSITIONS != p) {
                    m_position = (m_position + 1) % RADAR_POSITIONS;
                    m_values[static_cast<size_t>(m_position)] = 0.0f;
                    SetPoint(m_position, POINT_SCALE);
                }
            const int32_t v = m_words.Read(WORD_POSITION_VALUE);
            if (v >= 0 && v <= RADAR_VALUE_MAX) {
                // StoreValue raises no change when the value is the same as before, so the move of
                // the sweep has to be noted here or it would not be redrawn.
                m_changed = m_changed || m_position != p;
                m_position = p;
                StoreValue(p, v);
            }
        }
    }
    // The history comes last so that its words can refill positions which the reset or the jump
    // has just emptied.
    ReadHistory();
    return true;
}

bool RadarViewPanel::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // However many points changed since the last tick, they lead to one invalidation. The flag is
    // copied before it is cleared so that the result can still report the change.
    const bool changed = m_changed;
    if (changed)
        Invalidate();
    m_changed = false;
    return PanelBall::Tick(count, now) || changed;
}

void RadarViewPanel::DrawDiscPlain(int32_t x, int32_t y, ImageView& canvas)
{
    for (int age = 0; age < RADAR_POSITIONS; ++age) {
        // Age 0 is the current position. Adding the count keeps the remainder non-negative:
        // position 5 at age 10 becomes 355.
        const int32_t p = (m_position - age + RADAR_POSITIONS) % RADAR_POSITIONS;
        for (int k = 0; k < RINGS; ++k) {
            const Line& l = CurrentLine(p, k, 0);
            if (l.x0 == 0 && l.y0 == 0 && l.x1 == 0 && l.y1 == 0)
                continue;
            DrawThickLine(x, y, canvas, l.x0, l.y0, l.x1, l.y1, PlainColorOf(k, age), 255);
        }
    }
    size_t from = 0;
    for (const GridRun& run : m_gridRuns) {
        FillRectList(x, y, canvas, m_gridRects, from, run.end, WHITE, run.opacity);
        from = run.end;
    }
    // The slot after the current one holds the oldest value, age 359, so the sweep line marks
    // where new data will appear next. It is painted after the bars and grid so that they do not
    // cover it.
    const int32_t sweep = (m_position + 1) % RADAR_POSITIONS;
    const Line& in = FullLine(sweep, 0, 0);
    const Line& out = FullLine(sweep, RINGS - 1, 0);
    DrawLine(x, y, canvas, in.x0, in.y0, out.x1, out.y1, WHITE, 128);
}

void RadarViewPanel::DrawDiscAntialiased(int32_t x, int32_t y, ImageView& canvas)
{
    for (int age = 0; age < RADAR_POSITIONS; ++age) {
        const int32_t p = (m_position - age + RADAR_POSITIONS) % RADAR_POSITIONS;
        for (int k = 0; k < RINGS; ++k) {
            const UiColor color = m_fade[static_cast<size_t>(age * RINGS + k)];
            // A full ring is one blit of its prepared list; a partial one changes length with its
            // value and is drawn line by line.
            if (m_ringFull[Slot(p, k)]) {
                PixelList& wedge = m_wedgeLists[Slot(p, k)];
                wedge.color = color;
                PixelListBlit(wedge, x, y, canvas);
                continue;
            }
            const Line* lines = &CurrentLine(p, k, 0);
            if (lines[0].x0 == 0 && lines[0].y0 == 0 && lines[0].x1 == 0 && lines[0].y1 == 0)
                continue;
            for (int j = 0; j <= SUBLINES[k]; ++j)
                if (j == 0 || lines[j].differs)
                    DrawSteppedLine(x, y, canvas, lines[j].x0, lines[j].y0, lines[j].x1, lines[j].y1, color,
                                    GRID_COLOR, 255, lines[j].c0, lines[j].c1, true);
        }
    }
    PixelListBlit(*m_gridList, x, y, canvas);
    PixelListBlit(m_sweepLists[static_cast<size_t>((m_position + 1) % RADAR_POSITIONS)], x, y, canvas);
}

// Paints the background and child widgets first, then the disc in the current mode. In
// anti-aliased mode without buffers the disc is left out, as the lists it needs do not exist.
bool RadarViewPanel::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect all = GetClientRect();
    UiFillRect(x, y, canvas, &all, 0, 255);
    PanelBall::Draw(x, y, canvas);
    if (!m_antiAlias) {
        DrawDiscPlain(x, y, canvas);
        return true;
    }
    if (!m_buffers)
        return true;
    const bool cached = Gen2Mode();
    const int32_t discX = m_cx - m_radius - x, discY = m_cy - m_radius - y;
    if (cached && !m_cache.Width()) {
        // The extra pixel is the centre column or row: radius 150 needs 301.
        const int32_t side = 2 * m_radius + 1;
        if (m_cache.Create(false, side, side, false))
            BuildDiscSpans(m_cache, m_radius, m_cacheSpans);
    }
    // While the indicator is still counting and the sweep stands still, the disc is copied from
    // the cache instead of being redrawn. The countdown limits this to CACHE_FRAMES draws in a
    // row, so a value changed elsewhere on the disc shows up after that at the latest. Once every
    // position has been refreshed, the disc is drawn in full each time.
    if (cached && m_cacheValid && m_indicator.IsEnabled() && m_indicator.Count() < RADAR_POSITIONS &&
        m_position == m_lastDrawn && m_countdown > 0) {
        --m_countdown;
        CopyDiscSpans(m_cache, canvas, discX, discY, m_cacheSpans, true);
        return true;
    }
    m_countdown = CACHE_FRAMES;
    DrawDiscAntialiased(x, y, canvas);
    m_lastDrawn = m_position;
    if (cached && m_cache.Width()) {
        // The finished disc is saved from the canvas for later frames; the last argument selects
        // this direction, the opposite of the copy above.
        CopyDiscSpans(m_cache, canvas, discX, discY, m_cacheSpans, false);
        m_cacheValid = true;
    }
    return true;
}

// The update indicator.

RadarViewPanel::UpdateIndicator::UpdateIndicator()
{
    for (ParamLink* link : {&m_referenceLink, &m_speedLink, &m_resolutionLink})
        link->SetOwner(this);
}

bool RadarViewPanel::UpdateIndicator::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    if (!PanelBall::Create(x, y, width, height, COLOR_NONE, 0, parent))
        return false;
    m_editor = FindAlgoBall(parent);
    m_device = FindDeviceBall(parent);
    m_caption.CreateText(0, 0, 70, 14, "Update", GaugeFont(FONT_GAUGE_BUTTON), 0, COLOR_TEXT, this);
    m_caption.SetColor(WHITE);
    TintedGaugeLamp(m_lamp);
    // Ids may be set before or after creation: without an editor BindLinks does nothing, and this
    // call makes up for it.
    BindLinks();
    return true;
}

void RadarViewPanel::UpdateIndicator::SetParamIds(int32_t referenceId, int32_t speedId, int32_t resolutionId)
{
    m_referenceId = referenceId;
    m_speedId = speedId;
    m_resolutionId = resolutionId;
    BindLinks();
}

void RadarViewPanel::UpdateIndicator::BindLinks()
{
    if (!m_editor)
        return;
    m_speedLink.Bind(GroupParam(m_device, m_editor->m_PresetType, m_editor->m_ParamGroup, m_speedId));
    m_resolutionLink.Bind(GroupParam(m_device, m_editor->m_PresetType, m_editor->m_ParamGroup, m_resolutionId));
}

void RadarViewPanel::UpdateIndicator::Mark(int32_t position)
{
    if (m_enabled && position >= 0 && position < RADAR_POSITIONS)
        m_marked[static_cast<size_t>(position)] = true;
}

// Starts a new count and shows the lamp again. SetEnabled(true) does not show it by itself, so the
// indicator reappears with the next reset.
void RadarViewPanel::UpdateIndicator::Reset()
{
    if (!m_enabled)
        return;
    m_marked.fill(false);
    m_count = 0;
    SetVisible(true);
}

void RadarViewPanel::UpdateIndicator::SetEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        SetVisible(false);
}

bool RadarViewPanel::UpdateIndicator::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // A changed speed or resolution makes the positions drawn so far out of date, so the count
        // starts over.
        Reset();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

bool RadarViewPanel::UpdateIndicator::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    const bool changed = PanelBall::Tick(count, now);
    if (!m_enabled || m_count >= RADAR_POSITIONS)
        return changed;
    // Counts distinct positions, so one that is refreshed many times still counts once.
    m_count = static_cast<int32_t>(std::count(m_marked.begin(), m_marked.end(), true));
    // With the whole circle refreshed the indicator hides, and the check above skips the counting
    // until Reset.
    if (m_count >= RADAR_POSITIONS) {
        m_opacity = 0;
        SetVisible(false);
        return true;
    }
    // The lamp looks the same until the count moves its opacity.
    const int32_t opacity = 255 - m_count / 3;
    if (opacity == m_opacity)
        return changed;
    m_opacity = opacity;
    Invalidate();
    return true;
}

bool RadarViewPanel::UpdateIndicator::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    PanelBall::Draw(x, y, canvas);
    if (m_enabled && m_opacity > 0 && m_lamp.IsValid())
        UiBlitImage(m_lamp, x, y, canvas, LAMP_X, LAMP_Y, m_opacity);
    return true;
}

}  // namespace GaugeBase
