/*
 * Draws the graphic panels of an early reflection editor and turns mouse drags into handle or
 * parameter changes. The panels bind parameter links when created and unbind them when destroyed;
 * drawing fetches current values through the editor's reader or from the device, so no panel keeps
 * its own copy of the sound settings. Geometry is worked out in helpers that take plain numbers or
 * a reader, and Draw then paints their result. In the rotating view, Tick and the mouse handlers
 * share one handle, elevation and azimuth, and Release converts a dropped handle back into the
 * angles that Step continues from.
 */
#include "algorithms/reverb/EarlyReflectionBall.h"

#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

using E = EarlyReflection;
using Hyper = EarlyReflectionBall::TapsPage::HyperViewPanel;

constexpr double PI = 3.14159265358979323846;
constexpr UiColor YELLOW = 0xFFFF;
// Width of the hue range used for shades: the lowest shade gets hue 44 and the highest gets hue 0.
constexpr int32_t SHADE_HUE_SPAN = 44;
constexpr int32_t BAR_OPACITY = 128;
constexpr int32_t REFERENCE_OPACITY = 64;
constexpr int32_t MARK_HALF = 3;
// Angle taken off the azimuth when the handle is let go.
constexpr double RELEASE_TURN = 0.07853981633974483;   // pi / 40
// Limits, in handle units, on how far from the centre a released handle may rest; Release pulls it
// back to the nearer limit.
constexpr double RADIUS_FLOOR = 1228.8, RADIUS_CEILING = 6963.2;
constexpr int32_t POSITION_MAX = 63;
// One position step covers 127 units of a scale SQUARE_SPAN long, so positions -63 to 63 reach
// 8001 units either side of the middle, just short of the ends at 8192.
constexpr int32_t POSITION_STEP = 127;
constexpr int32_t SQUARE_SPAN = 16384;
// Farther than any view reaches: a line past it is not drawn.
constexpr double LINE_LIMIT = 1 << 20;

// Bandwidths in octaves, indexed by the stored mid Q value; for example 10 selects 1.0.
constexpr double kMidQOctaves[] = {0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.63, 0.8, 1.0, 1.25, 1.6, 2.0, 2.5, 3.2};
// Curve points that get a vertical grid line. Each pairs by index with a text in kGridLabels, so
// both arrays must keep the same length.
constexpr int32_t kGridPoints[] = {56, 136, 216};
constexpr const char* kGridLabels[] = {"0.1", "1.0", "10.0"};

void Fill(int32_t x0, int32_t y0, ImageView& canvas, int32_t l, int32_t t, int32_t r, int32_t b, UiColor color,
          int32_t opacity)
{
    const UiRect rect(l, t, r, b);
    UiFillRect(x0, y0, canvas, &rect, color, opacity);
}

// Gives null when the enclosing algorithm editor is of another type or there is none, so callers
// test the result before using it.
EarlyReflectionBall* EditorOf(UiBall* ball)
{
    return dynamic_cast<EarlyReflectionBall*>(FindAlgoBall(ball));
}

}  // namespace

UiColor EarlyReflectionBall::ShadeColor(int32_t shade)
{
    const int32_t s = std::clamp(shade, 0, E::SHADE_MAX);
    const Hls yellow = RgbToHls(YELLOW);
    // Only the hue varies; luminance and saturation are those of YELLOW, which keeps bars of
    // different shades equally strong. With integer division the hue falls from 44 at shade 0 to 0
    // at SHADE_MAX.
    return HlsToRgb((E::SHADE_MAX - s) * SHADE_HUE_SPAN / E::SHADE_MAX, yellow.luminance, yellow.saturation);
}

// ---- tap view ------------------------------------------------------------------------------------

EarlyReflectionBall::TapsPage::TapViewPanel::TapViewPanel()
{
    for (ParamLink& link : m_links) {
        // The owner set here is also what arrives as sender in Notify, which is why Notify
        // compares the sender with this.
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

EarlyReflectionBall::TapsPage::TapViewPanel::~TapViewPanel()
{
    // The links name this panel as their owner, so they are unbound before it goes away.
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool EarlyReflectionBall::TapsPage::TapViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height,
                                                         UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, 0, parent);
    EarlyReflectionBall* editor = EditorOf(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    // Without an editor or parameter group there is nothing to bind. The panel itself has been
    // created by then, but the caller is told of failure.
    if (!group)
        return false;
    constexpr int32_t kShown[] = {E::DELAY, E::LEVEL, E::SHADE, E::PHASE};
    // Each tap owns four consecutive links in kShown order, so tap 2's PHASE sits at index 4 * 2 +
    // 3 = 11. Adding a shown parameter means changing the stride of 4 and the size of m_links as
    // well.
    for (int32_t tap = 0; tap < E::TAPS; ++tap)
        for (size_t p = 0; p < std::size(kShown); ++p)
            m_links[static_cast<size_t>(4 * tap) + p].Bind(
                group->GetParam(E::TapId(editor->GetLayout().firstTap, tap, kShown[p])));
    return ok;
}

bool EarlyReflectionBall::TapsPage::TapViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A change to a bound parameter only asks for a repaint; Draw reads the new values itself.
    // Other notifications go on to the base class.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// Lays out one bar for each tap that is switched on, without painting. Time runs left to right,
// scaled so that the longest delay among those taps fills the plot width.
std::vector<EarlyReflectionBall::TapsPage::TapViewPanel::Bar> EarlyReflectionBall::TapsPage::TapViewPanel::Bars(
    const Reader& read, int32_t firstTap, int32_t width, int32_t height, int32_t selectedRange, int32_t selectedTap)
{
    const int32_t plotWidth = width - 33, plotHeight = height - 32;
    // Starting at 1 means the time scale never comes from a delay value of 0, even if the active
    // taps all have that delay. Taps that are off are left out, so they can't squeeze the visible
    // ones together.
    int32_t longest = 1;
    for (int32_t tap = 0; tap < E::TAPS; ++tap)
        if (read(E::TapId(firstTap, tap, E::LEVEL)) > E::LEVEL_OFF)
            longest = std::max(longest, read(E::TapId(firstTap, tap, E::DELAY)));
    const double longestMs = EarlyReflectionGroup::DelayValueToMs(longest);
    std::vector<Bar> bars;
    for (int32_t tap = 0; tap < E::TAPS; ++tap) {
        const int32_t level = read(E::TapId(firstTap, tap, E::LEVEL));
        if (level <= E::LEVEL_OFF)
            continue;
        const double ms = EarlyReflectionGroup::DelayValueToMs(read(E::TapId(firstTap, tap, E::DELAY)));
        Bar bar;
        bar.tap = tap;
        // Level 0 puts the top at 20 and lower levels move it down. In a view 152 high, plotHeight
        // is 120 and level -30 gives 20 + 59 = 79. The cap at height - 18 leaves even the quietest
        // bar one pixel tall, since Draw ends bars at height - 17.
        bar.top = std::min(20 - level * plotHeight / 61, height - 18);
        // The result runs from 15 to width - 18, so the longest tap's three-pixel bar ends at
        // width - 15, level with the end of the base line.
        bar.x = static_cast<int32_t>(ms * plotWidth / longestMs + 15);
        // Ranges are blocks of six taps, so range 1 marks taps 6 to 11. A negative range or tap
        // means no selection of that kind.
        bar.selected = (selectedRange >= 0 && tap / 6 == selectedRange) || (selectedTap >= 0 && tap == selectedTap);
        bar.phase = read(E::TapId(firstTap, tap, E::PHASE)) != 0;
        bars.push_back(bar);
    }
    return bars;
}

bool EarlyReflectionBall::TapsPage::TapViewPanel::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    EarlyReflectionBall* editor = EditorOf(this);
    if (!theme || !editor)
        return drawn;
    const int32_t w = Width(), h = Height();
    Fill(x, y, canvas, 10, 10, w - 10, h - 10, theme->Color(COLOR_BACKGROUND), 255);
    Fill(x, y, canvas, 15, h - 17, w - 15, h - 16, theme->Color(COLOR_TEXT), REFERENCE_OPACITY);
    // The page that holds the panel decides what is highlighted: a group page supplies a range, a
    // single page one tap. Under any other parent both stay at -1 and no bar is marked.
    int32_t range = -1, tap = -1;
    if (auto* groups = dynamic_cast<GroupPage*>(GetParent()))
        range = groups->Range();
    else if (auto* single = dynamic_cast<SinglePage*>(GetParent()))
        tap = single->Tap();
    const int32_t firstTap = editor->GetLayout().firstTap;
    const Reader read = editor->ShownReader();
    for (const Bar& bar : Bars(read, firstTap, w, h, range, tap)) {
        const UiColor color = ShadeColor(read(E::TapId(firstTap, bar.tap, E::SHADE)));
        Fill(x, y, canvas, bar.x, bar.top, bar.x + 3, h - 17, color, BAR_OPACITY);
        // The selection mark floats just above the bar, while the phase mark below sits under the
        // base line, so both can show on the same tap.
        if (bar.selected)
            Fill(x, y, canvas, bar.x, bar.top - 5, bar.x + 3, bar.top - 3, MARKER_COLOR, 255);
        if (bar.phase)
            Fill(x, y, canvas, bar.x, h - 15, bar.x + 3, h - 13, MARKER_COLOR, 255);
    }
    return drawn;
}

// ---- hyper view ----------------------------------------------------------------------------------

EarlyReflectionBall::TapsPage::HyperViewPanel::HyperViewPanel()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

EarlyReflectionBall::TapsPage::HyperViewPanel::~HyperViewPanel()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool EarlyReflectionBall::TapsPage::HyperViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height,
                                                           UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, 0, parent);
    // The drawing area is a centred square 20 pixels smaller than the shorter side. A 300 by 200
    // panel gets side 180, left 60 and top 10.
    if (height < width) {
        m_side = height - 20;
        m_left = (width - m_side) / 2;
        m_top = 10;
    } else {
        m_side = width - 20;
        m_left = 10;
        m_top = (height - m_side) / 2;
    }
    m_handle = Handle{};
    m_dragging = false;
    m_elevation = m_azimuth = 0;
    EarlyReflectionBall* editor = EditorOf(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    if (!group)
        return false;
    // Binds the whole run of TAP_ROWS consecutive parameters starting at firstTap, not just the
    // four kinds that the tap view uses.
    for (int32_t k = 0; k < E::TAP_ROWS; ++k)
        m_links[static_cast<size_t>(k)].Bind(group->GetParam(editor->GetLayout().firstTap + k));
    return ok;
}

// Turns a panel point into handle coordinates, with x growing to the right and y growing upwards.
// Points outside the square are clamped to its edge, so a drag can leave the square and still
// steer.
Hyper::Handle EarlyReflectionBall::TapsPage::HyperViewPanel::HandleFromPoint(int32_t px, int32_t py, int32_t left,
                                                                             int32_t top, int32_t side)
{
    // The mapping divides by side - 1, so a square under two pixels gives the default handle
    // instead.
    if (side < 2)
        return Handle{};
    const int32_t cx = std::clamp(px - left, 0, side - 1);
    const int32_t cy = std::clamp(py - top, 0, side - 1);
    // The range is uneven by one: the first pixel maps to -HANDLE_RANGE and the last to
    // HANDLE_RANGE - 1.
    const int32_t span = 2 * HANDLE_RANGE - 1;
    return Handle{static_cast<int16_t>(cx * span / (side - 1) - HANDLE_RANGE),
                  static_cast<int16_t>((side - cy - 1) * span / (side - 1) - HANDLE_RANGE)};
}

// Turns a dropped handle into the elevation and azimuth from which Step can carry on. It solves
// Step's radius formula for the sine, so the 0.85, 0.15 and 0.5 factors must stay the same in
// both.
Hyper::Motion EarlyReflectionBall::TapsPage::HyperViewPanel::Release(Handle handle)
{
    Motion motion;
    motion.handle = handle;
    // Passing x first measures the angle from the upward axis towards the right, which matches
    // Step, where x comes from the sine and y from the cosine.
    motion.azimuth = std::atan2(static_cast<double>(handle.x), static_cast<double>(handle.y)) - RELEASE_TURN;
    float r = std::sqrt(static_cast<float>(handle.x) * handle.x + static_cast<float>(handle.y) * handle.y);
    // A handle too close to the centre or the rim is moved to the nearer limit along the turned
    // angle; one between the limits stays exactly where it was dropped.
    if (r > RADIUS_CEILING || r < RADIUS_FLOOR) {
        r = static_cast<float>(r > RADIUS_CEILING ? RADIUS_CEILING : RADIUS_FLOOR);
        motion.handle = Handle{static_cast<int16_t>(std::trunc(std::sin(motion.azimuth) * r)),
                               static_cast<int16_t>(std::trunc(std::cos(motion.azimuth) * r))};
    }
    const double x = motion.handle.x / static_cast<double>(HANDLE_RANGE);
    const double y = motion.handle.y / static_cast<double>(HANDLE_RANGE);
    // Reads the radius back from one coordinate: x with the sine when x is past half the range,
    // otherwise y with the cosine.
    const double l = std::abs(motion.handle.x) > HANDLE_RANGE / 2 ? x / std::sin(motion.azimuth)
                                                                 : y / std::cos(motion.azimuth);
    // The radius read back through the turned angle can land past the sine's range.
    double sine = ((l - 0.5) * 2 - 0.15) / 0.85;
    // The clamp keeps asin within its domain, and a NaN from dividing zero by zero becomes a sine
    // of 0.
    sine = std::isnan(sine) ? 0.0 : std::clamp(sine, -1.0, 1.0);
    // Step adds ELEVATION_STEP before it uses the angle, so one step is taken off here and the
    // first step after release starts from the radius just read.
    motion.elevation = std::asin(sine) - ELEVATION_STEP;
    return motion;
}

Hyper::Motion EarlyReflectionBall::TapsPage::HyperViewPanel::Step(double elevation, double azimuth)
{
    Motion motion;
    motion.elevation = elevation + ELEVATION_STEP;
    motion.azimuth = azimuth + AZIMUTH_STEP;
    // The sine swings the radius between 0.15 and 1 of the handle range. A sine of 0 gives 0.575,
    // -1 gives 0.15 and 1 gives 1.
    const double q = (std::sin(motion.elevation) * 0.85 + 0.15) * 0.5 + 0.5;
    motion.handle = Handle{static_cast<int16_t>(std::trunc(std::sin(motion.azimuth) * q * HANDLE_RANGE)),
                           static_cast<int16_t>(std::trunc(q * std::cos(motion.azimuth) * HANDLE_RANGE))};
    return motion;
}

// Builds the lines to show: entry 0 is the handle's line, already in pixels from the centre, and
// entry k + 1 is tap k in unit space, which still has to go through Project. Callers must not
// project entry 0.
std::array<Hyper::Segment3, Hyper::SEGMENTS> EarlyReflectionBall::TapsPage::HyperViewPanel::Model(
    const Reader& read, int32_t firstTap, std::span<const int16_t> panDegrees, Handle handle, int32_t side)
{
    std::array<int32_t, E::TAPS> level{}, delay{}, pan{};
    int32_t longest = 1;
    for (int32_t k = 0; k < E::TAPS; ++k) {
        level[static_cast<size_t>(k)] = read(E::TapId(firstTap, k, E::LEVEL));
        // A tap that is off keeps its level but is left with delay and pan 0, so it has no
        // influence on the time scale.
        if (level[static_cast<size_t>(k)] > E::LEVEL_OFF) {
            delay[static_cast<size_t>(k)] = read(E::TapId(firstTap, k, E::DELAY));
            pan[static_cast<size_t>(k)] = read(E::TapId(firstTap, k, E::PAN));
            longest = std::max(longest, delay[static_cast<size_t>(k)]);
        }
    }
    const double longestMs = EarlyReflectionGroup::DelayValueToMs(longest);
    std::array<Segment3, SEGMENTS> model{};
    double hx = handle.x / static_cast<double>(HANDLE_RANGE), hy = handle.y / static_cast<double>(HANDLE_RANGE);
    const double length = hx * hx + hy * hy;
    // The handle moves in a square, but its line may not leave the circle, so longer vectors are
    // shortened to length 1. Project applies the same limit.
    if (length > 1) {
        hx /= std::sqrt(length);
        hy /= std::sqrt(length);
    }
    const int32_t half = side / 2;
    // The y part is negated because handle y grows upwards and screen y grows downwards.
    model[0] = Segment3{{0, 0, 0}, {hx * half, -(hy * half), 1}};
    for (int32_t k = 0; k < E::TAPS; ++k) {
        const size_t i = static_cast<size_t>(k);
        // Depth is 0 for the longest active delay and approaches 1 as the delay gets shorter.
        const double z = (longestMs - EarlyReflectionGroup::DelayValueToMs(delay[i])) / longestMs;
        // Widening before taking the absolute value keeps the lowest 32-bit number from
        // overflowing.
        const int64_t magnitude = std::llabs(static_cast<int64_t>(pan[i]));
        int64_t degrees = magnitude;
        // With a table, the pan amount is an index into it, limited to the last entry; without
        // one, the amount is used directly as degrees.
        if (!panDegrees.empty())
            degrees = panDegrees[static_cast<size_t>(std::min<int64_t>(magnitude, static_cast<int64_t>(panDegrees.size()) - 1))];
        // Centre pan points along negative y at 180 degrees. A positive pan of 90 degrees gives
        // angle 90 and points to positive x, and a negative one gives 270 and points to negative
        // x.
        const int64_t angle = pan[i] > 0 ? 180 - degrees : 180 + degrees;
        const double a = static_cast<double>(angle) / 360 * 2 * PI;
        // Line length follows level: level 0 gives 61/62, and level -61 gives 0, which shrinks the
        // line to a point.
        const double rho = (level[i] + 61) / 62.0;
        model[i + 1] = Segment3{{0, 0, z}, {std::sin(a) * rho, std::cos(a) * rho, z}};
    }
    return model;
}

// Gives one edge of a polygon that stands in for the unit circle at depth 0. Each edge starts
// where the previous one ended, and the last closes the ring.
Hyper::Segment3 EarlyReflectionBall::TapsPage::HyperViewPanel::CircleSegment(int i)
{
    const double t0 = 2 * PI * i / CIRCLE_SEGMENTS, t1 = 2 * PI * (i + 1) / CIRCLE_SEGMENTS;
    return Segment3{{std::sin(t0), std::cos(t0), 0}, {std::sin(t1), std::cos(t1), 0}};
}

// Tilts a unit-space point towards the handle and returns its pixel offset from the centre. Depth
// 1 on the axis lands on the end of the handle's line, because the depth terms reduce to the
// handle's own direction and length.
void EarlyReflectionBall::TapsPage::HyperViewPanel::Project(Handle handle, int32_t side, const Point3& p, double& sx,
                                                            double& sy)
{
    double c = handle.x / static_cast<double>(HANDLE_RANGE);
    double b = -handle.y / static_cast<double>(HANDLE_RANGE);
    double d = std::sqrt(c * c + b * b);
    if (d > 1) {
        c /= d;
        b /= d;
        d = 1;
    }
    // n is the squeeze along the tilt direction: 1 with the handle in the centre, where the circle
    // is seen face on, and 0 at the rim, where it collapses into a line. Capping d at 1 keeps this
    // root real.
    const double n = std::sqrt(1 - d * d);
    // With no tilt there is no direction to divide by, so a fixed one is used; n is 1 then, and x
    // and y come out unrotated.
    const double m = d == 0 ? 1 : -(b / d);
    const double o = d == 0 ? 0 : -(c / d);
    const double r = side / 2;
    sx = r * ((o * o * n + m * m) * p.x + (o * m * n - m * o) * p.y - d * o * p.z);
    sy = r * ((m * o * n - m * o) * p.x + (m * m * n + o * o) * p.y - d * m * p.z);
}

void EarlyReflectionBall::TapsPage::HyperViewPanel::StepLine(double x0, double y0, double x1, double y1,
                                                             const std::function<void(int32_t, int32_t)>& plot)
{
    // Checked before the casts below, because converting a NaN or an oversized double to int32_t
    // is undefined behaviour.
    for (const double v : {x0, y0, x1, y1})
        if (!std::isfinite(v) || std::abs(v) > LINE_LIMIT)
            return;
    const int32_t ax = static_cast<int32_t>(x0), ay = static_cast<int32_t>(y0);
    const int32_t dx = static_cast<int32_t>(x1) - ax, dy = static_cast<int32_t>(y1) - ay;
    // One pixel is plotted per step along the longer axis and the end point is left out. From
    // (0,0) to (4,2) this gives (0,0), (1,0), (2,1), (3,1). Leaving it out keeps joined,
    // half-transparent circle edges from blending their shared pixel twice, and a line of zero
    // length plots nothing.
    const int32_t n = std::max(std::abs(dx), std::abs(dy));
    for (int32_t i = 0; i < n; ++i) {
        if (std::abs(dx) >= std::abs(dy))
            plot(ax + (dx < 0 ? -i : i), ay + static_cast<int32_t>(static_cast<int64_t>(i) * dy / std::abs(dx)));
        else
            plot(ax + static_cast<int32_t>(static_cast<int64_t>(i) * dx / std::abs(dy)), ay + (dy < 0 ? -i : i));
    }
}

void EarlyReflectionBall::TapsPage::HyperViewPanel::SetRunning(bool on)
{
    m_running = on;
}

void EarlyReflectionBall::TapsPage::HyperViewPanel::SetAuto(bool on)
{
    m_auto = on;
}

bool EarlyReflectionBall::TapsPage::HyperViewPanel::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    // Turning needs both switches on and no drag in progress, so the animation can't pull the
    // handle away from the mouse. Each tick makes one fixed step whatever the time passed, so the
    // speed depends on the tick rate.
    if (m_running && m_auto && !m_dragging) {
        const Motion motion = Step(m_elevation, m_azimuth);
        m_elevation = motion.elevation;
        m_azimuth = motion.azimuth;
        m_handle = motion.handle;
        Invalidate();
        changed = true;
    }
    // The base class is called first in this expression, so its tick runs even when the handle has
    // already moved.
    return PanelBall::Tick(count, now) || changed;
}

bool EarlyReflectionBall::TapsPage::HyperViewPanel::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    EarlyReflectionBall* editor = EditorOf(this);
    if (!theme || !editor)
        return drawn;
    const double cx = m_left + m_side / 2, cy = m_top + m_side / 2;
    const auto line = [&](double x0, double y0, double x1, double y1, UiColor color, int32_t opacity) {
        // StepLine works in panel coordinates; the panel's canvas offset is only applied when the
        // pixel is blended.
        StepLine(x0, y0, x1, y1, [&](int32_t px, int32_t py) { UiBlendPixelAt(color, x, y, canvas, px, py, opacity); });
    };
    const UiColor text = theme->Color(COLOR_TEXT);
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        const Segment3 s = CircleSegment(i);
        double ax = 0, ay = 0, bx = 0, by = 0;
        Project(m_handle, m_side, s.a, ax, ay);
        Project(m_handle, m_side, s.b, bx, by);
        line(cx + ax, cy + ay, cx + bx, cy + by, text, REFERENCE_OPACITY);
        // Halving the projected offsets draws a second ring at half the radius without projecting
        // again.
        line(cx + ax / 2, cy + ay / 2, cx + bx / 2, cy + by / 2, text, REFERENCE_OPACITY);
    }
    const EarlyReflectionGroup::Layout& layout = editor->GetLayout();
    const Reader read = editor->ShownReader();
    const auto model = Model(read, layout.firstTap, layout.panDegrees, m_handle, m_side);
    for (int32_t k = 0; k < E::TAPS; ++k) {
        // Entry 0 is the handle line, so tap k is found at k + 1.
        const Segment3& s = model[static_cast<size_t>(k + 1)];
        double ax = 0, ay = 0, bx = 0, by = 0;
        Project(m_handle, m_side, s.a, ax, ay);
        Project(m_handle, m_side, s.b, bx, by);
        line(cx + ax, cy + ay, cx + bx, cy + by, ShadeColor(read(E::TapId(layout.firstTap, k, E::SHADE))), 255);
    }
    // Already in pixels, so it is added to the centre without projection. The lamp image is
    // shifted by MARK_HALF to sit over the line's end.
    const Point3& end = model[0].b;
    line(cx, cy, cx + end.x, cy + end.y, text, 255);
    UiBlitImage(theme->GetSkin(SKIN_LAMP).face, x, y, canvas, static_cast<int32_t>(cx + end.x) - MARK_HALF,
                static_cast<int32_t>(cy + end.y) - MARK_HALF, 255);
    return drawn;
}

void EarlyReflectionBall::TapsPage::HyperViewPanel::FollowPoint(int32_t px, int32_t py)
{
    m_handle = HandleFromPoint(px, py, m_left, m_top, m_side);
    Invalidate();
}

bool EarlyReflectionBall::TapsPage::HyperViewPanel::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // Child controls get the click first; the panel only acts when none of them took it.
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    if (!GetParent())
        return true;
    // Only a press inside the square starts a drag. In automatic mode it also stops the running
    // motion, which OnLButtonUp starts again.
    if (x >= m_left && x < m_left + m_side && y >= m_top && y < m_top + m_side) {
        if (m_auto)
            m_running = false;
        GetParent()->SetCapture(this);
        m_dragging = true;
        FollowPoint(x, y);
    }
    return true;
}

bool EarlyReflectionBall::TapsPage::HyperViewPanel::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnMouseMove(flags, x, y))
        return true;
    if (m_dragging)
        FollowPoint(x, y);
    return true;
}

bool EarlyReflectionBall::TapsPage::HyperViewPanel::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    // Read before the capture is released, because OnCaptureLost clears the flag. A button release
    // without a drag must not change the angles.
    const bool dragging = m_dragging;
    EndCaptureOnRelease(flags, x, y);
    if (!dragging)
        return true;
    // Taking over handle and angles together lets Tick go on from where the handle was dropped
    // instead of jumping back to the old path.
    const Motion motion = Release(m_handle);
    m_handle = motion.handle;
    m_elevation = motion.elevation;
    m_azimuth = motion.azimuth;
    if (m_auto)
        m_running = true;
    Invalidate();
    return true;
}

void EarlyReflectionBall::TapsPage::HyperViewPanel::OnCaptureLost()
{
    m_dragging = false;
}

// ---- shade EQ view -------------------------------------------------------------------------------

EarlyReflectionBall::ShadePage::EqView::EqView()
{
    for (ParamLink& link : m_links) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

EarlyReflectionBall::ShadePage::EqView::~EqView()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool EarlyReflectionBall::ShadePage::EqView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_BACKGROUND, 0, parent);
    m_curve.Init();
    m_curve.SetRect(0, 0, width, height);
    EarlyReflectionBall* editor = EditorOf(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    if (!group)
        return false;
    for (int32_t k = 0; k < E::SHADE_EQ_IDS; ++k)
        m_links[static_cast<size_t>(k)].Bind(group->GetParam(editor->GetLayout().shadeEq + k));
    return ok;
}

bool EarlyReflectionBall::ShadePage::EqView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

EqBandList EarlyReflectionBall::ShadePage::EqView::BuildBands(const Reader& read, int32_t first)
{
    EqBandList list;
    list.sampleRate = SAMPLE_RATE;
    list.bandCount = 3;
    list.pointCount = POINTS;
    const auto step = [&](int32_t offset) {
        // The stored step becomes an index into the curve's points, so it is limited to the valid
        // ones before narrowing to 16 bits.
        return static_cast<int16_t>(std::clamp(read(first + offset), 0, EqCurve::POINT_COUNT - 1));
    };
    // A word outside the Q list takes its nearest width.
    const int32_t q = std::clamp(read(first + E::MID_Q), 0, static_cast<int32_t>(std::size(kMidQOctaves)) - 1);
    // Low and high gains are stored in quarter steps: a value of 6 becomes 1.5.
    list.bands[0] = EqBandList::Band{3, step(E::LO_FREQ), 0.0, read(first + E::LO_SHELVE), read(first + E::LO_GAIN) * 0.25};
    list.bands[1] = EqBandList::Band{1, step(E::MID_FREQ), kMidQOctaves[q], 0, static_cast<double>(read(first + E::MID_GAIN) / 4)};
    list.bands[2] = EqBandList::Band{4, step(E::HI_FREQ), 0.0, read(first + E::HI_SHELVE), read(first + E::HI_GAIN) * 0.25};
    return list;
}

bool EarlyReflectionBall::ShadePage::EqView::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    EarlyReflectionBall* editor = EditorOf(this);
    if (!theme || !editor)
        return drawn;
    // Bands are rebuilt from current parameters on every draw, and the response is computed from
    // them before the curve and its markers are drawn from the same list.
    const EqBandList list = BuildBands(editor->ShownReader(), editor->GetLayout().shadeEq);
    m_curve.ComputeResponse(list);
    const int32_t w = Width(), h = Height();
    const int32_t y0 = m_curve.DbToY(0);
    Fill(x, y, canvas, 0, y0 + 50, w - 1, h + 50, theme->Color(COLOR_BACKGROUND), 255);
    const UiColor face = theme->Color(COLOR_FACE);
    const Font* font = ThemeFont(UiTheme::FONT_PLAIN_10);
    for (size_t i = 0; i < std::size(kGridPoints); ++i) {
        const int32_t xg = m_curve.PointToX(kGridPoints[i], list);
        // The plot is shown 50 pixels higher than the curve object's own coordinates, so the grid,
        // labels, curve and markers must all use the same shift. The line starts at the shifted
        // zero level.
        Fill(x, y, canvas, xg, y0 - 50, xg + 1, h - 50, face, 255);
        UiDrawText(x, y, canvas, kGridLabels[i], UiRect(xg - 20, y0 - 50, xg + 21, h - 35),
                   DT_CENTER | DT_BOTTOM | DT_SINGLELINE, face, font, 255);
    }
    m_curve.DrawCurve(x, y - 50, canvas, list, COLOR_FACE, 208);
    m_curve.DrawMarkers(x, y - 50, canvas, list);
    return drawn;
}

// ---- dry panner ----------------------------------------------------------------------------------

EarlyReflectionBall::DryPage::PannerViewBall::PannerViewBall()
{
    for (ParamLink& link : m_links) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

EarlyReflectionBall::DryPage::PannerViewBall::~PannerViewBall()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool EarlyReflectionBall::DryPage::PannerViewBall::Create(int32_t x, int32_t y, int32_t width, int32_t height,
                                                          UiBall* parent, int32_t positionId, int32_t levelId)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, 0, parent);
    m_positionId = positionId;
    m_left = (width - SIDE) / 2;
    m_dragging = false;
    Font* font = ThemeFont(UiTheme::FONT_BOLD_12);
    // The label call comes before the test of ok, so a failed label does not stop the others from
    // being created.
    ok = m_labels[0].CreateLabel(10, 5, "Source Position", font, COLOR_TEXT, this) && ok;
    ok = m_labels[1].CreateLabel(m_left - 5, 35, "L", font, COLOR_TEXT, this) && ok;
    ok = m_labels[2].CreateLabel(m_left + 130 - 5, 35, "C", font, COLOR_TEXT, this) && ok;
    ok = m_labels[3].CreateLabel(m_left + SIDE - 5, 35, "R", font, COLOR_TEXT, this) && ok;
    AlgoBall* editor = FindAlgoBall(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    if (!group)
        return false;
    // The first link is the level and the second the position, although the arguments arrive the
    // other way round.
    m_links[0].Bind(group->GetParam(levelId));
    m_links[1].Bind(group->GetParam(positionId));
    return ok;
}

// Places the marker on a flattened arc: highest at TOP in the middle and up to a third of the
// radius lower at the ends.
void EarlyReflectionBall::DryPage::PannerViewBall::MarkerPoint(int32_t value, int32_t left, int32_t& x, int32_t& y)
{
    // A position past its range would take the arc's square root below zero.
    const int32_t p = std::clamp(value, -POSITION_MAX, POSITION_MAX);
    const int32_t radius = SIDE / 2;
    // Position 0 falls on the middle. Position 63 gives 8001 + 8192 = 16193, so the marker stops
    // slightly before the full SIDE; -63 stops 191/16384 of SIDE after the left edge.
    x = left + SIDE * (p * POSITION_STEP + SQUARE_SPAN / 2) / SQUARE_SPAN;
    const double across = x - left - radius;
    y = static_cast<int32_t>((radius - std::sqrt(static_cast<double>(radius) * radius - across * across)) / 3 + TOP);
}

int32_t EarlyReflectionBall::DryPage::PannerViewBall::PositionFromX(int32_t px, int32_t left)
{
    const int32_t b = std::clamp(px - left, 0, SIDE);
    // The left edge gives -8192 / 127 = -64 and the right edge 8191 / 127 = 64; the outer clamp
    // brings both back to 63 either way. Division rounds towards zero, so values close to the
    // middle snap to 0.
    return std::clamp((b * (SQUARE_SPAN - 1) / SIDE - SQUARE_SPAN / 2) / POSITION_STEP, -POSITION_MAX, POSITION_MAX);
}

void EarlyReflectionBall::DryPage::PannerViewBall::SetFromX(int32_t px)
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = FindDeviceBall(this);
    // The new position goes to the device and is not stored here; Draw reads it back from there.
    if (editor && device)
        device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, m_positionId, PositionFromX(px, m_left));
}

bool EarlyReflectionBall::DryPage::PannerViewBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const UiRect area(m_left - 10, TOP - 10, m_left + SIDE + 10, TOP + SIDE + 10);
        // Only the arc's area needs repainting; the title above it does not change with the
        // position.
        Invalidate(&area, false, false);
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

bool EarlyReflectionBall::DryPage::PannerViewBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    AlgoBall* editor = FindAlgoBall(this);
    if (!theme || !editor)
        return drawn;
    Fill(x, y, canvas, m_left - 10, TOP - 10, m_left + SIDE + 10, TOP + 125, theme->Color(COLOR_BACKGROUND), 255);
    DeviceBaseBall* device = FindDeviceBall(this);
    // Without a device the marker is shown at the centre position.
    const int32_t value = device ? device->GetParamValue(editor->m_PresetType, editor->m_ParamGroup, m_positionId) : 0;
    int32_t mx = 0, my = 0;
    MarkerPoint(value, m_left, mx, my);
    ImageBuffer& marker = theme->GetSkin(SKIN_LAMP).mask;
    KitDrawTinted(marker, MARKER_COLOR, x, y, canvas, mx - marker.Width() / 2, my - marker.Height() / 2, 255);
    return drawn;
}

bool EarlyReflectionBall::DryPage::PannerViewBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    if (!GetParent())
        return true;
    // The height matters only for starting a drag. Afterwards x alone sets the position, and
    // PositionFromX limits it when the mouse leaves the square.
    if (x >= m_left && x < m_left + SIDE && y >= TOP && y < TOP + SIDE) {
        GetParent()->SetCapture(this);
        m_dragging = true;
        SetFromX(x);
    }
    return true;
}

bool EarlyReflectionBall::DryPage::PannerViewBall::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnMouseMove(flags, x, y))
        return true;
    if (m_dragging)
        SetFromX(x);
    return true;
}

bool EarlyReflectionBall::DryPage::PannerViewBall::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    EndCaptureOnRelease(flags, x, y);
    return true;
}

void EarlyReflectionBall::DryPage::PannerViewBall::OnCaptureLost()
{
    // Ends the drag however the capture was lost, so later mouse moves no longer change the
    // position.
    m_dragging = false;
}
