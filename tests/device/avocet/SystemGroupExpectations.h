/*
 * Reads an expectation file row by row and drives a group of the template's type through it. A B
 * row builds a new group for one board, and the rows after it are checked against that group until
 * the next B row, so the order of rows matters. Devices are made per context on first use and kept
 * for the rest of the board. At the end the sequence of boards and the number of counted rows are
 * checked too.
 */
#pragma once
// Checks a four-engine unit's system group against the expectation file its family's script
// writes (tools/heron_param_expect.py has the line format): every row, range, minimum warning,
// dependant and value text, per board.
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace systemgroups {

// A device whose system values are set by id and whose current scene (eight scene characters from
// `nameFirst`, 79 on the Heron and Plover) is `scene`.
class SceneDevice : public devtest::TestDevice {
public:
    explicit SceneDevice(const char* name, int32_t nameFirst = 79) : m_scene(name), m_nameFirst(nameFirst) {}
    // Only the exact range of eight matches, 79 to 86 by default; a part of it, or another type or
    // group, gives an empty string.
    std::string GetParamString(uint8_t type, uint8_t group, int32_t first, int32_t last) override
    {
        return type == 1 && group == 0 && first == m_nameFirst && last == m_nameFirst + 7 ? m_scene : "";
    }
    void SetSystem(const std::map<int32_t, int32_t>& system)
    {
        // The map replaces the earlier values, so an id missing from it does not keep its old one.
        values.clear();
        for (const auto& [id, value] : system)
            values[{0, 1, id}] = value;
    }

private:
    std::string m_scene;
    int32_t m_nameFirst;
};

template <typename Group>
void CheckExpectations(const std::string& sourcePath, const std::string& className)
{
    std::ifstream file(testpaths::SourceDir().string() + "/" + sourcePath);
    ASSERT_TRUE(file.good());
    std::unique_ptr<Group> group;
    std::map<std::string, std::unique_ptr<expectedgroups::ValueDevice>> devices;   // by context
    SysLogCapture log;
    std::vector<std::string> boards;
    size_t checked = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        // B and N rows use c[1] with no size check of their own.
        ASSERT_GE(c.size(), 2u);
        const std::string& kind = c[0];
        if (kind == "B") {
            group = std::make_unique<Group>();
            // Board "-" is the group as constructed, without AddIOParams.
            if (c[1] != "-")
                group->AddIOParams(std::stoi(c[1]));
            // The cached devices were made from the previous board's group; the next rows build
            // new ones from this group.
            devices.clear();
            boards.push_back(c[1]);
            continue;
        }
        ASSERT_NE(group, nullptr);
        ++checked;
        const auto device = [&](const std::string& context) {
            auto& d = devices[context];
            if (!d)
                d = expectedgroups::DeviceFor(context, *group);
            return d.get();
        };
        if (kind == "P") {
            ASSERT_EQ(c.size(), 4u);
            Param* param = group->GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(group->GetParamName(device("-"), param), c[2]);
            EXPECT_EQ(param->GetDef()->discrete, std::stoi(c[3]));
        } else if (kind == "N") {
            EXPECT_EQ(group->GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            expectedgroups::CheckRange(c, *group, device(c[1]));
        } else if (kind == "W") {
            ASSERT_EQ(c.size(), 3u);
            // Cleared so that the count below covers this one GetParamMin call: exactly one
            // warning when c[2] is "1", otherwise none.
            log.Clear();
            group->GetParamMin(device("-"), std::stoi(c[1]));
            EXPECT_EQ(log.CountExact(className + "::GetIOParamMin(): Warning: Returning 0. paramID: " + c[1]),
                      c[2] == "1" ? 1u : 0u);
        } else if (kind == "T") {
            expectedgroups::CheckText(c, *group, device(c[1]));
        } else if (kind == "D") {
            expectedgroups::CheckDependency(c, *group);
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    EXPECT_EQ(boards, (std::vector<std::string>{"-", "0", "1"}));
    // Keeps a file cut short from passing: B rows, comments and blank lines are not counted, and
    // at least 3001 other rows must have been read.
    EXPECT_GT(checked, 3000u);
}

}  // namespace systemgroups
