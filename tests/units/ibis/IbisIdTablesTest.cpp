// The Ibis numbering through the id converter against the simulator's model of it
// (tests/sim/ibis_map.py): every id both ways, the unit's module order, its address bounds.
#include "units/ibis/IbisIdTables.h"

#include "tests/support/AvocetIdModelWalk.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace IbisIdTablesTestLocal {

namespace {

using Conv = AvocetIdConverter;

// Walks both id spaces, control and status, and lets the walk compare each line of the model's
// output with the converter.
TEST(IbisIdTables, EveryIdMapsToItselfAsThePythonModelSays)
{
    avocetmodel::WalkCounts counts;
    avocetmodel::WalkTables(ibis::kIdTables, "IbisSyncTask", "ibis_map.py", ibis::CONTROL_LAYOUTS, ibis::STATUS_LAYOUTS,
                            counts);
    // The floor on lines guards against a walk that read little or nothing and so found no
    // mismatch. Clamps and refusals are exact, so a change to the layouts that adds one shows up
    // here.
    EXPECT_GT(counts.lines, 2000);
    EXPECT_EQ(counts.clamps, 0);
    EXPECT_EQ(counts.refusals, 8);
}

TEST(IbisIdTables, ModulesFollowTheUnitsOrderAndRangesStayInOne)
{
    SysLogCapture log;
    const Conv converter(ibis::kIdTables, "IbisSyncTask");
    // Module numbers do not follow the ids: the scene (58 to 94) is module 3, system group 0 after
    // it (95 to 131) module 2. They are also counted per space, as the router and status meters 2
    // are both module 5. A range is refused once it leaves its module: 90 to 100 crosses from 94
    // to 95.
    const struct { const char* name; int32_t first, last; bool ok; int module; } cases[] = {
        { "system group 0 is module 2", 95, 131, true, 2 },
        { "the scene is module 3", 58, 94, true, 3 },
        { "the router", 183, 260, true, 5 },
        { "engine 3", 489, 602, true, 8 },
        { "status engine meters 2", 10197, 10224, true, 5 },
        { "the scene into system group 0", 90, 100, false, 0 },
        { "the router into engine 1", 250, 270, false, 0 },
        { "control into status", 820, 10000, false, 0 },
        { "past the status layout", 10360, 10370, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t a = 0, b = 0;
        int module = -1;
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_EQ(converter.ConvertRange(Conv::HOST2HELM, c.first, c.last, a, b, module, space), c.ok);
        // After a refusal the outputs are not looked at; in an accepted range both ends must come
        // back unchanged.
        if (c.ok) {
            EXPECT_EQ(a, c.first);
            EXPECT_EQ(b, c.last);
            EXPECT_EQ(module, c.module);
        }
    }
}

TEST(IbisIdTables, AddressesEndWithTheirTables)
{
    const Conv converter(ibis::kIdTables, "IbisSyncTask");
    // Each id takes four bytes: 820 * 4 = 3280, and (10369 - 10000) * 4 = 1476. The next word is
    // already refused, as is an address that is not a multiple of four.
    const struct { const char* name; uint32_t address; bool ok; int32_t id; Conv::Space space; } cases[] = {
        { "control id 0", 0x1000, true, 0, Conv::CONTROL },
        { "control id 820", 0x1000 + 3280, true, 820, Conv::CONTROL },
        { "one word past the control table", 0x1000 + 3284, false, 0, Conv::CONTROL },
        { "status id 10000", 0x20000, true, 10000, Conv::STATUS },
        { "status id 10369", 0x20000 + 1476, true, 10369, Conv::STATUS },
        { "one word past the status table", 0x20000 + 1480, false, 0, Conv::STATUS },
        { "off a word", 0x1002, false, 0, Conv::CONTROL },
        { "the Plover's status base", 0x2000, false, 0, Conv::STATUS },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t id = -1;
        // Starts as neither expected space, so the converter has to set it.
        Conv::Space space = Conv::ANY_SPACE;
        ASSERT_EQ(converter.AddressToHostId(c.address, id, space), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(space, c.space);
            // The way back must give the same address, which ties the two directions together at
            // both ends of each table.
            uint32_t back = 0;
            ASSERT_TRUE(converter.HostIdToAddress(id, space, back));
            EXPECT_EQ(back, c.address);
        }
    }
}

}  // namespace

}  // namespace IbisIdTablesTestLocal
