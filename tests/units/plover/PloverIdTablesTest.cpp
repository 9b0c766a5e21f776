// The Plover's numberings through the id converter against the simulator's model of them
// (tests/sim/plover_map.py): every id both ways, within its space, in both status layouts.
#include "units/plover/PloverIdTables.h"

#include "tests/support/AvocetIdModelWalk.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace PloverIdTablesTestLocal {

namespace {

using Conv = AvocetIdConverter;

TEST(PloverIdTables, EveryIdConvertsAsThePythonModelSays)
{
    avocetmodel::WalkCounts counts;
    avocetmodel::WalkTables(plover::kIdTables, "PloverSyncTask", "plover_map.py", plover::CONTROL_LAYOUTS,
                            plover::STATUS_LAYOUTS, counts);
    EXPECT_GT(counts.lines, 5000);
    EXPECT_GT(counts.clamps, 0);   // the older status layout's shorter router
    EXPECT_GT(counts.refusals, 0);
}

// A program router id past the older layout's router goes to its last word, with the line; the same
// id of the newer layout is its own.
TEST(PloverIdTables, RouterIdsPastTheOlderLayoutClampWithTheirLine)
{
    SysLogCapture log;
    Conv converter(plover::kIdTables, "PloverSyncTask");
    const struct { const char* name; int statusLayout; int32_t id, unit; bool line; } cases[] = {
        {"older layout, past its router", 0, 2140, 2127, true},
        {"older layout, its last router word", 0, 2127, 2127, false},
        {"newer layout", 1, 2140, 2140, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        converter.SetHostLayouts(0, c.statusLayout);
        int32_t out = 0;
        int module = 0;
        Conv::Space space = Conv::STATUS;
        ASSERT_TRUE(converter.Convert(Conv::HELM2HOST, c.id, out, module, space));
        EXPECT_EQ(out, c.unit);
        EXPECT_EQ(log.CountExact("HvMsgParamIdConvert Helm2Host status param: src:2140 [2100;2143] dst:2140 [2100;2127]"),
                  c.line ? 1u : 0u)
            << log.All();
    }
}

}  // namespace

}  // namespace PloverIdTablesTestLocal
