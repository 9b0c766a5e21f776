#pragma once
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/multiband/MultibandEditorBase.h"
#include "device/multiband/MultibandEqPage.h"
#include "device/multiband/MultibandFaderRules.h"
#include "device/multiband/MultibandFiveBandPage.h"
#include "device/multiband/MultibandLimitPage.h"
#include "device/multiband/MultibandLoudnessPage.h"
#include "device/multiband/MultibandMainPage.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

// What one multiband dynamics editor on the kit's five pages holds of its own.
struct MultibandEditorRecord {
    AlgoFaderMap faders;
    std::span<const MultibandFaderRule> drops;   // ValidateFaderParam
    int32_t allBase;                             // the first "All" threshold
    MultibandLimitPage::Layout limit;
    bool loudnessMeasure;                        // the Loudn. page's measure field, else its two notes
    bool smallMeterLetters;                      // the channel mode relabels the small two-strip section
    // How the channel mode relabels the strip title and the channel letters.
    enum Relabel : uint8_t {
        RELABEL_ALL,         // title and letters by every mode 0..5
        RELABEL_STEREO_ONE,  // letters for modes 0, 1, 2 alone; the title stays "L ... R"
        RELABEL_MID_SIDE,    // letters for modes 0, 1, 2 alone; the title "M ... S" in mode 2, else "L ... R"
    };
    Relabel relabel;
    const char* algorithmName;                   // null: the device's name of the algorithm
    bool smallMeters;                            // the small two-strip section above the input/output levels
};

// A multiband dynamics editor on the kit: Main, Loudn., EQ, 5Band and Limit pages, the band-gain
// strip, limiter, input/output, small and gain-correction meters, its fader pages and sixteen
// fader sub-pages, and the relabelling by the channel mode (2). The record gives what differs
// between the editors. UI thread only.
class MultibandEditorBall : public MultibandEditorBase {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_LOUDNESS = 1001, TAB_EQ = 1002, TAB_FIVE_BAND = 1003, TAB_LIMIT = 1004 };
    static constexpr int32_t CHANNEL_MODE = 2;
    static constexpr int32_t XOVER_LO = 5;
    static constexpr int32_t EQ_BYPASS = 64;
    static constexpr int32_t EQ_LAST = 80;

    MultibandEditorBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const MultibandEditorRecord& record);
    ~MultibandEditorBall() override;

    bool Attach(UiBall* parent) override;
    // Sub-pages 0..4 follow the EQ page's channel and the bands' filter class; false when neither a
    // sub-page nor a page gives the fader a parameter.
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    void UpdateChannelMode() override;
    void UpdateBandGainStrip() override;
    void UpdateBandStripBars() override;

    FlipPageBall& Page(int32_t tab) override;
    MultibandLoudnessPage& LoudnessPage() { return m_loudness; }
    MultibandEqPage& EqPage() { return m_eq; }
    MultibandFiveBandPage& FiveBandPage() { return m_fiveBand; }
    MultibandLimitPage& LimitPage() { return m_limit; }
    MeterSection& Strip() { return m_strip; }
    MeterSection& Limiter() { return m_limiter; }
    MeterSection& InOut() { return m_inOut; }
    MeterSection& SmallMeters() { return m_small; }
    StaticBall& StripTitle() { return m_stripTitle; }
    UiBall& GainCorrection() { return m_correctionBox; }
    MeterSection& Correction() { return m_correction; }

protected:
    bool IsStripSender(const UiBall* sender) const override { return sender == &m_fiveBand || sender == &m_loudness; }
    // The 5Band tab keeps a compressor fader sub-page; the Loudn. tab shows the gain correction.
    bool KeepsSubPage(int32_t tab) const override { return tab == TAB_FIVE_BAND; }
    void TabShown(int32_t tab) override;
    int32_t Value(int32_t id);

private:
    const MultibandEditorRecord& m_record;
    PanelBall m_tabColumn;
    MultibandMainPage m_main;
    MultibandLoudnessPage m_loudness;
    MultibandEqPage m_eq;
    MultibandFiveBandPage m_fiveBand;
    MultibandLimitPage m_limit;
    StaticBall m_stripTitle;
    CenterScaleMeterSection m_strip;
    CenterScaleMeterSection m_inOut;
    MeterSection m_limiter;
    MeterSection m_small;
    UiBall m_correctionBox;
    MeterSection m_correction;
    std::array<ParamLink, 4> m_crossovers;
};
