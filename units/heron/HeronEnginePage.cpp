#include "units/heron/HeronEnginePage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"
#include "ui/UiTheme.h"
#include "units/heron/DeviceAlgoHessoniteBall.h"
#include "units/heron/HeronSyncTask.h"

namespace {

constexpr int32_t CURRENT_SCENE = 2042;
constexpr int32_t RESETTING = 2044;
constexpr int32_t RESET_OF_ENGINES = 10;   // from here the reset state names the engines themselves
constexpr int32_t ALGORITHM_TYPES = 4;
constexpr UiColor AMBER = 0x00B8E0;
constexpr int32_t HESSONITE_RESET_ID[] = {425, 563};   // engines 1 and 2, in the Hessonite group
constexpr int32_t LED_BUTTON_STYLE = 3;

}  // namespace

HeronEnginePage::~HeronEnginePage()
{
    m_hessonite.reset();
    GetEditPage().SetSecondPage(nullptr);
    m_log.reset();
    GetFirstLink().Unbind();
    GetSecondLink().Unbind();
}

HeronEnginePage::StateLook HeronEnginePage::LookOf(int32_t reset, bool remoteLock, int32_t engine)
{
    const int32_t b = reset < RESET_OF_ENGINES ? reset : reset - 9;
    const bool covers = ((b == 4 || b == 7) && engine == 0) || ((b == 5 || b == 8) && engine == 1)
                        || ((b == 6 || b == 9) && (engine == 0 || engine == 1));
    StateLook look;
    look.led = covers;
    if (reset >= RESET_OF_ENGINES && covers) {
        look.amberBoth = true;
        look.active = true;
        look.colorIndex = remoteLock ? 4 : 3;
        return look;
    }
    look.colorIndex = remoteLock ? 4 : 3;
    look.active = !remoteLock;
    return look;
}

std::unique_ptr<AlgoBall> HeronEnginePage::MakeEditor(DeviceBaseBall* device, int32_t engine, int32_t type)
{
    if (type <= 0 || type >= ALGORITHM_TYPES || !device)
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == HESSONITE && (engine == 0 || engine == 1))
        return std::make_unique<DeviceAlgoHessoniteBall>(engine);
    return std::make_unique<AvocetAlgoNoneBall>(engine, AvocetParamGroupEngGeneral::TypeOf(engine),
                                                static_cast<uint8_t>(type), device->GetAlgorithmName(type));
}

bool HeronEnginePage::Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                             const UiRect& page, UiBall* parent)
{
    m_device = device;
    bool ok = AddEnginePage(FIRST_PAGE_ID + engine, tabText, tabX, tabY, page, parent, engine);
    ok = CreateEditPage(tabText) && ok;
    UiTheme* theme = UiTheme::Current();
    ok = m_cover.CreateText(COVER_X, 0, COVER_WIDTH, COVER_HEIGHT, "Controlled by GPI",
                            theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, TEXT_CENTRED_LINE, COLOR_TEXT, this)
         && ok;
    m_cover.Detach();
    if (ParamGroupBase* system = device->GetParamGroup(HeronSyncTask::PRESET_SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL)) {
        GetFirstLink().SetOwner(this);
        GetSecondLink().SetOwner(this);
        GetFirstLink().Bind(system->GetParam(CURRENT_SCENE));
        GetSecondLink().Bind(system->GetParam(RESETTING));
    }
    // The meter engines' loudness log, only in the ordinary PC setting.
    DeviceHost* host = DeviceHost::Get();
    auto* unit = dynamic_cast<AvocetDevice*>(device);
    if (engine >= AvocetGaugeLogPage::FIRST_METER_ENGINE && unit && (!host || host->GetHardwareMode() == 0)) {
        m_log = std::make_unique<AvocetGaugeLogPage>(unit, engine - AvocetGaugeLogPage::FIRST_METER_ENGINE, engine);
        ok = m_log->CreatePage(LOG_PAGE_ID, LOG_TAB_X, LOG_TAB_Y, GetEditPage().GetEditRect(), &GetEditPage()) && ok;
        GetEditPage().SetSecondPage(m_log.get());
    }
    ok = ShowAlgorithm(0) && ok;
    return ok;
}

bool HeronEnginePage::ShowAlgorithm(int32_t type)
{
    if (type == m_algorithm)
        return false;
    m_algorithm = type;
    SetEditor(MakeEditor(m_device, GetEngine(), type));
    UpdateHessoniteButton();
    UpdateSidePanel();
    return true;
}

void HeronEnginePage::UpdateHessoniteButton()
{
    const int32_t engine = GetEngine();
    if (m_algorithm != HESSONITE || engine < 0 || engine > 1) {
        m_hessonite.reset();
        return;
    }
    if (m_hessonite || !m_device)
        return;
    ParamGroupBase* group = m_device->GetParamGroup(AvocetParamGroupEngGeneral::TypeOf(engine), HESSONITE);
    Param* param = group ? group->GetParam(HESSONITE_RESET_ID[engine]) : nullptr;
    auto button = std::make_unique<ParamLEDButton>();
    if (!button->Create(HESSONITE_LED, param, HESSONITE_BUTTON_X, HESSONITE_BUTTON_Y, LED_BUTTON_STYLE,
                        &GetEditPage().GetSidePanel()))
        return;
    button->SetColors(UiTheme::NO_COLOR, AMBER);
    m_hessonite = std::move(button);
}

void HeronEnginePage::SetPanelAllowed(bool allowed)
{
    if (allowed == m_panelAllowed)
        return;
    m_panelAllowed = allowed;
    UpdateSidePanel();
}

void HeronEnginePage::UpdateSidePanel()
{
    const bool locked = m_device
                        && m_device->GetParamValue(HeronSyncTask::PRESET_SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL,
                                                   HeronSyncTask::REMOTE_LOCK) != 0;
    const bool cover = locked && m_panelAllowed;
    if (cover && !IsCovered())
        AddChild(&m_cover);
    else if (!cover && IsCovered())
        m_cover.Detach();
    UpdateStateButton();
}

void HeronEnginePage::UpdateStateButton()
{
    if (!m_device)
        return;
    const auto system = [this](int32_t id) {
        return m_device->GetParamValue(HeronSyncTask::PRESET_SYSTEM, HeronSyncTask::SYSTEMGROUP_GENERAL, id);
    };
    const bool locked = system(HeronSyncTask::REMOTE_LOCK) != 0;
    const StateLook look = LookOf(system(RESETTING), locked, GetEngine());
    if (m_hessonite) {
        m_hessonite->SetLed(look.led);
        m_hessonite->SetColors(look.amberBoth ? AMBER : UiTheme::NO_COLOR, AMBER);
        m_hessonite->SetDefaultColor(look.colorIndex);
        m_hessonite->SetInactive(!look.active);
    }
    // The bypass button in the title follows the remote lock alone.
    ParamButton& bypass = GetStateButton();
    if (bypass.GetParent() != nullptr) {
        bypass.SetDefaultColor(locked ? 4 : 3);
        bypass.SetInactive(locked);
    }
}

bool HeronEnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateSidePanel();
        return true;
    }
    return AvocetEnginePage::Notify(code, sender, argument);
}
