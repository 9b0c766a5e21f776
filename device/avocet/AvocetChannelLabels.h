#pragma once
#include <cstdint>

// Where the four-engine units keep their channel labels: 32 labels of four character parameters
// each from a family's first system id (the Heron's and Plover's 620, the Osprey's 502), inputs 1-8
// first, then outputs 1-8, inputs 9-16 and outputs 9-16.
class AvocetChannelLabels {
public:
    static constexpr int32_t FIRST_ID = 620;
    static constexpr int32_t IDS_PER_LABEL = 4;
    static constexpr int32_t LABELS = 32;
    enum : int32_t { INPUTS = 0, OUTPUTS = 1 };

    // The label of channel `channel` (from 0) of `column`; -1 outside 0..15 or the two columns.
    static int32_t LabelIndex(int32_t column, int32_t channel);
    // The label's first system id, the labels starting at `firstId`; -1 where LabelIndex is.
    static int32_t FirstParamId(int32_t column, int32_t channel, int32_t firstId = FIRST_ID);
};
