/*
 * Joins the unit's own rows with row arrays from AvocetSystemRows.h into two tables at compile
 * time and hands them out as spans, with a separate list of ids that have no range. The assertions
 * tie each table to the row count in the header, so adding or dropping a row stops the build until
 * that count changes too. The spans only view static arrays.
 */
#include "units/ibis/IbisSysGlobalRows.h"

#include "device/avocet/AvocetSystemRows.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

#include <climits>

namespace ibis {
namespace {

using namespace avocetsys;

constexpr uint8_t SYS = 1;   // the system group's own number, for range conditions

constexpr ParamRow kUnitRows[] = {
    Row(0, "", 0, INT32_MAX),
    Row(1, "Enable", 0, 1),
    Row(2, "Password", 0, INT32_MAX),
    Row(3, "Mic Cal Level", 0, 0),
    Row(4, "Test", 0, 0),
};
constexpr ParamRow kNetworkRows[] = {
    Row(85, "Out Level", 0, 720, FORMAT_OUTPUT_LEVEL),
    Row(604, "IPAddress", 0, 0),
    Row(605, "Subnet mask", 0, 0),
    Row(606, "IPAddress", 0, 0),
    Row(607, "Time Zone", -24, 24),
    Row(608, "Daylight Saving", 0, 2).Discrete(),
    Row(609, "Daylight Saving", 0, 1).Names(kOffOn),
};
constexpr auto kSystemRows = JoinRowArrays(kUnitRows, kGpiRows, kNetworkRows, kStatusVersionRows, kStatusAlarmRows,
                                           kStatusGpiRows);
static_assert(CheckParamTable(kSystemRows, SYS));
static_assert(std::size(kSystemRows) == SYSTEM_ROWS);

constexpr auto kClockRows = JoinRows(kMadiBoardRows, kMadiClockStatusRows);
static_assert(CheckParamTable(kClockRows, SYS));
static_assert(std::size(kClockRows) == CLOCK_ROWS);
// Now 89 + 36 = 125 rows, against a limit of 446.
static_assert(SYSTEM_ROWS + CLOCK_ROWS <= SYSTEM_PARAMS_MAX);

// Kept by hand: rows above written with the range 0, 0, such as 3 and 604, appear here too.
constexpr int32_t kUndeclared[] = {
    3, 4, 604, 605, 606, 10000, 10004, 10005, 10006, 10007, 10008, 10009, 10024, 10033, 10034,
    10039, 10040, 10041, 10042, 10047, 10048, 10049, 10050, 10088, 10089, 10104,
};

}  // namespace

const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kClockTable = kClockRows;
const std::span<const int32_t> kUndeclaredIds = kUndeclared;

}  // namespace ibis
