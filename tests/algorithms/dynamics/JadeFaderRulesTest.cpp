/*
 * Checks the rules that turn an editor state into the parameter address of each of six faders. A
 * state holds the page, the sub-page, whether the compressor page is showing, the selected
 * dynamics and EQ channels, and the filter types. The first test fixes the ids for chosen states;
 * the second sweeps the combinations and uses the group's parameter names to confirm that each id
 * belongs to the selected channel. Both go through one helper, which also checks the type and
 * group of every address.
 */
#include "algorithms/dynamics/JadeFaderRules.h"

#include "algorithms/dynamics/ParamGroupJade.h"
#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace JadeFaderRulesTestLocal {

namespace {

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = ParamGroupJade::ALGORITHM;
constexpr int32_t N = -1;   // no parameter

// The answers are collected apart from the ids because an empty fader can still be answered with
// true: sub-page 5 leaves faders 4 and 5 without a parameter, yet Resolve handles them.
std::vector<int32_t> Faders(const JadeFaderState& state, std::vector<bool>* answers = nullptr)
{
    std::vector<int32_t> ids;
    for (int fader = 0; fader < 6; ++fader) {
        ParamAddress address{};
        const bool ok = JadeFaderRules::Resolve(state, fader, TYPE, GROUP, address);
        if (answers)
            answers->push_back(ok);
        if (address.id >= 0) {
            EXPECT_EQ(address.type, TYPE);
            EXPECT_EQ(address.group, GROUP);
        } else {
            // An address without a parameter has to carry type 255, also when Resolve answers
            // false as it does on page 0.
            EXPECT_EQ(address.type, 255);
        }
        ids.push_back(address.id);
    }
    return ids;
}

std::array<int32_t, 8> AllTypes(int32_t t)
{
    // The eight entries are four bands for channel 1 followed by four for channel 2.
    std::array<int32_t, 8> types{};
    types.fill(t);
    return types;
}

TEST(JadeFaderRulesTest, SubPagesFollowPageChannelsAndFilterTypes)
{
    struct Case {
        const char* name;
        JadeFaderState state;
        std::vector<int32_t> ids;
    };
    // On the gain sub-page the filter type picks the id: type 1 takes the depth in place of the
    // gain (87 instead of 86 for Lo), type 2 keeps the gain, and type 3 leaves the fader empty. In
    // the case where channel 2 reads its own types, the last four entries 1, 0, 1, 3 give 119,
    // 127, 135 and N, and the leading 3s of channel 1 have no effect.
    const Case cases[] = {
        {"expander thresholds", {1, 5, false, 0, 0, {}}, {12, 13, 14, 154, N, N}},
        {"compressor page moves them", {1, 5, true, 0, 0, {}}, {27, 28, 29, 159, N, N}},
        {"second channel of the compressor", {1, 5, true, 1, 0, {}}, {57, 58, 59, 169, N, N}},
        {"second channel of the expander", {1, 9, false, 1, 0, {}}, {54, 55, 56, 168, N, N}},
        {"compressor gains", {1, 6, true, 0, 1, {}}, {30, 31, 32, 160, N, N}},
        {"EQ channel leaves dynamics alone", {1, 7, false, 0, 1, {}}, {18, 19, 20, 156, N, N}},
        {"EQ frequencies", {1, 0, false, 0, 0, {}}, {88, 97, 104, 111, N, N}},
        {"EQ frequencies of channel 2", {1, 0, false, 1, 1, {}}, {120, 129, 136, 143, N, N}},
        {"cut Lo band empties its gain", {1, 1, false, 0, 0, {3, 0, 0, 0, 0, 0, 0, 0}}, {N, 95, 102, 109, N, N}},
        {"notch takes the depth", {1, 1, false, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0}}, {87, 95, 102, 109, N, N}},
        {"channel 2 bell", {1, 1, false, 0, 1, {}}, {118, 127, 134, 141, N, N}},
        {"channel 2 reads its own types", {1, 1, false, 0, 1, {3, 3, 3, 3, 1, 0, 1, 3}}, {119, 127, 135, N, N, N}},
        {"shelf keeps the gain", {1, 1, false, 0, 0, AllTypes(2)}, {86, 95, 102, 109, N, N}},
        {"combined filters of channel 2", {1, 2, false, 0, 1, {}}, {178, 179, 180, 181, N, N}},
        {"Lo and Mid1", {1, 3, false, 0, 0, {1, 3, 0, 0, 0, 0, 0, 0}}, {88, 87, 174, 97, N, 175}},
        {"Mid2 and Hi on channel 2", {1, 4, false, 0, 1, AllTypes(1)}, {136, 135, 180, 143, 142, 181}},
        {"page 1", {1, -1, true, 1, 1, {}}, {0, 1, 80, 81, 78, 79}},
        {"page 3", {3, -1, false, 0, 0, {}}, {151, 148, 149, 150, 78, 79}},
        {"page 0 is the device's", {0, -1, false, 0, 0, {}}, {N, N, N, N, N, N}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> answers;
        EXPECT_EQ(Faders(c.state, &answers), c.ids);
        // All six faders share one answer: true for a chosen sub-page or any page above 0, false
        // when neither applies and the device's own assignment stands.
        EXPECT_EQ(answers, std::vector<bool>(6, c.state.subPage >= 0 || c.state.page > 0));
    }
}

// Every sub-page, dynamics page, channel pair and filter type lands on parameters of the group, and
// in Dual Mono on the selected channel's: their names end in " R" exactly when it is channel 2.
TEST(JadeFaderRulesTest, EveryCombinationNamesTheSelectedChannel)
{
    ParamGroupJade group{TYPE, GROUP};
    contextexpect::GroupDevice device{TYPE, GROUP};
    // The names must carry a channel suffix for the check below to tell the channels apart, and
    // input mode 1, Dual Mono, gives them one.
    device.values[ParamGroupJade::INPUT_MODE] = 1;
    for (int32_t sub = 0; sub < JadeFaderRules::SUB_PAGE_COUNT; ++sub)
        for (bool comp : {false, true})
            for (int32_t dyn = 0; dyn < 2; ++dyn)
                for (int32_t eq = 0; eq < 2; ++eq)
                    for (int32_t t = 0; t < 4; ++t) {
                        SCOPED_TRACE(testing::Message() << sub << comp << dyn << eq << t);
                        const JadeFaderState state{2, sub, comp, dyn, eq, AllTypes(t)};
                        // The dynamics sub-pages follow the dynamics channel and those before them
                        // the EQ channel. As both channels are swept independently, a rule that
                        // used the wrong one would fail whenever they differ.
                        const int32_t channel = sub >= JadeFaderRules::FIRST_DYN_SUB_PAGE ? dyn : eq;
                        for (int32_t id : Faders(state)) {
                            if (id < 0)
                                continue;
                            const Param* param = group.GetParam(id);
                            // This has to stop the test, because the name lookup below needs a
                            // real parameter.
                            ASSERT_NE(param, nullptr) << id;
                            const std::string name = group.GetParamName(&device, param);
                            // Comparing the two truths checks both directions: channel 2 ids must
                            // end in the suffix, and channel 1 ids must not.
                            EXPECT_EQ(name.ends_with(" R"), channel == 1) << name;
                        }
                    }
}

}  // namespace

}  // namespace JadeFaderRulesTestLocal
