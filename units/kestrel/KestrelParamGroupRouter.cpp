/*
 * Builds the router's parameter table at compile time by copying one template row per router
 * channel, checks it with static assertions and hands it to the table-driven base; the one
 * override words a value one higher than it is stored.
 */
#include "units/kestrel/KestrelParamGroupRouter.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

#include <array>

namespace {

constexpr ParamRow kInChannel = Row(KestrelParamGroupRouter::IN_FIRST, "MADI In Channel", 0, 63);

// The router's channel, then one input row per router channel from the one template row.
constexpr std::array<ParamRow, KestrelParamGroupRouter::ROWS> MakeRows()
{
    std::array<ParamRow, KestrelParamGroupRouter::ROWS> rows{};
    rows[0] = Row(KestrelParamGroupRouter::CHANNEL, "MADI Router Ch.", 0, 23);
    for (size_t n = 1; n < rows.size(); ++n) {
        rows[n] = kInChannel;
        // The first copy keeps id 332, the last gets 332 + 23 = 355.
        rows[n].def.id += static_cast<int32_t>(n - 1);
    }
    return rows;
}
constexpr auto kRouterRows = MakeRows();
static_assert(CheckParamTable(kRouterRows));
static_assert(kRouterRows.back().def.id == KestrelParamGroupRouter::IN_LAST);

}  // namespace

KestrelParamGroupRouter::KestrelParamGroupRouter() : ParamTableGroup(TYPE, GROUP, kRouterRows) {}

std::string KestrelParamGroupRouter::GetValueText(DeviceBaseBall*, const Param*, int32_t value)
{
    // Widened first, so adding 1 to the largest int32_t cannot overflow.
    return std::to_string(static_cast<int64_t>(value) + 1);
}
