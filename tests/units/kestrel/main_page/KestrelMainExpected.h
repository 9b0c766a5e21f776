#pragma once
// kestrel_main.expected is written by tools/kestrel_main_expect.py, a numpy model of the main
// page's arithmetic from the unit's description: spot mapping (S), drags (D), the gauge for every
// dose step (G) and the level text (L), one case a line after its kind.
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace kestrelmainexpected {

// Calls check(rest) for every line of kind `kind`, the line's text in the failure trace; the count.
inline int ForEachCase(const std::string& kind, const std::function<void(std::istringstream&)>& check)
{
    std::ifstream in(testpaths::SourceDir().string() + "/tests/units/kestrel/kestrel_main.expected");
    EXPECT_TRUE(in.good());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string lineKind;
        w >> lineKind;
        if (lineKind != kind)
            continue;
        SCOPED_TRACE(line);
        check(w);
        ++count;
    }
    return count;
}

}  // namespace kestrelmainexpected
