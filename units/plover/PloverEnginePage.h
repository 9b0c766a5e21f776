#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/meters/MeterStrip.h"

#include <cstdint>
#include <memory>

class AlgoBall;

// The page of one Plover engine ("E1", "E2" the processing engines, "M1", "M2" the loudness
// meters): the four-engine units' engine page with a level meter in its tab, the Bypass button of
// the processing engines (Cobalt and Kyanite) and the Kyanite's Reset button. UI thread only.
class PloverEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t COBALT = 4, EGRET = 5, KYANITE = 7;
    static constexpr int32_t BUTTON_STYLE = 4;

    PloverEnginePage();
    ~PloverEnginePage() override;

    MeterStrip& GetTabMeter() { return GetMeter(); }

protected:
    // 0 the empty editor; the Cobalt and Kyanite editors on "E1" and "E2", the loudness meter's on
    // "M1" and "M2"; anything else none.
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
};
