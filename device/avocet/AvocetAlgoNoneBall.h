#pragma once
#include "device/AlgoBall.h"
#include "ui/widgets/StaticBall.h"

// The editor of a unit's engine that runs no algorithm: a title across it.
class AvocetAlgoNoneBall : public AlgoBall {
public:
    static constexpr uint8_t NO_PRESET_TYPE = 255;

    explicit AvocetAlgoNoneBall(int32_t engineIndex) : AlgoBall(engineIndex, NO_PRESET_TYPE, 0) {}

    bool Attach(UiBall* parent) override;
    // The empty address: the faders stay free while this editor is selected.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // "Bypassed Engine" for engines 0 and 1, "Empty Engine" for the others.
    static const char* TitleFor(int32_t engine);

private:
    StaticBall m_title;
};
