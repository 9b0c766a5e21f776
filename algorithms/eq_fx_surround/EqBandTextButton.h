#pragma once
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"

#include <array>
#include <cstdint>
#include <string>

class EqFaderSetBall;
class ParamGroupBase;

// A high-resolution equaliser band's switch that shows the band's frequency, gain and curve as
// three lines of text; a change of any of them redraws it and the band texts of its fader-set
// strip. UI thread only.
class EqBandTextButton : public ParamButton {
public:
    EqBandTextButton();
    ~EqBandTextButton() override;
    // `gainAlways`: the gain line stays for a filter curve too. `strip` may be null.
    bool Create(ParamGroupBase* group, int32_t switchId, int32_t x, int32_t y, UiBall* parent, EqFaderSetBall* strip,
                bool gainAlways);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // The three lines: frequency, gain (empty for a filter curve unless always shown), curve.
    std::array<std::string, 3> Lines();

private:
    std::array<ParamLink, 3> m_values;   // curve, frequency, gain
    EqFaderSetBall* m_strip = nullptr;
    bool m_gainAlways = false;
};
