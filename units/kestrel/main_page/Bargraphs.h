#pragma once
#include <cstdint>

// Which pictures and bars of the input strip's two optional bargraphs show, by the upper and the
// lower bargraph's choice (0 none, 1 stereo deviation, 2 centre ratio).
namespace kestrel {

struct BargraphShown {
    bool upperImage, middleImage, lowerImage;
    bool upperDeviation, upperCenter, lowerDeviation, lowerCenter;
};
BargraphShown BargraphsOf(int32_t upper, int32_t lower);

}  // namespace kestrel
