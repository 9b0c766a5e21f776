#include "units/osprey/OspreyRoutingPage.h"

#include "units/osprey/OspreyParamGroupEngGeneral.h"

// Eight routes and meters on each engine's inputs and outputs; no mixer engines, so no third
// engine's outputs. The output and engine lamps read modules 5 and 8, which this unit leaves at rest.
const AvocetUnitRoutingPage::Layout OspreyRoutingPage::kLayout = {
    8, 8, {8, 8, 8}, AvocetRoutingPage::STYLE_OSPREY, 17,
    {OspreyParamGroupEngGeneral::ENGINES, ENGINE_ROUTE_FIRST, OUTPUT_ROUTE_FIRST, 59, 66, 5, 8,
     {OspreyParamGroupEngGeneral::BASES[0], OspreyParamGroupEngGeneral::BASES[1], 0, 0}}};

OspreyRoutingPage::OspreyRoutingPage() : AvocetUnitRoutingPage(kLayout) {}
