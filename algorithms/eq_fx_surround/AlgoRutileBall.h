#pragma once
#include "device/AlgoBall.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/PositionViewBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The editor of the Rutile 5.1 panner (frame algorithm 20): the Main page with the selected
// source's settings, the View page with the position square, eight source-select buttons, Fader
// Link and Solo, input and output meters, eight fader pages (one per source) and one fader
// sub-page that follows the selected source. While shown it hands the selected source's X and Y
// to the controller's joystick; selecting, showing and hiding release the joystick's grab, and
// while hidden the joystick moves nothing. UI thread only.
class AlgoRutileBall : public AlgoBall {
public:
    enum Id : int32_t { TAB_MAIN = 1000, TAB_VIEW = 1001, FADER_LINK = 1002 };
    static constexpr int SOURCES = 8;

    // The settings of the selected source: one sub-page per source, only the selected one shown.
    class MainPage : public AlgoTableBall::TablePage {
    public:
        // The title and the eight fields of one source.
        class SourceSubPage : public PanelBall {
        public:
            bool Create(int32_t source, UiBall* parent);
            ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }

        private:
            StaticBall m_title;
            std::array<ParamField, 8> m_fields;
        };

        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        // Shows exactly the selected source's sub-page; the selection.
        int32_t ShowSelectedSource();
        SourceSubPage& Source(int s) { return m_sources[static_cast<size_t>(s)]; }

    private:
        std::array<SourceSubPage, SOURCES> m_sources;
    };

    class ViewPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        PositionViewBall& View() { return m_view; }

    private:
        PositionViewBall m_view;
    };

    // A source-select button: a press that selects another source releases the joystick's grab first.
    class SelectButton : public ParamButton {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    };

    AlgoRutileBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoRutileBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Sub-page 0 answers for every fader, a -1 entry too: id -1 of the editor's own group.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Fader Link latched exactly while the selected source's sub-page is on the faders.
    void UpdateFaderLinkButton();
    // Shows the selected source's settings and hands its X and Y to the joystick.
    void FollowSelectedSource();

    MainPage& Main() { return m_main; }
    ViewPage& View() { return m_view; }
    ButtonBall& FaderLink() { return m_faderLink; }
    ParamButton& Solo() { return m_solo; }
    SelectButton& Select(int k) { return m_select[static_cast<size_t>(k)]; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }

private:
    PanelBall m_tabColumn;
    MainPage m_main;
    ViewPage m_view;
    PanelBall m_selectPanel;
    PanelBall m_linkPanel;
    ButtonBall m_faderLink;
    ParamButton m_solo;
    std::array<SelectButton, SOURCES> m_select;
    ParamLink m_selection;   // owned by select button 0, which passes its changes up
    MeterSection m_input;
    MeterSection m_output;
};
