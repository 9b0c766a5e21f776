#include "units/kestrel/KestrelParamGroupSysGlobal.h"

#include "device/params/Param.h"
#include "tests/algorithms/loudness/ExpectedGroupDevice.h"
#include "tests/support/SysLogCapture.h"
#include "tests/units/kestrel/KestrelGroupExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KestrelParamGroupSysGlobalTestLocal {

namespace {

std::unique_ptr<ParamGroupBase> GroupWithBoard(const std::string& board)
{
    auto group = std::make_unique<KestrelParamGroupSysGlobal>();
    if (board != "-")
        group->SetIOMode(std::stoi(board));
    return group;
}

// kestrel_groups.expected is written by tools/kestrel_param_expect.py: every row, range, range
// warning, dependant, the plain texts and the cases of the rules, before a board and with each.
TEST(KestrelSysGlobalExpected, MatchesItsDescription)
{
    EXPECT_GT(kestrelgroups::CheckGroupLines("system", GroupWithBoard, "KestrelParamGroupSysGlobal::GetIOParam"),
              5000u);
}

TEST(KestrelSysGlobal, AnIdWithoutARowIsLoggedAndAnswersNone)
{
    KestrelParamGroupSysGlobal group;
    SysLogCapture log;
    EXPECT_EQ(group.GetParam(195), nullptr);
    EXPECT_EQ(log.CountExact("KestrelParamGroupSysGlobal::GetParam(): Warning: Returning NULL. paramID: 195"), 1u);
    log.Clear();
    ASSERT_NE(group.GetParam(11136), nullptr);
    EXPECT_EQ(group.GetParam(11136)->GetId(), 11136);
    EXPECT_EQ(group.GetParam(11138)->GetId(), 11138);
    EXPECT_TRUE(log.Lines().empty());
}

// The first board the unit reports stays the group's: a later reading of another board (or the
// same again) adds and removes nothing, so widgets bound to the rows keep their Params.
TEST(KestrelSysGlobal, TheFirstBoardIsKeptForTheGroupsLife)
{
    KestrelParamGroupSysGlobal group;
    expectedgroups::ValueDevice device(18);
    EXPECT_EQ(group.GetIOMode(), KestrelParamGroupSysGlobal::IO_UNSET);
    group.SetIOMode(KestrelParamGroupSysGlobal::IO_AES);
    Param* syncSource = group.GetParam(195);
    ASSERT_NE(syncSource, nullptr);
    EXPECT_EQ(group.GetParamMax(&device, 195), 9);
    for (int32_t later : {0, 1, 7}) {
        SCOPED_TRACE(later);
        group.SetIOMode(later);
        EXPECT_EQ(group.GetIOMode(), KestrelParamGroupSysGlobal::IO_AES);
        EXPECT_EQ(group.GetParam(195), syncSource);
        EXPECT_STREQ(group.GetParamName(&device, syncSource), "Sync Source");
        EXPECT_EQ(group.GetParamMax(&device, 195), 9);
        EXPECT_NE(group.GetParam(10107), nullptr);
    }
    KestrelParamGroupSysGlobal sdi;
    sdi.SetIOMode(KestrelParamGroupSysGlobal::IO_SDI);
    sdi.SetIOMode(KestrelParamGroupSysGlobal::IO_AES);
    EXPECT_EQ(sdi.GetParamMax(&device, 195), 5);
    EXPECT_STREQ(sdi.GetParamName(&device, sdi.GetParam(195)), "Audio Groups");
    // A kind the unit does not have is a board without rows, kept as well.
    KestrelParamGroupSysGlobal none;
    none.SetIOMode(5);
    none.SetIOMode(KestrelParamGroupSysGlobal::IO_SDI);
    EXPECT_EQ(none.GetIOMode(), 5);
    SysLogCapture log;
    EXPECT_EQ(none.GetParam(195), nullptr);
}

// The unit's password is a secret: no text shows it, and no line the group writes carries it,
// whatever the group is asked about it.
TEST(KestrelSysGlobal, ThePasswordIsNeverShownNorLogged)
{
    KestrelParamGroupSysGlobal group;
    group.SetIOMode(KestrelParamGroupSysGlobal::IO_AES);
    expectedgroups::ValueDevice device(18);
    const int32_t secret = 7350291;
    device.values[{0, 1, KestrelParamGroupSysGlobal::PASSWORD}] = secret;
    SysLogCapture log;
    Param* password = group.GetParam(KestrelParamGroupSysGlobal::PASSWORD);
    ASSERT_NE(password, nullptr);
    EXPECT_STREQ(group.GetParamName(&device, password), "Password");
    for (int32_t value : {secret, 0, 1, 2147483647, -1}) {
        SCOPED_TRACE(value);
        const std::string text = group.GetValueText(&device, password, value);
        EXPECT_EQ(text, "********");
        EXPECT_EQ(group.GetValueTextAlt(&device, password, value), "********");
        EXPECT_EQ(group.GetValueText(nullptr, password, value), "********");
    }
    EXPECT_EQ(group.GetParamMin(&device, KestrelParamGroupSysGlobal::PASSWORD), 0);
    EXPECT_EQ(group.GetParamMax(&device, KestrelParamGroupSysGlobal::PASSWORD), 2147483647);
    uint8_t dependantGroup = 0;
    int32_t dependant = 0;
    EXPECT_FALSE(group.GetRangeDependency(KestrelParamGroupSysGlobal::PASSWORD, 0, dependantGroup, dependant));
    EXPECT_EQ(log.All().find(std::to_string(secret)), std::string::npos);
}

// The calibrated sizes 11224..11231 take the names of the shown set's channels (input 597, past
// set 3 the third) in that set's format (output 695 + 302 s), and read "Sub" on its subwoofers.
TEST(KestrelSysGlobal, CalibratedSizesAreNamedAfterTheShownSetsChannels)
{
    KestrelParamGroupSysGlobal group;
    expectedgroups::ValueDevice device(18);
    const struct {
        const char* name;
        int32_t shown;
        int32_t format;
        const char* names[8];
        bool sub[8];
    } cases[] = {
        {"set 1 in 7.1", 0, 6,
         {"Left", "Right", "Center", "Sub", "Back Left", "Back Right", "Side Left", "Side Right"},
         {false, false, false, true, false, false, false, false}},
        {"set 2 in 5.2", 1, 5,
         {"Left", "Right", "Center", "Sub Left", "Sub Right", "Back Left", "Back Right", "-"},
         {false, false, false, true, true, false, false, false}},
        {"set 3 in 2.1, shown past the last set", 7, 2,
         {"Left", "Right", "Sub", "-", "-", "-", "-", "-"},
         {false, false, true, false, false, false, false, false}},
        {"set 1 in stereo, shown below the first", -1, 1,
         {"Left", "Right", "-", "-", "-", "-", "-", "-"},
         {false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.values.clear();
        device.values[{3, 0, 597}] = c.shown;
        const int32_t set = c.shown < 0 ? 0 : (c.shown > 2 ? 2 : c.shown);
        device.values[{4, 0, 695 + 302 * set}] = c.format;
        for (int32_t ch = 0; ch < 8; ++ch) {
            SCOPED_TRACE(ch);
            Param* size = group.GetParam(11224 + ch);
            ASSERT_NE(size, nullptr);
            EXPECT_STREQ(group.GetParamName(&device, size), c.names[ch]);
            EXPECT_EQ(group.GetValueText(&device, size, 1), c.sub[ch] ? "Sub" : "Medium");
        }
    }
    // The rows on either side keep their own names.
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(11223)), "");
    EXPECT_STREQ(group.GetParamName(&device, group.GetParam(11232)), "Sub Phase");
}

}  // namespace

}  // namespace KestrelParamGroupSysGlobalTestLocal
