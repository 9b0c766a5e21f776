/*
 * Maps a channel of the input or output column to its label and that label's first parameter id.
 */
#include "device/avocet/AvocetChannelLabels.h"

int32_t AvocetChannelLabels::LabelIndex(int32_t column, int32_t channel)
{
    if ((column != INPUTS && column != OUTPUTS) || channel < 0 || channel >= 16)
        return -1;
    // Output 9 (channel 8) gives 8 + 8 + 8 = 24, so its first id is 620 + 4 * 24 = 716.
    return channel + (column == OUTPUTS ? 8 : 0) + (channel >= 8 ? 8 : 0);
}

int32_t AvocetChannelLabels::FirstParamId(int32_t column, int32_t channel, int32_t firstId)
{
    const int32_t label = LabelIndex(column, channel);
    return label < 0 ? -1 : firstId + IDS_PER_LABEL * label;
}
