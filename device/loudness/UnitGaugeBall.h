#pragma once
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeEngineBlock.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/GaugeTruePeakSections.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/MainPage.h"
#include "device/loudness/PlrStatsPage.h"
#include "device/loudness/ReadoutRadarPage.h"
#include "device/loudness/SetupPage.h"
#include "device/loudness/UnitDescriptorFeed.h"
#include "device/loudness/UnitRadarView.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamLEDButton.h"

#include <array>
#include <cstdint>
#include <string>

// The loudness meter on a four-engine unit's meter engine (engine 3 or 4): Main, Setup, Stats and
// Radar pages on the loudness-meter kit, the true-peak sections and the unit's four engine blocks
// at the right, Reset and Pause under the tabs. Its meters are the engine's module (5 or 6) of the
// unit's meter store; the radar keeps its history in step with the unit. The families give the
// group number, their device ball's cover permission and how a long-term read-out shows "Off".
// UI thread only.
class UnitGaugeBall : public GaugeBase::AlgoGaugeBaseBall {
public:
    struct Family;
    static constexpr int PAGES = 4;
    static constexpr int32_t TAB_MAIN = 1000, TAB_SETUP = 1001, TAB_STATS = 1002, TAB_RADAR = 1003;
    static constexpr int ENGINES = 4;
    static constexpr int32_t LOCK = 2078, LOCKED = 2;       // the unit's clock lock, locked
    static constexpr int32_t REMOTE_LOCK = 2046, RESETTING = 2044;

    // The role map of meter engine 2 (engine 3, ids from 192) or 3 (engine 4, from 255).
    static GaugeBase::GaugeIdMap MapOf(int engine);
    // The measuring time: "--:--:--" unless the lock word reads 2 (locked).
    static std::string FormatGaugeTime(int32_t lock, uint32_t seconds);
    // The true-peak section TP Meters and Presets call for (-1: none) and whether the engine
    // blocks show.
    static int SectionFor(int32_t tpMeters, int32_t presets) { return GaugeBase::GaugeTruePeakSections::SectionFor(tpMeters, presets != 0); }

    // "E1", "E2", "M1", "M2", the algorithm the engine's editor runs and its preset name.
    class EngineBlock : public GaugeBase::GaugeEngineBlock {
    public:
        std::string Label() override;
        std::string AlgorithmLine() override;
        std::string PresetLine() override;

    protected:
        std::string FitPreset(const std::string& text, int32_t width, const Font* font) override;
    };

    // A statistics field on a meter of the engine's module.
    class DescrViewField : public GaugeBase::DescrViewField {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void SetMeter(int meter) { m_meter = meter; }
        int Meter() const { return m_meter; }
        // The measurement state's own number picks the display (see UnitDescriptorFeed::Feed).
        void SetOwnStates(bool on) { m_ownStates = on; }

    private:
        GaugeBase::UnitDescriptorFeed m_feed;
        int m_meter = -1;
        bool m_ownStates = false;
    };

    class MainPage : public GaugeBase::MainPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    };

    class SetupPage : public GaugeBase::SetupPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        ParamButton& PresetsButton() { return m_buttons[0]; }
    };

    class StatsPage : public PlrStatsPage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        DescrViewField& Field(int i) { return m_fields[i]; }

    private:
        void Refresh();
        // True when the lock's link was bound now.
        bool BindLock();
        int32_t Meter(int meter) const;

        DescrViewField m_fields[FIELDS];
        std::array<ParamLink, 5> m_links;   // unit, sliding, max, program id; the lock once shown
        uint32_t m_stamps[3] = {};          // meters 15, 10, 13
    };

    class RadarMeterPage : public ReadoutRadarPage {
    public:
        class RadarViewPanel : public GaugeBase::UnitRadarView {
        protected:
            std::string FormatTime(uint32_t seconds) override;
        };
        // A long-term read-out on the meter its descriptor selection names; "Off" blanks it or
        // keeps the meter before, as the family has it.
        class LongtermDescrViewPanel : public GaugeBase::LongtermDescrViewPanel {
        public:
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

            void UpdateTargetLevel() override;
            // The family whose rules the read-out follows where its editor is none of the units'
            // loudness editors (a meter shown outside its editor); not owned.
            void SetFamily(const Family* family) { m_family = family; }

        private:
            // The given family, else the editor's; null when there is neither.
            const Family* FamilyOf();

            GaugeBase::UnitDescriptorFeed m_feed;
            int32_t m_kept = -1;   // the selection "Off" keeps showing (families that keep it)
            const Family* m_family = nullptr;
        };

        RadarMeterPage() : ReadoutRadarPage(m_view, m_readouts[0], m_readouts[1]) {}
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        RadarViewPanel& View() { return m_view; }
        LongtermDescrViewPanel& Readout(int i) { return m_readouts[i]; }

    private:
        void Remember();

        RadarViewPanel m_view;
        LongtermDescrViewPanel m_readouts[2];
        int32_t m_reference = 0, m_resolution = 0;
    };

    // What differs between the families' meters; the fields after the first four default to the
    // four-engine units'.
    struct Family {
        uint8_t group;          // the loudness-meter group of the engine block
        bool offKeepsMeter;     // a long-term read-out on "Off" keeps the meter it showed (else blank)
        bool stereoInputs;      // channel group 0 is "L", "R" and TP Meters on shows the L/R strips
                                // (else the 5.1 names, and TP Meters picks 5.1 or stereo)
        bool skippedEmpty;      // radar positions a jump skips are drawn empty (else full)
        // The id bases of meter engines 2 and 3 (null: the four-engine units', 192 and 255) and
        // their role maps (null: MapOf).
        const int32_t* idBases = nullptr;
        GaugeBase::GaugeIdMap (*mapOf)(int engine) = nullptr;
        // The system words: the remote lock, the reset state and the clock lock.
        int32_t remoteLock = REMOTE_LOCK, resetting = RESETTING, lock = LOCK;
        // The measuring time of a lock word's value and seconds (null: FormatGaugeTime).
        std::string (*formatTime)(int32_t lock, uint32_t seconds) = nullptr;
        // The engine blocks and their true-peak sections at the right (else the family places its own).
        bool engineBlocks = true;
        bool programIdRow = true;     // the Stats page's "Program ID" row
        bool fixedFaderPage = true;   // a second fader page of fixed parameters
        bool offFirst = false;        // the descriptor selections count "Off" first (SelectionOfValue)
        bool ownStates = false;       // the measurement state's own number picks the display
        // Reset and Pause stand this far above the editor's bottom.
        int32_t resetRise = 120, pauseRise = 60;
        // The pages (bit k: page k, TAB_MAIN + k) over which the engine page keeps no GPI cover.
        uint8_t uncoveredPages = (1u << (TAB_STATS - TAB_MAIN)) | (1u << (TAB_RADAR - TAB_MAIN));
    };

    ~UnitGaugeBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    int32_t GetNameLastParamId() override { return m_NameFirstId + 7; }
    bool GetFaderParam(int fader, ParamAddress& address) override;
    void SetReset(bool on) override;
    bool IsResetting();
    // The measuring time as the family shows it under its clock lock.
    std::string FormatTime(uint32_t seconds);

    // Shows page 0..3 (Main, Setup, Stats, Radar) alone; nothing when it is shown already.
    void ShowPage(int k);
    int ShownPage() const { return m_shown; }
    // The sections and blocks TP Meters and Presets call for.
    virtual void RefreshMeters();
    // Reset and Pause by the reset state and the remote lock.
    void RefreshButtons();
    int32_t IdBase() const { return m_idBase; }
    int32_t SystemValue(int32_t id);
    const Family& GetFamily() const { return m_family; }
    // Asks the unit's link for `count` radar-history positions after position `first` of this
    // engine's module; false when the link cannot ask yet.
    virtual bool RequestRadarHistory(int32_t first, int32_t count);

    // Page 0..3 (Main, Setup, Stats, Radar) as the editor shows it; null outside.
    FlipPageBall* PageAt(int k);
    MainPage& Main() { return m_main; }
    SetupPage& Setup() { return m_setup; }
    StatsPage& Stats() { return m_stats; }
    RadarMeterPage& Radar() { return m_radar; }
    EngineBlock& Block(int i) { return m_blocks[i]; }
    GaugeBase::GaugeTruePeakSections& Sections() { return m_sections; }
    ParamLEDButton& ResetButton() { return m_reset; }

protected:
    // Meter engine 2 (engine 3) or 3 (engine 4).
    UnitGaugeBall(int32_t engine, const Family& family);
    // Tells the device ball whether the engine page may show its "Controlled by GPI" cover.
    virtual void AllowEnginePanel(bool allowed) = 0;
    // Creates the Main and Setup pages in `rect`; a family with pages of its own makes them here and
    // names them with UsePages.
    virtual bool CreateMainAndSetup(const UiRect& rect);
    void UsePages(FlipPageBall* main, FlipPageBall* setup);

private:
    void AllowSidePanel();
    // Whether the page shown lets the engine page keep its GPI cover (the family's uncoveredPages).
    bool CoverAllowedOnShownPage() const;

    Family m_family;
    int32_t m_idBase;
    GaugeBase::GaugeIdMap m_map;
    MainPage m_main;
    SetupPage m_setup;
    FlipPageBall* m_mainShown = &m_main;
    FlipPageBall* m_setupShown = &m_setup;
    StatsPage m_stats;
    RadarMeterPage m_radar;
    EngineBlock m_blocks[ENGINES];
    int32_t m_engineCount = ENGINES;
    GaugeBase::GaugeTruePeakSections m_sections;
    ParamLEDButton m_reset;
    std::array<ParamLink, 5> m_links;   // Reset, 2046, 2044, TP Meters, Presets
    uint32_t m_engineStamps[ENGINES] = {};
    int m_shown = -1;
};
