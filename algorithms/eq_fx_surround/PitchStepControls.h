#pragma once
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class AlgoBall;

// The pitch value one step of `delta` away from `pitch` in pitch unit `unit` (0 cents, 1 hundredths
// of a semitone, 2 tenths of a percent; any other unit leaves it), chosen so that its text shows the
// wanted value, and held to minimum..maximum.
int16_t AdjustPitchValue(int16_t pitch, int16_t delta, int16_t unit, int32_t minimum, int32_t maximum);

// The step controls of a pitch shifter's "Pitch" panel: for each of two pitch parameters a
// "Factor" split button (ids 1000/1001, 1004/1005) that multiplies or divides its step by ten
// between 1 and 100, and an "Adjust" split button (1002/1003, 1006/1007) that moves the pitch one
// step up or down. The steps start at 1 and live only here. UI thread only.
class PitchStepControls {
public:
    static constexpr int32_t FIRST_ID = 1000;
    static constexpr int32_t LAST_ID = 1007;
    static constexpr int32_t STEP_MAX = 100;

    // What the controls drive: the two pitch ids, the unit id and the pitch range, all of the editor's group.
    struct Target {
        int32_t pitch[2];
        int32_t unit;
        int32_t minimum;
        int32_t maximum;
    };

    explicit PitchStepControls(const Target& target) : m_target(target) {}

    bool Create(UiBall* panel);
    // True when `sender` is one of the split buttons' halves (their ids are also the editor's tab ids).
    bool Owns(const UiBall* sender);
    // A press of a half of `editor`'s controls: the step changes, or the pitch is sent; true.
    bool Press(const UiBall* sender, AlgoBall* editor);
    // The factor buttons show their steps, the adjust buttons the steps in the editor's pitch unit.
    void UpdateTexts(AlgoBall* editor);
    // The second pitch's captions and buttons shown or hidden.
    void ShowSecond(bool shown);

    int32_t Step(int k) const { return m_steps[static_cast<size_t>(k & 1)]; }
    SplitButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k & 3)]; }
    StaticBall& Caption(int k) { return m_captions[static_cast<size_t>(k & 3)]; }

private:
    Target m_target;
    std::array<int32_t, 2> m_steps{1, 1};
    std::array<StaticBall, 4> m_captions;       // factor and adjust of the first, then of the second pitch
    std::array<SplitButtonBall, 4> m_buttons;   // likewise
};
