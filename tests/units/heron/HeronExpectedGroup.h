#pragma once
// Checks a unit engine group against its expectation file (tools/hessonite_param_expect.py,
// tools/heron_engine_param_expect.py, tools/cobalt_param_expect.py,
// tools/kyanite_param_expect.py, tools/spinel_param_expect.py; line format there): G opens an
// engine's group, P, W, A, O (the row order) and the shared N, R, T, D lines check it.
#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace heronexpected {

// Reads `folder`/`file` (from the source root) with groups made by `make(engine)`; `warningClass`
// names the group in its range warnings. Answers the engines seen and the lines checked.
template <typename Group, typename Make>
void CheckFile(const std::string& file, const std::string& warningClass, Make make,
               const std::vector<int>& expectedEngines, size_t minimumLines,
               const std::string& folder = "tests/units/heron")
{
    std::ifstream in(testpaths::SourceDir().string() + "/" + folder + "/" + file);
    ASSERT_TRUE(in.good());
    std::unique_ptr<Group> group;
    expectedgroups::ContextDevices devices;
    SysLogCapture log;
    std::vector<int> engines;
    size_t checked = 0;
    std::string line;
    while (std::getline(in, line)) {
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        ASSERT_GE(c.size(), 2u);
        if (c[0] == "G") {
            group = make(std::stoi(c[1]));
            devices.Clear();
            engines.push_back(std::stoi(c[1]));
            EXPECT_EQ(group->Base(), std::stoi(c[2]));
            EXPECT_EQ(group->GetPresetType(), 3 + std::stoi(c[1]));
            EXPECT_EQ(group->GetGroup(), Group::GROUP);
            continue;
        }
        ASSERT_NE(group, nullptr);
        ++checked;
        if (c[0] == "P") {
            ASSERT_EQ(c.size(), 5u);
            Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(group->GetParamName(devices.For("-", *group), param), c[2]);
            EXPECT_EQ(group->GetParamShortName(devices.For("-", *group), param), c[3] == "-" ? c[2] : c[3]);
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[4]));
        } else if (c[0] == "W") {
            log.Clear();
            EXPECT_EQ(group->GetParamMin(nullptr, std::stoi(c[1])), 0);
            EXPECT_EQ(group->GetParamMax(nullptr, std::stoi(c[1])), 0);
            EXPECT_EQ(log.CountExact(warningClass + "::GetParamMin(): Warning: Returning 0. paramID: " + c[1]), 1u);
            EXPECT_EQ(log.CountExact(warningClass + "::GetParamMax(): Warning: Returning 0. paramID: " + c[1]), 1u);
        } else if (c[0] == "O") {
            std::vector<std::string> order{"O"};
            for (const ParamRow& row : group->GetRows())
                order.push_back(std::to_string(group->Base() + row.def.id));
            EXPECT_EQ(order, c);
        } else if (c[0] == "A") {
            ASSERT_GE(c.size(), 4u);
            Param* param = group->GetParam(std::stoi(c[2]));
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(group->GetValueTextAlt(devices.For(c[1], *group), param, std::stoi(c[3])),
                      c.size() > 4 ? c[4] : "");
        } else {
            ASSERT_TRUE(expectedgroups::CheckContextLine(c, *group, devices));
        }
    }
    EXPECT_EQ(engines, expectedEngines);
    EXPECT_GT(checked, minimumLines);
}

}  // namespace heronexpected
