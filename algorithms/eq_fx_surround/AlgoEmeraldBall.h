#pragma once
#include "algorithms/eq_fx_surround/AlgoUpmixBall.h"
#include "algorithms/eq_fx_surround/UpmixContourView.h"
#include "device/meters/MeterStrip.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

// The editor of the Emerald up-converter (frame algorithm 41): Dolomite's editor on Emerald's ids,
// an Auto page for the automation and the additive conversion, 5.1 plus auxiliary input meters and
// a small indicator strip above the output meters. UI thread only.
class AlgoEmeraldBall : public AlgoUpmixBall {
public:
    using EqViewBall = UpmixContourView;
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_CENTER, TAB_SURROUND, TAB_DELAY, TAB_OUTPUT, TAB_AUTO };
    static constexpr int AUTO_PAGE = 5;
    static constexpr int32_t INDICATOR_METER_TYPE = 5;
    static constexpr uint8_t INDICATOR_METER_ID = 1;

    AlgoEmeraldBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoEmeraldBall() override;

    bool Attach(UiBall* parent) override;

    MeterStrip& Indicator() { return m_indicator; }

private:
    StaticBall m_indicatorLabel;
    MeterStrip m_indicator;
};
