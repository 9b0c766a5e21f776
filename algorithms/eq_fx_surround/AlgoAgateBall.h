#pragma once
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"

#include <cstdint>

// The editor of the Agate 3-D positioner (frame algorithm 21): the Main page (headphones and the
// five input levels) and the Output page (output levels and limiter), the input, limiter and
// output meters and two fader pages. UI thread only.
class AlgoAgateBall : public AlgoTableBall {
public:
    AlgoAgateBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;

    MeterSection& InputMeters() { return m_input; }
    MeterSection& LimiterMeter() { return m_limiter; }
    MeterSection& OutputMeters() { return m_output; }

private:
    MeterSection m_input;
    MeterSection m_limiter;
    MeterSection m_output;
};
