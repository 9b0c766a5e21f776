#pragma once
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MalachiteInMeterSection.h"
#include "device/meters/MalachiteOutMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/multiband/MultibandEditorBase.h"
#include "device/multiband/MultibandEqPage.h"
#include "device/multiband/MultibandFiveBandPage.h"
#include "device/multiband/MultibandLimitPage.h"
#include "device/multiband/MultibandLoudnessPage.h"
#include "device/multiband/MultibandMainPage.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The editor of the Malachite down-mix and loudness processor (frame algorithm 47): the five
// pages of the multiband kit (the Main page with a "Mix Down" panel), the band-gain strip, the
// 5.1 input and stereo output meters, limiter and gain-correction meters, three fader pages and
// sixteen fader sub-tables, and the relabelling by the configuration. UI thread only.
class AlgoMalachiteBall : public MultibandEditorBase {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_LOUDNESS = 1001, TAB_EQ = 1002, TAB_FIVE_BAND = 1003, TAB_LIMIT = 1004 };

    AlgoMalachiteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoMalachiteBall() override;

    bool Attach(UiBall* parent) override;
    // Sub-tables 0..4 and 15 follow the EQ page's channel and the bands' filter class; false when
    // neither a sub-table nor a page gives the fader a parameter.
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    void UpdateChannelMode() override;
    void UpdateBandGainStrip() override;
    void UpdateBandStripBars() override;

    // The class of an EQ filter-type value (0 parametric, 1 notch, 2 shelving, 3 cut) and its index
    // within the class.
    static int32_t MalachiteFilterClass(int32_t filter);
    static int32_t MalachiteFilterIndex(int32_t filter);

    FlipPageBall& Page(int32_t tab) override;
    MultibandMainPage& MainPage() { return m_main; }
    MultibandLoudnessPage& LoudnessPage() { return m_loudness; }
    MultibandEqPage& EqPage() { return m_eq; }
    MultibandFiveBandPage& FiveBandPage() { return m_fiveBand; }
    MultibandLimitPage& LimitPage() { return m_limit; }
    MeterSection& BandGains() { return m_bandGains; }
    StaticBall& BandGainCaption() { return m_bandGainCaption; }
    MeterSection& Limiter() { return m_limiter; }
    MeterSection& Inputs() { return m_input; }
    MeterSection& Outputs() { return m_output; }
    MeterSection& StereoReduction() { return m_reduction; }
    UiBall& Correction() { return m_correctionBox; }

protected:
    bool IsStripSender(const UiBall* sender) const override { return sender == &m_fiveBand || sender == &m_loudness; }
    // The 5Band tab keeps a compressor fader sub-table; the Loudn. tab shows the gain correction.
    bool KeepsSubPage(int32_t tab) const override { return tab == TAB_FIVE_BAND; }
    void TabShown(int32_t tab) override;

private:
    int32_t Value(int32_t id);

    PanelBall m_tabColumn;
    MultibandMainPage m_main;
    MultibandLoudnessPage m_loudness;
    MultibandEqPage m_eq;
    MultibandFiveBandPage m_fiveBand;
    MultibandLimitPage m_limit;
    StaticBall m_bandGainCaption;
    CenterScaleMeterSection m_bandGains;
    MalachiteInMeterSection m_input;
    MalachiteOutMeterSection m_output;
    MeterSection m_limiter;
    MeterSection m_reduction;
    UiBall m_correctionBox;
    MeterSection m_correction;
    std::array<ParamLink, 4> m_crossovers;
};
