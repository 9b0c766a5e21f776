#pragma once
// Checks one of the Ibis's groups against the lines tools/ibis_param_expect.py writes (its file
// comment has the line format): the lines after "G <name>" up to the next group.
#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ibisgroups {

// `warning` names the range warning lines of a W line ("Class::GetIOParamMin" and ...Max).
inline size_t CheckGroupLines(ParamGroupBase& group, const std::string& name, const std::string& warning)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/units/ibis/ibis_groups.expected");
    EXPECT_TRUE(file.good());
    expectedgroups::ContextDevices devices;
    SysLogCapture log;
    bool mine = false;
    size_t checked = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> c = expectedgroups::Split(line);
        if (c.at(0) == "G") {
            mine = c.at(1) == name;
            continue;
        }
        if (!mine)
            continue;
        SCOPED_TRACE(line);
        ++checked;
        if (c[0] == "P") {
            EXPECT_EQ(c.size(), 4u);
            Param* param = group.GetParam(std::stoi(c.at(1)));
            if (!param) {
                ADD_FAILURE() << "no row";
                continue;
            }
            EXPECT_EQ(group.GetParamName(devices.For("-", group), param), c.at(2));
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c.at(3)));
        } else if (c[0] == "W") {
            log.Clear();
            group.GetParamMin(devices.For("-", group), std::stoi(c.at(1)));
            group.GetParamMax(devices.For("-", group), std::stoi(c.at(1)));
            const size_t warns = c.at(2) == "1" ? 1u : 0u;
            EXPECT_EQ(log.CountExact(warning + "Min(): Warning: Returning 0. paramID: " + c[1]), warns);
            EXPECT_EQ(log.CountExact(warning + "Max(): Warning: Returning 0. paramID: " + c[1]), warns);
        } else if (!expectedgroups::CheckContextLine(c, group, devices)) {
            ADD_FAILURE() << "unknown line";
        }
    }
    return checked;
}

}  // namespace ibisgroups
