#pragma once
#include "device/avocet/AvocetEnginePage.h"
#include "device/avocet/AvocetGaugeLogPage.h"
#include "device/widgets/ParamLEDButton.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>

class AlgoBall;
class DeviceBaseBall;

// The page of one Heron engine (ids 1004..1007 for engines 1..4): the editor of the algorithm the
// engine runs, made by type, the links to the current scene (2042) and the reset state (2044), and
// the "Controlled by GPI" cover while the unit's remote lock (2046) is set. UI thread only.
class HeronEnginePage : public AvocetEnginePage {
public:
    static constexpr int32_t FIRST_PAGE_ID = 1004;
    static constexpr int32_t COVER_X = 122;
    static constexpr int32_t COVER_WIDTH = 372;
    static constexpr int32_t COVER_HEIGHT = 480;
    static constexpr int32_t NO_ALGORITHM = -1;
    static constexpr int32_t HESSONITE = 3;
    static constexpr int32_t HESSONITE_BUTTON_X = 4, HESSONITE_BUTTON_Y = 120;
    static constexpr UiColor HESSONITE_LED = 0xFF6450;
    static constexpr int32_t LOG_PAGE_ID = 1001;
    static constexpr int32_t LOG_TAB_X = 4, LOG_TAB_Y = 64;

    // How the engine's state button shows a reset state (2044) under the remote lock (2046).
    struct StateLook {
        bool led = false;          // the reset covers this engine (the Hessonite button's LED)
        bool amberBoth = false;    // a reset of the engine itself (10 and above): amber whether on or off
        bool active = true;
        int32_t colorIndex = 3;    // 4 while the remote lock is set
    };
    static StateLook LookOf(int32_t reset, bool remoteLock, int32_t engine);
    // The editor of algorithm `type` on `engine`: none (0) the empty editor; the Hessonite (3) on
    // engines 1 and 2 its editor; the others shown by the algorithm's name until their editors are
    // built; anything else none.
    static std::unique_ptr<AlgoBall> MakeEditor(DeviceBaseBall* device, int32_t engine, int32_t type);

    HeronEnginePage() = default;
    ~HeronEnginePage() override;

    // The page with its tab under the device ball, the empty editor on it, hidden.
    bool Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Puts algorithm `type`'s editor on the page; false, and nothing changes, when the editor shown
    // has that type already.
    bool ShowAlgorithm(int32_t type);
    int32_t GetAlgorithm() const { return m_algorithm; }
    // The cover while the remote lock is set and the device allows the side panel; then the state button.
    void UpdateSidePanel();
    void UpdateStateButton();
    void SetPanelAllowed(bool allowed);
    bool IsCovered() const { return m_cover.GetParent() == this; }
    // The LED button of a Hessonite engine (its reset button); null for other algorithms.
    ParamLEDButton* GetHessoniteButton() const { return m_hessonite.get(); }
    // The loudness-log page of a meter engine (3 or 4) on a PC; null elsewhere.
    AvocetGaugeLogPage* GetLogPage() const { return m_log.get(); }

private:
    // Made for the Hessonite, deleted for any other algorithm.
    void UpdateHessoniteButton();

    DeviceBaseBall* m_device = nullptr;   // not owned
    std::unique_ptr<ParamLEDButton> m_hessonite;
    std::unique_ptr<AvocetGaugeLogPage> m_log;
    StaticBall m_cover;
    int32_t m_algorithm = NO_ALGORITHM;
    bool m_panelAllowed = true;
};
