#pragma once
#include "device/AlgoBall.h"
#include "device/AlgoTableBall.h"
#include "device/LinkQuestion.h"
#include "device/meters/MeterSection.h"
#include "device/multiband/EqSplitBands.h"
#include "device/multiband/MultibandEqView.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// The editor of the Ruby 5.1 equaliser (frame algorithm 9): the Main page (link and the channels'
// bypass and mute), the Levels page and one EQ page per channel group, input and output meters, two
// fader pages and five fader sub-pages that follow the EQ page's group. While the main channels are
// linked the Front and Surround pages are hidden and the Center page edits all three. UI thread only.
class AlgoRubyBall : public AlgoBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_LEVELS, TAB_FRONT, TAB_CENTER, TAB_SURROUND, TAB_LFE };
    static constexpr int32_t LINK_BUTTON = 1020;
    static constexpr const char* LINK_QUESTION =
        "If you choose to link the main channels,\nthe settings for the center channel will be\n"
        "copied to the front and surround channels.\n\nDo you wish to link the main channels?";

    // The name header, the link state with its button, and a bypass and a mute button per channel.
    class MainPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Latched exactly while the link parameter reads 1.
        void UpdateLinkButton();
        ButtonBall* LinkButton() { return m_linkButton; }
        ParamButton& Bypass(int column) { return m_buttons[static_cast<size_t>(2 * column)]; }
        ParamButton& Mute(int column) { return m_buttons[static_cast<size_t>(2 * column + 1)]; }

    private:
        PanelBall m_modes;
        StaticBall m_modesTitle;
        std::array<ParamButton, 12> m_buttons;   // bypass and mute of columns L, C, R, SL, SR, LFE
        ButtonBall* m_linkButton = nullptr;      // made by the page's table, owned by it
    };

    // The twelve channel levels.
    class LevelsPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
    };

    // One channel group's EQ: the band switches, the response view and the buttons that put the
    // group's frequencies, gains or filters on the faders (sub-pages 0 to 4).
    class EQBasePage : public FlipPageBall {
    public:
        static constexpr int32_t FIRST_BUTTON = 1000;

        EQBasePage();
        bool CreatePage(int32_t id, int32_t channelGroup, int32_t tabX, int32_t tabY, const UiRect& rect,
                        AlgoRubyBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Button 1000 + k latched exactly while the editor's fader sub-page is k.
        void UpdateButtons();

        int16_t ChannelGroup() const { return m_group; }
        StaticBall& Title() { return m_title; }
        MultibandEqView& View() { return m_view; }
        ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }
        ParamButton& BandSwitch(int b) { return m_bands[static_cast<size_t>(b)]; }
        // The faders of `editor`'s device to work out again after a filter change of group `g`:
        // all but those that show a filter of the editor's group.
        static uint32_t FilterChangeMask(AlgoBall* editor, int32_t g);
        // The band list of channel group g (0..3) from the reader's values.
        static EqBandList BuildBands(const EqSplitBands::Reader& read, int32_t g);

    private:
        PanelBall m_bandPanel;
        StaticBall m_title;
        std::array<ParamButton, 4> m_bands;
        std::array<ParamLink, 4> m_filterLinks;
        MultibandEqView m_view;
        PanelBall m_buttonPanel;
        std::array<ButtonBall, 5> m_buttons;
        int16_t m_group = 0;
    };

    AlgoRubyBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoRubyBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Hides the Front and Surround tabs while linked (leaving for the Center page when one of them
    // is shown) and retitles the Center page.
    void UpdateLinkState();
    void ShowPage(FlipPageBall& page);

    FlipPageBall& Page(int32_t tab);
    MainPage& Main() { return m_main; }
    EQBasePage& EqPage(int32_t channelGroup);
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }
    LinkQuestion& Question() { return m_question; }
    int32_t Value(int32_t id);

    int16_t m_EqGroup = -1;   // the channel group the EQ sub-pages show; set by the EQ pages

private:
    PanelBall m_tabColumn;
    MainPage m_main;
    LevelsPage m_levels;
    EQBasePage m_front;
    EQBasePage m_center;
    EQBasePage m_surround;
    EQBasePage m_lfe;
    MeterSection m_input;
    MeterSection m_output;
    LinkQuestion m_question;
};
