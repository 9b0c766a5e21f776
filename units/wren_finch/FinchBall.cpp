/*
 * Builds the on-screen device for one effects unit and ties its engine algorithms to their
 * parameter groups and editors. Creation starts at the factory function at the end, which
 * constructs the ball and runs Create: frame and synchronisation task first, then the engine,
 * system and library pages, then the search page and store wizard that sit inside the library
 * page. One constant table drives everything that depends on the algorithm, so name, parameter
 * group and editor are found by the same number. Monitors share one constant description of the
 * clock box, whose text is worked out from current parameter values.
 */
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
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SnmpView_SysExUnit.h"
#include "units/sysex_common/SysExTwinMonitor.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchLibraryPage.h"
#include "units/wren_finch/FinchSyncTask.h"

namespace {

constexpr const char* kKinds[] = {"System", "Engine"};

// Each instantiation has the same signature whatever G is, so its address fits the makeGroup
// column of the table below; Editor does the same for makeEditor.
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

// The number in a row is also passed on as the parameter group byte, so it must fit in 0 to 255
// and be unique. A new algorithm needs just a row here to get its name, group and editor.
constexpr SysExAlgorithm kAlgorithms[] = {
    {FinchBall::KERNITE, "Kernite", &Group<ParamGroupKernite>, &Editor<AlgoKerniteBall>},
    {FinchBall::TALC, "Talc", &Group<ParamGroupTalc>, &Editor<AlgoTalcBall>},
    {FinchBall::HALITE, "Halite", &Group<ParamGroupHalite>, &Editor<AlgoHaliteBall>},
    {FinchBall::HOWLITE, "Howlite", &Group<ParamGroupHowlite>, &Editor<AlgoHowliteBall>},
    {FinchBall::CALCITE, "Calcite", &Group<ParamGroupCalcite>, &Editor<AlgoCalciteBall>},
    {FinchBall::QUARTZ, "Quartz", &Group<ParamGroupQuartz>, &Editor<AlgoQuartzBall>},
    {FinchBall::REALGAR, "Realgar", &Group<ParamGroupRealgar>, &Editor<AlgoRealgarBall>},
    {FinchBall::SERPENTINE, "Serpentine", &Group<ParamGroupSerpentine>, &Editor<AlgoSerpentineBall>},
};

using F = FinchFamily;

// The clock box: the source by Clock Select, then by the digital source and the optical input.
const char* ClockSource(SysExUnitBall& device)
{
    // Values 0, 1 and 3 settle the source alone. Any other value, 2 included, means a digital
    // input, which the second switch names.
    switch (device.GetParamValue(F::SYSTEM, F::IO_GROUP, F::IO_CLOCK_SELECT)) {
    case 0:
    case 1: return "Internal";
    case 3: return "W.Clock";
    default: break;
    }
    switch (device.GetParamValue(F::SYSTEM, F::IO_GROUP, F::IO_DIGITAL_SOURCE)) {
    case 0: return "AES/EBU";
    case 1: return "S/PDIF";
    // The optical setting counts only here: with clock select 2 and digital source 2, optical
    // input 1 gives "ADAT" and 0 gives "TOSLINK".
    default: return device.GetParamValue(F::SYSTEM, F::IO_GROUP, F::IO_OPTICAL_IN) != 0 ? "ADAT" : "TOSLINK";
    }
}
// The last three places are the parameters ClockSource reads, so a change to its reads should be
// matched here.
constexpr SysExTwinMonitor::ClockBox::Place kClockLinks[] = {
    {F::SYSTEM, F::GLOBAL_GROUP, F::GLOBAL_CLOCK_STATUS}, {F::SYSTEM, F::IO_GROUP, F::IO_CLOCK_SELECT},
    {F::SYSTEM, F::IO_GROUP, F::IO_DIGITAL_SOURCE},       {F::SYSTEM, F::IO_GROUP, F::IO_OPTICAL_IN},
};
constexpr const char* kLockedRates[] = {"No Lock", "32.0", "44.1", "48.0", "64.0", "88.2", "96.0"};
constexpr uint8_t LEVEL_KIND = 1;   // the task's levels
const SysExTwinMonitor::ClockBox kClockBox = {kClockLinks, &ClockSource, kLockedRates, LEVEL_KIND};

}  // namespace

FinchBall::FinchBall(int32_t slotIndex, const char* slotName)
    : SysExEngineUnitBall(DEVICE_FINCH, slotIndex, slotName, kKinds, kAlgorithms),
      m_libraryPage(0, FinchLibraryPage::BankFiles(), &FinchLibraryPage::Pages())
{
    SetTypeName("Finch");
    // The order follows the meter bases in RegisterEditor: labels 0 and 1 are the inputs, 2 and 3
    // the outputs.
    SetMeterLabels({"Input L", "Input R", "Output L", "Output R"});
    SetSnmpView(std::make_unique<SnmpView_SysExUnit>(this, "Halvern : Finch"));
}

FinchBall::~FinchBall()
{
    // Runs here because the pages and the overrides of this class still exist; in a base
    // destructor, virtual calls would no longer reach them.
    Shutdown();
    DeleteEditor();
}

bool FinchBall::Create(UiBall* root)
{
    // Without a frame there is nothing to put pages on, so this failure returns at once, before
    // the log line below.
    if (!CreateFrame(root, FinchFamily::Record(), std::make_unique<FinchSyncTask>(this)))
        return false;
    UiTheme* theme = UiTheme::Current();
    bool ok = m_enginePage.CreatePage(ID_ENGINE, ENGINE_TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this);
    m_enginePage.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr);
    // The call stands left of "&& ok" so that it runs even after an earlier failure, while ok
    // still keeps that failure.
    ok = m_systemPage.CreatePage(ID_SYSTEM, SYSTEM_TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this) && ok;
    m_systemPage.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr);
    m_systemPage.SetActive(false);
    ok = m_libraryPage.Create(ID_LIBRARY, FinchLibraryPage::TAB_X, TAB_Y, SKIN_TAB, GetPageRect(), this) && ok;
    m_libraryPage.SetFont(theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr);
    // The search page and the wizard attach to pages held by the library page, so they come after
    // its Create.
    ok = m_searchPage.Attach(m_libraryPage.GetRecallPage(), *this, m_search) && ok;
    ok = m_storeWizard.Attach(m_libraryPage.GetStorePage(), *this) && ok;
    m_libraryPage.SetActive(false);
    ShowPage(ID_ENGINE);
    // Comes last so that the pages already exist when the engine's current algorithm is applied.
    SetEngineAlgorithm(GetParamValue(ENGINE, 0, FinchFamily::ENGINE_ALGORITHM));
    if (!ok)
        SysLog::Write("ERROR: FinchBall::Create(): a part of the ball could not be made");
    return ok;
}

const char* FinchBall::AlgorithmName(int32_t number)
{
    const SysExAlgorithm* a = Find(kAlgorithms, number);
    return a ? a->name : nullptr;
}

std::unique_ptr<ParamGroupBase> FinchBall::MakeAlgorithmGroup(int32_t number)
{
    // A number without a row gives null here, as it does for the name and the editor, so callers
    // must check.
    const SysExAlgorithm* a = Find(kAlgorithms, number);
    return a ? a->makeGroup(ENGINE, static_cast<uint8_t>(number)) : nullptr;
}

std::unique_ptr<AlgoBall> FinchBall::MakeAlgorithmEditor(int32_t number)
{
    const SysExAlgorithm* a = Find(kAlgorithms, number);
    return a ? a->makeEditor(ENGINE_INDEX, ENGINE, static_cast<uint8_t>(number)) : nullptr;
}

void FinchBall::RegisterEditor(AlgoBall& editor)
{
    editor.m_NameGroup = 0;
    editor.m_NameFirstId = 0;
    editor.m_NameLength = NAME_IDS;
    // The engine's levels: inputs from meter 0 and outputs from meter 2 of module 1.
    editor.m_LevelMeterModule = 1;
    editor.m_InMeterBase = 0;
    editor.m_OutMeterBase = 2;
    editor.m_StatusMeterModule = 0;
    editor.m_StatusMeterId = 0;
    editor.m_DynMeterModule = 2;
}

void FinchBall::RegisterAlgoBall(AlgoBall* editor)
{
    if (editor)
        RegisterEditor(*editor);
}

FlipPageBall* FinchBall::GetTopPage(int32_t id)
{
    if (id == ID_LIBRARY)
        return &m_libraryPage;
    // The pages are members of the ball: the caller gets a borrowed pointer, or null for an
    // unknown id.
    if (id == ID_SYSTEM)
        return &m_systemPage;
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
        // The destructor calls Shutdown again as the pointer goes out of scope, so Shutdown has to
        // bear a second call.
        ball->Shutdown();
        return nullptr;
    }
    // Ownership passes to the caller as a raw pointer.
    return ball.release();
}
