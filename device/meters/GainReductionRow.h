#pragma once
#include "device/meters/MeterSection.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class AlgoBall;

// Where an editor puts its gain-reduction row and the two captions over its strips; y positions
// count up from the editor's bottom edge, a width of 0 or less from its right edge.
struct GainReductionLayout {
    int32_t x;
    int32_t fromBottom;
    int32_t width;
    bool centred;
    std::array<int32_t, 2> captionX;
    int32_t captionFromBottom;
    std::array<const char*, 2> captions;
};

// The row along the bottom of a limiter editor whose pages are 380 pixels wide from x 72.
constexpr GainReductionLayout LIMITER_REDUCTION_ROW{72, 62, 380, true, {100, 285}, 48, {"Gain Red. L", "Gain Red. R"}};

// The two horizontal gain-reduction strips of a stereo dynamics stage (meter ids 1 and 2 of the
// editor's processing meters) with a caption over each, shown and hidden together. UI thread only.
class GainReductionRow {
public:
    static constexpr int32_t CAPTION_WIDTH = 150;
    static constexpr int32_t CAPTION_HEIGHT = 15;

    bool Create(AlgoBall* editor, const GainReductionLayout& layout);
    void SetVisible(bool visible);
    void SetCaptions(const char* left, const char* right);

    MeterSection& Row() { return m_row; }
    StaticBall& Caption(int k) { return m_captions[static_cast<size_t>(k & 1)]; }

private:
    MeterSection m_row;
    std::array<StaticBall, 2> m_captions;
};
