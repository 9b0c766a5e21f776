/*
 * Builds the parameter tables of the Kestrel's system group at compile time: ids, names, limits,
 * value names and the conditions that change them. Hand-written rows are joined with blocks the
 * units share, some of them renumbered to the Kestrel's ids. The static_asserts stop the build
 * when a table fails its check or its row count differs from the header's. The results go out as
 * read-only spans: one system table and one table per I/O board, each with a list of the ids that
 * declare no range.
 */
#include "units/kestrel/KestrelSysGlobalRows.h"

#include "device/avocet/AvocetSystemRows.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

#include <array>
#include <climits>

namespace kestrel {
namespace {

using namespace avocetsys;

constexpr uint8_t SYS = 1;   // the system group's own number, for range and text conditions

// A value picks its name by position, so a list needs one entry per value of its row: four here
// for the limits 0 to 3.
constexpr const char* const kImpedance[] = {">275 Ohms", "50-300 Ohms", "25-100 Ohms", "8-50 Ohms"};
constexpr const char* const kRemote[] = {"Not Connected", "OK", "Unsupported", "Error"};


// The unit's own rows before and after the GPI rows the units share; the status words follow, in
// the units' shared blocks and the Kestrel's own, then the calibration words (MakeSystemRows).
constexpr ParamRow kUnitRows[] = {
    Row(0, "", 0, INT32_MAX),
    Row(1, "Enable", 0, 1),
    Row(2, "Password", 0, INT32_MAX),
    Row(3, "Mic Cal Level", -480, -380),
    Row(4, "Test", 0, 0),
};
// The rows limited to 0, 0 here (1733 to 1735 and 1886 to 1909) are also listed in kUndeclared, so
// their zeros are no declared range. A further row of that kind needs its id in both places.
constexpr ParamRow kSettingRows[] = {
    Row(174, "Impedance", 0, 3).Names(kImpedance),
    Row(175, "Phantom", 0, 1).Names(kDisabledEnabled),
    Row(1733, "IPAddress", 0, 0),
    Row(1734, "Subnet mask", 0, 0),
    Row(1735, "IPAddress", 0, 0),
    Row(1736, "Time Zone", -24, 24),
    Row(1737, "Daylight Saving", 0, 2).Discrete(),
    Row(1738, "Daylight Saving", 0, 1).Names(kOffOn),
    Row(1886, "", 0, 0), Row(1887, "", 0, 0), Row(1888, "", 0, 0), Row(1889, "", 0, 0),
    Row(1890, "", 0, 0), Row(1891, "", 0, 0), Row(1892, "", 0, 0), Row(1893, "", 0, 0),
    Row(1894, "", 0, 0), Row(1895, "", 0, 0), Row(1896, "", 0, 0), Row(1897, "", 0, 0),
    Row(1898, "", 0, 0), Row(1899, "", 0, 0), Row(1900, "", 0, 0), Row(1901, "", 0, 0),
    Row(1902, "", 0, 0), Row(1903, "", 0, 0), Row(1904, "", 0, 0), Row(1905, "", 0, 0),
    Row(1906, "", 0, 0), Row(1907, "", 0, 0), Row(1908, "", 0, 0), Row(1909, "", 0, 0),
};
// The words the Kestrel has alone among the status words.
constexpr ParamRow kRemoteRows[] = {
    Row(10027, "Remote", 0, 3).Names(kRemote),
};
// Kept apart from 10027 so that the shared alarm rows can be joined between the two.
constexpr ParamRow kSpareRows[] = {
    Row(10032, "", 0, 0),
};

// The calibration interface: the wizard's switches, per channel its status, polarity, distance,
// gain and delay, the subwoofer measuring points, each channel's size and the subwoofers' phase.
constexpr int32_t CAL_FIRST = 11136;
constexpr int32_t CAL_CHANNELS = 8;
constexpr int32_t CAL_CH_FIRST = 11143;
constexpr int32_t CAL_SUB_FIRST = 11183, CAL_SUB_LAST = 11223;
constexpr int32_t CAL_CH_SIZE = 11224;
constexpr int32_t CAL_CH_PHASE = 11232;
constexpr int32_t CAL_LAST = 11241;
constexpr const char* const kSpeakerSize[] = {"Small", "Medium", "Large"};

// Fills the array in join order, then with the calibration rows in rising id order. Those are 106
// rows, 11136 to 11241 without a gap: 1 + 6 + 40 + 41 + 8 + 8 + 2. One row more than SYSTEM_ROWS
// would write past the array, which constant evaluation rejects.
constexpr std::array<ParamRow, SYSTEM_ROWS> MakeSystemRows()
{
    std::array<ParamRow, SYSTEM_ROWS> rows{};
    size_t n = 0;
    for (const ParamRow& row : JoinRowArrays(kUnitRows, kGpiRows, kSettingRows, kStatusVersionRows, kRemoteRows,
                                             kStatusAlarmRows, kSpareRows, kStatusGpiRows))
        rows[n++] = row;
    rows[n++] = Row(CAL_FIRST, "", 0, INT32_MAX);
    for (int32_t id = CAL_FIRST + 1; id < CAL_CH_FIRST; ++id)
        rows[n++] = Row(id, "", 0, 1);
    // The limits of one channel's five words in id order: status, polarity, distance, gain, delay.
    // For ch 2 the gain (k = 3) is 11143 + 5 * 2 + 3 = 11156, limited to -800 to 0.
    constexpr int32_t kChannelLimits[5][2] = {{0, 3}, {0, 1}, {0, 10000}, {-800, 0}, {0, 10000}};
    for (int32_t ch = 0; ch < CAL_CHANNELS; ++ch)
        for (int32_t k = 0; k < 5; ++k)
            rows[n++] = Row(CAL_CH_FIRST + 5 * ch + k, "", kChannelLimits[k][0], kChannelLimits[k][1]);
    for (int32_t id = CAL_SUB_FIRST; id <= CAL_SUB_LAST; ++id)
        rows[n++] = Row(id, "", -800, 0);
    // The group names a size row by its channel of the current speaker set.
    for (int32_t ch = 0; ch < CAL_CHANNELS; ++ch)
        rows[n++] = Row(CAL_CH_SIZE + ch, "", 0, 2).Names(kSpeakerSize);
    for (int32_t ch = 0; ch < CAL_CHANNELS; ++ch)
        rows[n++] = Row(CAL_CH_PHASE + ch, "Sub Phase", 0, 360);
    // Ids 11240 and 11241 remain after the eight phase rows; they get rows too, so that the table
    // ends at CAL_LAST.
    for (int32_t id = CAL_CH_PHASE + CAL_CHANNELS; id <= CAL_LAST; ++id)
        rows[n++] = Row(id, "", 0, 0);
    return rows;
}
constexpr auto kSystemRows = MakeSystemRows();
static_assert(CheckParamTable(kSystemRows, SYS));
// With too few rows the array's tail would keep default rows and the last id would not match.
// Adding or dropping a row therefore means changing SYSTEM_ROWS as well.
static_assert(kSystemRows.back().def.id == CAL_LAST);

constexpr const char* const kDetecting[] = {"Off", "Any SMPTE2020", "Ch. Mode 2/0"};
constexpr const char* const kProcessingControl[] = {"Off", "Bypass Format", "Bypass Loudn.", "Bypass All"};
constexpr ParamValueLabel kProcessingControl20[] = {{0, "Off"}, {1, "Osprey"}, {0, nullptr}};
// While Detecting (206) is 2, "Ch. Mode 2/0", row 207 is limited to 0 to 1 instead of 0 to 3, and
// its value 1 reads "Osprey" instead of "Bypass Format".
constexpr ParamCondition kDetecting20[] = {WhenValue(SYS, 206, 2, 2)};
constexpr ParamRangeCase kProcessingControlRange[] = {{kDetecting20, Fixed(0), Fixed(1)}};
constexpr ParamTextCase kProcessingControlTexts[] = {{kDetecting20, kProcessingControl20}};
// The limits and texts of 207 hang on 206, so 206 names it as a dependant.
constexpr ParamRef kDependants206[] = {{OWN_GROUP, 207}};

// The SDI board's rows are the four-engine units' 132 higher (status 8009 higher), with the
// Kestrel's own detection, processing control and rates.
constexpr ParamRow kOwnSdiRows[] = {
    Row(197, "Stream 3G LevelB", 0, 1).Names(kStreams),
    Row(206, "Detecting", 0, 2).Names(kDetecting).Dependants(kDependants206),
    Row(207, "Processing Control", 0, 3).Names(kProcessingControl).Ranges(kProcessingControlRange)
        .Texts(kProcessingControlTexts),
    Row(10085, "Nominal Rate", 0, 15).Names(kStatusRates).Continuous(),
    Row(10086, "Sample Rate", 3, 15).Names(kStatusRates).Continuous(),
};
// Shared row 59 becomes 191 and 2075 becomes 10084. The own rows are written with their final
// Kestrel ids: 197, 206 and 207 belong to the first block, 10085 and 10086 to the second.
constexpr auto kSdiRows = JoinRowArrays(RenumberedRows<kUnitSdiRows, 59, 77, 132>(kOwnSdiRows),
                                        RenumberedRows<kUnitSdiRows, 2075, 2090, 8009>(kOwnSdiRows));
static_assert(CheckParamTable(kSdiRows, SYS));
static_assert(std::size(kSdiRows) == SDI_ROWS);

constexpr const char* const kDim[] = {"0 dB", "-6 dB", "-12 dB", "-18 dB"};
constexpr const char* const kIoMode[] = {"Ana + Digi", "Digi Only"};
// The AES board's clock rows are the Ibis's 37 higher; the rate ranges follow 192.
constexpr ParamCondition kMidRates[] = {WhenNot(SYS, 192, 0)};
// When 192 is not 0, both rate rows gain one value at the top: 194 goes from 2..3 to 2..4 and 198
// from 0..2 to 0..3.
constexpr ParamRangeCase kInternalRateRange[] = {{kMidRates, Fixed(2), Fixed(4)}};
constexpr ParamRangeCase kAcceptRateRange[] = {{kMidRates, Fixed(0), Fixed(3)}};
constexpr ParamRow kOwnClockRows[] = {
    Row(191, "", 0, 1),
    Row(194, "Internal Rate", 2, 3).Labels(kInternalRates).Discrete().Ranges(kInternalRateRange),
    Row(198, "Ext.Clk. Accept Rate", 0, 2).Names(kAcceptRate).Ranges(kAcceptRateRange),
};
constexpr ParamRow kAesBoardRows[] = {
    Row(170, "Dim 1 & 2", 0, 3).Names(kDim),
    Row(171, "Dim 3 & 4", 0, 3).Names(kDim),
    Row(172, "Dim 5 & 6", 0, 3).Names(kDim),
    Row(173, "Dim 7 & 8", 0, 3).Names(kDim),
    Row(176, "I/O Mode", 0, 1).Names(kIoMode),
};
// Shared row 154 becomes 191 here; the clock status rows are joined with their ids unchanged.
constexpr auto kAesRows = JoinRowArrays(kAesBoardRows, RenumberedRows<kMadiBoardRows, 154, 182, 37>(kOwnClockRows),
                                        kMadiClockStatusRows);
static_assert(CheckParamTable(kAesRows, SYS));
static_assert(std::size(kAesRows) == AES_ROWS);
static_assert(SYSTEM_ROWS + AES_ROWS <= SYSTEM_PARAMS_MAX && SYSTEM_ROWS + SDI_ROWS <= SYSTEM_PARAMS_MAX);

constexpr int32_t kUndeclared[] = {
    4, 1733, 1734, 1735, 1886, 1887, 1888, 1889, 1890, 1891, 1892, 1893, 1894, 1895, 1896, 1897, 1898, 1899,
    1900, 1901, 1902, 1903, 1904, 1905, 1906, 1907, 1908, 1909, 10000, 10004, 10005, 10006, 10007, 10008,
    10009, 10024, 10032, 10033, 10034, 10039, 10040, 10041, 10042, 10047, 10048, 10049, 10050,
};
// Id 191 is in both board tables, without a range here but limited to 0 to 1 on the AES board, so
// each board needs its own list.
constexpr int32_t kSdiUndeclared[] = {191, 199};
constexpr int32_t kAesUndeclared[] = {10088, 10089, 10104};

}  // namespace

// The header's extern declarations give these const objects external linkage. The spans only view
// the constexpr arrays above, which live as long as the program.
const std::span<const ParamRow> kSystemTable = kSystemRows;
const std::span<const ParamRow> kSdiTable = kSdiRows;
const std::span<const ParamRow> kAesTable = kAesRows;
const std::span<const int32_t> kUndeclaredIds = kUndeclared;
const std::span<const int32_t> kSdiUndeclaredIds = kSdiUndeclared;
const std::span<const int32_t> kAesUndeclaredIds = kAesUndeclared;

}  // namespace kestrel
