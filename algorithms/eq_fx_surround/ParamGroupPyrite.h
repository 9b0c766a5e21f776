#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

// The parameters of the Pyrite noise reducer (frame algorithm 23): model, processing mode, link,
// the listen switches, the noise-print switches and loop points, and per channel the settings of
// the basic, multitype and multiband models (channel 2 = channel 1's id + 28). Names of the channel
// settings end in " L"/" R", or " M"/" S" in M/S mode, unless linked. UI thread for the names; any
// thread for the range queries.
class ParamGroupPyrite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 23;
    static constexpr int32_t PARAM_COUNT = 67;
    static constexpr int32_t CHANNEL_STEP = 28;
    enum Id : int32_t {
        MODEL = 0, MODE = 1, LINK = 2, LISTEN_REMOVED = 3, LISTEN_MS = 4, CAPTURE = 5, PLAY = 6,
        TRIM_START = 7, TRIM_END = 8, CALCULATE = 9, INPUT_1 = 10, CHANNEL_1_FIRST = 11, BAND_ON_1 = 21,
        LO_XOVER_1 = 24, HI_XOVER_1 = 25, CHANNEL_1_LAST = 37, INPUT_2 = 38, CHANNEL_2_FIRST = 39,
        LO_XOVER_2 = 52, HI_XOVER_2 = 53, CHANNEL_2_LAST = 65, STATUS = 66,
    };
    enum Status : int32_t { NO_PRINT = 0, RECORDING = 1, CALCULATING = 2, FAILED = 3, RUNNING = 4 };
    static constexpr int32_t XOVER_COUNT = 25;

    ParamGroupPyrite(uint8_t type, uint8_t group);

    // Ids 24, 25 ( " L"/" M") and 52, 53 (" R"/" S") while unlinked.
    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    // The channel settings while unlinked; the crossovers through their names.
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;
    // Input trims, maximum reductions and crossovers; the rest by the row.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    static std::span<const ParamRow> Rows();
    // 45 Hz .. 20 kHz by crossover value 0..24.
    static std::span<const int32_t> XoverHz();

protected:
    // A loop point or crossover is bounded by its partner's value.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;

private:
    const char* Keep(int32_t id, std::string text);
    // The " L"/" R"/" M"/" S" suffix of `id` now; empty when linked or without a device.
    std::string Suffix(DeviceBaseBall* device, int32_t id);

    std::map<std::pair<int32_t, std::string>, std::string> m_names;
};
