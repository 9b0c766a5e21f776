#include "device/pages/FaderPlace.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FaderPlaceTestLocal {

namespace {

constexpr FaderPlace kDefaults[] = {
    Fader(0, 3, 7, 12),
    Fader(1, 3, 7, 13),
    Fader(5, 0, 1, 40),
    Fader(2, 4),
};
static_assert(CheckFaderPlaces(kDefaults));

}  // namespace

// A fader of the owner's own group keeps the no-group address bytes; a full address keeps all three.
TEST(FaderPlace, AddressesAsWritten)
{
    EXPECT_EQ(kDefaults[2].fader, 5);
    EXPECT_EQ(kDefaults[2].address, (ParamAddress{0, 1, 40}));
    EXPECT_EQ(kDefaults[3].address, (ParamAddress{255, 255, 4}));
}

TEST(FaderPlace, FindFaderPlaceFaultNamesTheFault)
{
    FaderPlace halfGroup = Fader(1, 3, 7, 2);
    halfGroup.address.group = 255;
    const struct {
        const char* name;
        std::vector<FaderPlace> map;
        FaderPlaceFault fault;
    } cases[] = {
        {"empty map", {}, FADER_FAULT_NONE},
        {"every fader once", {Fader(0, 1), Fader(1, 2), Fader(2, 3), Fader(3, 4), Fader(4, 5), Fader(5, 6)},
         FADER_FAULT_NONE},
        {"fader 6", {Fader(6, 1)}, FADER_FAULT_FADER},
        {"fader 255", {Fader(255, 1)}, FADER_FAULT_FADER},
        {"a fader twice", {Fader(0, 1), Fader(3, 2), Fader(0, 5)}, FADER_FAULT_TWICE},
        {"no parameter", {Fader(1, 3, 7, -1)}, FADER_FAULT_NO_PARAM},
        {"type without group", {halfGroup}, FADER_FAULT_HALF_GROUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindFaderPlaceFault(c.map), c.fault);
    }
}

}  // namespace FaderPlaceTestLocal
