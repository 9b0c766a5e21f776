#pragma once
#include "algorithms/dynamics/JetSetupPage.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/multiband/MultibandEditorBase.h"
#include "device/multiband/MultibandEqPage.h"
#include "device/multiband/MultibandFiveBandPage.h"
#include "device/multiband/MultibandGainStrip.h"
#include "device/multiband/MultibandLimitPage.h"
#include "device/multiband/MultibandMainPage.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

// The editor of the Jet two-channel five-band dynamics processor (frame algorithm 38): Main,
// Setup, EQ (four bands a channel), 5Band and Limit pages on the multiband kit over Jet's ids, the
// band-gain strip, input/output levels, limiter and soft-clip lamps, four inputs and outputs, three
// fader pages and sixteen fader sub-pages, and the relabelling by the configuration (2). UI thread only.
class AlgoJetBall : public MultibandEditorBase {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_SETUP = 1001, TAB_EQ = 1002, TAB_FIVE_BAND = 1003, TAB_LIMIT = 1004 };

    AlgoJetBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoJetBall() override;

    bool Attach(UiBall* parent) override;
    // Sub-pages outside 5..14 follow the EQ page's channel and the bands' filter class.
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    void UpdateChannelMode() override;
    void UpdateBandGainStrip() override;
    void UpdateBandStripBars() override;

    // What the gain strip reads of Jet's group, and the EQ view's bands of channel A.
    static const MultibandGainStrip::Layout& StripLayout();
    static std::span<const MultibandEqView::CombinedBand> EqBands();

    FlipPageBall& Page(int32_t tab) override;
    MultibandMainPage& MainPage() { return m_main; }
    JetSetupPage& SetupPage() { return m_setup; }
    MultibandEqPage& EqPage() { return m_eq; }
    MultibandFiveBandPage& FiveBandPage() { return m_fiveBand; }
    MultibandLimitPage& LimitPage() { return m_limit; }
    MeterSection& Strip() { return m_strip; }
    MeterSection& InOut() { return m_inOut; }
    MeterSection& Limiter() { return m_limiter; }
    MeterSection& SoftClip() { return m_softClip; }
    StaticBall& StripTitle() { return m_stripTitle; }

protected:
    bool IsStripSender(const UiBall* sender) const override { return sender == &m_fiveBand || sender == &m_main; }

private:
    int32_t Value(int32_t id);

    PanelBall m_tabColumn;
    MultibandMainPage m_main;
    JetSetupPage m_setup;
    MultibandEqPage m_eq;
    MultibandFiveBandPage m_fiveBand;
    MultibandLimitPage m_limit;
    StaticBall m_stripTitle;
    CenterScaleMeterSection m_strip;
    CenterScaleMeterSection m_inOut;
    MeterSection m_limiter;
    MeterSection m_softClip;
    std::array<ParamLink, 4> m_crossovers;
};
