#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"

#include <cstdint>
#include <memory>

class AlgoBall;

// The page of one of the Osprey's two engines ("E1", "E2"): the four-engine units' engine page with
// the "Controlled by GPI" cover while the unit's remote lock (2046) is set. Until the Spinel has its
// editor every algorithm shows the empty one. UI thread only.
class OspreyEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t SPINEL = 1;

    OspreyEnginePage();
    ~OspreyEnginePage() override;

protected:
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
};
