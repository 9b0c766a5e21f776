/*
 * Describes one algorithm's parameters as a table of rows and leaves most answers to the table
 * base class. Two ids differ: the release takes its text from a list of times, and the headphone
 * model steps in label order. For the headphones, count, value-to-index and index-to-value must
 * agree on the same label list.
 */
#include "algorithms/eq_fx_surround/ParamGroupAgate.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <cstdio>
#include <iterator>

namespace {

using A = ParamGroupAgate;

// In stepping order: 7 comes before 6.
constexpr ParamValueLabel kHeadphones[] = {
    {0, "AKG 240DF"}, {1, "AKG 141 Mon."}, {2, "AKG K66"}, {3, "Sennheiser HD265"}, {4, "Beyerdyn. DT990"},
    {5, "Koss HP-1"}, {7, "Philips Ear Plug"}, {6, "No name/AM"}, {0, nullptr},
};
// The closing null entry is no choice: nine entries give a count of 8.
constexpr int32_t HEADPHONE_COUNT = static_cast<int32_t>(std::size(kHeadphones)) - 1;

// The release range 0 to 40 has to match the 41 entries of RELEASE_MS. Inputs and outputs share
// the names "Left" and "Right"; the short names tell them apart.
constexpr ParamRow kRows[] = {
    Row(A::HEADPHONES, "Headphones", 0, 7).Labels(kHeadphones).Discrete(),
    Row(A::THRESHOLD, "Threshold", 0, 120, FORMAT_TENTH_DB_MINUS_12_LOWER),
    Row(A::RELEASE, "Release", 0, 40),
    Row(A::IN_LEFT, "Left", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Input Left"),
    Row(A::IN_RIGHT, "Right", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Input Right"),
    Row(A::IN_CENTER, "Center", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Input Center"),
    Row(A::IN_SURROUND_LEFT, "Surround Left", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Input SR Left"),
    Row(A::IN_SURROUND_RIGHT, "Surround Right", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Input SR Right"),
    Row(A::OUT_LEFT, "Left", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Output Left"),
    Row(A::OUT_RIGHT, "Right", 0, 100, FORMAT_GAIN_DB_MINUS_100).Short("Output Right"),
};
static_assert(CheckParamTable(kRows));

}  // namespace

// Twenty steps to a decade: value 0 is 10 ms, 20 is 100 ms and 40 is 1000 ms.
const int16_t ParamGroupAgate::RELEASE_MS[RELEASE_STEPS] = {
    10,  11,  13,  14,  16,  18,  20,  22,  25,  28,  32,  35,  40,  45,  50,  56,  63,  71,  80,  90,  100,
    112, 125, 141, 160, 180, 200, 224, 250, 280, 316, 350, 400, 448, 500, 560, 630, 710, 800, 900, 1000,
};

ParamGroupAgate::ParamGroupAgate(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupAgate::Rows()
{
    return kRows;
}

std::string ParamGroupAgate::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (!param || param->GetId() != RELEASE)
        return ParamTableGroup::GetValueText(device, param, value);
    char text[32];
    // Tested before the lookup, so a value outside the table never indexes it.
    if (value < 0 || value >= RELEASE_STEPS)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%.0f ms", static_cast<double>(RELEASE_MS[value]));
    return text;
}

int32_t ParamGroupAgate::GetValueCount(int32_t id)
{
    return id == HEADPHONES ? HEADPHONE_COUNT : ParamTableGroup::GetValueCount(id);
}

// Searches the labels for the value: 7 gives index 6, and 6 gives index 7.
int32_t ParamGroupAgate::ValueToIndex(int32_t id, int32_t value)
{
    if (id != HEADPHONES)
        return ParamTableGroup::ValueToIndex(id, value);
    for (int32_t i = 0; i < HEADPHONE_COUNT; ++i) {
        if (kHeadphones[i].value == value)
            return i;
    }
    // For an unlabelled value such as 9 the result lies past the last index, 7, and IndexToValue
    // turns it into 0.
    return value;
}

int32_t ParamGroupAgate::IndexToValue(int32_t id, int32_t index)
{
    if (id != HEADPHONES)
        return ParamTableGroup::IndexToValue(id, index);
    // The upper bound also keeps the closing null entry from being taken as a choice. Index 6
    // gives value 7.
    return index >= 0 && index < HEADPHONE_COUNT ? kHeadphones[index].value : 0;
}
