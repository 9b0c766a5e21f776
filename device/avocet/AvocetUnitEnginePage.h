#pragma once
#include "device/avocet/AvocetEnginePage.h"
#include "device/avocet/AvocetGaugeLogPage.h"
#include "device/avocet/AvocetLockCovered.h"
#include "device/widgets/ParamLEDButton.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>

class AlgoBall;
class DeviceBaseBall;

// The page of one engine of a four-engine unit (ids 1004..1007 for engines 1..4): the editor of
// the algorithm the engine runs, made by the family, the links to the current scene (2042) and the
// reset state (2044), the reset button of the family's resettable algorithm, and the "Controlled
// by GPI" cover while the unit's remote lock (2046) is set. UI thread only.
class AvocetUnitEnginePage : public AvocetLockCovered<AvocetEnginePage> {
public:
    static constexpr int32_t FIRST_PAGE_ID = 1004;
    static constexpr int32_t COVER_X = 122;
    static constexpr int32_t COVER_HEIGHT = 480;
    static constexpr int32_t COVER_OPACITY = 128;
    static constexpr int32_t COVER_TEXT_FROM_RIGHT = 155;   // the text's x: the cover's width less this
    static constexpr int32_t NO_ALGORITHM = -1;
    static constexpr int32_t RESET_BUTTON_X = 4, RESET_BUTTON_Y = 120;
    static constexpr UiColor RESET_LED = 0xFF6450;
    static constexpr int32_t REMOTE_LOCK = 2046;
    static constexpr int32_t CURRENT_SCENE = 2042;
    static constexpr int32_t RESETTING = 2044;
    // The meter engines' loudness-log page: its tab beside the editor's.
    static constexpr int32_t LOG_PAGE_ID = 1001;
    static constexpr int32_t LOG_TAB_X = 4, LOG_TAB_Y = 64;
    static constexpr int32_t FADER_BUTTON_ID = 100;
    static constexpr int32_t BYPASS_X = 4, BYPASS_Y = 64;

    // The family's layout: the cover's width, and the algorithm whose editor gets a reset button
    // on engines 1 and 2 with that button's parameter (of the algorithm's group) and style.
    struct Layout {
        int32_t coverWidth;
        int32_t resetAlgorithm;
        int32_t resetIds[2];
        int32_t resetButtonStyle;
        bool loudnessLog = false;   // the meter engines get the loudness-log page on a PC
        int32_t logAlgorithm = 0;   // the log's tab shows only beside this algorithm's editor (0: always)
        int32_t remoteLock = REMOTE_LOCK;
        int32_t currentScene = CURRENT_SCENE;
        int32_t resetting = RESETTING;   // 0: the unit has no reset state
        int32_t coverTextY = 10;    // the top of the cover's "Controlled by GPI"
        // The Bypass button beside the editors of these algorithms (a bit per algorithm number) on
        // engines 1 and 2, bound to the algorithm group's parameter bypassIds[engine]; created on
        // the lowest such algorithm's, whose name is its caption. 0: no Bypass button.
        uint32_t bypassAlgorithms = 0;
        int32_t bypassIds[2] = {0, 0};
        int32_t bypassButtonStyle = 4;
        // The engine's lamp in its tab: meter tabMeterId (-1: the engine's index) of kind
        // tabMeterModule; -1: no lamp.
        int32_t tabMeterModule = -1;
        int32_t tabMeterId = -1;
    };

    // How an engine's reset button (engines 1 and 2: the resettable algorithm's, 3 and 4: the
    // loudness meter's) shows a reset state (2044) under the remote lock (2046).
    struct StateLook {
        bool led = false;          // the reset covers this engine
        bool amberBoth = false;    // a reset of the engine itself (10 and above): amber whether on or off
        bool active = true;
        int32_t colorIndex = 3;    // 4 while the remote lock is set
    };
    static StateLook LookOf(int32_t reset, bool remoteLock, int32_t engine);

    explicit AvocetUnitEnginePage(const Layout& layout);
    ~AvocetUnitEnginePage() override;

    // The page with its tab under the device ball, the editor of algorithm `first` on it, hidden.
    bool Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                const UiRect& page, UiBall* parent, int32_t first = 0);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Puts algorithm `type`'s editor on the page; false, and nothing changes, when the editor shown
    // has that type already.
    bool ShowAlgorithm(int32_t type);
    int32_t GetAlgorithm() const { return m_algorithm; }
    // The cover while the remote lock is set, the device allows it and the family's page shows no
    // other sub page; then the state buttons.
    // True when the cover came or went.
    bool UpdateSidePanel();
    void UpdateStateButton();
    void SetPanelAllowed(bool allowed);
    bool IsCovered() const { return m_cover.GetParent() == this; }
    const StaticBall& GetCover() const { return m_cover; }
    const StaticBall& GetCoverLabel() const { return m_coverLabel; }
    // The Bypass parameter of engine `engine` in algorithm `algorithm`'s group; 0 for none.
    int32_t BypassIdOf(int32_t engine, int32_t algorithm) const;
    bool IsBypassShown();
    // The LED button of the resettable algorithm; null for other algorithms.
    ParamLEDButton* GetResetButton() const { return m_reset.get(); }
    // The loudness-log page of a meter engine; null on the others.
    AvocetGaugeLogPage* GetLogPage() const { return m_log.get(); }

protected:
    // The editor of algorithm `type` on this page's engine; null for none.
    virtual std::unique_ptr<AlgoBall> MakeEditor(int32_t type) = 0;
    bool FollowLockWord() override { return UpdateSidePanel(); }
    // A sub page that shows over the editor and keeps the cover off: the loudness log, or the family's.
    virtual bool ShowsOtherPage() const { return m_log && m_log->IsVisible(); }
    // After a new editor: the family's own controls follow it.
    virtual void OnEditorChanged() {}
    DeviceBaseBall* GetDevice() const { return m_device; }
    int32_t SystemValue(int32_t id) const;
    // The engine's lamp in its tab: meter `meterId` of meter kind `module`, in `color`.
    bool CreateTabMeter(uint8_t module, uint8_t meterId, UiColor color = MeterStrip::DEFAULT_LAMP);
    // A further lamp of the family's in the tab lamp's place.
    bool CreateTabLamp(MeterStrip& lamp, uint8_t module, uint8_t meterId, UiColor color);

private:
    // The Bypass button bound to the editor's algorithm group, or to nothing.
    void BindBypass();
    // The Bypass button beside the new editor, shown for an algorithm that has one.
    void FollowEditorWithBypass();
    // Made for the resettable algorithm on engines 1 and 2, deleted for any other.
    void UpdateResetButton();
    // The log's tab beside the editor it belongs to; no algorithm takes the page back to the editor.
    void UpdateLogTab();

    const Layout& m_layout;
    DeviceBaseBall* m_device = nullptr;   // not owned
    std::unique_ptr<ParamLEDButton> m_reset;
    std::unique_ptr<AvocetGaugeLogPage> m_log;
    StaticBall m_cover;        // a half-transparent box over the controls; a child only while shown
    StaticBall m_coverLabel;
    int32_t m_algorithm = NO_ALGORITHM;
    bool m_panelAllowed = true;
};
