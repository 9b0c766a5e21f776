/*
 * Builds the 82-row parameter table of an eight-source panner at compile time and hands it to the
 * ParamTableGroup base. SourceRow describes one id of one source's block, and MakeRows puts that
 * row at the index equal to its id. A static_assert then has CheckParamTable judge the result, so
 * a table it rejects stops the build. The constructor and Rows both use that one constant table.
 */
#include "algorithms/eq_fx_surround/ParamGroupRutile.h"

#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

using R = ParamGroupRutile;

// Indexed by source, then by block offset, so the columns must keep the order of R::Offset; a
// swapped column would put a wrong short name on a correct row.
constexpr const char* kShortNames[R::SOURCES][R::BLOCK] = {
    {"S1 In Level", "S1 Delay L", "S1 Delay R", "S1 Delay C", "S1 Delay SL", "S1 Delay SR", "S1 X", "S1 Y", "S1 Focus", "S1 Bleed"},
    {"S2 In Level", "S2 Delay L", "S2 Delay R", "S2 Delay C", "S2 Delay SL", "S2 Delay SR", "S2 X", "S2 Y", "S2 Focus", "S2 Bleed"},
    {"S3 In Level", "S3 Delay L", "S3 Delay R", "S3 Delay C", "S3 Delay SL", "S3 Delay SR", "S3 X", "S3 Y", "S3 Focus", "S3 Bleed"},
    {"S4 In Level", "S4 Delay L", "S4 Delay R", "S4 Delay C", "S4 Delay SL", "S4 Delay SR", "S4 X", "S4 Y", "S4 Focus", "S4 Bleed"},
    {"S5 In Level", "S5 Delay L", "S5 Delay R", "S5 Delay C", "S5 Delay SL", "S5 Delay SR", "S5 X", "S5 Y", "S5 Focus", "S5 Bleed"},
    {"S6 In Level", "S6 Delay L", "S6 Delay R", "S6 Delay C", "S6 Delay SL", "S6 Delay SR", "S6 X", "S6 Y", "S6 Focus", "S6 Bleed"},
    {"S7 In Level", "S7 Delay L", "S7 Delay R", "S7 Delay C", "S7 Delay SL", "S7 Delay SR", "S7 X", "S7 Y", "S7 Focus", "S7 Bleed"},
    {"S8 In Level", "S8 Delay L", "S8 Delay R", "S8 Delay C", "S8 Delay SL", "S8 Delay SR", "S8 X", "S8 Y", "S8 Focus", "S8 Bleed"},
};

constexpr ParamRow SourceRow(int32_t s, int32_t k)
{
    const int32_t id = R::Of(s, k);
    const char* shortName = kShortNames[s][k];
    switch (k) {
    case R::IN_LEVEL: return Row(id, "In Level", -100, 0, FORMAT_GAIN_DB).Short(shortName);
    case R::DELAY_L: return Row(id, "Delay L", 0, 250).Unit("ms").Short(shortName);
    case R::DELAY_R: return Row(id, "Delay R", 0, 250).Unit("ms").Short(shortName);
    case R::DELAY_C: return Row(id, "Delay C", 0, 250).Unit("ms").Short(shortName);
    case R::DELAY_SL: return Row(id, "Delay SL", 0, 250).Unit("ms").Short(shortName);
    case R::DELAY_SR: return Row(id, "Delay SR", 0, 250).Unit("ms").Short(shortName);
    case R::X: return Row(id, "X", -8192, 8191, FORMAT_POSITION).Short(shortName);
    case R::Y: return Row(id, "Y", -8192, 8191, FORMAT_POSITION).Short(shortName);
    case R::FOCUS: return Row(id, "Focus", 0, 100).Unit("%").Short(shortName);
    // Bleed, offset 9, lands here, so an offset added to the block without its own case would
    // silently become another Bleed row.
    default: return Row(id, "Bleed", -100, 0, FORMAT_GAIN_DB).Short(shortName);
    }
}

// In id order: the eight source blocks, then Solo and the selection.
constexpr std::array<ParamRow, R::PARAM_COUNT> MakeRows()
{
    std::array<ParamRow, R::PARAM_COUNT> rows{};
    // Of(s, k) is 10 * s + k, so source 2 with Focus fills slot 28, and the last pair, 7 with 9,
    // fills 79, just below Solo.
    for (int32_t s = 0; s < R::SOURCES; ++s)
        for (int32_t k = 0; k < R::BLOCK; ++k)
            rows[static_cast<size_t>(R::Of(s, k))] = SourceRow(s, k);
    rows[R::SOLO] = Row(R::SOLO, "Solo", 0, 1).Discrete();
    rows[R::SOURCE_SELECT] = Row(R::SOURCE_SELECT, "Source Select", 0, R::SOURCES - 1).Discrete();
    return rows;
}

constexpr std::array<ParamRow, R::PARAM_COUNT> kRows = MakeRows();
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupRutile::ParamGroupRutile(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::span<const ParamRow> ParamGroupRutile::Rows()
{
    return kRows;
}
