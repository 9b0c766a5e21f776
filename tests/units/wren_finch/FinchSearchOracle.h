#pragma once
// The Python reference of the Finch's category match (tests/sim/finch_search_oracle.py), asked
// for many (preset word, filter word) pairs in one run.
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace finchtest {

struct OracleVerdict {
    bool matches = false;   // both words valid and every group matches
    bool passes = false;    // the search lets the preset through
};

// One verdict per pair, in order; an empty result when the reference could not run.
inline std::vector<OracleVerdict> AskOracle(const std::vector<std::pair<uint32_t, uint32_t>>& pairs)
{
    testpaths::TempDir dir;
    const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
    {
        std::ofstream file(in);
        for (const auto& [preset, filter] : pairs) {
            char line[32];
            std::snprintf(line, sizeof line, "%08x %08x\n", preset, filter);
            file << line;
        }
    }
    const std::string oracle = (testpaths::SourceDir() / "tests/sim/finch_search_oracle.py").string();
    const std::string command = "/usr/bin/python3 '" + oracle + "' < '" + in + "' > '" + out + "'";
    std::vector<OracleVerdict> verdicts;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "the reference did not run: " << command;
        return verdicts;
    }
    std::ifstream replies(out);
    for (int m = 0, p = 0; replies >> m >> p;)
        verdicts.push_back({m != 0, p != 0});
    EXPECT_EQ(verdicts.size(), pairs.size());
    return verdicts;
}

}  // namespace finchtest
