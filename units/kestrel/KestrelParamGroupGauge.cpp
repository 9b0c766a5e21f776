/*
 * Defines the parameter rows of the two loudness meters and how their values and limits are given
 * out. One template of rows is written in offsets and shifted to each engine's base at compile
 * time, giving two tables that differ in their ids and a few names. The constructor picks a table
 * and the matching m_base, and the methods subtract that base from an id, so one set of cases
 * serves both meters. Value texts that depend on other settings read them through the device; the
 * rest falls through to ParamTableGroup.
 */
#include "units/kestrel/KestrelParamGroupGauge.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetRowLimit.h"
#include "device/loudness/GaugeParamTexts.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamTableCheck.h"
#include "units/kestrel/DeviceParamGroupIn.h"
#include "units/kestrel/DeviceParamGroupOut.h"

#include <array>
#include <cstdio>

namespace {

using G = KestrelParamGroupGauge;

constexpr int32_t SOURCE_7_1 = 3;   // the source formats' 7.1

// The short and long lists are indexed by the same value, 0 to 4, so an entry added to one needs
// its partner in the other and a wider range in both descriptor rows.
constexpr const char* const kDescriptor[] = {"Off", "Range", "Prog. Loudn.", "Sliding Loudn.", "Loudn. Max"};
constexpr const char* const kDescriptorLong[] = {"Off", "Range", "Program Loudn.", "Sliding Loudn.", "Loudness Max"};
constexpr const char* const kAudioFormat[] = {"Stereo & 5.1", "7.1"};

// The template: offsets from the engine's base.
constexpr std::array<ParamRow, G::ROWS> Template(const char* descriptor1, const char* momentaryRange)
{
    using namespace GaugeParamTexts;
    // The Loudness Unit row has to stay first, because Based attaches the dependants to rows[0]. A
    // null descriptor1 selects the plain name "Descriptor 1", which then gets a short form as
    // well.
    return {{
        Row(G::LOUDNESS_UNIT, "Loudness Unit", 0, 2).Names(kLoudnessUnit),
        Row(G::LU_REFERENCE, "LU Reference", -72, -12, FORMAT_HALF_LOUDNESS_AT_2).Short("LU Ref"),
        Row(G::LOW_LEVEL_BELOW, "Low Level Below", -30, -6).Short("Low Lev Below").Unit("LU"),
        Row(G::PEAK_INDICATOR, "Peak Indicator", 0, 30),
        Row(G::RADAR_SPEED, "Radar Speed", 0, 8).Names(kRadarSpeed),
        Row(G::RADAR_RESOLUTION, "Radar Resolution", 0, 5).Short("Radar Res").Names(kRadarResolution),
        Row(G::PAUSE, "Pause", 0, 1),
        Row(G::RESET, "Reset", 0, 1),
        descriptor1 ? Row(G::DESCRIPTOR_1, descriptor1, 0, 4).Names(kDescriptor).AltNames(kDescriptorLong)
                    : Row(G::DESCRIPTOR_1, "Descriptor 1", 0, 4).Short("Desc. 1").Names(kDescriptor).AltNames(kDescriptorLong),
        Row(G::DESCRIPTOR_2, "Descriptor 2", 0, 4).Short("Desc. 2").Names(kDescriptor).AltNames(kDescriptorLong),
        Row(G::LOUDNESS_STD, "Loudness Std", 0, 2).Short("Ldn Std").Names(kStdNew).AltNames(kStdNewLong),
        Row(G::SLIDING_LOUDNESS, "Sliding Loudness", 0, 8).Names(kSliding),
        Row(G::LOUDNESS_MAX, "Loudness Max", 0, 4).Short("Ldn Max").Names(kLoudnessMax),
        Row(G::MOMENTARY_RANGE, momentaryRange, 0, 1).Names(kMomentaryRange),
        Row(G::PROG_ID, "ProgID", 0, 999),
        Row(G::TP_METERS, "TP Meters", 0, 1).Discrete(),
        Row(G::AUDIO_FORMAT, "Audio Format", 0, 1).Names(kAudioFormat),
        Row(G::BACK_GAIN, "Back L/R", -30, 30, FORMAT_TENTH_DB),
        Row(G::SIDE_GAIN, "Side L/R", -30, 30, FORMAT_TENTH_DB),
    }};
}

// These references hold full ids with the base already added, since Based shifts the row ids alone
// and leaves references as they are.
constexpr ParamRef kOnM1Unit[] = {{OWN_GROUP, G::M1_BASE + G::LU_REFERENCE}};
constexpr ParamRef kOnM2Unit[] = {{OWN_GROUP, G::M2_BASE + G::LU_REFERENCE}};

// The engine's table: the template at the engine's ids. M1 names its first descriptor and its
// momentary range after their places on the main page.
constexpr std::array<ParamRow, G::ROWS> Based(int32_t base, std::span<const ParamRef> onUnit,
                                              const char* descriptor1, const char* momentaryRange)
{
    std::array<ParamRow, G::ROWS> rows = Template(descriptor1, momentaryRange);
    // Moves each row from its template offset to the engine's id; it must run once per table, as a
    // second pass would add the base again.
    for (ParamRow& row : rows)
        row.def.id += base;
    rows[0] = rows[0].Dependants(onUnit);
    return rows;
}
constexpr auto kM1Rows = Based(G::M1_BASE, kOnM1Unit, "Left Descriptor", "Outer Ring Range");
constexpr auto kM2Rows = Based(G::M2_BASE, kOnM2Unit, nullptr, "Momentary Range");
// Checked while compiling, so a bad row stops the build instead of showing up at run time. The
// next line pins the first id of M1 at 400 and the last of M2 at 487, which catches a base or an
// offset moved by accident.
static_assert(CheckParamTable(kM1Rows, G::GROUP) && CheckParamTable(kM2Rows, G::GROUP));
static_assert(kM1Rows[0].def.id == 400 && kM2Rows.back().def.id == 487);

}  // namespace

namespace kestrel {

// The spans point into the constant arrays above, which last as long as the program.
const std::span<const ParamRow> kGaugeM1Table = kM1Rows;
const std::span<const ParamRow> kGaugeM2Table = kM2Rows;

}  // namespace kestrel

// The preset type is the engine number plus 3, so engine 2 becomes type 5. The table and m_base
// are chosen by the same test of tableFlag and must stay in step, because ids are turned into
// offsets with m_base. Engine and flag aren't compared here, so the caller has to pass a matching
// pair; a flag other than 0 means M2.
KestrelParamGroupGauge::KestrelParamGroupGauge(int32_t engine, int32_t tableFlag)
    : ParamTableGroup(static_cast<uint8_t>(engine + 3), GROUP, tableFlag == 0 ? std::span<const ParamRow>(kM1Rows)
                                                                              : std::span<const ParamRow>(kM2Rows)),
      m_base(tableFlag == 0 ? M1_BASE : M2_BASE)
{
}

// Tells whether the back and side gains have a meaning now. M2 decides by its own Audio Format
// row, M1 by the format of the source selected in the routing group. The device must not be null;
// GetValueText checks that before it calls.
bool KestrelParamGroupGauge::SurroundGainsApply(DeviceBaseBall* device)
{
    if (m_base == M2_BASE)
        return device->GetParamValue(GetPresetType(), GROUP, m_base + AUDIO_FORMAT) != 0;
    const int32_t source = device->GetParamValue(DeviceParamGroupIn::TYPE, DeviceParamGroupIn::GROUP,
                                                 DeviceParamGroupIn::SOURCE);
    // The source number goes into the id below, so one outside the range must be turned away first
    // or a parameter that isn't a source format would be read.
    if (source < 0 || source >= DeviceParamGroupIn::SOURCES)
        return false;
    // The formats lie two ids apart: source 1 is read at SOURCE_FORMAT_FIRST + 2.
    return device->GetParamValue(DeviceParamGroupIn::TYPE, DeviceParamGroupIn::GROUP,
                                 DeviceParamGroupIn::SOURCE_FORMAT_FIRST + 2 * source) == SOURCE_7_1;
}

std::string KestrelParamGroupGauge::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // A parameter of another group has an id that m_base doesn't fit, so it could hit a case below
    // by chance; it goes to the base class, as do null arguments.
    if (!param || !device || param->GetGroup() != this)
        return ParamTableGroup::GetValueText(device, param, value);
    switch (param->GetId() - m_base) {
    case LU_REFERENCE: {
        // The unit-wide Loudness Unit decides, not the meter's own.
        const int32_t unit[] = {device->GetParamValue(DeviceParamGroupOut::TYPE, DeviceParamGroupOut::GROUP,
                                                      DeviceParamGroupOut::LOUDNESS_UNIT)};
        // The unit is handed over in an array of one, as the setting this format depends on.
        return ParamFormat::Format(FORMAT_HALF_LOUDNESS_AT_2, *param, value, device->GetDeviceType(), unit);
    }
    case PEAK_INDICATOR: {
        // Half-decibel steps from -12: value 0 gives "-12.0 dBTP" and 30 gives "+3.0 dBTP".
        const float x = static_cast<float>(value * 0.5 - 12.0);
        // Value 24 gives exactly 0, since halves are exact in a float. Without this case the sign
        // flag in the format would print "+0.0 dBTP".
        if (x == 0.0f)
            return "0 dBTP";
        char text[48];
        std::snprintf(text, sizeof text, "%+.1f dBTP", static_cast<double>(x));
        return text;
    }
    case BACK_GAIN:
    case SIDE_GAIN:
        // The stored value is left alone; just its text becomes "N/A" while the gains don't apply.
        return SurroundGainsApply(device) ? ParamTableGroup::GetValueText(device, param, value) : std::string("N/A");
    default:
        return ParamTableGroup::GetValueText(device, param, value);
    }
}

int32_t KestrelParamGroupGauge::Limit(DeviceBaseBall* device, int32_t id, bool maximum)
{
    // Offset 50 is a word the meter keeps without a row; it answers 0 silently.
    if (id - m_base == SILENT_SPARE)
        return 0;
    // Serves both public limit methods, so the text passed along names the one that was called.
    return AvocetRowLimit(*this, device, id, maximum,
                          maximum ? "KestrelParamGroupGauge::GetParamMax()" : "KestrelParamGroupGauge::GetParamMin()");
}

int32_t KestrelParamGroupGauge::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    return Limit(device, id, false);
}

int32_t KestrelParamGroupGauge::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    return Limit(device, id, true);
}
