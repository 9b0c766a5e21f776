#pragma once
#include "device/AlgoBall.h"
#include "device/AlgoSubPageSet.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

// What sets the two 5.1 dynamics editors (Larimar, Nephrite) apart within their common frame: the
// ids their Link, limiter and Output pages carry, the Main page's panels, the tab ids of the limiter
// and Output pages and the meter column's places (y counted up from the editor's bottom).
struct SurroundDynamicsRecord {
    AlgoFaderMap faders;
    std::span<const AlgoPanel> mainPanels;
    int32_t assignFirst;            // the six channel assignments: LF, RF, C, LFE, LS, RS
    int32_t feedFirst;              // side chain 1's Normal switch, then its three feeds; then 2 and 3
    const char* limitTitle;
    const char* fullTab;            // the full-range limiter's tab, first line
    const char* limitTabLine2;      // the second line of both limiter tabs
    int32_t softClip[2];            // full range, LFE
    int32_t fullLimiter[3];         // threshold, release, ceiling
    int32_t lfeLimiter[3];
    int32_t limitBypass;
    const char* bypassLine1;
    const char* limitBypassLine2;
    int32_t switchFirst;            // the six output switches, in meter order L, R, C, LFE, SL, SR
    int32_t trimFirst;
    int32_t outputFader;
    int32_t compare;
    int32_t compareLevel;
    int32_t limitTab;
    int32_t outputTab;
    int32_t limitLampsUp;           // the limiter lamps' y is H minus this
    int32_t clipLampsUp;
    int32_t outputType;             // the output levels' meter type
    int32_t outputUp;
    int32_t outputHeight;
};

// The frame of the 5.1 dynamics editors: the tab column, the Main page, the Link page with its
// Control and Feed sub-pages laid out as the 5.1 speakers, the limiter page (180 high) with its soft
// clip and two limiter sub-pages, the Output page with its Mute buttons, the meter column with
// seven inputs ("Xt" the external side chain) and the gain-reduction panel under the limiter page.
// The pages between Link and the limiter, the reduction meters and the fader sub-page rules are
// each editor's own. UI thread only.
class SurroundDynamicsBall : public AlgoBall {
public:
    static constexpr int32_t MAIN_TAB = 1000;
    static constexpr int32_t LINK_TAB = 1001;
    static constexpr int32_t FIRST_SUB_ID = 1000;   // sub-page tabs and fader-group buttons count up from it
    static constexpr int32_t PAGE_LEFT = 72;
    static constexpr int32_t PAGE_WIDTH = 350;
    static constexpr int32_t LIMIT_HEIGHT = 180;
    static constexpr int32_t METER_WIDTH = 150;
    static constexpr int32_t TAB_X = 14, TAB_Y = 8, TAB_STEP = 56;
    static constexpr UiColor LIT_COLOR = THEME_AMBER;
    static constexpr int MAX_TAB_PAGES = 6;

    // The Link page: side-chain assignment ("Control") and feed ("Feed") sub-pages.
    class LinkPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, SurroundDynamicsBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        AlgoSubPageSet& SubPages() { return m_subPages; }

    private:
        AlgoSubPageSet m_subPages;
    };

    // A row of buttons that put one group of parameters on the faders (fader sub-page k): a radio
    // group that the lit button switches off.
    class FaderGroupSubPage : public FlipPageBall {
    public:
        static constexpr int MAX_BUTTONS = 5;
        bool CreatePage(int32_t id, const char* tab, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* page,
                        const char* title, std::span<const char* const> words, std::span<const int32_t> xs);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateButtons();
        int ButtonCount() const { return m_count; }
        ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }

    private:
        PanelBall m_panel;
        StaticBall m_title;
        std::array<ButtonBall, MAX_BUTTONS> m_buttons;
        int m_count = 0;
    };

    // The soft clip and the two limiters, each a sub-page, and the limiter bypass.
    class LimitPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, SurroundDynamicsBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        AlgoSubPageSet& SubPages() { return m_subPages; }
        ParamButton& Bypass() { return m_bypass; }

    private:
        AlgoSubPageSet m_subPages;
        ParamButton m_bypass;
    };

    // Trims and Mute buttons in the 5.1 layout, the output fader and the compare switch and level.
    // A Mute button sends the inverse of its output switch and shows the switch as the device holds
    // it: lit while the output is off.
    class OutputPage : public FlipPageBall {
    public:
        static constexpr int32_t FIRST_MUTE = 1000;
        OutputPage();
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, SurroundDynamicsBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateMuteButtons();
        ButtonBall& Mute(int k) { return m_mutes[static_cast<size_t>(k)]; }

    private:
        // As the device holds the switch, or as given: lit while the output is off.
        void ShowMute(int k);
        void ShowMute(int k, bool off);
        int32_t SwitchId(int k) const;

        PanelBall m_trimPanel;
        StaticBall m_trimTitle;
        std::array<ParamField, 6> m_trims;
        std::array<ParamLink, 6> m_links;
        std::array<ButtonBall, 6> m_mutes;
        PanelBall m_outputPanel;
        ParamField m_fader;
        ParamButton m_compare;
        ParamField m_compareLevel;
        int32_t m_switchFirst = 0;
    };

    SurroundDynamicsBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const SurroundDynamicsRecord& record);
    ~SurroundDynamicsBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Shows one tab page; nothing when it is shown already.
    void ShowPage(FlipPageBall& page);
    const SurroundDynamicsRecord& Record() const { return m_record; }
    Param* OwnParam(int32_t id);

    AlgoTableBall::TablePage& MainPage() { return m_main; }
    LinkPage& Link() { return m_link; }
    LimitPage& Limit() { return m_limit; }
    OutputPage& Output() { return m_output; }
    UiBall& ReductionPanel() { return m_ReductionPanel; }
    MeterSection& InputMeters() { return m_inputs; }
    MeterSection& LimiterLamps() { return m_limitLamps; }
    MeterSection& SoftClipLamps() { return m_clipLamps; }
    MeterSection& OutputMeters() { return m_outputs; }

protected:
    // The pages between Link and the limiter, their tabs from TAB_Y + 2 * TAB_STEP down; each is
    // added with AddTabPage.
    virtual bool CreateMiddlePages(const UiRect& rect) = 0;
    // The reduction meters in m_ReductionPanel, made after every page.
    virtual bool CreateReductionMeters() = 0;
    // The id that fader sub-page `subPage` carries on `fader` where the table gives `id` (>= 0).
    virtual int32_t MoveSubPageId(int32_t id) = 0;
    void AddTabPage(FlipPageBall& page, bool middle);
    // A bypass switch at (x, 10) of a page: texts line1 / line2, lit in LIT_COLOR.
    bool CreateBypass(ParamButton& button, int32_t id, int32_t x, const char* line1, const char* line2, UiBall* page);

    UiBall m_ReductionPanel;

private:
    bool CreateMeterColumn();

    const SurroundDynamicsRecord& m_record;
    PanelBall m_tabColumn;
    AlgoTableBall::TablePage m_main;
    LinkPage m_link;
    LimitPage m_limit;
    OutputPage m_output;
    MeterSection m_inputs;
    MeterSection m_limitLamps;
    MeterSection m_clipLamps;
    MeterSection m_outputs;
    std::array<FlipPageBall*, MAX_TAB_PAGES> m_tabPages{};
    std::array<bool, MAX_TAB_PAGES> m_middle{};
    int m_tabPageCount = 0;
};
