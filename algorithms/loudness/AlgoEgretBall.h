#pragma once
#include "algorithms/loudness/AlgoZoisiteBall.h"
#include "algorithms/loudness/ParamGroupEgret.h"
#include "device/loudness/PlrStatsPage.h"
#include "device/loudness/ReadoutRadarPage.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/MainPage.h"
#include "device/loudness/RadarMeterPage.h"
#include "device/loudness/SetupPage.h"
#include "device/loudness/StatsPage.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

// The editor of the Egret unit's loudness engine: the four loudness pages, the true-peak limiter
// read-out and the pre/post true-peak meters, the gain normaliser and limiter settings. Unlike the
// frame engines the unit sends each descriptor in a word of its own (word k for kind k, 31 the
// state, 37 the steady flag). UI thread only.
class AlgoEgretBall : public GaugeBase::AlgoGaugeBaseBall {
public:
    static constexpr int32_t TAB_MAIN = 1000;
    static constexpr int32_t TAB_SETUP = 1001;
    static constexpr int32_t TAB_STATS = 1002;
    static constexpr int32_t TAB_RADAR = 1003;
    static constexpr int FADERS = 6;
    static constexpr int WORD_STATE = 31;
    static constexpr int WORD_STEADY = 37;

    // A descriptor from the unit's own word, the state from word 31 and the steady flag from 37.
    class DescrViewField : public GaugeBase::DescrViewField {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    private:
        uint32_t m_stateStamp = 0;
        uint32_t m_steadyStamp = 0;
    };

    class MainPage : public GaugeBase::MainPage {
    public:
        static constexpr int32_t ON_BUTTON_ID = 1002;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ButtonBall& OnButton() { return m_onButton; }

    private:
        PanelBall m_meterPanel;
        StaticBall m_meterCaption;
        ButtonBall m_onButton;
    };

    class SetupPage : public GaugeBase::SetupPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ParamButton& SetGainButton() { return m_buttons[1]; }

    private:
        void UpdateSetGain();
    };

    class StatsPage : public PlrStatsPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        DescrViewField& Field(int i) { return m_fields[i]; }

    private:
        DescrViewField m_fields[FIELDS];
        ParamLink m_links[3];
        uint32_t m_plrStamps[2] = {};
        uint32_t m_timeStamp = 0;
    };

    class RadarMeterPage : public ReadoutRadarPage {
    public:
        // Zoisite's labels with "Target" as the reference; the unit's locked clock linked too.
        class RadarViewPanel : public AlgoZoisiteBall::RadarMeterPage::RadarViewPanel {
        public:
            void SetIdMap(const GaugeBase::GaugeIdMap& map) override;

        private:
            ParamLink m_clockLink;
        };

        // A long-term read-out of the unit's word 2 or 3, with word 31 the state and 37 the steady flag.
        class LongtermDescrViewPanel : public GaugeBase::LongtermDescrViewPanel {
        public:
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

        private:
            uint32_t m_stateStamp = 0;
            uint32_t m_steadyStamp = 0;
        };

        RadarMeterPage() : ReadoutRadarPage(m_view, m_readouts[0], m_readouts[1]) {}
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        RadarViewPanel& View() { return m_view; }
        LongtermDescrViewPanel& Readout(int i) { return m_readouts[i]; }

    private:
        RadarViewPanel m_view;
        LongtermDescrViewPanel m_readouts[2];
    };

    AlgoEgretBall(int32_t engineIndex = 0, uint8_t presetType = ParamGroupEgret::TYPE,
                  uint8_t paramGroup = ParamGroupEgret::GROUP);
    ~AlgoEgretBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Shows or hides the "True-Peak Meters" caption and the pre/post section.
    void ShowTruePeakMeters(bool on);
    void ShowPage(FlipPageBall& page);
    // The unit's global parameter `id` (preset type 0, group 127); 0 without a device.
    int32_t GlobalValue(int32_t id);

    MainPage& Main() { return m_main; }
    SetupPage& Setup() { return m_setup; }
    StatsPage& Stats() { return m_stats; }
    RadarMeterPage& Radar() { return m_radar; }
    ParamButton& ResetButton() { return m_resetButton; }
    MeterSection& LimiterSection() { return m_limiter; }
    CenterScaleMeterSection& PrePostSection() { return m_prePost; }
    StaticBall& TruePeakCaption() { return m_tpCaption; }

private:
    ParamButton m_resetButton;
    MainPage m_main;
    SetupPage m_setup;
    StatsPage m_stats;
    RadarMeterPage m_radar;
    StaticBall m_limitCaptions[4];
    MeterSection m_limiter;
    StaticBall m_tpCaption;
    CenterScaleMeterSection m_prePost;
};
