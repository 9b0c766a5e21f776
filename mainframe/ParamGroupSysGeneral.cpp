/*
 * Describes the frame's general system settings, such as clock, frame rate, scene bank and power
 * display, as one compile-time table that the constructor passes to ParamTableGroup. Some rows do
 * not stand alone: their range or texts hang on the card types in slots 0 and 2 or on another
 * setting of this group. The conditions come first, then the names, then the cases that join the
 * two, and last the rows that use them.
 */
#include "mainframe/ParamGroupSysGeneral.h"

#include "device/params/ParamTableCheck.h"

namespace {

enum : int32_t {
    // These are parameter ids, and they have gaps (39 is followed by 44), so they cannot serve as
    // row indexes.
    CLOCK_MODE = 33, CLOCK_MASTER = 34, INTERNAL_RATE = 35, LOCKED_RATE = 36, DETECTED_RATE = 37,
    READER_ENABLED = 38, FRAME_RATE = 39, IO_TYPE = 44, ENABLE_RECALL = 45, USER_SCENE_BANK = 46,
    CLOCK_FALLBACK = 47, POWER_STATUS = 48, DISPLAY_POWER = 49, SYNC_TO = 50,
};

// Card slots 0 and 2 are groups 11 and 13; card type 6 in slot 0 clocks the frame from SDI.
constexpr uint8_t CARD_SLOT_0 = 11;
constexpr uint8_t CARD_SLOT_2 = 13;
constexpr int32_t CARD_TYPE = 0;
constexpr int32_t CARD_SDI = 6;
constexpr int32_t CARD_LATTICE = 7;

constexpr ParamCondition kSdi[] = { WhenValue(CARD_SLOT_0, CARD_TYPE, CARD_SDI, CARD_SDI) };
constexpr ParamCondition kSdiLattice[] = { WhenValue(CARD_SLOT_0, CARD_TYPE, CARD_SDI, CARD_SDI),
                                           WhenValue(CARD_SLOT_2, CARD_TYPE, CARD_LATTICE, CARD_LATTICE) };
constexpr ParamCondition kClockMode0[] = { WhenValue(OWN_GROUP, CLOCK_MODE, 0, 0) };
constexpr ParamCondition kClockMode1[] = { WhenValue(OWN_GROUP, CLOCK_MODE, 1, 1) };
constexpr ParamCondition kSdiFollowing[] = { WhenValue(CARD_SLOT_0, CARD_TYPE, CARD_SDI, CARD_SDI),
                                             WhenNot(OWN_GROUP, CLOCK_MASTER, 0) };
constexpr ParamCondition kPowerAsWarning[] = { WhenValue(OWN_GROUP, DISPLAY_POWER, 1, 1) };

// Names are indexed by the raw value, so an entry's position counts: clock mode 1 reads "Double".
constexpr const char* const kClockModes[] = { "Normal", "Double" };
constexpr const char* const kClockMasters[] = { "Internal", "Word Clock", "AES/EBU 1-2", "AES/EBU 3-4", "AES/EBU 5-6",
                                                "AES/EBU 7-8" };
// Values 3 and 6 both read "48.0 kHz", so the text alone does not tell which one is stored.
constexpr const char* const kClockRates[] = { "No Lock", "32.0 kHz", "44.1 kHz", "48.0 kHz", "88.2 kHz", "96.0 kHz",
                                              "48.0 kHz" };
constexpr const char* const kOffOn[] = { "Off", "On" };
constexpr const char* const kFrameRates[] = { "24 FPS", "25 FPS", "29.97 FPS", "30 Drop FPS", "30 FPS" };
constexpr const char* const kRecall[] = { "Off", "2 Presets", "3 Presets", "4 Presets", "7 Presets", "8 Presets" };
constexpr const char* const kSceneBanks[] = { "0-9", "10-19", "20-29", "30-39", "40-49" };
constexpr const char* const kFallbacks[] = { "Halt", "Internal" };
constexpr const char* const kPowerStates[] = { "N/A", "OK", "Error" };
constexpr const char* const kPowerDisplays[] = { "Off", "As Warning (Yellow)", "As Error (Red)" };
constexpr const char* const kPowerDisplaysAlt[] = { "Off", "As Warning", "As Error" };
constexpr const char* const kSyncTo[] = { "Audio", "Video" };

// Shared by the clock master and the clock fallback: with an SDI card in slot 0, 0 is the one
// value either can take.
constexpr ParamRangeCase kSdiOnly0[] = { { kSdi, Fixed(0), Fixed(0) } };
// With an SDI card only 3 (48.0 kHz) is left. Otherwise mode 0 allows 2..3 (44.1 and 48.0 kHz) and
// mode 1 allows 4..5 (88.2 and 96.0 kHz). The SDI case stands first because one of the mode cases
// holds at the same time.
constexpr ParamRangeCase kInternalRates[] = {
    { kSdi, Fixed(3), Fixed(3) },
    { kClockMode0, Fixed(2), Fixed(3) },
    { kClockMode1, Fixed(4), Fixed(5) },
};

// Only value 0 gets a text here, and the entry with the null label ends the list.
constexpr ParamValueLabel kMasterPergola[] = { { 0, "Pergola" }, { 0, nullptr } };
constexpr ParamValueLabel kMasterSdi[] = { { 0, "SDI" }, { 0, nullptr } };
// The narrower case has to come first: whenever the SDI and Lattice pair is present, the plain SDI
// condition holds as well and would give "SDI" instead of "Pergola".
constexpr ParamTextCase kMasterTexts[] = { { kSdiLattice, kMasterPergola }, { kSdi, kMasterSdi } };
constexpr ParamValueLabel kLockedSdi[] = { { 0, "Non-sync 48 kHz" }, { 1, "Syncing..." }, { 2, "48 kHz (SDI)" },
                                           { 0, nullptr } };
constexpr ParamTextCase kLockedTexts[] = { { kSdiFollowing, kLockedSdi } };
constexpr ParamValueLabel kFallbackSdi[] = { { 0, "Non-sync 48 kHz" }, { 0, nullptr } };
// Under SDI the fallback's only value, 0, reads "Non-sync 48 kHz" instead of "Halt".
constexpr ParamTextCase kFallbackTexts[] = { { kSdi, kFallbackSdi } };
constexpr ParamValueLabel kPowerWarning[] = { { 2, "Warning" }, { 0, nullptr } };
// While the power display is set to 1, status 2 reads "Warning" instead of "Error", in line with
// the chosen severity.
constexpr ParamTextCase kPowerTexts[] = { { kPowerAsWarning, kPowerWarning } };

// Switching the mode moves the internal rate's range, for example from 2..3 to 4..5, so that rate
// is listed as depending on it.
constexpr ParamRef kClockModeDependants[] = { { OWN_GROUP, INTERNAL_RATE } };
// The display setting decides how the power status is worded, so the status depends on it.
constexpr ParamRef kDisplayPowerDependants[] = { { OWN_GROUP, POWER_STATUS } };

constexpr ParamRow kRows[] = {
    Row(CLOCK_MODE, "Clock Mode", 0, 1).Names(kClockModes).Dependants(kClockModeDependants),
    Row(CLOCK_MASTER, "Clock Master", 0, 5).Names(kClockMasters).Ranges(kSdiOnly0).Texts(kMasterTexts),
    Row(INTERNAL_RATE, "Internal Clock Rate", 0, 6).Names(kClockRates).Ranges(kInternalRates),
    Row(LOCKED_RATE, "Locked Clock Rate", 0, 6).Names(kClockRates).Texts(kLockedTexts),
    Row(DETECTED_RATE, "Detected Clock Rate", -8192, 8191, FORMAT_KHZ_FROM_MINUS_8192).Discrete(),
    Row(READER_ENABLED, "Reader Enabled", 0, 1).Names(kOffOn),
    Row(FRAME_RATE, "Frame Rate", 0, 4).Names(kFrameRates),
    Row(IO_TYPE, "I/O Type", 0, 1).Discrete(),
    Row(ENABLE_RECALL, "Enable Recall", 0, 5).Names(kRecall),
    Row(USER_SCENE_BANK, "User Scene Bank", 0, 4).Names(kSceneBanks),
    Row(CLOCK_FALLBACK, "Clock Fallback", 0, 1).Names(kFallbacks).Ranges(kSdiOnly0).Texts(kFallbackTexts),
    Row(POWER_STATUS, "Power Status", 0, 2).Names(kPowerStates).Texts(kPowerTexts),
    Row(DISPLAY_POWER, "Display Power Status", 0, 2)
        .Short("Power Status")
        .Names(kPowerDisplays)
        .AltNames(kPowerDisplaysAlt)
        .Dependants(kDisplayPowerDependants),
    Row(SYNC_TO, "Sync To", 0, 1).Names(kSyncTo),
};
static_assert(CheckParamTable(kRows, ParamGroupSysGeneral::GROUP));

}  // namespace

ParamGroupSysGeneral::ParamGroupSysGeneral() : ParamTableGroup(TYPE, GROUP, kRows) {}

std::span<const ParamRow> ParamGroupSysGeneral::Rows()
{
    return kRows;
}
