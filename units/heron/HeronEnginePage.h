#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"

#include <cstdint>
#include <memory>

class AlgoBall;
class DeviceBaseBall;

// The page of one Heron engine: the four-engine units' engine page with the Heron's editors and
// the Hessonite's reset button. UI thread only.
class HeronEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t HESSONITE = 3;
    static constexpr int32_t LOUDNESS_METER = 2;

    // The editor of algorithm `type` on `engine`: none (0) the empty editor; the Hessonite (3) on
    // engines 1 and 2 and the loudness meter (2) on engines 3 and 4 their editors; the others shown by the algorithm's name until their editors are
    // built; anything else none.
    static std::unique_ptr<AlgoBall> MakeEditor(DeviceBaseBall* device, int32_t engine, int32_t type);

    HeronEnginePage();
    ~HeronEnginePage() override;

    // The LED button of a Hessonite engine (its reset button); null for other algorithms.
    ParamLEDButton* GetHessoniteButton() const { return GetResetButton(); }

protected:
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
};
