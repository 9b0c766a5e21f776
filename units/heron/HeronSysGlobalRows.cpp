/*
 * Builds the Heron's parameter tables at compile time by putting its own rows in place of the
 * shared units' rows, then publishes them as spans. Range cases let one parameter's limits follow
 * the value of another. The merged tables are checked by static_assert, so a bad row or a wrong
 * size fails the build instead of the running program.
 */
#include "units/heron/HeronSysGlobalRows.h"

#include "device/avocet/AvocetSystemRows.h"
#include "device/params/ParamTableCheck.h"

#include <climits>

namespace heron {
namespace {

using namespace avocetsys;

constexpr uint8_t SYS = 1;   // the system group's own number, for range conditions


// With 11 at 2 or more, 12 runs from 0 to 9; with 11 at 1 it keeps the row's own 0 to 5.
constexpr ParamCondition kFunctionWide[] = {WhenValue(SYS, 11, 2, INT32_MAX)};
constexpr ParamRangeCase kFunction12Range[] = {{kFunctionWide, Fixed(0), Fixed(9)}};


constexpr const char* const kFunction13[] = {
    "Off", "Not Norm./Norm.", "Profile A/B", "Bypass Loudn.", "Bypass Format", "Bypass All",
};

// Value names stop at 12: its wide range reaches 9 only while 11 allows it.
constexpr ParamRow kOwnSystemRows[] = {
    Row(12, "Function", 0, 5).Names(kFunction12).Ranges(kFunction12Range).Dependants(kDependants12),
    Row(13, "Function", 0, 5).Names(kFunction13).Dependants(kDependants13),
};
constexpr auto kSystemRows = ReplaceRows(kUnitSystemRows, kOwnSystemRows);
static_assert(CheckParamTable(kSystemRows, SYS));
// Replacing rows must leave the row count as declared in the header.
static_assert(std::size(kSystemRows) == SYSTEM_ROWS);


constexpr const char* const kDetecting[] = {"Off", "Any SMPTE2020", "Ch. Mode 2/0"};
constexpr const char* const kProcessingControl[] = {"Off", "Bypass Format", "Bypass Loudn.", "Bypass All"};

// With 58 at 3 or more, 63 widens from 0..1 to 0..5 and 64 from 0..2 to 0..6.
constexpr ParamCondition kMoreGroups[] = {WhenValue(SYS, 58, 3, INT32_MAX)};
constexpr ParamRangeCase kAudioGroupsRange[] = {{kMoreGroups, Fixed(0), Fixed(5)}};
constexpr ParamRangeCase kAudioOutGroupsRange[] = {{kMoreGroups, Fixed(0), Fixed(6)}};
// This case narrows: while 74 is exactly 2, 75 drops from 0..3 to 0..1, which leaves "Off" and
// "Bypass Format".
constexpr ParamCondition kDetectingChannelMode[] = {WhenValue(SYS, 74, 2, 2)};
constexpr ParamRangeCase kProcessingControlRange[] = {{kDetectingChannelMode, Fixed(0), Fixed(1)}};

constexpr ParamRow kOwnSdiRows[] = {
    Row(63, "Audio Groups", 0, 1).Names(kAudioGroups).Ranges(kAudioGroupsRange),
    Row(64, "Audio Out Groups", 0, 2).Names(kAudioOutGroups).Ranges(kAudioOutGroupsRange),
    Row(65, "Stream 3G LevelB", 0, 1).Names(kStreams),
    Row(74, "Detecting", 0, 2).Names(kDetecting).Dependants(kDependants74),
    Row(75, "Processing Control", 0, 3).Names(kProcessingControl).Ranges(kProcessingControlRange),
};
constexpr auto kSdiRows = ReplaceRows(kUnitSdiRows, kOwnSdiRows);
static_assert(CheckParamTable(kSdiRows, SYS));

// A unit past this software version runs 16 channels and offers all eight sync sources.
constexpr ParamCondition kNewerSoftware[] = {WhenValue(SYS, 2004, NEWER_SOFTWARE_VERSION + 1, INT32_MAX)};
// The bound is exclusive: version 0x014600 itself keeps sources 0 to 3, and 0x014601 is the first
// to reach 7.
constexpr ParamRangeCase kSyncSourceRange[] = {{kNewerSoftware, Fixed(0), Fixed(7)}};

// Number 63 also exists in the SDI rows with another meaning. That works because a unit has the
// rows of one board at a time, which is also why the size limit is checked per board.
constexpr ParamRow kOwnAesRows[] = {
    Row(63, "Sync Source", 0, 3).Names(kSyncSources).Ranges(kSyncSourceRange),
};
constexpr auto kAesRows = ReplaceRows(kUnitAesRows, kOwnAesRows);
static_assert(CheckParamTable(kAesRows, SYS));
static_assert(std::size(kSystemRows) + std::size(kSdiRows) <= SYSTEM_PARAMS_MAX);
static_assert(std::size(kSystemRows) + std::size(kAesRows) <= SYSTEM_PARAMS_MAX);

}  // namespace

// Indexed by the same value as the plain texts, so the order must match theirs. The first two
// entries carry no mark and keep the later ones in position.
const char* const kProcessingTextsUnavailable[26] = {
    "Normal",
    "Dual GPI",
    "Normalized E1 (NA)",
    "Normalized E2 (NA)",
    "Normalized E1 & E2 (NA)",
    "Not Normalized E1 (NA)",
    "Not Normalized E2 (NA)",
    "Not Norm. E1 & E2 (NA)",
    "Profile A E1 (NA)",
    "Profile A E2 (NA)",
    "Profile A E1 & E2 (NA)",
    "Profile B E1 (NA)",
    "Profile B E2 (NA)",
    "Profile B E1 & E2 (NA)",
    "Bypass Format E1 (NA)",
    "Bypass Format E2 (NA)",
    "Bypass Form. E1 & E2 (NA)",
    "Bypass Loudness E1 (NA)",
    "Bypass Loudness E2 (NA)",
    "Bypass Ldn. E1 & E2 (NA)",
    "Bypass All E1 (NA)",
    "Bypass All E2 (NA)",
    "Bypass All E1 & E2 (NA)",
    "Osprey E1 (NA)",
    "Osprey E2 (NA)",
    "Osprey E1 & E2 (NA)"
};

// The spans view constexpr arrays and need no run-time construction, so the group's family record,
// itself a namespace-level constant, can copy them during start-up.
const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kIoTables[IO_KINDS] = {kSdiRows, kAesRows};

}  // namespace heron
