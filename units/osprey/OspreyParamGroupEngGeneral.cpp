/*
 * Binds the shared engine-general rows to one engine's type and ids.
 */
#include "units/osprey/OspreyParamGroupEngGeneral.h"

OspreyParamGroupEngGeneral::OspreyParamGroupEngGeneral(int engine)
    : AvocetParamGroupEngGeneral(Engine(engine), BaseOf(engine))
{
}
