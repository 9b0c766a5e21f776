#pragma once
#include "device/AlgoBall.h"
#include "device/avocet/AvocetMeterColumn.h"
#include "device/avocet/AvocetRemoteOverrides.h"
#include "device/avocet/AvocetUpmixPlaces.h"
#include "device/loudness/DipperGraphPanel.h"
#include "device/loudness/DipperPageSet.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <array>
#include <cstdint>
#include <span>

class HeronBall;
class ParamField;

// The editor of a Heron engine (1 or 2) that runs the Hessonite: six tab pages ("Main", "Format",
// "Style", "Kyanite", "B'fly", "Limit"), the meter column, five fader pages, and the remote
// processing state's rules: fields the unit's GPI or SDI control forces give way to indicators,
// and faders on them are taken off or moved to the down-mix weights. Parameters are offsets from
// the engine's id base. UI thread only.
class DeviceAlgoHessoniteBall : public AlgoBall {
public:
    static constexpr int PAGES = 6;
    static constexpr int32_t FIRST_TAB_ID = 1000;
    static constexpr int MAIN = 0, FORMAT = 1, STYLE = 2, DIPPER = 3, GRAPH = 4, LIMIT = 5;
    static constexpr const char* TAB_TEXTS[PAGES] = {"Main", "Format", "Style", "Kyanite", "B'fly", "Limit"};
    static constexpr UiColor MARK_COLOR = THEME_BLUE;
    static constexpr uint8_t ENGINE_GENERAL = 9;
    static constexpr int32_t USER_FADER_OFFSET = 26;

    // A panel page built from panels by offset, refreshed when shown and when its links report.
    class PanelPage : public FlipPageBall {
    public:
        ~PanelPage() override;
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        virtual void Refresh() {}

    protected:
        // The page with its tab among the editor's, then its panels.
        bool CreateTab(DeviceAlgoHessoniteBall* editor, int page, const UiRect& rect, std::span<const PagePanel> panels);
        bool BuildPanels(DeviceAlgoHessoniteBall* editor, std::span<const PagePanel> panels, UiBall* into = nullptr);
        void Watch(Param* param);
        PanelBall* PanelAt(size_t k) { return k < m_panels.size() ? m_panels[k] : nullptr; }
        DeviceAlgoHessoniteBall* m_editor = nullptr;

    private:
        std::array<PanelBall*, 6> m_panels{};
        size_t m_panelCount = 0;
        std::array<ParamLink, 4> m_links;
    };

    class MainPage : public PanelPage {
    public:
        bool Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Refresh() override;
        StaticWarnIndicator& FormatIndicator() { return m_formatOff; }
        StaticWarnIndicator& LoudnessIndicator() { return m_loudnessOff; }

    private:
        EditTextBall m_name;
        StaticBall m_caption, m_algorithm;
        StaticWarnIndicator m_formatOff, m_loudnessOff;
        bool m_sdiWatched = false;
    };

    class FormatPage : public FlipPageBall {
    public:
        class SetupPage : public PanelPage {
        public:
            bool Create(DeviceAlgoHessoniteBall* editor, int index, FormatPage* set);
            void Refresh() override;
            StaticWarnIndicator& DetectIndicator() { return m_detect; }

        private:
            StaticWarnIndicator m_detect;
        };
        class OspreyPage : public PanelPage {
        public:
            static constexpr int32_t SELECT_ID = AvocetUpmixPlaces::SELECT_ID;
            bool Create(DeviceAlgoHessoniteBall* editor, int index, FormatPage* set);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void Refresh() override;
        };
        class WeightPage : public PanelPage {
        public:
            bool Create(DeviceAlgoHessoniteBall* editor, int index, FormatPage* set);
            void Refresh() override;
        };

        bool Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowSubPage(int k);
        SetupPage& Setup() { return m_setup; }
        OspreyPage& Osprey() { return m_osprey; }
        WeightPage& Weight() { return m_weight; }

    private:
        PanelBall m_tabColumn;
        SetupPage m_setup;
        OspreyPage m_osprey;
        WeightPage m_weight;
    };

    class StylePage : public PanelPage {
    public:
        bool Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect);
    };
    class LimitPage : public PanelPage {
    public:
        bool Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect);
    };
    class GraphPage : public FlipPageBall {
    public:
        bool Create(DeviceAlgoHessoniteBall* editor, const UiRect& rect);
        DipperGraphPanel& Panel() { return m_panel; }

    private:
        DipperGraphPanel m_panel;
    };
    // The "Kyanite" page: the shared set-up page with the Heron's forcing rule.
    class DipperPage : public DipperPageSet {
    public:
        explicit DipperPage(DeviceAlgoHessoniteBall* editor);
        Forced ReadForced() override;

    private:
        DeviceAlgoHessoniteBall* m_editor;
    };

    // Fader pages 1..4, offsets (-1: none).
    static const std::span<const FaderRow> kFaderPages;

    // The remote rules on their own, for the tables' tests: whether offset `offset` may sit on a
    // fader now (GPI state `gpi`, Target, Input Content); it may be moved (the weights) or become -1.
    // True when it changed.
    static bool ValidateOffset(int32_t& offset, int32_t gpi, int32_t engine, int32_t target, int32_t inputContent);
    // Whether Normalized Level may be edited for the GPI state and Input Content.
    static bool NormalizedLevelEnabled(int32_t gpi, int32_t engine, int32_t inputContent);
    // Whether a fader on `offset` is evaluated again when Target, Input Content or the GPI state change.
    static bool FollowsRemoteState(int32_t offset);

    explicit DeviceAlgoHessoniteBall(int32_t engine);
    ~DeviceAlgoHessoniteBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    void ShowPage(int k);
    int ShownPage() const { return m_shown; }
    AvocetRemoteOverrides GetRemoteOverrides();
    int32_t IdBase() const { return m_idBase; }
    int32_t Value(int32_t offset);
    int32_t SystemValue(int32_t id);
    uint8_t MeterModule() const { return m_module; }
    Param* ParamAt(int32_t offset);
    Param* SystemParam(int32_t id);

    MainPage& Main() { return m_main; }
    FormatPage& Format() { return m_format; }
    GraphPage& Graph() { return m_graph; }
    DipperPage& Dipper() { return m_dipper; }
    AvocetMeterColumn& Meters() { return m_meters; }
    FlipPageBall* PageAt(int k);

private:
    HeronBall* Heron();
    void ReevaluateFaders();

    int32_t m_idBase;
    uint8_t m_module;
    PanelBall m_tabColumn;
    MainPage m_main;
    FormatPage m_format;
    StylePage m_style;
    DipperPage m_dipper;
    GraphPage m_graph;
    LimitPage m_limit;
    AvocetMeterColumn m_meters;
    std::array<ParamLink, 3> m_links;   // Target, Input Content, the GPI state
    int m_shown = -1;
};
