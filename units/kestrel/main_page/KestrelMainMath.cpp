/*
 * Holds the main page's calculations apart from any widget: level and dose texts, spot
 * coordinates, speaker and label layouts, and meter ids. The functions keep no state; they work
 * from their arguments and the constant tables. Formats pass through LayoutFormat before they
 * index a table, so unknown high values use the last row and negative ones count as no layout. The
 * strip id functions reorder channels to match the order in which the labels are drawn.
 */
#include "units/kestrel/main_page/KestrelMainMath.h"

#include "device/params/ParamFormat.h"
#include "units/kestrel/KestrelChannels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrel {
namespace {

constexpr double OFF_DB = -120.0;
constexpr int32_t SPAN = 1999;        // position steps over the view's 217 pixels
constexpr int32_t VIEW_SPAN = 217;
constexpr int32_t SPOT_EDGE = 13;     // centre of a spot at -1000
constexpr int32_t SPOT_BOTTOM = 229;  // centre of a spot at Y -1000
constexpr int32_t DRAG_SPAN = 216;
constexpr int32_t DRAG_RADIUS = 108;
constexpr int32_t CIRCLE_LIMIT = 122;
constexpr int32_t SETS = 3;
constexpr int32_t HEADPHONES = 3;

// Short name that keeps the table's columns aligned; it marks a button with no speaker in that
// format.
constexpr int32_t X = NO_CHANNEL;
// Speaker buttons: centre, rear centre, front L/R, side L/R, surround L/R, back L/R, sub, sub 1/2.
constexpr int32_t kSpeakerMap[SET_FORMATS][SPEAKER_BUTTONS] = {
    {0, X, X, X, X, X, X, X, X, X, X, X, X},   // Mono
    {X, X, 0, 1, X, X, X, X, X, X, X, X, X},   // Stereo
    {X, X, 0, 1, X, X, X, X, X, X, 2, X, X},   // 2.1
    {X, X, 0, 1, X, X, X, X, X, X, X, 2, 3},   // 2.2
    {2, X, 0, 1, X, X, 4, 5, X, X, 3, X, X},   // 5.1
    {2, X, 0, 1, X, X, 5, 6, X, X, X, 3, 4},   // 5.2
    {2, X, 0, 1, 6, 7, X, X, 4, 5, 3, X, X},   // 7.1
};
constexpr int32_t kRoomImages[SET_FORMATS] = {237, 237, 237, 237, 238, 238, 240};

constexpr LabelHeading NONE{nullptr, 0, 0, 0};
// Indexed by the result of LabelLayoutOf, not by the format itself. The first number is the count
// of letters in use; the rest of each row is null.
constexpr LabelLayout kLabelLayouts[LABEL_LAYOUTS] = {
    {2, {{{"Fr", 2, 0, 14}, NONE, NONE}}, {"L", "R", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {3, {{{"Frnt", 0, 0, 22}, NONE, NONE}}, {"L", "R", "S", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {4, {{{"Fr", 2, 0, 14}, {"Sb", 16, 16, 14}, NONE}}, {"L", "R", "L", "R", nullptr, nullptr, nullptr, nullptr}},
    {6, {{{"Front", 0, 0, 30}, {"Bk", 32, 32, 14}, NONE}}, {"L", "R", "C", "S", "L", "R", nullptr, nullptr}},
    {7, {{{"Frnt", 0, 0, 22}, {"Sb", 24, 24, 14}, {"Bk", 40, 40, 14}}}, {"L", "R", "C", "L", "R", "L", "R", nullptr}},
    {8, {{{"Front", 0, 0, 30}, {"Si", 34, 32, 14}, {"Bk", 48, 48, 14}}}, {"L", "R", "C", "1", "L", "R", "L", "R"}},
};

// The strips show a source's or a 7.1 set's sides before its backs.
constexpr int32_t kSidesFirst[LABEL_LETTERS] = {0, 1, 2, 3, 6, 7, 4, 5};
constexpr int32_t kInBases[SETS] = {54, 70, 86};
constexpr struct {
    int32_t base, count;
} kOutStrips[SETS + 1] = {{112, 8}, {120, 8}, {128, 4}, {136, 2}};

int32_t Near(double v)
{
    // Halves go up, towards positive infinity: -2.5 becomes -2, where std::round would give -3.
    return static_cast<int32_t>(std::floor(v + 0.5));
}

}  // namespace

double FaderStepToDb(int32_t step)
{
    return ParamFormat::LevelStepToDb(step);
}

std::string FormatFaderDb(double db)
{
    // The exact comparison works for OutLevelText because its std::max returns OFF_DB itself when
    // the sum falls below it.
    if (db == OFF_DB)
        return "Off";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", db);
    return text;
}

std::string OutLevelText(const OutLevelValues& v)
{
    const bool absolute = v.absoluteDisplay == 1 && v.set != HEADPHONES && v.setReady != 0;
    int32_t step = v.masterStep;
    // References count from 1, so 1 reads entry 0; any other value keeps the master step.
    if (v.referenceSelect >= 1 && v.referenceSelect <= 3)
        step = v.referenceSteps[static_cast<size_t>(v.referenceSelect - 1)];
    const int32_t dim = v.dimOn != 0 ? v.dimStep : DIM_OFF_STEP;
    // Dim and level add up in dB and stop at the floor: -20 and -110 make -130, which becomes -120
    // and reads "Off".
    const double level = std::max(OFF_DB, FaderStepToDb(dim) + FaderStepToDb(step));
    if (!absolute)
        return FormatFaderDb(level);
    // An "Off" level is not special here: 85 dB acoustic with -120 gives -35, which shows the
    // dashes.
    const double spl = v.acousticDb + level;
    if (spl <= 0.0)
        return "-.- dB SPL";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB SPL", spl);
    return text;
}

ViewPoint SpotCentre(int32_t x, int32_t y)
{
    const int32_t cx = std::clamp(x, -1000, 1000) + 1000;
    const int32_t cy = std::clamp(y, -1000, 1000) + 1000;
    // Y runs upwards while pixels run down, hence the subtraction. The integer division truncates:
    // 0, 0 gives 1000 * 217 / 1999 = 108, so the centre is 121, 121.
    return {cx * VIEW_SPAN / SPAN + SPOT_EDGE, SPOT_BOTTOM - cy * VIEW_SPAN / SPAN};
}

bool IsInSweetSpotCircle(int32_t x, int32_t y)
{
    const double dx = x - SPOT_CIRCLE_CENTRE, dy = SPOT_CIRCLE_CENTRE - y;
    // Tests the rounded distance strictly: 121 is inside, 122 is not.
    return Near(std::sqrt(dx * dx + dy * dy)) < CIRCLE_LIMIT;
}

ViewPoint DragPosition(int32_t px, int32_t py)
{
    int32_t e = std::clamp(px - SPOT_EDGE, 0, DRAG_SPAN);
    int32_t f = std::clamp(py - SPOT_EDGE, 0, SPOT_DRAG_LIMIT_Y);
    const double de = e - DRAG_RADIUS, df = DRAG_RADIUS - f;
    // Outside the radius, the point is pulled back along its ray from the centre. Pixel 13, 13
    // gives e = f = 0 at distance 153; the angle is -45 degrees and both become 32, which returns
    // -704, 702.
    if (Near(std::sqrt(de * de + df * df)) > DRAG_RADIUS) {
        // Onto the circle, in single precision as the unit's own panel does it.
        const float t = std::atan(static_cast<float>(DRAG_RADIUS - f) / static_cast<float>(e - DRAG_RADIUS));
        const double c = DRAG_RADIUS * std::cos(t), s = DRAG_RADIUS * std::sin(t);
        // The arctangent covers only the right half, so its cosine is never negative; points left
        // of the centre are mirrored here.
        if (e < DRAG_RADIUS) {
            e = DRAG_RADIUS - Near(c);
            f = DRAG_RADIUS + Near(s);
        } else {
            e = Near(DRAG_RADIUS + c);
            f = DRAG_RADIUS - Near(s);
        }
    }
    // Maps 0 to 216 onto -1000 to 999, with y turned over. Truncation puts the centre, 108, at -1
    // rather than 0.
    return {e * SPAN / DRAG_SPAN - 1000, (DRAG_SPAN - f) * SPAN / DRAG_SPAN - 1000};
}

int32_t LayoutFormat(int32_t format)
{
    if (format < 0)
        return -1;
    return std::min(format, SET_FORMATS - 1);
}

int32_t SpeakerChannel(int32_t format, int32_t button)
{
    const int32_t f = LayoutFormat(format);
    if (f < 0 || button < 0 || button >= SPEAKER_BUTTONS)
        return NO_CHANNEL;
    return kSpeakerMap[f][button];
}

int32_t RoomImageOf(int32_t format)
{
    const int32_t f = LayoutFormat(format);
    return f < 0 ? 0 : kRoomImages[f];
}

const LabelLayout& GetLabelLayout(int32_t layout)
{
    // Clamped, so the caller gets a reference into the static table for any argument.
    return kLabelLayouts[std::clamp(layout, 0, LABEL_LAYOUTS - 1)];
}

int32_t LabelLayoutOf(int32_t format, bool headphones)
{
    if (headphones)
        return 0;
    switch (format) {
    case SET_2_1: return 1;
    case SET_2_2: return 2;
    case SET_5_1: return 3;
    case SET_5_2: return 4;
    case SET_7_1: return 5;
    // Mono, stereo and negative formats use the two-letter layout; formats above 7.1 use the 7.1
    // one.
    default: return format > SET_7_1 ? 5 : 0;
    }
}

StripIds InStripIds(int32_t source)
{
    StripIds s;
    const int32_t base = kInBases[source >= 0 && source < SETS ? source : 0];
    // Source 1 has base 70 and gives 70, 71, 72, 73, 76, 77, 74, 75; strips past the eight labels
    // are filled with the base.
    for (int32_t i = 0; i < STRIPS; ++i)
        s.ids[static_cast<size_t>(i)] = i < LABEL_LETTERS ? base + kSidesFirst[i] : base;
    s.count = LABEL_LETTERS;
    return s;
}

StripIds OutStripIds(int32_t set, int32_t format)
{
    StripIds s;
    // For an unknown set the StripIds is returned as default-constructed.
    if (set < 0 || set > HEADPHONES)
        return s;
    const int32_t base = kOutStrips[set].base;
    s.count = kOutStrips[set].count;
    // Headphones ignore the format. Set 0 in 7.1 gives 112 to 115, then 118, 119, 116, 117; for
    // other formats the ids simply count up, even past the set's count.
    const bool sidesFirst = set != HEADPHONES && LayoutFormat(format) == SET_7_1;
    for (int32_t i = 0; i < STRIPS; ++i) {
        int32_t id = base;
        if (!sidesFirst)
            id = base + i;
        else if (i < s.count)
            id = base + kSidesFirst[i];
        s.ids[static_cast<size_t>(i)] = id;
    }
    return s;
}

BargraphShown BargraphsOf(int32_t upper, int32_t lower)
{
    // Any positive value shows the row's image, but only 1 or 2 selects a bargraph; the middle
    // image is shared by both rows.
    return {upper > 0, upper > 0 || lower > 0, lower > 0, upper == 1, upper == 2, lower == 1, lower == 2};
}

int32_t DoseGaugeAngle(int32_t dose)
{
    // Negative doses count as zero, which keeps the angle from going below 0.
    dose = std::max(dose, 0);
    const int32_t p = dose / 10;
    const double d = dose;
    double angle;
    // The percent is truncated, so 109 still falls in the first segment: 109 * 45 / 100 = 49.05,
    // giving 49. The last segment reaches its cap of 270 at a dose of 10000.
    if (p <= 10)
        angle = d * 45.0 / 100.0;
    else if (p <= 25)
        angle = (d - 100.0) * 45.0 / 150.0 + 45.0;
    else if (p <= 50)
        angle = (d - 250.0) * 45.0 / 250.0 + 90.0;
    else if (p <= 100)
        angle = (d - 500.0) * 45.0 / 500.0 + 135.0;
    else if (p <= 300)
        angle = (d - 1000.0) * 45.0 / 2000.0 + 180.0;
    else
        angle = std::min(270.0, (d - 3000.0) * 45.0 / 7000.0 + 225.0);
    return static_cast<int32_t>(std::round(angle));
}

UiColor DoseGaugeColor(int32_t dose)
{
    // Truncation widens each band by nine tenths: 1009 is still p 100 and keeps the first colour.
    const int32_t p = dose / 10;
    if (p <= 100)
        return 0x52B188;
    if (p <= 300)
        return 0x2FB4D4;
    if (p <= 500)
        return 0x3333A6;
    return NO_TINT;
}

std::string DoseText(int32_t dose, bool percent)
{
    char text[32];
    dose = std::max(dose, 0);
    // 100 reads "10.0" while 105 reads "10", since the tenth is cut off, not rounded.
    if (dose <= 100)
        std::snprintf(text, sizeof text, "%d.%d%s", dose / 10, dose % 10, percent ? "%" : "");
    else
        std::snprintf(text, sizeof text, "%d%s", dose / 10, percent ? "%" : "");
    return text;
}

std::string SoundLevelText(int32_t level)
{
    // 481 is the first level shown as a number, "48.1".
    if (level <= 480)
        return "-.-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", level * 0.1);
    return text;
}

}  // namespace kestrel
