// One test for every registered family record (the program's table and the test family): its
// tables are sound and its ball answers for everything its tables name.
#include "device/family/FamilyParts.h"
#include "device/family/FamilyRecord.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/ParamTableGroup.h"
#include "hosts/headless/UiHostHeadless.h"
#include "shell/FamilyTable.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/TestUnitBall.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FamilyRecordsTestLocal {

namespace {

// Gathers pointers to the family records and feeds them to two parameterized tests, so a newly
// registered family is covered without a new test. The first test reads only the static tables and
// resolves each parameter named by a page place or a fader through FindGroupRecord and then
// GroupHasId. The second builds a live ball from the same record and compares its groups, ranges
// and texts with the rows. The tests share no state; they hold plain pointers, so the records must
// outlive the test run.
std::vector<const FamilyRecord*> RegisteredFamilies()
{
    std::vector<const FamilyRecord*> records(FamilyTable::All().begin(), FamilyTable::All().end());
    records.push_back(&devtest::kTestUnitFamily);
    return records;
}

// Test names must be unique and hold only letters, digits and underscores. Other characters become
// underscores, and the index keeps two records with equal name and type apart: "Amp 2/4" with type
// 7 at index 3 gives "Amp_2_4_7_3".
std::string RecordName(const ::testing::TestParamInfo<const FamilyRecord*>& info)
{
    std::string name = info.param->name ? info.param->name : "unnamed";
    // The cast matters because isalnum is undefined for a negative char.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + std::to_string(info.param->deviceType) + "_" + std::to_string(info.index);
}

// Returns the first match in table order, or null. The duplicate check in TablesAreSound relies on
// getting the address of the table's own element.
const GroupRecord* FindGroupRecord(const FamilyRecord& family, uint8_t type, uint8_t group)
{
    for (const GroupRecord& g : family.groups)
        if (g.type == type && g.group == group)
            return &g;
    return nullptr;
}

bool GroupHasId(const GroupRecord& group, int32_t id)
{
    for (const ParamRow& row : group.rows)
        if (row.def.id == id)
            return true;
    return false;
}

class FamilyRecords : public ::testing::TestWithParam<const FamilyRecord*> {};

TEST_P(FamilyRecords, TablesAreSound)
{
    const FamilyRecord& family = *GetParam();
    ASSERT_NE(family.name, nullptr);
    EXPECT_NE(family.name[0], '\0');
    for (const GroupRecord& group : family.groups) {
        SCOPED_TRACE("group " + std::to_string(group.type) + "/" + std::to_string(group.group));
        size_t row = 0;
        EXPECT_EQ(FindParamTableFault(group.rows, group.group, &row), ParamTableFault::NONE) << "row " << row;
        // A second record with the same type and group finds the earlier one, so the addresses
        // differ and the later record fails.
        EXPECT_EQ(FindGroupRecord(family, group.type, group.group), &group) << "a group given twice";
    }
    for (const PageRecord& page : family.pages) {
        SCOPED_TRACE(std::string("page ") + (page.name ? page.name : "?"));
        EXPECT_EQ(FindPagePlaceFault(page.places), PLACE_FAULT_NONE);
        EXPECT_GT(page.rect.width, 0);
        EXPECT_GT(page.rect.height, 0);
        for (size_t n = 0; n < page.places.size(); ++n) {
            const PagePlace& place = page.places[n];
            if (place.param == PLACE_NO_PARAM)
                continue;
            SCOPED_TRACE("place " + std::to_string(n));
            // Type and group fall back to the page's separately: on a page 2/5, a place giving
            // only group 7 resolves to 2/7.
            const uint8_t type = place.type == PLACE_PAGE_GROUP ? page.type : place.type;
            const uint8_t groupNumber = place.group == PLACE_PAGE_GROUP ? page.group : place.group;
            const GroupRecord* group = FindGroupRecord(family, type, groupNumber);
            // Must end the test on null, since the next check dereferences the group.
            ASSERT_NE(group, nullptr) << "names a group the family does not have";
            EXPECT_TRUE(GroupHasId(*group, place.param)) << "names parameter " << place.param;
        }
    }
    EXPECT_EQ(FindFaderPlaceFault(family.faders), FADER_FAULT_NONE);
    for (const FaderPlace& fader : family.faders) {
        SCOPED_TRACE("fader " + std::to_string(fader.fader));
        // Faders have no page to inherit from, so their address is looked up as it stands.
        const GroupRecord* group = FindGroupRecord(family, fader.address.type, fader.address.group);
        ASSERT_NE(group, nullptr) << "a family's default fader names its group";
        EXPECT_TRUE(GroupHasId(*group, fader.address.id)) << "names parameter " << fader.address.id;
    }
}

// The ball the family's factory makes answers every group of its tables with groups whose ranges
// and texts hold; families without a factory get the placeholder.
TEST_P(FamilyRecords, TheBallAnswersItsTables)
{
    const FamilyRecord& family = *GetParam();
    UiHostHeadless screen{640, 480};
    UiTheme theme;
    // The current theme is a pointer to this local, so it is set before any ball is made and
    // cleared at the end.
    UiTheme::SetCurrent(&theme);
    theme.SetColorScheme(0);
    devtest::FakeDeviceHost deviceHost;
    UiBall root;
    ASSERT_TRUE(root.Create(1, 0, 0, 640, 480, 0, true, nullptr));

    // The record's own factory takes precedence; the table is asked by device type only when there
    // is none.
    const DeviceFactory factory = family.factory ? family.factory : FamilyTable::FactoryFor(family.deviceType);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<DeviceBaseBall> ball(factory(family, &root, 0, "0001_Some_1", family.deviceType));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetDeviceType(), family.deviceType);
    for (const GroupRecord& record : family.groups) {
        SCOPED_TRACE("group " + std::to_string(record.type) + "/" + std::to_string(record.group));
        ParamGroupBase* group = ball->GetParamGroup(record.type, record.group);
        ASSERT_NE(group, nullptr);
        for (const ParamRow& row : record.rows) {
            SCOPED_TRACE(row.def.name ? row.def.name : "?");
            Param* param = group->GetParam(row.def.id);
            ASSERT_NE(param, nullptr);
            const int32_t minimum = group->GetParamMin(ball.get(), row.def.id);
            const int32_t maximum = group->GetParamMax(ball.get(), row.def.id);
            EXPECT_LE(minimum, maximum);
            // A ball may narrow a row's range but not widen it: for a row of 0 to 127, 0 to 100
            // passes and 0 to 128 fails.
            EXPECT_GE(minimum, row.minimum);
            EXPECT_LE(maximum, row.maximum);
            // Only the two ends are turned into text, which keeps wide ranges cheap.
            for (int32_t value : {minimum, maximum}) {
                const std::string text = group->GetValueText(ball.get(), param, value);
                // A value name or label may be empty on purpose; a formula always says something.
                if (row.format != FORMAT_VALUE || (!row.def.valueNames && !row.def.valueLabels)) {
                    EXPECT_FALSE(text.empty()) << "value " << value;
                }
            }
        }
    }
    // The ball is shut down and destroyed while its parent, the theme and the device host still
    // exist.
    ball->Shutdown();
    ball.reset();
    UiTheme::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Registered, FamilyRecords, ::testing::ValuesIn(RegisteredFamilies()), RecordName);

}  // namespace

}  // namespace FamilyRecordsTestLocal
