#pragma once
#include "device/AlgoBall.h"
#include "device/AlgoTableBall.h"
#include "device/LinkQuestion.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

// The editor of the Pyrite noise reducer (frame algorithm 23): the Main page (model, mode, input
// trims), the Model page (the selected model's settings per channel on sub-pages) and the Print page
// (capture, play, trim and calculate of the noise print), each with a status panel showing the
// engine's noise-print status and the listen switches; input and output meters. UI thread only.
class AlgoPyriteBall : public AlgoBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_MODEL, TAB_PRINT };

    // The status text and box colour of noise-print status `value` (UiTheme::NO_COLOR: the box's index).
    struct StatusLook {
        std::string text;
        UiColor color;
    };
    static StatusLook LookOf(int32_t value);

    // At a page's right edge: the noise-print status as coloured text, and the listen buttons
    // ("M/S" only in M/S mode).
    class StatusPanel : public PanelBall {
    public:
        StatusPanel();
        ~StatusPanel() override;
        bool Create(UiBall* page);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void RefreshStatus();
        void RefreshListen();

        StaticBall& ColorBox() { return m_colorBox; }
        StaticBall& StatusText() { return m_text; }
        ParamButton& ListenRemoved() { return m_removed; }
        ParamButton& ListenMidSide() { return m_midSide; }

    private:
        StaticBall m_caption;
        StaticBall m_frame;
        StaticBall m_colorBox;
        StaticBall m_text;
        StaticBall m_listenCaption;
        ParamButton m_removed;
        ParamButton m_midSide;
        ParamLink m_statusLink;
        ParamLink m_modeLink;
    };

    class MainPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        StatusPanel& Status() { return m_status; }

    private:
        StatusPanel m_status;
    };

    // Play on enables the loop points and hides Capture.
    class PrintPage : public AlgoTableBall::TablePage {
    public:
        static constexpr int32_t CAPTURE_BUTTON = 5;
        static constexpr int32_t PLAY_BUTTON = 6;
        static constexpr int32_t CALCULATE_BUTTON = 9;
        static constexpr int32_t TRIM_START_FIELD = 7;
        static constexpr int32_t TRIM_END_FIELD = 8;

        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void RefreshPlay();
        StatusPanel& Status() { return m_status; }
        // Null before the page is made.
        ParamButton* Button(int32_t widgetId);
        ParamField* TrimField(int32_t widgetId);

    private:
        ParamField m_model;
        StatusPanel m_status;
    };

    // The selected model's settings on sub-pages of their own, one per channel (and the crossover
    // page of the multiband model); the Link button asks before linking. Remembers per model the
    // sub-page shown last.
    class ModelPage : public FlipPageBall {
    public:
        enum SubPageId : int32_t {
            BASIC_1 = 1000, BASIC_2, MBAND_1, MBAND_2, MBAND_XOVER, MTYPE_1, MTYPE_2, SUB_PAGE_COUNT = 7
        };
        static constexpr int32_t LINK_BUTTON = 1007;
        static constexpr const char* LINK_QUESTION_MS =
            "If you choose to link, the settings\nfor the mid channel will be\ncopied to the side channel.\n\n"
            "Do you wish to link channels?";
        static constexpr const char* LINK_QUESTION_LR =
            "If you choose to link, the settings\nfor the left channel will be\ncopied to the right channel.\n\n"
            "Do you wish to link channels?";

        // One model's settings of one channel.
        class ChannelPage : public FlipPageBall {
        public:
            bool Create(int32_t model, int32_t channel);
            // The model text and the suffix for mode, link and channel.
            void SetTitle(int32_t channel);
            StaticBall& Title() { return m_title; }
            ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }

        private:
            PanelBall m_panel;
            StaticBall m_title;
            std::array<StaticBall, 3> m_bandCaptions;
            std::array<ParamField, 12> m_fields;
            int32_t m_model = 0;
        };

        // The crossovers and band switches of both channels; channel 2's row hides while linked.
        class MBandXOverPage : public FlipPageBall {
        public:
            bool Create();
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void Refresh();
            ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }
            ParamButton& BandSwitch(int channel, int band) { return m_bands[static_cast<size_t>(3 * channel + band)]; }

        private:
            PanelBall m_panel;
            StaticBall m_title;
            std::array<ParamField, 4> m_fields;   // 24, 25, 52, 53
            std::array<ParamButton, 6> m_bands;   // 21..23, 49..51
        };

        ModelPage();
        ~ModelPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Refresh();

        // By sub-page id 1000..1006.
        FlipPageBall& SubPage(int32_t id);
        ChannelPage& Channel(int32_t model, int32_t channel) { return m_channels[static_cast<size_t>(2 * model + channel)]; }
        MBandXOverPage& XOver() { return m_xover; }
        ButtonBall& LinkButton() { return m_link; }
        LinkQuestion& Question() { return m_question; }
        StatusPanel& Status() { return m_status; }
        int32_t Remembered(int32_t model) const { return m_remembered[static_cast<size_t>(model)]; }

    private:
        int32_t Value(int32_t id);

        ParamField m_model;
        StatusPanel m_status;
        std::array<ChannelPage, 6> m_channels;   // basic, multiband, multitype; channel 1 then 2
        MBandXOverPage m_xover;
        ButtonBall m_link;
        ParamLink m_linkLink;
        ParamLink m_modeLink;
        LinkQuestion m_question;
        std::array<int32_t, 3> m_remembered{BASIC_1, MBAND_1, MTYPE_1};
    };

    AlgoPyriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoPyriteBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    void ShowPage(FlipPageBall& page);
    MainPage& Main() { return m_main; }
    ModelPage& Model() { return m_model; }
    PrintPage& Print() { return m_print; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }

private:
    PanelBall m_tabColumn;
    MainPage m_main;
    ModelPage m_model;
    PrintPage m_print;
    MeterSection m_input;
    MeterSection m_output;
};
