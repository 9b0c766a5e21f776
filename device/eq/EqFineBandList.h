#pragma once
#include <cstdint>

// The bands an algorithm editor fills from its parameters for EqCurveFine.
struct EqFineBandList {
    static constexpr int MAX_BANDS = 5;

    struct Band {
        int32_t kind = 1;        // EqFilterSection::Kind; 1 = off
        int16_t step = 0;        // the band's frequency is the fine grid's point step + 32
        double width = 0.0;
        double gain = 0.0;       // dB

        bool operator==(const Band&) const = default;
    };

    double sampleRate = 48000.0;
    int16_t bandCount = 0;       // at most MAX_BANDS are used
    int16_t pointCount = 0;      // at most EqCurveFine::POINT_COUNT
    Band bands[MAX_BANDS];
};
