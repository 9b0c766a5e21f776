// The Ruby group against ruby_param_group.expected, which tools/ruby_param_expect.py writes from the
// group's description (line format in tools/algo_param_expect.py).
#include "algorithms/eq_fx_surround/ParamGroupRuby.h"

#include "tests/algorithms/FrameEditorExpectations.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamGroupRubyTestLocal {

namespace {

TEST(RubyParamGroup, MatchesItsDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/algorithms/eq_fx_surround/ruby_param_group.expected");
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(expectedgroups::Split(line));
    ASSERT_GT(lines.size(), 2000u);
    EXPECT_EQ(frameexpect::CheckGroups(lines), std::vector<int32_t>{ParamGroupRuby::ALGORITHM});
}

}  // namespace

}  // namespace ParamGroupRubyTestLocal
