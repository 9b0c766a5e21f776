/*
 * Shifts a weight's offset by the distance between the two sets: with sets starting at 10 and 20,
 * offset 12 becomes 22 for target 1.
 */
#include "units/heron/HeronWeightSets.h"

bool HeronWeightSets::Move(int32_t& offset, int32_t target) const
{
    if (target == 1 && offset >= first51 && offset < first51 + count) {
        offset += firstDownmix - first51;
        return true;
    }
    if (target == 0 && offset >= firstDownmix && offset < firstDownmix + count) {
        offset -= firstDownmix - first51;
        return true;
    }
    return false;
}
