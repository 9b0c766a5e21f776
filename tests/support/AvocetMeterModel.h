#pragma once
// Runs a script of meter arrivals, blocks, ballistic passes and `show` lines through one of the
// simulator's meter models (tests/sim/<family>_meters.py run) and reads back one row per `show`.
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace avocetmodel {

struct MeterRow {
    std::string line;
    int kind = 0;
    int index = 0;
    int32_t value = 0;
    int32_t hold = 0;
    uint32_t count = 0;
};

inline void RunMeterModel(const std::string& modelScript, const std::string& script, std::vector<MeterRow>& rows)
{
    testpaths::TempDir dir;
    const std::string in = dir.File("script.txt"), out = dir.File("model.txt");
    std::ofstream(in) << script;
    const std::string model = (testpaths::SourceDir() / ("tests/sim/" + modelScript)).string();
    ASSERT_EQ(std::system(("/usr/bin/python3 -B '" + model + "' run < '" + in + "' > '" + out + "'").c_str()), 0);
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);) {
        MeterRow row;
        row.line = line;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d value=%d hold=%d release=%*d hold_time=%*d flag_time=%*d count=%u",
                              &row.kind, &row.index, &row.value, &row.hold, &row.count), 5) << line;
        rows.push_back(row);
    }
}

// Runs the script through the model and holds a link's meters against each of its `shows` rows: the
// value, the change count and, for an index up to heldLast(kind), the hold at index + holdOffset(kind).
template <class Task, class HeldLast, class HoldOffset>
void ExpectMetersAsModel(Task& task, const std::string& modelScript, const std::string& script, size_t shows,
                         HeldLast heldLast, HoldOffset holdOffset)
{
    std::vector<MeterRow> rows;
    ASSERT_NO_FATAL_FAILURE(RunMeterModel(modelScript, script, rows));
    ASSERT_EQ(rows.size(), shows);
    for (const MeterRow& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(task.GetMeterValue(r.kind, r.index), r.value);
        EXPECT_EQ(task.GetMeterChangeCount(r.kind, r.index), r.count);
        if (r.index <= heldLast(r.kind))
            EXPECT_EQ(task.GetMeterValue(r.kind, r.index + holdOffset(r.kind)), r.hold);
    }
}

}  // namespace avocetmodel
