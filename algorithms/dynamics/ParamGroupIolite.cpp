#include "algorithms/dynamics/ParamGroupIolite.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

#include <array>

namespace {

constexpr const char* const kModes[] = {"Stereo", "Dual Mono", "Stereo Wide", "Sum Mono", "Left Mono", "Right Mono"};
constexpr const char* const kLoCut[] = {"Off", "2.0 Hz", "2.5 Hz", "3.2 Hz", "4.0 Hz", "5.0 Hz", "6.3 Hz", "8.0 Hz",
                                        "10.0 Hz", "12.5 Hz", "16.0 Hz", "20.0 Hz", "25.0 Hz", "32.0 Hz", "40.0 Hz",
                                        "50.0 Hz", "63.0 Hz", "80.0 Hz", "100 Hz", "125 Hz", "160 Hz", "200 Hz"};
constexpr const char* const kHiCut[] = {"3.0 kHz", "3.8 kHz", "4.7 kHz", "6.0 kHz", "7.5 kHz",
                                        "9.5 kHz", "12.0 kHz", "15.0 kHz", "19.0 kHz", "Off"};
constexpr auto& kXovers = kCrossoverNames;
constexpr std::span<const char* const> kXover5{kXovers, 20};
constexpr std::span<const char* const> kXover6{kXovers, 24};
constexpr const char* const kBypass[] = {"Enabled", "Bypassed"};
constexpr const char* const kAttack[] = {"0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms", "3.0 ms",
                                         "5.0 ms", "7.0 ms", "10 ms", "14 ms", "20 ms", "30 ms", "50 ms",
                                         "70 ms", "100 ms", "125 ms", "150 ms", "200 ms", "250 ms"};
constexpr auto& kRelease = kReleaseTimeNames;
constexpr const char* const kPhase[] = {"0\u00b0", "90\u00b0"};
constexpr auto& kDefeatRatio = kExpanderRatioNames;
constexpr const char* const kDelayUnit[] = {"ms", "Frames 24", "Frames 25", "Frames 30"};
constexpr const char* const kDxp[] = {"Off", "On"};
constexpr const char* const kMeasure[] = {"Hv Grid", "ITU BS.1770"};

constexpr ParamRef kModeDependants[] = {
    {OWN_GROUP, 0}, {OWN_GROUP, 1}, {OWN_GROUP, 9}, {OWN_GROUP, 10},
    {OWN_GROUP, 14}, {OWN_GROUP, 19}, {OWN_GROUP, 24}, {OWN_GROUP, 29}, {OWN_GROUP, 34},
    {OWN_GROUP, 15}, {OWN_GROUP, 20}, {OWN_GROUP, 25}, {OWN_GROUP, 30}, {OWN_GROUP, 35},
    {OWN_GROUP, 16}, {OWN_GROUP, 21}, {OWN_GROUP, 26}, {OWN_GROUP, 31}, {OWN_GROUP, 36},
    {OWN_GROUP, 17}, {OWN_GROUP, 22}, {OWN_GROUP, 27}, {OWN_GROUP, 32}, {OWN_GROUP, 37},
    {OWN_GROUP, 18}, {OWN_GROUP, 23}, {OWN_GROUP, 28}, {OWN_GROUP, 33}, {OWN_GROUP, 38},
    {OWN_GROUP, 39}, {OWN_GROUP, 44}, {OWN_GROUP, 49}, {OWN_GROUP, 54}, {OWN_GROUP, 59},
    {OWN_GROUP, 40}, {OWN_GROUP, 45}, {OWN_GROUP, 50}, {OWN_GROUP, 55}, {OWN_GROUP, 60},
    {OWN_GROUP, 41}, {OWN_GROUP, 46}, {OWN_GROUP, 51}, {OWN_GROUP, 56}, {OWN_GROUP, 61},
    {OWN_GROUP, 42}, {OWN_GROUP, 47}, {OWN_GROUP, 52}, {OWN_GROUP, 57}, {OWN_GROUP, 62},
    {OWN_GROUP, 43}, {OWN_GROUP, 48}, {OWN_GROUP, 53}, {OWN_GROUP, 58}, {OWN_GROUP, 63},
    {OWN_GROUP, 67}, {OWN_GROUP, 68}, {OWN_GROUP, 66}, {OWN_GROUP, 75}, {OWN_GROUP, 76}, {OWN_GROUP, 74},
    {OWN_GROUP, 79}, {OWN_GROUP, 80}, {OWN_GROUP, 78}, {OWN_GROUP, 83}, {OWN_GROUP, 84}, {OWN_GROUP, 82},
    {OWN_GROUP, 91}, {OWN_GROUP, 92}, {OWN_GROUP, 90}, {OWN_GROUP, 95}, {OWN_GROUP, 96}, {OWN_GROUP, 94},
    {OWN_GROUP, 124}, {OWN_GROUP, 125}, {OWN_GROUP, 126}, {OWN_GROUP, 127}, {OWN_GROUP, 128},
    {OWN_GROUP, 129}, {OWN_GROUP, 130}, {OWN_GROUP, 131}, {OWN_GROUP, 132}, {OWN_GROUP, 133},
    {OWN_GROUP, 105}, {OWN_GROUP, 106}, {OWN_GROUP, 108}, {OWN_GROUP, 109}, {OWN_GROUP, 110}, {OWN_GROUP, 111},
    {OWN_GROUP, 114}, {OWN_GROUP, 115}, {OWN_GROUP, 116}, {OWN_GROUP, 117},
};
static_assert(std::size(kModeDependants) == 92);
constexpr ParamRef kXover5Dependants[] = {{OWN_GROUP, 6}};
constexpr ParamRef kXover6Dependants[] = {{OWN_GROUP, 5}, {OWN_GROUP, 7}};
constexpr ParamRef kXover7Dependants[] = {{OWN_GROUP, 6}, {OWN_GROUP, 8}};
constexpr ParamRef kXover8Dependants[] = {{OWN_GROUP, 7}};
constexpr ParamRef kDelayDependants[] = {{OWN_GROUP, 9}, {OWN_GROUP, 10}};
constexpr ParamRef kLinkDependants[] = {{OWN_GROUP, 108}, {OWN_GROUP, 109}, {OWN_GROUP, 110}, {OWN_GROUP, 111}};
constexpr ParamRef kDxpDependants[] = {{OWN_GROUP, 16}, {OWN_GROUP, 21}, {OWN_GROUP, 26}, {OWN_GROUP, 31},
                                       {OWN_GROUP, 36}, {OWN_GROUP, 41}, {OWN_GROUP, 46}, {OWN_GROUP, 51},
                                       {OWN_GROUP, 56}, {OWN_GROUP, 61}, {OWN_GROUP, 126}, {OWN_GROUP, 131}};

using SC = MultibandDynamicsGroup::SuffixClass;

constexpr MultibandCompBlock kBlock{14, 39, 124, 129, 180, FORMAT_TENTH_DB, kAttack, kRelease, SC::S_CHANNEL_A, SC::S_CHANNEL_B};
constexpr MultibandGroupLayout kLayout{ParamGroupIolite::CHANNEL_MODE, ParamGroupIolite::DXP_MODE, 1,
                                      ParamGroupIolite::LOOK_AHEAD, ParamGroupIolite::DELAY_UNIT,
                                      ParamGroupIolite::LIMIT_LINK, 108, 109, 110, 111, false, true};

constexpr ParamRow kIoliteGeneralRows[] = {
    Row(0, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_LEFT),
    Row(1, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_RIGHT),
    Row(2, "Configuration", 0, 5).Names(kModes).Dependants(kModeDependants),
    Row(3, "Lo Cut", 0, 21).Names(kLoCut).Continuous(),
    Row(4, "Hi Cut", 0, 9).Names(kHiCut).Continuous(),
    Row(5, "Lo Xover", 0, 19).Names(kXover5).Continuous().Dependants(kXover5Dependants),
    Row(6, "LoMid Xover", 0, 23).Names(kXover6).Continuous().Dependants(kXover6Dependants),
    Row(7, "HiMid Xover", 7, 30).Dependants(kXover7Dependants),
    Row(8, "Hi Xover", 11, 30).Dependants(kXover8Dependants),
    Row(9, "Delay", 0, 4000).Suffix(SC::S_DELAY_A),
    Row(10, "Delay", 0, 4000).Suffix(SC::S_DELAY_B),
    Row(11, "Look-ahead Dly", 0, 46, FORMAT_LOOK_AHEAD_MS).Dependants(kDelayDependants),
    Row(12, "Reference Level", 0, 48, FORMAT_HALF_DBFS_MINUS_24),
    Row(13, "Bypass Comp.", 0, 1).Names(kBypass),
};
constexpr ParamRow kIoliteTailRows[] = {
    Row(113, "Link Lim.", 0, 1).Dependants(kLinkDependants),
    Row(114, "Fader", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_FADER_A),
    Row(115, "Fader", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_FADER_B),
    Row(116, "Phase Inv.", 0, 1).Names(kPhase),
    Row(117, "Phase Inv.", 0, 1).Names(kPhase),
    Row(118, "Defeat Thresh.", 40, 94, FORMAT_HALF_DB_MINUS_50),
    Row(119, "Defeat Ratio", 0, 22).Names(kDefeatRatio).Continuous(),
    Row(120, "Delay Unit", 0, 3).Names(kDelayUnit).Dependants(kDelayDependants),
    Row(121, "Slow Window", 0, 40, FORMAT_HALF_DB),
    Row(122, "DXP Mode", 0, 1).Names(kDxp).Dependants(kDxpDependants),
    Row(123, "Loudness measure", 0, 1).Names(kMeasure),
};
constexpr auto kIoliteRows =
    JoinRowArrays(std::to_array(kIoliteGeneralRows), MultibandCompRows::Bands(kBlock), MultibandCompRows::Eq(SC::S_EQ_A, SC::S_EQ_B),
                  MultibandCompRows::LoudnessAndLimiter(SC::S_TRIM_A, SC::S_TRIM_B), std::to_array(kIoliteTailRows),
                  MultibandCompRows::All(kBlock));
static_assert(kIoliteRows.size() == 125);
static_assert(CheckParamTable(std::span<const ParamRow>(kIoliteRows)));

}  // namespace

ParamGroupIolite::ParamGroupIolite(uint8_t type, uint8_t group)
    : MultibandDynamicsGroup(type, group, kIoliteRows, kBlock, kLayout)
{
}

std::span<const ParamRow> ParamGroupIolite::Rows()
{
    return kIoliteRows;
}

const MultibandCompBlock& ParamGroupIolite::Block()
{
    return kBlock;
}

const MultibandGroupLayout& ParamGroupIolite::Layout()
{
    return kLayout;
}
