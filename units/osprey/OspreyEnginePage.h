#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"

#include <cstdint>
#include <memory>

class AlgoBall;

// The page of one of the Osprey's two engines ("E1", "E2"): the units' engine page with the
// engine's lamp in its tab, the Spinel's Bypass button beside its editor and the "Controlled by
// GPI" cover while the unit's remote lock (2046) is set; re-read when the current scene (2042)
// changes. UI thread only.
class OspreyEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t SPINEL = 1;
    static constexpr int32_t BYPASS_IDS[2] = {332, 421};

    OspreyEnginePage();
    ~OspreyEnginePage() override;

protected:
    // 0 the empty editor, 1 the Spinel's; any other algorithm none.
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
};
