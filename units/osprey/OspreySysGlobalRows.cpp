#include "units/osprey/OspreySysGlobalRows.h"

#include "device/avocet/AvocetSystemRows.h"
#include "device/params/ParamTableCheck.h"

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

constexpr ParamRow kSystemRows[] = {
    Row(12, "Function", 0, 5).Names(kFunction12).Ranges(kFunction12Range).Dependants(kDependants12),
    Row(13, "Function", 0, 1).Discrete().Texts(kFunction13Texts).Dependants(kDependants13),
    Row(14, "Function", 0, 0).Names(kDash).Dependants(kDependants14),
    Row(15, "Function", 0, 0).Names(kDash),
    Row(16, "GPI 1 Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(17, "GPI 2 Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(18, "GPI 3 Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(19, "GPI 4 Lo Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(20, "GPI 1 Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(21, "GPI 2 Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(22, "GPI 3 Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(23, "GPI 4 Hi Threshold", 0, 1000, FORMAT_THOUSANDTH_VS),
    Row(24, "GPO 1", 0, 3).Names(kGpo),
    Row(25, "GPO 2", 0, 3).Names(kGpo),
    Row(26, "Power Warning", 0, 2).Names(kPowerWarning),
    Row(27, "Scene Bank", 0, 6).Discrete(),
    Row(28, "Idle State 1", 0, 1).Names(kOpenClosed),
    Row(29, "Idle State 2", 0, 1).Names(kOpenClosed),
    Row(30, "Engine", 0, 2).Discrete(),
    Row(31, "Engine", 0, 2).Discrete(),
    Row(32, "GPI", 0, 1).Dependants(kDependants32),
    Row(33, "GPI", 0, 1).Dependants(kDependants33),
    Row(34, "SDI", 0, 1),
    Row(477, "IPAddress", 0, 0),
    Row(478, "Subnet mask", 0, 0),
    Row(479, "IPAddress", 0, 0),
    Row(480, "Time Zone", -24, 24),
    Row(481, "Daylight Saving", 0, 2).Discrete(),
    Row(482, "Daylight Saving", 0, 1).Names(kOffOn),
    Row(2000, "", 0, 0),
    Row(2001, "", 0, 1),
    Row(2002, "", 0, 1),
    Row(2003, "Serial Number", 0, INT32_MAX),
    Row(2004, "SW Version", 0, 0),
    Row(2005, "SVN Version", 0, 0),
    Row(2006, "DSP 1 SW Version", 0, 0),
    Row(2007, "DSP 1 SVN Version", 0, 0),
    Row(2008, "DSP 2 SW Version", 0, 0),
    Row(2009, "DSP 2 SVN Version", 0, 0),
    Row(2024, "Reset", 0, 0).Discrete(),
    Row(2025, "Power", 0, 3).Names(kPower),
    Row(2026, "Sync", 0, 3).Names(kSync),
    Row(2027, "Alert", 0, 3).Discrete(),
    Row(2028, "Signal", 0, 3).Names(kSignal),
    Row(2029, "Silence", 0, 1).Discrete(),
    Row(2030, "Loudness Over", 0, 1).Discrete(),
    Row(2031, "Preset Update", 0, 0).Discrete(),
    Row(2032, "", 0, 0),
    Row(2033, "", 0, 0),
    Row(2034, "GPI 1 Voltage", 0, 6000, FORMAT_THOUSANDTH_VS),
    Row(2035, "GPI 2 Voltage", 0, 6000, FORMAT_THOUSANDTH_VS),
    Row(2036, "GPI 3 Voltage", 0, 6000, FORMAT_THOUSANDTH_VS),
    Row(2037, "GPI 4 Voltage", 0, 6000, FORMAT_THOUSANDTH_VS),
    Row(2038, "GPI Front Voltage", 0, 0),
    Row(2039, "GPI IO Voltage", 0, 0),
    Row(2040, "GPI 5V Voltage", 0, 0),
    Row(2041, "GPI Temp Voltage", 0, 0),
    Row(2042, "Current Scene", 0, 16).Names(kScenes),
    Row(2043, "Current Processing", 0, 25).Names(kProcessing),
    Row(2044, "Resetting", 0, 18).Discrete().Texts(kResettingTexts),
    Row(2045, "Logging", 0, 0).Names(kDash),
    Row(2046, "", 0, 0).Discrete(),
    Row(2047, "", 0, 0).Discrete(),
    Row(2048, "", 0, 0).Discrete(),
    Row(2049, "", 0, 0).Discrete(),
    Row(2050, "GPO 1 State", 0, 1).Names(kOpenClosed),
    Row(2051, "GPO 2 State", 0, 1).Names(kOpenClosed),
    Row(2052, "Temperature", -2000, 2000),
    Row(2053, "Frame Identification", 0, 6).Names(kFrameId),
    Row(2055, "Status", 0, 32).Discrete(),
    Row(2056, "Status", 0, 1).Discrete(),
    Row(2057, "Status", 0, 1).Discrete(),
    Row(2058, "", 0, 0).Discrete(),
};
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
