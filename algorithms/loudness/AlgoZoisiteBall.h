#pragma once
#include "algorithms/loudness/FrameGaugeBall.h"
#include "algorithms/loudness/ParamGroupZoisite.h"
#include "device/loudness/PlrStatsPage.h"
#include "device/loudness/ReadoutRadarPage.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/MainPage.h"
#include "device/loudness/RadarMeterPage.h"
#include "device/loudness/RadarViewPanel.h"
#include "device/loudness/StatsPage.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

// The editor of the Zoisite loudness meter (frame algorithm 46) on the frame loudness shell: the
// descriptors and loudness settings, the radar set-up, statistics with PLR, and the radar with
// two long-term read-outs. Its descriptor values arrive as tag and value pairs in words 2 and 3.
class AlgoZoisiteBall : public FrameGaugeBall {
public:
    static constexpr int32_t M_ALERT_KITE_WORD = 798;     // Kite and Merlin firmware with "M Threshold"
    static constexpr int32_t PROGRAM_ID_KITE_WORD = 330;  // ... with "Program ID"

    // A statistics field fed by the frame's tag and value words, shown relative to the target in LU.
    class DescrViewField : public GaugeBase::DescrViewField {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    };

    class MainPage : public GaugeBase::MainPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    };

    class SetupPage : public FrameGaugeBall::TruePeakSetupPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool HasAlertPanel() const { return m_alertPanel; }

    private:
        bool m_alertPanel = false;
    };

    class StatsPage : public PlrStatsPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        DescrViewField& Field(int i) { return m_fields[i]; }

    private:
        void Refresh();

        DescrViewField m_fields[FIELDS];
        ParamLink m_links[4];
        GaugeBase::GaugeMeterWords m_words;
        int32_t m_state = 0;
        int32_t m_program = GaugeBase::DescrViewField::VALUE_NONE;
        int32_t m_truePeak = GaugeBase::DescrViewField::VALUE_NONE;
    };

    class RadarMeterPage : public ReadoutRadarPage {
    public:
        // The radar view with scale labels from the loudness unit, reference and momentary range.
        class RadarViewPanel : public GaugeBase::RadarViewPanel {
        public:
            RadarViewPanel();
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void SetIdMap(const GaugeBase::GaugeIdMap& map) override;
            void UpdateScaleTexts();
            // Label `i` (0..9) for a unit (0 LUFS, 1 LU, 2 LKFS), the raw reference and the
            // momentary range; false for another unit (the labels stay as they are).
            static bool LabelText(int32_t unit, int32_t reference, int32_t momentaryRange, int i, std::string& text,
                                  UiColor& color);

        private:
            ParamLink m_rangeLink;
            ParamLink m_extraLink;
        };

        // A long-term read-out fed by the frame's tag and value words in its display mode.
        class LongtermDescrViewPanel : public GaugeBase::LongtermDescrViewPanel {
        public:
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        };

        RadarMeterPage() : ReadoutRadarPage(m_view, m_readouts[0], m_readouts[1]) {}
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        RadarViewPanel& View() { return m_view; }
        LongtermDescrViewPanel& Readout(int i) { return m_readouts[i]; }

    private:
        RadarViewPanel m_view;
        LongtermDescrViewPanel m_readouts[2];
    };

    AlgoZoisiteBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup);
    ~AlgoZoisiteBall() override;

    bool GetFaderParam(int fader, ParamAddress& address) override;

    MainPage& Main() { return m_main; }
    SetupPage& Setup() { return m_setup; }
    StatsPage& StatsView() { return m_stats; }
    RadarMeterPage& Radar() { return m_radar; }

protected:
    bool CreatePages(const UiRect& rect) override;
    const GaugeBase::GaugeIdMap& EditorMap() const override;

private:
    MainPage m_main;
    SetupPage m_setup;
    StatsPage m_stats;
    RadarMeterPage m_radar;
};
