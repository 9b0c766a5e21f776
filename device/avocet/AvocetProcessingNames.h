/*
 * Holds the option texts that several algorithms' parameter tables share, with small builders for
 * the rows that recur in them. An option's position in its array is its index, so inserting or
 * reordering texts changes what an index shows for every user of that array. Weight and Level take
 * their names from the arrays by channel number, and Weight also attaches the label that replaces
 * its lowest value. Being inline constexpr, the arrays can be included in many sources and still
 * be one object each.
 */
#pragma once
#include "device/params/ParamRow.h"

// Value names and rows that the four-engine units' processing algorithms share (the Heron's
// Hematite and Hessonite, the Plover's Cobalt and Kyanite).
namespace AvocetProcessingNames {

inline constexpr const char* const kDelayUnits[] = {"ms", "Frames 24", "Frames 25", "Frames 30", "Frames 50", "Frames 60"};
inline constexpr const char* const kLoudnCorrect[] = {"Off", "5.1 Only", "Stereo Only", "All"};
inline constexpr const char* const kLoudnessUnits[] = {"LUFS", "LKFS"};
inline constexpr const char* const kFormatConv[] = {"Off", "DownMix", "Osprey"};
inline constexpr const char* const kInputSelect[] = {"Main Only", "Main Priority", "Aux Priority"};
inline constexpr const char* const kLink[] = {"C, LR, LFE", "LCR, LFE", "All"};
inline constexpr const char* const kPreProcess[] = {"Not Norm.", "Universal", "Normalized"};
inline constexpr const char* const kStridency[] = {"Off", "Soft", "Universal", "Extra", "Total"};
inline constexpr const char* const kProfiles[] = {"Dynamic", "AC3 Codec", "Universal", "Loud", "Voice"};
// Has no "Off" entry, so its positions are one lower than in kAutoSwitch: "24 bit" is 0 here and 1
// there.
inline constexpr const char* const kDetect[] = {"24 bit", "20 bit", "16 bit", "-60 dB", "-50 dB"};
inline constexpr const char* const kLfeSlope[] = {"Off", "2nd", "4th"};
inline constexpr const char* const kSrSpectrum[] = {"Bypass", "Lo Cut", "Lean", "Hi Tilt", "Acoustic",
                                                    "Sad", "Hi Cut", "Smiley", "Fat", "Lo Tilt"};
inline constexpr const char* const kDecorrelate[] = {"Rotate", "Dry", "Close", "Dorsal", "Lateral", "Diffuse", "Wet"};
inline constexpr const char* const kTargets[] = {"5.1 Format", "Downmix"};
inline constexpr const char* const kLfeProcess[] = {"Bypass", "Main Link"};
// The channel order differs from kLevelNames: index 1 is the right front here and the center
// there, so a channel number for Weight must not be reused for Level.
inline constexpr const char* const kWeightNames[] = {"Left Front", "Right Front", "Center", "Left Surround", "Right Surround", "Weighting"};
inline constexpr const char* const kWeightShort[] = {"Lf Weight", "Rf Weight", "Center Weight", "Ls Weight", "Rs Weight", "LFE Weight"};
inline constexpr const char* const kLevelNames[] = {"Left Front", "Center", "Right Front", "Left Surround", "LFE", "Right Surround"};

// The Plover's processing algorithms' (Cobalt's and Kyanite's).
inline constexpr const char* const kStereoLink[] = {"Dual Mono", "Stereo Link"};
inline constexpr const char* const kAutoSwitch[] = {"Off", "24 bit", "20 bit", "16 bit", "-60 dB", "-50 dB"};

// The loudness normaliser's (Hessonite's and Kyanite's).
inline constexpr const char* const kLraMax[] = {"4 LU", "6 LU", "8 LU", "10 LU", "14 LU", "18 LU", "Off"};
inline constexpr const char* const kGenres[] = {"Universal", "Movie", "Drama", "Music", "Speech", "Commercial"};
inline constexpr const char* const kRates[] = {"Slow", "Medium", "Fast"};
inline constexpr const char* const kPlotSources[] = {"Off", "Input", "Output", "In And Out"};
inline constexpr const char* const kLookAhead[] = {"Low Latency", "300 ms"};
// The steps are uneven, so a duration cannot be worked out from its position.
inline constexpr const char* const kHistory[] = {"30 sec", "1 min", "2 min", "4 min", "8 min", "15 min", "30 min", "1 hour", "2 hours"};
inline constexpr const char* const kProfileAB[] = {"Profile A", "Profile B"};
// Not a stand-alone copy of kPreProcess: "Normalized" is 1 here but 2 there, where "Universal"
// sits between.
inline constexpr const char* const kInputContent[] = {"Not Norm.", "Normalized"};
inline constexpr const char* const kScales[] = {"Absolute", "Relative"};
inline constexpr const char* const kResolutions[] = {"6 LU/div", "8 LU/div", "10 LU/div", "12 LU/div"};

// One step below the lowest real weight: in tenths of a dB, -60 is -6.0 dB and -61 is left over to
// mean off.
inline constexpr int32_t WEIGHT_OFF = -61;
// The entry with the null text ends the list, so new labels go before it.
inline constexpr ParamValueLabel kWeightOff[] = {{WEIGHT_OFF, "Off"}, {0, nullptr}};
inline constexpr ParamTextCase kWeightTexts[] = {{{}, kWeightOff}};

// A switch with the values 0 and 1 and an empty name; a table that wants a name shown has to add
// it.
constexpr ParamRow Flag(int32_t offset) { return Row(offset, "", 0, 1); }
// Weight k (0..5) of a weighting set at `offset`: the minimum reads "Off".
constexpr ParamRow Weight(int32_t offset, int k)
{
    // k indexes both name arrays unchecked and must be 0 to 5; in a constant table a wrong k fails
    // to compile. The range runs from -61 to 60, which is off, then -6.0 to +6.0 dB.
    return Row(offset, kWeightNames[k], WEIGHT_OFF, 60, FORMAT_TENTH_DB).Short(kWeightShort[k]).Texts(kWeightTexts);
}
// Up-mix output level k (0..5) at `offset`.
constexpr ParamRow Level(int32_t offset, int k) { return Row(offset, kLevelNames[k], 0, 840, FORMAT_OUTPUT_LEVEL); }

}  // namespace AvocetProcessingNames
