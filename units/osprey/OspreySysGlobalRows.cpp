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

// Rows of the four-engine units' table with ids first..last, renumbered by `shift`.
constexpr size_t CountRows(std::span<const ParamRow> rows, int32_t first, int32_t last)
{
    size_t n = 0;
    for (const ParamRow& row : rows)
        n += row.def.id >= first && row.def.id <= last ? 1 : 0;
    return n;
}
template <size_t N>
constexpr std::array<ParamRow, N> SharedRows(int32_t first, int32_t last, int32_t shift = 0)
{
    std::array<ParamRow, N> out{};
    size_t n = 0;
    for (const ParamRow& row : kUnitSystemRows) {
        if (row.def.id < first || row.def.id > last)
            continue;
        out[n] = row;
        out[n].def.id += shift;
        for (const ParamRow& own : kOwnStatusRows)
            if (own.def.id == out[n].def.id)
                out[n] = own;
        ++n;
    }
    return out;
}
template <int32_t First, int32_t Last, int32_t Shift = 0>
constexpr auto kShared = SharedRows<CountRows(kUnitSystemRows, First, Last)>(First, Last, Shift);

// The Osprey has two GPIs (12..15 its functions, 32 and 33 their switches) and one SDI switch
// (34); its network words lie 118 lower than the Heron's.
constexpr ParamRow kOwnFunctionRows[] = {
    Row(12, "Function", 0, 5).Names(kFunction12).Ranges(kFunction12Range).Dependants(kDependants12),
    Row(13, "Function", 0, 1).Discrete().Texts(kFunction13Texts).Dependants(kDependants13),
    Row(14, "Function", 0, 0).Names(kDash).Dependants(kDependants14),
};
constexpr ParamRow kOwnSdiSwitch[] = {Row(34, "SDI", 0, 1)};
constexpr int32_t NETWORK_SHIFT = 477 - 595;

constexpr auto kSystemRows = JoinRowArrays(std::to_array(kOwnFunctionRows), kShared<15, 33>, std::to_array(kOwnSdiSwitch),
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

constexpr ParamRow kSdiRows[] = {
    Row(39, "", 0, 0),
    Row(40, "Bypass Option", 0, 1).Names(kDisabledEnabled),
    Row(42, "Clock Mode HD/3G", 0, 1).Names(kClockModeHd),
    Row(43, "Audio Groups", 0, 1).Names(kAudioGroups).Ranges(kAudioGroupsRange),
    Row(44, "Audio Out Groups", 0, 2).Names(kAudioOutGroups).Ranges(kAudioOutGroupsRange),
    Row(45, "Stream 3G LevelB", 0, 1).Names(kStreams),
    Row(46, "Rate Detect Mode", 0, 3).Names(kRateDetect),
    Row(47, "", 0, 0),
    Row(48, "Dither Out 1/2", 0, 4).Names(kDither),
    Row(49, "Dither Out 3/4", 0, 4).Names(kDither),
    Row(50, "Dither Out 5/6", 0, 4).Names(kDither),
    Row(51, "Dither Out 7/8", 0, 4).Names(kDither),
    Row(52, "SDID (DID:0x45)", 1, 9).Names(kSdid),
    Row(53, "Extraction Line", 9, 20).Discrete(),
    Row(54, "Detecting", 0, 2).Names(kDetecting).Dependants(kDependants54),
    Row(55, "Processing Control", 0, 1).Names(kProcessingControl),
    Row(56, "Engines", 0, 2).Names(kEngines),
    Row(2065, "Source", 0, 2).Names(kSdiSource),
    Row(2066, "Nominal Rate", 0, 16).Names(kRates).Continuous(),
    Row(2067, "Sample Rate", 3, 16).Names(kRates).Continuous(),
    Row(2068, "Lock", 0, 3).Names(kLock),
    Row(2071, "Format", 0, 125).Names(kVideoFormats),
    Row(2072, "SDI Group 1", 0, 1).Discrete(),
    Row(2073, "SDI Group 2", 0, 1).Discrete(),
    Row(2074, "SDI Group 3", 0, 1).Discrete(),
    Row(2075, "SDI Group 4", 0, 1).Discrete(),
    Row(2079, "Input Status", 0, 18).Labels(kInputStatus).Discrete(),
    Row(2080, "Current Processing", 0, 12).Names(kCurrentProcessingSdi),
};
static_assert(CheckParamTable(kSdiRows, SYS));
static_assert(std::size(kSdiRows) == SDI_ROWS);

// 16 channels: the AES board with software new enough; only then are all eight sync sources there.
constexpr ParamCondition kSixteenChannels[] = {
    WhenValue(SYS, 2012, 1, 1), WhenValue(SYS, 2004, NEWER_SOFTWARE_VERSION + 1, INT32_MAX),
};
constexpr ParamRangeCase kSyncSourceRange[] = {{kSixteenChannels, Fixed(0), Fixed(7)}};

constexpr ParamRow kAesRows[] = {
    Row(39, "", 0, 1),
    Row(40, "Bypass Option", 0, 1).Names(kDisabledEnabled),
    Row(41, "Clock Master", 0, 1).Names(kClockMaster),
    Row(43, "Sync Source", 0, 3).Names(kSyncSources).Ranges(kSyncSourceRange),
    Row(44, "Clock Fallback", 0, 1).Names(kFallback),
    Row(45, "Advanced", 0, 1),
    Row(50, "Dither Out 1/2", 0, 4).Names(kDither),
    Row(51, "Dither Out 3/4", 0, 4).Names(kDither),
    Row(52, "Dither Out 5/6", 0, 4).Names(kDither),
    Row(53, "Dither Out 7/8", 0, 4).Names(kDither),
    Row(54, "Dither Out 9/10", 0, 4).Names(kDither),
    Row(55, "Dither Out 11/12", 0, 4).Names(kDither),
    Row(56, "Dither Out 13/14", 0, 4).Names(kDither),
    Row(57, "Dither Out 15/16", 0, 4).Names(kDither),
    Row(2065, "Source", 0, 4).Names(kAesSource),
    Row(2066, "Nominal Rate", 0, 16).Names(kRates).Continuous(),
    Row(2067, "Sample Rate", -INT32_MAX, INT32_MAX).Unit("Hz"),
    Row(2068, "Lock", 0, 3).Names(kLock),
    Row(2071, "AES 1/2", 0, 3).Discrete(),
    Row(2072, "AES 3/4", 0, 3).Discrete(),
    Row(2073, "AES 5/6", 0, 3).Discrete(),
    Row(2074, "AES 7/8", 0, 3).Discrete(),
    Row(2075, "AES 9/10", 0, 3).Discrete(),
    Row(2076, "AES 11/12", 0, 3).Discrete(),
    Row(2077, "AES 13/14", 0, 3).Discrete(),
    Row(2078, "AES 15/16", 0, 3).Discrete(),
};
static_assert(CheckParamTable(kAesRows, SYS));
static_assert(std::size(kAesRows) == AES_ROWS);
static_assert(std::size(kSystemRows) + std::size(kSdiRows) <= SYSTEM_PARAMS_MAX);
static_assert(std::size(kSystemRows) + std::size(kAesRows) <= SYSTEM_PARAMS_MAX);

}  // namespace

const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kIoTables[2] = {kSdiRows, kAesRows};

}  // namespace osprey
