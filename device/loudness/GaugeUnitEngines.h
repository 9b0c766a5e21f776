#pragma once
#include <cstdint>
#include <string>

class AlgoBall;
class Font;

namespace GaugeBase {

// What a loudness meter on one engine of a unit asks of the unit's device ball, which implements
// it: the unit's engines and their editors, how the unit's reset state shows on the meter's Reset
// button, and how an engine block shortens a preset name. UI thread only.
class GaugeUnitEngines {
public:
    // How an engine's Reset button shows the unit's reset state.
    struct ResetLook {
        bool led = false;          // the reset covers this engine
        bool amberBoth = false;    // amber whether on or off
        bool active = true;
    };

    virtual int32_t GetEngineCount() = 0;
    // Null for an engine without an editor.
    virtual AlgoBall* GetEditor(int32_t engine) = 0;
    // The look of engine `engine`'s Reset button under reset state `reset` and the remote lock.
    virtual ResetLook GetResetLook(int32_t reset, bool remoteLock, int32_t engine) = 0;
    // `text` as it fits `width` pixels of `font` in an engine block.
    virtual std::string FitEngineText(const std::string& text, int32_t width, const Font* font) = 0;

protected:
    ~GaugeUnitEngines() = default;
};

}  // namespace GaugeBase
