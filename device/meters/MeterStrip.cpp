/*
 * Turns the values a device reports for one meter into pixel positions along a strip, and paints
 * the strip in the look its type selects. Device data arrives in Notify, which drops it while the
 * meter's stamp is unchanged, then works out the new position and asks for a redraw, for level
 * bars just of the part that moved. Draw fills in positions that are unknown or not kept between
 * paints, then hands over to the drawing method of the type. Both paths go through PixelOfValue,
 * so that a refresh and a paint agree on where a value lies. They share m_pixel and
 * m_secondaryPixel, where -1 stands for no known position, and m_meterStamp, the stamp of the data
 * last taken over.
 */
#include "device/meters/MeterStrip.h"

#include "device/DeviceBaseBall.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/ThemeColors.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The looks' colours (colour words, red in the low byte) and the opacities they are drawn at.
constexpr UiColor GREEN = 0x00FF00;
constexpr UiColor YELLOW = 0x00FFFF;
constexpr UiColor ORANGE = 0x00C0FF;          // type 2's lit part without a lit image
constexpr UiColor LED_OFF = 0x666666;
constexpr UiColor LED_GREEN_OFF = THEME_GREEN;
// Read with red in the low byte, this is red 0xFA, green 0xD2 and no blue.
constexpr UiColor STATE_AMBER = 0x00D2FA;
constexpr UiColor STATE_OFF = 0x222222;
constexpr UiColor BAR_LIGHT_GREEN = 0x7FFF7F;
constexpr UiColor BAR_LIGHT_YELLOW = 0x7FFFFF;
constexpr UiColor BAR_LIGHT_CYAN = 0x7FFF00;
constexpr UiColor LOUDNESS_QUIET = 0x7FC87F;
constexpr UiColor BLACK = 0x000000;
constexpr int32_t DIM = -80;                  // luminance step of the dim colours
constexpr int32_t OPAQUE = 255;
constexpr int32_t DIM_OPACITY = 96;
constexpr int32_t BAR_OVERLAY_OPACITY = 160;
constexpr int32_t DARKEN_OPACITY = 160;
constexpr int32_t LED_FRAME_OPACITY = 160;
constexpr int32_t UNLIT_OPACITY = 112;
constexpr int32_t STATE_OPACITY = 240;
constexpr int32_t LAMP_MASK_OPACITY = 32;
constexpr int32_t ARROW_DIM_OPACITY = 128;
constexpr int32_t STEP_MARKER_OPACITY = 160;
constexpr int32_t LADDER_STEP = 6;            // rows per step of the +-20 dB ladder and fills per widening
constexpr int32_t ARROW_COLUMNS = 5;
constexpr int32_t FREE_ROWS = 2;              // rows left free under horizontal short strips

UiColor Dim(UiColor color)
{
    return AdjustLuminance(color, DIM);
}

// Draws with the strip's drawing convention: the canvas's top-left shows strip point (x, y).
struct Painter {
    int32_t x, y;
    ImageView& canvas;

    void Fill(const UiRect& r, UiColor color, int32_t opacity) const
    {
        // Empty parts are normal here: a level position of 0 makes the unlit part zero pixels
        // long, and the callers pass it on without testing for it.
        if (!r.IsEmpty())
            UiFillRect(x, y, canvas, &r, color, opacity);
    }
    // The part `r` of an image aligned with the strip (image pixel (a, b) on strip pixel (a, b)),
    // cut to the image and to the area being drawn.
    void Image(const ImageBuffer* image, UiRect r, int32_t opacity) const
    {
        // Accepts null, so callers can hand over the result of UnlitImage, LitImage or Overlay
        // directly; a missing image then draws nothing.
        if (!image || !image->IsValid())
            return;
        // The image is neither stretched nor repeated: where the strip is larger than the image,
        // the rest stays as it was painted before.
        if (!r.Intersect(UiRect(0, 0, image->Width(), image->Height())))
            return;
        if (!r.Intersect(UiRect(x, y, x + canvas.Width(), y + canvas.Height())))
            return;
        // The target position and the source rectangle start at the same point, which keeps the
        // image aligned with the strip when a middle piece of it is drawn.
        UiBlitImageRect(*image, x, y, canvas, r.left, r.top, &r, opacity);
    }
};

// Works in 64 bits so that the smallest 32-bit value can be negated without overflow.
int64_t Abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

}  // namespace

MeterStrip::MeterStrip() = default;

MeterStrip::~MeterStrip() = default;

bool MeterStrip::Create(DeviceBaseBall* device, int32_t type, uint8_t module, uint8_t meterId, const char* label,
                        int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    m_device = device;
    m_type = type;
    m_module = module;
    m_meterId = meterId;
    m_label = label ? label : "";
    m_lampColor = DEFAULT_LAMP;
    m_lampColorIndex = NO_LAMP_INDEX;
    m_brightnessRange = 0;
    m_minimumOpacity = DEFAULT_MINIMUM_OPACITY;
    m_inverted = 0;
    m_secondary = 0;
    m_secondaryOffset = 0;
    m_barOn = 1;
    m_rangeShift = 0;
    m_valueOffset = 0;
    m_unitsPerDb = DEFAULT_UNITS_PER_DB;
    // An initial stamp that a real one is unlikely to equal, so that the first device notification
    // is not taken for old data.
    m_meterStamp = 0xFFFFFFFF;
    // With the position unknown, the first paint computes it, and a level change that comes before
    // that paint redraws the whole strip instead of a difference.
    m_pixel = -1;
    m_secondaryPixel = -1;
    const bool ok = UiBall::Create(1, x, y, width, height, 0, true, parent);
    // The section that creates strips holds them in unique_ptr, so the parent must not delete them
    // as well.
    SetOwned(false);
    return ok;
}

// The colour is used for the lit lamp. The index, when the theme has a colour for it, decides the
// unlit lamp instead of a dimmed form of `color`. Nothing is redrawn here.
void MeterStrip::SetLamp(UiColor color, int32_t colorIndex)
{
    m_lampColor = color;
    m_lampColorIndex = colorIndex;
}

// The value at which a lamp reaches full opacity, and the opacity it starts from. A range of 0
// turns the scaling off, and the sign of the range is ignored (LampOpacity).
void MeterStrip::SetBrightness(int32_t range, uint8_t minimumOpacity)
{
    m_brightnessRange = range;
    m_minimumOpacity = minimumOpacity;
}

// The offset is added to the strip's own meter id to find the second meter. Positions already
// worked out stay as they are until the next new data or reset.
void MeterStrip::SetSecondary(bool on, int32_t idOffset)
{
    m_secondary = on ? 1 : 0;
    m_secondaryOffset = idOffset;
}

// A unit count below 1 would divide by zero in every scale function.
void MeterStrip::SetUnitsPerDb(int16_t u)
{
    m_unitsPerDb = std::max<int16_t>(u, 1);
}

// Makes the next paint read the values again. The stamp is left alone, so a notification with
// unchanged data still returns early and the recomputation falls to RecomputeForDraw.
void MeterStrip::ResetPositions()
{
    m_pixel = -1;
    m_secondaryPixel = -1;
}

// ---- Scale functions ----

int32_t MeterStrip::ValueToPixels(int32_t type, int64_t v, int32_t u, int32_t length, bool inverted)
{
    // `v` counts in units of 1/u dB, and the result is the distance from the 0 dB end: 0 at the
    // loud end, `length` below the range. The lower limit of 1 is repeated here because a caller
    // can pass any `u` directly.
    const int64_t U = std::max(u, 1);
    const int64_t L = length;
    switch (type) {
    case TYPE_LEVEL:
    case TYPE_NARROW: {
        if (v >= 0)
            return 0;
        if (v < -60 * U)
            return length;
        // s falls from 1 at 0 dB to 0 at -60 dB, and squaring it gives the loud end more room.
        // With a length of 101, -30 dB has s = 0.5 and lies at 100 - 25 = 75, so the upper half of
        // the range takes three quarters of the bar.
        const double s = 1.0 - static_cast<double>(v) / static_cast<double>(-60 * U);
        return static_cast<int32_t>((L - 1) - (L - 1) * s * s);
    }
    case TYPE_LEVEL_SEGMENTS: {
        if (inverted) {
            // Gain reduction: 4 pixels per dB to -20 dB, 2 per dB to -40 dB at 8 units per dB.
            if (v >= 0)
                return 0;
            if (v < -40 * U)
                return length;
            // The divisors apply to raw units and not to dB, so neither `u` nor the length changes
            // the slope per unit. At 8 units per dB, -20 dB (-160) gives 80 in both formulas,
            // which makes them join, and -30 dB (-240) gives 80 + 20 = 100.
            if (v >= -20 * U)
                return static_cast<int32_t>(-(v / 2));
            return static_cast<int32_t>((20 * U) / 2 - (v + 20 * U) / 4);
        }
        if (v >= 0)
            return 0;
        if (v <= -60 * U)
            return length;
        // The first 24 dB take two thirds of the length, the next 16 dB two thirds of the rest.
        const int64_t q1 = ((2 * L) / 3) / 24;
        // Both quotients are whole pixels per dB and the level is cut to whole dB, so the bar
        // moves in dB steps here. A length of 180 gives 120 / 24 = 5 pixels per dB and p1 = 120 at
        // -24 dB. Below a length of 36 the quotient is 0, and the first 24 dB all lie at 0.
        const int64_t p1 = static_cast<int64_t>(static_cast<double>(std::min(-v, 24 * U) / U) * static_cast<double>(q1));
        if (v >= -24 * U)
            return static_cast<int32_t>(p1);
        const int64_t q2 = ((2 * (L - p1)) / 3) / 16;
        const int64_t p2 = static_cast<int64_t>(
            static_cast<double>((std::min(-v, 40 * U) - 24 * U) / U) * static_cast<double>(q2) + static_cast<double>(p1));
        if (v >= -40 * U)
            return static_cast<int32_t>(p2);
        // The last 20 dB share whatever the rounding above left over, so the scale still ends
        // exactly at the length. For a length of 180, p2 is 120 + 16 * 2 = 152, and -50 dB lies at
        // 152 + 14 = 166. Multiplying before dividing keeps the fraction.
        return static_cast<int32_t>((-v - 40 * U) * (L - p2) / (20 * U) + p2);
    }
    case TYPE_LEVEL_PLUS3: {
        if (v > 3 * U)
            return 0;
        if (v < -60 * U)
            return length;
        // Distance from +3 dB, the top of this scale. The bends at 27 and 43 dB below the top
        // therefore fall on -24 and -40 dB, as in the segment scale. A length of 162 gives 4
        // pixels per dB, which puts 0 dB at 12.
        const int64_t e = v - 3 * U;
        const int64_t q1 = ((2 * L) / 3) / 27;
        const int64_t p1 = static_cast<int64_t>(static_cast<double>(std::min(-e, 27 * U) / U) * static_cast<double>(q1));
        if (e >= -27 * U)
            return static_cast<int32_t>(p1);
        const int64_t q2 = ((2 * (L - p1)) / 3) / 16;
        const int64_t p2 = static_cast<int64_t>(
            static_cast<double>((std::min(-e, 43 * U) - 27 * U) / U) * static_cast<double>(q2) + static_cast<double>(p1));
        if (e >= -43 * U)
            return static_cast<int32_t>(p2);
        return static_cast<int32_t>((-v - 40 * U) * (L - p2) / (20 * U) + p2);
    }
    default:
        return length;
    }
}

int32_t MeterStrip::CenterValueToPixels(int64_t v, int32_t u, int32_t length, int32_t rangeShift)
{
    const int64_t U = std::max(u, 1);
    // The range on each side of zero is 18, 9, 4, 2 or 1 dB for shifts 0 to 4, and 0 from 5 on.
    // With a range of 0 the two tests below catch every value, so the divisions by R are not
    // reached.
    const int64_t span = rangeShift <= 0 ? 18 : rangeShift >= 5 ? 0 : 18 >> rangeShift;
    const int64_t R = U * span;
    const int64_t L = length;
    if (v >= R)
        return 0;
    if (v <= -R)
        return length - 1;
    // Zero lies a quarter of the way along: values above it share that quarter, values below it
    // the other three, and both curves are steepest near zero. For a length of 100 and 18 dB, zero
    // is at 25, +9 dB at 6 and -9 dB at 80.
    if (v < 0) {
        const double s = 1.0 - static_cast<double>(v) / static_cast<double>(-R);
        return static_cast<int32_t>(static_cast<double>(L - 1) - s * s * static_cast<double>(L - L / 4 - 1));
    }
    const double s = 1.0 - static_cast<double>(v) / static_cast<double>(R);
    return static_cast<int32_t>(s * s * static_cast<double>(L / 4));
}

int32_t MeterStrip::GainReductionToPixels(int64_t v, int32_t u, int32_t length)
{
    const int64_t U = std::max(u, 1);
    // The first 15 dB of reduction stay at 0; after that each dB takes 4 pixels whatever the
    // length. At 8 units per dB, -25 dB (-200) leaves a = 80 and gives 40. From 60 dB of reduction
    // on, the whole length is returned.
    const int64_t a = -v - 15 * U;
    if (a <= 0)
        return 0;
    if (a < 45 * U)
        return static_cast<int32_t>(((a * 8) / U) / 2);
    return length;
}

int32_t MeterStrip::BalanceToPixels(int64_t v, int32_t u, int32_t length)
{
    const int64_t U = std::max(u, 1);
    if (v <= -20 * U)
        return 0;
    // 4 pixels per dB on both sides of the middle, so the 40 dB range needs 160 pixels whatever
    // the length. With a length of 161, +5 dB lies at 80 + 20 = 100.
    if (v < 20 * U)
        return static_cast<int32_t>(static_cast<double>(v) * 8.0 / static_cast<double>(U) * 0.5 + length / 2);
    return length - 1;
}

int32_t MeterStrip::LevelToPixels12(int32_t type, int64_t v, int32_t u, int32_t width, int32_t height)
{
    const int64_t U = std::max(u, 1);
    // A square strip counts as horizontal.
    const bool vertical = height > width;
    if (type == TYPE_SHORT_12) {
        if (vertical) {
            if (v < -12 * U)
                return height;
            if (v >= 0)
                return 0;
            // 2 pixels per dB, counted down from the top: -6 dB gives 12, and -12 dB, the last
            // level on the scale, gives 24.
            return static_cast<int32_t>(((-v * 8) / U) / 4);
        }
        if (v < -8 * U)
            return 0;
        if (v >= 0)
            return width;
        // Horizontally the range is 8 dB at 4 pixels per dB, counted back from the right end: -8
        // dB lies 32 pixels before it, and anything lower jumps to 0.
        return static_cast<int32_t>(width + static_cast<double>(v) * 8.0 / static_cast<double>(U) * 0.5);
    }
    if (!vertical)
        return 0;
    if (v < -8 * U)
        return height;
    if (v >= 0)
        return 0;
    // The slope is 0.3 pixels per unit, not per dB, so `u` moves the -8 dB limit but not the
    // slope. At 8 units per dB that limit lies at 64 * 0.3, cut to 19.
    return static_cast<int32_t>(static_cast<double>(-v) * 0.3);
}

int32_t MeterStrip::LoudnessToPixels(int64_t v, int32_t u, int32_t width, int32_t height)
{
    const int64_t U = std::max(u, 1);
    // `v` is positive here for levels that the meter reports as negative, because PixelOfValue
    // turns the sign. The constants in the formulas make neighbouring ranges meet where they join.
    const double du = static_cast<double>(U);
    const double dv = static_cast<double>(v);
    if (height > width) {
        // 5.7, 11.4 and 22.8 pixels per dB in the three ranges.
        if (v > 12 * U)
            return height;
        if (v <= 0)
            return 0;
        // The joins lie at 136.8 pixels for 6 and 159.6 for 8, and the scale ends at 182.4 for 12.
        // The tests run from the highest range down, so each one needs just its lower limit.
        if (v >= 8 * U)
            return static_cast<int32_t>((dv * 11.4 / du - 91.2) * 0.5 + 159.6);
        if (v >= 6 * U)
            return static_cast<int32_t>(dv * 11.4 / du - 68.4 + 136.8);
        return static_cast<int32_t>(2.0 * dv * 11.4 / du);
    }
    // 5, 10 and 20 pixels per dB, counted from the right end.
    const int64_t W = width;
    if (v > 12 * U)
        return 0;
    if (v <= 0)
        return width;
    // Joins at W - 120 for 6 and W - 140 for 8, ending at W - 160 for 12. 10 * v / U is a
    // whole-number division, so positions move in whole pixels before the last range halves them.
    if (v >= 8 * U)
        return static_cast<int32_t>(static_cast<double>(W - 120 - 20) - static_cast<double>(10 * v / U - 80) * 0.5);
    if (v >= 6 * U)
        return static_cast<int32_t>(W - 120 - (10 * v / U - 60));
    return static_cast<int32_t>(W - 2 * v * 10 / U);
}

int32_t MeterStrip::CenterValueToPixels20(int64_t v, int32_t u, int32_t length)
{
    const int64_t U = std::max(u, 1);
    if (v <= -20 * U)
        return 0;
    if (v >= 20 * U)
        return length - 1;
    // Linear, with zero at half the length. For a length of 121, 5 dB lies at 60 + 15 = 75.
    const double x = static_cast<double>(length / 2);
    return static_cast<int32_t>(x + static_cast<double>(v) * x / static_cast<double>(U) / 20.0);
}

int32_t MeterStrip::CenterValueToSteps(int64_t v, int32_t u, int32_t width)
{
    const int64_t U = std::max(u, 1);
    if (v <= -U)
        return 0;
    if (v >= U)
        return width - 1;
    const double x = static_cast<double>(width / 2);
    const int32_t a = static_cast<int32_t>(x + static_cast<double>(v) * x / static_cast<double>(U));
    // Snaps to steps of 3 columns over a range of one dB to each side. With a width of 61, +0.5 dB
    // gives 45 and then 44, and -0.5 dB gives 15. The right side ends one column early because
    // DrawSteps adds 1 for its exclusive edge, which puts that edge on a multiple of 3.
    return a > width / 2 ? (a / 3) * 3 - 1 : (a / 3) * 3;
}

// Takes a value as it stands on the scale: the gain offset and the change of sign that some types
// need are applied beforehand in PixelOfValue. Types without a scale, such as lamps and arrows,
// get 0.
int32_t MeterStrip::ScalePixels(int64_t v, int32_t u) const
{
    switch (m_type) {
    case TYPE_LEVEL:
    case TYPE_LEVEL_SEGMENTS:
    case TYPE_LEVEL_PLUS3:
    case TYPE_NARROW:
        return ValueToPixels(m_type, v, u, Length(), m_inverted != 0);
    case TYPE_CENTER:
        return CenterValueToPixels(v, u, Length(), m_rangeShift);
    case TYPE_GAIN:
        return GainReductionToPixels(v, u, Length());
    case TYPE_BALANCE:
    case TYPE_BALANCE_FINE:
        return BalanceToPixels(v, u, Length());
    case TYPE_SHORT_12:
    case TYPE_SHORT_13:
    case TYPE_SHORT_14:
        return LevelToPixels12(m_type, v, u, Width(), Height());
    case TYPE_LOUDNESS:
        return LoudnessToPixels(v, u, Width(), Height());
    case TYPE_CENTER_20:
        return CenterValueToPixels20(v, u, Length());
    case TYPE_STEPS:
        return CenterValueToSteps(v, u, Width());
    default:
        return 0;
    }
}

// ---- Values and refresh ----

uint32_t MeterStrip::ReadStamp() const
{
    // Without a device the stamp stays 0: the first notification still differs from the initial
    // stamp, and later ones are dropped as unchanged.
    return m_device ? m_device->GetMeterStamp(m_module, m_meterId) : 0;
}

int32_t MeterStrip::ReadValue(int32_t idOffset) const
{
    return m_device ? m_device->GetMeterValue(m_module, m_meterId + idOffset) : 0;
}

// Type 9 shows the meter value plus the offset while the value is negative, else the offset alone.
int32_t MeterStrip::GainValue(int32_t value) const
{
    // Added in 64 bits and then limited, so extreme values cannot wrap around. With an offset of
    // -80, a value of -40 becomes -120 and a value of 5 becomes -80.
    const int64_t v = value < 0 ? static_cast<int64_t>(value) + m_valueOffset : m_valueOffset;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The one conversion that Notify and RecomputeForDraw both use. If they converted differently, a
// strip would jump between a refresh and the next paint.
int32_t MeterStrip::PixelOfValue(int32_t value) const
{
    const int32_t u = m_unitsPerDb;
    switch (m_type) {
    case TYPE_GAIN:
        return GainReductionToPixels(GainValue(value), u, Length());
    case TYPE_LOUDNESS:
    case TYPE_CENTER_20:
        // Widened before the sign is turned, since the smallest 32-bit value has no positive
        // counterpart.
        return ScalePixels(-static_cast<int64_t>(value), u);   // these strips show the negated value
    default:
        return ScalePixels(value, u);
    }
}

int32_t MeterStrip::LampOpacity(int64_t magnitude) const
{
    const int64_t r = Abs64(m_brightnessRange);
    if (r == 0)
        return OPAQUE;
    const int64_t minimum = m_minimumOpacity;
    // Rises in a straight line from the minimum to 255 and stays there beyond the range; signs do
    // not count. With a minimum of 55 and a range of 100, a magnitude of 25 gives 200 * 25 / 100 +
    // 55 = 105.
    return static_cast<int32_t>((OPAQUE - minimum) * std::min(Abs64(magnitude), r) / r + minimum);
}

// Works out the position at once instead of waiting for a notification, because Notify would drop
// one whose stamp has not changed although the offset has. Taking the current stamp here keeps the
// same data from being handled again.
void MeterStrip::ApplyGainOffset(int16_t offset)
{
    m_valueOffset = offset;
    m_meterStamp = ReadStamp();
    const int64_t v = static_cast<int64_t>(ReadValue()) + offset;
    m_pixel = GainReductionToPixels(v, m_unitsPerDb, Length());
    Invalidate();
}

bool MeterStrip::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Forgets the positions when the page becomes active, so that the next paint shows current
    // values. The notification still goes on to the base class below.
    if (code == NOTIFY_PAGE_ACTIVE && argument == 1)
        ResetPositions();
    if (code != NOTIFY_DEVICE_DATA)
        return UiBall::Notify(code, sender, argument);

    const uint32_t stamp = ReadStamp();
    if (stamp == m_meterStamp)
        return false;
    // Kept before the type is looked at, so data that turns out to move nothing is not examined a
    // second time.
    m_meterStamp = stamp;
    switch (m_type) {
    case TYPE_LEVEL:
    case TYPE_LEVEL_SEGMENTS:
    case TYPE_LEVEL_PLUS3:
    case TYPE_NARROW: {
        const int32_t pixel = PixelOfValue(ReadValue());
        const int32_t secondary = m_secondary ? PixelOfValue(ReadValue(m_secondaryOffset)) : -1;
        // Many values fall on the same pixel, and such changes need no redraw.
        if (pixel == m_pixel && secondary == m_secondaryPixel)
            return false;
        const int32_t oldPixel = m_pixel, oldSecondary = m_secondaryPixel;
        m_pixel = pixel;
        m_secondaryPixel = secondary;
        // Without an old position there is no difference to work out, so the whole strip is
        // redrawn.
        if (oldPixel == -1)
            Invalidate();
        else
            InvalidateLevelChange(oldPixel, oldSecondary);
        return false;
    }
    case TYPE_GAIN:
        // With the bar off, DrawGain does not use the position, so new data changes nothing on
        // screen.
        if (m_barOn) {
            const int32_t pixel = PixelOfValue(ReadValue());
            if (pixel != m_pixel) {
                m_pixel = pixel;
                Invalidate();
            }
        }
        return false;
    case TYPE_SHORT_12:
    case TYPE_SHORT_13:
    case TYPE_SHORT_14: {
        const int32_t pixel = PixelOfValue(ReadValue());
        if (pixel != m_pixel) {
            m_pixel = pixel;
            Invalidate();
        }
        return false;
    }
    case TYPE_LOUDNESS:
        Invalidate();   // its position is computed when it is drawn
        return false;
    default:
        // The remaining types keep no position to compare: RecomputeForDraw reads their value at
        // each paint, so new data redraws them whole.
        Invalidate(nullptr, true);
        return false;
    }
}

// The arguments are the old positions; the members must already hold the new ones. A vertical bar
// going from 40 to 55 redraws rows 40 to 54, while a horizontal one redraws the same distance
// measured from the right end.
void MeterStrip::InvalidateLevelChange(int32_t pixel, int32_t secondary)
{
    // Along the bar: the unlit part runs from the 0 dB end over `pixel`, the lit part after it, and
    // a second meter's mark covers two pixels from its own position (DrawLevelBar).
    const int32_t length = Length();
    // Positions can lie beyond the strip, for example on the inverted segment scale with its fixed
    // slope. Limiting them matches what DrawLevelBar does with the bar's position.
    int32_t from = std::min(std::clamp(pixel, 0, length), std::clamp(m_pixel, 0, length));
    int32_t to = std::max(std::clamp(pixel, 0, length), std::clamp(m_pixel, 0, length));
    // The old mark has to be erased and the new one drawn, so both widen the area.
    for (const int32_t mark : {secondary, m_secondaryPixel}) {
        if (mark == -1)
            continue;
        from = std::min(from, std::clamp(mark, 0, length));
        to = std::max(to, std::clamp(mark + 2, 0, length));
    }
    // Two different positions can be cut to the same end of the strip, which leaves nothing to
    // redraw.
    if (from >= to)
        return;
    const int32_t W = Width(), H = Height();
    const UiRect changed = IsVertical() ? UiRect(0, from, W, to) : UiRect(W - to, 0, W - from, H);
    Invalidate(&changed);
}

// ---- Drawing ----

void MeterStrip::RecomputeForDraw()
{
    switch (m_type) {
    case TYPE_LEVEL:
    case TYPE_LEVEL_SEGMENTS:
    case TYPE_NARROW:
    case TYPE_LEVEL_PLUS3:
        // With the bar off, types 0, 1 and 19 show just the unlit image and need no position. Type
        // 2 still needs one, because its unlit part ends there.
        if (m_pixel == -1 && (m_barOn || m_type == TYPE_LEVEL_PLUS3)) {
            m_pixel = PixelOfValue(ReadValue());
            m_secondaryPixel = m_secondary ? PixelOfValue(ReadValue(m_secondaryOffset)) : -1;
        }
        break;
    case TYPE_GAIN:
    case TYPE_SHORT_12:
    case TYPE_SHORT_13:
    case TYPE_SHORT_14:
        if (m_pixel == -1)
            m_pixel = PixelOfValue(ReadValue());
        break;
    default:
        // Read again at each paint, so these types follow the meter without Notify storing a
        // position for them.
        m_pixel = PixelOfValue(ReadValue());
        break;
    }
}

bool MeterStrip::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (canvas.IsEmpty())
        return false;
    // The stamp is taken over when the canvas covers the whole strip. After painting a part, the
    // rest may still show older data, so the next notification must not be dropped.
    if (x == 0 && y == 0 && canvas.Width() == Width() && canvas.Height() == Height())
        m_meterStamp = ReadStamp();
    // Has to come before the switch, since the drawing methods read m_pixel and do not check for
    // -1 themselves.
    RecomputeForDraw();
    switch (m_type) {
    case TYPE_LEVEL:
    case TYPE_LEVEL_SEGMENTS:
    case TYPE_LEVEL_PLUS3:
    case TYPE_NARROW:
        DrawLevelBar(x, y, canvas);
        break;
    case TYPE_LAMP:
        DrawLamp(x, y, canvas, ReadValue());
        break;
    case TYPE_LED:
    case TYPE_LED_GREEN:
    case TYPE_LED_STATES:
        DrawLed(x, y, canvas, ReadValue());
        break;
    case TYPE_FOUR_STATES:
        DrawFourStates(x, y, canvas, ReadValue());
        break;
    case TYPE_CENTER:
        DrawCenter(x, y, canvas, ReadValue());
        break;
    case TYPE_GAIN:
        DrawGain(x, y, canvas);
        break;
    case TYPE_BALANCE:
    case TYPE_BALANCE_FINE:
        DrawBalance(x, y, canvas, ReadValue());
        break;
    case TYPE_SHORT_12:
    case TYPE_SHORT_13:
    case TYPE_SHORT_14:
        DrawShortLevel(x, y, canvas);
        break;
    case TYPE_LOUDNESS:
        DrawLoudness(x, y, canvas);
        break;
    case TYPE_CENTER_20:
        DrawCenter20(x, y, canvas, ReadValue());
        break;
    case TYPE_ARROW_1:
    case TYPE_ARROW_2:
        DrawArrow(x, y, canvas, ReadValue());
        break;
    case TYPE_STEPS:
        DrawSteps(x, y, canvas);
        break;
    default:
        break;
    }
    return UiBall::Draw(x, y, canvas);
}

// Picks the image by orientation and size, except for the narrow type, which has its own. Null
// without a theme or a valid image; Painter::Image then draws nothing.
const ImageBuffer* MeterStrip::UnlitImage() const
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return nullptr;
    UiTheme::Image image = UiTheme::IMAGE_METER_257;
    if (m_type != TYPE_NARROW) {
        if (IsVertical())
            image = Height() <= TALL_IMAGE_HEIGHT ? UiTheme::IMAGE_METER_181 : UiTheme::IMAGE_METER_183;
        else
            image = Width() >= SMALL_IMAGE_WIDTH ? UiTheme::IMAGE_METER_179 : UiTheme::IMAGE_METER_177;
    }
    const ImageBuffer& buffer = theme->GetImage(image);
    return buffer.IsValid() ? &buffer : nullptr;
}

// Each lit image follows its unlit partner in the theme's list.
const ImageBuffer* MeterStrip::LitImage() const
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return nullptr;
    UiTheme::Image image = UiTheme::IMAGE_METER_258;
    // These conditions must match those in UnlitImage, or the two parts of one bar would come from
    // images that do not belong together.
    if (m_type != TYPE_NARROW) {
        if (IsVertical())
            image = Height() <= TALL_IMAGE_HEIGHT ? UiTheme::IMAGE_METER_182 : UiTheme::IMAGE_METER_184;
        else
            image = Width() >= SMALL_IMAGE_WIDTH ? UiTheme::IMAGE_METER_180 : UiTheme::IMAGE_METER_178;
    }
    const ImageBuffer& buffer = theme->GetImage(image);
    return buffer.IsValid() ? &buffer : nullptr;
}

// The image laid over the plain fills, one for each orientation. It has to be drawn again after a
// fill that covers it, which is why several drawing methods use it twice.
const ImageBuffer* MeterStrip::Overlay() const
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return nullptr;
    const ImageBuffer& buffer = theme->GetImage(IsVertical() ? UiTheme::IMAGE_185 : UiTheme::IMAGE_186);
    return buffer.IsValid() ? &buffer : nullptr;
}

// Types 0, 1, 2 and 19: the unlit image from the 0 dB end over `pixel` pixels, the lit part after it.
void MeterStrip::DrawLevelBar(int32_t x, int32_t y, ImageView& canvas)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const bool vertical = IsVertical();
    const bool plus3 = m_type == TYPE_LEVEL_PLUS3;
    if (!plus3 && !m_barOn) {
        paint.Image(UnlitImage(), GetClientRect(), OPAQUE);
        return;
    }
    // Keeps both parts inside the strip. With a length of 100 and a position of 30, a vertical bar
    // is unlit in rows 0 to 29 and lit from 30 down; a horizontal one is unlit in its last 30
    // columns.
    const int32_t pixel = std::clamp(m_pixel, 0, Length());
    const UiRect unlit = vertical ? UiRect(0, 0, W, pixel) : UiRect(W - pixel, 0, W, H);
    const UiRect lit = vertical ? UiRect(0, pixel, W, H) : UiRect(0, 0, W - pixel, H);
    paint.Image(UnlitImage(), unlit, OPAQUE);
    // Type 2 uses the lit image whatever bar colour is set; the other types use it when the colour
    // is the special value that asks for it.
    const bool litImageInUse = plus3 || m_barColor == USE_LIT_IMAGE;
    if (plus3 && !m_barOn)
        return;
    const ImageBuffer* litImage = LitImage();
    if (!litImageInUse)
        paint.Fill(lit, m_barColor, OPAQUE);
    else if (litImage)
        paint.Image(litImage, lit, OPAQUE);
    else if (plus3)
        paint.Fill(lit, ORANGE, OPAQUE);
    // The second meter's mark is two pixels cut from the lit image, so it stands out in the unlit
    // part. Inside the lit part it repeats pixels that are already there. The width of 2 is also
    // built into InvalidateLevelChange.
    if (litImageInUse && m_secondaryPixel != -1 && m_secondaryPixel != m_pixel) {
        const int32_t s = m_secondaryPixel;
        paint.Image(litImage, vertical ? UiRect(0, s, W, s + 2) : UiRect(W - s - 2, 0, W - s, H), OPAQUE);
    }
}

void MeterStrip::DrawLamp(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    const int32_t W = Width(), H = Height();
    ImageBuffer& mask = theme->GetSkin(0).mask;
    // The theme colour of the index goes first and is used undimmed. Without one, the lamp's own
    // colour is dimmed, with bright red standing in for the default lamp.
    const UiColor indexed = m_lampColorIndex != NO_LAMP_INDEX ? theme->Color(m_lampColorIndex) : UiTheme::NO_COLOR;
    const UiColor unlit =
        indexed != UiTheme::NO_COLOR ? indexed : Dim(m_lampColor == DEFAULT_LAMP ? THEME_BRIGHT_RED : m_lampColor);
    KitDrawTinted(mask, unlit, x, y, canvas, (W - mask.Width()) / 2, (H - mask.Height()) / 2, LAMP_MASK_OPACITY);
    // The unlit lamp is drawn in both states, and a value other than 0 adds the dot on top of it.
    if (value == 0)
        return;
    const int32_t opacity = LampOpacity(value);
    const int32_t dx = (W - STATUS_DOT_SIZE) / 2, dy = (H - STATUS_DOT_SIZE) / 2;
    // The default lamp has a red dot image of its own; other colours tint the neutral dot.
    if (m_lampColor == DEFAULT_LAMP)
        UiBlitImage(theme->GetImage(UiTheme::IMAGE_STATUS_DOT_RED), x, y, canvas, dx, dy, opacity);
    else
        KitDrawTinted(theme->GetImage(UiTheme::IMAGE_STATUS_DOT), m_lampColor, x, y, canvas, dx, dy, opacity);
}

void MeterStrip::DrawLed(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    // Leaves a sixth free at the left, a sixth of the remainder at the right and a third at the
    // top. A strip of 24 by 13 gets a box from (4, 4) to (21, 12), and the colour fills it one
    // pixel further in, leaving a dark frame.
    const int32_t left = W / 6;
    const int32_t right = W - (W - left) / 6;
    const UiRect box(left, (H - 1) / 3, right, H - 1);
    paint.Fill(box, BLACK, LED_FRAME_OPACITY);

    auto lamp = [&](UiColor fallback) { return m_lampColor == DEFAULT_LAMP ? fallback : m_lampColor; };
    // Starts with the unlit look, which the green type keeps at 0 and the state type keeps for
    // values other than 2 and 3, so a state of 1 stays unlit. A lamp colour set by the caller
    // replaces the lit colours, not the unlit ones.
    UiColor color = LED_GREEN_OFF;
    int32_t opacity = UNLIT_OPACITY;
    if (m_type == TYPE_LED) {
        color = value != 0 ? lamp(THEME_BRIGHT_RED) : LED_OFF;
        opacity = value != 0 ? LampOpacity(value) : UNLIT_OPACITY;
    } else if (m_type == TYPE_LED_GREEN) {
        if (value != 0) {
            color = lamp(AdjustLuminance(GREEN, -20));
            opacity = LampOpacity(value);
        }
    } else if (!m_barOn) {
        color = LED_OFF;
    } else if (value == 2 || value == 3) {
        color = value == 2 ? lamp(AdjustLuminance(GREEN, -20)) : lamp(THEME_AMBER);
        opacity = LampOpacity(value);   // scales by min(|r|, value) / |r|
    }
    paint.Fill(UiRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1), color, opacity);
}

void MeterStrip::DrawFourStates(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    const Painter paint{x, y, canvas};
    switch (value) {
    case 1:
        paint.Fill(GetClientRect(), THEME_BRIGHT_GREEN, STATE_OPACITY);
        break;
    case 2:
        paint.Fill(GetClientRect(), STATE_AMBER, STATE_OPACITY);
        break;
    case 3:
        paint.Fill(GetClientRect(), THEME_BRIGHT_RED, STATE_OPACITY);
        break;
    default:
        // Values outside 1 to 3, negative ones included, show the off state.
        paint.Fill(GetClientRect(), STATE_OFF, UNLIT_OPACITY);
        break;
    }
}

void MeterStrip::DrawCenter(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const int32_t pixel = m_pixel;
    const int32_t zero = CenterValueToPixels(0, m_unitsPerDb, Length(), m_rangeShift);
    // The end is exclusive, so the added 1 leaves a line of one pixel at zero when the value is 0.
    const int32_t from = std::min(pixel, zero), to = std::max(pixel, zero) + 1;
    // The colour follows the value and not the position, because a small value can fall on the
    // same pixel as zero.
    const UiColor bar = value < 1 ? YELLOW : GREEN;
    if (IsVertical()) {
        paint.Fill(UiRect(0, 0, W, pixel), Dim(GREEN), DIM_OPACITY);
        paint.Fill(UiRect(0, pixel, W, H), Dim(YELLOW), DIM_OPACITY);
        paint.Image(Overlay(), GetClientRect(), OPAQUE);
        const UiRect r(0, from, W, to);
        paint.Fill(r, bar, OPAQUE);
        // The fill has just covered the overlay, so its part over the bar is drawn again, more
        // faintly.
        paint.Image(Overlay(), r, BAR_OVERLAY_OPACITY);
        return;
    }
    // Position 0 is the left end here, so positive values extend the bar to the left of zero.
    paint.Fill(UiRect(0, 0, pixel, H), Dim(GREEN), DIM_OPACITY);
    paint.Fill(UiRect(pixel, 0, W, H), Dim(YELLOW), DIM_OPACITY);
    paint.Fill(GetClientRect(), BLACK, DARKEN_OPACITY);
    paint.Fill(UiRect(from, 0, to, H), bar, OPAQUE);
}

void MeterStrip::DrawGain(int32_t x, int32_t y, ImageView& canvas)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const bool vertical = IsVertical();
    const int32_t pixel = m_pixel;
    // Where the offset alone lies; the vertical bar runs from there to the current position. At 8
    // units per dB, an offset of -160 lies at 20, and a value of -80 brings the sum to -240 and
    // the bar to 60.
    const int32_t offsetPixel = GainReductionToPixels(m_valueOffset, m_unitsPerDb, Length());
    paint.Fill(GetClientRect(), Dim(GREEN), DIM_OPACITY);
    if (m_barOn) {
        if (vertical)
            paint.Fill(UiRect(0, std::min(offsetPixel, pixel), W, std::max(offsetPixel, pixel) + 1), BAR_LIGHT_GREEN,
                       OPAQUE);
        else
            paint.Fill(UiRect(0, 0, pixel, H), BAR_LIGHT_GREEN, OPAQUE);
    }
    paint.Image(Overlay(), GetClientRect(), OPAQUE);
    if (m_inverted && vertical) {
        // The offset can lie at the full length, one past the last row, so the line is held inside
        // the strip. It is drawn after the overlay, which would otherwise cover it.
        const int32_t row = std::min(offsetPixel, H - 1);
        paint.Fill(UiRect(0, row, W, row + 1), BAR_LIGHT_GREEN, OPAQUE);
    }
}

void MeterStrip::DrawBalance(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const bool vertical = IsVertical();
    const int32_t L = Length();
    const int32_t pixel = m_pixel;
    const int32_t centre = BalanceToPixels(0, m_unitsPerDb, L);
    // Lets one set of calls serve both orientations, with positions counted from the top or from
    // the left.
    auto span = [&](int32_t from, int32_t to) { return vertical ? UiRect(0, from, W, to) : UiRect(from, 0, to, H); };
    paint.Fill(span(0, pixel), Dim(YELLOW), DIM_OPACITY);
    paint.Fill(span(pixel, L), Dim(GREEN), DIM_OPACITY);
    paint.Image(Overlay(), GetClientRect(), OPAQUE);
    const UiRect bar = span(std::min(pixel, centre), std::max(pixel, centre) + 1);
    paint.Fill(bar, value < 1 ? BAR_LIGHT_YELLOW : BAR_LIGHT_CYAN, OPAQUE);
    paint.Image(Overlay(), bar, BAR_OVERLAY_OPACITY);
}

void MeterStrip::DrawShortLevel(int32_t x, int32_t y, ImageView& canvas)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const int32_t pixel = m_pixel;
    const UiColor dim = AdjustLuminance(YELLOW, DIM);
    const UiColor bright = AdjustLuminance(BAR_LIGHT_YELLOW, -40);
    UiRect quiet, loud;
    if (IsVertical()) {
        // Vertical strips of type 12 leave one column free at each side.
        const int32_t inset = m_type == TYPE_SHORT_12 ? 1 : 0;
        quiet = UiRect(inset, pixel, W - inset, H);
        // The bright part starts at the 0 dB end and grows as the level falls: a vertical type 12
        // strip has none at 0 dB, 12 rows at -6 dB, and is bright all over below -12 dB.
        loud = UiRect(inset, 0, W - inset, pixel);
    } else {
        quiet = UiRect(0, 0, pixel, H - FREE_ROWS);
        loud = UiRect(pixel, 0, W, H - FREE_ROWS);
    }
    paint.Fill(quiet, dim, DIM_OPACITY);
    paint.Image(Overlay(), quiet, OPAQUE);
    paint.Fill(loud, bright, OPAQUE);
    paint.Image(Overlay(), loud, OPAQUE);
}

void MeterStrip::DrawLoudness(int32_t x, int32_t y, ImageView& canvas)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const int32_t pixel = m_pixel;
    const UiColor F = AdjustLuminance(GREEN, -10);
    const UiColor G = AdjustLuminance(LOUDNESS_QUIET, DIM);
    if (IsVertical()) {
        paint.Fill(UiRect(0, 0, W, pixel), F, DIM_OPACITY);
        paint.Fill(UiRect(0, pixel, W, H), G, DIM_OPACITY);
        paint.Image(Overlay(), GetClientRect(), OPAQUE);
        return;
    }
    paint.Fill(UiRect(0, 0, pixel, H - FREE_ROWS), G, DIM_OPACITY);
    // The stronger colour covers the distance from the right end. With a width of 200, a shown
    // value of 6 dB lies at 80 and colours the last 120 columns.
    paint.Fill(UiRect(pixel, 0, W, H - FREE_ROWS), F, STATE_OPACITY);
    paint.Image(Overlay(), UiRect(0, 0, W, H - FREE_ROWS), OPAQUE);
}

void MeterStrip::DrawCenter20(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    const Painter paint{x, y, canvas};
    const int32_t W = Width(), H = Height();
    const UiRect strip = GetClientRect();
    const int32_t m = W / 2;
    const int32_t c = CenterValueToPixels20(0, m_unitsPerDb, Length());
    const ImageBuffer* overlay = Overlay();
    auto step = [&](UiRect r, UiColor color) {
        // Outer steps can be wider than the strip, so each one is cut to it before the fill and
        // the overlay.
        if (!r.Intersect(strip))
            return;
        paint.Fill(r, color, DIM_OPACITY);
        paint.Image(overlay, r, OPAQUE);
    };
    // The ladder: step k is 2k + 1 columns wide, 6 rows high, above and below row c.
    for (int32_t k = 1; c - LADDER_STEP * k + LADDER_STEP - 1 >= 0; ++k)
        step(UiRect(m - k, c - LADDER_STEP * k, m + k + 1, c - LADDER_STEP * k + LADDER_STEP), Dim(GREEN));
    // The lower half begins one row below c and the upper half ends one row above it, so row c
    // belongs to neither.
    for (int32_t k = 1; c + LADDER_STEP * k - LADDER_STEP + 1 < H; ++k)
        step(UiRect(m - k, c + LADDER_STEP * k - LADDER_STEP + 1, m + k + 1, c + LADDER_STEP * k + 1), Dim(YELLOW));

    // Turned the same way as in PixelOfValue, so the sign of n agrees with the side of c on which
    // m_pixel lies: a positive meter value goes up.
    const int64_t n = -static_cast<int64_t>(value);
    if (n == 0)
        return;
    const UiColor color = n < 0 ? GREEN : BAR_LIGHT_YELLOW;
    const int32_t fills = n < 0 ? c - m_pixel : m_pixel - c;
    // Builds the bar outwards from the centre row, widening at the same pace as the ladder.
    // Downward fills are two rows high and overlap, so the bar reaches row m_pixel itself.
    for (int32_t i = 0; i < fills; ++i) {
        const int32_t half = 1 + i / LADDER_STEP;   // 3 columns, 2 more after every six fills
        const UiRect r = n < 0 ? UiRect(m - half, c - 1 - i, m + half + 1, c - i)
                               : UiRect(m - half, c + i, m + half + 1, c + i + 2);
        paint.Fill(r, color, OPAQUE);
        paint.Image(overlay, r, BAR_OVERLAY_OPACITY);
    }
}

void MeterStrip::DrawArrow(int32_t x, int32_t y, ImageView& canvas, int32_t value)
{
    const Painter paint{x, y, canvas};
    // Each arrow type lights for its own value, so at most one of a pair showing the same meter is
    // lit.
    const bool lit = (m_type == TYPE_ARROW_1 && value == 1) || (m_type == TYPE_ARROW_2 && value == 2);
    const UiColor color = lit ? GREEN : Dim(GREEN);
    const int32_t opacity = lit ? STATE_OPACITY : ARROW_DIM_OPACITY;
    // The tallest column is at the left and the columns shrink to one pixel, so the arrow points
    // to the right, centred in the strip.
    const int32_t left = (Width() - ARROW_COLUMNS) / 2;
    const int32_t middle = Height() / 2;
    for (int32_t i = 0; i < ARROW_COLUMNS; ++i) {
        const int32_t half = ARROW_COLUMNS - 1 - i;   // columns 9, 7, 5, 3 and 1 pixels high
        paint.Fill(UiRect(left + i, middle - half, left + i + 1, middle + half + 1), color, opacity);
    }
}

void MeterStrip::DrawSteps(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    const Painter paint{x, y, canvas};
    const int32_t centre = BalanceToPixels(0, m_unitsPerDb, Length());
    // Uncovers the piece of one aligned image between the middle and the position. At 0 both ends
    // coincide, and the added 1 leaves a single column visible.
    const UiRect span(std::min(centre, m_pixel), 0, std::max(centre, m_pixel) + 1, Height());
    paint.Image(&theme->GetImage(UiTheme::IMAGE_262), span, STEP_MARKER_OPACITY);
}
