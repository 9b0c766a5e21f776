#pragma once
#include "algorithms/dynamics/JadeFaderRules.h"
#include "device/AlgoBall.h"
#include "device/AlgoTableBall.h"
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

// The editor of the Jade three-band dynamics (frame algorithm 6): Main, EQ, Norm., Exp., Comp. and
// Output pages, the meter column, the reduction panel under the pages, three fader pages and ten
// fader sub-pages that follow the visible dynamics page, the selected channels and the EQ filter
// types, and the relabelling by the input mode. UI thread only.
class AlgoJadeBall : public AlgoBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_EQ, TAB_NORM, TAB_EXP, TAB_COMP, TAB_OUTPUT };
    static constexpr int32_t ZOOM_BUTTON = 1006;
    static constexpr int32_t FIRST_BUTTON = 1000;   // of a row of five sub-page buttons
    static constexpr int32_t SWAP_BUTTON = 1005;

    // The name header, the input fields and the expander/compressor setup.
    class MainPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        ParamField* ModeField() const { return m_modeField; }

    private:
        ParamField* m_modeField = nullptr;   // made by the page's table, owned by the page
    };

    // The four-band equaliser of one or both channels: band switches, bypass, the response view and
    // the buttons that put the bands on the faders (sub-pages 0 to 4).
    class EQPage : public FlipPageBall {
    public:
        EQPage();
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoJadeBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Button words and Swap by the mode, and the band switches of the selected channel.
        void UpdateChannelLabels();
        void UpdateButtons();

        MultibandEqView& View() { return m_view; }
        ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }
        ParamButton& BandSwitch(int channel, int band) { return m_bands[static_cast<size_t>(4 * channel + band)]; }

    private:
        PanelBall m_bandPanel;
        ParamButton m_bypass;
        std::array<ParamButton, 8> m_bands;       // channel 1 Lo, Mid1, Mid2, Hi, then channel 2
        std::array<ParamLink, 8> m_filterLinks;   // the bands' filter types, in the same order
        PanelBall m_viewPanel;
        MultibandEqView m_view;
        PanelBall m_buttonPanel;
        std::array<ButtonBall, 6> m_buttons;      // Freq, Gain, Type, Lo, Hi, Swap
    };

    // The normaliser's trims and soft clip; 180 high, the reduction panel lies below it.
    class NormPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        // In Stereo the second trim follows the first and cannot be edited.
        void UpdateTrimLink();
        ParamField* SecondTrim() const { return m_secondTrim; }

    private:
        ParamField* m_secondTrim = nullptr;   // made by the page's table, owned by the page
    };

    // A dynamics page's fader-group sub-page: the buttons that put one row of the visible page's
    // channel on the faders (sub-pages 5 to 9), and Swap of that channel.
    class MeterSubPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* page, bool expander);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateLabels();
        void UpdateButtons();
        ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }

    private:
        PanelBall m_panel;
        StaticBall m_title;
        std::array<ButtonBall, 6> m_buttons;   // five fader groups, then Swap
        bool m_expander = true;
    };

    // One channel's fields of a dynamics page: three bands and the All column, five rows.
    class ChannelSubPage : public FlipPageBall {
    public:
        bool CreateFields(int32_t thresh, int32_t range, int32_t ratio, int32_t attack, int32_t release, int32_t all);
        ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }

    private:
        PanelBall m_panel;
        std::array<ParamField, 20> m_fields;
    };

    // The expander page, and with the flag off the compressor page.
    class ExpandPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoJadeBall* editor, bool expander);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // The reduction panel is shown exactly while the fader-group sub-page is.
        void UpdateMeterPanel();
        void UpdateChannelTabs();

        MeterSubPage& Groups() { return m_groups; }
        ChannelSubPage& Channel(int c) { return c == 0 ? m_first : m_second; }

    private:
        MeterSubPage m_groups;
        ChannelSubPage m_first;
        ChannelSubPage m_second;
        ParamButton m_bypass;
        bool m_expander = true;
    };
    using CompPage = ExpandPage;

    // Soft clip, full-range limiter and its bypass, trims and the output fader.
    class OutputPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);

    private:
        ParamButton m_bypass;
    };

    AlgoJadeBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoJadeBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    void ShowPage(FlipPageBall& page);
    void UpdateChannelMode();

    // The input mode 0..3 as its field shows it, and a value of the group as the device holds it.
    int32_t Mode();
    int32_t Value(int32_t id);
    // What the faders follow now, besides the page.
    JadeFaderState FaderState();

    FlipPageBall& Page(int32_t tab);
    MainPage& Main() { return m_main; }
    EQPage& Eq() { return m_eq; }
    NormPage& Norm() { return m_norm; }
    ExpandPage& Expander() { return m_expand; }
    CompPage& Compressor() { return m_comp; }
    UiBall& ReductionPanel() { return m_reductionPanel; }
    MeterSection& Reduction(int c) { return c == 0 ? m_reduction1 : m_reduction2; }
    MeterSection& NormLamps() { return m_normLamps; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& LimiterLamps() { return m_limitLamps; }
    MeterSection& SoftClipLamps() { return m_clipLamps; }
    MeterSection& OutputMeters() { return m_output; }
    ButtonBall& ZoomButton() { return m_zoom; }

    int32_t m_EqChannel = 0;    // 0 or 1: the channel of the EQ page and its fader sub-pages
    int32_t m_DynChannel = 0;   // 0 or 1: the channel of the dynamics fader sub-pages

private:
    PanelBall m_tabColumn;
    MainPage m_main;
    EQPage m_eq;
    NormPage m_norm;
    ExpandPage m_expand;
    CompPage m_comp;
    OutputPage m_outputPage;
    MeterSection m_input;
    MeterSection m_limitLamps;
    MeterSection m_clipLamps;
    MeterSection m_output;
    UiBall m_reductionPanel;
    MeterSection m_normLamps;
    StaticBall m_expCaption;
    StaticBall m_compCaption;
    MeterSection m_reduction1;
    MeterSection m_reduction2;
    ButtonBall m_zoom;
};
