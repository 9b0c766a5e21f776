#include "units/wren_finch/WrenSyncTask.h"

#include "comm/sysex/SysEx.h"

namespace {

using Row = SysExImageRow;

constexpr int32_t SYSTEM_IMAGE = 176;
constexpr int32_t ENGINE_IMAGE = 512;
constexpr uint8_t U = SysExUnitRecord::UNIT_GROUP;

// type, group, ids, offset, width, signed
constexpr SysExImageRow ROWS[] = {
    {0, 0, 0, 31, 0, 1, true},
    {0, 1, 0, 63, 32, 1, true},
    {0, 2, 0, 19, 112, 2, false},
    {1, 0, 0, 31, 0, 1, true},
    {1, 1, 0, 63, 32, 1, true},
    {1, 0, 34, 39, 112, 2, false},
    {1, 2, 0, 133, 128, 2, true},
    {1, 2, 224, 231, 480, 2, false},
    {0, U, 0, 31, 0, 1, true},
    {0, U, 32, 36, 0, 2, true},
    {0, U, 64, 67, 0, 2, true},
};

constexpr bool RowsFit()
{
    for (const SysExImageRow& row : ROWS)
        if (row.group != U && !row.Fits(row.type == 0 ? SYSTEM_IMAGE : ENGINE_IMAGE))
            return false;
    return true;
}
static_assert(RowsFit(), "every Wren image row lies inside its image");

constexpr SysExMapRecord MAPS[] = {{0, 0}, {0, 2}, {0, U}, {1, 0}, {1, 2}};

constexpr int32_t BANK_RANGES[] = {32};

constexpr SysExUnitRecord RECORD = {
    .name = "Wren",
    .modelByte = SysEx::MODEL_WREN,
    .systemImageSize = SYSTEM_IMAGE,
    .engineImageSize = ENGINE_IMAGE,
    .rows = ROWS,
    .maps = MAPS,
    .stageZeroCount = 37,
    .bankRangeStarts = BANK_RANGES,
    .systemHeaderLength = 96,
    .engineHeaderLength = 96,
    .highestPresetCommand = 4,
    .transferTimeoutText = "Preset transmission timed out",
    .levelClamp = 24,
    .lastType0ValueItem = 20,
    .clockWarningAtFour = true,
    .gpiPoll = true,
    .pollsPausedInTransfers = false,
    .systemPresetLog = "MIDI in: System Preset Data",
    .enginePresetLog = "MIDI in: Engine Preset Data",
    .mediaResultLog = "MIDI in: Media Command Result: Typ: %d, Cmd: %d, Act: %d, Res: %d, %%: %d",
};

}  // namespace

WrenSyncTask::WrenSyncTask(DeviceBaseBall* ball) : SysExUnitTask(ball, RECORD) {}

WrenSyncTask::~WrenSyncTask()
{
    Stop();
}

const SysExUnitRecord& WrenSyncTask::Record()
{
    return RECORD;
}
