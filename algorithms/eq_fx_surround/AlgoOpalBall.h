#pragma once
#include "device/AlgoTableBall.h"
#include "device/meters/GainReductionRow.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"

#include <array>
#include <cstdint>

// The editor of the Opal 8 x 8 matrix mixer (frame algorithm 44): the Setup, Input, Mix, Aux and
// Output pages, the Mix page first with a bit-transparency lamp beside each fader, input and
// output meters and the output limiter's gain-reduction row, shown with the Setup, Mix and Output
// pages. The frame's sample rate redraws the delay texts of the Input and Output pages and of the
// fader fields. UI thread only.
class AlgoOpalBall : public AlgoTableBall {
public:
    enum Tab : int32_t { TAB_SETUP = 1000, TAB_INPUT = 1001, TAB_MIX = 1002, TAB_AUX = 1003, TAB_OUTPUT = 1004 };
    enum PageIndex : int { SETUP = 0, INPUT = 1, MIX = 2, AUX = 3, OUTPUT = 4 };
    static constexpr int32_t SECONDARY_OFFSET = 16;

    AlgoOpalBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoOpalBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The map's entry, else the device's default; true in every case.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Shows page `k` unless it is shown already, with the gain-reduction row for Setup, Mix and Output.
    void ShowOpalPage(int k);

    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }
    GainReductionRow& Reduction() { return m_reduction; }
    // The editor's, the Input page's and the Output page's links to the frame's sample rate.
    const ParamLink& RateLink(int k) const { return m_rate[static_cast<size_t>(k % 3)]; }

private:
    MeterSection m_input;
    MeterSection m_output;
    GainReductionRow m_reduction;
    std::array<ParamLink, 3> m_rate;
};
