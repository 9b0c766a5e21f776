#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// One channel's compressor on the 5Band page (sub-page 1000 channel A, 1001 channel B): the "All"
// fields, the defeat and DXP controls, and six buttons choosing the editor's fader sub-pages 5 to
// 15. UI thread only.
class MultibandCompPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;
    static constexpr int32_t FIRST_SUB_ID = 1000;

    // Where a group keeps what the compressor pages show.
    struct Layout {
        int32_t bandsA;        // channel A's Lo threshold; five ids a band, ten bands
        int32_t allBase;       // channel A's "All" threshold; B's set lies 5 above
        int32_t defeat[2];     // the defeat threshold and ratio
        int32_t dxp;           // the compressor mode the ratios follow
        int32_t dxpButton;     // -1: no DXP button on the sub-page
        int32_t steerFrom;     // -1: the ratio button keeps its word; else it reads "Steer" from this mode on
        int32_t bypass;        // the compressor bypass on the 5Band page
        bool monoLetters;      // MultibandLabels::ChannelLetter
    };
    static constexpr Layout IOLITE_LAYOUT{14, 124, {118, 119}, 122, 122, -1, 13, false};

    MultibandCompPage();
    ~MultibandCompPage() override;

    // Set before CreatePage.
    void SetLayout(const Layout& layout) { m_layout = layout; }

    bool CreatePage(int32_t subId, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* fiveBandPage,
                    ParamGroupBase* group, ParamReader reader);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateChannelLabels();
    int32_t SubId() const { return m_subId; }
    ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }

private:
    int32_t FaderSubPage();
    void LightButtons();

    int32_t m_subId = FIRST_SUB_ID;
    Layout m_layout = IOLITE_LAYOUT;
    MultibandPanel m_top;
    std::array<ButtonBall, 6> m_buttons;
    MultibandPanel m_bottom;
    std::array<ParamField, 7> m_fields;
    ParamButton m_dxp;
    StaticBall m_note1;
    StaticBall m_note2;
    ParamReader m_reader;
};
