#include "units/wren_finch/WrenBall.h"

#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SnmpView_SysExUnit.h"
#include "units/wren_finch/WrenFamily.h"
#include "units/wren_finch/WrenMonitor.h"
#include "units/wren_finch/WrenSyncTask.h"

namespace {

constexpr const char* kKinds[] = {"System", "Engine"};
constexpr int32_t TOP_TAB_STYLE = SKIN_TAB;

}  // namespace

WrenBall::WrenBall(int32_t slotIndex, const char* slotName) : SysExUnitBall(DEVICE_WREN, slotIndex, slotName, kKinds)
{
    SetTypeName("Wren");
    SetMeterLabels({"Input L", "Input R", "Output L", "Output R"});
    SetSnmpView(std::make_unique<SnmpView_SysExUnit>(this, "Halvern : Wren"));
}

WrenBall::~WrenBall()
{
    Shutdown();
}

bool WrenBall::Create(UiBall* root)
{
    if (!CreateFrame(root, WrenFamily::Record(), std::make_unique<WrenSyncTask>(this)))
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
        SysLog::Write("ERROR: WrenBall::Create(): a part of the ball could not be made");
    return ok;
}

FlipPageBall* WrenBall::GetTopPage(int32_t id)
{
    switch (id) {
    case ID_LIBRARY: return &m_libraryPage;
    case ID_SYSTEM: return &m_systemPage;
    case ID_ENGINE: return &m_enginePage;
    default: return nullptr;
    }
}

std::unique_ptr<UiBall> WrenBall::MakeMonitor(UiBall* parent)
{
    auto monitor = std::make_unique<WrenMonitor>(this);
    monitor->Create(parent, GetSlotIndex());
    return monitor;
}

DeviceBaseBall* CreateWrenBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<WrenBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    return ball.release();
}
