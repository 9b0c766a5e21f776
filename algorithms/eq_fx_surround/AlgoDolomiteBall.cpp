/*
 * Describes a stereo to 5.1 upmix editor as one constant record, taking its pages and fader rows
 * from the shared upmix tables. The class only hands that record to its base, which does the work.
 */
#include "algorithms/eq_fx_surround/AlgoDolomiteBall.h"

#include "algorithms/eq_fx_surround/UpmixPages.h"

namespace {

constexpr AlgoPage kPages[] = {kUpmixMainPage, kUpmixCenterPage, kUpmixSurroundPage, kUpmixDelayPage,
                               kUpmixOutputPage};
constexpr UpmixMeter kInputMeters[] = {{"L", 0, 0}, {"R", 1, 0}};
// Listed in screen order with channel offsets, so C is 2 and R is 1.
constexpr UpmixMeter kOutputMeters[] = {
    {"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"SL", 4, 3}, {"SR", 5, 0}, {"LFE", 3, 3},
};

const UpmixEditorRecord kRecord{
    AlgoEditorRecord{kPages, {}, AlgoFaderMap{kUpmixFaderPages, {}}, &AlgoBall::SetChannelsStereo,
                     &AlgoBall::SetChannels51, kUpmixPageWidth, 125},
    0, "Input", 120, kInputMeters, kOutputMeters, 10, 5, true,
};

}  // namespace

AlgoDolomiteBall::AlgoDolomiteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoUpmixBall(engine, presetType, algorithm, kRecord)
{
}

AlgoDolomiteBall::~AlgoDolomiteBall() = default;
