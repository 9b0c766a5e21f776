#include "units/wren_finch/FinchSyncTask.h"

#include "comm/sysex/SysEx.h"

#include <array>

namespace {

constexpr int32_t SYSTEM_IMAGE = 496;
constexpr int32_t ENGINE_IMAGE = 512;
constexpr uint8_t U = SysExUnitRecord::UNIT_GROUP;
constexpr int16_t ALGORITHM = SysExImageRow::CURRENT_ALGORITHM;

// type, group, ids, offset, width, signed
constexpr std::array<SysExImageRow, 14> ROWS = {{
    {0, 0, 0, 31, 0, 1, true},
    {0, 1, 0, 63, 32, 1, true},
    {0, 2, 0, 16, 112, 2, false},
    {0, 3, 0, 12, 176, 2, false},
    {0, 4, 0, 127, 240, 2, false},
    {1, 0, 0, 31, 0, 1, true},
    {1, 1, 0, 63, 32, 1, true},
    {1, 0, 32, 32, 112, 2, false},
    {1, 0, 34, 39, 114, 2, false},
    {1, 0, 40, 43, 126, 1, false},
    {1, ALGORITHM, 0, 183, 144, 2, true},
    {0, U, 0, 31, 0, 1, true},
    {0, U, 32, 32, 0, 2, true},
    {0, U, 64, 66, 0, 2, true},
}};

constexpr bool RowsFit()
{
    for (const SysExImageRow& row : ROWS)
        if (row.group != U && !row.Fits(row.type == 0 ? SYSTEM_IMAGE : ENGINE_IMAGE))
            return false;
    return true;
}
static_assert(RowsFit(), "every Finch image row lies inside its image");

constexpr SysExMapRecord MAPS[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, U}, {1, 0}, {1, 1}, {1, ALGORITHM}};
constexpr int32_t BANK_RANGES[] = {32, 64};

constexpr SysExUnitRecord RECORD = {
    .name = "Finch",
    .modelByte = SysEx::MODEL_FINCH,
    .systemImageSize = SYSTEM_IMAGE,
    .engineImageSize = ENGINE_IMAGE,
    .rows = ROWS,
    .maps = MAPS,
    .algorithmId = 32,
    .firstAlgorithm = 2,
    .lastAlgorithm = 127,
    .stageZeroCount = 33,
    .bankRangeStarts = BANK_RANGES,
    .systemHeaderLength = 96,
    .engineHeaderLength = 144,
    .highestPresetCommand = 2,
    .transferTimeoutText = "Data transmission timed out",
    .levelClamp = 0,
    .lastType0ValueItem = 7,
    .clockWarningAtFour = false,
    .gpiPoll = false,
    .pollsPausedInTransfers = true,
    .cardEventResyncs = true,
    .rawBlocks = true,
    .engineSearchLength = 144,
    .systemPresetLog = "MIDI in: System Preset Data",
    .enginePresetLog = "MIDI in: Engine Preset Data",
    .mediaResultLog = "MIDI in: Media Command Result: Typ: %d, Cmd: %d, Act: %d, Res: %d, %%: %d",
};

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
