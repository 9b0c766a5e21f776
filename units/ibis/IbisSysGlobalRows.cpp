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
constexpr auto kSystemRows = JoinRows(kUnitRows, kGpiRows, kNetworkRows, kStatusVersionRows, kStatusAlarmRows,
                                     kStatusGpiRows);
static_assert(CheckParamTable(kSystemRows, SYS));
static_assert(std::size(kSystemRows) == SYSTEM_ROWS);

constexpr const char* const kMute[] = {"Normal", "Mute"};
constexpr const char* const kDomain[] = {"Low Rates", "Mid Rates"};
constexpr const char* const kClockMaster[] = {"External", "Internal"};
constexpr ParamValueLabel kInternalRates[] = {{2, "44.1 kHz"}, {3, "48 kHz"}, {4, "96 kHz"}, {0, nullptr}};
constexpr const char* const kSyncSource[] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16", "TOS 1/2", "MADI",
};
constexpr ParamValueLabel kFreewheeling[] = {{1, "Audio Unmuted"}, {2, "Audio Muted"}, {0, nullptr}};
constexpr const char* const kAcceptRate[] = {"Automatic", "44.1 Only", "48 Only", "96 Only"};
constexpr ParamCondition kMidRates[] = {WhenNot(SYS, 155, 0)};
constexpr ParamRangeCase kInternalRateRange[] = {{kMidRates, Fixed(2), Fixed(4)}};
constexpr ParamRangeCase kAcceptRateRange[] = {{kMidRates, Fixed(0), Fixed(3)}};

constexpr ParamRow kBoardRows[] = {
    Row(154, "Mute", 0, 1).Names(kMute),
    Row(155, "Samplerate Domain", 0, 1).Names(kDomain),
    Row(156, "Clock Master", 0, 1).Names(kClockMaster),
    Row(157, "Internal Rate", 2, 3).Labels(kInternalRates).Discrete().Ranges(kInternalRateRange),
    Row(158, "Sync Source", 0, 9).Names(kSyncSource),
    Row(159, "Clock Freewheeling", 1, 2).Labels(kFreewheeling).Discrete(),
    Row(160, "Advanced", 0, 1),
    Row(161, "Ext.Clk. Accept Rate", 0, 2).Names(kAcceptRate).Ranges(kAcceptRateRange),
    Row(175, "Dither Out 1/2", 0, 4).Names(kDither),
    Row(176, "Dither Out 3/4", 0, 4).Names(kDither),
    Row(177, "Dither Out 5/6", 0, 4).Names(kDither),
    Row(178, "Dither Out 7/8", 0, 4).Names(kDither),
    Row(179, "Dither Out 9/10", 0, 4).Names(kDither),
    Row(180, "Dither Out 11/12", 0, 4).Names(kDither),
    Row(181, "Dither Out 13/14", 0, 4).Names(kDither),
    Row(182, "Dither Out 15/16", 0, 4).Names(kDither),
};
constexpr auto kClockRows = JoinRows(kBoardRows, kMadiClockStatusRows);
static_assert(CheckParamTable(kClockRows, SYS));
static_assert(std::size(kClockRows) == CLOCK_ROWS);
static_assert(SYSTEM_ROWS + CLOCK_ROWS <= SYSTEM_PARAMS_MAX);

constexpr int32_t kUndeclared[] = {
    3, 4, 604, 605, 606, 10000, 10004, 10005, 10006, 10007, 10008, 10009, 10024, 10033, 10034,
    10039, 10040, 10041, 10042, 10047, 10048, 10049, 10050, 10088, 10089, 10104,
};

}  // namespace

const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kClockTable = kClockRows;
const std::span<const int32_t> kUndeclaredIds = kUndeclared;

}  // namespace ibis
