/*
 * Check reads a file line by line and hands the cells to CheckLine, which picks the test by the
 * first cell. R, T, K and M lines first replace the device's whole value map, so nothing carries
 * over from an earlier context; the group then reads those values back through
 * GroupDevice::GetParamValue. The device must be built with the same type and group as the
 * parameter group, or those reads miss the map. The returned Seen lets a caller assert that the
 * file held the kinds and rows it expects, since an existing but empty file raises no failure
 * here.
 */
#pragma once
// The parameter-group expectation files whose lines carry the group's current values
// (tools/malachite_param_expect.py, tools/jade_param_expect.py): P, N, R, T, K, M and D lines
// checked against one group; lines of other kinds go to the caller.
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamGroupBase.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace contextexpect {

// A frame engine (or another family's, by device type) running one algorithm: only the values its
// group reads; everything unset reads 0.
class GroupDevice : public DeviceBaseBall {
public:
    GroupDevice(uint8_t type, uint8_t group, int32_t deviceType = 2)
        : DeviceBaseBall(deviceType, 0, "Hv_Frame"), m_type(type), m_group(group)
    {
    }
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        // A read addressed to another group gets -999 rather than 0, so it can't pass for an unset
        // value.
        if (type != m_type || g != m_group)
            return -999;
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    std::map<int32_t, int32_t> values;

private:
    uint8_t m_type;
    uint8_t m_group;
};

// "-" or "ID=VALUE,...".
inline std::map<int32_t, int32_t> Context(const std::string& text)
{
    // "3=40,7=-60" gives {3: 40, 7: -60}. An item that doesn't parse is reported and skipped while
    // the rest are still read; for a repeated id the last value wins.
    std::map<int32_t, int32_t> values;
    if (text == "-")
        return values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int id = 0, value = 0;
        if (std::sscanf(item.c_str(), "%d=%d", &id, &value) == 2)
            values[id] = value;
        else
            ADD_FAILURE() << "context " << item;
    }
    return values;
}

// The expected text of a K line comes from the shared formatter, so the line checks that the group
// formats as ParamFormat does, not against a literal.
inline std::string Framework(const std::string& format, int32_t arg)
{
    if (format == "level")
        return ParamFormat::FormatLevelDb(arg);
    if (format == "freq")
        return ParamFormat::FormatFreq(arg);
    if (format == "gain")
        return ParamFormat::FormatGainDb(arg);
    ADD_FAILURE() << "format " << format;
    return {};
}

inline std::vector<int32_t> Dependants(ParamGroupBase& group, int32_t id)
{
    // Indexes run from 0 until the group answers false, and the order is kept, so a D line must
    // list its ids in the group's own order.
    std::vector<int32_t> out;
    uint8_t g = 0;
    int32_t dependant = 0;
    for (int i = 0; group.GetRangeDependency(id, i, g, dependant); ++i) {
        EXPECT_EQ(g, group.GetGroup());
        out.push_back(dependant);
    }
    return out;
}

struct Seen {
    // Kinds are noted before they are checked, so this also holds the caller's kinds and unknown
    // ones.
    std::set<std::string> kinds;
    size_t rows = 0;   // P lines
};

// One line's cells; other(cells) gets the lines of any other kind and answers whether it knew them.
template <typename Other>
void CheckLine(ParamGroupBase& group, GroupDevice& device, const std::vector<std::string>& c, Seen& seen,
               Other& other)
{
    {
        if (c.size() < 2) {
            ADD_FAILURE() << "short line";
            return;
        }
        const std::string& kind = c[0];
        seen.kinds.insert(kind);
        // Passes GetParam's result on unchecked; the T and K branch asserts that it isn't null
        // first.
        const auto text = [&](int32_t id, int32_t v) { return group.GetValueText(&device, group.GetParam(id), v); };
        if (kind == "P") {
            // A failed ASSERT returns from CheckLine alone, which is why it is a void function
            // apart from Check: the next line is still checked.
            ASSERT_EQ(c.size(), 5u);
            ++seen.rows;
            const Param* param = group.GetParam(std::stoi(c[1]));
            ASSERT_NE(param, nullptr);
            const ParamDef* def = param->GetDef();
            // The file writes a null name as "-".
            EXPECT_EQ(def->name ? def->name : "-", c[2]);
            EXPECT_EQ(def->shortName ? def->shortName : "-", c[3]);
            EXPECT_EQ(def->discrete, std::stoi(c[4]));
        } else if (kind == "N") {
            EXPECT_EQ(group.GetParam(std::stoi(c[1])), nullptr);
        } else if (kind == "R") {
            ASSERT_EQ(c.size(), 5u);
            // With cells R, 3=40, 5, 0, 40, parameter 5 must range from 0 to 40 while parameter 3
            // holds 40.
            device.values = Context(c[1]);
            const int32_t id = std::stoi(c[2]);
            EXPECT_EQ(group.GetParamMin(&device, id), std::stoi(c[3]));
            EXPECT_EQ(group.GetParamMax(&device, id), std::stoi(c[4]));
        } else if (kind == "T" || kind == "K") {
            // T ends with the literal text; K needs one more cell, for a format name and its
            // argument.
            ASSERT_GE(c.size(), kind == "T" ? 5u : 6u);
            device.values = Context(c[1]);
            const int32_t id = std::stoi(c[2]);
            ASSERT_NE(group.GetParam(id), nullptr);
            const std::string expected = kind == "T" ? c[4] : Framework(c[4], std::stoi(c[5]));
            EXPECT_EQ(text(id, std::stoi(c[3])), expected);
        } else if (kind == "M") {
            ASSERT_EQ(c.size(), 5u);
            device.values = Context(c[1]);
            const Param* param = group.GetParam(std::stoi(c[2]));
            ASSERT_NE(param, nullptr);
            EXPECT_STREQ(group.GetParamName(&device, param), c[3].c_str());
            EXPECT_STREQ(group.GetParamShortName(&device, param), c[4].c_str());
        } else if (kind == "D") {
            std::vector<int32_t> expected;
            // A D line with only an id expects no dependants.
            for (size_t k = 2; k < c.size(); ++k)
                expected.push_back(std::stoi(c[k]));
            EXPECT_EQ(Dependants(group, std::stoi(c[1])), expected);
        } else if (!other(c)) {
            // The caller's handler is asked last, so it can't take over a kind tested above.
            ADD_FAILURE() << "unknown line";
        }
    }
}

// Checks the file at `path` (from the source folder) against `group` read through `device`.
template <typename Other>
Seen Check(ParamGroupBase& group, GroupDevice& device, const std::string& path, Other&& other)
{
    Seen seen;
    std::ifstream file(testpaths::SourceDir().string() + "/" + path);
    // EXPECT, because a function that returns a value can't use ASSERT; with an unreadable file
    // the loop doesn't run and an empty Seen comes back.
    EXPECT_TRUE(file.good()) << path;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        CheckLine(group, device, expectedgroups::Split(line), seen, other);
    }
    return seen;
}

}  // namespace contextexpect
