/*
 * Builds the router's 51 rows at compile time and words their values. The ids follow from the
 * order of the loops in MakeRows, so that order is part of the numbering. The two kinds of row
 * count differently: a MADI row holds 0 for "Off" or the channel itself, an engine row a channel
 * counted from 0.
 */
#include "units/ibis/IbisParamGroupRouter.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"
#include "platform/posix/SysLog.h"

#include <array>

namespace {

constexpr int32_t MADI_CHANNELS = 64;
// The highest value, not a count: 0..7 stand for eight channels.
constexpr int32_t ENGINE_CHANNELS = 7;

constexpr const char* const kInNames[] = {
    "MADI In Ch. 1", "MADI In Ch. 2", "MADI In Ch. 3", "MADI In Ch. 4",
    "MADI In Ch. 5", "MADI In Ch. 6", "MADI In Ch. 7", "MADI In Ch. 8",
};
constexpr const char* const kOutNames[] = {
    "MADI Out Ch. 1", "MADI Out Ch. 2", "MADI Out Ch. 3", "MADI Out Ch. 4",
    "MADI Out Ch. 5", "MADI Out Ch. 6", "MADI Out Ch. 7", "MADI Out Ch. 8",
};
constexpr const char* const kEngineNames[] = {"Eng. 1 Ch.", "Eng. 2 Ch.", "Eng. 3 Ch."};

// Inputs of engines 1..3 (210..233), their outputs (234..257), then each engine's channel.
constexpr std::array<ParamRow, IbisParamGroupRouter::ROWS> MakeRows()
{
    std::array<ParamRow, IbisParamGroupRouter::ROWS> rows{};
    size_t n = 0;
    // n runs on through the loops and gives the id: the first output of engine 2 has n = 24 + 8 =
    // 32, id 242. The engine rows start at n = 48, id 258.
    for (const auto& names : {kInNames, kOutNames})
        for (int engine = 0; engine < 3; ++engine)
            for (int ch = 0; ch < 8; ++ch, ++n)
                rows[n] = Row(static_cast<int32_t>(IbisParamGroupRouter::FIRST + n), names[ch], 0, MADI_CHANNELS);
    for (int engine = 0; engine < 3; ++engine, ++n)
        rows[n] = Row(static_cast<int32_t>(IbisParamGroupRouter::FIRST + n), kEngineNames[engine], 0, ENGINE_CHANNELS);
    return rows;
}
constexpr auto kRouterRows = MakeRows();
static_assert(CheckParamTable(kRouterRows));
// Ties the last id to LAST, which GetValueText and GetParamMax rely on to tell the kinds apart.
static_assert(kRouterRows.back().def.id == IbisParamGroupRouter::LAST);

}  // namespace

IbisParamGroupRouter::IbisParamGroupRouter() : ParamTableGroup(TYPE, GROUP, kRouterRows) {}

Param* IbisParamGroupRouter::GetParam(int32_t id)
{
    Param* param = ParamTableGroup::GetParam(id);
    if (!param)
        SysLog::Write("Ibis ParamGroupRouter::GetParam(): Warning: Returning NULL. paramID: %i", id);
    return param;
}

std::string IbisParamGroupRouter::GetValueText(DeviceBaseBall*, const Param* param, int32_t value)
{
    // The stored 0 is shown as "1" and 7 as "8".
    if (param && param->GetId() >= ENGINE_CHANNEL_FIRST)
        return std::to_string(value + 1);
    return value == 0 ? "Off" : std::to_string(value);
}

int32_t IbisParamGroupRouter::GetParamMax(DeviceBaseBall*, int32_t id)
{
    return id >= ENGINE_CHANNEL_FIRST && id <= LAST ? ENGINE_CHANNELS : MADI_CHANNELS;
}
