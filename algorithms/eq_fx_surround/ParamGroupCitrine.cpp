/*
 * Assembles a parameter table at compile time from rows written here and row pieces shared with
 * other groups. The constructor hands the joined table to the table base class, then adds a range
 * for two ids that have no row. No query is overridden here, so a change of behaviour is mostly a
 * change of rows.
 */
#include "algorithms/eq_fx_surround/ParamGroupCitrine.h"

#include "device/params/ParamRowJoin.h"
#include "device/params/ParamTableCheck.h"

namespace {

// Passed to every shared row helper, as an argument or a template argument, so that all the pieces
// are built on the same id base.
constexpr int32_t S = 0;   // Citrine's own ids

// Each channel takes two ids, an unnamed one from 0 to 3 and then its level, in the order L, R, C,
// LFE, SL, SR. For channel k the input level is 2k + 1 and the output level 2k + 13: LFE (k = 3)
// has 7 and 19. Levels count tenths of a dB, so -120 is -12.0 dB. Input and output names repeat;
// the short names differ.
constexpr ParamRow kChannelRows[] = {
    Row(0, "", 0, 3),
    Row(1, "L Front", -120, 0, FORMAT_TENTH_DB).Short("In Level L"),
    Row(2, "", 0, 3),
    Row(3, "R Front", -120, 0, FORMAT_TENTH_DB).Short("In Level R"),
    Row(4, "", 0, 3),
    Row(5, "Center", -120, 0, FORMAT_TENTH_DB).Short("In Level C"),
    Row(6, "", 0, 3),
    Row(7, "LFE", -120, 0, FORMAT_TENTH_DB).Short("In Level LFE"),
    Row(8, "", 0, 3),
    Row(9, "L Surround", -120, 0, FORMAT_TENTH_DB).Short("In Level SL"),
    Row(10, "", 0, 3),
    Row(11, "R Surround", -120, 0, FORMAT_TENTH_DB).Short("In Level SR"),
    Row(12, "", 0, 3),
    Row(13, "L Front", -120, 0, FORMAT_TENTH_DB).Short("Out Level L"),
    Row(14, "", 0, 3),
    Row(15, "R Front", -120, 0, FORMAT_TENTH_DB).Short("Out Level R"),
    Row(16, "", 0, 3),
    Row(17, "Center", -120, 0, FORMAT_TENTH_DB).Short("Out Level C"),
    Row(18, "", 0, 3),
    Row(19, "LFE", -120, 0, FORMAT_TENTH_DB).Short("Out Level LFE"),
    Row(20, "", 0, 3),
    Row(21, "L Surround", -120, 0, FORMAT_TENTH_DB).Short("Out Level SL"),
    Row(22, "", 0, 3),
    Row(23, "R Surround", -120, 0, FORMAT_TENTH_DB).Short("Out Level SR"),
};
// An array of one, so that this single row can be joined like the other pieces.
constexpr ParamRow kLevelRow[] = {GeneratorLevelRow(S, "Out Level (RMS)")};
// The per-channel runs keep the channel order of the rows above: bass level 35 + k, samples 66 +
// k, delay 72 + k, so Center (k = 2) has 37, 68 and 74. Delays count tenths of a millisecond, 3000
// being 300.0 ms. Several "Feed From" rows share both name and short name (44, 51 and 54, for
// example), so only the id tells them apart.
constexpr ParamRow kOwnRows[] = {
    Row(35, "L Front", -100, 0, FORMAT_GAIN_DB).Short("Bass Level L"),
    Row(36, "R Front", -100, 0, FORMAT_GAIN_DB).Short("Bass Level R"),
    Row(37, "Center", -100, 0, FORMAT_GAIN_DB).Short("Bass Level C"),
    Row(38, "LFE", -100, 0, FORMAT_GAIN_DB).Short("Bass Level LFE"),
    Row(39, "L Surround", -100, 0, FORMAT_GAIN_DB).Short("Bass Level SL"),
    Row(40, "R Surround", -100, 0, FORMAT_GAIN_DB).Short("Bass Level SR"),
    OutputFormatRow(S),
    Row(44, "From SL / SR", -100, 0, FORMAT_GAIN_DB).Short("Feed From SL / SR"),
    MonoOutputRow(S),
    Mono90Row(S),
    LimiterThresholdRow(S),
    LimiterReleaseRow(S),
    Row(49, "From L / R", -100, 0, FORMAT_GAIN_DB).Short("Feed From L / R"),
    Row(50, "From Center", -100, 0, FORMAT_GAIN_DB).Short("Feed From C"),
    Row(51, "From SL / SR", -100, 0, FORMAT_GAIN_DB).Short("Feed From SL / SR"),
    Row(52, "From L / R", -100, 0, FORMAT_GAIN_DB).Short("Feed From L / R"),
    Row(53, "From Center", -100, 0, FORMAT_GAIN_DB).Short("Feed From C"),
    Row(54, "From SL / SR", -100, 0, FORMAT_GAIN_DB).Short("Feed From SL / SR"),
    Row(55, "Ref. select", 0, 4).Discrete(),
    Row(56, "Fader", -100, 0, FORMAT_GAIN_DB),
    Row(57, "Ref. Level 1", -100, 0, FORMAT_GAIN_DB),
    Row(58, "Ref. Level 2", -100, 0, FORMAT_GAIN_DB),
    Row(59, "Ref. Level 3", -100, 0, FORMAT_GAIN_DB),
    Row(60, "", 0, 1),
    Row(61, "", 0, 1),
    Row(62, "", 0, 1),
    Row(63, "", 0, 1),
    Row(64, "", 0, 1),
    Row(65, "", 0, 1),
    Row(66, "L Front", 0, 100).Short("Smpls L").Unit("smpls"),
    Row(67, "R Front", 0, 100).Short("Smpls R").Unit("smpls"),
    Row(68, "Center", 0, 100).Short("Smpls C").Unit("smpls"),
    Row(69, "LFE", 0, 100).Short("Smpls LFE").Unit("smpls"),
    Row(70, "L Surround", 0, 100).Short("Smpls SL").Unit("smpls"),
    Row(71, "R Surround", 0, 100).Short("Smpls SR").Unit("smpls"),
    Row(72, "L Front", 0, 3000, FORMAT_TENTH_MS).Short("Delay L Fr"),
    Row(73, "R Front", 0, 3000, FORMAT_TENTH_MS).Short("Delay R Fr"),
    Row(74, "Center", 0, 3000, FORMAT_TENTH_MS).Short("Delay Cntr"),
    Row(75, "LFE", 0, 3000, FORMAT_TENTH_MS).Short("Delay LFE"),
    Row(76, "L Surround", 0, 3000, FORMAT_TENTH_MS).Short("Delay L Sr"),
    Row(77, "R Surround", 0, 3000, FORMAT_TENTH_MS).Short("Delay R Sr"),
    Row(ParamGroupCitrine::BYPASS_DISABLE, "", 0, 1),
};
// The shared pieces stand between the channel rows, which end at id 23, and the own rows, which
// begin at 35.
constexpr auto kRows = JoinRows(kChannelRows, kGeneratorRows<S>, kLevelRow, kTrimAndFilterRows<S>, kOwnRows);
// A row added to or dropped from any piece, shared ones included, stops the build until
// PARAM_COUNT is changed with it.
static_assert(std::size(kRows) == ParamGroupCitrine::PARAM_COUNT);
// Checks the joined table, not the pieces one by one.
static_assert(CheckParamTable(kRows));

// Ids 42 and 43 have no parameter; the device still answers a range for them.
constexpr ParamIdRange kUnlisted[] = {{42, 43, -100, 0}};

}  // namespace

// The table and the range list are namespace-scope constants, so they outlive every group built on
// them.
ParamGroupCitrine::ParamGroupCitrine(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows)
{
    SetUnlistedRanges(kUnlisted);
}

// Static, so the rows can be read without creating a group; the span stays valid for the whole
// run.
std::span<const ParamRow> ParamGroupCitrine::Rows()
{
    return kRows;
}
