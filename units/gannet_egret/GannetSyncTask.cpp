/*
 * Completes the shared twin record with the Gannet's name, model byte, level clamp and log texts,
 * and runs the common unit task on it.
 */
#include "units/gannet_egret/GannetSyncTask.h"

#include "comm/sysex/SysEx.h"
#include "units/sysex_common/SysExTwinLayout.h"

namespace {

constexpr SysExTwinLayout::Rows ROWS = SysExTwinLayout::MakeRows(135);
static_assert(SysExTwinLayout::RowsFit(ROWS), "every Gannet image row lies inside its image");

// The lambda is called at once, which lets a constexpr record start from the twin layout and then
// change single fields.
constexpr SysExUnitRecord RECORD = [] {
    SysExUnitRecord r = SysExTwinLayout::MakeRecord(ROWS);
    r.name = "Gannet";
    r.modelByte = SysEx::MODEL_GANNET;
    r.levelClamp = 3;
    r.systemPresetLog = "MIDI in : System Preset Data";
    r.enginePresetLog = "MIDI in : Engine Preset Data";
    // These log texts are printf formats, so their placeholders must keep the number and order of
    // the values logged.
    r.streamedPresetLog = "Received streamed Preset Data : %d, %d";
    r.mediaResultLog = "MIDI in : Media Command Result : Typ : %d, Cmd : %d, Act : %d, Res : %d, %% : %d";
    r.presetResultLog = "MIDI in : Preset Command Result : %d, %d, Cmd : %d, Act : %d, Res : %d";
    return r;
}();

}  // namespace

GannetSyncTask::GannetSyncTask(DeviceBaseBall* ball) : SysExUnitTask(ball, RECORD) {}

GannetSyncTask::~GannetSyncTask()
{
    Stop();
}

const SysExUnitRecord& GannetSyncTask::Record()
{
    return RECORD;
}
