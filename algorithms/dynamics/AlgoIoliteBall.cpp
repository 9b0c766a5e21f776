#include "algorithms/dynamics/AlgoIoliteBall.h"


namespace {

constexpr FaderRow kFaderPages[] = {
    {0, 1, 114, 115, FADER_NONE, FADER_NONE},
    {110, 111, 108, 109, FADER_NONE, FADER_NONE},
    {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
// Sub-pages 0..4 name channel A's EQ; the editor moves them to the channel the EQ page selects.
constexpr FaderRow kFaderSubPages[] = {
    {66, 74, 78, FADER_NONE, FADER_NONE, FADER_NONE},
    {67, 75, 79, FADER_NONE, FADER_NONE, FADER_NONE},
    {65, 73, 77, FADER_NONE, FADER_NONE, FADER_NONE},
    {66, 67, 65, FADER_NONE, FADER_NONE, FADER_NONE},
    {74, 75, 73, 78, 79, 77},
    {14, 19, 24, 29, 34, 124},
    {15, 20, 25, 30, 35, 125},
    {16, 21, 26, 31, 36, 126},
    {17, 22, 27, 32, 37, 127},
    {18, 23, 28, 33, 38, 128},
    {39, 44, 49, 54, 59, 129},
    {40, 45, 50, 55, 60, 130},
    {41, 46, 51, 56, 61, 131},
    {42, 47, 52, 57, 62, 132},
    {43, 48, 53, 58, 63, 133},
    {5, 6, 7, 8, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));

using Drop = MultibandFaderDrop;
constexpr MultibandFaderRule kDrops[] = {
    {1, 1, Drop::MODE_4_5},     {10, 10, Drop::MODE_NOT_1}, {39, 63, Drop::MODE_0_4_5},  {82, 84, Drop::MODE_0_4_5},
    {90, 92, Drop::MODE_0_4_5}, {94, 96, Drop::MODE_0_4_5}, {106, 106, Drop::MODE_0_4_5}, {129, 133, Drop::MODE_0_4_5},
    {109, 109, Drop::LINKED},   {111, 111, Drop::LINKED},   {115, 115, Drop::MODE_0_2},
};
constexpr MultibandEditorRecord kRecord{kFaders, kDrops, 124, MultibandLimitPage::IOLITE_LAYOUT, true, false};

}  // namespace

AlgoIoliteBall::AlgoIoliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : MultibandEditorBall(engine, presetType, algorithm, kRecord)
{
}
