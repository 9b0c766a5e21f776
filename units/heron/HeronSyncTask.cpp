/*
 * Carries the Heron's part of the engine-block link: the rules for the shared task, the id
 * layouts, the version verdicts and the storing of meter blocks. The version words choose the
 * layouts with which m_ids later turns a meter address into a parameter range, so they have to be
 * handled before meter blocks can land in the right place. CheckVersion also moves the
 * configuration count when the board or software differs from the last reading.
 */
#include "units/heron/HeronSyncTask.h"

#include "device/avocet/AvocetFourEngineTables.h"
#include "platform/posix/SysLog.h"
#include "units/heron/HeronIdTables.h"

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;

constexpr uint32_t HVMSG_METER = 8;

// A stage's number indexes this list, so a stage added only here or only in the enum stops the
// build.
static_assert(std::size(avocet4::kStagesAsTheyRun) == HeronSyncTask::REQ_DONE + 1);

const AvocetEngineBlockTask::Rules kRules = avocet4::RulesOf({
    .family = "HeronSyncTask",
    .ids = &heron::kIdTables,
    .meters = &heron::kMeterLayout,
    .systemWords = heron::STATUS_FIRST + heron::STATUS_WORDS,
    .stages = avocet4::kStagesAsTheyRun,
    .headerStepsByBanks = false,
    .blockValuesMax = AvocetSyncTask::PARAM_STRING_MAX_PARAMS,
    .historyLines = AvocetUnitTask::HISTORY_LINES_POSITION,
    .processingGroups = {0, 1, 3, 9},
    .meteringGroups = {0, 2, 9},
    .controlHostOnReset = 1,
    .statusHostOnReset = 2,
    .pairedEngineIds = false,
    .marksWhatItKeepsNot = false,
});

}  // namespace

HeronSyncTask::HeronSyncTask(DeviceBaseBall* ball) : AvocetEngineBlockTask(ball, kRules) {}

HeronSyncTask::~HeronSyncTask()
{
    // Stopping here keeps the Heron's overrides and members alive until the task has ended; from
    // the base destructor, virtual calls would no longer reach them.
    Stop();
}

const char* HeronSyncTask::StageName(int32_t stage)
{
    return NameOf(avocet4::kStagesAsTheyRun, stage);
}

void HeronSyncTask::OnVersionWord(int32_t id, int32_t value)
{
    // Each word sets its own half of the layouts and hands the other half back unchanged. Status
    // 36 selects layout 0, 39 layout 1 and any other value 2.
    if (id == CONTROL_VERSION)
        m_ids.SetHostLayouts(value == 38 ? 0 : 1, m_ids.GetStatusHost());
    else
        m_ids.SetHostLayouts(m_ids.GetControlHost(), value == 36 ? 0 : value == 39 ? 1 : 2);
}

bool HeronSyncTask::SkipsDirectory()
{
    const int32_t software = SystemValue(SOFTWARE);
    // Software 0 does not count as old: 3583 skips the directory, while 0 and 3584 do not.
    return software != 0 && software < OLD_BANK_SOFTWARE;
}

void HeronSyncTask::CheckVersion()
{
    const int32_t c = SystemValue(CONTROL_VERSION);
    const int32_t s = SystemValue(STATUS_VERSION);
    bool newer = false, conflict = false;
    // Unless both words are positive, both flags end up cleared. The flags are independent:
    // control 38 with status 40 sets only the newer one, control 38 with status 41 sets both.
    if (c > 0 && s > 0) {
        newer = c == 38;
        conflict = c != 40 && c != 38;
        if (s == 36 || s == 39)
            newer = true;
        else if (s != 40)
            conflict = true;
    }
    m_newerSoftware.store(newer ? 1 : 0);
    m_versionConflict.store(conflict ? 1 : 0);
    const int32_t board = SystemValue(BOARD);
    const int32_t software = SystemValue(SOFTWARE);
    // The remembered values start at -1, so the first real reading counts as a change too.
    if (board != m_lastBoard || software != m_lastSoftware) {
        m_lastBoard = board;
        m_lastSoftware = software;
        m_configChanges.fetch_add(1);
    }
}

void HeronSyncTask::ParseHvMsgMeterCmd(std::span<const uint32_t> message)
{
    if (message.empty() || message[0] != HVMSG_METER) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgMeterCmd(): Unknown hvmsg id:%i", message.empty() ? -1 : static_cast<int>(message[0]));
        return;
    }
    StartMeterDeadline();
    // The layout is id, total word count, address, then at least one value, hence the minimum of
    // four words.
    if (message.size() < 4 || message[1] != message.size())
        return;
    int32_t hostFirst = 0;
    Space space = Conv::ANY_SPACE;
    if (!m_ids.AddressToHostId(message[2], hostFirst, space) || space != Conv::STATUS) {
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x", message[2]);
        return;
    }
    // Three words precede the values and the end is inclusive: a message of 10 words holds 7
    // values and ends at hostFirst + 6.
    const int32_t hostLast = hostFirst + static_cast<int32_t>(message.size() - 4);
    int32_t first = 0, last = 0;
    int module = 0;
    if (!m_ids.ConvertRange(Conv::HOST2HELM, hostFirst, hostLast, first, last, module, space))
        return;
    int kind = 0;
    int32_t valid = 0;
    // The converted range must not be longer than the values received, since its length sizes this
    // view of the message.
    const std::span<const uint32_t> values = message.subspan(3, static_cast<size_t>(last - first + 1));
    switch (Meters().StoreBlock(first, values, GetPassTime() + METER_ARRIVAL_MS, kind, valid)) {
    case AvocetMeterStore::BLOCK_STORED:
        m_meterRefresh.store(1);
        break;
    case AvocetMeterStore::BLOCK_INVALID: {
        // Indexed by the kind StoreBlock reports, so the order must follow the store's kinds. Each
        // format takes exactly two integers, the valid count and the first parameter.
        static const char* const kInvalid[AvocetMeterStore::KINDS] = {
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.ui.valid:%i (param:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusIO.valid:%i (param:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusRouter.valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_1].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_HvStatusProc[Device::PROC_INSTANCE_2].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_1].valid:%i (inmeter:%i)",
            "ParseHvMsgMeterCmd meter rsp - m_hvstatus.lm[METER_INSTANCE_2].valid:%i (inmeter:%i)",
        };
        if (kind >= 0 && kind < AvocetMeterStore::KINDS)
            SysLog::Write(kInvalid[kind], valid, first);
        break;
    }
    default:
        SysLog::Write("ERROR: HeronSyncTask::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x paramFirst:%i paramLast:%i",
                      message[2], first, last);
        break;
    }
}
