#pragma once
#include "device/avocet/AvocetRoutingPage.h"

#include <string>

// The selection button of one engine on a unit's routing page: "E1", "E2", "M1" or "M2", the preset
// name the engine runs and its algorithm's name (or the empty engine's text), read from the engine's
// general block (the four-engine units' unless the family sets its own).
class AvocetUnitRouteEngineButton : public AvocetRouteEngineButton {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    void SetGeneralBase(int32_t base) { m_base = base; }
    int32_t GetGeneralBase() const;

    // "E1", "E2", "M1", "M2" for engines 0..3.
    static std::string EngineLabel(int32_t engine);

private:
    int32_t m_base = -1;   // -1: the four-engine units' block
};
