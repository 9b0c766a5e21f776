#pragma once
#include "algorithms/loudness/FrameGaugeBall.h"
#include "algorithms/loudness/ParamGroupGarnet.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/MainPage.h"
#include "device/loudness/RadarMeterPage.h"
#include "device/loudness/RadarViewPanel.h"
#include "device/loudness/StatsPage.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

// The editor of the Garnet loudness and annoyance meter (frame algorithm 48) on the frame loudness
// shell: the reference level (calibrated SPL or digital full scale), the radar set-up, the
// annoyance level and peak maximum, and the radar in greys against the reference level.
class AlgoGarnetBall : public FrameGaugeBall {
public:
    // A statistics field fed by the frame's tag and value words, shown as the values arrive.
    class DescrViewField : public GaugeBase::DescrViewField {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    };

    class MainPage : public GaugeBase::MainPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ParamField& CalField() { return m_fields[1]; }
        ParamField& DigField() { return m_fields[2]; }

    private:
        void UpdateFields();
    };

    class SetupPage : public FrameGaugeBall::TruePeakSetupPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    };

    class StatsPage : public GaugeBase::StatsPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        DescrViewField& Field(int i) { return m_fields[i]; }
        StaticBall& PeakCaption() { return m_captions[1]; }
        StaticBall& AnnoyanceUnit() { return m_units[0]; }
        StaticBall& Time() { return m_time; }

    private:
        void Refresh();

        DescrViewField m_fields[2];
        StaticBall m_captions[2];
        StaticBall m_units[2];
        StaticBall m_time;
        ParamLink m_links[2];
        GaugeBase::GaugeMeterWords m_words;
    };

    class RadarMeterPage : public GaugeBase::RadarMeterPage {
    public:
        // Greys and one light blue, scale labels from the reference level, "TASA".
        class RadarViewPanel : public GaugeBase::RadarViewPanel {
        public:
            static constexpr UiColor PALETTE[RINGS] = {0x555555, 0x757575, 0x9F9F9F, 0x00CAFC};

            RadarViewPanel();
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void SetIdMap(const GaugeBase::GaugeIdMap& map) override;
            UiColor FadeColour(int ring, int age) override;
            void UpdateScaleTexts();
            // Label `i` (0..9): the reference (digital with "Scale" 1, else calibrated) / 2 + 18,
            // then 6 less each.
            static std::string LabelText(int32_t scale, int32_t calibrated, int32_t digital, int i);
            // Each channel of the ring's colour x (1 - age^3 / 359^3), rounded.
            static UiColor FadeOf(int ring, int age);

        private:
            ParamLink m_links[4];
        };

        // The black cover left of the read-out.
        class CoverPanelBall : public PanelBall {
        public:
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        };

        // The "Leq (M)" read-out: the annoyance level and its state.
        class LongtermDescrViewPanel : public GaugeBase::LongtermDescrViewPanel {
        public:
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        };

        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        void SetIdMap(const GaugeBase::GaugeIdMap& map) override;
        RadarViewPanel& View() { return m_view; }
        LongtermDescrViewPanel& Readout() { return m_readout; }

    private:
        RadarViewPanel m_view;
        CoverPanelBall m_cover;
        LongtermDescrViewPanel m_readout;
    };

    AlgoGarnetBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup);
    ~AlgoGarnetBall() override;

    bool GetFaderParam(int fader, ParamAddress& address) override;
    // "Cal. Ref. Level" and "Dig. Ref. Level" of this editor follow "Scale"; true when it moved
    // the address.
    bool ValidateFaderParam(ParamAddress& address) override;
    // Every true-peak section is "Sample Peak" while the frame's clock mode is not 0.
    void UpdatePeakTitles();

    MainPage& Main() { return m_main; }
    SetupPage& Setup() { return m_setup; }
    StatsPage& StatsView() { return m_stats; }
    RadarMeterPage& Radar() { return m_radar; }

protected:
    bool CreatePages(const UiRect& rect) override;
    const GaugeBase::GaugeIdMap& EditorMap() const override;
    void BeforeLayout() override { UpdatePeakTitles(); }
    bool OwnLinkChanged() override;
    void BindLinks() override;

private:
    MainPage m_main;
    SetupPage m_setup;
    StatsPage m_stats;
    RadarMeterPage m_radar;
    ParamLink m_scaleLink;
    ParamLink m_clockLink;
};
