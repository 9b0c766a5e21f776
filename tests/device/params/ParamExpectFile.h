/*
 * Reads an expectation file line by line and compares a parameter group with it. A "G" line makes
 * the current group, and the lines after it check that group's ids, names, ranges, texts or
 * dependencies until the next "G" line. Lines that carry a context first set the device's mirrored
 * values, because the answers may depend on them. Mismatches are reported as test failures, and
 * the counts returned let the caller see how much was read.
 */
#pragma once
// Checks parameter groups against an expectation file that a tools/*_param_expect.py script wrote
// from the groups' description (line format in tools/frame_param_expect.py).
#include "device/DeviceBaseBall.h"
#include "device/family/FamilyRecord.h"
#include "device/params/Param.h"
#include "device/params/ParamTableGroup.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace paramexpect {

// The table group a family's record holds for (type, group), with its ranges of ids without a row;
// null when the record has none.
inline std::unique_ptr<ParamTableGroup> MakeFamilyGroup(const FamilyRecord& family, int type, int group)
{
    // The first record with both numbers wins; the caller owns the new group, made afresh on each
    // call.
    for (const GroupRecord& record : family.groups) {
        if (record.type != type || record.group != group)
            continue;
        auto made = std::make_unique<ParamTableGroup>(record.type, record.group, record.rows);
        made->SetUnlistedRanges(record.unlisted);
        return made;
    }
    return nullptr;
}

using expectedgroups::Split;

// lines counts whatever was read, malformed lines too; groups counts only groups that were made. A
// file that can't be opened leaves both at 0.
struct Counts {
    int groups = 0;
    size_t lines = 0;
};

// `makeGroup` gives the group of (type, group) (null fails); `setContext` makes the mirrored
// values a line's context names ("-": every value 0); `device` answers the groups' reads.
inline Counts CheckFile(const std::string& path,
                        const std::function<std::unique_ptr<ParamTableGroup>(int type, int group)>& makeGroup,
                        const std::function<void(const std::string&)>& setContext, DeviceBaseBall* device)
{
    // gtest's ASSERT macros return without a value and can't be used in a function that returns
    // Counts, hence the ADD_FAILURE calls followed by continue or return.
    Counts counts;
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::unique_ptr<ParamTableGroup> group;
    size_t rows = 0;
    // Compares the "P" lines seen since the last "G" line with the group's rows, so a row the file
    // does not mention is noticed. It does nothing before the first group.
    const auto checkRowCount = [&] {
        if (group) {
            EXPECT_EQ(group->GetRows().size(), rows) << int(group->GetPresetType()) << "/" << int(group->GetGroup());
        }
    };
    std::string line;
    while (std::getline(file, line)) {
        ++counts.lines;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = Split(line);
        if (c.empty()) {
            ADD_FAILURE() << "empty line";
            continue;
        }
        const std::string& kind = c[0];
        if (kind == "G") {
            // Must come before the new group replaces the old one and rows goes back to 0.
            checkRowCount();
            group = makeGroup(std::stoi(c[1]), std::stoi(c[2]));
            if (!group) {
                ADD_FAILURE() << "no such group";
                return counts;
            }
            EXPECT_EQ(group->GetPresetType(), std::stoi(c[1]));
            EXPECT_EQ(group->GetGroup(), std::stoi(c[2]));
            rows = 0;
            ++counts.groups;
            continue;
        }
        if (!group) {
            ADD_FAILURE() << "a line before the first group";
            return counts;
        }
        // Whole lists are compared, so a missing, extra or misplaced id fails.
        if (kind == "O") {
            std::vector<int32_t> expected;
            for (size_t i = 1; i < c.size(); ++i)
                expected.push_back(std::stoi(c[i]));
            std::vector<int32_t> ids;
            for (const ParamRow& row : group->GetRows())
                ids.push_back(row.def.id);
            EXPECT_EQ(ids, expected);
        } else if (kind == "P") {
            if (c.size() != 5u) {
                ADD_FAILURE() << "P line";
                continue;
            }
            // Counted before the lookup, so a missing parameter does not also upset the row count.
            ++rows;
            Param* param = group->GetParam(std::stoi(c[1]));
            if (!param) {
                ADD_FAILURE() << "no parameter";
                continue;
            }
            const ParamDef* def = param->GetDef();
            // A null name is written as "-" in the file.
            EXPECT_EQ(def->name ? def->name : "-", c[2]);
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
        } else if (kind == "N") {
            EXPECT_EQ(group->GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            if (c.size() != 5u) {
                ADD_FAILURE() << "R line";
                continue;
            }
            // Set before the range is asked for, since the limits may follow mirrored values.
            setContext(c[1]);
            const int32_t id = std::stoi(c[2]);
            EXPECT_EQ(group->GetParamMin(device, id), std::stoi(c[3]));
            EXPECT_EQ(group->GetParamMax(device, id), std::stoi(c[4]));
        } else if (kind == "T" || kind == "A") {
            if (c.size() < 4u) {
                ADD_FAILURE() << "T line";
                continue;
            }
            setContext(c[1]);
            Param* param = group->GetParam(std::stoi(c[2]));
            if (!param) {
                ADD_FAILURE() << "no parameter";
                continue;
            }
            const int32_t value = std::stoi(c[3]);
            // A line of four fields expects an empty text.
            const std::string expected = c.size() > 4 ? c[4] : "";
            if (kind == "T")
                EXPECT_EQ(group->GetValueText(device, param, value), expected);
            else
                EXPECT_EQ(group->GetValueTextAlt(device, param, value), expected);
        } else if (kind == "D") {
            const int32_t id = std::stoi(c[1]);
            uint8_t dependantGroup = 0;
            int32_t dependant = 0;
            // "-" means no dependant at all, so index 0 must already be refused.
            if (c[2] == "-") {
                EXPECT_FALSE(group->GetRangeDependency(id, 0, dependantGroup, dependant));
                continue;
            }
            // "D id group dependant dependant ...": the dependants by index, and none after them.
            const int count = static_cast<int>(c.size()) - 3;
            // "D 5 7 11 12" has five fields, so count is 2: index 0 must give 11, index 1 gives
            // 12, both in group 7, and index 2 must be refused.
            for (int i = 0; i < count; ++i) {
                EXPECT_TRUE(group->GetRangeDependency(id, i, dependantGroup, dependant));
                EXPECT_EQ(dependantGroup, std::stoi(c[2]));
                EXPECT_EQ(dependant, std::stoi(c[3 + static_cast<size_t>(i)]));
            }
            EXPECT_FALSE(group->GetRangeDependency(id, count, dependantGroup, dependant));
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    // The last group has no "G" line after it to trigger this check.
    checkRowCount();
    return counts;
}

// CheckFile with a device whose mirrored values a line's context names: "-", or
// "type/group/id=value,..." with every other value 0.
inline Counts CheckFileWithValues(const std::string& path,
                                  const std::function<std::unique_ptr<ParamTableGroup>(int type, int group)>& makeGroup)
{
    expectedgroups::ValueDevice device(0);
    const auto setContext = [&device](const std::string& context) {
        // Clearing first keeps one line's values from leaking into the next; "-" stops here with
        // none set.
        device.values.clear();
        if (context == "-")
            return;
        std::stringstream in(context);
        for (std::string item; std::getline(in, item, ',');) {
            int type = 0, group = 0, id = 0, value = 0;
            // Leaves only this lambda on failure, so the rest of the context is not set but the
            // file check goes on. "1/7/3=-20" converts four numbers and stores -20 under type 1,
            // group 7, id 3.
            ASSERT_EQ(std::sscanf(item.c_str(), "%d/%d/%d=%d", &type, &group, &id, &value), 4) << item;
            device.values[{static_cast<uint8_t>(type), static_cast<uint8_t>(group), id}] = value;
        }
    };
    return CheckFile(path, makeGroup, setContext, &device);
}

}  // namespace paramexpect
