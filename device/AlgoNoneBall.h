#pragma once
#include "device/AlgoBall.h"
#include "ui/widgets/StaticBall.h"

// The placeholder editor of an engine without a usable algorithm: "Unused engine" across it.
class AlgoNoneBall : public AlgoBall {
public:
    AlgoNoneBall(int32_t engineIndex, uint8_t presetType);

    // Attaches, gives the parent page's tab colour index 0 and adds the text.
    bool Attach(UiBall* parent) override;

private:
    StaticBall m_text;
};
