/*
 * Assembles the device ball from a frame with its sync task, three tabbed pages and an editor
 * picked by the engine's algorithm number. The constructor hands the algorithm table to the base
 * class, and Create must follow before the pages exist. Parameter changes then pass through
 * DistributeChangedParams, which ends by running what the log page has queued. The log retrieval
 * enters through the three loudness-log methods and reaches that same page, so both threads share
 * it.
 */
#include "units/gannet_egret/EgretBall.h"

#include "algorithms/loudness/AlgoEgretBall.h"
#include "algorithms/loudness/ParamGroupEgret.h"
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretLibraryPage.h"
#include "units/gannet_egret/EgretMonitor.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/sysex_common/SnmpView_SysExUnit.h"

namespace {

constexpr const char* kKinds[] = {"System", "Engine"};
constexpr uint8_t ENGINE_KIND = 1;
// These are meter kinds as EgretSyncTask::GetMeterValue takes them: kind 0 reads the levels, and
// kind 2 reads the stored positions from the third on, so its index 0 is position 2.
constexpr int LEVEL_MODULE = 0, LOUDNESS_MODULE = 2;
constexpr int IN_METERS = 0, OUT_METERS = 2;

std::unique_ptr<ParamGroupBase> LoudnessGroup(uint8_t type, uint8_t group)
{
    return std::make_unique<ParamGroupEgret>(type, group);
}
std::unique_ptr<AlgoBall> LoudnessEditor(int32_t engine, uint8_t type, uint8_t group)
{
    return std::make_unique<AlgoEgretBall>(engine, type, group);
}

constexpr SysExAlgorithm kAlgorithms[] = {
    {EgretFamily::LOUDNESS_ALGORITHM, "Egret", &LoudnessGroup, &LoudnessEditor},
};

}  // namespace

EgretBall::EgretBall(int32_t slotIndex, const char* slotName)
    : SysExEngineUnitBall(DEVICE_EGRET, slotIndex, slotName, kKinds, kAlgorithms),
      m_libraryPage(0, EgretLibraryPage::BankFiles(), &EgretLibraryPage::Pages())
{
    SetTypeName("Egret");
    SetMeterLabels({"Input L", "Input R", "Output L", "Output R"});
    SetSnmpView(std::make_unique<SnmpView_SysExUnit>(this, "Halvern : Egret"));
}

EgretBall::~EgretBall()
{
    // Runs while the pages and the parameter group still exist, because members are destroyed only
    // after this body ends.
    Shutdown();
    DeleteEditor();
}

bool EgretBall::Create(UiBall* root)
{
    if (!CreateFrame(root, EgretFamily::Record(), std::make_unique<EgretSyncTask>(this)))
        return false;
    UiTheme* theme = UiTheme::Current();
    bool ok = m_enginePage.CreatePage(ID_ENGINE, ENGINE_TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this);
    m_enginePage.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr);
    // The creating call stands left of "&& ok", so this page is still made when an earlier one
    // failed; the other order would skip it.
    ok = m_systemPage.CreatePage(ID_SYSTEM, SYSTEM_TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this) && ok;
    m_systemPage.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr);
    m_systemPage.SetActive(false);
    ok = m_libraryPage.Create(ID_LIBRARY, EgretLibraryPage::TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this) && ok;
    m_libraryPage.SetActive(false);
    ShowPage(ID_ENGINE);
    // The value held at this moment picks the first editor; 2 matches the entry in kAlgorithms.
    SetEngineAlgorithm(GetParamValue(ENGINE, 0, EgretFamily::ENGINE_ALGORITHM));
    if (!ok)
        SysLog::Write("ERROR: EgretBall::Create(): a part of the ball could not be made");
    return ok;
}

void EgretBall::RegisterEditor(AlgoBall& editor)
{
    editor.m_NameGroup = 0;
    editor.m_NameFirstId = 0;
    editor.m_NameLength = NAME_IDS;
    editor.m_LevelMeterModule = LEVEL_MODULE;
    editor.m_InMeterBase = IN_METERS;
    editor.m_OutMeterBase = OUT_METERS;
    editor.m_StatusMeterModule = 0;
    editor.m_StatusMeterId = 0;
    editor.m_DynMeterModule = LOUDNESS_MODULE;
}

ParamGroupBase* EgretBall::GetParamGroup(uint8_t type, uint8_t group)
{
    // EgretFamily::Record lists no group (0, 2), so the ball answers with its own member before
    // the base class is asked.
    if (type == EgretFamily::SYSTEM && group == EgretFamily::UTIL_GROUP)
        return &m_util;
    return SysExEngineUnitBall::GetParamGroup(type, group);
}

void EgretBall::DistributeChangedParams()
{
    SysExEngineUnitBall::DistributeChangedParams();
    if (AlgoEgretLogPage* log = m_enginePage.GetLogPage())
        log->RunPendingWork();
}

void EgretBall::RegisterAlgoBall(AlgoBall* editor)
{
    if (editor)
        RegisterEditor(*editor);
}

std::string EgretBall::GetEventFieldText(const RecallEvent& event, int column)
{
    if (column == 1)
        return kKinds[ENGINE_KIND];
    return SysExEngineUnitBall::GetEventFieldText(event, column);
}

void EgretBall::GetDefaultEvent(uint8_t& kind, int32_t& value)
{
    kind = ENGINE_KIND;
    value = 1;
}

int32_t EgretBall::StepEventKind(int32_t, int32_t)
{
    return ENGINE_KIND;
}

FlipPageBall* EgretBall::GetTopPage(int32_t id)
{
    if (id == ID_LIBRARY)
        return &m_libraryPage;
    if (id == ID_SYSTEM)
        return &m_systemPage;
    return id == ID_ENGINE ? &m_enginePage : nullptr;
}

std::unique_ptr<UiBall> EgretBall::MakeMonitor(UiBall* parent)
{
    auto monitor = std::make_unique<EgretMonitor>(this);
    monitor->Create(parent, GetSlotIndex());
    return monitor;
}

bool EgretBall::HasLoudnessLog(int engine)
{
    // The start and continue calls both test this first, which keeps them from using a null page.
    // Losing the connection in mid-dump makes the continue call return false, the same answer as a
    // failed download.
    return engine == 0 && m_enginePage.GetLogPage() && HasConnectionPath();
}

bool EgretBall::StartLoudnessLogDump(int engine)
{
    return HasLoudnessLog(engine) && m_enginePage.GetLogPage()->BeginGaugeLogDump();
}

bool EgretBall::ContinueLoudnessLogDump(int engine, bool& done)
{
    return HasLoudnessLog(engine) && m_enginePage.GetLogPage()->StepAutoUpload(done);
}

DeviceBaseBall* CreateEgretBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<EgretBall>(slot, name);
    if (!ball->Create(parent)) {
        // Returning destroys the ball, so Shutdown runs a second time from the destructor and has
        // to allow that.
        ball->Shutdown();
        return nullptr;
    }
    return ball.release();
}
