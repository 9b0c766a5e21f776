#pragma once
#include "device/AlgoSubPageSet.h"
#include "device/AlgoTableBall.h"

#include <cstdint>

// The editor of the Magnesite 5.1 room reverb: Main, Setup (with the speaker layout), View (the
// room plan), Sources (a tab per source), Reverb and Mod. pages, meters for the four sources and
// the 5.0 outputs, and eight fader pages of its own (page 0 the device's). UI thread only.
class AlgoMagnesiteBall : public AlgoTableBall {
public:
    static constexpr int SOURCES_PAGE = 3;

    AlgoMagnesiteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    AlgoSubPageSet& Sources() { return m_sources; }

private:
    AlgoSubPageSet m_sources;
};
