#pragma once
// Checks the Kestrel's groups against the lines tools/kestrel_param_expect.py writes (its file
// comment has the line format): the lines after "G <name>" up to the next group.
#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrelgroups {

constexpr const char* SYSTEM_FILE = "kestrel_groups.expected";
// tools/kestrel_io_param_expect.py's lines: the input, dose, output, calibration and meter groups.
constexpr const char* IO_FILE = "kestrel_io_groups.expected";

// Calls visit(cells) for every line of `file` after "G <name>" up to the next group; the count.
inline size_t ForEachLine(const std::string& fileName, const std::string& name,
                          const std::function<void(const std::vector<std::string>&)>& visit)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/units/kestrel/" + fileName);
    EXPECT_TRUE(file.good());
    bool mine = false;
    size_t count = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> c = expectedgroups::Split(line);
        if (c.at(0) == "G") {
            mine = std::vector<std::string>(c.begin() + 1, c.end()) == expectedgroups::Split(name);
            continue;
        }
        if (!mine)
            continue;
        SCOPED_TRACE(line);
        ++count;
        visit(c);
    }
    return count;
}

// `make(board)` gives a fresh group for a B line ("-", "0" or "1"), and the group before any;
// `warning` names the range warning lines of a W line ("Class::GetIOParam", or "" for none). Q
// lines check a name and short name in a context, K lines a discrete flag, A lines a long value
// text.
inline size_t CheckGroupLines(const std::string& name,
                              const std::function<std::unique_ptr<ParamGroupBase>(const std::string&)>& make,
                              const std::string& warning, const std::string& fileName = SYSTEM_FILE)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/units/kestrel/" + fileName);
    EXPECT_TRUE(file.good());
    std::unique_ptr<ParamGroupBase> group;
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
            mine = std::vector<std::string>(c.begin() + 1, c.end()) == expectedgroups::Split(name);
            if (mine) {
                group = make("-");
                devices.Clear();
            }
            continue;
        }
        if (!mine)
            continue;
        SCOPED_TRACE(line);
        ++checked;
        if (c[0] == "B") {
            group = make(c.at(1));
            devices.Clear();
        } else if (c[0] == "P") {
            Param* param = group->GetParam(std::stoi(c.at(1)));
            if (!param) {
                ADD_FAILURE() << "no row";
                continue;
            }
            const char* rowName = group->GetParamName(devices.For("-", *group), param);
            EXPECT_EQ(std::string(rowName ? rowName : ""), c.size() > 2 ? c[2] : "");
        } else if (c[0] == "Q") {
            Param* param = group->GetParam(std::stoi(c.at(2)));
            if (!param) {
                ADD_FAILURE() << "no row";
                continue;
            }
            DeviceBaseBall* device = devices.For(c.at(1), *group);
            const char* rowName = group->GetParamName(device, param);
            const char* shortName = group->GetParamShortName(device, param);
            EXPECT_EQ(std::string(rowName ? rowName : ""), c.size() > 3 ? c[3] : "");
            EXPECT_EQ(std::string(shortName ? shortName : ""), c.size() > 4 ? c[4] : "");
        } else if (c[0] == "K") {
            Param* param = group->GetParam(std::stoi(c.at(1)));
            if (!param || !param->GetDef()) {
                ADD_FAILURE() << "no row";
                continue;
            }
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c.at(2)));
        } else if (c[0] == "A") {
            Param* param = group->GetParam(std::stoi(c.at(2)));
            if (!param) {
                ADD_FAILURE() << "no row";
                continue;
            }
            EXPECT_EQ(group->GetValueTextAlt(devices.For(c.at(1), *group), param, std::stoi(c.at(3))),
                      c.size() > 4 ? c[4] : "");
        } else if (c[0] == "W") {
            log.Clear();
            group->GetParamMin(devices.For("-", *group), std::stoi(c.at(1)));
            group->GetParamMax(devices.For("-", *group), std::stoi(c.at(1)));
            const size_t warns = c.at(2) == "1" ? 1u : 0u;
            EXPECT_EQ(log.CountExact(warning + "Min(): Warning: Returning 0. paramID: " + c[1]), warns);
            EXPECT_EQ(log.CountExact(warning + "Max(): Warning: Returning 0. paramID: " + c[1]), warns);
        } else if (!expectedgroups::CheckContextLine(c, *group, devices)) {
            ADD_FAILURE() << "unknown line";
        }
    }
    return checked;
}

}  // namespace kestrelgroups
