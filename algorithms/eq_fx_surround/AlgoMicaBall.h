#pragma once
#include "algorithms/eq_fx_surround/EqBandTextButton.h"
#include "algorithms/eq_fx_surround/EqCompareButton.h"
#include "algorithms/eq_fx_surround/EqFaderSetBall.h"
#include "algorithms/eq_fx_surround/EqGraphBall.h"
#include "device/AlgoBall.h"
#include "device/LinkQuestion.h"
#include "device/meters/MeterSection.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The editor of the Mica high-resolution stereo equaliser (frame algorithm 29): the Main page (gains,
// copy and the two links), the Eq page (a small graph, ten band buttons, Reset, A/B and Mem), a zoom
// view with the large graph, and the fader-set strip that puts two chosen bands on the faders.
// UI thread only.
class AlgoMicaBall : public AlgoBall {
public:
    enum Id : int32_t {
        TAB_MAIN = 1000, TAB_EQ = 1001, COPY_TO_RIGHT = 1002, COPY_TO_LEFT = 1003, RELATIVE = 1004, ABSOLUTE = 1005,
        ZOOM = 1006, SCALE = 1007, RESET = 1020, AB = 1021, MEM = 1022,
    };
    static constexpr const char* LINK_QUESTION =
        "If you choose to link the channels,\nthe settings for the left channel will be\ncopied to the right "
        "channels.\n\nDo you wish to link the channels?";
    static constexpr int32_t BADGE_IMAGE = 217;

    using PresetB = EqCompareButton;
    using FaderSetBall = EqFaderSetBall;

    using ParamTextButton = EqBandTextButton;

    // The name header, the four gains and the copy and link buttons.
    class MainPage : public FlipPageBall {
    public:
        bool CreatePage(const UiRect& rect, AlgoMicaBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateLinkView();
        // The copy and link buttons, COPY_TO_RIGHT .. ABSOLUTE.
        ButtonBall& Button(int32_t id) { return m_buttons[static_cast<size_t>(id - COPY_TO_RIGHT) & 3]; }
        // The gains 3, 25, 4, 26.
        ParamField& Field(int32_t k) { return m_fields[static_cast<size_t>(k) & 3]; }

    private:
        EditTextBall m_nameBox;
        StaticBall m_badge;
        StaticBall m_algorithm;
        PanelBall m_gains;
        StaticBall m_gainsTitle;
        std::array<ParamField, 4> m_fields;
        PanelBall m_links;
        StaticBall m_linksTitle;
        std::array<ButtonBall, 4> m_buttons;
    };

    // The small graph, the band buttons of one channel, Reset, A/B and Mem.
    class EqBasePage : public FlipPageBall {
    public:
        EqBasePage();
        ~EqBasePage() override;
        bool CreatePage(const UiRect& rect, AlgoMicaBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void SetChannel(int32_t channel);
        void UpdateChannelView();

        int32_t Channel() const { return m_channel; }
        EqGraphBall& Graph() { return m_graph; }
        PresetB& Compare() { return m_ab; }
        ParamTextButton& Band(int32_t channel, int32_t k) { return m_bands[static_cast<size_t>(5 * channel + k)]; }
        StaticBall& Caption() { return m_caption; }
        ButtonBall& ScaleButton() { return m_scale; }
        ButtonBall& ResetButton() { return m_reset; }
        ButtonBall& MemButton() { return m_mem; }

    private:
        PanelBall m_panel;
        StaticBall m_caption;
        std::array<StaticBall, 3> m_hints;
        std::array<ParamTextButton, 10> m_bands;
        std::array<ParamLink, 40> m_bandLinks;
        ButtonBall m_reset;
        ButtonBall m_mem;
        ButtonBall m_scale;
        PresetB m_ab;
        EqGraphBall m_graph;
        int32_t m_channel = 0;
    };

    AlgoMicaBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoMicaBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Both channels' band gains to 0 dB, with the relative link held off meanwhile.
    void ResetGains();
    // Channel settings 3..24 to 25..46 (or back), with the relative link held off meanwhile.
    void CopyChannel(bool toRight);

    MainPage& Main() { return m_main; }
    EqBasePage& Eq() { return m_eq; }
    EqGraphBall& LargeGraph() { return m_large; }
    FaderSetBall& Strip() { return m_strip; }
    ButtonBall& ZoomButton() { return m_zoom; }
    ButtonBall& ScaleButton() { return m_scale; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }
    LinkQuestion& Question() { return m_question; }
    const ImageBuffer& Badge() const { return m_badge; }
    bool IsZoomed() const { return m_zoomed; }
    int32_t CurrentPage() const { return m_page; }
    const FaderRow& SubPageRow(int32_t channel) const { return m_subPages[static_cast<size_t>(channel & 1)]; }

private:
    void Send(int32_t id, int32_t value);
    void ShowPage(int32_t tab);
    void SetZoom(bool on);
    void ShowStrip();
    void UpdateLinks();

    PanelBall m_tabColumn;
    MainPage m_main;
    EqBasePage m_eq;
    ButtonBall m_scale;
    MeterSection m_input;
    MeterSection m_output;
    LinkQuestion m_question;
    EqGraphBall m_large;
    ButtonBall m_zoom;
    int32_t m_page = TAB_MAIN;
    bool m_zoomed = false;
    FaderSetBall m_strip;
    std::array<FaderRow, 2> m_subPages{};
    std::array<ParamLink, 2> m_linkLinks;   // the relative and absolute links
    ImageBuffer m_badge;
};
