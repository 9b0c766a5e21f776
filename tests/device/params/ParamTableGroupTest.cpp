/*
 * Drives ParamTableGroup, which serves a table of rows as a group of Params, through lookups by
 * id, ranges, value texts, names and dependants. The current values sit in TestDevice's map under
 * type, group and id: a test writes them there directly, then asks the group, which reads them
 * back to choose a suffix, a range case or a text case. Without a device the group falls back on
 * what the row alone says. The later tests move a table by an id base, append rows, and compare
 * FindParam with GetParam after each such step. Tables used as valid ones are mostly held to
 * CheckParamTable while compiling.
 */
#include "device/params/ParamTableGroup.h"

#include "comm/sync/ParamMirror.h"
#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamTableGroupTestLocal {

namespace {

using devtest::TestDevice;

constexpr uint8_t TYPE = TestDevice::TYPE;
constexpr uint8_t GROUP = TestDevice::GROUP;
constexpr uint8_t OTHER_GROUP = 2;

// The gaps are used by the tests: 1 and 3 serve as ids without a row, and 3 is later filled by
// appended rows. Giving either a row here would break those cases.
enum : int32_t { P_LEVEL = 0, P_GAIN = 2, P_MODE = 4, P_RATE = 5, P_DELAY = 7, P_LINK = 9, P_TRIM = 11 };

constexpr const char* const kModes[] = { "Soft", "Medium", "Hard" };
constexpr const char* const kOffOn[] = { "Off", "On" };
constexpr int32_t kRates[] = { 441, 480, 960 };
// The entry with the null text ends the labels; its 0 is no rate.
constexpr ParamValueLabel kRateLabels[] = { { 441, "44.1 kHz" }, { 480, "48 kHz" }, { 960, "96 kHz" }, { 0, nullptr } };
constexpr ParamRef kLinkDependants[] = { { OWN_GROUP, P_GAIN }, { OTHER_GROUP, 4 } };
constexpr ParamRef kModeDependants[] = { { OWN_GROUP, P_DELAY } };

// Out of id order, with gaps; the link switch names the channel of rows with a suffix class.
constexpr ParamRow kRows[] = {
    Row(P_LINK, "Link", 0, 1).Names(kOffOn).Dependants(kLinkDependants),
    Row(P_GAIN, "Gain", -240, 240, FORMAT_TENTH_DB).Short("Gn").Suffix(1),
    Row(P_LEVEL, "Level", -720, 0, FORMAT_LEVEL_DB).Suffix(1),
    Row(P_RATE, "Rate", 441, 960).List(kRates).Labels(kRateLabels),
    Row(P_MODE, "Mode", 0, 2).Names(kModes).Dependants(kModeDependants),
    Row(P_DELAY, "Delay", 0, 1000).Unit("ms").Short("Dly").Suffix(2),
    Row(P_TRIM, "Trim", 0, 240, FORMAT_TENTH_DB_MINUS_12).Suffix(3),
};
static_assert(CheckParamTable(kRows, GROUP));

// Suffix classes count from 1, so a row with Suffix(1) takes this first array, and the link's
// value is the index in it: 0 gives " L", 1 gives the empty text.
constexpr const char* const kChannelSuffix[] = { " L", "" };   // by the link: unlinked, linked
// One text only, so with the link at 1 the value is past the end and the name stays bare.
constexpr const char* const kUnlinkedOnly[] = { " (left)" };
constexpr std::span<const char* const> kSuffixClasses[] = { kChannelSuffix, kUnlinkedOnly };
// Two classes are given while the Trim row asks for class 3, which must leave its name without a
// suffix rather than read past the array.
constexpr ParamSuffixRule kLinkSuffix{ P_LINK, kSuffixClasses };

class ParamTableGroupTest : public ::testing::Test {
protected:
    // Writes the map that the group reads on its next call; nothing has to be told of the change.
    void SetLink(int32_t value) { device.values[{ TYPE, GROUP, P_LINK }] = value; }

    // The test framework makes a new fixture for each test, so neither the link's value nor any
    // name the group has made carries over from one test to the next.
    ParamTableGroup group{ TYPE, GROUP, kRows, kLinkSuffix };
    TestDevice device;
};

TEST_F(ParamTableGroupTest, FindsRowsById)
{
    EXPECT_EQ(group.GetPresetType(), TYPE);
    EXPECT_EQ(group.GetGroup(), GROUP);
    EXPECT_EQ(group.GetRows().size(), std::size(kRows));
    // The count is the largest id plus one, here 12, and not the 7 rows. It bounds a loop over
    // ids, in which the gaps answer null.
    EXPECT_EQ(group.GetIdCount(), P_TRIM + 1);
    const struct { const char* name; int32_t id; int32_t minimum, maximum; } known[] = {
        { "first row", P_LINK, 0, 1 },
        { "id 0, third row", P_LEVEL, -720, 0 },
        { "list", P_RATE, 441, 960 },
        { "largest id, last row", P_TRIM, 0, 240 },
    };
    for (const auto& c : known) {
        SCOPED_TRACE(c.name);
        Param* param = group.GetParam(c.id);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->GetId(), c.id);
        EXPECT_EQ(param->GetGroup(), &group);
        ASSERT_NE(group.GetRow(c.id), nullptr);
        // The addresses are compared, so the Param must point into the row that GetRow returns and
        // not hold a copy of its definition.
        EXPECT_EQ(param->GetDef(), &group.GetRow(c.id)->def);
        EXPECT_EQ(group.GetParamMin(nullptr, c.id), c.minimum);
        EXPECT_EQ(group.GetParamMax(nullptr, c.id), c.maximum);
    }
    // The two ends of int32_t are here because an id must be tested against the bounds before it
    // is used as an index. An id without a row has the range 0 to 0 as long as no unlisted ranges
    // are set.
    const struct { const char* name; int32_t id; } unknown[] = {
        { "gap", 1 }, { "gap before the list", 3 }, { "one past the largest", P_TRIM + 1 },
        { "negative", -1 }, { "lowest", std::numeric_limits<int32_t>::min() },
        { "highest", std::numeric_limits<int32_t>::max() },
    };
    for (const auto& c : unknown) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group.GetParam(c.id), nullptr);
        EXPECT_EQ(group.GetRow(c.id), nullptr);
        EXPECT_EQ(group.GetParamMin(nullptr, c.id), 0);
        EXPECT_EQ(group.GetParamMax(nullptr, c.id), 0);
    }
}

TEST_F(ParamTableGroupTest, MapsListPositionsToDeviceValues)
{
    EXPECT_EQ(group.GetValueCount(P_RATE), 3);
    // A value missing from the list gives index 0, the same as the first entry, so a caller can't
    // tell 500 from 441 by the result. Rows without a list and unknown ids pass the value through
    // unchanged.
    const struct { const char* name; int32_t id; int32_t value, index; } toIndex[] = {
        { "first", P_RATE, 441, 0 },
        { "last", P_RATE, 960, 2 },
        { "not in the list", P_RATE, 500, 0 },
        { "no list: the value", P_GAIN, -17, -17 },
        { "unknown id: the value", 1, 17, 17 },
    };
    for (const auto& c : toIndex) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group.ValueToIndex(c.id, c.value), c.index);
    }
    // The index is clamped to the list: 3 and the largest int32_t both give 960, and -1 gives 441.
    // Without a list there is nothing to clamp to, so -17 comes back as it is.
    const struct { const char* name; int32_t id; int32_t index, value; } toValue[] = {
        { "first", P_RATE, 0, 441 },
        { "middle", P_RATE, 1, 480 },
        { "past the end: the last", P_RATE, 3, 960 },
        { "far past the end", P_RATE, std::numeric_limits<int32_t>::max(), 960 },
        { "below the start: the first", P_RATE, -1, 441 },
        { "no list: the index", P_GAIN, -17, -17 },
        { "unknown id: the index", 1, 17, 17 },
    };
    for (const auto& c : toValue) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group.IndexToValue(c.id, c.index), c.value);
    }
    // Only a list gives a count. The mode and link rows have names for their values and still
    // answer -1, as does id 1, which has no row. The casts give the braced list one element type,
    // without which the loop would not compile.
    for (int32_t id : { int32_t{ P_LEVEL }, int32_t{ P_MODE }, int32_t{ P_LINK }, 1 })
        EXPECT_EQ(group.GetValueCount(id), -1) << id;
}

TEST_F(ParamTableGroupTest, ValueTextsAtTheEndsOfTheRange)
{
    // Both ends of each range are tried since the formats differ there: -720 reads "Off" instead
    // of -72.0 dB, and a trim is tenths of a dB less 12, so 0 gives -12.0 and 240 gives 24.0 - 12
    // = 12.0.
    const struct { const char* name; int32_t id; int32_t value; const char* text; } cases[] = {
        { "level: minimum is off", P_LEVEL, -720, "Off" },
        { "level: maximum", P_LEVEL, 0, "0.0 dB" },
        { "gain: minimum", P_GAIN, -240, "-24.0 dB" },
        { "gain: maximum", P_GAIN, 240, "24.0 dB" },
        { "mode: minimum", P_MODE, 0, "Soft" },
        { "mode: maximum", P_MODE, 2, "Hard" },
        { "rate: minimum, by label", P_RATE, 441, "44.1 kHz" },
        { "rate: maximum, by label", P_RATE, 960, "96 kHz" },
        { "delay: minimum, with the unit", P_DELAY, 0, "0 ms" },
        { "delay: maximum, with the unit", P_DELAY, 1000, "1000 ms" },
        { "trim: minimum", P_TRIM, 0, "-12.0 dB" },
        { "trim: maximum", P_TRIM, 240, "12.0 dB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group.GetValueText(&device, group.GetParam(c.id), c.value), c.text);
        // No row of this table has alternative names, so the alternative text must equal the
        // ordinary one.
        EXPECT_EQ(group.GetValueTextAlt(&device, group.GetParam(c.id), c.value), c.text);
    }
    EXPECT_EQ(group.GetValueText(&device, nullptr, 5), "");
}

// The group hands the device's family to a formula that differs by family.
TEST(ParamTableGroup, ALevelTextReadsTheDevicesFamily)
{
    constexpr ParamRow rows[] = { Row(0, "Dry Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY) };
    ParamTableGroup group(1, 4, rows);
    DeviceBaseBall frame(DEVICE_CONDOR, 0, "Hv_Frame");
    DeviceBaseBall finch(DEVICE_FINCH, 0, "0001_Finch");
    // The same -100 is -10.0 dB on the frame, in tenths, and "Off" on the Finch, whose -20 in half
    // dB steps is -10.0 dB. A null device is read as a frame.
    const struct { const char* name; DeviceBaseBall* device; int32_t value; const char* text; } cases[] = {
        { "frame: level steps", &frame, -100, "-10.0 dB" },
        { "Finch: gain steps", &finch, -100, "Off" },
        { "Finch: half dB", &finch, -20, "-10.0 dB" },
        { "no device: a frame's", nullptr, -720, "Off" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group.GetValueText(c.device, group.GetParam(0), c.value), c.text);
    }
}

TEST_F(ParamTableGroupTest, AParamOfAnotherGroupKeepsItsOwnRow)
{
    // Same id, another table: this group's format for id 2 must not be applied to it.
    static constexpr ParamRow otherRows[] = { Row(P_GAIN, "Other", 0, 10).Unit("dB") };
    ParamTableGroup other(TYPE, OTHER_GROUP, otherRows);
    const Param* foreign = other.GetParam(P_GAIN);
    ASSERT_NE(foreign, nullptr);
    // By this group's own row for id 2 the value 5 would read as tenths, "0.5 dB". The text must
    // come from the row the Param itself belongs to.
    EXPECT_EQ(group.GetValueText(&device, foreign, 5), "5 dB");
    // With the link at 0 this group's own id 2 would get " L", so a bare "Other" shows that the
    // suffix class isn't taken from the row with the same id.
    SetLink(0);
    EXPECT_STREQ(group.GetParamName(&device, foreign), "Other");
}

TEST_F(ParamTableGroupTest, DependantsInTheirGroups)
{
    const struct { const char* name; int32_t id; int i; bool found; uint8_t group; int32_t dependant; } cases[] = {
        { "own group", P_LINK, 0, true, GROUP, P_GAIN },
        { "another group", P_LINK, 1, true, OTHER_GROUP, 4 },
        { "past the last", P_LINK, 2, false, 0, 0 },
        { "negative index", P_LINK, -1, false, 0, 0 },
        { "second row with dependants", P_MODE, 0, true, GROUP, P_DELAY },
        { "row without dependants", P_GAIN, 0, false, 0, 0 },
        { "unknown id", 1, 0, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs are read only when a dependant was found; for the other cases just the
        // result is tested.
        uint8_t g = 0;
        int32_t id = 0;
        ASSERT_EQ(group.GetRangeDependency(c.id, c.i, g, id), c.found);
        if (c.found) {
            EXPECT_EQ(g, c.group);
            EXPECT_EQ(id, c.dependant);
        }
    }

    // The same table built into group 8: its own group is 8.
    ParamTableGroup eight(TYPE, 8, kRows);
    std::vector<std::tuple<int32_t, uint8_t, int32_t>> pairs;
    // The walk follows the table's order, not the ids: the link row stands first in kRows, so its
    // pairs come before those of the mode row, though 9 is larger than 4. OWN_GROUP arrives as 8,
    // while a group named in the row stays as written.
    eight.ForEachDependant([&pairs](int32_t source, uint8_t g, int32_t id) { pairs.emplace_back(source, g, id); });
    const std::vector<std::tuple<int32_t, uint8_t, int32_t>> expected = {
        { P_LINK, 8, P_GAIN }, { P_LINK, OTHER_GROUP, 4 }, { P_MODE, 8, P_DELAY },
    };
    EXPECT_EQ(pairs, expected);
}

// Declared in a mirror, a change of a source marks its dependants changed as well; a dependant in
// a group the mirror does not hold is refused.
TEST(ParamTableGroupDependants, DeclaredInAMirrorAChangeMarksItsDependants)
{
    ParamTableGroup group(TYPE, GROUP, kRows);
    // Only the group's own ids are known to this mirror, so the link's dependant in OTHER_GROUP
    // has no place and the declaration must fail.
    ParamMirror partial;
    ASSERT_TRUE(partial.AddGroup(TYPE, GROUP, 16));
    EXPECT_FALSE(group.DeclareDependantsIn(partial)) << "the other group is missing";
    ParamMirror full;
    ASSERT_TRUE(full.AddGroup(TYPE, GROUP, 16));
    ASSERT_TRUE(full.AddGroup(TYPE, OTHER_GROUP, 16));
    ASSERT_TRUE(group.DeclareDependantsIn(full));
    // Takes whatever the setup left pending and drops it, so that the list compared below holds
    // only what the one Set brings about.
    std::vector<ParamAddress> changes;
    full.TakeChanges(changes);
    changes.clear();
    full.Set(TYPE, GROUP, P_LINK, 1);
    full.TakeChanges(changes);
    // One Set of the link gives three changes, the link itself and both its dependants. They are
    // expected by group and then by id, so the source comes last although it was the one set.
    const std::vector<ParamAddress> expected = {
        ParamAddress{TYPE, OTHER_GROUP, 4}, ParamAddress{TYPE, GROUP, P_GAIN}, ParamAddress{TYPE, GROUP, P_LINK},
    };
    EXPECT_EQ(changes, expected);
}

TEST_F(ParamTableGroupTest, NamesFollowTheSwitch)
{
    // The link's value is the index into the texts of the row's class. A value outside them, such
    // as 2 or -1, gives the bare name and not the nearest text. A row without a short name uses
    // the full name for both, with the same suffix.
    const struct { const char* name; int32_t link; int32_t id; const char* full; const char* shortName; } cases[] = {
        { "unlinked", 0, P_GAIN, "Gain L", "Gn L" },
        { "unlinked, no short name: the name", 0, P_LEVEL, "Level L", "Level L" },
        { "unlinked, second class", 0, P_DELAY, "Delay (left)", "Dly (left)" },
        { "linked", 1, P_GAIN, "Gain", "Gn" },
        { "linked, no short name", 1, P_LEVEL, "Level", "Level" },
        { "value past the class's texts", 1, P_DELAY, "Delay", "Dly" },
        { "value past every class", 2, P_GAIN, "Gain", "Gn" },
        { "negative value", -1, P_GAIN, "Gain", "Gn" },
        { "class the rule does not have", 0, P_TRIM, "Trim", "Trim" },
        { "no class", 0, P_MODE, "Mode", "Mode" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLink(c.link);
        const Param* param = group.GetParam(c.id);
        EXPECT_STREQ(group.GetParamName(&device, param), c.full);
        EXPECT_STREQ(group.GetParamShortName(&device, param), c.shortName);
    }

    SCOPED_TRACE("no device");
    // Without a device there is no link value to read, so the name is bare even though the row has
    // a class.
    EXPECT_STREQ(group.GetParamName(nullptr, group.GetParam(P_GAIN)), "Gain");
    EXPECT_STREQ(group.GetParamShortName(nullptr, group.GetParam(P_GAIN)), "Gn");
    // A null Param gives an empty text and not a null pointer, which this comparison would tell
    // apart.
    EXPECT_STREQ(group.GetParamName(&device, nullptr), "");
}

TEST_F(ParamTableGroupTest, SuffixedNamesStayPut)
{
    SetLink(0);
    // The pointer is kept while the link changes and other names are asked for, as a caller may
    // hold on to a name it was given.
    const char* unlinked = group.GetParamName(&device, group.GetParam(P_GAIN));
    SetLink(1);
    const char* linked = group.GetParamName(&device, group.GetParam(P_GAIN));
    group.GetParamName(&device, group.GetParam(P_LEVEL));
    SetLink(0);
    // This compares addresses, not texts: the same row and link value must give the same pointer
    // again. A group that built each name in one shared buffer would fail here and in the two text
    // checks below.
    EXPECT_EQ(group.GetParamName(&device, group.GetParam(P_GAIN)), unlinked);
    EXPECT_STREQ(unlinked, "Gain L");
    EXPECT_STREQ(linked, "Gain");
}

TEST_F(ParamTableGroupTest, WithoutARuleNoSuffix)
{
    ParamTableGroup plain(TYPE, GROUP, kRows);
    // At this value the fixture's group would answer "Gain L"; this one was built from the same
    // rows without a rule.
    SetLink(0);
    EXPECT_STREQ(plain.GetParamName(&device, plain.GetParam(P_GAIN)), "Gain");
    EXPECT_STREQ(plain.GetParamShortName(&device, plain.GetParam(P_GAIN)), "Gn");
}

TEST_F(ParamTableGroupTest, TheSuffixRuleNeedNotOutliveTheGroup)
{
    // Declared outside the block so that the group outlives the suffix arrays inside it. They are
    // gone when the names are asked for, so the constructor must have taken all it needs from the
    // rule. The rows are not part of this: kRows lives as long as the program.
    std::unique_ptr<ParamTableGroup> built;
    {
        const char* const right[] = { " R", "" };
        const std::span<const char* const> classes[] = { right };
        built = std::make_unique<ParamTableGroup>(TYPE, GROUP, kRows, ParamSuffixRule{ P_LINK, classes });
    }
    SetLink(0);
    EXPECT_STREQ(built->GetParamName(&device, built->GetParam(P_GAIN)), "Gain R");
    EXPECT_STREQ(built->GetParamShortName(&device, built->GetParam(P_GAIN)), "Gn R");
}

TEST(ParamTableGroup, AnUncheckedTableKeepsTheFirstRowOfAnId)
{
    // Id 3 stands twice and -2 is negative, so this table is kept away from CheckParamTable, which
    // would turn it down.
    static constexpr ParamRow rows[] = { Row(3, "First", 0, 1), Row(-2, "Negative", 0, 1), Row(3, "Second", 0, 9) };
    // Must stand before the group, since the constructor is what reports the bad rows.
    SysLogCapture log;
    ParamTableGroup group(TYPE, GROUP, rows);
    // The largest usable id is 3, which makes 4; the negative row adds nothing.
    EXPECT_EQ(group.GetIdCount(), 4);
    ASSERT_NE(group.GetParam(3), nullptr);
    EXPECT_STREQ(group.GetParam(3)->GetDef()->name, "First");
    // The first row's maximum is 1 and the second's 9, so this shows which of the two is in use.
    EXPECT_EQ(group.GetParamMax(nullptr, 3), 1);
    const std::string lines = log.All();
    // The type and group are spelled out as 3/7 here, so the text must be changed along with
    // TestDevice's constants. Rows are counted from 0.
    EXPECT_NE(lines.find("ERROR: ParamTableGroup::ParamTableGroup(): row 1 of group 3/7 has the unusable id -2"),
              std::string::npos) << lines;
    EXPECT_NE(lines.find("row 2 of group 3/7 has the unusable id 3"), std::string::npos) << lines;
}

}  // namespace

namespace {

// A rate whose range and texts follow a mode switch and a card in another group; a pair of
// channel fields whose ranges fence each other; ids without rows.
enum : int32_t { V_MODE = 0, V_RATE = 1, V_LOW = 2, V_HIGH = 3, V_LEVEL = 4 };
// No group object is built for the card; its value exists only in the device's map, which is where
// the conditions look.
constexpr uint8_t CARD_GROUP = GROUP + 1;
// The last two arguments are the lowest and highest value for which the condition holds, both
// included, so 6, 6 means exactly 6.
constexpr ParamCondition kCard6[] = { WhenValue(CARD_GROUP, 0, 6, 6) };
constexpr ParamCondition kMode1[] = { WhenValue(OWN_GROUP, V_MODE, 1, 1) };
// Both conditions must hold: with the card at 6 and the mode at 0 this case is passed over.
constexpr ParamCondition kCard6ModeNot0[] = { WhenValue(CARD_GROUP, 0, 6, 6), WhenNot(OWN_GROUP, V_MODE, 0) };
// The order decides: with the card at 6 and the mode at 1 both cases hold, and the first gives 3
// to 3 where the second would give 4 to 5.
constexpr ParamRangeCase kRateRanges[] = {
    { kCard6, Fixed(3), Fixed(3) },
    { kMode1, Fixed(4), Fixed(5) },
};
constexpr ParamValueLabel kCardTexts[] = { { 3, "Card rate" }, { 0, nullptr } };
constexpr ParamValueLabel kModeTexts[] = { { 3, "Mode rate" }, { 4, "Fast" }, { 0, nullptr } };
// Unlike a range case, a text case that holds can still be passed over when it has no label for
// the value. With card 6 and mode 1, the value 3 gets "Card rate", but 4 goes on to the second
// case, "Fast", and 5 ends at the row's name, "r5".
constexpr ParamTextCase kRateTexts[] = { { kCard6ModeNot0, kCardTexts }, { kMode1, kModeTexts } };
constexpr const char* const kRateNames[] = { "r0", "r1", "r2", "r3", "r4", "r5" };
// Shorter than the range and with a hole in it: where there is no alternative, the ordinary text
// is used, "r1" for 1 and "r5" for 5.
constexpr const char* const kRateAlt[] = { "a0", nullptr, "a2" };
// An empty condition list holds at once. The maximum follows the other field less one, so with the
// high field at 2 the low one ends at 1; kHighRange is the mirror image, starting one above the
// low field.
constexpr ParamRangeCase kLowRange[] = { { {}, Fixed(0), ValueOf(OWN_GROUP, V_HIGH, -1) } };
constexpr ParamRangeCase kHighRange[] = { { {}, ValueOf(OWN_GROUP, V_LOW, 1), Fixed(3) } };
constexpr ParamRow kValueRows[] = {
    Row(V_MODE, "Mode", 0, 1).Discrete(),
    Row(V_RATE, "Rate", 0, 5).Names(kRateNames).Ranges(kRateRanges).Texts(kRateTexts).AltNames(kRateAlt),
    Row(V_LOW, "Low", 0, 3).Ranges(kLowRange),
    Row(V_HIGH, "High", 0, 3).Ranges(kHighRange),
    Row(V_LEVEL + 10, "Far", 0, 9),
};
static_assert(CheckParamTable(kValueRows, GROUP));
// The first range that holds the id is used, so 5 gets -1 to 99 although 0 to 100 holds it too. A
// row goes before both: id 14 lies within the second range and keeps its own 0 to 9.
constexpr ParamIdRange kUnlisted[] = { { 5, 5, -1, 99 }, { 0, 100, 0, 255 } };

class ValueRuleGroupTest : public ::testing::Test {
protected:
    void Set(uint8_t group, int32_t id, int32_t value) { device.values[{ TYPE, group, id }] = value; }
    std::string Text(int32_t id, int32_t value) { return group.GetValueText(&device, group.GetParam(id), value); }

    ParamTableGroup group{ TYPE, GROUP, kValueRows };
    TestDevice device;
};

TEST_F(ValueRuleGroupTest, RangesFollowTheFirstCaseThatHolds)
{
    const struct { const char* name; int32_t card, mode, low, high; int32_t rateMin, rateMax, lowMax, highMin; } cases[] = {
        { "no case",           0, 0, 0, 3, 0, 5, 2, 1 },
        { "mode 1",            0, 1, 1, 3, 4, 5, 2, 2 },
        { "card before mode",  6, 1, 0, 2, 3, 3, 1, 1 },
        { "other card",        5, 1, 2, 3, 4, 5, 2, 3 },
        { "fenced to a point", 0, 0, 3, 3, 0, 5, 2, 4 },
        { "never reversed",    0, 0, 0, 0, 0, 5, 0, 1 },   // 0..-1 would be reversed; 1..3 stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(CARD_GROUP, 0, c.card);
        Set(GROUP, V_MODE, c.mode);
        Set(GROUP, V_LOW, c.low);
        Set(GROUP, V_HIGH, c.high);
        EXPECT_EQ(group.GetParamMin(&device, V_RATE), c.rateMin);
        EXPECT_EQ(group.GetParamMax(&device, V_RATE), c.rateMax);
        EXPECT_EQ(group.GetParamMin(&device, V_LOW), 0);
        EXPECT_EQ(group.GetParamMax(&device, V_LOW), c.lowMax);
        EXPECT_EQ(group.GetParamMin(&device, V_HIGH), c.highMin);
        // Only the order is tested: with the low field at 3 the minimum becomes 4, above the
        // case's fixed maximum of 3, and the maximum may not be left below it.
        EXPECT_GE(group.GetParamMax(&device, V_HIGH), group.GetParamMin(&device, V_HIGH));
    }
    // Without a device the row's own range.
    EXPECT_EQ(group.GetParamMin(nullptr, V_RATE), 0);
    EXPECT_EQ(group.GetParamMax(nullptr, V_LOW), 3);
}

TEST_F(ValueRuleGroupTest, TextsFollowTheFirstCaseThatLabelsTheValue)
{
    const struct { const char* name; int32_t card, mode, value; const char* text; } cases[] = {
        { "no case",                   0, 0, 3, "r3" },
        { "mode 1 label",              0, 1, 3, "Mode rate" },
        { "mode 1 unlabelled",         0, 1, 5, "r5" },
        { "card and mode",             6, 1, 3, "Card rate" },
        { "card case lacks the label", 6, 1, 4, "Fast" },
        { "card without its mode",     6, 0, 3, "r3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(CARD_GROUP, 0, c.card);
        Set(GROUP, V_MODE, c.mode);
        EXPECT_EQ(Text(V_RATE, c.value), c.text);
    }
    EXPECT_EQ(group.GetValueText(nullptr, group.GetParam(V_RATE), 3), "r3");
}

TEST_F(ValueRuleGroupTest, AlternativeNamesWhereTheRowHasThem)
{
    Param* rate = group.GetParam(V_RATE);
    EXPECT_EQ(group.GetValueTextAlt(&device, rate, 0), "a0");
    EXPECT_EQ(group.GetValueTextAlt(&device, rate, 1), "r1");   // a null alternative
    EXPECT_EQ(group.GetValueTextAlt(&device, rate, 5), "r5");   // past the alternatives
    EXPECT_EQ(group.GetValueTextAlt(&device, group.GetParam(V_LOW), 2), "2");
}

TEST_F(ValueRuleGroupTest, IdsWithoutARowTakeTheUnlistedRanges)
{
    EXPECT_EQ(group.GetParamMax(&device, 5), 0);   // none set yet
    group.SetUnlistedRanges(kUnlisted);
    const struct { int32_t id, minimum, maximum; } cases[] = {
        { 5, -1, 99 }, { 6, 0, 255 }, { 100, 0, 255 }, { 101, 0, 0 }, { -1, 0, 0 }, { V_LEVEL + 10, 0, 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(group.GetParamMin(&device, c.id), c.minimum);
        EXPECT_EQ(group.GetParamMax(&device, c.id), c.maximum);
        // An unlisted range gives an id a minimum and maximum but no Param; of these ids only the
        // one with a row has one.
        EXPECT_EQ(group.GetParam(c.id) != nullptr, c.id == V_LEVEL + 10);
    }
}

}  // namespace

namespace {

// One table at offsets from a base: a unit's engines number their blocks from 318, 456, ...
constexpr ParamRef kBasedDependants[] = { { OWN_GROUP, 2 } };
// Ids in OWN_GROUP conditions, values and dependants are offsets into the table, and the group
// adds its base when it reads them. The same constants therefore serve at any base.
constexpr ParamCondition kWhenOffsetOneHigh[] = { WhenValue(OWN_GROUP, 1, 1, 255) };
constexpr ParamRangeCase kBasedRanges[] = { { kWhenOffsetOneHigh, Fixed(0), ValueOf(OWN_GROUP, 1) } };
constexpr ParamIdRange kBasedUnlisted[] = { { 10, 12, -1, 9 } };
constexpr ParamRow kBasedRows[] = {
    Row(0, "First", 0, 255),
    Row(1, "Switch", 0, 255).Dependants(kBasedDependants),
    Row(2, "Follower", 0, 50).Ranges(kBasedRanges),
};
static_assert(CheckParamTable(kBasedRows, GROUP));

}  // namespace

TEST(ParamTableGroup, AnIdBaseMovesEveryIdOfTheTable)
{
    constexpr int32_t BASE = 318;
    TestDevice device;
    // The empty suffix rule is there only to reach the base, which is the last argument.
    ParamTableGroup group(TYPE, GROUP, kBasedRows, ParamSuffixRule{}, BASE);
    group.SetUnlistedRanges(kBasedUnlisted);
    // The count still runs from id 0, not from the base: 318 + 3 = 321, one more than the last
    // row's id of 320.
    EXPECT_EQ(group.GetIdCount(), BASE + 3);
    EXPECT_EQ(group.GetIdBase(), BASE);

    const struct { const char* name; int32_t id; bool found; } lookups[] = {
        { "the base", BASE, true }, { "the last row", BASE + 2, true },
        { "an offset as id", 2, false }, { "past the rows", BASE + 3, false }, { "below the base", BASE - 1, false },
    };
    for (const auto& c : lookups) {
        SCOPED_TRACE(c.name);
        Param* p = group.GetParam(c.id);
        EXPECT_EQ(p != nullptr, c.found);
        EXPECT_EQ(group.GetRow(c.id) != nullptr, c.found);
        if (p)
            EXPECT_EQ(p->GetId(), c.id);
    }

    uint8_t g = 0;
    int32_t id = 0;
    // The source is given as a group id and the dependant comes back as one: 319 leads to 320,
    // though the table says 1 and 2.
    ASSERT_TRUE(group.GetRangeDependency(BASE + 1, 0, g, id));
    EXPECT_EQ(id, BASE + 2);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    group.ForEachDependant([&pairs](int32_t source, uint8_t, int32_t dependant) { pairs.emplace_back(source, dependant); });
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{ { BASE + 1, BASE + 2 } }));

    // The range case reads the switch at its group id.
    device.values[{ TYPE, GROUP, BASE + 1 }] = 20;
    // The switch at 20 lies within 1 to 255, so the case holds and its value becomes the maximum
    // in place of the row's 50.
    EXPECT_EQ(group.GetParamMax(&device, BASE + 2), 20);
    device.values[{ TYPE, GROUP, 1 }] = 30;   // the offset's own id means nothing here
    EXPECT_EQ(group.GetParamMax(&device, BASE + 2), 20);
    // The unlisted ranges move with the base as well: 10 to 12 become 328 to 330, which holds 329,
    // while a plain 11 is in no range and gives 0.
    EXPECT_EQ(group.GetParamMin(&device, BASE + 11), -1);
    EXPECT_EQ(group.GetParamMax(&device, 11), 0);
}

namespace {

constexpr ParamRow kBoardRows[] = {
    Row(20, "Board mode", 0, 3),
    Row(3, "Board gain", -10, 10),
};
// Uses an id that kRows already has, which makes the whole append fail.
constexpr ParamRow kClashingRows[] = { Row(P_GAIN, "Again", 0, 1) };
// Shares id 3 with kBoardRows and has an id of its own, 30, which must vanish once those rows take
// its place.
constexpr ParamRow kOtherBoardRows[] = { Row(3, "Other gain", 0, 1), Row(30, "Other mode", 0, 1) };
static_assert(CheckParamTable(kBoardRows, GROUP));

}  // namespace

TEST(ParamTableGroup, AppendedRowsJoinTheGroupAndReplaceTheLastAppended)
{
    TestDevice device;
    ParamTableGroup group(TYPE, GROUP, kRows);
    EXPECT_EQ(group.GetParam(20), nullptr);
    EXPECT_FALSE(group.AppendRows(kClashingRows));   // an id the first table has
    EXPECT_EQ(group.GetParam(3), nullptr);
    ASSERT_TRUE(group.AppendRows(kOtherBoardRows));
    EXPECT_NE(group.GetParam(30), nullptr);
    // Id 3 is in both appended tables and is no clash, because the new rows replace the earlier
    // appended ones; only the first table's ids are closed to them.
    ASSERT_TRUE(group.AppendRows(kBoardRows));
    EXPECT_EQ(group.GetParam(30), nullptr);
    // Still 30 + 1, although the largest id is now 20: the count does not shrink when rows are
    // replaced, so a loop up to it must expect null.
    EXPECT_EQ(group.GetIdCount(), 31);
    Param* mode = group.GetParam(20);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetId(), 20);
    EXPECT_EQ(group.GetParamMin(&device, 3), -10);
    EXPECT_EQ(group.GetParamMax(&device, 20), 3);
    EXPECT_EQ(group.GetValueText(&device, group.GetParam(3), -4), "-4");
    // The first table is untouched.
    EXPECT_EQ(group.GetParamMax(&device, P_MODE), 2);
    // GetRows keeps to the first table; the appended rows are reached through GetAddedRows only.
    EXPECT_EQ(group.GetRows().size(), std::size(kRows));
    EXPECT_EQ(group.GetAddedRows().size(), std::size(kBoardRows));
}

// A walk over changed values reads the Params through FindParam's table: it answers what GetParam
// answers for every id, also once appended rows replaced others (whose Params are gone).
TEST(ParamTableGroup, FindParamAnswersAsGetParamThroughBasesAndAppendedRows)
{
    static constexpr ParamRow unchecked[] = { Row(3, "First", 0, 1), Row(3, "Second", 0, 9) };
    // Catches what the constructor logs about the repeated id of the unchecked table.
    SysLogCapture log;
    ParamTableGroup plain(TYPE, GROUP, kRows);
    ParamTableGroup based(TYPE, GROUP, kBasedRows, ParamSuffixRule{}, 318);
    ParamTableGroup duplicated(TYPE, GROUP, unchecked);
    ParamTableGroup appended(TYPE, GROUP, kRows);
    const auto expectSame = [](ParamTableGroup& group, const char* name) {
        SCOPED_TRACE(name);
        int found = 0;
        // Starts below zero and ends past the count, so that ids outside the table are compared as
        // well as the gaps within it.
        for (int32_t id = -2; id < group.GetIdCount() + 3; ++id) {
            EXPECT_EQ(group.FindParam(id), group.GetParam(id)) << "id " << id;
            found += group.GetParam(id) != nullptr;
        }
        // Two lookups that answered null for every id would agree too; this makes sure that some
        // Params were really compared.
        EXPECT_GT(found, 0);
    };
    expectSame(plain, "gaps in the ids");
    expectSame(based, "an id base");
    expectSame(duplicated, "an id twice");
    ASSERT_TRUE(appended.AppendRows(kOtherBoardRows));
    expectSame(appended, "rows appended");
    // Shows that id 30 was there, so that the null after the next append means it was removed.
    ASSERT_NE(appended.FindParam(30), nullptr);
    // A refused append must not leave FindParam's table out of step with GetParam, which the next
    // comparison checks.
    EXPECT_FALSE(appended.AppendRows(kClashingRows));
    expectSame(appended, "a refused append");
    ASSERT_TRUE(appended.AppendRows(kBoardRows));
    expectSame(appended, "the appended rows replaced");
    EXPECT_EQ(appended.FindParam(30), nullptr);
    ASSERT_NE(appended.FindParam(20), nullptr);
    EXPECT_EQ(appended.FindParam(20)->GetId(), 20);
}

}  // namespace ParamTableGroupTestLocal
