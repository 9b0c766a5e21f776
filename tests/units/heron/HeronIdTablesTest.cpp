// The Heron's numberings through the id converter against the simulator's model of them
// (tests/sim/heron_map.py): every id both ways, within its space, for every pair of unit layouts.
#include "units/heron/HeronIdTables.h"

#include "tests/support/AvocetIdModelWalk.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace HeronIdTablesTestLocal {

namespace {

using Conv = AvocetIdConverter;

TEST(HeronIdTables, EveryIdConvertsAsThePythonModelSays)
{
    avocetmodel::WalkCounts counts;
    avocetmodel::WalkTables(heron::kIdTables, "HeronSyncTask", "heron_map.py", heron::CONTROL_LAYOUTS,
                            heron::STATUS_LAYOUTS, counts);
    // The lower bounds make a walk that compared too little fail, while the refusals must match
    // exactly, at 6 * 8 = 48.
    EXPECT_GT(counts.lines, 20000);
    EXPECT_GT(counts.clamps, 0);
    EXPECT_EQ(counts.refusals, 6 * 8);
}

TEST(HeronIdTables, ClampAndFailureLinesAreExact)
{
    SysLogCapture log;
    Conv converter(heron::kIdTables, "HeronSyncTask");
    // Layout 0 in both spaces is the old numbering. Its module 1 is shorter than the program's, so
    // an id from the missing tail is clamped to the module's last id, and the conversion still
    // succeeds.
    converter.SetHostLayouts(0, 0);
    int32_t out = 0;
    int module = 0;
    Conv::Space space = Conv::ANY_SPACE;
    // Program id 40 is in module 1 (11..57), which the old layout ends at 37.
    ASSERT_TRUE(converter.Convert(Conv::HELM2HOST, 40, out, module, space));
    EXPECT_EQ(out, 37);
    EXPECT_EQ(log.CountExact("HvMsgParamIdConvert Helm2Host control param: src:40 [11;57] dst:37 [11;37]"), 1u);
    // The call writes the space it found into this variable, so it goes back to ANY_SPACE before
    // each conversion instead of carrying the last answer in.
    space = Conv::ANY_SPACE;
    // Host id 760 is word 104 of the old status space, which begins at 656, while 2114 is word 114
    // counted from 2000. No single offset therefore converts the whole space.
    ASSERT_TRUE(converter.Convert(Conv::HOST2HELM, 760, out, module, space));
    EXPECT_EQ(space, Conv::STATUS);
    EXPECT_EQ(out, 2114);
    space = Conv::ANY_SPACE;
    EXPECT_FALSE(converter.Convert(Conv::HOST2HELM, 1785, out, module, space));
    EXPECT_EQ(log.CountExact("ERROR: HeronSyncTask::HvMsgParamIdConvert() failed Host2Helm param:1785"), 1u);
}

TEST(HeronIdTables, RangesAcrossModulesOrSpacesAreRefused)
{
    SysLogCapture log;
    Conv converter(heron::kIdTables, "HeronSyncTask");
    // Both ends must lie in one module of one space, in rising order. The first row moves 298 and
    // 415 alike by 20; ids 10 and 11 sit on either side of a module border, and 812 is one past
    // the last control id. In refused rows a, b and module are fillers that the loop does not
    // read.
    const struct { const char* name; int ch, sh; Conv::Direction dir; int32_t first, last; bool ok; int32_t a, b; int module; } cases[] = {
        { "inside engine 1, old layout", 0, 0, Conv::HOST2HELM, 298, 415, true, 318, 435, 7 },
        { "one module of the status space", 1, 2, Conv::HOST2HELM, 2000, 2022, true, 2000, 2022, 0 },
        { "two control modules", 1, 2, Conv::HOST2HELM, 10, 11, false, 0, 0, 0 },
        { "the same module number in both spaces", 1, 2, Conv::HELM2HOST, 11, 2030, false, 0, 0, 0 },
        { "reversed", 1, 2, Conv::HELM2HOST, 20, 12, false, 0, 0, 0 },
        { "an end outside", 1, 2, Conv::HELM2HOST, 800, 812, false, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        converter.SetHostLayouts(c.ch, c.sh);
        int32_t a = 0, b = 0;
        int module = -1;
        Conv::Space space = Conv::ANY_SPACE;
        EXPECT_EQ(converter.ConvertRange(c.dir, c.first, c.last, a, b, module, space), c.ok);
        if (c.ok) {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
            EXPECT_EQ(module, c.module);
        } else {
            // The log is cleared for each case, so this count covers one refusal, whose text
            // depends on the direction.
            EXPECT_EQ(log.Count(c.dir == Conv::HOST2HELM ? "HvMsgParamIdsHost2Helm failed moduleFirst: "
                                                         : "HvMsgParamIdsHelm2Host failed paramFirst: "), 1u);
        }
    }
}

TEST(HeronIdTables, AddressesBelongToOneSpaceAndOneWord)
{
    Conv converter(heron::kIdTables, "HeronSyncTask");
    // Words are four bytes apart, so status word 1776 lies at 0x3BC0 and has id 2000 + 1776 =
    // 3776. The refused rows' id and space are not compared.
    const struct { const char* name; int ch, sh; uint32_t address; bool ok; int32_t id; Conv::Space space; } cases[] = {
        { "first control word", 1, 2, 0x1000, true, 0, Conv::CONTROL },
        { "last control word", 1, 2, 0x1000 + 811 * 4, true, 811, Conv::CONTROL },
        { "past the control space", 1, 2, 0x1000 + 812 * 4, false, 0, Conv::CONTROL },
        { "off a word", 1, 2, 0x1002, false, 0, Conv::CONTROL },
        { "below both", 1, 2, 0xFFC, false, 0, Conv::CONTROL },
        { "first status word", 1, 2, 0x2000, true, 2000, Conv::STATUS },
        { "old status layout", 0, 0, 0x2000 + 4, true, 657, Conv::STATUS },
        { "old status over new control numbers", 1, 0, 0x2000 + 4, true, 657, Conv::STATUS },
        { "last status word", 1, 2, 0x2000 + 1776 * 4, true, 3776, Conv::STATUS },
        { "past the status space", 1, 2, 0x2000 + 1777 * 4, false, 0, Conv::CONTROL },
        { "the top of the address range", 1, 2, 0xFFFFFFFC, false, 0, Conv::CONTROL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter.SetHostLayouts(c.ch, c.sh);
        int32_t id = -1;
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_EQ(converter.AddressToHostId(c.address, id, space), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(space, c.space);
        uint32_t back = 0;
        // The way back needs the space too: under layouts 1 and 0, 657 is a status id but also
        // lies within the control ids, which run to 811.
        ASSERT_TRUE(converter.HostIdToAddress(id, space, back));
        EXPECT_EQ(back, c.address);
    }
}

}  // namespace

}  // namespace HeronIdTablesTestLocal
