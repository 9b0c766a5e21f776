#pragma once
#include "device/avocet/AvocetUnitRoutingPage.h"

// The "Routing" page of an Osprey unit: its inputs and outputs and its two up-mix engines, with
// the Osprey's route ids (engine inputs from 122, outputs from 154), its scene name (59..66) and its
// lamp modules (5 and 8). UI thread only.
class OspreyRoutingPage : public AvocetUnitRoutingPage {
public:
    static constexpr int32_t ENGINE_ROUTE_FIRST = 122;   // + 8 * engine + input
    static constexpr int32_t OUTPUT_ROUTE_FIRST = 154;   // + output
    static const Layout kLayout;

    OspreyRoutingPage();
};
