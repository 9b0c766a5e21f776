#include "units/osprey/OspreySysGlobalRows.h"

#include "device/avocet/AvocetSystemRows.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

#include <array>
#include <climits>

namespace osprey {
namespace {

using namespace avocetsys;

constexpr uint8_t SYS = 1;   // the system group's own number, for range conditions

// The DUAL scene functions need 11 at 2 or more.
constexpr ParamCondition kFunctionWide[] = {WhenValue(SYS, 11, 2, INT32_MAX)};
constexpr ParamRangeCase kFunction12Range[] = {{kFunctionWide, Fixed(0), Fixed(9)}};

// GPI 2's function has no list of its own: it reads the format-control texts.
constexpr ParamValueLabel kFormatControl[] = {
    {0, "Off"}, {1, "Bypass Format"}, {2, "E1"}, {3, "E2"}, {4, "E1 & E2"}, {0, nullptr},
};
constexpr ParamTextCase kFunction13Texts[] = {{{}, kFormatControl}};

constexpr const char* const kScenes[] = {
    "Normal", "Preset 1", "Preset 2", "Preset 3", "Preset 4", "Preset 5", "Preset 6", "Preset 7", "Preset 8",
    "Preset 9", "Preset 10", "Preset 11", "Preset 12", "Preset 13", "Preset 14", "Preset 15", "Preset 16",
};
// "Resetting": 0 "-", 1..9 no text; 10..18 read as their numbers.
constexpr ParamValueLabel kResetting[] = {
    {0, "-"}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}, {0, nullptr},
};
constexpr ParamTextCase kResettingTexts[] = {{{}, kResetting}};
// The status rows the Osprey words its own way.
constexpr ParamRow kOwnStatusRows[] = {
    Row(2042, "Current Scene", 0, 16).Names(kScenes),
    Row(2043, "Current Processing", 0, 25).Names(kProcessing),
    Row(2044, "Resetting", 0, 18).Discrete().Texts(kResettingTexts),
    Row(2045, "Logging", 0, 0).Names(kDash),
};

// The four-engine units' system rows with ids First..Last, moved by Shift, in the Osprey's wording.
template <int32_t First, int32_t Last, int32_t Shift = 0>
constexpr auto kShared = RenumberedRows<kUnitSystemRows, First, Last, Shift>(kOwnStatusRows);

// The Osprey has two GPIs (12..15 its functions, 32 and 33 their switches) and one SDI switch
// (34); its network words lie 118 lower than the Heron's.
constexpr ParamRow kOwnFunctionRows[] = {
    Row(12, "Function", 0, 5).Names(kFunction12).Ranges(kFunction12Range).Dependants(kDependants12),
    Row(13, "Function", 0, 1).Discrete().Texts(kFunction13Texts).Dependants(kDependants13),
    Row(14, "Function", 0, 0).Names(kDash).Dependants(kDependants14),
};
constexpr ParamRow kOwnSdiSwitch[] = {Row(34, "SDI", 0, 1)};
constexpr int32_t NETWORK_SHIFT = 477 - 595;

constexpr auto kSystemRows = JoinRowArrays(kOwnFunctionRows, kShared<15, 33>, kOwnSdiSwitch,
                                           kShared<595, 600, NETWORK_SHIFT>, kShared<2000, 2058>);
static_assert(CheckParamTable(kSystemRows, SYS));
static_assert(std::size(kSystemRows) == SYSTEM_ROWS);

// The mixed group pairs need 38 at 3 or more.
constexpr ParamCondition kMoreGroups[] = {WhenValue(SYS, 38, 3, INT32_MAX)};
constexpr ParamRangeCase kAudioGroupsRange[] = {{kMoreGroups, Fixed(0), Fixed(5)}};
constexpr ParamRangeCase kAudioOutGroupsRange[] = {{kMoreGroups, Fixed(0), Fixed(6)}};
constexpr const char* const kDetecting[] = {"Off", "Any SMPTE2020", "Ch. Mode 2/0"};
constexpr const char* const kProcessingControl[] = {"Off", "Bypass Format"};
constexpr ParamRef kDependants54[] = {{OWN_GROUP, 55}};

// The boards' rows are the four-engine units' 20 lower (status 10 lower).
constexpr ParamRow kOwnSdiRows[] = {
    Row(43, "Audio Groups", 0, 1).Names(kAudioGroups).Ranges(kAudioGroupsRange),
    Row(44, "Audio Out Groups", 0, 2).Names(kAudioOutGroups).Ranges(kAudioOutGroupsRange),
    Row(45, "Stream 3G LevelB", 0, 1).Names(kStreams),
    Row(54, "Detecting", 0, 2).Names(kDetecting).Dependants(kDependants54),
    Row(55, "Processing Control", 0, 1).Names(kProcessingControl),
};
constexpr auto kSdiRows = JoinRowArrays(RenumberedRows<kUnitSdiRows, 59, 77, -20>(kOwnSdiRows),
                                        RenumberedRows<kUnitSdiRows, 2075, 2090, -10>());
static_assert(CheckParamTable(kSdiRows, SYS));
static_assert(std::size(kSdiRows) == SDI_ROWS);

constexpr ParamRow kOwnAesRows[] = {
    Row(43, "Sync Source", 0, 3).Names(kSyncSources).Ranges(kAllSyncSourcesAfter<NEWER_SOFTWARE_VERSION>),
};
constexpr auto kAesRows = JoinRowArrays(RenumberedRows<kUnitAesRows, 59, 77, -20>(kOwnAesRows),
                                        RenumberedRows<kUnitAesRows, 2075, 2090, -10>());
static_assert(CheckParamTable(kAesRows, SYS));
static_assert(std::size(kAesRows) == AES_ROWS);
static_assert(std::size(kSystemRows) + std::size(kSdiRows) <= SYSTEM_PARAMS_MAX);
static_assert(std::size(kSystemRows) + std::size(kAesRows) <= SYSTEM_PARAMS_MAX);

}  // namespace

const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kIoTables[2] = {kSdiRows, kAesRows};

}  // namespace osprey
