#pragma once
#include "algorithms/loudness/ParamGroupZircon.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/MainPage.h"
#include "device/loudness/RadarMeterPage.h"
#include "device/loudness/RadarViewPanel.h"
#include "device/loudness/SetupPage.h"
#include "device/meters/MeterSection.h"
#include "device/widgets/ParamButton.h"

#include <cstdint>
#include <string>

// The editor of the Zircon loudness meter: "Main", "Setup" and "Radar" pages, the input meters,
// the pause and the reset button and one fader page. UI thread only.
class AlgoZirconBall : public GaugeBase::AlgoGaugeBaseBall {
public:
    static constexpr int32_t TAB_MAIN = 1000;
    static constexpr int32_t TAB_SETUP = 1001;
    static constexpr int32_t TAB_RADAR = 1003;
    static constexpr int FADERS = 6;

    // The radar view with the LU or LFS scale labels.
    class RadarView : public GaugeBase::RadarViewPanel {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Labels and unit caption from "Scale" and "LU Reference".
        void UpdateScaleTexts();
        // The text and colour of label `i` (0..9) for a scale and a reference value.
        static std::string LabelText(int32_t scale, int32_t reference, int i, UiColor& color);
    };

    // A long-term read-out of engine word 2 ("Consistency") or 3 ("Center of Gravity"), in tenths.
    class LongtermPanel : public GaugeBase::LongtermDescrViewPanel {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // "-" below -1199, else the value in tenths with one decimal.
        static std::string WordText(int16_t value);

    private:
        uint32_t m_stamp = 0;
        int16_t m_word = -1200;
    };

    class RadarPage : public GaugeBase::RadarMeterPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        void SetIdMap(const GaugeBase::GaugeIdMap& map) override;
        RadarView& View() { return m_view; }
        LongtermPanel& Panel(int i) { return m_panels[i]; }

    private:
        RadarView m_view;
        LongtermPanel m_panels[2];
    };

    class ZirconMainPage : public GaugeBase::MainPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);

    private:
        PanelBall m_panel;
        StaticBall m_caption;
        ParamField m_moreFields[2];
    };

    class ZirconSetupPage : public GaugeBase::SetupPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    };

    AlgoZirconBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup);
    ~AlgoZirconBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    ZirconMainPage& Main() { return m_main; }
    ZirconSetupPage& Setup() { return m_setup; }
    RadarPage& Radar() { return m_radar; }
    ParamButton& ResetButton() { return m_resetButton; }
    MeterSection& InputMeters() { return m_inputs; }

private:
    void ShowPage(FlipPageBall& page);

    ParamButton m_resetButton;
    ZirconMainPage m_main;
    ZirconSetupPage m_setup;
    RadarPage m_radar;
    MeterSection m_inputs;
};
