#pragma once
// The lines of scape_table.expected (tools/scape_table.py) or another expected file of this folder
// of one kind, as the reverb tests read them.
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace scapeexpected {

// The fields of every line of kind `kind` of an expected file in this folder, the kind first.
inline std::vector<std::vector<std::string>> LinesIn(const char* name, const char* kind)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/reverb/" + name);
    EXPECT_TRUE(file.good());
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> c = expectedgroups::Split(line);
        if (!c.empty() && c[0] == kind)
            out.push_back(c);
    }
    return out;
}

// The lines of kind `kind` of scape_table.expected.
inline std::vector<std::vector<std::string>> Lines(const char* kind)
{
    return LinesIn("scape_table.expected", kind);
}

// The same lines read as numbers, the kind left out.
inline std::vector<std::vector<int32_t>> Numbers(const char* kind)
{
    std::vector<std::vector<int32_t>> out;
    for (const std::vector<std::string>& c : Lines(kind)) {
        std::vector<int32_t> n;
        for (size_t i = 1; i < c.size(); ++i)
            n.push_back(std::stoi(c[i]));
        out.push_back(n);
    }
    return out;
}

// A room's row: its Location Type value, its Master Decay maximum and its listening positions.
struct Room {
    int32_t value, decay, listening;
};
inline std::vector<Room> Rooms()
{
    std::vector<Room> out;
    for (const std::vector<int32_t>& n : Numbers("R"))
        if (n.size() == 3)
            out.push_back({n[0], n[1], n[2]});
    EXPECT_EQ(out.size(), 11u);
    return out;
}

}  // namespace scapeexpected
