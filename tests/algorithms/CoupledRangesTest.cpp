// Every editor whose ranges follow other values answers a range that an inconsistent recall left
// crossed as the coupling gives it: inverted, neither reordered nor collapsed nor raised, so that
// the value shows as the unit holds it and neither a field nor a fader sends from it.
#include "algorithms/dynamics/ParamGroupIolite.h"
#include "algorithms/dynamics/ParamGroupJade.h"
#include "algorithms/dynamics/ParamGroupJet.h"
#include "algorithms/dynamics/ParamGroupLarimar.h"
#include "algorithms/dynamics/ParamGroupPeridot.h"
#include "algorithms/eq_fx_surround/ParamGroupPyrite.h"
#include "algorithms/loudness/ParamGroupMalachite.h"
#include "algorithms/reverb/ParamGroupChert.h"
#include "algorithms/reverb/ParamGroupRealgar.h"
#include "device/multiband/MultibandDynamicsGroup.h"
#include "tests/algorithms/ContextGroupExpectations.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>

namespace CoupledRangesTestLocal {

namespace {

// The group and the device are both built with this pair; if they differed, the device would
// answer -999 instead of the recalled values.
constexpr uint8_t TYPE = 1;
constexpr uint8_t GROUP = 20;

// Gives the different group classes one signature, so that a single case table can hold them all.
template <class G>
std::unique_ptr<ParamGroupBase> Make()
{
    return std::make_unique<G>(TYPE, GROUP);
}

// Marks an end that the coupling leaves alone; the loop replaces it with what the group answers
// without a device.
constexpr int32_t ROW = INT32_MIN;   // the row's own end
// The crossover cases set X and X + 2 and ask for X + 1, which lies between them.
constexpr int32_t X = MultibandDynamicsGroup::XOVER_LO;

TEST(CoupledRanges, ACrossedRecallIsAnsweredAsItStands)
{
    using J = ParamGroupJade;
    using L = ParamGroupLarimar;
    using P = ParamGroupPyrite;
    using C = ParamGroupChert;
    using R = ParamGroupRealgar;
    // The minimum and maximum are the expected answers, so a minimum above the maximum is
    // intended. For Realgar, Attack 300 and Release 200 leave nothing for Hold: its maximum drops
    // to 0 while its minimum stays 10.
    const struct {
        const char* name;
        std::function<std::unique_ptr<ParamGroupBase>()> make;
        std::map<int32_t, int32_t> recall;
        int32_t id, minimum, maximum;
    } cases[] = {
        {"Jade: an expander threshold over a compressor one of -60", Make<J>, {{J::EXP_THRESH, 40}, {J::COMP_THRESH, -60}},
         J::EXP_THRESH, ROW, -10},
        {"Iolite: a crossover between crossed neighbours", Make<ParamGroupIolite>, {{X, 15}, {X + 2, 9}}, X + 1, 15, 9},
        {"Malachite: a crossover between crossed neighbours", Make<ParamGroupMalachite>, {{X, 15}, {X + 2, 9}}, X + 1,
         15, 9},
        {"Peridot: a crossover between crossed neighbours", Make<ParamGroupPeridot>, {{X, 15}, {X + 2, 9}}, X + 1, 15,
         9},
        {"Jet: a crossover between crossed neighbours", Make<ParamGroupJet>, {{X, 15}, {X + 2, 9}}, X + 1, 15, 9},
        {"Pyrite: a high crossover under its low one keeps its own range", Make<P>,
         {{P::LO_XOVER_1, 20}, {P::HI_XOVER_1, 10}}, P::HI_XOVER_1, 20, ROW},
        {"Pyrite: the low crossover over its high one", Make<P>, {{P::LO_XOVER_1, 20}, {P::HI_XOVER_1, 10}},
         P::LO_XOVER_1, ROW, 10},
        {"Larimar: an expander threshold over a compressor one of -60", Make<L>,
         {{L::EXP_THRESH + 1, 40}, {L::COMP_THRESH + 1, -60}}, L::EXP_THRESH + 1, ROW, -10},
        {"Chert: Mid X Over between a Lo above the Hi", Make<C>,
         {{C::LO_XOVER, 150}, {C::MID_XOVER, 100}, {C::HI_XOVER, 120}}, C::MID_XOVER, 150, 120},
        {"Realgar: Hold when Attack and Release fill the total", Make<R>,
         {{R::ATTACK, 300}, {R::HOLD, 100}, {R::RELEASE, 200}}, R::HOLD, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ParamGroupBase> group = c.make();
        contextexpect::GroupDevice device(TYPE, GROUP);
        device.values = c.recall;
        // With no device there are no current values to couple to, so this yields the uncoupled
        // end. Pyrite's high crossover thus expects 20, the low one's value, up to its own usual
        // maximum.
        const int32_t minimum = c.minimum == ROW ? group->GetParamMin(nullptr, c.id) : c.minimum;
        const int32_t maximum = c.maximum == ROW ? group->GetParamMax(nullptr, c.id) : c.maximum;
        EXPECT_EQ(group->GetParamMin(&device, c.id), minimum);
        EXPECT_EQ(group->GetParamMax(&device, c.id), maximum);
        // Only an inverted range must show the held value unchanged. Chert's Mid X Over has the
        // range 150 to 120 and must still show 100, and Iolite's X + 1, which the recall leaves
        // unset, must show 0 and not 15 or 9. Clamping to either end would fail here.
        if (minimum > maximum)
            EXPECT_EQ(group->GetShownValue(&device, c.id), device.GetParamValue(TYPE, GROUP, c.id)) << "shown as held";
    }
}

}  // namespace

}  // namespace CoupledRangesTestLocal
