#include "units/kestrel/DeviceParamGroupIn.h"

#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceParamGroupInTestLocal {

namespace {

TEST(KestrelInExpected, MatchesItsDescription)
{
    const auto make = [](const std::string&) -> std::unique_ptr<ParamGroupBase> {
        return std::make_unique<DeviceParamGroupIn>();
    };
    EXPECT_GT(kestrelgroups::CheckGroupLines("in", make, "", kestrelgroups::IO_FILE), 1500u);
}

// A unit whose system texts (the names the operator gave) are a map by first id.
class NamingDevice : public expectedgroups::ValueDevice {
public:
    NamingDevice() : ValueDevice(18) {}
    std::string GetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId) override
    {
        asked.emplace_back(firstId, lastId);
        const auto it = texts.find(firstId);
        return type == 0 && group == 1 && it != texts.end() ? it->second : "";
    }
    std::map<int32_t, std::string> texts;
    std::vector<std::pair<int32_t, int32_t>> asked;
};

TEST(KestrelIn, SourceAndSpeakerSetShowTheNamesTheOperatorGave)
{
    DeviceParamGroupIn group;
    NamingDevice device;
    device.texts[1890] = "Desk";     // source 2
    device.texts[1906] = "Near";     // speaker set 3
    device.texts[1910] = "Cans";     // past the system's six names: never read
    Param* source = group.GetParam(DeviceParamGroupIn::SOURCE);
    Param* set = group.GetParam(DeviceParamGroupIn::SPEAKER_SET);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(group.GetValueText(&device, source, 0), "Src1");
    EXPECT_EQ(group.GetValueText(&device, source, 1), "Desk");
    EXPECT_EQ(group.GetValueText(&device, set, 1), "Set 2");
    EXPECT_EQ(group.GetValueText(&device, set, 2), "Near");
    // The headphones have no name of the operator's: the system's texts end with set 3's.
    EXPECT_EQ(group.GetValueText(&device, set, 3), "Phones");
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{1886, 1889}, {1890, 1893}, {1902, 1905}, {1906, 1909}}),
              device.asked);
    // A value outside the list asks for no text past the names and shows its number.
    device.asked.clear();
    EXPECT_EQ(group.GetValueText(&device, source, 3), "3");
    EXPECT_EQ(group.GetValueText(&device, set, -1), "-1");
    EXPECT_TRUE(device.asked.empty());
}

TEST(KestrelIn, TheTableHoldsItsRowsInOrderForTheFamilyRecord)
{
    EXPECT_EQ(kestrel::kInTable.size(), DeviceParamGroupIn::ROWS);
    DeviceParamGroupIn group;
    EXPECT_EQ(group.GetPresetType(), DeviceParamGroupIn::TYPE);
    EXPECT_EQ(group.GetGroup(), DeviceParamGroupIn::GROUP);
    for (const ParamRow& row : kestrel::kInTable)
        EXPECT_NE(group.GetParam(row.def.id), nullptr) << row.def.id;
}

}  // namespace

}  // namespace DeviceParamGroupInTestLocal
