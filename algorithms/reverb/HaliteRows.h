/*
 * Holds the ids, value names and table rows that two reverb groups have in common, so that each
 * group adds just the rows it defines differently. The shared rows leave out REV_TYPE, LEVEL_28,
 * LEVEL_30 and WIDTH_50, which a group has to supply itself. Values that count from 0 take their
 * text from a plain name array. Early Type and Rev. Type use value and label pairs instead,
 * because one starts at 30 and the other is listed out of numeric order.
 */
#pragma once
#include "device/params/ParamRow.h"

#include <cstdint>

// The parameters the Halite and Howlite reverbs share: the same ids, names, ranges and texts.
struct HaliteReverb {
    // These numbers are parameter ids, not positions, and they have gaps: 1, 3, 18, 34 and 37 to
    // 48 have no name here. Each value is written out, so adding a name cannot shift the others.
    // The shared layout tables use the same ids.
    enum Id : int32_t {
        IN_LEVEL = 0, OUT_LEVEL = 2, DECAY = 4, REV_DELAY = 5, LO_CUT = 6, LO_DAMP = 7, HI_CUT = 8, HI_SOFTEN = 9,
        // The ranges of neighbouring crossovers overlap: LO_XOVER goes up to 112 while MID_XOVER
        // starts at 80, and MID_XOVER goes up to 160 while HI_XOVER starts at 112.
        LO_DECAY = 10, LOMID_DECAY = 11, HIMID_DECAY = 12, HI_DECAY = 13, LO_XOVER = 14, MID_XOVER = 15,
        HI_XOVER = 16, DIFFUSE = 17, SPCMOD_TYPE = 19, SPCMOD_DEPTH = 20, SPCMOD_RATE = 21, SPCMOD_WIDTH = 22,
        REVMOD_TYPE = 23, REVMOD_RATE = 24, REVMOD_WIDTH = 25, EARLY_COLOR = 26, EARLY_LEVEL = 27,
        EARLY_BALANCE = 29, EARLY_TYPE = 31, PRE_DELAY = 32, REV_TYPE = 33, EARLY_LO_CUT = 35, EARLY_SIZE = 36,
        EARLY_POS = 49, DRY_LEVEL = 51,
        // Rows of the same id that each group defines its own way.
        LEVEL_28 = 28, LEVEL_30 = 30, WIDTH_50 = 50,
    };
    // Rev. Type values above this one are the extra-wide types.
    static constexpr int32_t LAST_NARROW_REV_TYPE = 3;
};

// Six names for the row's range 0 to 5, in value order. Adding or removing a type means changing
// the row's maximum too.
constexpr const char* const kSpcModTypeNames[] = {"Off", "Normal", "Fast", "Slow", "MidFreq", "Sync"};
constexpr const char* const kRevModTypeNames[] = {"Off", "Smooth1", "Smooth2", "Perc", "Wow", "Vintage", "Wild"};
// Fourteen names for values 0 to 13. Value 0 is "Off", so the frequencies start at 1 and value 3
// reads "40 Hz".
constexpr const char* const kEarlyLoCutNames[] = {"Off", "25 Hz", "32 Hz", "40 Hz", "50 Hz", "63 Hz", "80 Hz",
                                                  "100 Hz", "125 Hz", "160 Hz", "200 Hz", "250 Hz", "315 Hz",
                                                  "400 Hz"};
constexpr const char* const kEarlySizeNames[] = {"Small", "Medium", "Large"};
constexpr const char* const kEarlyPosNames[] = {"Close", "Distant"};

// The early patterns in list order (the stepping order of a field), closed by a pair without text.
constexpr ParamValueLabel kEarlyTypePairs[] = {
    {30, "ConcHall"}, {31, "Theatre"}, {32, "Church"}, {33, "Venue"}, {34, "Studio"}, {35, "SoftHall"},
    {36, "Near"}, {37, "Hard"}, {38, "Spread"}, {39, "Build"}, {40, "Random"}, {41, "Slap"}, {42, "Car"},
    {43, "PhoneBooth"}, {44, "Bathroom"}, {45, "SmallRoom"}, {46, "ConfRoom"}, {47, "CarPark"},
    {48, "SwimStadium"}, {49, "Airport"}, {50, "Street"}, {51, "Alley"}, {52, "Piazza"}, {53, "Forest"},
    {0, nullptr},
};
// Alive Wide (5) is listed before Fast Wide (4).
constexpr ParamValueLabel kRevTypePairs[] = {
    {0, "Smooth"}, {1, "Natural"}, {2, "Alive"}, {3, "Fast"}, {5, "Alive Wide"}, {4, "Fast Wide"}, {0, nullptr},
};

// Early Type's row lists these as the parameters that depend on it. OWN_GROUP stands in for a
// fixed group number, so the same list works in either group.
constexpr ParamRef kEarlyTypeDependants[] = {{OWN_GROUP, HaliteReverb::EARLY_SIZE}, {OWN_GROUP, HaliteReverb::EARLY_POS}};
// For the Rev. Type row that each group writes itself. Whether a type is extra wide is decided by
// value against LAST_NARROW_REV_TYPE: 4 and 5 lie above 3, whatever their order in the list.
constexpr ParamRef kRevTypeDependants[] = {{OWN_GROUP, HaliteReverb::WIDTH_50}};

// Every row both groups share, Rev. Type apart (its range differs).
constexpr ParamRow kHaliteSharedRows[] = {
    Row(HaliteReverb::IN_LEVEL, "In Level", -100, 0, FORMAT_GAIN_DB),
    Row(HaliteReverb::OUT_LEVEL, "Out Level", -100, 0, FORMAT_GAIN_DB),
    Row(HaliteReverb::DECAY, "Decay", 10, 290, FORMAT_DECAY_S).Unit("s"),
    Row(HaliteReverb::REV_DELAY, "Rev. Delay", 0, 200).Unit("ms"),
    Row(HaliteReverb::LO_CUT, "Lo Cut", 0, 80, FORMAT_FREQ),
    Row(HaliteReverb::LO_DAMP, "Lo Damp", -36, 0, FORMAT_HALF_DB),
    Row(HaliteReverb::HI_CUT, "Hi Cut", 0, 240, FORMAT_FREQ),
    Row(HaliteReverb::HI_SOFTEN, "Hi Soften", -50, 50, FORMAT_OFFSET),
    Row(HaliteReverb::LO_DECAY, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(HaliteReverb::LOMID_DECAY, "LoMid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(HaliteReverb::HIMID_DECAY, "HiMid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(HaliteReverb::HI_DECAY, "Hi Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(HaliteReverb::LO_XOVER, "Lo Xover", 0, 112, FORMAT_FREQ),
    Row(HaliteReverb::MID_XOVER, "Mid Xover", 80, 160, FORMAT_FREQ),
    Row(HaliteReverb::HI_XOVER, "Hi Xover", 112, 240, FORMAT_FREQ),
    Row(HaliteReverb::DIFFUSE, "Diffuse", -50, 50, FORMAT_OFFSET),
    Row(HaliteReverb::SPCMOD_TYPE, "SpcMod Type", 0, 5).Names(kSpcModTypeNames),
    Row(HaliteReverb::SPCMOD_DEPTH, "SpcMod Depth", -50, 50, FORMAT_OFFSET),
    Row(HaliteReverb::SPCMOD_RATE, "SpcMod Rate", -100, 100, FORMAT_OFFSET),
    Row(HaliteReverb::SPCMOD_WIDTH, "SpcMod Width", 0, 100).Unit("%"),
    Row(HaliteReverb::REVMOD_TYPE, "RevMod Type", 0, 6).Names(kRevModTypeNames),
    Row(HaliteReverb::REVMOD_RATE, "RevMod Rate", -100, 100, FORMAT_OFFSET),
    Row(HaliteReverb::REVMOD_WIDTH, "RevMod Width", 0, 200).Unit("%"),
    Row(HaliteReverb::EARLY_COLOR, "Early Color", -40, 40, FORMAT_OFFSET),
    Row(HaliteReverb::EARLY_LEVEL, "Early Level", -100, 0, FORMAT_GAIN_DB),
    Row(HaliteReverb::EARLY_BALANCE, "Early Balance", -127, 127, FORMAT_BALANCE_DB),
    Row(HaliteReverb::EARLY_TYPE, "Early Type", 30, 53).Labels(kEarlyTypePairs).Discrete()
        .Dependants(kEarlyTypeDependants),
    Row(HaliteReverb::PRE_DELAY, "Pre Delay", 0, 100).Unit("ms"),
    Row(HaliteReverb::EARLY_LO_CUT, "Early Lo Cut", 0, 13).Names(kEarlyLoCutNames).Continuous(),
    Row(HaliteReverb::EARLY_SIZE, "Early Size", 0, 2).Names(kEarlySizeNames),
    Row(HaliteReverb::EARLY_POS, "Early Pos", 0, 1).Names(kEarlyPosNames),
    Row(HaliteReverb::DRY_LEVEL, "Dry Level", -100, 0, FORMAT_GAIN_DB),
};
