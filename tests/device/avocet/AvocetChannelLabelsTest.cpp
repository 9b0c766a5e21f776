/*
 * Checks how a column and channel map to a label index and to that label's first parameter id,
 * with -1 for both outside the table.
 */
#include "device/avocet/AvocetChannelLabels.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetChannelLabelsTestLocal {

TEST(AvocetChannelLabels, ChannelsAboveEightLiveAfterTheFirstThirtyTwoIds)
{
    using L = AvocetChannelLabels;
    // Labels run in blocks of eight: inputs 1-8, outputs 1-8, inputs 9-16, outputs 9-16. Each
    // takes four ids from 620 on, so output 9 is label 24 and id 620 + 4 * 24 = 716.
    const struct {
        const char* name;
        int32_t column, channel, label, firstId;
    } cases[] = {
        {"input 1", L::INPUTS, 0, 0, 620},   {"input 8", L::INPUTS, 7, 7, 648},
        {"output 1", L::OUTPUTS, 0, 8, 652}, {"output 8", L::OUTPUTS, 7, 15, 680},
        {"input 9", L::INPUTS, 8, 16, 684},  {"input 16", L::INPUTS, 15, 23, 712},
        {"output 9", L::OUTPUTS, 8, 24, 716}, {"output 16", L::OUTPUTS, 15, 31, 744},
        {"channel 17", L::INPUTS, 16, -1, -1}, {"negative channel", L::OUTPUTS, -1, -1, -1},
        {"third column", 2, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(L::LabelIndex(c.column, c.channel), c.label);
        EXPECT_EQ(L::FirstParamId(c.column, c.channel), c.firstId);
    }
}

}  // namespace AvocetChannelLabelsTestLocal
