#include "device/eq/EqFilterKind.h"

#include "device/eq/EqFilterNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace EqFilterKindTestLocal {

namespace {

// Every value of the 23-value list: its kind and index agree with its text ("Param: ...",
// "Shelve: ...", "Cut: ..."), and the index counts from 0 within the kind.
TEST(EqFilterKind, EveryFilterValueByItsText)
{
    const char* const* names = kEqCombinedFilterNames + 17;   // the units' list starts at the bells
    int32_t expectedIndex[4] = {0, 0, 0, 0};
    for (int32_t value = 0; value <= 22; ++value) {
        SCOPED_TRACE(value);
        const std::string text = names[value];
        const int32_t kind = EqFilterKind(value);
        if (text.rfind("Param:", 0) == 0)
            EXPECT_EQ(kind, EQ_KIND_BELL);
        else if (text.rfind("Shelve:", 0) == 0)
            EXPECT_EQ(kind, EQ_KIND_SHELF);
        else
            EXPECT_EQ(kind, EQ_KIND_CUT);
        EXPECT_EQ(EqFilterKindIndex(value, kind), expectedIndex[kind]++);
    }
    EXPECT_EQ(expectedIndex[EQ_KIND_BELL], 17);
    EXPECT_EQ(expectedIndex[EQ_KIND_SHELF], 4);
    EXPECT_EQ(expectedIndex[EQ_KIND_CUT], 2);
}

TEST(EqFilterKind, EdgesAndValuesOutsideTheList)
{
    const struct { int32_t value; int32_t kind; } kinds[] = {
        {16, EQ_KIND_BELL}, {17, EQ_KIND_SHELF}, {20, EQ_KIND_SHELF}, {21, EQ_KIND_CUT}, {23, EQ_KIND_CUT},
        {-1, EQ_KIND_BELL}, {std::numeric_limits<int32_t>::min(), EQ_KIND_BELL},
        {std::numeric_limits<int32_t>::max(), EQ_KIND_CUT},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(EqFilterKind(c.value), c.kind) << c.value;
    EXPECT_EQ(EqFilterKindIndex(21, EQ_KIND_CUT), 0);
    EXPECT_EQ(EqFilterKindIndex(18, EQ_KIND_SHELF), 1);
    // Any other kind leaves the value as it is, whatever the value.
    EXPECT_EQ(EqFilterKindIndex(21, 1), 21);
    EXPECT_EQ(EqFilterKindIndex(5, -4), 5);
    EXPECT_EQ(EqFilterKindIndex(std::numeric_limits<int32_t>::min(), EQ_KIND_CUT), std::numeric_limits<int32_t>::min());
}

}  // namespace

}  // namespace EqFilterKindTestLocal
