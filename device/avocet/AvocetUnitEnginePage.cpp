/*
 * Shows the editor of the algorithm one engine runs and keeps the controls around it in step with
 * the unit's system values. Create builds the widgets, binds the links and ends in ShowAlgorithm,
 * which swaps the editor and then brings the log tab, reset button, bypass button and cover into
 * line with it. Later changes arrive through Notify or FollowLockWord and lead to UpdateSidePanel,
 * which reads the system values afresh instead of taking them from the message.
 */
#include "device/avocet/AvocetUnitEnginePage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"
#include "ui/UiTheme.h"

namespace {

constexpr int32_t RESET_OF_ENGINES = 10;   // from here the reset state names the engines themselves
constexpr int32_t TAB_METER_X = 20, TAB_METER_Y = 5, TAB_METER_HEIGHT = 15, TAB_METER_MARGIN = 41;

}  // namespace

// The layout is kept by reference, not copied, so the object passed in must outlive the page.
AvocetUnitEnginePage::AvocetUnitEnginePage(const Layout& layout) : m_layout(layout) {}

AvocetUnitEnginePage::~AvocetUnitEnginePage()
{
    m_reset.reset();
    // The edit page holds a plain pointer to the log, so that pointer is cleared before the log is
    // destroyed. The links name this page as their owner and are released while it still exists.
    GetEditPage().SetSecondPage(nullptr);
    m_log.reset();
    GetFirstLink().Unbind();
    GetSecondLink().Unbind();
}

AvocetUnitEnginePage::StateLook AvocetUnitEnginePage::LookOf(int32_t reset, bool remoteLock, int32_t engine)
{
    // States from 10 up repeat 1 to 9 for the engines' own resets: 13 becomes 4 and covers engine
    // 0, 18 becomes 9 and covers all four. State 0 matches no engine.
    const int32_t b = reset < RESET_OF_ENGINES ? reset : reset - 9;
    // 1..3 name the meter engines (3, 4, both), 4..6 the processing engines, 7 and 8 an engine of
    // each, 9 all four.
    const bool covers = ((b == 4 || b == 7 || b == 6 || b == 9) && engine == 0)
                        || ((b == 5 || b == 8 || b == 6 || b == 9) && engine == 1)
                        || ((b == 1 || b == 7 || b == 3 || b == 9) && engine == 2)
                        || ((b == 2 || b == 8 || b == 3 || b == 9) && engine == 3);
    StateLook look;
    look.led = covers;
    look.colorIndex = remoteLock ? 4 : 3;
    // An engine's own reset stays active even under the remote lock, which is why this case
    // returns before the lock is applied. State 13 with the lock set leaves engine 0 active with
    // colour index 4; state 4 with the lock leaves it inactive.
    if (reset >= RESET_OF_ENGINES && covers) {
        look.amberBoth = true;
        look.active = true;
        return look;
    }
    look.active = !remoteLock;
    return look;
}

int32_t AvocetUnitEnginePage::SystemValue(int32_t id) const
{
    // Without a device the value reads as 0, which the callers take as no lock and no reset.
    return m_device ? m_device->GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, id) : 0;
}

bool AvocetUnitEnginePage::Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX,
                                  int32_t tabY, const UiRect& page, UiBall* parent, int32_t first)
{
    // The device must not be null, as it is used below without a test. A failed step does not stop
    // the building: each later call stands to the left of "&& ok", so it still runs and only the
    // result becomes false.
    m_device = device;
    bool ok = AddEnginePage(FIRST_PAGE_ID + engine, tabText, tabX, tabY, page, parent, engine);
    ok = CreateEditPage(tabText) && ok;
    UiTheme* theme = UiTheme::Current();
    ok = m_cover.Create(COVER_X, 0, m_layout.coverWidth, COVER_HEIGHT, COLOR_PANEL, this) && ok;
    m_cover.SetOpacity(COVER_OPACITY);
    ok = m_coverLabel.CreateLabel(m_layout.coverWidth - COVER_TEXT_FROM_RIGHT, m_layout.coverTextY,
                                  "Controlled by GPI", theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr,
                                  COLOR_TEXT, &m_cover)
         && ok;
    // The cover is created as a child and taken off again at once, so it starts hidden. Being
    // attached is the shown state: IsCovered tests the parent, and UpdateSidePanel attaches or
    // detaches it.
    m_cover.Detach();
    if (ParamGroupBase* system = device->GetParamGroup(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP)) {
        // Both links report to this page, whose Notify answers a parameter change that has the
        // page itself as sender. The remote lock is not bound here; it comes in through
        // FollowLockWord.
        GetFirstLink().SetOwner(this);
        GetSecondLink().SetOwner(this);
        GetFirstLink().Bind(system->GetParam(m_layout.currentScene));
        if (m_layout.resetting > 0)
            GetSecondLink().Bind(system->GetParam(m_layout.resetting));
    }
    // The meter engines' loudness log, only in the ordinary PC setting.
    DeviceHost* host = DeviceHost::Get();
    // The log page needs an AvocetDevice, so a device of another type gets none. A missing host
    // counts as the ordinary setting.
    auto* unit = dynamic_cast<AvocetDevice*>(device);
    if (m_layout.loudnessLog && engine >= AvocetGaugeLogPage::FIRST_METER_ENGINE && unit
        && (!host || host->GetHardwareMode() == 0)) {
        m_log = std::make_unique<AvocetGaugeLogPage>(unit, engine - AvocetGaugeLogPage::FIRST_METER_ENGINE, engine);
        ok = m_log->CreatePage(LOG_PAGE_ID, LOG_TAB_X, LOG_TAB_Y, GetEditPage().GetEditRect(), &GetEditPage()) && ok;
        GetEditPage().SetSecondPage(m_log.get());
    }
    if ((engine == 0 || engine == 1) && m_layout.bypassAlgorithms != 0) {
        int32_t captionAlgorithm = 0;
        // Finds the lowest set bit: a mask of 12 (binary 1100) stops at algorithm 2. The test for
        // a non-zero mask above is what guarantees that the loop ends.
        while ((m_layout.bypassAlgorithms >> captionAlgorithm & 1U) == 0)
            ++captionAlgorithm;
        ParamGroupBase* group = device->GetParamGroup(AvocetParamGroupEngGeneral::TypeOf(engine),
                                                      static_cast<uint8_t>(captionAlgorithm));
        Param* bypass = group ? group->GetParam(m_layout.bypassIds[engine]) : nullptr;
        ok = GetStateButton().Create(bypass, BYPASS_X, BYPASS_Y, m_layout.bypassButtonStyle, &GetEditPage().GetSidePanel())
             && ok;
        GetStateButton().SetColors(UiTheme::NO_COLOR, THEME_AMBER);
    }
    if (m_layout.tabMeterModule >= 0)
        ok = CreateTabMeter(static_cast<uint8_t>(m_layout.tabMeterModule),
                            static_cast<uint8_t>(m_layout.tabMeterId >= 0 ? m_layout.tabMeterId : engine))
             && ok;
    // This comes last because it works on the log, the bypass button and the cover made above. The
    // algorithm starts at NO_ALGORITHM, so even a first algorithm of 0 counts as a change.
    ShowAlgorithm(first);
    return ok;
}

int32_t AvocetUnitEnginePage::BypassIdOf(int32_t engine, int32_t algorithm) const
{
    // The range is tested before the shift, since the algorithm can be -1 and shifting a 32-bit
    // mask by a negative amount or by 32 or more is undefined.
    if (algorithm < 0 || algorithm >= 32 || (m_layout.bypassAlgorithms >> algorithm & 1U) == 0)
        return 0;
    return m_layout.bypassIds[engine == 0 ? 0 : 1];
}

bool AvocetUnitEnginePage::IsBypassShown()
{
    return GetStateButton().GetParent() != nullptr && GetStateButton().IsVisible();
}

void AvocetUnitEnginePage::BindBypass()
{
    const int32_t id = BypassIdOf(GetEngine(), m_algorithm);
    ParamGroupBase* group = id != 0 && m_device ? m_device->GetParamGroup(AvocetParamGroupEngGeneral::TypeOf(GetEngine()),
                                                                          static_cast<uint8_t>(m_algorithm))
                                                : nullptr;
    // With no bypass for the algorithm the button is bound to null, so it does not go on driving a
    // parameter of the previous algorithm's group.
    GetStateButton().Bind(group ? group->GetParam(id) : nullptr);
}

void AvocetUnitEnginePage::FollowEditorWithBypass()
{
    ParamButton& bypass = GetStateButton();
    // No parent means the button was not created on this page, so there is nothing to show or to
    // hand to the editor.
    if (bypass.GetParent() == nullptr)
        return;
    bypass.SetVisible(BypassIdOf(GetEngine(), m_algorithm) != 0);
    BindBypass();
    if (AlgoBall* editor = GetEditor()) {
        // These pointers belong to the editor object, so they have to be handed over again after
        // every swap.
        editor->SetEnginePanel(&bypass);
        editor->SetFaderButton(&GetButton());
    }
}

bool AvocetUnitEnginePage::CreateTabMeter(uint8_t module, uint8_t meterId, UiColor color)
{
    return CreateTabLamp(GetMeter(), module, meterId, color);
}

bool AvocetUnitEnginePage::CreateTabLamp(MeterStrip& lamp, uint8_t module, uint8_t meterId, UiColor color)
{
    // The lamp takes the tab's width less 41, so a tab 120 wide gets a lamp of 79.
    const bool ok = lamp.Create(m_device, MeterStrip::TYPE_LAMP, module, meterId, "", TAB_METER_X, TAB_METER_Y,
                                Tab().Width() - TAB_METER_MARGIN, TAB_METER_HEIGHT, &Tab());
    lamp.SetLamp(color, MeterStrip::NO_LAMP_INDEX);
    return ok;
}

bool AvocetUnitEnginePage::ShowAlgorithm(int32_t type)
{
    if (type == m_algorithm)
        return false;
    // The new number is stored first because the steps below read it. The side panel comes last so
    // that a reset button made on the way gets its light, colours and lock state at once.
    m_algorithm = type;
    SetEditor(MakeEditor(type));
    UpdateLogTab();
    UpdateResetButton();
    FollowEditorWithBypass();
    OnEditorChanged();
    UpdateSidePanel();
    return true;
}

void AvocetUnitEnginePage::UpdateLogTab()
{
    if (!m_log || m_layout.logAlgorithm == 0)
        return;
    // Algorithm 0 has the edit page brought forward before the tab is hidden, so the view is not
    // left on a log that has lost its tab.
    if (m_algorithm == 0)
        GetEditPage().ShowEditPage();
    m_log->Tab().SetVisible(m_algorithm == m_layout.logAlgorithm);
}

void AvocetUnitEnginePage::UpdateResetButton()
{
    const int32_t engine = GetEngine();
    // The engine test also protects resetIds, which has two entries. On other engines or
    // algorithms an existing button is deleted.
    if (m_algorithm != m_layout.resetAlgorithm || engine < 0 || engine > 1) {
        m_reset.reset();
        return;
    }
    if (m_reset || !m_device)
        return;
    ParamGroupBase* group = m_device->GetParamGroup(AvocetParamGroupEngGeneral::TypeOf(engine),
                                                    static_cast<uint8_t>(m_layout.resetAlgorithm));
    Param* param = group ? group->GetParam(m_layout.resetIds[engine]) : nullptr;
    // The button is held locally and stored only once Create succeeds, so m_reset is either null
    // or a finished button. After a failure it stays null, and a later switch to this algorithm
    // tries again.
    auto button = std::make_unique<ParamLEDButton>();
    if (!button->Create(RESET_LED, param, RESET_BUTTON_X, RESET_BUTTON_Y, m_layout.resetButtonStyle,
                        &GetEditPage().GetSidePanel()))
        return;
    button->SetColors(UiTheme::NO_COLOR, THEME_AMBER);
    m_reset = std::move(button);
}

void AvocetUnitEnginePage::SetPanelAllowed(bool allowed)
{
    if (allowed == m_panelAllowed)
        return;
    m_panelAllowed = allowed;
    UpdateSidePanel();
}

bool AvocetUnitEnginePage::UpdateSidePanel()
{
    const bool cover = SystemValue(m_layout.remoteLock) != 0 && m_panelAllowed && !ShowsOtherPage();
    // Taken before the cover is moved; afterwards IsCovered would already agree with the wanted
    // state and no change would be reported.
    const bool changed = cover != IsCovered();
    if (cover && !IsCovered())
        AddChild(&m_cover);
    else if (!cover && IsCovered())
        m_cover.Detach();
    // Runs even when the cover stays as it was, since the reset state can change on its own.
    UpdateStateButton();
    return changed;
}

void AvocetUnitEnginePage::UpdateStateButton()
{
    if (!m_device)
        return;
    const bool locked = SystemValue(m_layout.remoteLock) != 0;
    // A unit without a reset state passes 0, so no engine is lit and only the lock affects the
    // look.
    const StateLook look = LookOf(m_layout.resetting > 0 ? SystemValue(m_layout.resetting) : 0, locked, GetEngine());
    if (m_reset) {
        m_reset->SetLed(look.led);
        m_reset->SetColors(look.amberBoth ? THEME_AMBER : UiTheme::NO_COLOR, THEME_AMBER);
        m_reset->SetDefaultColor(look.colorIndex);
        m_reset->SetInactive(!look.active);
    }
    // The bypass button follows the remote lock alone.
    ParamButton& bypass = GetStateButton();
    if (bypass.GetParent() != nullptr) {
        bypass.SetDefaultColor(locked ? 4 : 3);
        bypass.SetInactive(locked);
    }
}

bool AvocetUnitEnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // When the page becomes active, the bypass is bound again and the cover checked. There is no
    // return here, so the message still reaches the base class below.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && m_layout.bypassAlgorithms != 0) {
        if (GetStateButton().GetParent() != nullptr && GetEditor())
            BindBypass();
        UpdateSidePanel();
    }
    if ((code == NOTIFY_PARAM_CHANGED && sender == this) || (code == NOTIFY_SUBPAGE_CHANGED && sender == &GetEditPage())) {
        UpdateSidePanel();
        return true;
    }
    // The fader button switches the editor into or out of choosing its faders.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == FADER_BUTTON_ID && sender == &GetButton()) {
        // Selected means the editor is already choosing faders, so the inverse of the button's
        // state is passed. The message counts as handled even without an editor.
        if (AlgoBall* editor = GetEditor())
            editor->SetFaderMode(!GetButton().IsSelected());
        return true;
    }
    return AvocetEnginePage::Notify(code, sender, argument);
}
