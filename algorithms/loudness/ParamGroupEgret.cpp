/*
 * Holds the parameter table of a loudness unit and writes its values as text. The constructor
 * gives the base class the table, plus ranges for two ids that have no row. GetValueText scales
 * the numeric parameters itself and leaves the others to the base, while GetValueTextAlt handles
 * just the loudness standard. Both ask NewStd which set of standard names fits the connected unit,
 * so the short and long forms switch at the same software version.
 */
#include "algorithms/loudness/ParamGroupEgret.h"

#include "device/loudness/GaugeParamTexts.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

using namespace GaugeParamTexts;

namespace {

constexpr const char* const kInputSource[] = {"AES", "SPDIF", "TOS", "ADAT", "Analog"};
constexpr const char* const kClockSelect[] = {"Int. 44.1 kHz", "Int. 48.0 kHz", "Digital In", "Word Clock"};
constexpr const char* const kDither[] = {"Off", "24 Bit", "20 Bit", "16 Bit"};
// By value; 0 lies below the range.
constexpr const char* const kAdatSelect[] = {"N/A", "ADAT 1/2", "ADAT 3/4", "ADAT 5/6", "ADAT 7/8"};
// Here value 0 is a real choice, unlike in kAdatSelect, although both tables have five entries.
constexpr const char* const kOpticalOut[] = {"TOS", "ADAT 1/2", "ADAT 3/4", "ADAT 5/6", "ADAT 7/8"};
constexpr const char* const kProfile[] = {"Dynamic", "AC3 Codec", "Universal", "Loud", "Voice"};
constexpr const char* const kLink[] = {"Off", "On"};
constexpr const char* const kAlert[] = {"Off", "Stereo Integr."};
constexpr const char* const kAlertLong[] = {"Off", "Stereo Integrity"};
constexpr const char* const kTruePeakMeter[] = {"Pre Limiter", "Post Limiter"};

using E = ParamGroupEgret;
// Ids have gaps, so a row's position is not its id. "Loudness Std" carries no names because its
// texts depend on the unit's software and are picked in GetValueText.
constexpr ParamRow kEgretRows[] = {
    Row(E::GAIN, "Gain", -240, 240),
    Row(E::INPUT_SOURCE, "Input Source", 0, 4).Names(kInputSource),
    Row(E::CLOCK_SELECT, "Clock Select", 0, 3).Names(kClockSelect),
    Row(E::DITHER, "Dither", 0, 3).Names(kDither),
    Row(E::ADAT_SELECT, "ADAT Select", 1, 4).Names(kAdatSelect),
    Row(E::OPTICAL_OUT, "Optical Out", 0, 4).Names(kOpticalOut),
    Row(E::INPUT_FOR_0DBFS, "Input for 0 dBFS", 6, 21).Short("In for 0dBFS"),
    Row(E::OUTPUT_FOR_0DBFS, "Output for 0 dBFS", 6, 21).Short("Out for 0dBFS"),
    Row(E::ANALOG_FADER, "Analog Fader", -660, 120).Short("Analog Fader"),
    Row(E::THRESH_TRUE_PEAK, "Thresh True-Peak", -180, 1),
    Row(E::PROFILE, "Profile", 0, 4).Names(kProfile),
    Row(E::LINK, "Link", 0, 1).Names(kLink),
    Row(E::LOUDNESS_UNIT, "Loudness Unit", 0, 2).Names(kLoudnessUnit),
    Row(E::TARGET, "Target", 0, 60),
    Row(E::LOW_LEVEL_BELOW, "Low Level Below", 0, 24),
    Row(E::PEAK_INDICATOR, "Peak Indicator", 0, 30),
    Row(E::ALERT_INDICATOR, "Alert Indicator", 0, 1).Names(kAlert).AltNames(kAlertLong),
    Stepped(Row(E::RADAR_SPEED, "Radar Speed", 0, 8).Names(kRadarSpeed)),
    Stepped(Row(E::RADAR_RESOLUTION, "Radar Resolution", 0, 5).Names(kRadarResolution)),
    Row(E::PAUSE, "Pause", 0, 1),
    Row(E::RESET, "Reset", 0, 1),
    Row(E::DESCRIPTOR_1, "Descriptor 1", 0, 4).Names(kDescriptor),
    Row(E::DESCRIPTOR_2, "Descriptor 2", 0, 4).Names(kDescriptor),
    Row(E::LOUDNESS_STD, "Loudness Std", 0, 2).Discrete(),
    Stepped(Row(E::SLIDING_LOUDNESS, "Sliding Loudness", 0, 8).Names(kSliding)),
    Stepped(Row(E::LOUDNESS_MAX, "Loudness Max", 0, 4).Names(kLoudnessMax)),
    Row(E::TRUE_PEAK_METER, "True-Peak Meter", 0, 1).Names(kTruePeakMeter),
    Row(E::ENABLE, "Enable", 0, 1),
    Row(E::SET_GAIN, "Set Gain", 0, 1),
    Stepped(Row(E::MOMENTARY_RANGE, "Momentary Range", 0, 1).Names(kMomentaryRange)),
};
static_assert(CheckParamTable(kEgretRows));

// The two switches of the gain normaliser's button row have no rows of their own.
constexpr ParamIdRange kUnlisted[] = {{20, 21, 0, 1}};

// Low level in whole LU: 0 gives -30 and the top value 24 gives -6.
constexpr int32_t LEVEL_ZERO = 30;
// Target in half LUFS: 0 gives -36.0, 26 gives -23.0 and 60 gives -6.0.
constexpr int32_t TARGET_ZERO = 72;
// One step above the loudest real threshold, 0, which reads 0.0 dBFS.
constexpr int32_t THRESHOLD_OFF = 1;
constexpr int32_t FADER_OFF = -660;
// -659 .. -601 step whole decibels from -119 to -61; above them tenths of a decibel.
constexpr int32_t FADER_COARSE_LAST = -601;
constexpr int32_t FADER_COARSE_OFFSET = 540;

std::string Decibels(int32_t tenths)
{
    return tenths == 0 ? "0.0 dB" : Printed("%+.1f dB", tenths / 10.0);
}

}  // namespace

ParamGroupEgret::ParamGroupEgret(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kEgretRows)
{
    // kEgretRows has no rows for ids 20 and 21, so the base gets their ranges separately.
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupEgret::Rows()
{
    return kEgretRows;
}

namespace {

// Without a device the answer is false, which selects the old standard names. The threshold 111
// stands for high byte 1 and low byte 11.
bool NewStd(DeviceBaseBall* device)
{
    return device && VersionNumber(device->GetParamValue(ParamGroupEgret::GLOBAL_TYPE, ParamGroupEgret::GLOBAL_GROUP,
                                                         ParamGroupEgret::VERSION_ID)) >=
                         ParamGroupEgret::NEW_STD_VERSION;
}

}  // namespace

std::string ParamGroupEgret::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // A null param is mapped to -1, which no case uses, so the base class handles it.
    switch (param ? param->GetId() : -1) {
    case GAIN:
        return Decibels(value);
    case INPUT_FOR_0DBFS:
    case OUTPUT_FOR_0DBFS:
        return PrintedInt("FS@ %d dBu", value);
    case ANALOG_FADER:
        if (value == FADER_OFF)
            return "Off";
        // Must come before the coarse test, which would also accept values under -660 and shift
        // them: -661 would read -121.0 dB instead of -66.1 dB.
        if (value < FADER_OFF)
            return Decibels(value);
        // The two scales join without a jump: -601 gives -61.0 dB here, and the next value, -600,
        // gives -60.0 dB as tenths below.
        if (value <= FADER_COARSE_LAST)
            return Printed("%+.1f dB", static_cast<double>(value + FADER_COARSE_OFFSET));
        return Decibels(value);
    case THRESH_TRUE_PEAK:
        return value == THRESHOLD_OFF ? "Off" : Printed("%.1f dBFS", value / 10.0);
    case TARGET:
        return Printed("%.1f LUFS", (value - TARGET_ZERO) / 2.0);
    case LOW_LEVEL_BELOW:
        return PrintedInt("%d LU", value - LEVEL_ZERO);
    case PEAK_INDICATOR: {
        // Half-decibel steps from -12: 0 gives -12.0, 24 gives exactly 0.0 and 30 gives +3.0.
        // Halves are exact in binary, so comparing with 0.0 is reliable.
        const double x = value * 0.5 - 12.0;
        return x == 0.0 ? "0.0 dBFS" : Printed("%+.1f dBFS", x);
    }
    case LOUDNESS_STD:
        // kStdNew and kStdOld are indexed by the same value, so one stored setting can read
        // differently on units with different software.
        return NewStd(device) ? NameOf(kStdNew, value) : NameOf(kStdOld, value);
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}

std::string ParamGroupEgret::GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // "Alert Indicator" needs no case here, since its row already carries the long names through
    // AltNames.
    if (param && param->GetId() == LOUDNESS_STD)
        return NewStd(device) ? NameOf(kStdNewLong, value) : NameOf(kStdOldLong, value);
    return ParamTableGroup::GetValueTextAlt(device, param, value);
}
