// The reverb groups that differ by device family (Serpentine, Realgar, Quartz, Talc) against
// family_reverb_param_groups.expected, which tools/family_reverb_param_expect.py writes from the
// editors' description (line format in the script): rows, the names each family is answered,
// ranges (Realgar's envelope under the other parts' values), value texts and dependants, each
// group built as a frame or the Finch unit builds it and asked through a device of that family.
#include "algorithms/reverb/ParamGroupRealgar.h"
#include "device/DeviceType.h"
#include "device/params/Param.h"
#include "mainframe/FrameAlgoTable.h"
#include "tests/algorithms/ContextGroupExpectations.h"
#include "tests/algorithms/FinchEngineDevice.h"
#include "units/wren_finch/FinchBall.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FamilyReverbGroupsTestLocal {

namespace {

constexpr const char* EXPECTED = "tests/algorithms/reverb/family_reverb_param_groups.expected";

// The group a G line names, built as its family builds it.
std::unique_ptr<ParamGroupBase> MakeGroup(const std::string& name, const std::string& family, uint8_t type,
                                          uint8_t group)
{
    if (family == "frame") {
        const FrameAlgoRow& row = FrameAlgoTable::Row(group);
        EXPECT_STREQ(row.name, name.c_str());
        return row.makeGroup ? row.makeGroup(type, group) : nullptr;
    }
    EXPECT_EQ(type, algotest::FinchEngineDevice::PRESET_TYPE);
    const char* algorithm = FinchBall::AlgorithmName(group);
    EXPECT_NE(algorithm, nullptr);
    if (algorithm)
        EXPECT_STREQ(algorithm, name.c_str());
    return FinchBall::MakeAlgorithmGroup(group);
}

TEST(FamilyReverbGroups, MatchTheirDescription)
{
    std::ifstream file(testpaths::SourceDir().string() + "/" + EXPECTED);
    ASSERT_TRUE(file.good());
    std::unique_ptr<ParamGroupBase> group;
    std::unique_ptr<contextexpect::GroupDevice> device;
    std::vector<std::string> groups;
    contextexpect::Seen seen;
    size_t lines = 0;
    const auto other = [&](const std::vector<std::string>& c) {
        if (c[0] == "U") {
            const Param* param = group->GetParam(std::stoi(c.at(1)));
            EXPECT_NE(param, nullptr);
            if (param)
                EXPECT_EQ(param->GetDef()->unit ? param->GetDef()->unit : "-", c.at(2));
            return true;
        }
        // the editors' lines: FamilyReverbEditorsTest
        return c[0] == "C" || c[0] == "F" || c[0] == "E";
    };
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ++lines;
        SCOPED_TRACE(line);
        const std::vector<std::string> c = expectedgroups::Split(line);
        if (c[0] == "G") {
            ASSERT_EQ(c.size(), 5u);
            const auto type = static_cast<uint8_t>(std::stoi(c[1]));
            const auto number = static_cast<uint8_t>(std::stoi(c[2]));
            group = MakeGroup(c[3], c[4], type, number);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->GetPresetType(), type);
            EXPECT_EQ(group->GetGroup(), number);
            device = std::make_unique<contextexpect::GroupDevice>(type, number,
                                                                  c[4] == "finch" ? DEVICE_FINCH : DEVICE_CONDOR);
            groups.push_back(c[3] + " " + c[4]);
            continue;
        }
        ASSERT_NE(group, nullptr) << "a line before the first group";
        contextexpect::CheckLine(*group, *device, c, seen, other);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Serpentine finch", "Realgar frame", "Realgar finch", "Quartz frame",
                                                "Quartz finch", "Talc frame", "Talc finch"}));
    EXPECT_GT(lines, 5000u);
    EXPECT_EQ(seen.rows, 8u + 2 * (15u + 23u + 81u));
    for (const char* kind : {"P", "N", "M", "R", "T", "K", "D", "U"})
        EXPECT_TRUE(seen.kinds.count(kind)) << kind;
}

// The device's values may break the envelope's total (a preset from elsewhere, a lost message):
// a part's maximum is then what the others leave, below its minimum (a range nothing clamps into
// nor sends from), and the parts name each other as dependants without an empty entry that would
// mark a negative id.
TEST(FamilyReverbGroups, RealgarEnvelopeStaysUsable)
{
    using R = ParamGroupRealgar;
    ParamGroupRealgar group(1, R::ALGORITHM);
    contextexpect::GroupDevice device(1, R::ALGORITHM);
    const struct {
        const char* name;
        int32_t attack, hold, release;
        int32_t maxAttack, maxHold, maxRelease;
    } cases[] = {
        {"the description's case", 0, 100, 150, 250, 350, 400},
        {"a full total", 250, 100, 150, 250, 100, 150},
        {"over the total", 300, 300, 0, 200, 200, -100},
        {"far over the total", 500, 500, 500, -500, -500, -500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.values = {{R::ATTACK, c.attack}, {R::HOLD, c.hold}, {R::RELEASE, c.release}};
        EXPECT_EQ(group.GetParamMax(&device, R::ATTACK), c.maxAttack);
        EXPECT_EQ(group.GetParamMax(&device, R::HOLD), c.maxHold);
        EXPECT_EQ(group.GetParamMax(&device, R::RELEASE), c.maxRelease);
    }
    for (const int32_t id : {R::ATTACK, R::HOLD, R::RELEASE}) {
        SCOPED_TRACE(id);
        uint8_t g = 0;
        int32_t dependant = 0;
        for (int i = 0; group.GetRangeDependency(id, i, g, dependant); ++i) {
            EXPECT_EQ(g, R::ALGORITHM);
            EXPECT_GE(dependant, R::ATTACK);
            EXPECT_NE(dependant, id);
        }
    }
}

}  // namespace

}  // namespace FamilyReverbGroupsTestLocal
