/*
 * Builds the unit's record at compile time and adds whole-card file transfers to the shared task.
 * The constructor gives that record to the base class, and both transfers go through the base's
 * transfer object with the same block kind, starting at block 1.
 */
#include "units/wren_finch/FinchSyncTask.h"

#include "comm/sysex/SysEx.h"
#include "ui/UiFile.h"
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
    // Called while this class is still intact, before the base destructor runs.
    Stop();
}

const SysExUnitRecord& FinchSyncTask::Record()
{
    return RECORD;
}

void FinchSyncTask::StartCardDump(const char* path)
{
    SyncTransfer& transfer = GetTransfer();
    if (transfer.IsActive())
        return;
    constexpr int64_t block = SysExUnitRecord::RAW_BLOCK;
    int64_t size = 0;
    // A null path or a failed open leaves the size at 0. The file object ends with this statement,
    // before the transfer gets the path.
    if (UiFile file; path && file.Open(path, UiFile::MODE_READ))
        size = file.Size();
    // The card's blocks are counted in 16 bits: a larger file would wrap the count.
    if (size > SysExUnitRecord::CARD_BLOCKS * block) {
        transfer.AbortTransfer("Invalid file size");
        return;
    }
    // Rounded up: a file of two blocks and one byte counts as three.
    const int blocks = size > 0 ? static_cast<int>((size + block - 1) / block) : SysExUnitRecord::CARD_BLOCKS;
    transfer.StartSendFromFile(SysExUnitRecord::RAW_KIND, path, 1, blocks, true);
}

void FinchSyncTask::StartCardGrab(const char* path)
{
    GetTransfer().StartReceiveToFile(SysExUnitRecord::RAW_KIND, 1, SysExUnitRecord::CARD_BLOCKS, path, true);
}
