/*
 * Assembles the Plover's system, SDI and AES parameter tables at compile time by combining the
 * shared unit rows with the few rows that differ. Each result is checked for consistency and for
 * the row count the header promises, so a bad row or a changed shared table stops the build. The
 * finished arrays are then exposed as spans, which stay usable because the arrays have static
 * storage.
 */
#include "units/plover/PloverSysGlobalRows.h"

#include "device/avocet/AvocetSystemRows.h"
#include "device/params/ParamTableCheck.h"


namespace plover {
namespace {

using namespace avocetsys;

constexpr uint8_t SYS = 1;   // the system group's own number, for range conditions

constexpr const char* const kFunction13[] = {"Off", "Bypass Loudn.", "Not Norm./Norm.", "Profile A/B"};

constexpr ParamRow kOwnSystemRows[] = {
    Row(13, "Function", 0, 3).Names(kFunction13).Dependants(kDependants13),
    Row(2043, "Current Processing", 0, 25).Names(kProcessing),
};
constexpr auto kSystemRows = ReplaceRows(kUnitSystemRows, kOwnSystemRows);
static_assert(CheckParamTable(kSystemRows, SYS));
static_assert(std::size(kSystemRows) == SYSTEM_ROWS);

constexpr const char* const kDetecting[] = {"Off", "Any SMPTE2020"};
constexpr const char* const kProcessingControl[] = {"Off", "Bypass Loudn."};
constexpr ParamCondition kDetectingOsprey[] = {WhenValue(SYS, 74, 3, 3)};
// While parameter 74 reads 3, parameter 75 may go from 0 to 2 instead of its usual 0 to 1. The two
// texts above cover only 0 and 1.
constexpr ParamRangeCase kProcessingControlRange[] = {{kDetectingOsprey, Fixed(0), Fixed(2)}};

constexpr ParamRow kOwnSdiRows[] = {
    Row(74, "Detecting", 0, 1).Names(kDetecting).Dependants(kDependants74),
    Row(75, "Processing Control", 0, 1).Names(kProcessingControl).Ranges(kProcessingControlRange),
};
constexpr auto kSdiRows = ReplaceRows(kUnitSdiRows, kOwnSdiRows);
static_assert(CheckParamTable(kSdiRows, SYS));
static_assert(std::size(kSdiRows) == SDI_ROWS);

constexpr ParamRow kOwnAesRows[] = {
    Row(63, "Sync Source", 0, 3).Names(kSyncSources).Ranges(kAllSyncSourcesAfter<NEWER_SOFTWARE_VERSION>),
};
constexpr auto kAesRows = ReplaceRows(kUnitAesRows, kOwnAesRows);
static_assert(CheckParamTable(kAesRows, SYS));
static_assert(std::size(kAesRows) == AES_ROWS);
// One I/O table joins the system rows at a time, so each pair is tested by itself: 78 + 28 = 106
// and 78 + 26 = 104, both within 396.
static_assert(std::size(kSystemRows) + std::size(kSdiRows) <= SYSTEM_PARAMS_MAX);
static_assert(std::size(kSystemRows) + std::size(kAesRows) <= SYSTEM_PARAMS_MAX);

}  // namespace

const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kIoTables[2] = {kSdiRows, kAesRows};

}  // namespace plover
