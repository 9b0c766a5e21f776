#pragma once
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/UnitGaugeBall.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/main_page/KestrelRadarView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The main page's loudness panel of the Kestrel's first meter (M1): a reduced loudness editor with
// the radar on page 1 and the statistics with the source's true-peak meters on page 2; "Page" "2"
// and "Page" "1" switch them and tell the main page, whose input strip shows channel labels while
// the statistics show. UI thread only.
class MeterViewPanel : public PanelBall {
public:
    class DeviceMainGaugeAlgo : public GaugeBase::AlgoGaugeBaseBall {
    public:
        static constexpr int32_t PAGE_2 = 1000, PAGE_1 = 1001;
        static constexpr int32_t M1_BASE = 366;

        // Program loudness, true-peak and loudness maximum, sliding loudness and range, their unit
        // labels and captions; the stereo, 5.1 and 7.1 true-peak sections by the source's format;
        // "Reset" "M1".
        class StatsPanel : public PanelBall {
        public:
            static constexpr int FIELDS = 5;
            enum Section : int { STEREO = 0, FIVE_ONE = 1, SEVEN_ONE = 2, SECTIONS = 3 };
            static constexpr int32_t SOURCE = 532, SOURCE_FORMAT_FIRST = 554;   // input group 0
            static constexpr int32_t RESET = 408;

            StatsPanel();
            ~StatsPanel() override;
            bool Create(int32_t x, int32_t y, int32_t w, int32_t h, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void SetParamIds(int32_t referenceId, int32_t unitId, int32_t slidingId, int32_t maxId, int32_t unitType,
                             int32_t unitGroup);
            // The section of the selected source's format (mono: none).
            void UpdateFormat();
            // The loudness unit labels and the integration times' captions.
            void RefreshTexts();
            // The section a source format shows: -1 for mono or a format outside the table.
            static int SectionOfFormat(int32_t format);

            UnitGaugeBall::DescrViewField& Field(int i) { return m_fields[static_cast<size_t>(i)]; }
            StaticBall& UnitLabel(int i) { return m_units[static_cast<size_t>(i)]; }
            StaticBall& Caption(int i) { return m_captions[static_cast<size_t>(i)]; }
            MeterSection& SectionAt(int i) { return m_sections[static_cast<size_t>(i)]; }
            StaticBall& DbtpLabel() { return m_dbtp; }
            StaticBall& TitleLine(int i) { return m_lines[i]; }
            ParamButton& ResetButton() { return m_reset; }

        private:
            int32_t Value(int32_t type, int32_t group, int32_t id);

            DeviceBaseBall* m_device = nullptr;        // not owned
            GaugeBase::AlgoGaugeBaseBall* m_editor = nullptr;   // not owned
            std::array<UnitGaugeBall::DescrViewField, FIELDS> m_fields;
            std::array<StaticBall, FIELDS> m_units, m_captions;
            StaticBall m_dbtp;
            std::array<MeterSection, SECTIONS> m_sections;
            StaticBall m_lines[3];
            ParamButton m_reset;
            std::array<StaticBall, 2> m_greyLines;
            int32_t m_unitId = -1, m_slidingId = -1, m_maxId = -1, m_unitType = -1, m_unitGroup = -1;
            std::array<ParamLink, 7> m_links;   // unit, sliding, max, source, the three sources' formats
        };

        DeviceMainGaugeAlgo();
        ~DeviceMainGaugeAlgo() override;
        bool Create(int32_t x, int32_t y, int32_t w, int32_t h, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Keeps the map and hands it to the statistics and the radar.
        void SetIdMap(const GaugeBase::GaugeIdMap& map);

        KestrelRadarView& Radar() { return m_radar; }
        StatsPanel& Stats() { return m_stats; }
        ButtonBall& PageTwoButton() { return m_page2; }
        ButtonBall& PageOneButton() { return m_page1; }
        bool WasShown() const { return m_shown; }

    private:
        void TellMainPage(int32_t page);

        KestrelRadarView m_radar;
        ButtonBall m_page2;
        StatsPanel m_stats;
        ButtonBall m_page1;
        bool m_shown = false;
    };

    // The role map of the main page's meter: M1's ids.
    static GaugeBase::GaugeIdMap MainMap();

    MeterViewPanel();
    ~MeterViewPanel() override;
    // The black panel and the editor over all of it.
    bool Create(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colorIndex, uint32_t flags, UiBall* parent);
    DeviceMainGaugeAlgo* Editor() { return m_editor.get(); }

private:
    std::unique_ptr<DeviceMainGaugeAlgo> m_editor;
};
