/*
 * Turns the two bargraph choices into flags; the middle picture shows when either is on, so
 * choices 0 and 2 give the middle and lower pictures with the lower centre bar.
 */
#include "units/kestrel/main_page/Bargraphs.h"

namespace kestrel {

BargraphShown BargraphsOf(int32_t upper, int32_t lower)
{
    return {upper > 0, upper > 0 || lower > 0, lower > 0, upper == 1, upper == 2, lower == 1, lower == 2};
}

}  // namespace kestrel
