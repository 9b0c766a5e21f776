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

    static constexpr int32_t DEFAULT_ALL_BASE = 124;

    MultibandCompPage();
    ~MultibandCompPage() override;

    // The first channel's "All" threshold id; gain, ratio, attack and release follow it, and the
    // second channel's set lies 5 above. Set before CreatePage.
    void SetAllBase(int32_t firstId) { m_allBase = firstId; }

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
    int32_t m_allBase = DEFAULT_ALL_BASE;
    MultibandPanel m_top;
    std::array<ButtonBall, 6> m_buttons;
    MultibandPanel m_bottom;
    std::array<ParamField, 7> m_fields;
    ParamButton m_dxp;
    StaticBall m_note1;
    StaticBall m_note2;
    ParamReader m_reader;
};
