/*
 * Builds the Coral parameter table at compile time and hands it to the table base class, which
 * does the work from there. The table is joined from rows written out here and from toolbox rows
 * shared through ToolboxRows.h, which are moved to Coral's ids by one shift. Two ids without a row
 * get their range separately, in the constructor body. The static Rows() gives the same array to
 * callers that have no group object.
 */
#include "algorithms/eq_fx_surround/ParamGroupCoral.h"

#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

namespace {

// Shared row helpers need this shift to land on Coral's ids. Rows with literal ids in this table
// are already in Coral numbering and must not have it added again.
constexpr int32_t S = ToolboxIds::CORAL_SHIFT;

// Ids follow the channel order, so they can be computed. For channel c from 0, the input word is
// 2c and its trim 2c + 1, the output pair starts at 16 + 2c, the millisecond delay is 32 + c and
// the sample delay 40 + c. R Surround is c = 5, which gives 10, 11, 26, 27, 37 and 45. Moving one
// channel's row breaks this pattern.
constexpr ParamRow kChannelRows[] = {
    Row(0, "", 0, 3),
    Row(1, "L Front In", -720, 0, FORMAT_LEVEL_DB).Short("L Fr In Level"),
    Row(2, "", 0, 3),
    Row(3, "R Front In", -720, 0, FORMAT_LEVEL_DB).Short("R Fr In Level"),
    Row(4, "", 0, 3),
    Row(5, "Center In", -720, 0, FORMAT_LEVEL_DB).Short("C In Level"),
    Row(6, "", 0, 3),
    Row(7, "LFE", -720, 0, FORMAT_LEVEL_DB).Short("LFE In Level"),
    Row(8, "", 0, 3),
    Row(9, "L Surround In", -720, 0, FORMAT_LEVEL_DB).Short("SL In Level"),
    Row(10, "", 0, 3),
    Row(11, "R Surround In", -720, 0, FORMAT_LEVEL_DB).Short("SR In Level"),
    Row(12, "", 0, 3),
    Row(13, "Ch.7 In", -720, 0, FORMAT_LEVEL_DB).Short("Ch.7 In Level"),
    Row(14, "", 0, 3),
    Row(15, "Ch.8 In", -720, 0, FORMAT_LEVEL_DB).Short("Ch.8 In Level"),
    Row(16, "", 0, 3),
    Row(17, "L Front Out", -720, 0, FORMAT_LEVEL_DB).Short("L Fr Out Level"),
    Row(18, "", 0, 3),
    Row(19, "R Front Out", -720, 0, FORMAT_LEVEL_DB).Short("R Fr Out Level"),
    Row(20, "", 0, 3),
    Row(21, "Center Out", -720, 0, FORMAT_LEVEL_DB).Short("C Out Level"),
    Row(22, "", 0, 3),
    Row(23, "LFE Out", -720, 0, FORMAT_LEVEL_DB).Short("LFE Out Level"),
    Row(24, "", 0, 3),
    Row(25, "L Surround Out", -720, 0, FORMAT_LEVEL_DB).Short("SL Out Level"),
    Row(26, "", 0, 3),
    Row(27, "R Surround Out", -720, 0, FORMAT_LEVEL_DB).Short("SR Out Level"),
    Row(28, "", 0, 3),
    Row(29, "Ch.7 Out", -720, 0, FORMAT_LEVEL_DB).Short("Ch.7 Out Level"),
    Row(30, "", 0, 3),
    Row(31, "Ch.8 Out", -720, 0, FORMAT_LEVEL_DB).Short("Ch.8 Out Level"),
    Row(32, "L Front", 0, 1200, FORMAT_MS).Short("L Fr Delay"),
    Row(33, "R Front", 0, 1200, FORMAT_MS).Short("R Fr Delay"),
    Row(34, "Center", 0, 1200, FORMAT_MS).Short("Center Delay"),
    Row(35, "LFE", 0, 1200, FORMAT_MS).Short("LFE Delay "),
    Row(36, "L Surround", 0, 1200, FORMAT_MS).Short("L Surr. Delay"),
    Row(37, "R Surround", 0, 1200, FORMAT_MS).Short("R Surr. Delay"),
    Row(38, "Ch.7", 0, 1200, FORMAT_MS).Short("Ch.7 Delay"),
    Row(39, "Ch.8", 0, 1200, FORMAT_MS).Short("Ch.8 Delay"),
    Row(40, "L Front", 0, 100).Short("L Fr Delay").Unit("smpls."),
    Row(41, "R Front", 0, 100).Short("R Fr Delay").Unit("smpls."),
    Row(42, "Center", 0, 100).Short("Center Delay").Unit("smpls."),
    Row(43, "LFE", 0, 100).Short("LFE Delay ").Unit("smpls."),
    Row(44, "L Surround", 0, 100).Short("L Surr. Delay").Unit("smpls."),
    Row(45, "R Surround", 0, 100).Short("R Surr. Delay").Unit("smpls."),
    Row(46, "Ch.7", 0, 100).Short("Ch.7 Delay").Unit("smpls."),
    Row(47, "Ch.8", 0, 100).Short("Ch.8 Delay").Unit("smpls."),
};
// Kept as an array of one so that it can be joined like the other pieces; only the caption is
// chosen here.
constexpr ParamRow kLevelRow[] = {GeneratorLevelRow(S, "Out Level ( RMS )")};
// Mixes Coral's literal ids with helper rows that derive theirs from S. The ids jump from the
// output format row to 68 because 66 and 67 are deliberately left without rows.
constexpr ParamRow kOwnRows[] = {
    Row(59, "L Front", -720, 0, FORMAT_LEVEL_DB).Short("Bass Level L Fr"),
    Row(60, "R Front", -720, 0, FORMAT_LEVEL_DB).Short("Bass Level R Fr"),
    Row(61, "Center", -720, 0, FORMAT_LEVEL_DB).Short("Bass Level C"),
    Row(62, "LFE", -720, 0, FORMAT_LEVEL_DB).Short("Bass Level LFE"),
    Row(63, "L Surround", -720, 0, FORMAT_LEVEL_DB).Short("Bass Level SL"),
    Row(64, "R Surround", -720, 0, FORMAT_LEVEL_DB).Short("Bass Level SR"),
    OutputFormatRow(S),
    Row(68, "From SL / SR", -720, 0, FORMAT_LEVEL_DB).Short("Feed From SL / SR"),
    MonoOutputRow(S),
    Mono90Row(S),
    LimiterThresholdRow(S),
    LimiterReleaseRow(S),
    Row(73, "From FrL/FrR", -720, 0, FORMAT_LEVEL_DB).Short("Feed From Fr"),
    Row(74, "From Center", -720, 0, FORMAT_LEVEL_DB).Short("Feed From C"),
    Row(75, "From SL/SR", -720, 0, FORMAT_LEVEL_DB).Short("Feed From SL/SR"),
    Row(76, "From FrL/FrR", -720, 0, FORMAT_LEVEL_DB).Short("Feed From FrL/FrR"),
    Row(77, "From Center", -720, 0, FORMAT_LEVEL_DB).Short("Feed From C"),
    Row(78, "From SrL/SrR", -720, 0, FORMAT_LEVEL_DB).Short("Feed From SrL/SrR"),
    Row(ParamGroupCoral::MUTE_51, "", 0, 1),
    Row(ParamGroupCoral::FADER_51, "Fader", -720, 0, FORMAT_LEVEL_DB).Short("5.1 Fader"),
    Row(ParamGroupCoral::DELAY_51, "Delay", 0, 1200).Short("5.1 Delay").Unit("ms"),
    Row(ParamGroupCoral::MUTE_78, "", 0, 1),
    Row(ParamGroupCoral::FADER_78, "Fader", -720, 0, FORMAT_LEVEL_DB).Short("Ch.7&8 Fader"),
    Row(ParamGroupCoral::DELAY_78, "Delay", 0, 1200).Short("Ch.7&8 Delay").Unit("ms"),
    Row(85, "", 0, 1),
    Row(86, "", 0, 1),
    Row(87, "", 0, 1),
    Row(88, "", 0, 1),
    Row(89, "", 0, 1),
    Row(90, "", 0, 1),
    Row(91, "", 0, 1),
    Row(92, "", 0, 1),
};
// The 48 channel rows and the 32 own rows leave 11 for the three pieces between them, making 91. A
// change to the shared generator or filter rows therefore changes this total too.
constexpr auto kRows = JoinRows(kChannelRows, kGeneratorRows<S>, kLevelRow, kTrimAndFilterRows<S>, kOwnRows);
// Stops the build when a row is added or dropped without updating PARAM_COUNT. The count is two
// below ID_COUNT because of the ids without rows.
static_assert(std::size(kRows) == ParamGroupCoral::PARAM_COUNT);
static_assert(CheckParamTable(kRows));

// Ids 66 and 67 have no parameter; the device still answers a level range for them.
constexpr ParamIdRange kUnlisted[] = {{66, 67, -720, 0}};

}  // namespace

ParamGroupCoral::ParamGroupCoral(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    // Runs after the base has been built from kRows, since those rows cannot supply a range for 66
    // and 67. The range array has static storage, so it outlives every group.
    SetUnlistedRanges(kUnlisted);
}

std::span<const ParamRow> ParamGroupCoral::Rows()
{
    // The array has static storage, so the returned span stays valid after any group is destroyed.
    return kRows;
}
