/*
 * Supplies tables alone: the fader rows, the rules for dropping fader entries and the Limit layout
 * are gathered in kRecord, and the constructor passes that record to MultibandEditorBall, which
 * does the work of the editor.
 */
#include "algorithms/dynamics/AlgoPeridotBall.h"

namespace {

constexpr FaderRow kFaderPages[] = {
    {0, 1, 114, 115, FADER_NONE, FADER_NONE},
    {108, 109, 123, FADER_NONE, FADER_NONE, FADER_NONE},
    {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
// Sub-pages 0..4 name channel A's EQ; the editor moves them to the channel the EQ page selects.
constexpr FaderRow kFaderSubPages[] = {
    {66, 74, 78, FADER_NONE, FADER_NONE, FADER_NONE},
    {67, 75, 79, FADER_NONE, FADER_NONE, FADER_NONE},
    {65, 73, 77, FADER_NONE, FADER_NONE, FADER_NONE},
    {66, 67, 65, FADER_NONE, FADER_NONE, FADER_NONE},
    {74, 75, 73, 78, 79, 77},
    {14, 19, 24, 29, 34, 125},
    {15, 20, 25, 30, 35, 126},
    {16, 21, 26, 31, 36, 127},
    {17, 22, 27, 32, 37, 128},
    {18, 23, 28, 33, 38, 129},
    {39, 44, 49, 54, 59, 130},
    {40, 45, 50, 55, 60, 131},
    {41, 46, 51, 56, 61, 132},
    {42, 47, 52, 57, 62, 133},
    {43, 48, 53, 58, 63, 134},
    {5, 6, 7, 8, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));

using Drop = MultibandFaderDrop;
// A rule covers its first and last id and what lies between: 39 to 63 takes in the first five
// columns of the rows that start at 39 to 43, and 130 to 134 takes in their last column.
constexpr MultibandFaderRule kDrops[] = {
    {1, 1, Drop::MODE_4_5},     {10, 10, Drop::MODE_NOT_1}, {39, 63, Drop::MODE_0_4_5},  {82, 84, Drop::MODE_0_4_5},
    {90, 92, Drop::MODE_0_4_5}, {94, 96, Drop::MODE_0_4_5}, {106, 106, Drop::MODE_0_4_5}, {130, 134, Drop::MODE_0_4_5},
    {109, 109, Drop::LINKED},   {115, 115, Drop::MODE_0_2},
};
// Thresholds over "Emphasis" and "HF Offset"; the link hides the second threshold alone.
constexpr MultibandLimitPage::Layout kLimit{{108, 109, 123, 124}, 0b0010, 113, 35, -1, {114, 115}, {-1, -1}};
// 125 is the lowest id in the last column of the ten band rows, 125 to 134.
constexpr MultibandEditorRecord kRecord{kFaders, kDrops, 125, kLimit, false, true, MultibandEditorRecord::RELABEL_ALL, nullptr, true};

}  // namespace

AlgoPeridotBall::AlgoPeridotBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : MultibandEditorBall(engine, presetType, algorithm, kRecord)
{
}
