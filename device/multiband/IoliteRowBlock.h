/*
 * Assembles a multiband group's parameter rows as constant expressions. IoliteRowData holds the
 * name lists, the dependants and the general and tail rows; IoliteRowBlock::Rows joins them with
 * the band, EQ, loudness, limiter and "All" rows that MultibandCompRows makes, then sets two
 * maxima. ALL_A runs through the templates because some dependants are ids in the "All" sets. The
 * same ids are written out in the dependants, the rows, BLOCK and LAYOUT, so a renumbered
 * parameter has to be changed in all places that name it.
 */
#pragma once
#include "device/multiband/MultibandCompRows.h"
#include "device/multiband/MultibandDynamicsGroup.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/SharedValueNames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The rows of the Iolite multiband group (ids 0 to 123, and the two "All" sets of five from
// ALL_A) that the units' engine groups repeat: only where the "All" sets sit, the top of Max.
// Gain (98) and of Freeze Hold (102) differ. Constant data.
namespace IoliteRowData {

using SC = MultibandDynamicsGroup::SuffixClass;

// Indexed by the value of Configuration, so the order is that of the values 0 to 5.
inline constexpr const char* const MODES[] = {"Stereo", "Dual Mono", "Stereo Wide", "Sum Mono", "Left Mono", "Right Mono"};
// Off is value 0 here but the last value, 9, in HI_CUTS.
inline constexpr const char* const LO_CUTS[] = {"Off", "2.0 Hz", "2.5 Hz", "3.2 Hz", "4.0 Hz", "5.0 Hz", "6.3 Hz", "8.0 Hz",
                                                    "10.0 Hz", "12.5 Hz", "16.0 Hz", "20.0 Hz", "25.0 Hz", "32.0 Hz", "40.0 Hz",
                                                    "50.0 Hz", "63.0 Hz", "80.0 Hz", "100 Hz", "125 Hz", "160 Hz", "200 Hz"};
inline constexpr const char* const HI_CUTS[] = {"3.0 kHz", "3.8 kHz", "4.7 kHz", "6.0 kHz", "7.5 kHz",
                                                    "9.5 kHz", "12.0 kHz", "15.0 kHz", "19.0 kHz", "Off"};
inline constexpr std::span<const char* const> XOVER_LO{kCrossoverNames, 20};
// This span and XOVER_LO are prefixes of one table, so equal values of the two crossovers carry
// the same name. The table must hold at least 24 names.
inline constexpr std::span<const char* const> XOVER_LO_MID{kCrossoverNames, 24};
inline constexpr const char* const BYPASS[] = {"Enabled", "Bypassed"};
inline constexpr const char* const ATTACKS[] = {"0.3 ms", "0.5 ms", "0.7 ms", "1.0 ms", "1.4 ms", "2.0 ms", "3.0 ms",
                                                    "5.0 ms", "7.0 ms", "10 ms",  "14 ms",  "20 ms",  "30 ms",  "50 ms",
                                                    "70 ms",  "100 ms", "125 ms", "150 ms", "200 ms", "250 ms"};
inline constexpr const char* const PHASES[] = {"0\u00b0", "90\u00b0"};
inline constexpr const char* const DELAY_UNITS[] = {"ms", "Frames 24", "Frames 25", "Frames 30"};
inline constexpr const char* const DXP[] = {"Off", "On"};
inline constexpr const char* const MEASURES[] = {"Hv Grid", "ITU BS.1770"};

    // The configuration's dependants: the delays and gains, each channel's compressor by role, the
    // EQ's gain, depth and frequency of each band, the "All" sets, the trims, limiters, faders, phases.
constexpr std::array<ParamRef, 92> MakeModeDependants(int32_t allA)
    {
        // 4 + 50 + 18 + 10 + 10 = 92. One entry too many stops constant evaluation; one too few
        // leaves a value-initialised reference at the end without an error.
        std::array<ParamRef, 92> refs{};
        size_t n = 0;
        for (int32_t id : {0, 1, 9, 10})
            refs[n++] = {OWN_GROUP, id};
        // Goes role by role across the five bands: with first 14 and k 2 it adds 16, 21, 26, 31
        // and 36. Together the two blocks cover 14 to 63.
        for (int32_t first : {14, 39})
            for (int32_t k = 0; k < 5; ++k)
                for (int32_t band = 0; band < 5; ++band)
                    refs[n++] = {OWN_GROUP, first + 5 * band + k};
        // The six bands are not evenly spaced, so their gain ids are listed; 67 adds 67, 68 and
        // 66.
        for (int32_t gain : {67, 75, 79, 83, 91, 95})
            for (int32_t id : {gain, gain + 1, gain - 1})
                refs[n++] = {OWN_GROUP, id};
        // Ten ids in a row cover both "All" sets, because ALL_B is ALL_A + 5.
        for (int32_t id = allA; id < allA + 10; ++id)
            refs[n++] = {OWN_GROUP, id};
        for (int32_t id : {105, 106, 108, 109, 110, 111, 114, 115, 116, 117})
            refs[n++] = {OWN_GROUP, id};
        return refs;
    }
// A separate array for each ALL_A value, with static storage.
template <int32_t ALL_A>
inline constexpr std::array<ParamRef, 92> MODE_DEPENDANTS = MakeModeDependants(ALL_A);
// The four crossovers form a chain 5-6-7-8 and each names its direct neighbours, so the lists
// mirror one another: 5 names 6 and 6 names 5.
inline constexpr ParamRef XOVER_LO_DEPENDANTS[] = {{OWN_GROUP, 6}};
inline constexpr ParamRef XOVER_LO_MID_DEPENDANTS[] = {{OWN_GROUP, 5}, {OWN_GROUP, 7}};
inline constexpr ParamRef XOVER_HI_MID_DEPENDANTS[] = {{OWN_GROUP, 6}, {OWN_GROUP, 8}};
inline constexpr ParamRef XOVER_HI_DEPENDANTS[] = {{OWN_GROUP, 7}};
// Used by both Look-ahead Dly (11) and Delay Unit (120).
inline constexpr ParamRef DELAY_DEPENDANTS[] = {{OWN_GROUP, 9}, {OWN_GROUP, 10}};
inline constexpr ParamRef LINK_DEPENDANTS[] = {{OWN_GROUP, 108}, {OWN_GROUP, 109}, {OWN_GROUP, 110}, {OWN_GROUP, 111}};
// The third id in each run of five: 14 + 5 * band + 2, 39 + 5 * band + 2, and the same place in
// both "All" sets.
template <int32_t ALL_A>
inline constexpr ParamRef DXP_DEPENDANTS[] = {{OWN_GROUP, 16},        {OWN_GROUP, 21},        {OWN_GROUP, 26},
                                                  {OWN_GROUP, 31},        {OWN_GROUP, 36},        {OWN_GROUP, 41},
                                                  {OWN_GROUP, 46},        {OWN_GROUP, 51},        {OWN_GROUP, 56},
                                                  {OWN_GROUP, 61},        {OWN_GROUP, ALL_A + 2}, {OWN_GROUP, ALL_A + 7}};

// Ids 0 to 13; the first channel's band ids start at 14. A name list needs one entry for each
// value, so Lo Cut, 0 to 21, has 22. The two In Gain rows and the two Delay rows are told apart by
// their suffix class.
template <int32_t ALL_A>
inline constexpr ParamRow GENERAL[] = {
        Row(0, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_LEFT),
        Row(1, "In Gain", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_RIGHT),
        Row(2, "Configuration", 0, 5).Names(MODES).Dependants(MODE_DEPENDANTS<ALL_A>),
        Row(3, "Lo Cut", 0, 21).Names(LO_CUTS).Continuous(),
        Row(4, "Hi Cut", 0, 9).Names(HI_CUTS).Continuous(),
        Row(5, "Lo Xover", 0, 19).Names(XOVER_LO).Continuous().Dependants(XOVER_LO_DEPENDANTS),
        Row(6, "LoMid Xover", 0, 23).Names(XOVER_LO_MID).Continuous().Dependants(XOVER_LO_MID_DEPENDANTS),
        Row(7, "HiMid Xover", 7, 30).Dependants(XOVER_HI_MID_DEPENDANTS),
        Row(8, "Hi Xover", 11, 30).Dependants(XOVER_HI_DEPENDANTS),
        Row(9, "Delay", 0, 4000).Suffix(SC::S_DELAY_A),
        Row(10, "Delay", 0, 4000).Suffix(SC::S_DELAY_B),
        Row(11, "Look-ahead Dly", 0, 46, FORMAT_LOOK_AHEAD_MS).Dependants(DELAY_DEPENDANTS),
        Row(12, "Reference Level", 0, 48, FORMAT_HALF_DBFS_MINUS_24),
        Row(13, "Bypass Comp.", 0, 1).Names(BYPASS),
    };
// Ids 113 to 123. A template, like GENERAL, because the dependants of DXP Mode include ids in the
// "All" sets.
template <int32_t ALL_A>
inline constexpr ParamRow TAIL[] = {
        Row(113, "Link Lim.", 0, 1).Dependants(LINK_DEPENDANTS),
        Row(114, "Fader", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_FADER_A),
        Row(115, "Fader", -720, 0, FORMAT_LEVEL_DB).Suffix(SC::S_FADER_B),
        Row(116, "Phase Inv.", 0, 1).Names(PHASES),
        Row(117, "Phase Inv.", 0, 1).Names(PHASES),
        Row(118, "Defeat Thresh.", 40, 94, FORMAT_HALF_DB_MINUS_50),
        Row(119, "Defeat Ratio", 0, 22).Names(kExpanderRatioNames).Continuous(),
        Row(120, "Delay Unit", 0, 3).Names(DELAY_UNITS).Dependants(DELAY_DEPENDANTS),
        Row(121, "Slow Window", 0, 40, FORMAT_HALF_DB),
        Row(122, "DXP Mode", 0, 1).Names(DXP).Dependants(DXP_DEPENDANTS<ALL_A>),
        Row(123, "Loudness measure", 0, 1).Names(MEASURES),
    };

}  // namespace IoliteRowData

// Holds constants and a static function, so no object is needed. ALL_A is a template argument
// since it selects the dependants' arrays, while the two differing maxima are plain arguments of
// Rows.
template <int32_t ALL_A>
class IoliteRowBlock {
public:
    static constexpr int32_t ALL_B = ALL_A + 5;
    // Fewer than the 134 ids of 0 to 123 plus the two sets of five, so not every id has a row and
    // a row's index cannot be taken for its id.
    static constexpr size_t ROWS = 125;
    static constexpr int32_t MAX_GAIN = 98;
    static constexpr int32_t FREEZE_HOLD = 102;

    using SC = MultibandDynamicsGroup::SuffixClass;

    // 14 and 39 are the first ids of the two channels' bands, which MakeModeDependants also spells
    // out; the two must agree.
    static constexpr MultibandCompBlock BLOCK{14,    39,       ALL_A, ALL_B, 180, FORMAT_TENTH_DB,
                                              IoliteRowData::ATTACKS, kReleaseTimeNames,
                                              SC::S_CHANNEL_A, SC::S_CHANNEL_B};
    // 2, 122, 11, 120 and 113 repeat row ids from GENERAL and TAIL, and 108 to 111 the ids in
    // LINK_DEPENDANTS.
    static constexpr MultibandGroupLayout LAYOUT{2, 122, 1, 11, 120, 113, 108, 109, 110, 111, false, true};

    static constexpr std::array<ParamRow, ROWS> Rows(int32_t maxGainTop, int32_t freezeHoldTop)
    {
        std::array<ParamRow, ROWS> rows =
            JoinRowArrays(std::to_array(IoliteRowData::GENERAL<ALL_A>), MultibandCompRows::Bands(BLOCK), MultibandCompRows::Eq(SC::S_EQ_A, SC::S_EQ_B),
                          MultibandCompRows::LoudnessAndLimiter(SC::S_TRIM_A, SC::S_TRIM_B), std::to_array(IoliteRowData::TAIL<ALL_A>),
                          MultibandCompRows::All(BLOCK));
        // Finds the two rows by id, wherever the join put them. The maxima are set here because
        // the shared rows are made without them; the minima stay as they were.
        for (ParamRow& row : rows) {
            if (row.def.id == MAX_GAIN)
                row.maximum = maxGainTop;
            if (row.def.id == FREEZE_HOLD)
                row.maximum = freezeHoldTop;
        }
        return rows;
    }

};
