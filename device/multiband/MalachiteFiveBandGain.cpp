/*
 * Forwards its arguments unchanged to IoliteFiveBandGain, so a table change there applies here
 * too.
 */
#include "device/multiband/MalachiteFiveBandGain.h"

#include "device/multiband/IoliteFiveBandGain.h"

float MalachiteFiveBandGain(float gainDb, float thresholdDb, int32_t ratio, int32_t dxp)
{
    return IoliteFiveBandGain(gainDb, thresholdDb, ratio, dxp);
}
