/*
 * Adjusts a fader's parameter address to the editor's state. Drop takes an id off the faders by
 * channel mode or limiter link, and FollowEq moves an EQ id to the wanted channel and its filter
 * class; both change the address in place.
 */
#include "device/multiband/MultibandFaderRules.h"

#include "device/multiband/MultibandEqView.h"

namespace {

constexpr uint8_t NO_TYPE = 255;
constexpr int32_t EQ_CHANNEL_STRIDE = 16;

bool Holds(MultibandFaderDrop when, int32_t m, bool linked)
{
    switch (when) {
    case MultibandFaderDrop::MODE_4_5: return m == 4 || m == 5;
    case MultibandFaderDrop::MODE_NOT_1: return m != 1;
    case MultibandFaderDrop::MODE_0_4_5: return m == 0 || m == 4 || m == 5;
    case MultibandFaderDrop::MODE_0_2: return m == 0 || m == 2;
    case MultibandFaderDrop::LINKED: return linked;
    }
    return false;
}

}  // namespace

bool MultibandFaderRules::Drop(std::span<const MultibandFaderRule> rules, int32_t mode, bool linked,
                               ParamAddress& address)
{
    for (const MultibandFaderRule& rule : rules) {
        if (address.id < rule.first || address.id > rule.last)
            continue;
        // The first range holding the id decides even when its condition fails, so with
        // overlapping ranges the order of the rules matters.
        if (!Holds(rule.when, mode, linked))
            return false;
        address.id = -1;
        return true;
    }
    return false;
}

void MultibandFaderRules::FollowEq(ParamAddress& address, int32_t eqFirst, int32_t eqLast, int32_t channel,
                                   const Reader& read)
{
    if (address.id < eqFirst || address.id > eqLast || address.type == NO_TYPE)
        return;
    int32_t id = address.id;
    const int32_t offset = EQ_CHANNEL_STRIDE * channel;
    // With eqFirst 64, id 67 is a gain as (67 - 65) % 4 = 2. For channel 1 its filter is read at
    // 81; a notch turns 67 into 68, which ends as 84.
    if (id > eqFirst && (id - (eqFirst + 1)) % 4 == 2 && read) {
        const MultibandEqView::FilterClass cls = MultibandEqView::ClassOf(read(id - 2 + offset));
        if (cls == MultibandEqView::FILTER_CUT) {
            address = ParamAddress{NO_TYPE, NO_TYPE, -1};
            return;
        }
        if (cls == MultibandEqView::FILTER_NOTCH)
            ++id;
    }
    address.id = id + offset;
}
