#include "units/plover/PloverSysGlobalRows.h"

#include "device/avocet/AvocetSystemValueNames.h"
#include "device/params/ParamTableCheck.h"

#include <climits>

namespace plover {
namespace {

using namespace avocetsys;

constexpr uint8_t SYS = 1;   // the system group's own number, for range conditions

constexpr const char* const kFunction13[] = {"Off", "Bypass Loudn.", "Not Norm./Norm.", "Profile A/B"};

constexpr ParamRow kSystemRows[] = {
    Row(12, "Function", 0, 9).Names(kFunction12).Dependants(kDependants12),
    Row(13, "Function", 0, 3).Names(kFunction13).Dependants(kDependants13),
    Row(14, "Function", 0, 3).Names(kFunction14).Dependants(kDependants14),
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
    Row(34, "GPI", 0, 1).Dependants(kDependants34),
    Row(35, "GPI", 0, 1).Dependants(kDependants35),
    Row(36, "SDI", 0, 1),
    Row(37, "SDI", 0, 1),
    Row(38, "SDI", 0, 1),
    Row(39, "SDI", 0, 1),
    Row(595, "IPAddress", 0, 0),
    Row(596, "Subnet mask", 0, 0),
    Row(597, "IPAddress", 0, 0),
    Row(598, "Time Zone", -24, 24),
    Row(599, "Daylight Saving", 0, 2).Discrete(),
    Row(600, "Daylight Saving", 0, 1).Names(kOffOn),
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
    Row(2042, "Current Scene", 0, 16).Discrete(),
    Row(2043, "Current Processing", 0, 25).Names(kProcessing),
    Row(2044, "Resetting", 0, 18).Discrete(),
    Row(2045, "Logging", 0, 0).Discrete(),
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

constexpr const char* const kDetecting[] = {"Off", "Any SMPTE2020"};
constexpr const char* const kProcessingControl[] = {"Off", "Bypass Loudn."};
constexpr ParamCondition kDetectingOsprey[] = {WhenValue(SYS, 74, 3, 3)};
constexpr ParamRangeCase kProcessingControlRange[] = {{kDetectingOsprey, Fixed(0), Fixed(2)}};
constexpr ParamRef kDependants74[] = {{OWN_GROUP, 75}};

constexpr ParamRow kSdiRows[] = {
    Row(59, "", 0, 0),
    Row(60, "Bypass Option", 0, 1).Names(kDisabledEnabled),
    Row(62, "Clock Mode HD/3G", 0, 1).Names(kClockModeHd),
    Row(63, "Audio Groups", 0, 5).Names(kAudioGroups),
    Row(64, "Audio Out Groups", 0, 6).Names(kAudioOutGroups),
    Row(65, "Stream 3G LevelB", 0, 1).Names(kStreams).Continuous(),
    Row(66, "Rate Detect Mode", 0, 3).Names(kRateDetect),
    Row(67, "", 0, 0),
    Row(68, "Dither Out 1/2", 0, 4).Names(kDither),
    Row(69, "Dither Out 3/4", 0, 4).Names(kDither),
    Row(70, "Dither Out 5/6", 0, 4).Names(kDither),
    Row(71, "Dither Out 7/8", 0, 4).Names(kDither),
    Row(72, "SDID (DID:0x45)", 1, 9).Names(kSdid),
    Row(73, "Extraction Line", 9, 20).Discrete(),
    Row(74, "Detecting", 0, 1).Names(kDetecting).Dependants(kDependants74),
    Row(75, "Processing Control", 0, 1).Names(kProcessingControl).Ranges(kProcessingControlRange),
    Row(76, "Engines", 0, 2).Names(kEngines),
    Row(2075, "Source", 0, 2).Names(kSdiSource),
    Row(2076, "Nominal Rate", 0, 16).Names(kRates).Continuous(),
    Row(2077, "Sample Rate", 3, 16).Names(kRates).Continuous(),
    Row(2078, "Lock", 0, 3).Names(kLock),
    Row(2081, "Format", 0, 125).Names(kVideoFormats),
    Row(2082, "SDI Group 1", 0, 1).Discrete(),
    Row(2083, "SDI Group 2", 0, 1).Discrete(),
    Row(2084, "SDI Group 3", 0, 1).Discrete(),
    Row(2085, "SDI Group 4", 0, 1).Discrete(),
    Row(2089, "Input Status", 0, 18).Labels(kInputStatus).Discrete(),
    Row(2090, "Current Processing", 0, 12).Names(kCurrentProcessingSdi),
};
static_assert(CheckParamTable(kSdiRows, SYS));
static_assert(std::size(kSdiRows) == SDI_ROWS);

// 16 channels: the AES board with software new enough; only then are all eight sync sources there.
constexpr ParamCondition kSixteenChannels[] = {
    WhenValue(SYS, 2012, 1, 1), WhenValue(SYS, 2004, NEWER_SOFTWARE_VERSION + 1, INT32_MAX),
};
constexpr ParamRangeCase kSyncSourceRange[] = {{kSixteenChannels, Fixed(0), Fixed(7)}};

constexpr ParamRow kAesRows[] = {
    Row(59, "", 0, 1),
    Row(60, "Bypass Option", 0, 1).Names(kDisabledEnabled),
    Row(61, "Clock Master", 0, 1).Names(kClockMaster),
    Row(63, "Sync Source", 0, 3).Names(kSyncSources).Ranges(kSyncSourceRange),
    Row(64, "Clock Fallback", 0, 1).Names(kFallback),
    Row(65, "Advanced", 0, 1),
    Row(70, "Dither Out 1/2", 0, 4).Names(kDither),
    Row(71, "Dither Out 3/4", 0, 4).Names(kDither),
    Row(72, "Dither Out 5/6", 0, 4).Names(kDither),
    Row(73, "Dither Out 7/8", 0, 4).Names(kDither),
    Row(74, "Dither Out 9/10", 0, 4).Names(kDither),
    Row(75, "Dither Out 11/12", 0, 4).Names(kDither),
    Row(76, "Dither Out 13/14", 0, 4).Names(kDither),
    Row(77, "Dither Out 15/16", 0, 4).Names(kDither),
    Row(2075, "Source", 0, 4).Names(kAesSource),
    Row(2076, "Nominal Rate", 0, 16).Names(kRates).Continuous(),
    Row(2077, "Sample Rate", -INT32_MAX, INT32_MAX).Unit("Hz"),
    Row(2078, "Lock", 0, 3).Names(kLock),
    Row(2081, "AES 1/2", 0, 3).Discrete(),
    Row(2082, "AES 3/4", 0, 3).Discrete(),
    Row(2083, "AES 5/6", 0, 3).Discrete(),
    Row(2084, "AES 7/8", 0, 3).Discrete(),
    Row(2085, "AES 9/10", 0, 3).Discrete(),
    Row(2086, "AES 11/12", 0, 3).Discrete(),
    Row(2087, "AES 13/14", 0, 3).Discrete(),
    Row(2088, "AES 15/16", 0, 3).Discrete(),
};
static_assert(CheckParamTable(kAesRows, SYS));
static_assert(std::size(kAesRows) == AES_ROWS);
static_assert(std::size(kSystemRows) + std::size(kSdiRows) <= SYSTEM_PARAMS_MAX);
static_assert(std::size(kSystemRows) + std::size(kAesRows) <= SYSTEM_PARAMS_MAX);

}  // namespace

const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kIoTables[2] = {kSdiRows, kAesRows};

}  // namespace plover
