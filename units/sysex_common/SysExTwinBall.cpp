/*
 * Assembles a unit's ball from a Twin description: the type name, labels and texts come from it,
 * as do the optional factories for the engine group and the editor. CreateTwin makes the group and
 * editor, hands the task to CreateFrame, then creates the three top pages and shows the engine
 * page. Afterwards GetTopPage and GetParamGroup resolve ids to these members, which the ball owns.
 */
#include "units/sysex_common/SysExTwinBall.h"

#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "device/AlgoBall.h"
#include "units/sysex_common/SnmpView_SysExUnit.h"
#include "units/sysex_common/SysExTwinAlgoGroup.h"
#include "units/sysex_common/SysExTwinMonitor.h"
#include "units/sysex_common/SysExTwinParams.h"
#include "units/sysex_common/SysExUnitTask.h"

namespace {

constexpr const char* kKinds[] = {"System", "Engine"};
constexpr int32_t TOP_TAB_STYLE = SKIN_TAB;

}  // namespace

SysExTwinBall::SysExTwinBall(const Twin& twin, int32_t slotIndex, const char* slotName)
    : SysExUnitBall(twin.deviceType, slotIndex, slotName, kKinds),
      m_twin(twin),
      m_libraryPage(SHOWN_SLOTS, *twin.bankFiles),
      m_systemPage(*twin.systemTexts)
{
    SetTypeName(twin.typeName);
    SetMeterLabels({"Input L", "Input R", "Output L", "Output R"});
    SetSnmpView(std::make_unique<SnmpView_SysExUnit>(this, twin.snmpLabel));
}

SysExTwinBall::~SysExTwinBall()
{
    // Called in the destructor's body, while the pages, the engine group and the editor still
    // exist; members are destroyed only after it.
    Shutdown();
}

bool SysExTwinBall::CreateTwin(UiBall* root, const FamilyRecord& family, std::unique_ptr<SysExUnitTask> task)
{
    // The mirror is reached through `task`, which is moved away in CreateFrame, so this step
    // cannot come later. Dependants that do not fit are logged, but creation goes on.
    if (m_twin.makeAlgoGroup) {
        m_algoGroup = m_twin.makeAlgoGroup();
        // Before the task runs: its mirror then marks 229 and 230 with 228, the names with 2.
        if (m_algoGroup && task && !m_algoGroup->DeclareDependantsIn(task->GetMirror()))
            SysLog::Write("ERROR: %sBall::Create(): the engine group's dependants do not fit the mirror", m_twin.typeName);
    }
    if (m_twin.makeEditor)
        m_editor = m_twin.makeEditor();
    // A failed frame ends the creation before any top page is made; a failed page further down is
    // only noted in `ok`, so the others are still tried.
    if (!CreateFrame(root, family, std::move(task)))
        return false;
    bool ok = true;
    UiTheme* theme = UiTheme::Current();
    // Without a theme the pages are given a null font.
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    const UiRect rect = GetPageRect();
    ok &= m_enginePage.CreatePage(ID_ENGINE, ENGINE_TAB_X, TAB_Y, TOP_TAB_STYLE, rect, this);
    ok &= m_systemPage.CreatePage(ID_SYSTEM, SYSTEM_TAB_X, TAB_Y, TOP_TAB_STYLE, rect, this);
    ok &= m_libraryPage.Create(ID_LIBRARY, LIBRARY_TAB_X, TAB_Y, TOP_TAB_STYLE, rect, this);
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&m_enginePage), static_cast<FlipPageBall*>(&m_systemPage),
                               static_cast<FlipPageBall*>(&m_libraryPage)})
        page->SetFont(font);
    ShowPage(ID_ENGINE);
    if (!ok)
        SysLog::Write("ERROR: %sBall::Create(): a part of the ball could not be made", m_twin.typeName);
    return ok;
}

FlipPageBall* SysExTwinBall::GetTopPage(int32_t id)
{
    switch (id) {
    case ID_LIBRARY: return &m_libraryPage;
    case ID_SYSTEM: return &m_systemPage;
    case ID_ENGINE: return &m_enginePage;
    default: return nullptr;
    }
}

ParamGroupBase* SysExTwinBall::GetParamGroup(uint8_t type, uint8_t group)
{
    // The ball's own engine group takes precedence for this one type and group pair. If no factory
    // made one, the base class answers for the pair too.
    if (m_algoGroup && type == SysExTwinParams::ENGINE && group == SysExTwinParams::ALGO_GROUP)
        return m_algoGroup.get();
    return SysExUnitBall::GetParamGroup(type, group);
}

std::unique_ptr<UiBall> SysExTwinBall::MakeMonitor(UiBall* parent)
{
    auto monitor = std::make_unique<SysExTwinMonitor>(this);
    // The monitor gets the slot index only where the unit's description asks for it, else 0. The
    // caller owns the returned monitor.
    monitor->Create(parent, m_twin.monitorTakesSlot ? GetSlotIndex() : 0);
    return monitor;
}
