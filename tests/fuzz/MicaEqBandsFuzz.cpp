// The high-resolution EQ graph's band reader fed a frame's values of the Mica group: every 3 input
// bytes are a parameter id (0..255) and a signed 16-bit value (big-endian); the band record of both
// channels (and one past each end) is read and its response computed at every zoom value. Curves
// and frequencies from outside never index past the curve tables or the fine grid.
#include "algorithms/eq_fx_surround/EqGraphBall.h"
#include "algorithms/eq_fx_surround/ParamGroupMica.h"
#include "device/eq/EqCurveFine.h"
#include "tests/fuzz/FuzzWords.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzwords::GroupValues values(data, size);
    const auto read = [&values](int32_t id) { return values(id); };
    static EqCurveFine curve;
    for (int32_t c = -1; c <= ParamGroupMica::CHANNEL_COUNT; ++c) {
        const EqFineBandList list = EqGraphBall::BuildBands(read, ParamGroupMica::BandId(c, 0, ParamGroupMica::SWITCH));
        for (const EqFineBandList::Band& band : list.bands)
            if (!std::isfinite(band.gain) || !std::isfinite(band.width) || band.kind < 1 || band.kind > 8)
                std::abort();
        curve.ComputeResponse(list, EqGraphBall::ZoomFactor(read(ParamGroupMica::ZOOM)));
    }
    return 0;
}
