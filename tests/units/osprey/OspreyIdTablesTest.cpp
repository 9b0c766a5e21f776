// The Osprey numberings through the id converter against the simulator's model of them
// (tests/sim/osprey_map.py): every id both ways in both numberings, ranges across modules, and the
// address window of each numbering.
#include "units/osprey/OspreyIdTables.h"

#include "tests/support/AvocetIdModelWalk.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace OspreyIdTablesTestLocal {

namespace {

using Conv = AvocetIdConverter;

// Runs the Osprey's tables through AvocetIdConverter, first id by id against the model, then as
// ranges, then as addresses. A converter is first told which numbering the unit uses for control
// and status, 0 or 1, and its answers depend on that setting. Conversions report success by their
// return value and hand back id, module and space through their arguments, which count only after
// a success.
TEST(OspreyIdTables, EveryIdConvertsAsThePythonModelSays)
{
    avocetmodel::WalkCounts counts;
    avocetmodel::WalkTables(osprey::kIdTables, "OspreySyncTask", "osprey_map.py", osprey::CONTROL_LAYOUTS,
                            osprey::STATUS_LAYOUTS, counts);
    // A floor and not an exact count: it fails if the model gives few lines or none, when a walk
    // without mismatches would prove nothing.
    EXPECT_GT(counts.lines, 4 * 1800);
    // Module 10 past 597 and the router's status items past 28 are held at their numbering 0 ends.
    EXPECT_GT(counts.clamps, 100);
    EXPECT_EQ(counts.refusals, 32);
}

TEST(OspreyIdTables, RangesStayInOneModuleAndTheClampNamesTheConvertedId)
{
    SysLogCapture log;
    Conv converter(osprey::kIdTables, "OspreySyncTask");
    converter.SetHostLayouts(0, 0);
    // A range moves as a whole by its module's distance: 621 to 661 becomes 2023 to 2063, both
    // 1402 higher. If it is too long for the other numbering its end is held, as 661 at 597. A
    // range that touches two modules is refused, since its halves could move by different
    // distances.
    const struct { const char* name; Conv::Direction direction; int32_t first, last; bool ok; int32_t a, b; int module; } cases[] = {
        { "numbering 0 status module 1 up", Conv::HOST2HELM, 621, 661, true, 2023, 2063, 1 },
        { "the router's 28 items", Conv::HOST2HELM, 688, 715, true, 2090, 2117, 3 },
        { "engine 2 status down", Conv::HELM2HOST, 2987, 3027, true, 1569, 1609, 7 },
        { "control texts down, clamped", Conv::HELM2HOST, 493, 661, true, 493, 597, 10 },
        { "the scene into the routing", Conv::HOST2HELM, 90, 100, false, 0, 0, 0 },
        { "status module 0 into 1", Conv::HELM2HOST, 2020, 2030, false, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t a = 0, b = 0;
        int module = -1;
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_EQ(converter.ConvertRange(c.direction, c.first, c.last, a, b, module, space), c.ok);
        if (c.ok) {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
            EXPECT_EQ(module, c.module);
        }
    }
    log.Clear();
    int32_t out = 0;
    int module = 0;
    Conv::Space space = Conv::CONTROL;
    // Id 600 has no place in numbering 0, yet the call succeeds with the last one, 597. The log
    // line keeps 600 as the converted id, so it shows what was held back.
    ASSERT_TRUE(converter.Convert(Conv::HELM2HOST, 600, out, module, space));
    EXPECT_EQ(out, 597);
    EXPECT_EQ(log.CountExact("HvMsgParamIdConvert Helm2Host control param: src:600 [493;661] dst:600 [493;597]"), 1u) << log.All();
    // The space is also an output, so it is set afresh before the next call.
    space = Conv::ANY_SPACE;
    EXPECT_FALSE(converter.Convert(Conv::HELM2HOST, 5000, out, module, space));
    EXPECT_EQ(log.CountExact("ERROR: OspreySyncTask::HvMsgParamIdConvert() failed Helm2Host param:5000"), 1u) << log.All();
}

TEST(OspreyIdTables, AddressesFollowTheUnitsNumbering)
{
    Conv converter(osprey::kIdTables, "OspreySyncTask");
    // Ids are four bytes apart. Control ends with 661 at offset 2644, so 2648 is the first address
    // outside; status ends with 3144 at 4576, so 4580 is outside. In numbering 0 the address
    // 0x2030 is 48 bytes in, 12 words, which gives 598 + 12 = 610.
    const struct { const char* name; int numbering; uint32_t address; bool ok; int32_t id; Conv::Space space; } cases[] = {
        { "control id 0", 1, 0x1000, true, 0, Conv::CONTROL },
        { "control id 661", 1, 0x1000 + 4 * 661, true, 661, Conv::CONTROL },
        { "past the control window", 1, 0x1000 + 2648, false, 0, Conv::CONTROL },
        { "status id 2000", 1, 0x2000, true, 2000, Conv::STATUS },
        { "status id 3144", 1, 0x2000 + 4 * 1144, true, 3144, Conv::STATUS },
        { "past the status window", 1, 0x2000 + 4580, false, 0, Conv::STATUS },
        { "numbering 0: status word 0 is 598", 0, 0x2000, true, 598, Conv::STATUS },
        { "numbering 0: status word 12", 0, 0x2030, true, 610, Conv::STATUS },
        { "numbering 0: control id 597", 0, 0x1000 + 4 * 597, true, 597, Conv::CONTROL },
        { "off a word", 1, 0x1002, false, 0, Conv::CONTROL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter.SetHostLayouts(c.numbering, c.numbering);
        int32_t id = -1;
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_EQ(converter.AddressToHostId(c.address, id, space), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(space, c.space);
            uint32_t back = 0;
            // The way back must give the same address, so the two directions cannot differ by an
            // offset unnoticed.
            ASSERT_TRUE(converter.HostIdToAddress(id, space, back));
            EXPECT_EQ(back, c.address);
        }
    }
}

}  // namespace

}  // namespace OspreyIdTablesTestLocal
