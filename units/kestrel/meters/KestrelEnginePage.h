#pragma once
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/meters/MeterStrip.h"

#include <cstdint>
#include <memory>

class AlgoBall;

// The page of one Kestrel loudness-meter engine ("M1" engine 2, "M2" engine 3): the editor of the
// engine's algorithm, its loudness log on a PC, and the "Controlled by GPI" cover while the unit's
// remote lock (10047) is set. UI thread only.
class KestrelEnginePage : public AvocetUnitEnginePage {
public:
    static constexpr int32_t LOUDNESS_METER = 6;
    static constexpr int32_t REMOTE_LOCK = 10047;
    static constexpr int32_t CURRENT_SCENE = 10043;
    static constexpr int32_t RESETTING = 10045;

    static constexpr uint8_t TAB_METER_MODULE = 12;   // meter = the engine
    static constexpr uint8_t GAUGE_METER_MODULE = 5;  // 5 for engine 2, 6 for engine 3
    static constexpr uint8_t GAUGE_TAB_METER = 17;
    static constexpr UiColor GAUGE_TAB_LAMP = 0x00B8E0;
    static constexpr int32_t TAB_LAMP_RANGE = 2000;
    static constexpr uint8_t TAB_LAMP_FLOOR = 64;

    KestrelEnginePage();
    ~KestrelEnginePage() override;

    // The page, its engine's lamp in the tab and the meter's lamp over it.
    bool Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                const UiRect& page, UiBall* parent, int32_t first);
    // The fader button puts the selected engine's editor into choosing its faders; with none
    // selected (the first meter's page shown while engine 0 is) it does nothing.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    MeterStrip& GetTabMeter() { return GetMeter(); }
    MeterStrip& GetGaugeTabMeter() { return m_gaugeMeter; }

protected:
    // 0 the empty editor; the loudness meter its editor; anything else none.
    std::unique_ptr<AlgoBall> MakeEditor(int32_t type) override;
    void OnEditorChanged() override;

private:
    MeterStrip m_gaugeMeter;   // the loudness meter's lamp, in the tab's lamp's place
};
