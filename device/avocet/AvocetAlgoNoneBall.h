#pragma once
#include "device/AlgoBall.h"
#include "ui/widgets/StaticBall.h"

// The editor of a unit's engine that runs no algorithm, or one whose editor this program does not
// have yet: a title across it.
class AvocetAlgoNoneBall : public AlgoBall {
public:
    static constexpr uint8_t NO_PRESET_TYPE = 255;

    explicit AvocetAlgoNoneBall(int32_t engineIndex) : AlgoBall(engineIndex, NO_PRESET_TYPE, 0) {}
    // An engine's algorithm shown by its name (`title` outlives the editor).
    AvocetAlgoNoneBall(int32_t engineIndex, uint8_t presetType, uint8_t algorithm, const char* title)
        : AlgoBall(engineIndex, presetType, algorithm), m_titleText(title)
    {
    }

    bool Attach(UiBall* parent) override;
    // The empty address: the faders stay free while this editor is selected.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // "Bypassed Engine" for engines 0 and 1, "Empty Engine" for the others.
    static const char* TitleFor(int32_t engine);

private:
    StaticBall m_title;
    const char* m_titleText = nullptr;   // null: TitleFor the engine
};
