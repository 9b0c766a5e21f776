/*
 * Builds parameter tables at compile time from small blocks: names, labels, dependants and range
 * cases come first, then the rows that refer to them. The four-engine table is the shared GPI
 * block with six rows replaced, joined to its own status rows. The units with status words at
 * 10000 reuse part of those status rows through renumbering, with rows of their own in between. An
 * edit to a shared row therefore reaches several families, and a name array, its row's range and
 * the dependants have to be changed together.
 */
#pragma once
#include "device/params/ParamDef.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamRowJoin.h"
#include "device/params/ParamRowRenumber.h"

#include <array>
#include <climits>
#include <cstdint>

// The system rows the units share, and their value names indexed by the value itself (one copy per
// file that uses them: the table checks compare their addresses at compile time): the four-engine
// units' (Heron, Plover; the Osprey's renumbered), the status and clock blocks of the units whose
// status words start at 10000 (Ibis, Kestrel). A family replaces the rows it words its own way
// (ReplaceRows, RenumberedRows).
namespace avocetsys {

constexpr uint8_t SYSTEM_GROUP = 1;   // the system group's own number, for range conditions

// Ten names for the values 0 to 9 of row 12. kScenePresets has to keep the same order: value 6, "3
// Presets DUAL", gives 3 there, and value 9 gives 16.
constexpr const char* const kFunction12[] = {
    "Off", "2 Presets", "3 Presets", "4 Presets", "7 Presets", "8 Presets",
    "3 Presets DUAL", "4 Presets DUAL", "15 Presets DUAL", "16 Presets DUAL",
};
// Presets a scene-recall function (system 12) steps through, by its value.
constexpr int32_t kScenePresets[] = {0, 2, 3, 4, 7, 8, 3, 4, 15, 16};
constexpr const char* const kFunction14[] = {"Off", "Metering", "Processing", "All"};
constexpr const char* const kDash[] = {"-"};
constexpr const char* const kGpo[] = {"Off", "Sync LED", "Alert LED", "Signal LED"};
constexpr const char* const kPowerWarning[] = {"Off", "Warning", "Error"};
constexpr const char* const kOpenClosed[] = {"Open", "Closed"};
constexpr const char* const kOffOn[] = {"Off", "On"};
// The text names the supply that is off, so value 1 means that no 2 is off and value 2 that no 1
// is.
constexpr const char* const kPower[] = {"N/A", "No 2 Off", "No 1 Off", "Both On"};
constexpr const char* const kSync[] = {"N/A", "Normal", "SDI Error", "Error"};
constexpr const char* const kSignal[] = {"Silence", "Normal", "Warning", "Error"};
constexpr const char* const kFrameId[] = {
    "Off", "Green / Off", "Yellow / Off", "Red / Off", "Green / Yellow", "Green / Red", "Yellow / Red",
};
// "Current Processing" (2043) by value.
constexpr const char* const kProcessing[] = {
    "Normal", "Dual GPI", "Normalized E1", "Normalized E2", "Normalized E1 & E2", "Not Normalized E1",
    "Not Normalized E2", "Not Normalized E1 & E2", "Profile A E1", "Profile A E2", "Profile A E1 & E2",
    "Profile B E1", "Profile B E2", "Profile B E1 & E2", "Bypass Format E1", "Bypass Format E2",
    "Bypass Format E1 & E2", "Bypass Loudness E1", "Bypass Loudness E2", "Bypass Loudness E1 & E2",
    "Bypass All E1", "Bypass All E2", "Bypass All E1 & E2", "Osprey E1", "Osprey E2", "Osprey E1 & E2",
};

// What the GPI switches and functions change the texts and ranges of.
constexpr ParamRef kDependants12[] = {{OWN_GROUP, 27}, {OWN_GROUP, 13}, {OWN_GROUP, 30}, {OWN_GROUP, 2055}};
constexpr ParamRef kDependants13[] = {{OWN_GROUP, 30}};
constexpr ParamRef kDependants14[] = {{OWN_GROUP, 31}};
// The GPI switches 32 to 35 go up in step with what they affect: 32 names function 12, status 2055
// and word 2042, and 33 names 13, 2056 and 2043. A switch that is added or moved has to keep all
// three aligned.
constexpr ParamRef kDependants32[] = {{OWN_GROUP, 12}, {OWN_GROUP, 2055}, {OWN_GROUP, 2042}};
constexpr ParamRef kDependants33[] = {{OWN_GROUP, 13}, {OWN_GROUP, 2056}, {OWN_GROUP, 2043}};
constexpr ParamRef kDependants34[] = {{OWN_GROUP, 14}, {OWN_GROUP, 2057}, {OWN_GROUP, 2044}};
constexpr ParamRef kDependants35[] = {{OWN_GROUP, 15}, {OWN_GROUP, 2058}, {OWN_GROUP, 2045}};

// The scene, GPI and GPO rows (12..39) every unit has. As written they name the status words of the
// units whose status words start at 10000 (Ibis, Kestrel): the scene status (10056) and the GPI
// functions' status words follow them; the four-engine units change the rows that name theirs.
constexpr const char* const kStatusFunction13[] = {
    "Off", "Not Norm./Norm.", "Profile A/B", "Bypass Loudn.", "Bypass Format", "Bypass All",
};
// The lists above with their status words 8001 higher: 2055 becomes 10056 and 2042 becomes 10043.
// The ids below 100 stay, as the scene and GPI rows have the same numbers in both groups of units.
constexpr ParamRef kStatusDependants12[] = {{OWN_GROUP, 27}, {OWN_GROUP, 13}, {OWN_GROUP, 30}, {OWN_GROUP, 10056}};
constexpr ParamRef kStatusDependants32[] = {{OWN_GROUP, 12}, {OWN_GROUP, 10056}, {OWN_GROUP, 10043}};
constexpr ParamRef kStatusDependants33[] = {{OWN_GROUP, 13}, {OWN_GROUP, 10057}, {OWN_GROUP, 10044}};
constexpr ParamRef kStatusDependants34[] = {{OWN_GROUP, 14}, {OWN_GROUP, 10058}, {OWN_GROUP, 10045}};
constexpr ParamRef kStatusDependants35[] = {{OWN_GROUP, 15}, {OWN_GROUP, 10059}, {OWN_GROUP, 10046}};
// Rows 13 and 14 use the plain dependants lists, because those name rows 30 and 31 and no status
// word; rows 12 and 32 to 35 do name status words, so the four-engine units have to replace them.
// A range with names ends at the last index of its array, such as 0 to 5 for the six texts of row
// 13.
constexpr ParamRow kGpiRows[] = {
    Row(12, "Function", 0, 9).Names(kFunction12).Dependants(kStatusDependants12),
    Row(13, "Function", 0, 5).Names(kStatusFunction13).Dependants(kDependants13),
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
    Row(32, "GPI", 0, 1).Dependants(kStatusDependants32),
    Row(33, "GPI", 0, 1).Dependants(kStatusDependants33),
    Row(34, "GPI", 0, 1).Dependants(kStatusDependants34),
    Row(35, "GPI", 0, 1).Dependants(kStatusDependants35),
    Row(36, "SDI", 0, 1),
    Row(37, "SDI", 0, 1),
    Row(38, "SDI", 0, 1),
    Row(39, "SDI", 0, 1),
};

constexpr const char* const kDisabledEnabled[] = {"Disabled", "Enabled"};
constexpr const char* const kDither[] = {"Off", "24 Bit", "20 Bit", "18 Bit", "16 Bit"};
// Seventeen names for 0 to 16. kStatusRates further down leaves out 88.2 kHz, so from value 4 on
// the two differ by one: 96 kHz is 5 here and 4 there, and "Any" is 16 here and 15 there. One
// array cannot stand in for the other.
constexpr const char* const kRates[] = {
    "None", "32 kHz", "44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192  kHz",
    "User 1", "User 2", "User 3", "User 4", "User 5", "User 6", "User 7", "User 8", "Any",
};
constexpr const char* const kLock[] = {"N/A", "No Lock", "Lock", "Freewheel"};
constexpr const char* const kClockModeHd[] = {"Diagnostic", "Normal"};
constexpr const char* const kAudioGroups[] = {
    "Groups 1 & 2", "Groups 3 & 4", "Groups 1 & 3", "Groups 1 & 4", "Groups 2 & 3", "Groups 2 & 4",
};
// Value 0 follows the input, so each pair of groups sits one higher than in kAudioGroups: "Groups
// 1 & 2" is 0 there and 1 here.
constexpr const char* const kAudioOutGroups[] = {
    "Follow In Gr.", "Groups 1 & 2", "Groups 3 & 4", "Groups 1 & 3", "Groups 1 & 4", "Groups 2 & 3", "Groups 2 & 4",
};
constexpr const char* const kStreams[] = {"Stream1", "Stream2"};
constexpr const char* const kRateDetect[] = {"Automatic", "SD Only", "HD Only", "3G Only"};
// Row 72 starts at 1, so "0x00" is out of its range; the entry keeps the index equal to the value,
// with "0x02 (Ch. 1/2)" at 2.
constexpr const char* const kSdid[] = {
    "0x00", "0x01", "0x02 (Ch. 1/2)", "0x03 (Ch. 3/4)", "0x04 (Ch. 5/6)", "0x05 (Ch. 7/8)",
    "0x06 (Ch. 9/10)", "0x07 (Ch. 11/12)", "0x08 (Ch. 13/14)", "0x09 (Ch. 15/16)",
};
constexpr const char* const kEngines[] = {"E1", "E2", "E1 & E2"};
constexpr const char* const kSdiSource[] = {"No Lock", "Internal", "SDI"};
// The position is the value of row 2081, so the order is fixed and a text that occurs twice must
// not be merged: "1080p60 3G-B" stands at both 20 and 31. Without the second one, each later
// format would be shown for the value below its own.
constexpr const char* const kVideoFormats[] = {
    "1080p60 3G-A",
    "1080p59.94 3G-A",
    "1080p50 3G-A",
    "1080i60 3G-A",
    "1080i59.94 3G-A",
    "1080i50 3G-A",
    "720p60 3G-A",
    "720p59.94 3G-A",
    "720p50 3G-A",
    "1080p30 3G-A",
    "1080p29.97 3G-A",
    "1080PsF30 3G-A",
    "1080PsF29.97 3G-A",
    "1080p25 3G-A",
    "1080PsF25 3G-A",
    "720p25 3G-A",
    "1080p24 3G-A",
    "1080p23.98 3G-A",
    "720p24 3G-A",
    "720p23.98 3G-A",
    "1080p60 3G-B",
    "1080p59.94 3G-B",
    "1080p50 3G-B",
    "1035i60 3G-B 2str",
    "1035i59.94 3G-B 2str",
    "1080i50 3G-B 2str",
    "1080i60 3G-B 2str",
    "1080i59.94 3G-B 2str",
    "1080i50 3G-B 2str",
    "1080p30 3G-B 2str",
    "1080p29.97 3G-B 2str",
    "1080p60 3G-B",
    "1080p59.94 3G-B",
    "1080PsF30 3G-B 2str",
    "1080PsF29.97 3G-B 2str",
    "1080p25 3G-B 2str",
    "1080p50 3G-B",
    "1080PsF25 3G-B 2str",
    "1080p24 3G-B 2str",
    "1080p23.98 3G-B 2str",
    "1080PsF24 3G-B 2str",
    "1080PsF23.98 3G-B 2str",
    "1080p25 EM 3G-B 2str",
    "1080PsF25 EM 3G-B 2str",
    "1080p24 EM 3G-B 2str",
    "1080p23.98 EM 3G-B 2str",
    "1080PsF24 EM 3G-B 2str",
    "1080PsF23.98 EM 3G-B 2str",
    "720p30 3G-B 2str",
    "720p29.97 3G-B 2str",
    "720p30 EM 3G-B 2str",
    "720p29.97 EM 3G-B 2str",
    "720p50 3G-B 2str",
    "720p50 EM 3G-B 2str",
    "720p25 3G-B 2str",
    "720p25 EM 3G-B 2str",
    "720p24 3G-B 2str",
    "720p23.98 3G-B 2str",
    "720p24 EM 3G-B 2str",
    "720p23.98 EM 3G-B 2str",
    "720p60 3G-B 2str",
    "720p59.94 3G-B 2str",
    "720p60 EM 3G-B 2str",
    "720p59.94 EM 3G-B 2str",
    "1035i60 HD",
    "1035i59.94 HD",
    "1080i50 HD",
    "1080i60 HD",
    "1080i59.94 HD",
    "1080i50 HD",
    "1080p30 HD",
    "1080PsF30 HD",
    "1080p29.97 HD",
    "1080PsF29.97 HD",
    "1080p25 HD",
    "1080PsF25 HD",
    "1080p24 HD",
    "1080p23.98 HD",
    "1080PsF24 HD",
    "1080PsF23.98 HD",
    "1080p25 EM HD",
    "1080PsF25 EM HD",
    "1080p24 EM HD",
    "1080p23.98 EM HD",
    "1080PsF24 EM HD",
    "1080PsF23.98 EM HD",
    "720p30 HD",
    "720p29.97 HD",
    "720p30 EM HD",
    "720p29.97 EM HD",
    "720p50 HD",
    "720p50 EM HD",
    "720p25 HD",
    "720p25 EM HD",
    "720p24 HD",
    "720p23.98 HD",
    "720p24 EM HD",
    "720p23.98 EM HD",
    "720p60 HD",
    "720p59.94 HD",
    "720p60 EM HD",
    "720p59.94 EM HD",
    "525i59.94 SD",
    "1440x487/60 SD",
    "525-line 487 SD",
    "525-line 507 SD",
    "625i50 SD",
    "625-line SD",
    "Unknown HD",
    "Unknown SD",
    "Unknown 3G",
    "Reserved",
    "1080p30 2K",
    "1080p25 2K",
    "1080p24 2K",
    "1080p60 2K",
    "1080p50 2K",
    "1080p48 2K",
    "1080p30 2K",
    "1080p25 2K",
    "1080p24 2K",
    "1080i60 2K",
    "1080i50 2K",
    "1080i48 2K",
    "Unknown 2K",
    "N/A"
};
// The values run from 0 to 125, the range of row 2081, with "N/A" as the last. The check catches a
// lost or added line, but not two lines that changed places.
static_assert(sizeof(kVideoFormats) / sizeof(kVideoFormats[0]) == 126);
// Pairs of value and text, because value 1 has no text and a plain array would need a filler
// there. The null text marks the end, not the value 0, which "N/A" has as well.
constexpr ParamValueLabel kInputStatus[] = {
    {0, "N/A"}, {2, "SMPTE2020 Detected"}, {3, "Ch.Mode 1+1 Detected"}, {4, "Ch.Mode 1/0 Detected"},
    {5, "Ch.Mode 2/0 Detected"}, {6, "Ch.Mode 3/0 Detected"}, {7, "Ch.Mode 2/1 Detected"},
    {8, "Ch.Mode 3/1 Detected"}, {9, "Ch.Mode 2/2 Detected"}, {10, "Ch.Mode 3/2 Detected"},
    {11, "Ch.Mode 1+1L Detected"}, {12, "Ch.Mode 1/0L Detected"}, {13, "Ch.Mode 2/0L Detected"},
    {14, "Ch.Mode 3/0L Detected"}, {15, "Ch.Mode 2/1L Detected"}, {16, "Ch.Mode 3/1L Detected"},
    {17, "Ch.Mode 2/2L Detected"}, {18, "Ch.Mode 3/2L Detected"}, {0, nullptr},
};
// Thirteen texts for 0 to 12 of the SDI board's row 2090, in groups of three after "Normal": first
// engine, second engine, both. Value 6 is thus loudness off on both engines.
constexpr const char* const kCurrentProcessingSdi[] = {
    "Normal", "E1 Format Off", "E2 Format Off", "E1 & E2 Format Off", "E1 Loudn. Off", "E2 Loudn. Off",
    "E1 & E2 Loudn. Off", "E1 Processing Off", "E2 Processing Off", "E1 & E2 Processing Off", "E1 Osprey",
    "E2 Osprey", "E1 & E2 Osprey",
};

constexpr const char* const kClockMaster[] = {"External", "Intern. 48 kHz"};
// Eight names, though row 63 itself ends at 3; the names for 4 to 7 serve the wider range that
// kAllSyncSourcesAfter gives.
constexpr const char* const kSyncSources[] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16",
};
constexpr const char* const kFallback[] = {"Halt", "Freewheel"};
// The first three texts match kSdiSource, so values 0 to 2 of the source word read alike on both
// boards; 3 and 4 are added here.
constexpr const char* const kAesSource[] = {"No Lock", "Internal", "SDI", "SPDIF", "AES"};

// A change of "Detecting" (74) affects "Processing Control" (75) on the SDI board. The AES board
// uses both numbers for dither and has no such link.
constexpr ParamRef kDependants74[] = {{OWN_GROUP, 75}};
// All eight AES sync sources once the board has 16 channels (2012) and the software is above `Version`
// (2004).
template <int32_t Version>
constexpr ParamCondition kSixteenChannelsAfter[2] = {
    WhenValue(SYSTEM_GROUP, 2012, 1, 1), WhenValue(SYSTEM_GROUP, 2004, Version + 1, INT32_MAX),
};
// For Version = 120 both conditions hold once word 2012 is 1 and word 2004 is 121 or more, and the
// range becomes 0 to 7, which covers all of kSyncSources. Version has to stay below INT32_MAX, as
// an overflow of Version + 1 in a constant expression does not compile.
template <int32_t Version>
constexpr ParamRangeCase kAllSyncSourcesAfter[1] = {{kSixteenChannelsAfter<Version>, Fixed(0), Fixed(7)}};

// The four-engine units' own rows: the GPI block naming their status words, then their network
// and status words; 13 and 2043 take the family's texts.
constexpr ParamRow kFourEngineGpiChanges[] = {
    Row(12, "Function", 0, 9).Names(kFunction12).Dependants(kDependants12),
    Row(13, "Function", 0, 3).Discrete().Dependants(kDependants13),
    Row(32, "GPI", 0, 1).Dependants(kDependants32),
    Row(33, "GPI", 0, 1).Dependants(kDependants33),
    Row(34, "GPI", 0, 1).Dependants(kDependants34),
    Row(35, "GPI", 0, 1).Dependants(kDependants35),
};
// An edit to the rows 2000 to 2024 or 2032 to 2058 also changes the tables of the units with
// status words at 10000, which renumber these two stretches. Rows 595 to 600 and 2025 to 2031 lie
// outside both and can be changed for the four-engine units alone.
constexpr ParamRow kFourEngineStatusRows[] = {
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
    Row(2043, "Current Processing", 0, 25).Discrete(),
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
// Rows 12, 13 and 32 to 35 are exchanged in the GPI block first, then the status rows, whose ids
// are all higher, are joined after it. Row 13 loses the fixed texts of kStatusFunction13 here, and
// its top value drops from 5 to 3.
constexpr auto kUnitSystemRows = JoinRowArrays(ReplaceRows(kGpiRows, kFourEngineGpiChanges), kFourEngineStatusRows);

// The status words of the units whose status words start at 10000 (Ibis, Kestrel), in three
// blocks around the words a unit has alone (the Kestrel's 10027 and 10032). Most are the
// four-engine units' status words 8000 (then 8001) higher.
constexpr const char* const kStatusRunning[] = {"N/A", "OK", "Sys Warning", "Sys Error"};
constexpr const char* const kStatusNet[] = {"Not Connected", "Connected", "Warning", "Error"};
// Not interchangeable with kSync: value 3 is "No Clock" here and "Error" there.
constexpr const char* const kStatusSync[] = {"N/A", "All Inputs OK", "Warning", "No Clock"};
// Frame identification (10054) names the net word 10026 as its dependant, a link the four-engine
// row 2053 does not have; kStatusGpiChanges replaces the row to add it.
constexpr ParamRef kStatusDependants10054[] = {{OWN_GROUP, 10026}};
constexpr ParamRow kStatusNetRows[] = {
    Row(10025, "Running", 0, 3).Names(kStatusRunning),
    Row(10026, "Net", 0, 3).Names(kStatusNet),
};
// 2000 becomes 10000 and 2024 becomes 10024, so kStatusNetRows continues at 10025 without a gap.
// The source rows 2025 to 2031 are not taken; 10025, 10026 and 10028 to 10031 are written out
// instead.
constexpr auto kStatusVersionRows = JoinRowArrays(RenumberedRows<kFourEngineStatusRows, 2000, 2024, 8000>(),
                                                  kStatusNetRows);
// 10029 to 10031 equal the four-engine rows 2029 to 2031 with 8000 added, but 10028 does not
// follow that rule: it is the sync word, while 2028 is the signal word and sync is 2026.
constexpr ParamRow kStatusAlarmRows[] = {
    Row(10028, "Sync", 0, 3).Names(kStatusSync),
    Row(10029, "Silence", 0, 1).Discrete(),
    Row(10030, "Loudness Over", 0, 1).Discrete(),
    Row(10031, "Preset Update", 0, 0).Discrete(),
};
// The changes are written in the new numbering: 10044 is 2043 + 8001 and 10054 is 2053 + 8001. The
// first one gives "Current Processing" its fixed texts, 26 names for 0 to 25.
constexpr ParamRow kStatusGpiChanges[] = {
    Row(10044, "Current Processing", 0, 25).Names(kProcessing),
    Row(10054, "Frame Identification", 0, 6).Names(kFrameId).Dependants(kStatusDependants10054),
};
constexpr ParamRow kStatusPortRows[] = {
    Row(10062, "", 0, 3).Discrete(), Row(10063, "", 0, 3).Discrete(), Row(10064, "", 0, 3).Discrete(),
    Row(10065, "", 0, 3).Discrete(), Row(10066, "", 0, 3).Discrete(), Row(10067, "", 0, 3).Discrete(),
};
// With 8001 added, 2032 becomes 10033, which leaves 10032 free for a unit's own word, and 2058
// becomes 10059. The port rows start at 10062, above the last renumbered one, so no id occurs
// twice.
constexpr auto kStatusGpiRows =
    JoinRowArrays(RenumberedRows<kFourEngineStatusRows, 2032, 2058, 8001>(kStatusGpiChanges), kStatusPortRows);

// The SDI board's rows; 74 and 75 take the family's texts.
constexpr ParamRow kUnitSdiRows[] = {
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
    Row(74, "Detecting", 0, 1).Discrete().Dependants(kDependants74),
    Row(75, "Processing Control", 0, 1).Discrete(),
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

// The AES board's rows; "Sync Source" (63) takes the family's range.
constexpr ParamRow kUnitAesRows[] = {
    Row(59, "", 0, 1),
    Row(60, "Bypass Option", 0, 1).Names(kDisabledEnabled),
    Row(61, "Clock Master", 0, 1).Names(kClockMaster),
    Row(63, "Sync Source", 0, 3).Names(kSyncSources),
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

// The clock board of the units with AES, TOS and MADI inputs (the Ibis's one interface, the
// Kestrel's AES board), in the Ibis's numbering: mute, rate domain, clock and dither.
constexpr const char* const kMute[] = {"Normal", "Mute"};
// The domain decides how far rows 157 and 161 reach: with 0 they stop at 48 kHz and "48 Only",
// with 1 they go on to 96 kHz and "96 Only".
constexpr const char* const kDomain[] = {"Low Rates", "Mid Rates"};
constexpr const char* const kMadiClockMaster[] = {"External", "Internal"};
// Labels instead of a plain array, as the values start at 2. They agree with kStatusRates, where 4
// is 96 kHz, but not with kRates, where 4 is 88.2 kHz.
constexpr ParamValueLabel kInternalRates[] = {{2, "44.1 kHz"}, {3, "48 kHz"}, {4, "96 kHz"}, {0, nullptr}};
constexpr const char* const kMadiSyncSources[] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16", "TOS 1/2", "MADI",
};
// Value 0 has no label, and row 159 runs from 1 to 2 to match; the null text closes the list.
constexpr ParamValueLabel kFreewheeling[] = {{1, "Audio Unmuted"}, {2, "Audio Muted"}, {0, nullptr}};
constexpr const char* const kAcceptRate[] = {"Automatic", "44.1 Only", "48 Only", "96 Only"};
// 96 kHz while the domain (155) is "Mid Rates".
constexpr ParamCondition kMidRates[] = {WhenNot(SYSTEM_GROUP, 155, 0)};
// The row's own range, 2 to 3, holds while word 155 is 0. Any other value of 155 picks this case,
// 2 to 4, so the 96 kHz label comes within reach.
constexpr ParamRangeCase kInternalRateRange[] = {{kMidRates, Fixed(2), Fixed(4)}};
constexpr ParamRangeCase kAcceptRateRange[] = {{kMidRates, Fixed(0), Fixed(3)}};
// The range cases of rows 157 and 161 look at word 155 by its number, so moving "Samplerate
// Domain" means changing kMidRates with it.
constexpr ParamRow kMadiBoardRows[] = {
    Row(154, "Mute", 0, 1).Names(kMute),
    Row(155, "Samplerate Domain", 0, 1).Names(kDomain),
    Row(156, "Clock Master", 0, 1).Names(kMadiClockMaster),
    Row(157, "Internal Rate", 2, 3).Labels(kInternalRates).Discrete().Ranges(kInternalRateRange),
    Row(158, "Sync Source", 0, 9).Names(kMadiSyncSources),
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

// The rates of the units whose status words start at 10000: no 88.2 kHz.
constexpr const char* const kStatusRates[] = {
    "None", "32 kHz", "44.1 kHz", "48 kHz", "96 kHz", "176.4 kHz", "192  kHz",
    "User 1", "User 2", "User 3", "User 4", "User 5", "User 6", "User 7", "User 8", "Any",
};
// Word 10106 affects "Available Channels" (10107), and both run from 0 to 64.
constexpr ParamRef kStatusDependants10106[] = {{OWN_GROUP, 10107}};
// Their clock and input status words with an AES, TOS and MADI interface (Ibis, Kestrel's AES board).
constexpr ParamRow kMadiClockStatusRows[] = {
    Row(10084, "Source", 0, 4).Names(kAesSource),
    Row(10085, "Nominal Rate", 0, 15).Names(kStatusRates).Continuous(),
    Row(10086, "Sample Rate", -INT32_MAX, INT32_MAX).Unit("Hz"),
    Row(10087, "Lock", 0, 3).Names(kLock),
    Row(10088, "", 0, 0),
    Row(10089, "", 0, 0),
    Row(10090, "AES 1/2", 0, 3).Discrete(),
    Row(10091, "AES 3/4", 0, 3).Discrete(),
    Row(10092, "AES 5/6", 0, 3).Discrete(),
    Row(10093, "AES 7/8", 0, 3).Discrete(),
    Row(10094, "AES 9/10", 0, 3).Discrete(),
    Row(10095, "AES 11/12", 0, 3).Discrete(),
    Row(10096, "AES 13/14", 0, 3).Discrete(),
    Row(10097, "AES 15/16", 0, 3).Discrete(),
    Row(10098, "TOS 1/2", 0, 3).Discrete(),
    Row(10099, "MADI", 0, 3).Discrete(),
    Row(10104, "", 0, 0).Discrete(),
    Row(10105, "", 0, 1).Discrete(),
    Row(10106, "", 0, 64).Discrete().Dependants(kStatusDependants10106),
    Row(10107, "Available Channels", 0, 64).Discrete(),
};

}  // namespace avocetsys
