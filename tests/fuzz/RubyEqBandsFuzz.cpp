// The Ruby EQ view's band reader fed a frame's values of the algorithm's group: every 3 input bytes
// are a parameter id (0..255) and a signed 16-bit value (big-endian); the band list of every channel
// group (and one past each end) is read and its response computed. Filters, widths and
// frequencies from outside never index past their tables or the curve's grid.
#include "algorithms/eq_fx_surround/AlgoRubyBall.h"
#include "device/eq/EqCurve.h"
#include "tests/fuzz/FuzzWords.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzwords::GroupValues values(data, size);
    const auto read = [&values](int32_t id) { return values(id); };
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
