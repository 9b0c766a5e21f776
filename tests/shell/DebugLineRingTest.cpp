/*
 * Checks the ring of 500 text rows behind a debug display: row 499 holds the newest line, and
 * adding one moves the others up until the oldest drops out. Lines may come from another thread,
 * and a flag tells the reader once that there is something new.
 */
#include "shell/DebugLineRing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace DebugLineRingTestLocal {

TEST(DebugLineRing, KeepsTheLast500LinesNewestAtTheBottom)
{
    DebugLineRing ring;
    EXPECT_EQ(ring.GetRow(499), "Application started");
    EXPECT_EQ(ring.GetRow(498), "");
    EXPECT_EQ(ring.GetRow(0), "");
    EXPECT_FALSE(ring.TakeNewLineFlag());

    // These 499 lines move the starting line from row 499 to row 0; one more pushes it out.
    for (int n = 1; n <= 499; ++n)
        ring.AddLine(("line " + std::to_string(n)).c_str());
    EXPECT_EQ(ring.GetRow(0), "Application started");
    EXPECT_EQ(ring.GetRow(499), "line 499");
    ring.AddLine("line 500");
    const struct { int row; const char* text; } rows[] = {
        {0, "line 1"}, {1, "line 2"}, {498, "line 499"}, {499, "line 500"}, {500, ""}, {-1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(ring.GetRow(r.row), r.text);
    }
    ring.AddLine(nullptr);
    EXPECT_EQ(ring.GetRow(499), "");
    EXPECT_EQ(ring.GetRow(0), "line 2");
}

TEST(DebugLineRing, ALineFromAnotherThreadRaisesTheFlagOnce)
{
    DebugLineRing ring;
    std::thread writer([&ring] {
        for (int n = 0; n < 1000; ++n)
            ring.AddLine("from the task");
    });
    // Reads while the writer runs; the rows are unpredictable here, so they are not compared.
    for (int n = 0; n < 1000; ++n)
        ring.GetRow(n % 500);
    writer.join();
    EXPECT_TRUE(ring.TakeNewLineFlag());
    EXPECT_FALSE(ring.TakeNewLineFlag());
    EXPECT_EQ(ring.GetRow(0), "from the task");
}

}  // namespace DebugLineRingTestLocal
