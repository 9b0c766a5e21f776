/*
 * Finds the parameter for a fader by looking up a first-channel id in a constant table and then
 * shifting it by the channel, dynamics section and filter type held in the state. The sub-page
 * decides which shifts apply: from FIRST_DYN_SUB_PAGE on the dynamics ones, below it the equaliser
 * ones.
 */
#include "algorithms/dynamics/JadeFaderRules.h"

#include "algorithms/dynamics/ParamGroupJade.h"

namespace {

constexpr uint8_t NO_TYPE = 255;
constexpr int32_t FILTER_NOTCH = 1;
constexpr int32_t FILTER_CUT = 3;

constexpr FaderRow kFaderPages[] = {
    {0, 1, 80, 81, 78, 79},
    {72, 73, 74, 75, 78, 79},
    {151, 148, 149, 150, 78, 79},
};
constexpr FaderRow kFaderSubPages[] = {
    {88, 97, 104, 111, FADER_NONE, FADER_NONE},
    {86, 95, 102, 109, FADER_NONE, FADER_NONE},
    {174, 175, 176, 177, FADER_NONE, FADER_NONE},
    {88, 86, 174, 97, 95, 175},
    {104, 102, 176, 111, 109, 177},
    {12, 13, 14, 154, FADER_NONE, FADER_NONE},
    {15, 16, 17, 155, FADER_NONE, FADER_NONE},
    {18, 19, 20, 156, FADER_NONE, FADER_NONE},
    {21, 22, 23, 157, FADER_NONE, FADER_NONE},
    {24, 25, 26, 158, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));
static_assert(std::size(kFaderSubPages) == JadeFaderRules::SUB_PAGE_COUNT);

// The EQ band (0..3) whose gain `id` is, channel 1's ids; -1 for any other id.
int32_t BandOfGain(int32_t id)
{
    for (int32_t band = 0; band < 4; ++band)
        if (ParamGroupJade::EqBandId(ParamGroupJade::EQ_GAIN, 0, band) == id)
            return band;
    return -1;
}

}  // namespace

const AlgoFaderMap& JadeFaderRules::Map()
{
    return kFaders;
}

bool JadeFaderRules::Resolve(const JadeFaderState& state, int fader, uint8_t type, uint8_t group,
                             ParamAddress& address)
{
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (state.subPage < 0)
        return kFaders.Lookup(state.page, -1, fader, type, group, address);
    // An empty slot is still a complete answer, so the result is true with no parameter.
    if (!kFaders.Lookup(state.page, state.subPage, fader, type, group, address) || address.id < 0)
        return true;
    int32_t id = address.id;
    const bool allColumn = id >= ParamGroupJade::ALL_1;
    if (state.subPage >= FIRST_DYN_SUB_PAGE) {
        // For 154, an id of the All column, a visible compressor and dynChannel 1 give 154 + 5 +
        // 10 = 169.
        if (state.compressorVisible)
            id += allColumn ? 5 : ParamGroupJade::COMP_THRESH - ParamGroupJade::EXP_THRESH;
        id += state.dynChannel * (allColumn ? 10 : ParamGroupJade::CHANNEL_STRIDE);
    } else {
        const int32_t band = BandOfGain(id);
        if (band >= 0) {
            // filterTypes holds four bands per channel: eqChannel 1, band 2 reads entry 6. A cut
            // leaves the fader empty, and a notch takes the next id instead.
            const int32_t t = state.filterTypes[static_cast<size_t>(4 * state.eqChannel + band)];
            if (t == FILTER_CUT) {
                address = ParamAddress{NO_TYPE, NO_TYPE, -1};
                return true;
            }
            if (t == FILTER_NOTCH)
                ++id;
        }
        // Combined ids lie 4 apart per channel, so 174 becomes 178 for eqChannel 1.
        id += state.eqChannel * (id >= ParamGroupJade::COMBINED_1 ? 4 : ParamGroupJade::EQ_STRIDE);
    }
    address.id = id;
    return true;
}
