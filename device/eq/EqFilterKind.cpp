/*
 * Sorts a filter value into bell, shelf or cut by two thresholds and turns it into an index within
 * that kind.
 */
#include "device/eq/EqFilterKind.h"

#include <cstdint>

int32_t EqFilterKind(int32_t value)
{
    // The highest threshold is tested first: 22 is a cut, 19 falls through to shelf.
    if (value >= EQ_FIRST_CUT)
        return EQ_KIND_CUT;
    if (value >= EQ_FIRST_SHELF)
        return EQ_KIND_SHELF;
    return EQ_KIND_BELL;
}

int32_t EqFilterKindIndex(int32_t value, int32_t kind)
{
    // In 64 bits: a value near the bottom of the range stays a value.
    const auto minus = [value](int32_t first) {
        return static_cast<int32_t>(static_cast<int64_t>(value) - first < INT32_MIN ? INT32_MIN
                                                                                    : static_cast<int64_t>(value) - first);
    };
    if (kind == EQ_KIND_SHELF)
        return minus(EQ_FIRST_SHELF);
    if (kind == EQ_KIND_CUT)
        return minus(EQ_FIRST_CUT);
    return value;
}
