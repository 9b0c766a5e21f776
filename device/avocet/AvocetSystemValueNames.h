/*
 * Turns the raw values of system parameters into display text, and lists which parameters depend
 * on a GPI setting. In the plain arrays the position is the value, so a string added or dropped in
 * the middle shifts the name of every value behind it. Those arrays carry no end marker, so a
 * value has to be checked against the array's length before it serves as an index. kInputStatus
 * differs: it pairs each value with its text. Everything here is constant data, with no shared
 * state and no order of calls.
 */
#pragma once
#include "device/params/ParamDef.h"
#include "device/params/ParamRow.h"

#include <cstdint>

// Value names of the system rows the four-engine units (Heron, Plover) share, indexed by the value
// itself (one copy per file that uses them: the table checks compare their addresses at compile time).
namespace avocetsys {

// Runs in step with kScenePresets, so a new function has to go into both at the same index. Value
// 8 reads "15 Presets DUAL" and gives 15 there. The preset count alone doesn't identify the
// function: values 3 and 7 both give 4, and only 7 is DUAL.
constexpr const char* const kFunction12[] = {
    "Off", "2 Presets", "3 Presets", "4 Presets", "7 Presets", "8 Presets",
    "3 Presets DUAL", "4 Presets DUAL", "15 Presets DUAL", "16 Presets DUAL",
};
// Presets a scene-recall function (system 12) steps through, by its value.
constexpr int32_t kScenePresets[] = {0, 2, 3, 4, 7, 8, 3, 4, 15, 16};
// The values combine like two flags: 1 is metering, 2 is processing, and 3, with both set, is
// "All".
constexpr const char* const kFunction14[] = {"Off", "Metering", "Processing", "All"};
// With a single text, 0 is the one value that has a name.
constexpr const char* const kDash[] = {"-"};
constexpr const char* const kGpo[] = {"Off", "Sync LED", "Alert LED", "Signal LED"};
// "Error" is 2 here but 3 in kSync and kSignal, so a test for the error value can't be shared
// between them.
constexpr const char* const kPowerWarning[] = {"Off", "Warning", "Error"};
constexpr const char* const kOpenClosed[] = {"Open", "Closed"};
constexpr const char* const kOffOn[] = {"Off", "On"};
// Reads as two bits, bit 0 for supply 1 and bit 1 for supply 2: value 1 has only the first on,
// hence "No 2 Off", and 3 has both. Value 0 shows as "N/A", not as both off.
constexpr const char* const kPower[] = {"N/A", "No 2 Off", "No 1 Off", "Both On"};
// Values 1 and 3 read the same in kSync and kSignal, but 0 and 2 don't: 2 is an SDI error here and
// a warning there.
constexpr const char* const kSync[] = {"N/A", "Normal", "SDI Error", "Error"};
constexpr const char* const kSignal[] = {"Silence", "Normal", "Warning", "Error"};
// Values 1 to 3 pair one colour with off, and 4 to 6 are the three possible pairs of two colours.
// Each pair appears in one order only: there is "Green / Red" (5) but no "Red / Green".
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
// Parameter 30 is also in kDependants12, next to 13 itself, so a change of 12 names it directly
// and not only by way of 13.
constexpr ParamRef kDependants13[] = {{OWN_GROUP, 30}};
constexpr ParamRef kDependants14[] = {{OWN_GROUP, 31}};
// The four lists from here on follow one pattern: parameter 32 + k names 12 + k, 2055 + k and 2042
// + k. For k = 2, parameter 34 names 14, 2057 and 2044.
constexpr ParamRef kDependants32[] = {{OWN_GROUP, 12}, {OWN_GROUP, 2055}, {OWN_GROUP, 2042}};
constexpr ParamRef kDependants33[] = {{OWN_GROUP, 13}, {OWN_GROUP, 2056}, {OWN_GROUP, 2043}};
constexpr ParamRef kDependants34[] = {{OWN_GROUP, 14}, {OWN_GROUP, 2057}, {OWN_GROUP, 2044}};
constexpr ParamRef kDependants35[] = {{OWN_GROUP, 15}, {OWN_GROUP, 2058}, {OWN_GROUP, 2045}};

constexpr const char* const kDisabledEnabled[] = {"Disabled", "Enabled"};
// From value 1 on, the word length falls by 4 bits a step, so a higher value means a shorter word:
// 1 is 24 bit, 4 is 16 bit.
constexpr const char* const kDither[] = {"Off", "24 Bit", "20 Bit", "18 Bit", "16 Bit"};
// Fixed rates take values 1 to 7 and the user rates 8 to 15, so "User n" is value 7 + n. 16
// accepts any rate.
constexpr const char* const kRates[] = {
    "None", "32 kHz", "44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192  kHz",
    "User 1", "User 2", "User 3", "User 4", "User 5", "User 6", "User 7", "User 8", "Any",
};
constexpr const char* const kLock[] = {"N/A", "No Lock", "Lock", "Freewheel"};
constexpr const char* const kClockModeHd[] = {"Diagnostic", "Normal"};
// Holds all six pairs of the four groups, but not in sorted order: "Groups 3 & 4" is value 1,
// ahead of "Groups 1 & 3".
constexpr const char* const kAudioGroups[] = {
    "Groups 1 & 2", "Groups 3 & 4", "Groups 1 & 3", "Groups 1 & 4", "Groups 2 & 3", "Groups 2 & 4",
};
// The same pairs as kAudioGroups moved up by one, because 0 means following the input. "Groups 1 &
// 4" is 3 there and 4 here, so a value must be shifted before it is carried from one to the other.
constexpr const char* const kAudioOutGroups[] = {
    "Follow In Gr.", "Groups 1 & 2", "Groups 3 & 4", "Groups 1 & 3", "Groups 1 & 4", "Groups 2 & 3", "Groups 2 & 4",
};
constexpr const char* const kStreams[] = {"Stream1", "Stream2"};
constexpr const char* const kRateDetect[] = {"Automatic", "SD Only", "HD Only", "3G Only"};
// The index equals the hex number in the text. From 2 on, value v carries channels 2v - 3 and 2v -
// 2: 5 gives 7/8.
constexpr const char* const kSdid[] = {
    "0x00", "0x01", "0x02 (Ch. 1/2)", "0x03 (Ch. 3/4)", "0x04 (Ch. 5/6)", "0x05 (Ch. 7/8)",
    "0x06 (Ch. 9/10)", "0x07 (Ch. 11/12)", "0x08 (Ch. 13/14)", "0x09 (Ch. 15/16)",
};
// An index, not a bit mask: E2 is 1 and both engines are 2. Adding 1 gives a mask, as 2 + 1 = 3
// has both bits set.
constexpr const char* const kEngines[] = {"E1", "E2", "E1 & E2"};
constexpr const char* const kSdiSource[] = {"No Lock", "Internal", "SDI"};
// Some texts occur more than once, such as "1080p60 3G-B" at 20 and 31, so a value can't be
// recovered from its text.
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
// A forgotten comma would join two neighbouring strings without a compile error and shift every
// later name; the count catches that, though not two swapped entries.
static_assert(sizeof(kVideoFormats) / sizeof(kVideoFormats[0]) == 126);
// Value 1 has no text, which is why this table stores its values. The modes at 3 to 10 return at
// 11 to 18 with an "L", 8 higher: 5 is 2/0 and 13 is 2/0L. The closing entry is told by its null
// text, since its value 0 is also that of "N/A".
constexpr ParamValueLabel kInputStatus[] = {
    {0, "N/A"}, {2, "SMPTE2020 Detected"}, {3, "Ch.Mode 1+1 Detected"}, {4, "Ch.Mode 1/0 Detected"},
    {5, "Ch.Mode 2/0 Detected"}, {6, "Ch.Mode 3/0 Detected"}, {7, "Ch.Mode 2/1 Detected"},
    {8, "Ch.Mode 3/1 Detected"}, {9, "Ch.Mode 2/2 Detected"}, {10, "Ch.Mode 3/2 Detected"},
    {11, "Ch.Mode 1+1L Detected"}, {12, "Ch.Mode 1/0L Detected"}, {13, "Ch.Mode 2/0L Detected"},
    {14, "Ch.Mode 3/0L Detected"}, {15, "Ch.Mode 2/1L Detected"}, {16, "Ch.Mode 3/1L Detected"},
    {17, "Ch.Mode 2/2L Detected"}, {18, "Ch.Mode 3/2L Detected"}, {0, nullptr},
};
// After 0, each state takes three values in the order E1, E2, both: 8 = 1 + 3 * 2 + 1 is "E2
// Processing Off". kProcessing numbers its states differently (8 is "Profile A E1" there), so the
// two can't stand in for each other.
constexpr const char* const kCurrentProcessingSdi[] = {
    "Normal", "E1 Format Off", "E2 Format Off", "E1 & E2 Format Off", "E1 Loudn. Off", "E2 Loudn. Off",
    "E1 & E2 Loudn. Off", "E1 Processing Off", "E2 Processing Off", "E1 & E2 Processing Off", "E1 Osprey",
    "E2 Osprey", "E1 & E2 Osprey",
};

constexpr const char* const kClockMaster[] = {"External", "Intern. 48 kHz"};
// Value v names the AES pair 2v + 1 / 2v + 2, so 3 is "AES 7/8".
constexpr const char* const kSyncSources[] = {
    "AES 1/2", "AES 3/4", "AES 5/6", "AES 7/8", "AES 9/10", "AES 11/12", "AES 13/14", "AES 15/16",
};
constexpr const char* const kFallback[] = {"Halt", "Freewheel"};
// Values 0 to 2 match kSdiSource; SPDIF and AES follow them.
constexpr const char* const kAesSource[] = {"No Lock", "Internal", "SDI", "SPDIF", "AES"};

}  // namespace avocetsys
