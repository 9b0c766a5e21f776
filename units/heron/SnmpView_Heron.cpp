/*
 * Both constructors fix the algorithm number handed to the shared view; Make returns a view that
 * the caller owns.
 */
#include "units/heron/SnmpView_Heron.h"

SnmpView_Heron::SnmpView_Heron(AvocetDevice* ball) : SnmpView_Avocet(ball, LOUDNESS_METER) {}

SnmpView_Heron::SnmpView_Heron(AvocetDevice* ball, SnmpAgent& agent) : SnmpView_Avocet(ball, LOUDNESS_METER, agent) {}

std::unique_ptr<SnmpView_DevBase> SnmpView_Heron::Make(AvocetDevice* ball)
{
    return std::make_unique<SnmpView_Heron>(ball);
}
