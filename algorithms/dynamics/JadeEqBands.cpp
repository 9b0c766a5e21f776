#include "algorithms/dynamics/JadeEqBands.h"

#include "algorithms/dynamics/ParamGroupJade.h"

namespace {

// Channel 1's ids; the Mid bands have no shelf or cut.
constexpr EqSplitBand kBands[] = {
    {84, 85, 86, 87, 88, 89, 3, true},
    {93, 94, 95, 96, 97, 98, 1, false},
    {100, 101, 102, 103, 104, 105, 1, false},
    {107, 108, 109, 110, 111, 112, 3, false},
};

}  // namespace

std::span<const EqSplitBand> JadeEqBands::Bands()
{
    return kBands;
}

EqBandList JadeEqBands::Build(const EqSplitBands::Reader& read, int32_t channel)
{
    return EqSplitBands::Build(read, kBands, channel == 1 ? ParamGroupJade::EQ_STRIDE : 0);
}
