#pragma once
#include "device/AlgoBall.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterSection.h"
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

// The editor of the Iolite multiband dynamics processor (frame algorithm 26): the five pages of
// the multiband kit, the band-gain strip, limiter, input/output and gain-correction meters, three
// fader pages and sixteen fader sub-pages, and the relabelling by the channel mode. UI thread only.
class AlgoIoliteBall : public AlgoBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_LOUDNESS = 1001, TAB_EQ = 1002, TAB_FIVE_BAND = 1003, TAB_LIMIT = 1004 };

    AlgoIoliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoIoliteBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Sub-pages 0..4 follow the EQ page's channel and the bands' filter class; false when neither a
    // sub-page nor a page gives the fader a parameter.
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    void ShowPage(FlipPageBall& page);
    void UpdateChannelMode();
    void UpdateBandGainStrip();
    void UpdateBandStripBars();

    FlipPageBall& Page(int32_t tab);
    MultibandEqPage& EqPage() { return m_eq; }
    MultibandFiveBandPage& FiveBandPage() { return m_fiveBand; }
    MeterSection& Strip() { return m_strip; }
    MeterSection& Limiter() { return m_limiter; }
    MeterSection& InOut() { return m_inOut; }
    MeterSection& SmallMeters() { return m_small; }
    StaticBall& StripTitle() { return m_stripTitle; }
    UiBall& GainCorrection() { return m_correctionBox; }

private:
    int32_t Value(int32_t id);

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
