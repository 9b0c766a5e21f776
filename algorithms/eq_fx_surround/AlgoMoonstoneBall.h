#pragma once
#include "algorithms/eq_fx_surround/ChannelSelectorField.h"
#include "algorithms/eq_fx_surround/EqBandTextButton.h"
#include "algorithms/eq_fx_surround/EqCompareButton.h"
#include "algorithms/eq_fx_surround/EqFaderSetBall.h"
#include "algorithms/eq_fx_surround/EqGraphBall.h"
#include "device/AlgoBall.h"
#include "device/meters/MeterSection.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/ImageBuffer.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The editor of the Moonstone high-resolution six-channel equaliser (frame algorithm 32): the Main
// page (the three link groups, changed only while "Linking" is latched), the Eq page (the selected
// channel's small graph and band buttons, Reset, A/B and Mem), the Levels page with the twelve
// gains, a zoom view with the selected channel's large graph, a fader-set strip per channel and
// the channel selector that can take the sixth fader. It holds its twelve graphs by value, so it
// is made on the heap. UI thread only.
class AlgoMoonstoneBall : public AlgoBall {
public:
    static constexpr int32_t CHANNELS = 6;
    static constexpr int32_t BANDS = 5;
    static constexpr int32_t GROUPS = 3;
    enum Id : int32_t {
        TAB_MAIN = 1000, TAB_EQ = 1001, TAB_LEVELS = 1002, LINKING = 1003, ZOOM = 1004, SCALE = 1005,
        RESET = 1020, AB = 1021, MEM = 1022,
    };
    static constexpr int32_t BADGE_IMAGE = 217;
    static constexpr UiColor LINK_LIT_COLOR = THEME_AMBER;   // a channel's button in its own group

    using PresetB = EqCompareButton;
    using FaderSetBall = EqFaderSetBall;
    using ParamTextButton = EqBandTextButton;
    using LocalParamField = ChannelSelectorField;

    // The name header and the three link groups, each a row of six channel buttons.
    class MainPage : public FlipPageBall {
    public:
        bool CreatePage(const UiRect& rect, AlgoMoonstoneBall* editor);
        // Latches or releases "Linking": the channel buttons work only while it is latched.
        void ToggleLinking();
        ButtonBall& LinkingButton() { return m_linking; }
        ParamButton& LinkButton(int32_t group, int32_t channel)
        {
            return m_links[static_cast<size_t>((CHANNELS * group + channel) % (GROUPS * CHANNELS))];
        }

    private:
        EditTextBall m_nameBox;
        StaticBall m_badge;
        StaticBall m_algorithm;
        PanelBall m_panel;
        StaticBall m_title;
        ButtonBall m_linking;
        std::array<StaticBall, 2> m_hints;
        std::array<PanelBall, GROUPS> m_rows;
        std::array<StaticBall, GROUPS> m_rowLabels;
        std::array<ParamButton, GROUPS * CHANNELS> m_links;
    };

    // The six small graphs and thirty band buttons, of which the selected channel's show; Reset,
    // A/B and Mem.
    class EqBasePage : public FlipPageBall {
    public:
        EqBasePage();
        ~EqBasePage() override;
        bool CreatePage(const UiRect& rect, AlgoMoonstoneBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // The selected channel's graph and band buttons, and the caption of its channel or group.
        void UpdateChannelView();

        EqGraphBall& Graph(int32_t channel) { return m_graphs[static_cast<size_t>(channel % CHANNELS)]; }
        ParamTextButton& Band(int32_t channel, int32_t k)
        {
            return m_bands[static_cast<size_t>((BANDS * channel + k) % (BANDS * CHANNELS))];
        }
        PresetB& Compare() { return m_ab; }
        StaticBall& Caption() { return m_caption; }
        ButtonBall& ResetButton() { return m_reset; }
        ButtonBall& MemButton() { return m_mem; }
        ButtonBall& ScaleButton() { return m_scale; }

    private:
        PanelBall m_panel;
        StaticBall m_caption;
        std::array<StaticBall, 3> m_hints;
        std::array<EqGraphBall, CHANNELS> m_graphs;
        std::array<ParamTextButton, BANDS * CHANNELS> m_bands;
        std::array<ParamLink, 4 * BANDS * CHANNELS> m_bandLinks;
        ButtonBall m_reset;
        ButtonBall m_mem;
        ButtonBall m_scale;
        PresetB m_ab;
    };

    // The input and output gains of the six channels.
    class LevelPage : public FlipPageBall {
    public:
        bool CreatePage(const UiRect& rect, AlgoMoonstoneBall* editor);
        ParamField& Field(bool output, int32_t channel)
        {
            return m_fields[static_cast<size_t>((output ? CHANNELS : 0) + channel % CHANNELS)];
        }

    private:
        std::array<PanelBall, 2> m_panels;
        std::array<StaticBall, 2> m_titles;
        std::array<ParamField, 2 * CHANNELS> m_fields;
    };

    AlgoMoonstoneBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoMoonstoneBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Shows channel c, or the first channel of c's link group; the band choice moves with it.
    void SelectChannel(int32_t channel);
    // The thirty band gains to 0 dB.
    void ResetGains();

    MainPage& Main() { return m_main; }
    EqBasePage& Eq() { return m_eq; }
    LevelPage& Levels() { return m_levels; }
    EqGraphBall& LargeGraph(int32_t channel) { return m_large[static_cast<size_t>(channel % CHANNELS)]; }
    FaderSetBall& Strip(int32_t channel) { return m_strips[static_cast<size_t>(channel % CHANNELS)]; }
    LocalParamField& Selector() { return m_selector; }
    ButtonBall& ZoomButton() { return m_zoom; }
    ButtonBall& ScaleButton() { return m_scale; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }
    const ImageBuffer& Badge() const { return m_badge; }
    int32_t SelectedChannel() const { return m_channel; }
    int32_t CurrentPage() const { return m_page; }
    bool IsZoomed() const { return m_zoomed; }

private:
    void Send(int32_t id, int32_t value);
    void ShowPage(int32_t tab);
    void SetZoom(bool on);
    void HideStrips();
    // The selector and the fader pages when neither the Eq page nor the zoom view is shown.
    void LeaveBands();

    PanelBall m_tabColumn;
    MainPage m_main;
    EqBasePage m_eq;
    LevelPage m_levels;
    ButtonBall m_scale;
    MeterSection m_input;
    MeterSection m_output;
    std::array<EqGraphBall, CHANNELS> m_large;
    ButtonBall m_zoom;
    std::array<FaderSetBall, CHANNELS> m_strips;
    std::array<FaderRow, CHANNELS> m_subPages{};
    LocalParamField m_selector;
    std::array<ParamLink, CHANNELS> m_linkLinks;   // the channels' link groups
    ImageBuffer m_badge;
    int32_t m_page = TAB_MAIN;
    int32_t m_channel = 0;
    bool m_zoomed = false;
};
