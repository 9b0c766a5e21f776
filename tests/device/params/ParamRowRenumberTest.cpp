#include "device/params/ParamRowRenumber.h"

#include "device/params/ParamRowJoin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

// This file's own names, apart from those of the files compiled with it.
namespace ParamRowRenumberTestLocal {

namespace {

constexpr ParamRef kDependants[] = {{OWN_GROUP, 12}};
constexpr ParamRow kShared[] = {
    Row(10, "Before", 0, 1),
    Row(11, "First", 0, 3).Dependants(kDependants),
    Row(12, "Second", 0, 5),
    Row(20, "Third", 0, 7),
    Row(30, "After", 0, 1),
};
// A change names the id a row has after the move: the one with the old id 12 takes no place.
constexpr ParamRow kChanges[] = {Row(112, "Own second", 1, 2), Row(12, "Not moved", 0, 0)};

TEST(RenumberedRows, MovesTheBlockAndTakesTheChangesByTheirNewIds)
{
    constexpr auto rows = RenumberedRows<kShared, 11, 20, 100>(kChanges);
    const struct {
        int32_t id;
        const char* name;
        int32_t maximum;
    } expected[] = {{111, "First", 3}, {112, "Own second", 2}, {120, "Third", 7}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].def.id, expected[i].id);
        EXPECT_STREQ(rows[i].def.name, expected[i].name);
        EXPECT_EQ(rows[i].maximum, expected[i].maximum);
    }
    // Dependants are copied as they are, not moved with the ids.
    EXPECT_EQ(rows[0].dependants.data(), kDependants);
    EXPECT_EQ(rows[0].dependants[0].id, 12);
    static_assert(RenumberedRows<kShared, 13, 19>().empty());
    static_assert(RenumberedRows<kShared, 30, 40, -1>()[0].def.id == 29);
}

TEST(JoinRowArrays, JoinsWrittenAndMadeBlocksInOrder)
{
    constexpr auto rows = JoinRowArrays(kChanges, RenumberedRows<kShared, 10, 11, 1>(), kShared);
    const int32_t ids[] = {112, 12, 11, 12, 10, 11, 12, 20, 30};
    ASSERT_EQ(rows.size(), std::size(ids));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].def.id, ids[i]) << "row " << i;
}

}  // namespace

}  // namespace ParamRowRenumberTestLocal
