#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "device/meters/MeterStrip.h"

#include <array>
#include <cstdint>
#include <memory>

class AvocetSystemContainer;
class AvocetUnitBall;
class ButtonBall;
class DeviceBaseBall;
class AvocetUnitRoutingPage;

// The "Frame" page of a Heron, Plover or Osprey unit: the routing page (made at the first show)
// and the family's "System" container, with the unit's error and warning lamps on its own tab.
// After each reading of the unit the pages made for another channel count are made again. UI thread.
class AvocetUnitFramePage : public AvocetTabbedPage {
public:
    enum : int32_t { ID_ROUTING = 1000, ID_SYSTEM = 1001 };

    AvocetUnitFramePage();
    ~AvocetUnitFramePage() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // The unit's channels again, and the routing page made again when it was made for another
    // count; then the family's pages.
    void ApplyConfiguration();
    // Null until the page was first shown.
    AvocetUnitRoutingPage* GetRoutingPage() const { return m_routing.get(); }
    MeterStrip& GetTabLamp(int n) { return m_tabLamps[static_cast<size_t>(n & 1)]; }

    // The meter words of the error lamp (red) and the warning lamp (amber) on a frame's tab.
    struct TabLampWords {
        uint8_t errorModule, errorIndex, warningModule, warningIndex;
    };
    static constexpr TabLampWords FOUR_ENGINE_LAMPS = {12, 13, 11, 12};
    // Makes the two lamps on `tab`, lit while their word is non-zero (full scale 2000).
    static bool CreateTabLamps(std::array<MeterStrip, 2>& lamps, DeviceBaseBall* device, ButtonBall& tab,
                               const TabLampWords& words);

protected:
    // The page under its tab with the lamps on the family's words; the family builds its container
    // after it.
    bool CreateFrame(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                     const TabLampWords& lamps = FOUR_ENGINE_LAMPS);
    AvocetUnitBall* Device() const { return m_device; }
    virtual AvocetSystemContainer& SystemContainer() = 0;
    virtual std::unique_ptr<AvocetUnitRoutingPage> MakeRouting() = 0;
    // A word that moves when the unit's configuration changed within a reading (none: 0).
    virtual uint32_t ConfigurationWord() { return 0; }
    // After the channel table was set up again: the I/O page made again for another channel count
    // or board, the remote page for another board.
    virtual void OnConfiguration(int32_t channels);

private:
    bool MakeRoutingPage();
    void ShowSubPage(FlipPageBall* page);

    AvocetUnitBall* m_device = nullptr;   // not owned
    std::unique_ptr<AvocetUnitRoutingPage> m_routing;
    std::array<MeterStrip, 2> m_tabLamps;
    uint32_t m_configWord = 0;
    bool m_readingDone = false;   // the unit's reading was done at the last tick
};
