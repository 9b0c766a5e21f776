#pragma once
#include <cstdint>

// The bands an algorithm editor fills from its parameters for EqCurve.
struct EqBandList {
    static constexpr int MAX_BANDS = 5;

    struct Band {
        int32_t type = 0;        // EqFilterSection::Type
        int16_t step = 0;        // index of the band's frequency in the curve's grid
        double width = 0.0;      // octaves for the bells, damping for the cuts
        int32_t slope = 0;       // shelves only
        double gain = 0.0;       // dB
    };

    double sampleRate = 48000.0;
    int16_t bandCount = 0;       // at most MAX_BANDS are used
    int16_t pointCount = 0;      // grid points to compute and draw, at most EqCurve::POINT_COUNT
    Band bands[MAX_BANDS];
};
