#pragma once
#include "device/avocet/AvocetRoutingPage.h"

#include <string>

// The selection button of one engine on a four-engine unit's routing page: "E1", "E2", "M1" or "M2", the
// preset name the engine runs and its algorithm's name (or the empty engine's text).
class AvocetUnitRouteEngineButton : public AvocetRouteEngineButton {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // "E1", "E2", "M1", "M2" for engines 0..3.
    static std::string EngineLabel(int32_t engine);
};
