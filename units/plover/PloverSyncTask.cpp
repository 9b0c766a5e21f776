/*
 * Configures the shared engine-block link for the Plover and supplies what differs: version words,
 * warning and error levels, meter blocks and preset directory look-ups. A version word selects a
 * layout index in m_ids, and meter messages are then measured against that layout, so a wrong
 * index makes good blocks fail the checks. Version results are published through atomics. The
 * look-ups first turn the program's preset type into the unit's and treat a negative result as not
 * found; some lock the mutex themselves, while FindBankInfo and GetBankInfo leave that to the
 * caller.
 */
#include "units/plover/PloverSyncTask.h"

#include "device/avocet/AvocetFourEngineTables.h"
#include "platform/posix/SysLog.h"
#include "units/plover/PloverIdTables.h"

#include <iterator>

namespace {

using Conv = AvocetIdConverter;

constexpr int UNIT_STATUS_MODULE = 1;
constexpr int PROCESSING_WORDS = 52;   // a processing module's meter words

// Status modules as meter kinds (-1: no meters).
constexpr int kModuleKind[plover::STATUS_MODULES] = {-1, 0, 1, 2, 5, 6, 3, 4, -1};

// REQ_DONE works out at 20 because the enum skips 3, so the stage table must hold 21 entries. A
// stage added on one side only stops the build.
static_assert(std::size(avocet4::kStages) == PloverSyncTask::REQ_DONE + 1);
const AvocetEngineBlockTask::Rules kRules = avocet4::RulesOf({
    .family = "PloverSyncTask",
    .ids = &plover::kIdTables,
    .meters = &plover::kMeterLayout,
    .systemWords = 3777,
    .stages = avocet4::kStages,
    .headerStepsByBanks = true,
    .blockValuesMax = AvocetEngineBlockTask::HISTORY_READ_MAX,
    .historyLines = AvocetUnitTask::HISTORY_LINES_UNIT_ID,
    .processingGroups = {0, 4, 7, 9},
    .meteringGroups = {0, 5, 9},
    .controlHostOnReset = 0,
    .statusHostOnReset = 1,
    .pairedEngineIds = true,
    .marksWhatItKeepsNot = true,
});

}  // namespace

PloverSyncTask::PloverSyncTask(DeviceBaseBall* ball) : AvocetEngineBlockTask(ball, kRules) {}

PloverSyncTask::~PloverSyncTask()
{
    // Stopping here, before the base destructor runs, means virtual calls made during the stop
    // still reach this class's overrides and its atomics still exist.
    Stop();
}

// The control version does not choose a layout, since its index is 0 for any value; the status
// version gives 0 for value 2 and 1 for anything else. Each branch passes the other index back
// unchanged, so the two words may arrive in either order. The log lines come after the change and
// show the new indexes.
void PloverSyncTask::OnVersionWord(int32_t id, int32_t value)
{
    if (id == CONTROL_VERSION) {
        m_ids.SetHostLayouts(0, m_ids.GetStatusHost());
        SysLog::Write("PloverSyncTask::SetParamValue(): Device::HVCONTROL_VER_VER: value: %i, m_HvControlIndexHost: %i, m_HvControlIndexHelm: %i",
                      value, m_ids.GetControlHost(), m_ids.GetControlHelm());
    } else {
        m_ids.SetHostLayouts(m_ids.GetControlHost(), value == 2 ? 0 : 1);
        SysLog::Write("PloverSyncTask::SetParamValue(): Device::HVSTATUS_VER_VER: value: %i, m_HvStatusIndexHost: %i, m_HvStatusIndexHelm: %i",
                      value, m_ids.GetStatusHost(), m_ids.GetStatusHelm());
    }
}

void PloverSyncTask::CheckVersion()
{
    const int32_t control = SystemValue(CONTROL_VERSION);
    const int32_t status = SystemValue(STATUS_VERSION);
    bool conflict = false, older = false;
    // Until both words are positive nothing is judged, so a unit that has not reported its
    // versions is neither in conflict nor older. Control 3 with status 3 is accepted but older;
    // control 5 with status 2 sets both flags.
    if (control > 0 && status > 0) {
        conflict = (control != 3 && control != 4) || (status != 2 && status != 3);
        older = control == 3 || status == 2;
    }
    m_versionConflict.store(conflict ? 1 : 0);
    m_olderFirmware.store(older ? 1 : 0);
    m_ioBoard.store(SystemValue(BOARD));
}

// Not running gives an error and no warning. While running, both levels can be set at once, as
// each is worked out separately. Bypass turns the errors of status words 3 to 5 off and raises a
// warning instead: status(3) == 3, read from system word 2026, is an error normally but only a
// warning under bypass.
void PloverSyncTask::ReadStatusLevels(bool& warning, bool& error)
{
    // Status word n of the unit-status module is meter (0, n).
    const auto status = [&](int n) { return SystemValue(2023 + n); };
    const bool running = GetComState() == COMSTATE_RUNNING;
    const bool power = status(2) == 1 || status(2) == 2;
    const bool bypassed = SystemValue(FAMILY_PARAM) == 1;
    warning = running
              && (!IsSynchronized() || IsBlocked() || bypassed || (SystemValue(BOARD) == 1 && SystemValue(61) == 1)
                  || (power && SystemValue(26) == 1) || status(3) == 2 || status(4) == 2 || status(5) == 2 || status(6) == 1);
    error = !running
            || (power && SystemValue(26) == 2)
            || (!bypassed && (status(3) == 3 || status(4) == 3 || status(5) == 3));
}

uint32_t PloverSyncTask::GetMeterChangeCount(int kind, int index)
{
    if (kind == 0 || kind == 7 || kind == 9 || kind == 10)
        return 0;
    return AvocetUnitTask::GetMeterChangeCount(kind, index);
}

// Finds the block's module and meter kind, checks the block against the unit's layout, then uses
// its last word as the valid flag. Only a flag of exactly 1 lets the values through to
// SetMeterValue; otherwise they are dropped and a line is logged.
void PloverSyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t> message)
{
    int32_t hostFirst = 0, first = 0, last = 0;
    int module = 0;
    if (!MeterMessageRange(message, hostFirst, first, last, module))
        return;
    const int32_t count = static_cast<int32_t>(message.size() - 3);
    const int32_t hostLast = hostFirst + count - 1;
    const int kind = module >= 0 && module < plover::STATUS_MODULES ? kModuleKind[module] : -1;
    // Measured in the unit's own layout, because that decides where the flag sits in the message.
    // A module without meters gets 0 and is turned away below before length - 1 serves as an
    // index.
    const int32_t length = kind < 0 ? 0 : plover::kMeterLength[m_ids.GetStatusHost()][module];
    const AvocetIdModule& hostModule = m_ids.Layout(Conv::STATUS, true).modules[static_cast<size_t>(module)];
    const AvocetIdModule& helmModule = m_ids.Layout(Conv::STATUS, false).modules[static_cast<size_t>(module)];
    // Word k of a block is value k: a block from elsewhere than its module's first word, or too
    // short to reach its valid flag, has no valid flag to trust.
    if (kind < 0 || hostFirst != hostModule.first || count < length || (kind == 3 || kind == 4 ? count > PROCESSING_WORDS : false)) {
        SysLog::Write("ERROR: PloverSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i",
                      message[2], hostFirst, hostLast);
        return;
    }
    const std::span<const uint32_t> values = message.subspan(3);
    const int32_t valid = static_cast<int32_t>(values[static_cast<size_t>(length - 1)]);
    // The program's valid word of the block: an older unit's router flag sits on a level word.
    const int32_t helmLength = plover::kMeterLength[m_ids.GetStatusHelm()][module];
    // The flag is filed by the program's layout, not the unit's: a module starting at word 100
    // with a program length of 20 has its valid word at 119, even if the unit sent a shorter
    // block.
    const int32_t validId = helmModule.first + helmLength - 1;
    std::span<std::atomic<int32_t>> words = GetMirror().Words(PRESET_SYSTEM, SYSTEMGROUP_GENERAL);
    if (valid == 1) {
        // The flag passes as a value only where it lands on the program's valid word.
        const int32_t passed = length == helmLength ? length : length - 1;
        // Word 0 of the block is not passed on. With both lengths 12, values 1 to 11 go through,
        // the flag included; with a unit length of 10 against 12, only 1 to 8 do, since value 9 is
        // the flag and would land on a level.
        for (int32_t k = 1; k < passed; ++k)
            SetMeterValue(kind, k, static_cast<int32_t>(values[static_cast<size_t>(k)]));
    } else {
        static const char* const kInvalid[] = {
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:%i (param:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusIO.valid:%i (param:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_1].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_2].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.gauge[METER_INSTANCE_1].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.gauge[METER_INSTANCE_2].valid:%i (inmeter:%i)",
        };
        const int32_t shown = helmModule.first + (kind >= 2 ? 1 : 0);
        SysLog::Write(kInvalid[kind], words[static_cast<size_t>(validId)].load(std::memory_order_relaxed),
                      words[static_cast<size_t>(shown)].load(std::memory_order_relaxed));
    }
    // The flag is stored for invalid blocks too, so the mirror shows when a module's meters stop
    // being valid. The unit-status module is left out of this store.
    if (module != UNIT_STATUS_MODULE)
        words[static_cast<size_t>(validId)].store(valid, std::memory_order_relaxed);
}

bool PloverSyncTask::CopyPresetBankInfo(int type, int index, AvocetBankInfo& out)
{
    Mutex::Key key(GetMutex());
    const int unit = UnitPresetType(type);
    return unit >= 0 && Directory().CopyBank(unit, index, out);
}

bool PloverSyncTask::CopyPresetHeader(int type, int bank, int index, AvocetPresetHeader& out)
{
    Mutex::Key key(GetMutex());
    const int unit = UnitPresetType(type);
    return unit >= 0 && Directory().CopyHeader(unit, bank, index, out);
}

bool PloverSyncTask::IsBankFilteredOut(int type, int bank, std::span<const uint8_t>)
{
    // The first header is enough: if index 0 cannot be copied, the bank is missing, empty or of an
    // unknown type. The filter argument has no influence, and the lock is taken inside
    // CopyPresetHeader.
    AvocetPresetHeader first;
    return !CopyPresetHeader(type, bank, 0, first);
}

bool PloverSyncTask::IsPresetRangeEmpty(int bank, int type, int first, int count)
{
    Mutex::Key key(GetMutex());
    if (count <= 0)
        return true;
    const auto from = static_cast<uint16_t>(first);
    const auto to = static_cast<uint16_t>(first + count - 1);
    AvocetPresetHeader header;
    const int unit = UnitPresetType(type);
    // Walks the bank's headers until the directory has no more, so gaps in the preset numbers do
    // not matter. For first 10 and count 5, any number from 10 to 14 ends the search with false.
    // An unknown type skips the loop and counts as empty.
    for (int i = 0; unit >= 0 && Directory().CopyHeader(unit, bank, i, header); ++i) {
        const auto number = static_cast<uint16_t>(header.m_presetNumber);
        if (number >= from && number <= to)
            return false;
    }
    return true;
}

bool PloverSyncTask::FindBankInfo(int type, int number, int step, AvocetBankInfo& out) const
{
    const int unit = UnitPresetType(type);
    return unit >= 0 && Directory().FindBank(unit, number, step, out);
}

bool PloverSyncTask::GetBankInfo(int unitType, int id, int bank, AvocetBankInfo& out) const
{
    static constexpr int kProgramTypes[] = {1, 2, 3, 5};
    if (unitType < 0 || unitType >= static_cast<int>(std::size(kProgramTypes))) {
        SysLog::Write("ERROR: PloverSyncTask::GetBankInfo(): un-expected type:%i", unitType);
        return false;
    }
    // The unit's type is an index into the program's types, and user banks are shifted by
    // USER_BANK_BASE because they are filed that way. Type 2, area 1, bank 4 looks up program type
    // 3, bank USER_BANK_BASE + 4.
    return FindBankInfo(kProgramTypes[unitType], id == 1 ? bank + AvocetBankInfo::USER_BANK_BASE : bank, 0, out);
}
