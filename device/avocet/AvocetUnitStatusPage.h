#pragma once
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>

class AvocetUnitBall;
class ParamWarnIndicator;
class ParamWarn2Indicators;

// The "Status" page of a Heron, Plover or Osprey unit: the clock, status and temperature panels
// with the lamps of the unit's power, lock, sync, alert and signal words; its tab takes the worst
// lamp's colour. The clock fields come at the first show, when the unit's board is known. UI thread.
class AvocetUnitStatusPage : public FlipPageBall {
public:
    // `frameIdAbove`: the unit offers its frame identification while 2023 is above this; `io`: where
    // the family keeps its I/O words.
    explicit AvocetUnitStatusPage(int32_t frameIdAbove,
                                  const avocet_places::IoNumbering& io = avocet_places::FOUR_ENGINE_IO);
    ~AvocetUnitStatusPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                    int32_t tabStyle = AvocetTabbedPage::TAB_STYLE);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateIndicators();
    int32_t GetBoard() const { return m_board; }

private:
    void FirstShow();

    AvocetUnitBall* m_device = nullptr;   // not owned
    const int32_t m_frameIdAbove;
    const avocet_places::IoNumbering m_io;
    ParamLink m_bypassLink;
    ParamLink m_clockLink;
    bool m_shown = false;
    int32_t m_board = 0;
    int32_t m_lastTone = -1;
    PanelBall* m_statusPanel = nullptr;        // owned by the page
    ParamWarn2Indicators* m_power = nullptr;   // owned by the page's panels
    std::array<ParamWarnIndicator*, 4> m_lamps{};   // lock, sync, alert, signal
};
