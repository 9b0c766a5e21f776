#pragma once
#include "ui/widgets/PanelBall.h"

#include <cstdint>
#include <string>

class Font;

namespace GaugeBase {

// One engine's summary on a loudness meter's editor (the panel's tag is the engine index): its
// label at the top right, the name of the algorithm it runs and, while it runs one, its preset
// name. The device family says what each line reads. UI thread only.
class GaugeEngineBlock : public PanelBall {
public:
    static constexpr int32_t WIDTH = 130, HEIGHT = 40, STEP = 45;

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // "E<n>" by default.
    virtual std::string Label();
    virtual std::string AlgorithmLine() = 0;
    // Empty while the engine runs no algorithm.
    virtual std::string PresetLine() = 0;

    // The blocks of `engines` engines down the right edge of `editor`, the last 45 pixels above
    // its bottom; false when one could not be made.
    template <class Block>
    static bool Place(Block* blocks, int32_t engines, UiBall* editor)
    {
        bool ok = true;
        for (int32_t i = 0; i < engines; ++i)
            ok = blocks[i].CreateTagged(i, editor->Width() - WIDTH, editor->Height() - STEP * (engines - i), WIDTH,
                                        HEIGHT, editor) && ok;
        return ok;
    }

protected:
    // The preset line as drawn in `width`; unchanged by default.
    virtual std::string FitPreset(const std::string& text, int32_t width, const Font* font);
};

}  // namespace GaugeBase
