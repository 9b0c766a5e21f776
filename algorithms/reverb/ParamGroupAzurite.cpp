/*
 * Defines the Azurite parameter table and hands it to ParamTableGroup, which does the work at run
 * time. The table is checked during the build, and its static storage keeps the span from Rows()
 * valid for the whole program.
 */
#include "algorithms/reverb/ParamGroupAzurite.h"

#include "device/params/ParamTableCheck.h"
#include "device/params/SharedValueNames.h"

namespace {

using Z = ParamGroupAzurite;

// Five names for the Diffuse Type range 0 to 4.
constexpr const char* const kDiffuseTypes[] = {"Smooth1", "Smooth2", "Wow1", "Short1", "Short2"};

// The three crossovers and Hi Cut Freq share one name table and differ in the part of it they may
// use. The ids run from 1 to 18 without 3, and kUnlisted covers 0 and 3.
constexpr ParamRow kRows[] = {
    Row(Z::IN_LEVEL, "In Level", 0, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(Z::OUT_LEVEL, "Out Level", 0, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(Z::DECAY, "Decay", 3, 300, FORMAT_TENTH_S).Unit("s"),
    Row(Z::LO_DECAY, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(Z::MID_DECAY, "Mid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(Z::HI_DECAY, "Hi Decay", 1, 200, FORMAT_HUNDREDTHS),
    Row(Z::DIFFUSE, "Diffuse", 1, 99),
    Row(Z::LO_XOVER, "Lo Xover", 0, 23).Names(kThirdOctaveNames).Continuous(),
    Row(Z::MID_XOVER, "Mid Xover", 10, 25).Names(kThirdOctaveNames).Continuous(),
    Row(Z::HI_XOVER, "Hi Xover", 20, 30).Names(kThirdOctaveNames).Continuous(),
    Row(Z::HI_CUT_ATT, "Hi Cut Att", 20, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(Z::HI_CUT_FREQ, "Hi Cut Freq", 14, 30).Names(kThirdOctaveNames).Continuous(),
    Row(Z::DISTANCE, "Distance", 0, 15).Discrete(),
    Row(Z::PRE_DELAY, "Pre Delay", 1, 150).Unit("ms"),
    Row(Z::RATE, "Rate", 1, 200).Short("Mod. Rate"),
    Row(Z::DEPTH, "Depth", 0, 100).Short("Mod. Depth").Unit("%"),
    Row(Z::DIFFUSE_TYPE, "Diffuse Type", 0, 4).Names(kDiffuseTypes),
};
static_assert(CheckParamTable(kRows));

// The device's range words of the ids without a parameter.
constexpr ParamIdRange kUnlisted[] = {{0, 0, 0, 100}, {3, 3, 0, 0}};

}  // namespace

ParamGroupAzurite::ParamGroupAzurite(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupAzurite::Rows()
{
    return kRows;
}
