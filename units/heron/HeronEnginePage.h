#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"
#include "ui/ThemeColors.h"

#include <cstdint>
#include <memory>

class AlgoBall;
class DeviceBaseBall;

// The page of one Heron engine: the four-engine units' engine page with the Heron's editors and
// the Hessonite's reset button. UI thread only.
class HeronEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t HEMATITE = 1;
    static constexpr int32_t HESSONITE = 3;
    static constexpr int32_t LOUDNESS_METER = 2;

    // The editor of algorithm `type` on `engine`: none (0) the empty editor; the Hessonite (3) on
    // engines 1 and 2 and the loudness meter (2) on engines 3 and 4 their editors; the others shown by the algorithm's name until their editors are
    // built; anything else none.
    static std::unique_ptr<AlgoBall> MakeEditor(DeviceBaseBall* device, int32_t engine, int32_t type);

    // The meter engines' lamp in the tab on a PC: meter 17 of kind 5 (engine 3) or 6 (engine 4), in amber.
    static constexpr uint8_t GAUGE_TAB_METER = 17;
    static constexpr uint8_t FIRST_GAUGE_METER_KIND = 5;
    static constexpr UiColor GAUGE_TAB_LAMP = THEME_AMBER;

    HeronEnginePage();
    ~HeronEnginePage() override;

    bool Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                const UiRect& page, UiBall* parent, int32_t first = 0);

    // The LED button of a Hessonite engine (its reset button); null for other algorithms.
    ParamLEDButton* GetHessoniteButton() const { return GetResetButton(); }

protected:
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
};
