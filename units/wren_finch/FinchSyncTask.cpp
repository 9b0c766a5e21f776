#include "units/wren_finch/FinchSyncTask.h"

#include "comm/sysex/SysEx.h"
#include "units/sysex_common/SysExRawUnitLayout.h"

#include <array>

namespace {

using L = SysExRawUnitLayout;

// The Finch's system groups 2 to 4 and the engine's search word; type, group, ids, offset, width, signed
constexpr auto ROWS = L::MakeRows(std::array<SysExImageRow, 4>{{
    {0, 2, 0, 16, 112, 2, false},
    {0, 3, 0, 12, 176, 2, false},
    {0, 4, 0, 127, 240, 2, false},
    {1, 0, 40, 43, 126, 1, false},
}});
static_assert(L::RowsFit(ROWS), "every Finch image row lies inside its image");

constexpr SysExMapRecord MAPS[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, L::U}, {1, 0}, {1, 1}, {1, L::ALGORITHM}};

constexpr SysExUnitRecord RECORD = [] {
    SysExUnitRecord r = L::MakeRecord(ROWS, MAPS);
    r.name = "Finch";
    r.modelByte = SysEx::MODEL_FINCH;
    return r;
}();

}  // namespace

FinchSyncTask::FinchSyncTask(DeviceBaseBall* ball) : SysExUnitTask(ball, RECORD) {}

FinchSyncTask::~FinchSyncTask()
{
    Stop();
}

const SysExUnitRecord& FinchSyncTask::Record()
{
    return RECORD;
}
