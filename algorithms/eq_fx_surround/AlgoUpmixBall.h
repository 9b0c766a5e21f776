#pragma once
#include "algorithms/eq_fx_surround/MuteSoloMatrix.h"
#include "algorithms/eq_fx_surround/UpmixContourView.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <span>

// A meter of an up-mixer's input or output section: label, meter id offset, gap before it.
struct UpmixMeter {
    const char* label;
    int32_t offset;
    int32_t spaceBefore;
};

// What tells the Dolomite editor from Emerald's: the table record (pages, fader map, channels),
// the id shift of everything from Dolomite's id 31 on, and the meter sections.
struct UpmixEditorRecord {
    AlgoEditorRecord table;
    int32_t shift = 0;
    const char* inputTitle = "Input";
    int32_t inputWidth = 120;
    std::span<const UpmixMeter> inputMeters;
    std::span<const UpmixMeter> outputMeters;
    int32_t meterWidth = 10;
    int32_t meterGap = 5;
    bool centreOutputs = true;
};

// The body the Dolomite and Emerald editors share: table pages, the contour views, band buttons
// choosing a fader sub-page on the Center and Surround pages (a band's gain fader follows its
// type: a notch's depth, nothing for a cut), the Focus and Decorr.Tone fields disabled while the
// decorrelation is Rotate or Dry, and the outputs' mute/solo matrix. UI thread only.
class AlgoUpmixBall : public AlgoTableBall {
public:
    static constexpr int MAIN_PAGE = 0, CENTER_PAGE = 1, SURROUND_PAGE = 2, DELAY_PAGE = 3, OUTPUT_PAGE = 4;
    static constexpr int BAND_BUTTONS = 5;   // "Freq", "Gain", "Type", "Lo", "Hi"
    static constexpr int32_t BAND_BUTTON_ID = 1000;
    static constexpr UiColor BYPASS_COLOR = THEME_AMBER;
    static constexpr int32_t SECONDARY_METER_OFFSET = 16;

    AlgoUpmixBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const UpmixEditorRecord& record);
    ~AlgoUpmixBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // With a band button chosen: the Center or Surround row of the sub-page table, a band's gain
    // replaced by its notch depth or by nothing for a cut; true in sub-page mode.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // 0 while the Center page is shown, 1 the Surround page, -1 otherwise.
    int GetActiveEqPage();
    // Nothing when page k is shown already; leaving an EQ page clears the fader sub-page.
    void ShowUpmixPage(int k);
    void UpdateBandButtons();
    void UpdateDecorrelation();

    int32_t Shifted(int32_t dolomiteId) const;
    int32_t Value(int32_t id);

    UpmixContourView& View(int eq) { return m_views[static_cast<size_t>(eq)]; }
    ButtonBall& BandButton(int eq, int k) { return m_bandButtons[static_cast<size_t>(eq * BAND_BUTTONS + k)]; }
    ParamButton& Bypass(int eq) { return m_bypass[static_cast<size_t>(eq)]; }
    MuteSoloMatrix& Matrix() { return m_matrix; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }

private:
    const UpmixEditorRecord& m_upmix;
    std::array<UpmixContourView, 2> m_views;
    std::array<PanelBall, 2> m_bandPanels;
    std::array<ButtonBall, 2 * BAND_BUTTONS> m_bandButtons;
    std::array<ParamButton, 2> m_bypass;
    std::array<ParamLink, 2 * UpmixIds::BAND_COUNT> m_typeLinks;   // owned by the editor
    ParamLink m_decorrelateLink;
    MuteSoloMatrix m_matrix;
    MeterSection m_input;
    MeterSection m_output;
};
