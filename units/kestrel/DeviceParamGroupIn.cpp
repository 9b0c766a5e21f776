/*
 * Joins five partial lists into one constant table of 105 parameter rows and turns current values
 * into display text. The rows carry the fixed ranges, value names and dependants; the class adds
 * what depends on other parameters or on names stored in the unit. GetValueText reads those
 * through the device and leaves the rest to the base class, while CoupleRange lowers one maximum
 * at the high rate. The partial lists follow each other in id order, so a new row belongs at its
 * id's place and ROWS must grow with it.
 */
#include "units/kestrel/DeviceParamGroupIn.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamTableCheck.h"
#include "units/kestrel/DeviceParamGroupOut.h"

#include <cstdio>
#include <string_view>

namespace {

using G = DeviceParamGroupIn;

constexpr uint8_t SYSTEM_TYPE = 0, SYSTEM_GROUP = 1;
constexpr int32_t HIGH_RATE = 192;              // system: non-zero while the unit runs at 96 kHz
constexpr int32_t CHANNEL_SELECT_MAX_96K = 5;   // Left to Back Right
constexpr int32_t SOURCE_NAME_FIRST = 1886;     // system texts: source v at 1886 + 4v .. 1889 + 4v
constexpr int32_t SET_NAME_FIRST = 1898;        // speaker set v at 1898 + 4v .. 1901 + 4v
constexpr int32_t NAME_WORDS = 4;
constexpr int32_t NAMED_SETS = 3;
// The Delay Unit value that selects frames; GetValueText shows milliseconds for any other value.
constexpr int32_t DELAY_IN_FRAMES = 1;

constexpr const char* const kSources[] = {"Src1", "Src2", "Src3"};
constexpr const char* const kNoiseTypes[] = {"Sine", "White Noise", "Pink Noise", "Two Octave 1 kHz", "Two Octave 50 Hz"};
constexpr const char* const kCorrelate[] = {"Uncorrelated", "Correlated"};
constexpr const char* const kChannels[] = {"Left", "Right", "Center", "LFE", "Back Left", "Back Right", "Side Left",
                                           "Side Right"};
constexpr const char* const kZoom[] = {"40 dB", "50 dB", "60 dB", "70 dB"};
constexpr const char* const kDownmix[] = {"Mono", "Stereo", "5.1", "Auto"};
constexpr const char* const kDelayUnit[] = {"ms", "Frames"};
constexpr const char* const kMonitorMs[] = {"L/R", "Phantom L/R"};
constexpr const char* const kMonoSum[] = {"0 Degree", "90 Degree"};
// The place in the list is the value. SourceFormat starts its range at 1, so "Mono" is out of
// range but must stay to keep "Stereo" at 1; kDownmix works the same way.
constexpr const char* const kSourceFormats[] = {"Mono", "Stereo", "5.1", "7.1"};
constexpr const char* const kChannelShort[] = {"L", "R", "C", "LFE", "BL", "BR", "SL", "SR"};
// Twenty names for the values 0 to 19 of the five rows F1 Key to F5 Key. A name added here needs
// the maximum raised in those five rows.
constexpr const char* const kKeys[] = {"Src 2", "Src 3", "M1 Reset", "M2 Reset", "M1+M2 Reset", "Dose Reset", "Set 2",
                                       "Set 3", "Phones", "Ref 2", "Ref 3", "SL", "SR", "DownMix", "Mono", "Side",
                                       "NF Zoom", "Sweet Spot 2", "Sweet Spot 3", "Sweet Spot 4"};
constexpr const char* const kAltKey[] = {"Set 2", "Set 3", "Phones"};
constexpr const char* const kSpeakerSets[] = {"Set 1", "Set 2", "Set 3", "Phones"};
constexpr const char* const kMeterType[] = {"Radar"};
constexpr const char* const kBargraph[] = {"Off", "Stereo Dev.", "Center Ratio"};
constexpr const char* const kRightDescriptor[] = {"Off", "Dose %", "SPL"};
constexpr const char* const kWeighting[] = {"A Weighting", "C Weighting"};
constexpr const char* const kVendors[] = {"Other", "Beyer Dynamic", "Sennheiser", "AKG", "Audio Technica", "Sony", "Apple"};
constexpr const char* const kOtherImpedance[] = {"> 275 Ohm", "50-300 Ohm", "25-100 Ohm", "8-50 Ohm"};
constexpr const char* const kSpots[] = {"Spot 1", "Spot 2", "Spot 3", "Spot 4"};
constexpr const char* const kOuterRing[] = {"Momentary"};

// The headphones by vendor: nine model places each, two impedance places per model.
struct Headphone {
    const char* model;
    // Used places come first: ImpedanceCount stops at the first "N/A".
    const char* impedance[G::IMPEDANCE_PLACES];
};
constexpr char NA[] = "N/A";
// Fills a model place that has no headphone. Its model text is the end mark ModelCount looks for.
constexpr Headphone kNone{NA, {NA, NA}};
constexpr Headphone kHeadphones[G::VENDORS][G::MODEL_PLACES] = {
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{"DT 770 PRO", {"600 Ohm", "250 Ohm"}}, {"DT 880 PRO", {"250 Ohm", NA}}, {"DT 911 PRO", {"250 Ohm", NA}},
     {"DT 990 PRO", {"600 Ohm", "250 Ohm"}}, kNone, kNone, kNone, kNone, kNone},
    {{"Momentum", {"18 Ohm", NA}}, {"HD 25-II", {"70 Ohm", NA}}, {"HD 25-1 II", {"70 Ohm", NA}},
     {"HD 201", {"24 Ohm", NA}}, {"HD 205", {"32 Ohm", NA}}, {"HD 380 PRO", {"54 Ohm", NA}},
     {"HD 600", {"300 Ohm", NA}}, {"HD 650", {"300 Ohm", NA}}, {"HD 800", {"300 Ohm", NA}}},
    {{"K141", {"600 Ohm", NA}}, {"K240", {"55 Ohm", NA}}, {"K240 MKII", {"55 Ohm", NA}}, {"K270", {"75 Ohm", NA}},
     {"K271 MKII", {"55 Ohm", NA}}, {"K301", {"120 Ohm", NA}}, {"K401", {"120 Ohm", NA}}, {"K501", {"120 Ohm", NA}},
     kNone},
    {{"ATH-M20", {"50 Ohm", NA}}, {"ATH-M50x", {"38 Ohm", NA}}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{"MDR V600", {"45 Ohm", NA}}, {"MDR 7506", {"63 Ohm", NA}}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{"Earpods", {"42 Ohm", NA}}, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
};

// The models of each vendor, and the impedances of each model.
constexpr int32_t ModelCount(int32_t vendor)
{
    // Counts up to the first "N/A" or the end of the vendor's places, so a vendor's models must be
    // listed without gaps. The string_view compares the characters, not the addresses.
    int32_t n = 0;
    while (n < G::MODEL_PLACES && std::string_view(kHeadphones[vendor][n].model) != NA)
        ++n;
    return n;
}
constexpr int32_t ImpedanceCount(int32_t vendor, int32_t model)
{
    // The same scan one level down: {"600 Ohm", "250 Ohm"} gives 2, {"250 Ohm", NA} gives 1 and a
    // place without a headphone gives 0.
    int32_t n = 0;
    while (n < G::IMPEDANCE_PLACES && std::string_view(kHeadphones[vendor][model].impedance[n]) != NA)
        ++n;
    return n;
}

// Model's range by the current Vendor: the vendor's models (vendor "Other" and a vendor outside
// the list: 0..0, a range never ending below its start).
template <int32_t V>
constexpr ParamCondition kVendorIs[] = {WhenValue(OWN_GROUP, G::VENDOR, V, V)};
// Vendor 1 has four models, so its case is 0..3. The vendor is a template parameter so that each
// one has its own condition array with static storage.
template <int32_t V>
constexpr ParamRangeCase ModelRange() { return {kVendorIs<V>, Fixed(0), Fixed(ModelCount(V) - 1)}; }
// Vendors 1 to 6 have a case of their own and the case without conditions serves the rest. Vendor
// 0 must not go through ModelRange, because its count of 0 would give the range 0..-1.
constexpr ParamRangeCase kModelRanges[] = {
    ModelRange<1>(), ModelRange<2>(), ModelRange<3>(), ModelRange<4>(), ModelRange<5>(), ModelRange<6>(),
    {{}, Fixed(0), Fixed(0)},
};

// Impedance's range by the current Vendor and Model: the models with two impedances, else 0..0.
template <int32_t V, int32_t M>
constexpr ParamCondition kModelIs[] = {WhenValue(OWN_GROUP, G::VENDOR, V, V), WhenValue(OWN_GROUP, G::MODEL, M, M)};
// Models 0 and 3 of vendor 1 are the ones with a second impedance, so their ranges end at 2 - 1 =
// 1. Another headphone with two impedances needs its own case here, or the last case limits it to
// its first place.
constexpr ParamRangeCase kImpedanceRanges[] = {
    {kModelIs<1, 0>, Fixed(0), Fixed(ImpedanceCount(1, 0) - 1)},
    {kModelIs<1, 3>, Fixed(0), Fixed(ImpedanceCount(1, 3) - 1)},
    {{}, Fixed(0), Fixed(0)},
};
// Ties the two cases above to the headphone table: if a model with one impedance moves to either
// place, the build stops.
static_assert(ImpedanceCount(1, 0) == 2 && ImpedanceCount(1, 3) == 2);
// Covers both ways the scan ends: a full list at the array bound, an empty one at its first place.
static_assert(ModelCount(2) == 9 && ModelCount(0) == 0);

// -121 lies one step below -12.0 dB and reads "Off". The entry with a null label ends the list.
constexpr ParamValueLabel kGainOff[] = {{-121, "Off"}, {0, nullptr}};
// Two steps of the sine frequency have fixed texts; the other steps are left to the row's format.
constexpr ParamValueLabel kGeneratorTones[] = {{107, "440 Hz"}, {135, "997 Hz"}, {0, nullptr}};
constexpr ParamTextCase kGainTexts[] = {{{}, kGainOff}};
constexpr ParamTextCase kSineTexts[] = {{{}, kGeneratorTones}};

// A new unit changes how an unchanged Delay value reads, so Delay is listed as a dependant of
// Delay Unit.
constexpr ParamRef kOnDelayUnit[] = {{OWN_GROUP, G::DELAY}};
// A new vendor changes the ranges of both Model and Impedance; a new model changes that of
// Impedance.
constexpr ParamRef kOnVendor[] = {{OWN_GROUP, G::MODEL}, {OWN_GROUP, G::IMPEDANCE}};
constexpr ParamRef kOnModel[] = {{OWN_GROUP, G::IMPEDANCE}};

constexpr ParamRow SourceFormat(int32_t id, const char* name, const char* shortName)
{
    return Row(id, name, 1, 3).Short(shortName).Names(kSourceFormats);
}
constexpr ParamRow Level(int32_t id, const char* name)
{
    return Row(id, name, 0, 180, FORMAT_LEVEL_STEP);
}

// Ids 532 to 560 without a gap. The downmix gains start at -121 instead of -120 to make room for
// "Off", and Delay holds milliseconds whichever unit is chosen.
constexpr ParamRow kHeadRows[] = {
    Row(G::SOURCE, "Source", 0, 2).Names(kSources),
    Row(G::NOISE_TYPE, "Noise Type", 0, 4).Names(kNoiseTypes),
    Row(G::NOISE_CORRELATE, "Noise Correlate", 0, 1).Names(kCorrelate),
    Row(G::CHANNEL_SELECT, "Channel Select", 0, 7).Names(kChannels),
    Row(536, "All", 0, 1).Discrete(),
    Row(537, "On", 0, 1).Discrete(),
    Row(G::SINE_LEVEL, "Sine Level", 0, 120, FORMAT_TENTH_DB).Discrete(),
    Row(G::NOISE_FLOOR_ON, "Enable", 0, 1),
    Row(G::NOISE_FLOOR_ZOOM, "NF Zoom Level", 0, 3).Names(kZoom),
    Row(G::DOWNMIX_ON, "Enable", 0, 1),
    Row(G::DOWNMIX, "Downmix", 1, 3).Short("Downmix Format").Names(kDownmix),
    Row(543, "Gain L/R", -121, 0, FORMAT_TENTH_DB).Short("Downmix Gain L/R").Texts(kGainTexts),
    Row(544, "Gain C", -121, 0, FORMAT_TENTH_DB).Short("Downmix Gain C").Texts(kGainTexts),
    Row(545, "Gain Side", -121, 0, FORMAT_TENTH_DB).Short("Downmix Gain Side").Texts(kGainTexts),
    Row(546, "Gain Back", -121, 0, FORMAT_TENTH_DB).Short("Downmix Gain Back").Texts(kGainTexts),
    Row(G::SINE_FREQUENCY, "Sine Frequency", 0, 240, FORMAT_FREQUENCY_STEP).Discrete().Texts(kSineTexts),
    Row(G::LEVEL_RMS, "Level RMS", -400, -120, FORMAT_TENTH_DBFS),
    Row(G::DELAY, "Delay", 0, 1000),
    Row(G::DELAY_UNIT, "Delay Unit", 0, 1).Names(kDelayUnit).Dependants(kOnDelayUnit),
    Row(G::MONO_SIDE, "Mono/Side", 0, 2).Discrete(),
    Row(G::MONITOR_MS, "Monitor M/S", 0, 1).Names(kMonitorMs),
    Row(G::MONO_SUM, "Mono Sum", 0, 1).Names(kMonoSum),
    SourceFormat(554, "Src 1 Format", "Source 1 Format"),
    Row(555, "Src 1 Gain", -240, 120, FORMAT_TENTH_DB),
    SourceFormat(556, "Src 2 Format", "Source 2 Format"),
    Row(557, "Src 2 Gain", -240, 120, FORMAT_TENTH_DB),
    SourceFormat(558, "Src 3 Format", "Source 3 Format"),
    Row(559, "Src 3 Gain", -240, 120, FORMAT_TENTH_DB),
    Row(G::SOLO_SELECT, "", 0, 1),
};

// Mute, solo and phase inversion of the eight source channels.
constexpr std::array<ParamRow, 24> MakeChannelRows()
{
    std::array<ParamRow, 24> rows{};
    // k runs through three groups of eight in id order: mute, solo, phase. For k = 10 the id is
    // 561 + 10 = 571, which is SOLO_FIRST + 2, and 10 % 8 = 2 picks "C".
    for (int32_t k = 0; k < 24; ++k)
        rows[static_cast<size_t>(k)] = Row(G::MUTE_FIRST + k, kChannelShort[k % 8], 0, 1);
    return rows;
}

// Ids 585 to 597. Dim Level has equal limits, so 120 is the one value its row admits.
constexpr ParamRow kMonitorRows[] = {
    Level(G::MASTER_FADER, "Master Fader"),
    Row(G::CUT, "Cut", 0, 1),
    Row(G::DIM, "Dim", 0, 1),
    Row(G::DIM_LEVEL, "Dim Level", 120, 120, FORMAT_LEVEL_STEP),
    Row(G::REF_SELECT, "Ref Select", 0, 3),
    Level(590, "Ref Level 1"),
    Level(591, "Ref Level 2"),
    Level(592, "Ref Level 3"),
    Row(593, "F1 Key", 0, 19).Names(kKeys),
    Row(594, "F2 Key", 0, 19).Names(kKeys),
    Row(595, "F3 Key", 0, 19).Names(kKeys),
    Row(G::ALT_KEY, "ALT Key", 0, 2).Names(kAltKey),
    Row(G::SPEAKER_SET, "Speaker Set", 0, 3).Names(kSpeakerSets),
};

// The on/off switches of the speaker sets' output channels (598..617) and of the headphones.
constexpr std::array<ParamRow, 22> MakeSwitchRows()
{
    std::array<ParamRow, 22> rows{};
    // Twenty switches cover two sets of eight channels and a third of four. Counting from 0, set 2
    // and channel 3 give 598 + 16 + 3 = 617, the last id of the run.
    for (int32_t k = 0; k < 20; ++k)
        rows[static_cast<size_t>(k)] = Row(G::SET_CHANNEL_ON_FIRST + k, "", 0, 1).Discrete();
    // The ids jump from 617 to 622 here; kUnlisted covers the numbers between.
    rows[20] = Row(G::PHONES_LEFT_ON, "", 0, 1).Discrete();
    rows[21] = Row(G::PHONES_RIGHT_ON, "", 0, 1).Discrete();
    return rows;
}

// Ids 630 to 646. The maxima of Model and Impedance are the full widths of the headphone table, 8
// and 1; their range cases narrow them to what the current vendor and model have.
constexpr ParamRow kDisplayRows[] = {
    Row(G::M1_METER_TYPE, "M1 Meter Type", 0, 0).Names(kMeterType),
    Row(G::UPPER_BARGRAPH, "Upper Bargraph", 0, 2).Names(kBargraph),
    Row(G::LOWER_BARGRAPH, "Lower Bargraph", 0, 2).Names(kBargraph),
    Row(G::RIGHT_DESCRIPTOR, "Right Descriptor", 0, 2).Names(kRightDescriptor),
    Row(G::SPL_WEIGHTING, "SPL Weighting", 0, 1).Names(kWeighting),
    Row(G::VENDOR, "Vendor", 0, 6).Names(kVendors).Dependants(kOnVendor),
    Row(G::MODEL, "Model", 0, G::MODEL_PLACES - 1).Discrete().Ranges(kModelRanges).Dependants(kOnModel),
    Row(G::IMPEDANCE, "Impedance", 0, G::IMPEDANCE_PLACES - 1).Discrete().Ranges(kImpedanceRanges),
    Row(G::GAIN_TRIM, "Gain Trim", -120, 30, FORMAT_TWENTIETH_DB),
    Row(G::BALANCE, "Balance", -120, 120, FORMAT_BALANCE_TWENTIETH_DB),
    Row(G::OTHER_IMPEDANCE, "Impedance", 0, 3).Names(kOtherImpedance),
    Row(G::OTHER_GAIN, "Gain", -600, 0, FORMAT_TWENTIETH_DB),
    Row(G::OTHER_BALANCE, "Balance", -120, 120, FORMAT_BALANCE_TWENTIETH_DB),
    Row(G::SWEET_SPOT, "Sweet Spot", 0, 3).Names(kSpots),
    Row(G::F4_KEY, "F4 Key", 0, 19).Names(kKeys),
    Row(G::F5_KEY, "F5 Key", 0, 19).Names(kKeys),
    Row(G::OUTER_RING, "Outer Ring", 0, 0).Names(kOuterRing),
};

constexpr std::array<ParamRow, G::ROWS> MakeRows()
{
    std::array<ParamRow, G::ROWS> rows{};
    // n runs on across the lists: 29 + 24 + 13 + 22 + 17 = 105. A write past the array is not a
    // constant expression, so one row too many stops the build.
    size_t n = 0;
    for (const ParamRow& row : kHeadRows)
        rows[n++] = row;
    for (const ParamRow& row : MakeChannelRows())
        rows[n++] = row;
    for (const ParamRow& row : kMonitorRows)
        rows[n++] = row;
    for (const ParamRow& row : MakeSwitchRows())
        rows[n++] = row;
    for (const ParamRow& row : kDisplayRows)
        rows[n++] = row;
    return rows;
}
constexpr auto kRows = MakeRows();
static_assert(CheckParamTable(kRows, G::GROUP));
// One row too few would leave an empty row at the end, and this check of the last id would fail.
static_assert(kRows.back().def.id == G::OUTER_RING);

// These fill the two gaps in the table: 618 to 621 follow the last set channel switch and answer
// 0..1, 624 to 629 lie before M1 Meter Type and answer 0..0. An id that gains a row must leave
// this list.
constexpr ParamIdRange kUnlisted[] = {
    {618, 621, 0, 1},
    {624, 629, 0, 0},
};

bool IsListedVendor(int32_t vendor)
{
    // Accepts 1 to 6. Vendor 0 has no models, and a value read from the device may lie outside the
    // table.
    return vendor > G::VENDOR_OTHER && vendor < G::VENDORS;
}

}  // namespace

namespace kestrel {

const std::span<const ParamRow> kInTable = kRows;
const std::span<const ParamIdRange> kInUnlisted = kUnlisted;

}  // namespace kestrel

DeviceParamGroupIn::DeviceParamGroupIn() : ParamTableGroup(TYPE, GROUP, kRows)
{
    // The base class gets the rows first and then the ranges for the ids between them.
    SetUnlistedRanges(kUnlisted);
}

const char* DeviceParamGroupIn::ModelName(int32_t vendor, int32_t model)
{
    // Both indexes are checked before the lookup, since they can be raw values from the device.
    // The result points to a string literal, so the caller has nothing to release.
    if (vendor < 0 || vendor >= VENDORS || model < 0 || model >= MODEL_PLACES)
        return nullptr;
    return kHeadphones[vendor][model].model;
}

const char* DeviceParamGroupIn::ImpedanceName(int32_t vendor, int32_t model, int32_t place)
{
    // A non-null ModelName shows that vendor and model are inside the table, which leaves the
    // place to check.
    if (!ModelName(vendor, model) || place < 0 || place >= IMPEDANCE_PLACES)
        return nullptr;
    return kHeadphones[vendor][model].impedance[place];
}

std::string DeviceParamGroupIn::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // The special texts need both pointers, so a call that lacks either goes straight to the base
    // class.
    if (!param || !device)
        return ParamTableGroup::GetValueText(device, param, value);
    const auto own = [device](int32_t id) { return device->GetParamValue(TYPE, GROUP, id); };
    const auto number = [value]() { return std::to_string(value); };
    // Looks up the name of item `value`: with first = 1886 and value 2, the text is read from ids
    // 1894 to 1897. An empty name, or a value outside 0..count - 1, falls back to the row's own
    // text.
    const auto userName = [&](int32_t first, int32_t count) {
        if (value >= 0 && value < count) {
            const int32_t id = first + NAME_WORDS * value;
            std::string name = device->GetParamString(SYSTEM_TYPE, SYSTEM_GROUP, id, id + NAME_WORDS - 1);
            if (!name.empty())
                return name;
        }
        return ParamTableGroup::GetValueText(device, param, value);
    };
    // Read once here because the headphone cases below share it.
    const int32_t vendor = own(VENDOR);
    const bool other = vendor == VENDOR_OTHER;
    const bool listed = !other;   // a vendor outside the list counts as listed, without models
    char text[48];
    switch (param->GetId()) {
    case SOURCE:
        return userName(SOURCE_NAME_FIRST, SOURCES);
    case SPEAKER_SET:
        // The system's texts end with set 3's name: the headphones keep theirs.
        return userName(SET_NAME_FIRST, NAMED_SETS);
    case DELAY: {
        if (own(DELAY_UNIT) != DELAY_IN_FRAMES) {
            std::snprintf(text, sizeof text, "%.0f ms", static_cast<double>(value));
            return text;
        }
        // 24 stands for frame rate value 0 and also for values outside 0 to 4.
        double rate = 24.0;
        switch (device->GetParamValue(DeviceParamGroupOut::TYPE, DeviceParamGroupOut::GROUP,
                                      DeviceParamGroupOut::FRAME_RATE)) {
        case 1: rate = 25.0; break;
        case 2: rate = 30.0; break;
        case 3: rate = 50.0; break;
        case 4: rate = 60.0; break;
        default: break;
        }
        // Milliseconds become seconds and then frames: 100 at 25 frames per second is 100 * 0.001
        // * 25 = 2.5, shown as "2.5 Frms".
        std::snprintf(text, sizeof text, "%.1f Frms", value * 0.001 * rate);
        return text;
    }
    case MODEL: {
        if (other)
            return NA;
        // A vendor outside the list or a model place outside 0..8 shows the plain number; a place
        // without a headphone shows "N/A".
        const char* name = IsListedVendor(vendor) ? ModelName(vendor, value) : nullptr;
        return name ? name : number();
    }
    case IMPEDANCE: {
        if (other)
            return NA;
        // Here `value` is the impedance place, while the model is the one currently selected.
        // Vendor 1, model 0 and value 1 give "250 Ohm".
        const char* name = IsListedVendor(vendor) ? ImpedanceName(vendor, own(MODEL), value) : nullptr;
        return name ? name : number();
    }
    case GAIN_TRIM:
    case BALANCE:
        // These two rows apply to the listed headphones and the next three to vendor "Other", so
        // one group shows values while the other reads "N/A".
        return listed ? ParamTableGroup::GetValueText(device, param, value) : NA;
    case OTHER_IMPEDANCE:
    case OTHER_GAIN:
    case OTHER_BALANCE:
        return other ? ParamTableGroup::GetValueText(device, param, value) : NA;
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}

void DeviceParamGroupIn::CoupleRange(DeviceBaseBall* device, int32_t id, int32_t&, int32_t& maximum)
{
    // A non-zero rate flag cuts the range from 0..7 to 0..5, which drops Side Left and Side Right.
    // The minimum stays as it came, so its parameter has no name. The device must not be null.
    if (id == CHANNEL_SELECT && device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, HIGH_RATE) != 0)
        maximum = CHANNEL_SELECT_MAX_96K;
}
