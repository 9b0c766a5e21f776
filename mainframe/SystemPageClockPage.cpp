/*
 * Lays out the clock page from compile-time tables chosen by device edition, then keeps its
 * widgets in step with the frame's parameters. Notify is the hub: showing the page starts polling
 * and runs all the updates, while a parameter change runs just those that depend on its sender.
 * UpdateClockStatus and UpdatePowerStatus each reduce raw values to a State and a lamp colour, and
 * UpdateTabColor merges the two states, so it has to run after them. Widgets that an edition lacks
 * are null pointers, which the update methods test for.
 */
#include "mainframe/SystemPageClockPage.h"

#include "device/DeviceType.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"

namespace {

using ClockPage = SystemPage::MainPage::ClockPage;

constexpr uint8_t SYSTEM = 6;
constexpr uint8_t GENERAL = 0;
constexpr uint8_t DSP_SLOT = 11;
// A parameter group indexed by algorithm number: the entry for an algorithm is its load at double
// rate. UpdateRateButtons adds these up.
constexpr uint8_t DOUBLE_RATE_LOADS = 121;
constexpr int32_t CLOCK_MODE = 33, CLOCK_MASTER = 34, INTERNAL_RATE = 35, LOCKED_RATE = 36, DETECTED_RATE = 37;
constexpr int32_t CLOCK_FALLBACK = 47, POWER_STATUS = 48, DISPLAY_POWER = 49;
constexpr int32_t CARD_TYPE = 0;
constexpr int32_t ENGINE_ALGORITHM = 32;
constexpr int32_t LAST_ALGORITHM = 49;
constexpr int32_t CLOCK_POLL_GROUP = 0;
constexpr int32_t LOCKED_SYNCING = 6;   // the rate a Pergola card reports while it follows its input
constexpr int32_t POWER_OK = 1, POWER_ERROR = 2;
constexpr int32_t DISPLAY_OFF = 0, DISPLAY_AS_WARNING = 1;

// Gives a place the system group address that the clock and power parameters share.
constexpr PagePlace Sys(PagePlace place)
{
    return place.Group(SYSTEM, GENERAL);
}

// Condor editions: the rate buttons, master and internal rate.
constexpr PagePlace kCondorSettings[] = {
    Button({10, 45}, ClockPage::ID_NORMAL_RATE, "Normal\nRate", SKIN_LARGE),
    Button({100, 45}, ClockPage::ID_DOUBLE_RATE, "Double\nRate", SKIN_LARGE),
    Sys(Field({10, 145, 120}, CLOCK_MASTER)).Id(ClockPage::ID_MASTER),
    Sys(Field({140, 145, 120}, INTERNAL_RATE)).Id(ClockPage::ID_INTERNAL_RATE),
};
// Kite and Merlin of both generations: no rate buttons, a fallback.
constexpr PagePlace kKiteSettings[] = {
    Sys(Field({10, 35, 120}, CLOCK_MASTER)).Id(ClockPage::ID_MASTER),
    Sys(Field({10, 95, 120}, INTERNAL_RATE)).Id(ClockPage::ID_INTERNAL_RATE),
    Sys(Field({140, 35, 120}, CLOCK_FALLBACK)).Id(ClockPage::ID_FALLBACK),
};
constexpr PagePlace kStatus[] = {
    Sys(Lamp({10, 35, 120}, LOCKED_RATE)).Id(ClockPage::ID_LOCKED_LAMP),
    Sys(Display({140, 35, 120}, DETECTED_RATE)).Id(ClockPage::ID_DETECTED_RATE),
};
constexpr PagePlace kPower[] = {
    Sys(Field({10, 35, 160}, DISPLAY_POWER)).Id(ClockPage::ID_POWER_DISPLAY),
    Sys(Lamp({180, 35, 120}, POWER_STATUS)).Id(ClockPage::ID_POWER_LAMP),
};
// Checks the tables at compile time, so a bad place stops the build instead of showing up on a
// frame.
static_assert(CheckPagePlaces(kCondorSettings) && CheckPagePlaces(kKiteSettings) && CheckPagePlaces(kStatus)
              && CheckPagePlaces(kPower));

constexpr PagePanel kCondorPanels[] = {
    {{10, 10, 0, 240}, "Clock Settings", kCondorSettings},
    {{10, 250, 0, 0}, "Clock Status", kStatus},
};
constexpr PagePanel kKitePanels[] = {
    {{10, 10, 0, 240}, "Clock Settings", kKiteSettings},
    {{10, 250, 0, 0}, "Clock Status", kStatus},
};
// Reuses the Kite settings and the common status places with different panel rectangles, which
// makes room for the power panel.
constexpr PagePanel kKiteGen2Panels[] = {
    {{10, 10, 0, 165}, "Clock Settings", kKiteSettings},
    {{10, 170, 0, 100}, "Clock Status", kStatus},
    {{10, 270, 0, 0}, "Power Status", kPower},
};

// Puts the warning over the spot of the double-rate button at 100, 45; UpdateRateButtons shows one
// or the other.
constexpr int32_t WARNING_X = 110, WARNING_Y = 45, WARNING_MARGIN = 120, WARNING_HEIGHT = 70;

}  // namespace

ClockPage::ClockPage() = default;

// The body runs before members and base are destroyed, so the link to the frame's parameter is cut
// while the page is still whole.
ClockPage::~ClockPage()
{
    m_modeLink.Unbind();
}

CondorBall* ClockPage::Frame()
{
    return dynamic_cast<CondorBall*>(FindDeviceBall(this));
}

// Reads one parameter, or 0 when the page has no CondorBall above it. Callers cannot tell that
// from a real 0, which they take as internal master, no lock or display off, depending on the
// parameter.
int32_t ClockPage::Value(uint8_t type, uint8_t group, int32_t id)
{
    CondorBall* frame = Frame();
    return frame ? frame->GetParamValue(type, group, id) : 0;
}

int32_t ClockPage::DeviceType()
{
    CondorBall* frame = Frame();
    return frame ? frame->GetDeviceType() : DEVICE_UNKNOWN;
}

// A range test: it depends on the device type constants for the Kite and Merlin editions lying
// together between these two.
bool ClockPage::IsKiteOrMerlinEdition()
{
    const int32_t type = DeviceType();
    return type >= DEVICE_KITE && type <= DEVICE_MERLIN_GEN2;
}

UiColor ClockPage::NormalLampColor() const
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(COLOR_INSET) : 0;
}

// Null when the edition has no such place, or when the widget there is not a ParamField.
ParamField* ClockPage::Place(int32_t id)
{
    return dynamic_cast<ParamField*>(FindPlace(this, id));
}

bool ClockPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                           UiBall* parent)
{
    bool ok = AddPage(id, "Clock", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    const int32_t type = DeviceType();
    const bool stateTab = type == DEVICE_KITE_GEN2 || type == DEVICE_MERLIN_GEN2;
    // This layout also carries the power status, hence the wider name.
    if (stateTab)
        Tab().SetText("State", true);
    std::span<const PagePanel> panels = kCondorPanels;
    if (stateTab)
        panels = kKiteGen2Panels;
    else if (IsKiteOrMerlinEdition())
        panels = kKitePanels;
    PanelBall* settings = nullptr;
    for (const PagePanel& panel : panels) {
        PanelBall* made = nullptr;
        // BuildPanel stands left of && so that later panels are still built after a failure.
        ok = BuildPanel(this, nullptr, panel, &made) && ok;
        // Keeps the first panel made, the settings panel in each table, as parent for the warning
        // text.
        if (!settings)
            settings = made;
    }
    m_normal = dynamic_cast<ButtonBall*>(FindPlace(this, ID_NORMAL_RATE));
    m_double = dynamic_cast<ButtonBall*>(FindPlace(this, ID_DOUBLE_RATE));
    m_lockedLamp = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_LOCKED_LAMP));
    m_powerLamp = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_POWER_LAMP));
    // The rate buttons are in the Condor table alone, so other editions skip the warning and the
    // link to the clock mode.
    if (m_normal && settings) {
        UiTheme* theme = UiTheme::Current();
        ok = m_warning.CreateText(WARNING_X, WARNING_Y, settings->Width() - WARNING_MARGIN, WARNING_HEIGHT,
                                  "Current scene will not fit in double rate mode",
                                  theme ? theme->GetFont(UiTheme::FONT_BUTTON) : nullptr, TEXT_LEFT_LINE,
                                  COLOR_TEXT, settings) && ok;
        m_warning.SetVisible(false);
        CondorBall* frame = Frame();
        ParamGroupBase* general = frame ? frame->GetParamGroup(SYSTEM, GENERAL) : nullptr;
        // With the normal-rate button as owner, Notify recognises a change of the clock mode by
        // that button being the sender.
        m_modeLink.SetOwner(m_normal);
        m_modeLink.Bind(general ? general->GetParam(CLOCK_MODE) : nullptr);
    }
    if (!ok)
        SysLog::Write("ERROR: ClockPage::CreatePage(): the page could not be made");
    return ok;
}

// Adds the double-rate load of the algorithm in each engine and compares the sum with
// DOUBLE_RATE_BUDGET. Loads of 2 and 2 make 4 and still fit; 2 and 3 make 5, so the button gives
// way to the warning.
void ClockPage::UpdateRateButtons()
{
    CondorBall* frame = Frame();
    if (!frame || IsKiteOrMerlinEdition() || !m_normal || !m_double)
        return;
    int32_t sum = 0;
    // Engines count from 1, and the engine number is itself the type part of the parameter
    // address.
    for (int32_t e = 1; e <= frame->GetEngineCount(); ++e) {
        // The narrowing to 16 signed bits turns 65535 into -1, which the range test then leaves
        // out of the sum.
        const int32_t algorithm = static_cast<int16_t>(Value(static_cast<uint8_t>(e), GENERAL, ENGINE_ALGORITHM));
        if (algorithm >= 0 && algorithm <= LAST_ALGORITHM)
            sum += Value(SYSTEM, DOUBLE_RATE_LOADS, algorithm);
    }
    const bool fits = sum <= DOUBLE_RATE_BUDGET;
    m_double->SetVisible(fits);
    m_warning.SetVisible(!fits);
    // The highlight follows the frame's mode, not the fit; a mode other than 0 or 1 selects
    // neither button.
    const int32_t mode = Value(SYSTEM, GENERAL, CLOCK_MODE);
    m_normal->SetSelected(mode == 0);
    m_double->SetSelected(mode == 1);
}

void ClockPage::UpdateMasterFields()
{
    ParamField* master = Place(ID_MASTER);
    ParamField* internal = Place(ID_INTERNAL_RATE);
    ParamField* detected = Place(ID_DETECTED_RATE);
    ParamField* fallback = Place(ID_FALLBACK);
    // With this card in the DSP slot the frame does not choose its own clock, so both rates are
    // hidden and the master and fallback fields are locked against editing and dragging.
    if (Value(SYSTEM, DSP_SLOT, CARD_TYPE) == PERGOLA_CARD) {
        if (internal)
            internal->SetVisible(false);
        if (detected)
            detected->SetVisible(false);
        for (ParamField* field : {master, fallback}) {
            if (field) {
                field->SetDisabled(true);
                field->SetDragHandle(false);
            }
        }
        return;
    }
    // Master 0 is the internal clock: the rate is then a setting, otherwise a measurement, and
    // just the matching field is shown.
    const bool internalMaster = Value(SYSTEM, GENERAL, CLOCK_MASTER) == 0;
    if (internal)
        internal->SetVisible(internalMaster);
    if (detected)
        detected->SetVisible(!internalMaster);
}

// Derives the lamp colour and m_clockState. The warning cases are tested first, so a locked rate
// of 0 is an error just when no fallback is set: 0 with fallback 1 gives amber, 0 with fallback 0
// gives red on a Condor. A Kite or Merlin on its internal clock warns whatever the locked rate.
void ClockPage::UpdateClockStatus()
{
    const int32_t locked = Value(SYSTEM, GENERAL, LOCKED_RATE);
    const int32_t fallback = Value(SYSTEM, GENERAL, CLOCK_FALLBACK);
    UiColor color = NormalLampColor();
    m_clockState = STATE_OK;
    if (locked == LOCKED_SYNCING || (locked == 0 && fallback != 0)
        || (IsKiteOrMerlinEdition() && Value(SYSTEM, GENERAL, CLOCK_MASTER) == 0)) {
        color = LAMP_WARNING;
        m_clockState = STATE_WARNING;
    } else if (locked == 0) {
        color = LAMP_ERROR;
        m_clockState = STATE_ERROR;
    }
    if (m_lockedLamp)
        m_lockedLamp->SetIndicatorColor(color);
}

// Derives m_powerState from the reported status and the display setting. Status 2 with display 1
// gives a warning; with display 2 it gives an error.
void ClockPage::UpdatePowerStatus()
{
    const int32_t power = Value(SYSTEM, GENERAL, POWER_STATUS);
    const int32_t display = Value(SYSTEM, GENERAL, DISPLAY_POWER);
    // Switching the display off hides the lamp and counts as OK, so a power fault no longer
    // colours the tab.
    if (display == DISPLAY_OFF) {
        if (m_powerLamp)
            m_powerLamp->SetVisible(false);
        m_powerState = STATE_OK;
        UpdateClockStatus();
        return;
    }
    if (m_powerLamp)
        m_powerLamp->SetVisible(true);
    UiColor color = LAMP_WARNING;
    if (power == POWER_ERROR) {
        const bool asWarning = display == DISPLAY_AS_WARNING;
        color = asWarning ? LAMP_WARNING : LAMP_ERROR;
        m_powerState = asWarning ? STATE_WARNING : STATE_ERROR;
    } else if (power == POWER_OK) {
        color = NormalLampColor();
        m_powerState = STATE_OK;
    } else {
        // Any other status leaves the lamp amber, but STATE_NONE keeps the tab's colour out of it.
        m_powerState = STATE_NONE;
    }
    if (m_powerLamp)
        m_powerLamp->SetIndicatorColor(color);
    if (power == POWER_OK)
        UpdateClockStatus();
}

// The worse of the two states wins; STATE_NONE and STATE_OK both count as normal.
void ClockPage::UpdateTabColor()
{
    TabState tab = TAB_NORMAL;
    if (m_clockState == STATE_ERROR || m_powerState == STATE_ERROR)
        tab = TAB_ERROR;
    else if (m_clockState == STATE_WARNING || m_powerState == STATE_WARNING)
        tab = TAB_WARNING;
    SystemPage::SetTabState(*this, tab);
}

bool ClockPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE: {
        SyncTask* task = Frame() ? Frame()->GetFrameTask() : nullptr;
        if (argument) {
            // m_polling pairs each start with one stop: repeated show notifications do not ask
            // again, and hiding a page that never started sends nothing.
            if (!m_polling && task) {
                task->RequestPolling(CLOCK_POLL_GROUP, true);
                m_polling = true;
            }
            UpdateRateButtons();
            UpdateMasterFields();
            UpdateClockStatus();
            UpdatePowerStatus();
            UpdateTabColor();
        } else if (m_polling) {
            if (task)
                task->RequestPolling(CLOCK_POLL_GROUP, false);
            m_polling = false;
        }
        break;
    }
    case NOTIFY_ACTIVATED:
        if (sender && (sender == m_normal || sender == m_double)) {
            // Just sends the new mode. The highlight moves in UpdateRateButtons, when the
            // parameter change comes back.
            if (CondorBall* frame = Frame())
                frame->ChangeParamValue(SYSTEM, GENERAL, CLOCK_MODE, sender == m_double ? 1 : 0);
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        // The test of sender matters because m_normal, the lamps and the places can be null, and a
        // null sender would otherwise match them.
        if (sender && sender == m_normal) {
            UpdateRateButtons();
        } else if (sender && sender == Place(ID_MASTER)) {
            UpdateMasterFields();
        } else if (sender && (sender == m_lockedLamp || sender == Place(ID_FALLBACK))) {
            UpdateClockStatus();
            UpdateTabColor();
        } else if (sender && (sender == m_powerLamp || sender == Place(ID_POWER_DISPLAY))) {
            UpdatePowerStatus();
            UpdateTabColor();
        }
        return true;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
