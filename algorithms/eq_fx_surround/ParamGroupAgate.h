#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Agate 3-D positioner (frame algorithm 21): the headphone model, the
// output limiter and seven levels. The headphone list steps in the order of its labels, not by
// value. Any thread for the range and list queries.
class ParamGroupAgate : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 21;
    enum Id : int32_t {
        HEADPHONES = 0, THRESHOLD = 1, RELEASE = 2, IN_LEFT = 3, IN_RIGHT = 4, IN_CENTER = 5, IN_SURROUND_LEFT = 6,
        IN_SURROUND_RIGHT = 7, OUT_LEFT = 8, OUT_RIGHT = 9,
    };
    static constexpr int32_t PARAM_COUNT = 10;
    static constexpr int32_t RELEASE_STEPS = 41;

    ParamGroupAgate(uint8_t type, uint8_t group);

    // The release as "%.0f ms" of its time; a value past the table as the number.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // The headphone list by its labels: a value without a label is its own index, an index past
    // the labels is value 0; every other id steps through its range.
    int32_t GetValueCount(int32_t id) override;
    int32_t ValueToIndex(int32_t id, int32_t value) override;
    int32_t IndexToValue(int32_t id, int32_t index) override;

    static std::span<const ParamRow> Rows();
    // Release times in ms, by value.
    static const int16_t RELEASE_MS[RELEASE_STEPS];
};
