#include "units/wren_finch/FinchBall.h"

#include "algorithms/reverb/AlgoCalciteBall.h"
#include "algorithms/reverb/AlgoHaliteBall.h"
#include "algorithms/reverb/AlgoHowliteBall.h"
#include "algorithms/reverb/AlgoKerniteBall.h"
#include "algorithms/reverb/AlgoQuartzBall.h"
#include "algorithms/reverb/AlgoRealgarBall.h"
#include "algorithms/reverb/AlgoSerpentineBall.h"
#include "algorithms/reverb/AlgoTalcBall.h"
#include "algorithms/reverb/ParamGroupCalcite.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "algorithms/reverb/ParamGroupHowlite.h"
#include "algorithms/reverb/ParamGroupKernite.h"
#include "algorithms/reverb/ParamGroupQuartz.h"
#include "algorithms/reverb/ParamGroupRealgar.h"
#include "algorithms/reverb/ParamGroupSerpentine.h"
#include "algorithms/reverb/ParamGroupTalc.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoNoneBall.h"
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SnmpView_SysExUnit.h"
#include "units/sysex_common/SysExTwinMonitor.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchLibraryPage.h"
#include "units/wren_finch/FinchSyncTask.h"

namespace {

constexpr const char* kKinds[] = {"System", "Engine"};
constexpr uint8_t ENGINE = FinchFamily::ENGINE;
constexpr int32_t ENGINE_INDEX = 0;
constexpr int32_t FADER_ASSIGN_ID = 34;
constexpr int FADERS = 6;

// One algorithm of the unit's engine: its name, group and editor.
struct FinchAlgorithm {
    int32_t number;
    const char* name;
    std::unique_ptr<ParamGroupBase> (*makeGroup)(uint8_t type, uint8_t group);
    std::unique_ptr<AlgoBall> (*makeEditor)(int32_t engine, uint8_t type, uint8_t group);
};

template <class G>
std::unique_ptr<ParamGroupBase> Group(uint8_t type, uint8_t group)
{
    return std::make_unique<G>(type, group);
}
template <class E>
std::unique_ptr<AlgoBall> Editor(int32_t engine, uint8_t type, uint8_t group)
{
    return std::make_unique<E>(engine, type, group);
}

constexpr FinchAlgorithm kAlgorithms[] = {
    {ParamGroupKernite::FINCH_ID, "Kernite", &Group<ParamGroupKernite>, &Editor<AlgoKerniteBall>},
    {ParamGroupTalc::FINCH_ID, "Talc", &Group<ParamGroupTalc>, &Editor<AlgoTalcBall>},
    {ParamGroupHalite::FINCH_ID, "Halite", &Group<ParamGroupHalite>, &Editor<AlgoHaliteBall>},
    {ParamGroupHowlite::FINCH_ID, "Howlite", &Group<ParamGroupHowlite>, &Editor<AlgoHowliteBall>},
    {ParamGroupCalcite::FINCH_ID, "Calcite", &Group<ParamGroupCalcite>, &Editor<AlgoCalciteBall>},
    {ParamGroupQuartz::FINCH_ID, "Quartz", &Group<ParamGroupQuartz>, &Editor<AlgoQuartzBall>},
    {ParamGroupRealgar::FINCH_ID, "Realgar", &Group<ParamGroupRealgar>, &Editor<AlgoRealgarBall>},
    {ParamGroupSerpentine::FINCH_ID, "Serpentine", &Group<ParamGroupSerpentine>, &Editor<AlgoSerpentineBall>},
};

const FinchAlgorithm* FindAlgorithm(int32_t number)
{
    for (const FinchAlgorithm& a : kAlgorithms)
        if (a.number == number)
            return &a;
    return nullptr;
}

using F = FinchFamily;

// The clock box: the source by Clock Select, then by the digital source and the optical input.
const char* ClockSource(SysExUnitBall& device)
{
    switch (device.GetParamValue(F::SYSTEM, F::IO_GROUP, F::IO_CLOCK_SELECT)) {
    case 0:
    case 1: return "Internal";
    case 3: return "W.Clock";
    default: break;
    }
    switch (device.GetParamValue(F::SYSTEM, F::IO_GROUP, F::IO_DIGITAL_SOURCE)) {
    case 0: return "AES/EBU";
    case 1: return "S/PDIF";
    default: return device.GetParamValue(F::SYSTEM, F::IO_GROUP, F::IO_OPTICAL_IN) != 0 ? "ADAT" : "TOSLINK";
    }
}
constexpr SysExTwinMonitor::ClockBox::Place kClockLinks[] = {
    {F::SYSTEM, F::GLOBAL_GROUP, F::GLOBAL_CLOCK_STATUS}, {F::SYSTEM, F::IO_GROUP, F::IO_CLOCK_SELECT},
    {F::SYSTEM, F::IO_GROUP, F::IO_DIGITAL_SOURCE},       {F::SYSTEM, F::IO_GROUP, F::IO_OPTICAL_IN},
};
constexpr const char* kLockedRates[] = {"No Lock", "32.0", "44.1", "48.0", "64.0", "88.2", "96.0"};
const SysExTwinMonitor::ClockBox kClockBox = {kClockLinks, &ClockSource, kLockedRates};

// The editor and every ball above it up to the root are visible.
bool ShownToTheRoot(const UiBall* ball)
{
    for (; ball; ball = ball->GetParent())
        if (!ball->IsVisible())
            return false;
    return true;
}

}  // namespace

FinchBall::FinchBall(int32_t slotIndex, const char* slotName)
    : SysExUnitBall(DEVICE_FINCH, slotIndex, slotName, kKinds),
      m_libraryPage(0, FinchLibraryPage::BankFiles(), &FinchLibraryPage::Pages())
{
    SetTypeName("Finch");
    SetMeterLabels({"Input L", "Input R", "Output L", "Output R"});
    SetSnmpView(std::make_unique<SnmpView_SysExUnit>(this, "Halvern : Finch"));
    for (const FinchAlgorithm& a : kAlgorithms)
        if (a.makeGroup)
            m_algorithmGroups[static_cast<size_t>(a.number)] = a.makeGroup(ENGINE, static_cast<uint8_t>(a.number));
}

FinchBall::~FinchBall()
{
    Shutdown();
    if (m_editor)
        m_editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 0);
    m_editor.reset();
}

bool FinchBall::Create(UiBall* root)
{
    if (!CreateFrame(root, FinchFamily::Record(), std::make_unique<FinchSyncTask>(this)))
        return false;
    UiTheme* theme = UiTheme::Current();
    bool ok = m_enginePage.CreatePage(ID_ENGINE, ENGINE_TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this);
    m_enginePage.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr);
    ok = m_libraryPage.Create(ID_LIBRARY, FinchLibraryPage::TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this) && ok;
    m_libraryPage.SetActive(false);
    ShowPage(ID_ENGINE);
    SetEngineAlgorithm(GetParamValue(ENGINE, 0, FinchFamily::ENGINE_ALGORITHM));
    if (!ok)
        SysLog::Write("ERROR: FinchBall::Create(): a part of the ball could not be made");
    return ok;
}

const char* FinchBall::GetAlgorithmName(int32_t number)
{
    const FinchAlgorithm* a = FindAlgorithm(number);
    return a ? a->name : nullptr;
}

ParamGroupBase* FinchBall::GetParamGroup(uint8_t type, uint8_t group)
{
    if (type == ENGINE && group >= FIRST_ALGORITHM && group <= LAST_ALGORITHM)
        return m_algorithmGroups[group].get();
    if (type == ENGINE && group == 1)
        return nullptr;
    return SysExUnitBall::GetParamGroup(type, group);
}

void FinchBall::RegisterAlgoBall(AlgoBall* editor)
{
    if (!editor)
        return;
    editor->m_NameGroup = 0;
    editor->m_NameFirstId = 0;
    editor->m_NameLength = NAME_IDS;
    // The engine's levels: inputs from meter 0 and outputs from meter 2 of module 1.
    editor->m_LevelMeterModule = 1;
    editor->m_InMeterBase = 0;
    editor->m_OutMeterBase = 2;
    editor->m_StatusMeterModule = 0;
    editor->m_StatusMeterId = 0;
    editor->m_DynMeterModule = 2;
}

void FinchBall::GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address)
{
    if (!editor || editor->m_FaderPage != 0 || editor->m_FaderPageCount < 1 || fader < 0 || fader >= FADERS)
        return;
    const uint8_t type = editor->m_PresetType;
    const int32_t algorithm = GetParamValue(type, 0, FinchFamily::ENGINE_ALGORITHM);
    const int32_t id = GetParamValue(type, 0, FADER_ASSIGN_ID + fader);
    ParamGroupBase* group =
        algorithm >= 0 && algorithm <= 255 ? GetParamGroup(type, static_cast<uint8_t>(algorithm)) : nullptr;
    if (group && group->GetParam(id)) {
        address = ParamAddress{type, static_cast<uint8_t>(algorithm), id};
        return;
    }
    address = ParamAddress{255, 255, -1};
}

void FinchBall::SetEngineAlgorithm(int32_t number)
{
    if (m_editor) {
        m_editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 0);
        m_editor.reset();
    }
    m_shownAlgorithm = number;
    const FinchAlgorithm* a = FindAlgorithm(number);
    if (a && a->makeEditor)
        m_editor = a->makeEditor(ENGINE_INDEX, ENGINE, static_cast<uint8_t>(number));
    else
        m_editor = std::make_unique<AlgoNoneBall>(ENGINE_INDEX, ENGINE);
    const bool real = a && a->makeEditor;
    if (!m_editor->Attach(&m_enginePage.GetEditPage()))
        SysLog::Write("ERROR: FinchBall::SetEngineAlgorithm(): the editor of algorithm %d did not attach",
                      static_cast<int>(number));
    m_editor->SetBypassButton(&m_enginePage.GetBypassButton());
    m_editor->SetFaderButton(&m_enginePage.GetFaderButton());
    m_enginePage.GetBypassButton().SetVisible(real);
    if (ShownToTheRoot(m_editor.get()))
        m_editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
    UpdateFaders(0xFF);
    if (SyncBaseTask* task = GetSyncTask())
        task->RefreshFaders();
}

void FinchBall::DistributeChangedParams()
{
    SysExUnitBall::DistributeChangedParams();
    const int32_t algorithm = GetParamValue(ENGINE, 0, FinchFamily::ENGINE_ALGORITHM);
    if (algorithm != m_shownAlgorithm)
        SetEngineAlgorithm(algorithm);
}

FlipPageBall* FinchBall::GetTopPage(int32_t id)
{
    if (id == ID_LIBRARY)
        return &m_libraryPage;
    return id == ID_ENGINE ? &m_enginePage : nullptr;
}

std::unique_ptr<UiBall> FinchBall::MakeMonitor(UiBall* parent)
{
    auto monitor = std::make_unique<SysExTwinMonitor>(this, &kClockBox);
    monitor->Create(parent, GetSlotIndex());
    return monitor;
}

DeviceBaseBall* CreateFinchBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<FinchBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    return ball.release();
}
