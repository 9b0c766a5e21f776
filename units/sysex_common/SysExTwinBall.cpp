#include "units/sysex_common/SysExTwinBall.h"

#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SnmpView_SysExUnit.h"
#include "units/sysex_common/SysExTwinMonitor.h"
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
    Shutdown();
}

bool SysExTwinBall::CreateTwin(UiBall* root, const FamilyRecord& family, std::unique_ptr<SysExUnitTask> task)
{
    if (!CreateFrame(root, family, std::move(task)))
        return false;
    bool ok = true;
    UiTheme* theme = UiTheme::Current();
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

std::unique_ptr<UiBall> SysExTwinBall::MakeMonitor(UiBall* parent)
{
    auto monitor = std::make_unique<SysExTwinMonitor>(this);
    monitor->Create(parent, m_twin.monitorTakesSlot ? GetSlotIndex() : 0);
    return monitor;
}
