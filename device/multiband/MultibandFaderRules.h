#pragma once
#include "comm/sync/ParamAddress.h"

#include <cstdint>
#include <functional>
#include <span>

// When an id range is taken off the faders, by the channel mode (held to 0..5) and the limiter link.
enum class MultibandFaderDrop : uint8_t {
    MODE_4_5,      // a mono mode of one input
    MODE_NOT_1,    // every mode but "Dual Mono"
    MODE_0_4_5,    // the modes without a second channel of processing
    MODE_0_2,      // the stereo modes
    LINKED,        // the limiters are linked
};

struct MultibandFaderRule {
    int32_t first;
    int32_t last;
    MultibandFaderDrop when;
};

// The fader rules the multiband editors share. UI thread only.
class MultibandFaderRules {
public:
    using Reader = std::function<int32_t(int32_t id)>;

    // The first rule that holds `address.id` decides: when its condition holds the id becomes -1
    // and the answer is true.
    static bool Drop(std::span<const MultibandFaderRule> rules, int32_t mode, bool linked, ParamAddress& address);

    // An EQ fader of channel A's ids (the bypass `eqFirst`, then four ids a band from eqFirst + 1
    // to eqLast: filter, frequency, gain, notch depth) moved to `channel`: a gain follows its
    // band's filter class there (a cut carries nothing, a notch its depth). `read` gives values.
    static void FollowEq(ParamAddress& address, int32_t eqFirst, int32_t eqLast, int32_t channel, const Reader& read);
};
