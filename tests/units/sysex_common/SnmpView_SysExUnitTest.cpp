// The System-Exclusive units' reporter on a Wren ball against the simulated Wren: link, presence
// from the clock status, clip from the overload indicators, silence from their age.
#include "units/sysex_common/SnmpView_SysExUnit.h"

#include "tests/support/WaitFor.h"
#include "tests/units/wren_finch/WrenBallRoad.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace SnmpView_SysExUnitTestLocal {

namespace {

using namespace wrentest;
using V = SnmpView_DevBase;

TEST_F(WrenBallRoad, ReporterFollowsLinkClockAndOverloads)
{
    ASSERT_TRUE(AddUnit({}).IsReady());
    MakeBall();
    SnmpView_SysExUnit view(ball.get(), "Halvern : Wren");
    EXPECT_EQ(view.GetRecord().GetText(SnmpView::MODEL, SnmpView::NAME_FIELD), "Halvern : Wren");
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::STATUS), V::STATUS_NOT_CONNECTED);
    EXPECT_EQ(view.Get(SnmpView::LINK), V::LINK_NONE);

    ASSERT_TRUE(Synchronise());
    // The unit's clock status starts at 1: present; no overload yet and the clock is young.
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::LINK), V::LINK_SYNCHRONISED);
    EXPECT_EQ(view.Get(SnmpView::PRESENCE), V::PRESENT);
    EXPECT_EQ(view.Get(SnmpView::CLIP), 0);

    // Output overload: clip bit 1 and a warning.
    ASSERT_EQ(unit->Command("meter 0 0=-100 1=-10o"), "OK");
    ASSERT_TRUE(WaitFor([&] { return Task()->GetMeterValue(3, 1) != 0; }));
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::CLIP), 2);
    EXPECT_EQ(view.Get(SnmpView::STATUS), V::STATUS_WARNING);

    // No lock: absent, an error.
    ASSERT_EQ(unit->Command("clock 0"), "OK");
    ASSERT_TRUE(WaitFor([&] { return ball->GetParamValue(0, 127, 66) == 0; }));
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::PRESENCE), V::ABSENT);
    EXPECT_EQ(view.Get(SnmpView::STATUS), V::STATUS_ERROR);

    // Silent unit: the link is lost after having been synchronised.
    ASSERT_EQ(unit->Command("silence on"), "OK");
    ASSERT_TRUE(Until([&] { return !Linked(); }, 1001));
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::LINK), V::LINK_LOST);
    EXPECT_EQ(view.Get(SnmpView::STATUS), V::STATUS_NOT_CONNECTED);
}

TEST_F(WrenBallRoad, SilenceIsFifteenSecondsWithoutAnOverload)
{
    ASSERT_TRUE(AddUnit({}).IsReady());
    MakeBall();
    ASSERT_TRUE(Synchronise());
    SnmpView_SysExUnit view(ball.get(), "Halvern : Wren");
    ASSERT_EQ(unit->Command("meter 0 0=-10o 1=-10o"), "OK");
    ASSERT_TRUE(WaitFor([&] { return Task()->GetMeterValue(3, 0) != 0 && Task()->GetMeterValue(3, 1) != 0; }));
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::SILENCE), 0) << "both lit just now";
    clock.Advance(SnmpView_SysExUnit::SILENCE_MS);
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::SILENCE), 0) << "within fifteen seconds of their hold";
    clock.Advance(1000);
    view.Refresh(-1);
    EXPECT_EQ(view.Get(SnmpView::SILENCE), 1);
}

}  // namespace

}  // namespace SnmpView_SysExUnitTestLocal
