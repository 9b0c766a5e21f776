#pragma once
#include "algorithms/eq_fx_surround/SardLinkState.h"
#include "device/AlgoBall.h"
#include "device/AlgoSubPageSet.h"
#include "device/AlgoTableBall.h"
#include "device/eq/EqBandList.h"
#include "device/meters/MeterSection.h"
#include "device/multiband/MultibandEqView.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <functional>

// The editor of the Sard eight-channel equaliser (frame algorithm 27): the Main page (link mode,
// link switches, bypass switches), the Trim and EQ pages with a set of channel sub-pages for each
// link mode, input and output meters, four fader pages and five fader sub-pages that follow the EQ
// sub-page's channel. Everything the link mode and switches rename, hide or re-route is taken from
// SardLinkState by UpdateAll. UI thread only.
class AlgoSardBall : public AlgoBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_TRIM, TAB_EQ };

    // The name header, the link mode with the current mode's link buttons, and the bypass switches.
    class MainPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Update();

        ParamField& ModeField() { return m_mode; }
        // Column c (0..3) of mode m (0, 1).
        ParamButton& LinkButton(int c, int m) { return m_links[static_cast<size_t>(2 * c + (m == 0 ? 0 : 1))]; }
        ParamButton& BypassButton(int n) { return m_bypass[static_cast<size_t>(n)]; }
        bool IsLinkControl(const UiBall* ball) const;

    private:
        PanelBall m_setup;
        StaticBall m_setupTitle;
        ParamField m_mode;
        std::array<ParamButton, 8> m_links;
        PanelBall m_bypassPanel;
        StaticBall m_bypassTitle;
        std::array<ParamButton, 8> m_bypass;
    };

    // Levels and delays of a channel or pair, one sub-page per channel set entry.
    class TrimPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Update();

        AlgoSubPageSet& Set(int32_t set) { return m_sets[set == 0 ? 0 : 1]; }

    private:
        std::array<AlgoSubPageSet, 2> m_sets;
    };

    // The response view of a channel or pair and the buttons that put its bands on the faders.
    class EQChannelSubPage : public FlipPageBall {
    public:
        static constexpr int32_t FIRST_BUTTON = 1000;
        static constexpr int32_t SELECT_BUTTON = 1005;
        static constexpr int32_t VIEW_LINKS = 42;   // both channels' bands

        EQChannelSubPage();
        bool CreatePage(int32_t id, int32_t set, int32_t index, int32_t firstChannel, int32_t tabX, int32_t tabY,
                        const UiRect& rect, UiBall* parent, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateLabels();
        // Button 1000 + k latched exactly while the editor's fader sub-page is k.
        void UpdateButtons();

        int32_t FirstChannel() const { return m_first; }
        // The channel of the pair the buttons work on now.
        int32_t SelectedChannel() const { return m_first + m_view.GetSelectedChannel(); }
        MultibandEqView& View() { return m_view; }
        ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }

        // The combined filter value's class (0 bell, 1 notch, 2 shelf, 3 cut) and index within it.
        static int32_t SardFilterClass(int32_t filter);
        static int32_t SardFilterWidth(int32_t filter);
        // The four bands of `channel` from the reader's values.
        static EqBandList BuildBands(const std::function<int32_t(int32_t)>& read, int32_t channel);

    private:
        void ToggleSelected();
        std::array<int32_t, 8> FilterValues(AlgoBall* editor) const;

        PanelBall m_viewPanel;
        std::array<ParamLink, 8> m_filterLinks;   // both channels' filters
        // Their values when last heard of: a link switch marks them changed without changing them.
        std::array<int32_t, 8> m_filterValues{};
        MultibandEqView m_view;
        PanelBall m_buttonPanel;
        std::array<ButtonBall, 6> m_buttons;
        int32_t m_set = 0;
        int32_t m_index = 0;
        int32_t m_first = 0;
    };

    class EQPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Update();

        EQChannelSubPage& SubPage(int32_t set, int32_t index);
        // The shown sub-page of a set; -1 when none is.
        int32_t Shown(int32_t set);

    private:
        void Show(int32_t set, int32_t index);

        std::array<EQChannelSubPage, 9> m_pages;   // the four of "4 Stereo", then the five of "5.1, 7 & 8"
    };

    AlgoSardBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoSardBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    // Every page, tab, text and the routing pages' channel names after the link state.
    void UpdateAll();
    bool IsChannelLinked(int32_t channel);
    SardLinkState LinkState();

    MainPage& Main() { return m_main; }
    TrimPage& Trim() { return m_trim; }
    EQPage& Eq() { return m_eq; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }

    int16_t m_EqChannel = -1;   // the channel the EQ fader sub-pages show; set by the EQ sub-pages

private:
    void ShowPage(FlipPageBall& page);

    // The link state the pages were last brought to; a switch marks every parameter changed, so
    // each link control hears of it, and only the first one that sees a new state updates.
    SardLinkState m_applied;
    bool m_hasApplied = false;
    PanelBall m_tabColumn;
    MainPage m_main;
    TrimPage m_trim;
    EQPage m_eq;
    MeterSection m_input;
    MeterSection m_output;
};
