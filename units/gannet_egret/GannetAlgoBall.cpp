/*
 * Derives the Gannet's engine editor tables at compile time from those of AlgoIoliteBall: the
 * fader sub-pages and drop rules are copied, and the entries that differ are replaced. The results
 * join the limit page layout in one record, which the constructor passes to the twin editor base.
 */
#include "units/gannet_egret/GannetAlgoBall.h"

#include "algorithms/dynamics/AlgoIoliteBall.h"
#include "units/gannet_egret/ParamGroupGannetAlgo.h"

#include <array>

namespace {

constexpr size_t SUB_PAGES = std::size(AlgoIoliteBall::FADER_SUB_PAGES);
constexpr int32_t ALL_A = ParamGroupGannetAlgo::ALL_A;

// The Wren's sub-pages with the EQ "Lo" and "Hi" rows of their own and the "All" sets moved up by two.
constexpr std::array<FaderRow, SUB_PAGES> MakeSubPages()
{
    std::array<FaderRow, SUB_PAGES> rows{};
    for (size_t s = 0; s < SUB_PAGES; ++s)
        rows[s] = AlgoIoliteBall::FADER_SUB_PAGES[s];
    rows[3] = {66, 67, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE};
    rows[4] = {74, 75, FADER_NONE, 78, 79, FADER_NONE};
    // The last fader of ten successive sub-pages takes consecutive ids: sub-page 5 gets ALL_A,
    // which is 126, and sub-page 14 gets 135.
    for (size_t s = 5; s <= 14; ++s)
        rows[s][5] = ALL_A + static_cast<int32_t>(s - 5);
    return rows;
}
constexpr std::array<FaderRow, SUB_PAGES> kSubPages = MakeSubPages();
constexpr AlgoFaderMap kFaders{{}, kSubPages};
static_assert(CheckFaderMap(kFaders));

constexpr size_t DROPS = std::size(AlgoIoliteBall::FADER_DROPS);

// The Wren's rules with the second "All" set at 131 to 135.
constexpr std::array<MultibandFaderRule, DROPS> MakeDrops()
{
    std::array<MultibandFaderRule, DROPS> rules{};
    for (size_t k = 0; k < DROPS; ++k) {
        rules[k] = AlgoIoliteBall::FADER_DROPS[k];
        // The rule to replace is recognised by its first id, 129. If the copied table no longer
        // had such a rule, the build would still succeed, but ids 131 to 135 would get no rule
        // here.
        if (rules[k].first == 129)
            rules[k] = {ALL_A + 5, ALL_A + 9, MultibandFaderDrop::MODE_0_4_5};
    }
    return rules;
}
constexpr std::array<MultibandFaderRule, DROPS> kDrops = MakeDrops();

constexpr MultibandLimitPage::Layout kLimit{{110, 111, 108, 109}, 0b1010, 113, 35, -1, {114, 115},
                                            {ParamGroupGannetAlgo::EMPHASIS, ParamGroupGannetAlgo::HF_OFFSET}};

constexpr MultibandEditorRecord kRecord{kFaders, kDrops, ALL_A, kLimit, true, false,
                                        MultibandEditorRecord::RELABEL_MID_SIDE, "MultiBand", false};

}  // namespace

GannetAlgoBall::GannetAlgoBall() : SysExTwinAlgoBall(kRecord, true) {}

GannetAlgoBall::~GannetAlgoBall() = default;

std::span<const FaderRow> GannetAlgoBall::FaderSubPages()
{
    return kSubPages;
}
