/*
 * Builds the constant record that describes a Finch: its device type, model, ball factory and
 * parameter groups. Rows give each parameter an id, name and range, groups tie the rows and the
 * ranges of rowless ids to an engine type and group number, and the record gathers them for
 * Record(). The tables are computed at compile time and stay in static storage, since some point
 * into others; each has to be declared before the one that uses it.
 */
#include "units/wren_finch/FinchFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "units/wren_finch/FinchBall.h"

#include <array>

namespace {

using F = FinchFamily;

constexpr const char* FINCH_TAGS[] = {"Finch"};

// Each name list has one entry per value of its row, in value order: kDither has five for the
// range 0 to 4. A list that changes length needs the same change in the row's range.
constexpr const char* kInputSources[] = {"Analog", "Digital"};
constexpr const char* kDigitalSources[] = {"AES/EBU", "S/PDIF", "Optical"};
constexpr const char* kInputChannels[] = {"Stereo", "Left", "Right"};
constexpr const char* kClockSelect[] = {"Int. 44.1 kHz", "Int. 48.0 kHz", "Digital In", "Word Clock"};
constexpr const char* kDither[] = {"Off", "24 Bit", "20 Bit", "16 Bit", "8 Bit"};
constexpr const char* kStatusBits[] = {"AES/EBU", "S/PDIF"};
constexpr const char* kOptical[] = {"TOSLINK", "ADAT 1/2", "ADAT 3/4", "ADAT 5/6", "ADAT 7/8"};
constexpr const char* kBypassModes[] = {"Cut Input", "Cut Output"};
constexpr const char* kOffOn[] = {"Off", "On"};
// The value is the channel number itself: 0 is off, 10 is channel 10, and 17, the top of the row's
// range, is Omni.
constexpr const char* kMidiChannels[] = {"Off",    "Ch. 1",  "Ch. 2",  "Ch. 3",  "Ch. 4",  "Ch. 5",
                                         "Ch. 6",  "Ch. 7",  "Ch. 8",  "Ch. 9",  "Ch. 10", "Ch. 11",
                                         "Ch. 12", "Ch. 13", "Ch. 14", "Ch. 15", "Ch. 16", "Omni"};
constexpr const char* kSendCtrl[] = {"Off", "Single ctrl.", "Double ctrl."};
constexpr const char* kMapModes[] = {"Normal", "Factory bank", "User bank", "Card bank", "Custom Map"};
constexpr const char* kLockedClock[] = {"No Lock", "32.0 kHz", "44.1 kHz", "48.0 kHz", "64.0 kHz", "88.2 kHz", "96.0 kHz"};

// At double rate the internal clocks run at twice their rate.
constexpr ParamCondition kDoubleRate[] = {WhenNot(OWN_GROUP, F::IO_CLOCK_MODE, 0)};
// Other texts for the first two clocks while Clock Mode is not 0, so value 1 reads 96.0 instead of
// 48.0 kHz. The two external clocks name no rate and have no entry.
constexpr ParamValueLabel kDoubleRateClocks[] = {{0, "Int. 88.2 kHz"}, {1, "Int. 96.0 kHz"}, {0, nullptr}};
constexpr ParamTextCase kClockSelectTexts[] = {{kDoubleRate, kDoubleRateClocks}};
// Clock Mode changes the wording of Clock Select, and Analog Max the limits of both offsets; these
// lists name the parameters so affected.
constexpr ParamRef kOnClockMode[] = {{OWN_GROUP, F::IO_CLOCK_SELECT}};
constexpr ParamRef kOnAnalogMax[] = {{OWN_GROUP, F::IO_IN_OFFSET}, {OWN_GROUP, F::IO_OUT_OFFSET}};

// The analog offsets' ranges by Analog Max m, one case per value of m.
constexpr int32_t ANALOG_MAX_LOW = -11;
constexpr int32_t ANALOG_MAX_HIGH = 21;
constexpr size_t ANALOG_MAX_VALUES = ANALOG_MAX_HIGH - ANALOG_MAX_LOW + 1;

// Value m sits at index m + 11: -11 at 0, 0 at 11 and 21 at 32, which makes 33 conditions.
constexpr std::array<ParamCondition, ANALOG_MAX_VALUES> MakeAnalogMaxConditions()
{
    std::array<ParamCondition, ANALOG_MAX_VALUES> out{};
    for (int32_t m = ANALOG_MAX_LOW; m <= ANALOG_MAX_HIGH; ++m)
        out[static_cast<size_t>(m - ANALOG_MAX_LOW)] = WhenValue(OWN_GROUP, F::IO_ANALOG_MAX, m, m);
    return out;
}
constexpr auto kAnalogMax = MakeAnalogMaxConditions();

// Limits of the two offsets for Analog Max m. The output range is the input range negated: m = 0
// gives input -20 to 11 and output -11 to 20, m = 21 gives input 0 to 20 and output -20 to 0. The
// cases split at 0 and 10 so that no limit passes -20 or 20.
constexpr int32_t InLow(int32_t m) { return m > 0 ? m - 21 : -20; }
constexpr int32_t InHigh(int32_t m) { return m < 10 ? m + 11 : 20; }
constexpr int32_t OutLow(int32_t m) { return m < 10 ? -m - 11 : -20; }
constexpr int32_t OutHigh(int32_t m) { return m > 0 ? 21 - m : 20; }

constexpr std::array<ParamRangeCase, ANALOG_MAX_VALUES> MakeOffsetRanges(bool in)
{
    std::array<ParamRangeCase, ANALOG_MAX_VALUES> out{};
    for (size_t i = 0; i < ANALOG_MAX_VALUES; ++i) {
        const int32_t m = ANALOG_MAX_LOW + static_cast<int32_t>(i);
        out[i] = {std::span<const ParamCondition>(&kAnalogMax[i], 1), Fixed(in ? InLow(m) : OutLow(m)),
                  Fixed(in ? InHigh(m) : OutHigh(m))};
    }
    return out;
}
constexpr auto kInOffsetRanges = MakeOffsetRanges(true);
constexpr auto kOutOffsetRanges = MakeOffsetRanges(false);

constexpr ParamRow NAME = Row(0, "Name", 0, 255);

constexpr ParamRow kGeneralRows[] = {NAME};

// The plain ranges of the two offsets are those for Analog Max 0; the cases from MakeOffsetRanges
// cover each value from -11 to 21.
constexpr ParamRow kIoRows[] = {
    Row(F::IO_INPUT_SOURCE, "Input Source", 0, 1).Names(kInputSources),
    Row(F::IO_DIGITAL_SOURCE, "Digital Source", 0, 2).Names(kDigitalSources),
    Row(F::IO_INPUT_CHANNELS, "Input Channels", 0, 2).Names(kInputChannels),
    Row(F::IO_CLOCK_MODE, "Clock Mode", 0, 1).Discrete().Dependants(kOnClockMode),
    Row(F::IO_CLOCK_SELECT, "Clock Select", 0, 3).Names(kClockSelect).Texts(kClockSelectTexts),
    Row(F::IO_DITHER, "Dither", 0, 4).Names(kDither),
    Row(F::IO_STATUS_BITS, "Status Bits", 0, 1).Names(kStatusBits),
    Row(F::IO_OPTICAL_IN, "Optical In", 0, 4).Names(kOptical),
    Row(F::IO_OPTICAL_OUT, "Optical Out", 0, 4).Names(kOptical),
    Row(F::IO_BYPASS_MODE, "Bypass Mode", 0, 1).Names(kBypassModes),
    Row(F::IO_KILL_DRY, "Kill Dry", 0, 1).Names(kOffOn),
    Row(F::IO_WET_INPUT_TRIM, "Wet Input Trim", -120, 0, FORMAT_FIFTH_DB).Continuous(),
    Row(F::IO_OUTPUT_TRIM, "Output Trim", -120, 0, FORMAT_FIFTH_DB).Continuous(),
    Row(F::IO_ANALOG_MAX, "Analog Max", ANALOG_MAX_LOW, ANALOG_MAX_HIGH).Unit("dBu").Discrete().Dependants(kOnAnalogMax),
    Row(F::IO_IN_OFFSET, "In Offset", InLow(0), InHigh(0)).Short("Analog In Offset").Unit("dB").Discrete().Ranges(kInOffsetRanges),
    Row(F::IO_OUT_OFFSET, "Out Offset", OutLow(0), OutHigh(0)).Short("Analog Out Offset").Unit("dB").Discrete().Ranges(kOutOffsetRanges),
    Row(F::IO_INPUT_TRIM, "Input Trim", -120, 0, FORMAT_FIFTH_DB).Short("Digital Input Trim").Continuous(),
};

// Rows 8 and 10 to 12 have a range but no name. Row 12 is the one FinchLibraryPage.cpp uses as its
// automatic-info parameter.
constexpr ParamRow kUtilRows[] = {
    Row(0, "MIDI Channel", 0, 17).Names(kMidiChannels),
    Row(1, "SysEx Device ID", 0, 126).Discrete(),
    Row(2, "Read Prg Change", 0, 1).Names(kOffOn),
    Row(3, "Read Ctrl Change", 0, 1).Names(kOffOn),
    Row(4, "Read SysEx", 0, 1).Names(kOffOn),
    Row(5, "Send Prg Change", 0, 1).Names(kOffOn),
    Row(6, "Send Ctrl Change", 0, 2).Names(kSendCtrl),
    Row(7, "Send SysEx", 0, 1).Names(kOffOn),
    Row(8, nullptr, 0, 1).Discrete(),
    Row(9, "Program Map Mode", 0, 4).Names(kMapModes),
    Row(10, nullptr, 0, 127).Discrete(),
    Row(11, nullptr, 0, 1).Discrete(),
    Row(12, nullptr, 0, 1).Discrete(),
};

constexpr ParamRow kGlobalRows[] = {
    Row(F::GLOBAL_BYPASS, "Bypass", 0, 1).Names(kOffOn),
    Row(F::GLOBAL_CLOCK_STATUS, "Locked Clock", 0, 6).Names(kLockedClock),
};

static_assert(CheckParamTable(kGeneralRows) && CheckParamTable(kIoRows) && CheckParamTable(kUtilRows)
              && CheckParamTable(kGlobalRows));

// Ids without a row: the name characters, and on the engine the six user fader assignments (-1 none).
constexpr ParamIdRange kNameIds[] = {{1, 31, 0, 255}};
// With row 0 the three ranges cover ids 0 to 43 without a gap; ENGINE_ALGORITHM, id 32, falls in
// the first.
constexpr ParamIdRange kEngineIds[] = {{1, 33, 0, 255}, {34, 39, -1, 16383}, {40, 43, 0, 255}};

// Both general groups share the Name row and differ only in the ids beyond it.
constexpr GroupRecord kGroups[] = {
    {F::SYSTEM, F::GENERAL_GROUP, kGeneralRows, nullptr, kNameIds},
    {F::SYSTEM, F::IO_GROUP, kIoRows},
    {F::SYSTEM, F::UTIL_GROUP, kUtilRows},
    {F::SYSTEM, F::GLOBAL_GROUP, kGlobalRows},
    {F::ENGINE, F::GENERAL_GROUP, kGeneralRows, nullptr, kEngineIds},
};

constexpr FamilyRecord kRecord = {
    DEVICE_FINCH, "Finch", FINCH_TAGS, SysEx::MODEL_FINCH, &CreateFinchBall, kGroups, {}, {},
};

}  // namespace

const FamilyRecord& FinchFamily::Record()
{
    return kRecord;
}
