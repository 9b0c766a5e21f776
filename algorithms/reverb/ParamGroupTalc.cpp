/*
 * Builds 81 rows at compile time from one block of twenty, repeated for four reverbs, plus a link
 * mode. MakeShortNames first writes a text for each repeated row; MakeRows then copies the block,
 * giving each copy its own id and short name, so a row's index in the table equals its id. The
 * constructor passes the table on with the rules that rename some rows or change their minimum on
 * one device family.
 */
#include "algorithms/reverb/ParamGroupTalc.h"

#include "device/DeviceType.h"
#include "device/params/ParamTableCheck.h"

#include <array>
#include <cstddef>

namespace {

using T = ParamGroupTalc;

constexpr const char* const kReverbTypeNames[] = {"Natural A", "Colored A", "Natural B", "Colored B",
                                                  "Natural C", "Colored C", "Natural D", "Colored D"};
constexpr const char* const kBuildNames[] = {"Fast", "Soft"};

// One reverb's rows, ids as offsets; the short names are made per reverb below.
constexpr ParamRow kReverbRows[T::REVERB_ROWS] = {
    Row(T::REVERB_TYPE, "Reverb Type", 0, 7).Names(kReverbTypeNames),
    Row(T::BUILD, "Build", 0, 1).Names(kBuildNames),
    Row(T::MASTER_DECAY, "Master Decay", 10, 290, FORMAT_DECAY_S),
    Row(T::PRE_DELAY, "Pre Delay", 0, 300).Unit("ms"),
    Row(T::REV_DIFFUSE, "Rev Diffuse", -25, 25),
    Row(T::LO_CUT, "Lo Cut", 0, 80, FORMAT_FREQ),
    Row(T::LO_DAMP, "Lo Damp", -36, 0, FORMAT_GAIN_DB),
    Row(T::HI_CUT, "Hi Cut", 0, 240, FORMAT_FREQ),
    Row(T::HI_SOFTEN, "Hi Soften", -50, 50, FORMAT_OFFSET),
    Row(T::LO_DECAY, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(T::LOMID_DECAY, "LoMid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(T::HIMID_DECAY, "HiMid Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(T::HI_DECAY, "Hi Decay", 1, 250, FORMAT_HUNDREDTHS),
    Row(T::LO_XOVER, "Lo Xover", 0, 112, FORMAT_FREQ),
    Row(T::MID_XOVER, "Mid Xover", 80, 160, FORMAT_FREQ),
    Row(T::HI_XOVER, "Hi Xover", 112, 240, FORMAT_FREQ),
    Row(T::IN_LEVEL, "In Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(T::OUT_LEVEL, "Out Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(T::REVERB_LEVEL, "Reverb Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
    Row(T::DRY_LEVEL, "Dry Level", -720, 0, FORMAT_LEVEL_DB_BY_FAMILY),
};

// Room for the six characters of "Rev.1 ", up to 17 of the name and the closing zero; the longest
// names, such as "Reverb Level", need 19.
constexpr size_t SHORT_NAME_SIZE = 24;
using ShortNames = std::array<std::array<char, SHORT_NAME_SIZE>, T::LINK_MODE>;

// "Rev.r NAME", with Rev Diffuse as "Rev.r Diffuse".
constexpr ShortNames MakeShortNames()
{
    // Starts all zero, so each text is ended by the bytes the loops leave untouched.
    ShortNames out{};
    for (int32_t r = 1; r <= T::REVERBS; ++r) {
        for (int32_t k = 0; k < T::REVERB_ROWS; ++k) {
            std::array<char, SHORT_NAME_SIZE>& text = out[static_cast<size_t>(T::Id(r, k))];
            const char* name = k == T::REV_DIFFUSE ? "Diffuse" : kReverbRows[k].def.name;
            size_t n = 0;
            for (const char c : {'R', 'e', 'v', '.', static_cast<char>('0' + r), ' '})
                text[n++] = c;
            // Stops one short of the array's end to keep that zero.
            for (; *name && n + 1 < SHORT_NAME_SIZE; ++name)
                text[n++] = *name;
        }
    }
    return out;
}
// A named constant, so that the pointers MakeRows takes into these texts stay valid for the whole
// run.
constexpr ShortNames kShortNames = MakeShortNames();

constexpr std::array<ParamRow, T::LINK_MODE + 1> MakeRows()
{
    std::array<ParamRow, T::LINK_MODE + 1> rows{};
    for (int32_t r = 1; r <= T::REVERBS; ++r) {
        for (int32_t k = 0; k < T::REVERB_ROWS; ++k) {
            const int32_t id = T::Id(r, k);
            ParamRow row = kReverbRows[k].Short(kShortNames[static_cast<size_t>(id)].data());
            // The template's id is only an offset; without this line the four copies would share
            // ids 0 to 19. Offset 17 of reverb 3 becomes 20 * 2 + 17 = 57.
            row.def.id = id;
            rows[static_cast<size_t>(id)] = row;
        }
    }
    // Id 80, right after the last block, whose ids end at 79.
    rows[T::LINK_MODE] = Row(T::LINK_MODE, "", 0, 3);
    return rows;
}
constexpr auto kRows = MakeRows();
static_assert(CheckParamTable(kRows));

// Rules go by full id, so each reverb needs its own: Master Decay is 2 and 22, Reverb Level 18 and
// 38, Dry Level 19 and 39. The new minimum replaces -720.
constexpr ParamFamilyRule kFamilyRules[] = {
    OnFamily(DEVICE_FINCH, T::Id(1, T::MASTER_DECAY)).Named("Decay", "Rev.1 Decay"),
    OnFamily(DEVICE_FINCH, T::Id(2, T::MASTER_DECAY)).Named("Decay", "Rev.2 Decay"),
    OnFamily(DEVICE_FINCH, T::Id(1, T::REVERB_LEVEL)).Named("Wet Level", "Rev.1 Wet Level").Minimum(-100),
    OnFamily(DEVICE_FINCH, T::Id(2, T::REVERB_LEVEL)).Named("Wet Level", "Rev.2 Wet Level").Minimum(-100),
    OnFamily(DEVICE_FINCH, T::Id(1, T::DRY_LEVEL)).Minimum(-100),
    OnFamily(DEVICE_FINCH, T::Id(2, T::DRY_LEVEL)).Minimum(-100),
};

}  // namespace

ParamGroupTalc::ParamGroupTalc(uint8_t type, uint8_t group) : ParamFamilyTableGroup(type, group, kRows, kFamilyRules) {}

std::span<const ParamRow> ParamGroupTalc::Rows()
{
    return kRows;
}
