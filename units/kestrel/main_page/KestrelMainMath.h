#pragma once
#include "ui/UiColor.h"

#include <array>
#include <cstdint>
#include <string>

// The numbers and texts of the Kestrel main page's views: the level text of the output strip,
// the sweet-spot positions, the dose gauge, the speaker layout per set format, the channel-label
// layouts and the strips' meter ids. Pure functions; the views read the unit's values and hand
// them in. A set format above 6 lays out as 7.1; a negative one, a set above 3 or a spot above 3
// shows nothing.
namespace kestrel {

// ---- the level text ----
// Level step to dB: 0 is off (-120), 1..84 whole dB from -119, from 85 half dB from -35.5.
double FaderStepToDb(int32_t step);
// "%.1f dB", or "Off" at -120.
std::string FormatFaderDb(double db);

struct OutLevelValues {
    int32_t set = 0;              // input 597: 0..2, 3 the headphones
    int32_t masterStep = 0;       // input 585
    int32_t referenceSelect = 0;  // input 589: 0 the master level, 1..3 reference level 1..3
    std::array<int32_t, 3> referenceSteps{};   // input 590..592
    int32_t dimOn = 0;            // input 587
    int32_t dimStep = 0;          // input 588
    int32_t absoluteDisplay = 0;  // output 691: 1 absolute
    int32_t setReady = 0;         // output 697 + 302 s
    int32_t acousticDb = 0;       // calibration 1673 + s
};
constexpr int32_t DIM_OFF_STEP = 156;   // 0 dB
// The output strip's level text (the cut state is shown apart): the dimmed level relative in dB,
// or "%.1f dB SPL" over the set's acoustical level ("-.- dB SPL" at 0 and below).
std::string OutLevelText(const OutLevelValues& v);

// ---- sweet spots ----
struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
};
constexpr int32_t SPOT_CIRCLE_CENTRE = 121;
constexpr int32_t SPOT_DRAG_LIMIT_Y = 184;   // the room drawing behind the view ends there
// A spot's position (-1000..1000 each way) to its button's centre in the view.
ViewPoint SpotCentre(int32_t x, int32_t y);
// A point of the view lies in the circle the spots move in.
bool IsInSweetSpotCircle(int32_t x, int32_t y);
// The position a drag to `point` (the pointer less the drag offset) gives: clamped to the square,
// the bottom limit and the circle.
ViewPoint DragPosition(int32_t px, int32_t py);

// ---- speaker layout ----
constexpr int32_t SPEAKER_BUTTONS = 13;
constexpr int32_t NO_CHANNEL = -1;
// Channel of speaker button `button` in set format `format`, or NO_CHANNEL.
int32_t SpeakerChannel(int32_t format, int32_t button);
// The room drawing shown for a format (237, 238 or 240); 0 for none.
int32_t RoomImageOf(int32_t format);
// The format a set's layout is drawn with: above 6 is 7.1, negative -1 (nothing shown).
int32_t LayoutFormat(int32_t format);

// ---- channel labels ----
constexpr int32_t LABEL_LAYOUTS = 6;
constexpr int32_t LABEL_HEADINGS = 3;
constexpr int32_t LABEL_LETTERS = 8;
struct LabelHeading {
    const char* text;   // null: no heading at this place
    int32_t x;
    int32_t underlineX;
    int32_t underlineWidth;
};
struct LabelLayout {
    int32_t channels;
    std::array<LabelHeading, LABEL_HEADINGS> headings;
    std::array<const char*, LABEL_LETTERS> letters;
};
const LabelLayout& GetLabelLayout(int32_t layout);
// The label layout of a set format (the headphones count as Stereo).
int32_t LabelLayoutOf(int32_t format, bool headphones);

// ---- meter ids ----
constexpr int32_t STRIPS = 16;
struct StripIds {
    std::array<int32_t, STRIPS> ids{};
    int32_t count = 0;   // strips with a bar
};
// The input strip's ids for source 0..2 (another source reads as 0).
StripIds InStripIds(int32_t source);
// The output strip's ids for set 0..2 or the headphones (3) with the set's format.
StripIds OutStripIds(int32_t set, int32_t format);

// ---- bargraphs ----
struct BargraphShown {
    bool upperImage, middleImage, lowerImage;
    bool upperDeviation, upperCenter, lowerDeviation, lowerCenter;
};
BargraphShown BargraphsOf(int32_t upper, int32_t lower);

// ---- dose and sound level ----
// The gauge angle in degrees for a dose in 0.1 %, by the whole percent's segment.
int32_t DoseGaugeAngle(int32_t dose);
constexpr UiColor NO_TINT = 0xFFFFFFFF;
UiColor DoseGaugeColor(int32_t dose);
// A dose in 0.1 %: "%d.%d" up to 100, else the whole percent; with `percent` a "%" follows.
std::string DoseText(int32_t dose, bool percent);
// A sound level in 0.1 dB: "%.1f", or "-.-" at 48.0 and below.
std::string SoundLevelText(int32_t level);

}  // namespace kestrel
