/*
 * Feeds small constexpr row tables to the table checker: one good table that must pass, and broken
 * ones that must each give a certain fault at a certain row. The good table is tested by
 * static_assert, so a checker that turns it down stops the build, while the list of cases runs
 * FindParamTableFault at run time. The broken tables keep their other columns valid, so the
 * expected fault is the one to be found; kTwoFaults alone holds two, to fix which is named first.
 */
#include "device/params/ParamTableCheck.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>

// This file's own names, apart from those of the files compiled with it.
namespace ParamTableCheckTestLocal {

namespace {

constexpr const char* const kThree[] = { "Low", "Mid", "High" };
constexpr int32_t kSteps[] = { 0, 10, 20 };
// The null text ends the labels, not the value beside it: the end entry carries 5 here, and
// kUnended differs from it only in having a text there.
constexpr ParamValueLabel kEnded[] = { { 0, "Auto" }, { 5, nullptr } };
constexpr ParamValueLabel kUnended[] = { { 0, "Auto" }, { 5, "Five" } };
// Id 0 is the row that carries this list, so a row may name itself; id 7 is another row of kGood.
constexpr ParamRef kOwnDependants[] = { { OWN_GROUP, 7 }, { OWN_GROUP, 0 } };
// Id 99 has no row in kGood, which is no fault because group 3 is not the table's own.
constexpr ParamRef kOtherGroup[] = { { 3, 99 } };
constexpr ParamRef kGroupSeven[] = { { 7, 9 } };
// The first entry has a row and the second has none, so the check must read past the first.
constexpr ParamRef kMissingOwn[] = { { OWN_GROUP, 0 }, { OWN_GROUP, 8 } };

// Every column at its edge, ids out of order and sparse.
constexpr ParamRow kGood[] = {
    Row(7, "Mode", 0, 2).Names(kThree),
    Row(0, "Level", -720, 0, FORMAT_LEVEL_DB).Dependants(kOwnDependants),
    Row(PARAM_ID_LIMIT - 1, "Last", 5, 5),
    Row(3, "Step", 0, 20).List(kSteps).Labels(kEnded).Dependants(kOtherGroup),
    Row(4, "Narrow", 10, 20).List(std::span(kSteps).subspan(1)),
};
static_assert(CheckParamTable(kGood));
static_assert(CheckParamTable(kGood, 7));

constexpr ParamRow kNegativeId[] = { Row(0, "A", 0, 1), Row(-1, "B", 0, 1) };
constexpr ParamRow kTooLargeId[] = { Row(PARAM_ID_LIMIT, "A", 0, 1) };
constexpr ParamRow kRepeatedId[] = { Row(5, "A", 0, 1), Row(2, "B", 0, 1), Row(5, "C", 0, 1) };
constexpr ParamRow kReversed[] = { Row(0, "A", 3, 2) };
// Three names cover the values 0 to 2, so a maximum of 3 needs a fourth.
constexpr ParamRow kNamesPastTheEnd[] = { Row(0, "A", 0, 3).Names(kThree) };
constexpr ParamRow kNamesBelowZero[] = { Row(0, "A", -1, 2).Names(kThree) };
constexpr ParamRow kLabelsUnended[] = { Row(0, "A", 0, 5).Labels(kUnended) };
constexpr ParamRow kListEmpty[] = { Row(0, "A", 0, 20).List(std::span(kSteps).first(0)) };
constexpr ParamRow kListAbove[] = { Row(0, "A", 0, 19).List(kSteps) };
constexpr ParamRow kListBelow[] = { Row(0, "A", 1, 20).List(kSteps) };
constexpr ParamRow kDependantMissing[] = { Row(0, "A", 0, 1).Dependants(kMissingOwn) };
constexpr ParamRow kDependantInNamedGroup[] = { Row(0, "A", 0, 1).Dependants(kGroupSeven) };
// Row 1 is reversed and row 2 has a negative id: the earlier row wins, whatever the kind of fault.
constexpr ParamRow kTwoFaults[] = { Row(0, "A", 0, 1), Row(1, "B", 2, 1), Row(-4, "C", 0, 1) };

// The finder runs while compiling, as the check does.
static_assert(FindParamTableFault(kRepeatedId) == ParamTableFault::ID_REPEATED);

TEST(ParamTableCheck, NamesTheFirstFaultAndItsRow)
{
    const struct {
        const char* name;
        std::span<const ParamRow> rows;
        uint8_t group;
        ParamTableFault fault;
        size_t row;
    } cases[] = {
        { "good table", kGood, OWN_GROUP, ParamTableFault::NONE, 99 },
        { "good table in its own group", kGood, 7, ParamTableFault::NONE, 99 },
        { "empty table", {}, OWN_GROUP, ParamTableFault::NONE, 99 },
        { "negative id", kNegativeId, OWN_GROUP, ParamTableFault::ID_NEGATIVE, 1 },
        { "id at the limit", kTooLargeId, OWN_GROUP, ParamTableFault::ID_TOO_LARGE, 0 },
        { "repeated id, out of order: the later row", kRepeatedId, OWN_GROUP, ParamTableFault::ID_REPEATED, 2 },
        { "minimum above maximum", kReversed, OWN_GROUP, ParamTableFault::RANGE_REVERSED, 0 },
        { "maximum past the names", kNamesPastTheEnd, OWN_GROUP, ParamTableFault::NAMES_SHORT, 0 },
        { "minimum below the names", kNamesBelowZero, OWN_GROUP, ParamTableFault::NAMES_SHORT, 0 },
        { "labels without the null text", kLabelsUnended, OWN_GROUP, ParamTableFault::LABELS_UNENDED, 0 },
        { "list without values", kListEmpty, OWN_GROUP, ParamTableFault::LIST_EMPTY, 0 },
        { "list value above the maximum", kListAbove, OWN_GROUP, ParamTableFault::LIST_OUTSIDE_RANGE, 0 },
        { "list value below the minimum", kListBelow, OWN_GROUP, ParamTableFault::LIST_OUTSIDE_RANGE, 0 },
        { "own-group dependant without a row", kDependantMissing, OWN_GROUP, ParamTableFault::DEPENDANT_UNKNOWN, 0 },
        { "dependant in the named own group", kDependantInNamedGroup, 7, ParamTableFault::DEPENDANT_UNKNOWN, 0 },
        { "dependant in another group", kDependantInNamedGroup, 6, ParamTableFault::NONE, 99 },
        { "first of two faults", kTwoFaults, OWN_GROUP, ParamTableFault::RANGE_REVERSED, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No table here has a row 99, so a case without a fault also proves that the row is left
        // unwritten.
        size_t row = 99;
        EXPECT_EQ(FindParamTableFault(c.rows, c.group, &row), c.fault);
        EXPECT_EQ(row, c.row);
    }
}

}  // namespace

}  // namespace ParamTableCheckTestLocal
