// The Ruby EQ view's band reader fed a frame's values of the algorithm's group: every 3 input bytes
// are a parameter id (0..255) and a signed 16-bit value (big-endian); the band list of every channel
// group (and one past each end) is read and its response computed. Filters, widths and
// frequencies from outside never index past their tables or the curve's grid.
#include "algorithms/eq_fx_surround/AlgoRubyBall.h"
#include "device/eq/EqCurve.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<int32_t, int32_t> values;
    for (size_t i = 0; i + 3 <= size; i += 3)
        values[data[i]] = static_cast<int16_t>((data[i + 1] << 8) | data[i + 2]);
    const auto read = [&values](int32_t id) {
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    };
    static EqCurve curve;
    for (int32_t g = -1; g <= 4; ++g) {
        const EqBandList list = AlgoRubyBall::EQBasePage::BuildBands(read, g);
        if (list.bandCount < 0 || list.bandCount > EqBandList::MAX_BANDS)
            std::abort();
        curve.ComputeResponse(list);
        for (int b = 0; b < list.bandCount; ++b)
            if (!std::isfinite(list.bands[b].gain) || list.bands[b].type < 0 || list.bands[b].type > 6)
                std::abort();
    }
    return 0;
}
