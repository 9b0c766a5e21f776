/*
 * Builds the Wren's unit record at compile time from the shared twin layout and gives it to the
 * unit task.
 */
#include "units/wren_finch/WrenSyncTask.h"

#include "comm/sysex/SysEx.h"
#include "units/sysex_common/SysExTwinLayout.h"

namespace {

constexpr SysExTwinLayout::Rows ROWS = SysExTwinLayout::MakeRows(133);
static_assert(SysExTwinLayout::RowsFit(ROWS), "every Wren image row lies inside its image");

// The front-panel lock and unlock codes, four digits 1..8 each (1111..8888).
constexpr SysExIdRun LOCK_CODES[] = {{0, 2, 14, 15}};

// The lambda runs at once, so the shared record can be adjusted and still end up constant.
constexpr SysExUnitRecord RECORD = [] {
    SysExUnitRecord r = SysExTwinLayout::MakeRecord(ROWS);
    r.name = "Wren";
    r.modelByte = SysEx::MODEL_WREN;
    r.levelClamp = 24;
    r.systemPresetLog = "MIDI in: System Preset Data";
    r.enginePresetLog = "MIDI in: Engine Preset Data";
    // Takes five integers; "%%" prints a plain percent sign.
    r.mediaResultLog = "MIDI in: Media Command Result: Typ: %d, Cmd: %d, Act: %d, Res: %d, %%: %d";
    // 8888 exceeds seven bits but fits fourteen, as 69 * 128 + 56.
    r.fourteenBitIds = LOCK_CODES;
    return r;
}();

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
