#pragma once
#include "device/multiband/MultibandCompRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

// Where a multiband dynamics group keeps the parameters its shared rules read.
struct MultibandGroupLayout {
    int32_t mode;                  // "Configuration": channel suffixes
    int32_t dxp;                   // the ratios read as steering while its value is dxpFrom or more
    int32_t dxpFrom;
    int32_t lookAhead;             // the delays 9 and 10 are shown with it, in the unit of delayUnit
    int32_t delayUnit;
    int32_t limitLink;             // while not 0 the limiter pairs lose their suffix
    int32_t limThresholdA;
    int32_t limThresholdB;
    int32_t softClipA;             // -1: none
    int32_t softClipB;
    bool thresholdOffAtMax;        // the limiter thresholds' top value reads "Off"
    bool loudnessTexts;            // 102 "Freeze Hold" in seconds, 104 "Avg. Rate" in dB/s
};

// The rules the multiband dynamics groups share: the crossovers 5 to 8 held between their
// neighbours, "Off" at 30 for the upper two, the delays shown with the look-ahead, the ratios
// named and shown by the DXP mode, the limiter pairs' suffixes and short names. A group gives its
// rows, its compressor block and where its switches are. Range queries any thread; names and
// texts UI thread only.
class MultibandDynamicsGroup : public ParamTableGroup {
public:
    static constexpr int32_t XOVER_LO = 5;
    static constexpr int32_t XOVER_HI = 8;
    static constexpr int32_t XOVER_OFF = 30;   // past the list: the upper crossovers' "Off"
    static constexpr int32_t DELAY_A = 9;
    static constexpr int32_t DELAY_B = 10;
    static constexpr int32_t FREEZE_HOLD = 102;
    static constexpr int32_t AVERAGE_RATE = 104;

    // The name suffix classes of the rows, by the configuration 0..5 (another keeps the plain name).
    enum SuffixClass : uint8_t {
        S_NONE, S_LEFT, S_RIGHT, S_DELAY_A, S_DELAY_B, S_CHANNEL_A, S_CHANNEL_B, S_EQ_A, S_EQ_B, S_TRIM_A,
        S_TRIM_B, S_FADER_A, S_FADER_B,
    };

    MultibandDynamicsGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                           const MultibandCompBlock& block, const MultibandGroupLayout& layout);

    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    bool IsRatio(int32_t id) const { return MultibandCompRows::IsRatio(m_block, id); }
    bool Steering(DeviceBaseBall* device) { return Value(device, m_layout.dxp) >= m_layout.dxpFrom; }

    static std::string Printed(const char* format, double value);
    // The look-ahead in ms of its parameter's value.
    static double LookAheadMs(int32_t v) { return v < 20 ? v / 10.0 : (v - 20) * 0.5 + 2.0; }

protected:
    // Each crossover lies between its neighbours' current values.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;
    int32_t Value(DeviceBaseBall* device, int32_t id);
    // Stable storage of the composed names, by (id, text).
    const char* Keep(int32_t id, std::string text);

private:
    bool IsLimiterPair(int32_t id) const;

    MultibandCompBlock m_block;
    MultibandGroupLayout m_layout;
    std::map<std::pair<int32_t, std::string>, std::string> m_names;
};
