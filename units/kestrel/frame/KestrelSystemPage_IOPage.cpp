// The Kestrel's "I/O" page: the AES board's "Clock" page or the SDI page, and the MADI page.
#include "units/kestrel/frame/KestrelSystemPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/avocet/AvocetIoControls.h"
#include "device/avocet/AvocetStatusLamps.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelParamGroupSysGlobal.h"
#include "units/kestrel/SpeakerConfigName.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr uint8_t ROUTER_TYPE = 2, ROUTER_GROUP = 0;
constexpr uint8_t OUT_TYPE = 4, OUT_GROUP = 0;
constexpr int32_t P_BOARD = 10012;
constexpr int32_t P_SOFTWARE = 10004;
// The comparison in AESPage::CreatePage is strict: 0x010100 itself still leaves pairs 5 to 8 grey,
// while 0x010101 lights them on board 1.
constexpr int32_t SIXTEEN_AES_SOFTWARE = 0x010100;   // software above this one runs 16 AES channels
constexpr int32_t P_BYPASS = 191;
constexpr int32_t P_DOMAIN = 192;       // AES: 1 the 96 kHz domain; SDI: the bypass option
constexpr int32_t P_CLOCK_MASTER = 193;
constexpr int32_t P_ADVANCED = 199;     // SDI: the advanced mode
constexpr int32_t P_LOCK = 10087;
// On the AES board the eight pairs take 10090 to 10097, right up to P_TOS. On the SDI board 10090
// is the format and the four groups follow at 10091 to 10094.
constexpr int32_t P_INPUT_FIRST = 10090;   // AES pairs 1/2.. or the SDI format and groups
constexpr int32_t P_TOS = 10098;
constexpr int32_t P_MADI = 10099;
constexpr int32_t P_MADI_PRESENT = 10106, P_MADI_AVAILABLE = 10107;
constexpr int32_t P_MADI_CHANNEL = 331;      // router: the MADI routing channel edited
constexpr int32_t P_MADI_INPUT_FIRST = 332;  // router: the MADI input of routing channel 0..23
constexpr int32_t SET_FORMAT[KestrelSystemPage::SETS] = {695, 997, 1299};   // output: each set's format
// The largest format of each set that runs in the 96 kHz domain ("5 Ch, 2 Subs", "Stereo, No Sub").
constexpr int32_t HIGH_RATE_LIMIT[KestrelSystemPage::SETS] = {5, 1, 1};

constexpr UiColor GREY = 0x666666;
constexpr UiColor YELLOW = 0x00D2FA;
constexpr int32_t PLAIN_OPACITY = 255;

// FindPlace looks controls up by these ids, so they must stay distinct within a page. The advanced
// fields take 110 to 113 and the 24 MADI input fields 130 to 153.
enum : int32_t { ID_LOCK = 105, ID_ADVANCED_FIRST = 110, ID_MADI_CHANNEL = 120, ID_MADI_AVAILABLE = 121,
                 ID_MADI_INPUT_FIRST = 130 };

// ---- the AES page ----

constexpr PagePlace kClockStatus[] = {
    Lamp({10, 35, 105}, P_LOCK).Id(ID_LOCK),
    Display({135, 35, 105}, 10086),   // "Sample Rate"
    Text({7, 100, 120, 20}, "Input State").Font(UiTheme::FONT_BOLD_16),
    Text({18, 130, 40, 16}, "AES"),
    Text({324, 130, 40, 16}, "TOS"),
    Text({367, 130, 50, 16}, "MADI"),
};
static_assert(CheckPagePlaces(kClockStatus));

constexpr PagePlace kClockSetup[] = {
    Field({10, 35, 120}, P_CLOCK_MASTER),
    Field({140, 35, 120}, 194),   // "Internal Rate"
    Field({10, 95, 120}, 195),    // "Sync Source"
    Field({140, 95, 120}, 198),   // "Ext.Clk. Accept Rate"
    Field({270, 95, 125}, 196),   // "Clock Freewheeling"
    Button({270, 35}, KestrelSystemPage::IOPage::AESPage::ID_LOW_RATES, "44.1-48"),
    Button({330, 35}, KestrelSystemPage::IOPage::AESPage::ID_HIGH_RATES, "44.1-96"),
};
static_assert(CheckPagePlaces(kClockSetup));

// The input lights: text box, light and meter of the AES pairs (k steps of 38), TOS and MADI.
constexpr int32_t PAIR_STEP = 38, PAIR_TEXT_Y = 148, PAIR_TEXT_W = 50, PAIR_TEXT_H = 20;
// Each light sits 22 to the right of its text box, for TOS (312 and 334) and MADI (357 and 379) as
// well. The last pair's light starts at 288 and ends at 308, just short of the TOS text.
constexpr int32_t LIGHT_OFFSET = 22, LIGHT_Y = 174, LIGHT_W = 20, LIGHT_H = 10;
// The meter numbers run on without a gap: 7 to 14 for the pairs, then 15 and 16.
constexpr uint8_t INPUT_MODULE = 1, PAIR_METER_FIRST = 7, TOS_METER = 15, MADI_METER = 16;
constexpr int32_t TOS_TEXT_X = 312, TOS_LIGHT_X = 334, MADI_TEXT_X = 357, MADI_LIGHT_X = 379;
constexpr int PAIRS_WITHOUT_SIXTEEN = 4;

// ---- the SDI page ----

constexpr PagePlace kSdi[] = {
    Lamp({10, 35, 105}, P_LOCK).Id(ID_LOCK),
    Display({125, 35, 175}, P_INPUT_FIRST),   // "Format"
    Field({10, 95, 105}, 195),                // "Audio Groups"
    Text({130, 101, 120, 16}, "Available Groups").Font(UiTheme::FONT_PLAIN_11),
};
static_assert(CheckPagePlaces(kSdi));

// The id offsets 0 to 3 become the indices of m_fields, so they need to stay consecutive.
constexpr PagePlace kAdvancedSdi[] = {
    Field({10, 35, 105}, 194).Id(ID_ADVANCED_FIRST),       // "Clock Mode HD/3G"
    Field({125, 35, 105}, 196).Id(ID_ADVANCED_FIRST + 1),  // "Audio Out Groups"
    Field({240, 35, 105}, 198).Id(ID_ADVANCED_FIRST + 2),  // "Rate Detect Mode"
    Field({10, 95, 105}, 197).Id(ID_ADVANCED_FIRST + 3),   // "Stream 3G LevelB"
};
static_assert(CheckPagePlaces(kAdvancedSdi));

constexpr int32_t GROUP_STEP = 45, GROUP_TEXT_X = 130, GROUP_TEXT_Y = 125, GROUP_TEXT_W = 95, GROUP_TEXT_H = 30;
constexpr int32_t GROUP_LIGHT_X = 150, GROUP_LIGHT_Y = 136;
// These numbers, 8 to 11, overlap the AES pair meters of the same module. The two uses do not
// meet, because IOPage makes either the AES or the SDI page.
constexpr uint8_t GROUP_METER_FIRST = 8;
constexpr int32_t BYPASS_X = 125, ADVANCED_X = 355, SDI_BUTTONS_Y = 95;

constexpr const char* kAdvancedOffQuestion =
    "Turning advanced off will reset\nthe parameters to default values.\n\nDo you wish to turn advanced off?";

// ---- the MADI page ----

constexpr int32_t INPUT_FIELD_X = 117, MADI_FIELD_Y = 35, MADI_FIELD_W = 100;
// BuildPanel is given the router group for this panel, so the display of available channels has to
// name the system group itself.
constexpr PagePlace kMadi[] = {
    Field({7, MADI_FIELD_Y, MADI_FIELD_W}, P_MADI_CHANNEL).Id(ID_MADI_CHANNEL),
    Display({227, MADI_FIELD_Y, 200}, P_MADI_AVAILABLE).Group(SYSTEM_TYPE, SYSTEM_GROUP).Id(ID_MADI_AVAILABLE),
};
static_assert(CheckPagePlaces(kMadi));

constexpr int32_t GRID_X = 7, GRID_Y = 123, GRID_W = 230, GRID_H = 246;
// Three columns of eight rows hold the 24 cells. The last column ends at 157 + 64 = 221 and the
// last row at 7 + 7 * 29 + 24 = 234, both inside the 230 by 246 grid. More cells would need
// another entry in CELL_X or more rows.
constexpr int32_t CELL_W = 64, CELL_H = 24, CELL_X[] = {7, 82, 157}, CELL_Y = 7, CELL_STEP = 29, CELL_ROWS = 8;
constexpr int32_t CELL_NAME_X = 12, CELL_VALUE_X = 32, CELL_TEXT_Y = 4, CELL_TEXT_W = 20, CELL_TEXT_H = 14;
constexpr int32_t MADI_LIGHT_IN_FIELD_X = 183, MADI_LIGHT_IN_FIELD_Y = 7, MADI_LIGHT_SIZE = 10;
constexpr int MADI_FADERS = 6;
constexpr int CHANNEL_FADER = 0, INPUT_FADER = 1, FOLLOWING_FADER = 5;

UiColor IdleColor()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(COLOR_INSET) : 0;
}

UiColor ThemeColor(int32_t role)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(role) : 0;
}

Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

// A missing device reads as 0, which callers cannot tell from a real 0. For the board word, 0
// selects the SDI page.
int32_t SystemWord(DeviceBaseBall* device, int32_t id)
{
    return device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
}

Param* ParamOf(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    ParamGroupBase* g = device ? device->GetParamGroup(type, group) : nullptr;
    return g ? g->GetParam(id) : nullptr;
}

// Meant for the AES page: on the SDI board the same word holds the bypass option instead.
bool IsHighRate(DeviceBaseBall* device)
{
    return SystemWord(device, P_DOMAIN) != 0;
}

// Amber is given as an explicit colour, while the plain look goes back to a theme colour index, so
// both branches must set the index.
void ColorButton(ButtonBall& button, bool amber)
{
    if (amber)
        button.SetColor(AvocetTabbedPage::EXPLICIT_COLOR, AvocetStatusLamps::AMBER, PLAIN_OPACITY);
    else
        button.SetColor(COLOR_FACE, UiTheme::NO_COLOR, PLAIN_OPACITY);
}

}  // namespace

// ---- the AES page ----

KestrelSystemPage::IOPage::AESPage::AESPage()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

KestrelSystemPage::IOPage::AESPage::~AESPage()
{
    // Links and dialog let go of the page here, before its members are destroyed.
    for (ParamLink& link : m_links)
        link.Unbind();
    m_dialog.Detach();
}

// Builds the two panels first, then places the input texts and lights by hand in the upper one,
// and binds the links last. Failures are collected in ok and do not stop the rest.
bool KestrelSystemPage::IOPage::AESPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                    UiBall* parent)
{
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = AddPage(id, "Clock", tabX, tabY, TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const int32_t w = Width() - 7;
    PanelBall* upper = nullptr;
    ok = BuildPanel(this, system, PagePanel{{7, 7, w, 205}, "Clock Status", kClockStatus}, &upper) && ok;
    // The panel takes the height left below 210, but at least 1: a page 205 high would otherwise
    // give -5.
    ok = BuildPanel(this, system, PagePanel{{7, 210, w, std::max(1, Height() - 210)}, "Master Clock and AES Setup",
                                            kClockSetup})
         && ok;
    m_lock = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_LOCK));
    m_low = dynamic_cast<ButtonBall*>(FindPlace(this, ID_LOW_RATES));
    m_high = dynamic_cast<ButtonBall*>(FindPlace(this, ID_HIGH_RATES));

    // If the upper panel could not be made, the page itself becomes the parent, so the texts and
    // lights still have one.
    UiBall* holder = upper ? static_cast<UiBall*>(upper) : this;
    Font* font = ThemeFont(UiTheme::FONT_BUTTON);
    // Both conditions are needed: the board word must be exactly 1 and the software newer than the
    // limit. Another non-zero board also gets this page, but with four active pairs.
    const bool sixteen = SystemWord(m_device, P_BOARD) == 1 && SystemWord(m_device, P_SOFTWARE) > SIXTEEN_AES_SOFTWARE;
    const bool madi = KestrelParamGroupSysGlobal::IsMadiAvailable(m_device);
    for (int k = 0; k < PAIRS; ++k) {
        char text[16];
        // Pair 0 reads "1/2" and pair 7 reads "15/16".
        std::snprintf(text, sizeof text, "%d/%d", 2 * k + 1, 2 * k + 2);
        const auto at = static_cast<size_t>(k);
        ok = m_pairTexts[at].CreateText(PAIR_STEP * k, PAIR_TEXT_Y, PAIR_TEXT_W, PAIR_TEXT_H, text, font,
                                        TEXT_CENTRED_LINE, COLOR_TEXT, holder)
             && ok;
        ok = m_lights[at].Create(m_device, MeterStrip::TYPE_LED_STATES, INPUT_MODULE,
                                 static_cast<uint8_t>(PAIR_METER_FIRST + k), nullptr, PAIR_STEP * k + LIGHT_OFFSET,
                                 LIGHT_Y, LIGHT_W, LIGHT_H, holder)
             && ok;
        // With eight channels the pairs 9/10 to 15/16 are still created, but greyed and with their
        // bars off, so the layout and the arrays are the same for both variants.
        if (!sixteen && k >= PAIRS_WITHOUT_SIXTEEN) {
            m_pairTexts[at].SetColor(GREY);
            m_lights[at].SetBarOn(false);
        }
    }
    ok = m_tosText.CreateText(TOS_TEXT_X, PAIR_TEXT_Y, PAIR_TEXT_W, PAIR_TEXT_H, "1/2", font, TEXT_CENTRED_LINE,
                              COLOR_TEXT, holder)
         && ok;
    ok = m_lights[PAIRS].Create(m_device, MeterStrip::TYPE_LED_STATES, INPUT_MODULE, TOS_METER, nullptr, TOS_LIGHT_X,
                                LIGHT_Y, LIGHT_W, LIGHT_H, holder)
         && ok;
    ok = m_madiText.CreateText(MADI_TEXT_X, PAIR_TEXT_Y, PAIR_TEXT_W, PAIR_TEXT_H, "1-64", font, TEXT_CENTRED_LINE,
                               COLOR_TEXT, holder)
         && ok;
    ok = m_lights[PAIRS + 1].Create(m_device, MeterStrip::TYPE_LED_STATES, INPUT_MODULE, MADI_METER, nullptr,
                                    MADI_LIGHT_X, LIGHT_Y, LIGHT_W, LIGHT_H, holder)
         && ok;
    if (!madi) {
        m_madiText.SetColor(GREY);
        m_lights[PAIRS + 1].SetBarOn(false);
    }
    // The size must match m_links: eight pairs at indices 0 to 7 and the seven entries of rest
    // from index 8 on, fifteen in all. A further parameter means raising both sizes. The order is
    // free, because Notify treats all these links alike.
    int32_t linked[PAIRS + 7] = {};
    for (int k = 0; k < PAIRS; ++k)
        linked[k] = P_INPUT_FIRST + k;
    const int32_t rest[] = {P_TOS, P_MADI, P_MADI_PRESENT, P_MADI_AVAILABLE, P_LOCK, P_CLOCK_MASTER, P_DOMAIN};
    std::copy(std::begin(rest), std::end(rest), linked + PAIRS);
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, linked[i]));
    if (!ok)
        SysLog::Write("ERROR: KestrelSystemPage::IOPage::AESPage::CreatePage(): the page could not be made");
    return ok;
}

// Compares each set's format with its limit of 5, 1 and 1 and adds a line for each one above it.
// Formats 5, 2 and 1 give a single line, for set 2, under the heading; 5, 1 and 1 give an empty
// string, which Notify takes as permission to switch.
std::string KestrelSystemPage::IOPage::AESPage::HighRateRefusal(int32_t set1, int32_t set2, int32_t set3)
{
    const int32_t formats[SETS] = {set1, set2, set3};
    std::string reasons;
    for (int s = 0; s < SETS; ++s) {
        if (formats[s] <= HIGH_RATE_LIMIT[s])
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "Speaker Set %d is %s\n", s + 1, SpeakerConfigName(formats[s]));
        reasons += line;
    }
    return reasons.empty() ? reasons : "96 kHz is not available when\n\n" + reasons;
}

void KestrelSystemPage::IOPage::AESPage::UpdateLockIndicator()
{
    const bool blocked = AvocetClockStatusPage::IsLinkBlocked(m_device);
    // The Kestrel's lamp has no clock-master rule: its internal clock shows green when locked.
    if (m_lock)
        m_lock->SetIndicatorColor(AvocetIoControls::InputLamp(AvocetIoControls::BOARD_AES, SystemWord(m_device, P_LOCK),
                                                              SystemWord(m_device, P_BYPASS), 0, blocked, IdleColor()));
    // The MADI text is refreshed together with the lamp, because the present and available counts
    // are among the links that lead here.
    m_madiText.SetText(
        AvocetIoControls::MadiRangeText(SystemWord(m_device, P_MADI_PRESENT), SystemWord(m_device, P_MADI_AVAILABLE))
            .c_str(),
        true);
    if (m_lock)
        m_lock->Invalidate();
}

// The selection follows the domain word read from the device, not the button pressed, so exactly
// one of the two shows as selected when both exist.
void KestrelSystemPage::IOPage::AESPage::UpdateRateButtons()
{
    const bool high = IsHighRate(m_device);
    if (m_low)
        m_low->SetSelected(!high);
    if (m_high)
        m_high->SetSelected(high);
}

bool KestrelSystemPage::IOPage::AESPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The argument is not looked at: a change on any of the fifteen links refreshes both the lamp
    // and the rate buttons. The call then goes on to the base class.
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || (code == NOTIFY_PARAM_CHANGED && sender == this)) {
        UpdateLockIndicator();
        UpdateRateButtons();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // The dialog's OK button is recognised by its id, whereas the rate buttons are compared by
        // address.
        if (id == DialogBall::ID_OK) {
            m_dialog.Detach();
            return true;
        }
        if (m_low && sender == m_low) {
            // Pressing the domain already in use writes nothing. Going down to the low rates needs
            // no look at the speaker formats.
            if (IsHighRate(m_device) && m_device) {
                m_device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_DOMAIN, 0);
                UpdateRateButtons();
            }
            return true;
        }
        if (m_high && sender == m_high) {
            if (!IsHighRate(m_device) && m_device) {
                // Reads a set's format from the output group; the enclosing condition has already
                // ruled out a null device.
                const auto format = [this](int s) { return m_device->GetParamValue(OUT_TYPE, OUT_GROUP, SET_FORMAT[s]); };
                const std::string refusal = HighRateRefusal(format(0), format(1), format(2));
                if (refusal.empty()) {
                    m_device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_DOMAIN, 1);
                    UpdateRateButtons();
                } else {
                    // The text goes through "%s", so a percent sign in a configuration name cannot
                    // act as a format directive.
                    m_dialog.Printf("%s", refusal.c_str());
                    m_dialog.Show(this, false, DialogBall::ID_OK, 0);
                }
            }
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the SDI page ----

KestrelSystemPage::IOPage::SDIPage::SDIPage()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
    // Bypass and advanced have links of their own, so Notify can tell by the parameter's address
    // which of them changed.
    m_bypassLink.SetOwner(this);
    m_advancedLink.SetOwner(this);
}

KestrelSystemPage::IOPage::SDIPage::~SDIPage()
{
    for (ParamLink& link : m_links)
        link.Unbind();
    m_bypassLink.Unbind();
    m_advancedLink.Unbind();
    m_dialog.Detach();
}

// Gives 0 without a device, so the page then behaves as if each of its words were off.
int32_t KestrelSystemPage::IOPage::SDIPage::Word(int32_t id) const
{
    return SystemWord(m_device, id);
}

void KestrelSystemPage::IOPage::SDIPage::Write(int32_t id, int32_t value)
{
    if (m_device)
        m_device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id, value);
}

// The lock lamp and the four advanced fields come from the place tables and are looked up by id;
// the group numbers, lights and two buttons are members placed by hand. The links are bound here
// as well, so changes can arrive before the page is first shown.
bool KestrelSystemPage::IOPage::SDIPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                    UiBall* parent)
{
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = AddPage(id, "SDI", tabX, tabY, TAB_STYLE, COLOR_INSET, rect, parent);
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const int32_t w = Width() - 7;
    PanelBall* upper = nullptr;
    PanelBall* lower = nullptr;
    ok = BuildPanel(this, system, PagePanel{{7, 7, w, 175}, "SDI", kSdi}, &upper) && ok;
    ok = BuildPanel(this, system, PagePanel{{7, 177, w, std::max(1, Height() - 177)}, "Advanced SDI Mode", kAdvancedSdi},
                    &lower)
         && ok;
    m_lock = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_LOCK));
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i] = dynamic_cast<ParamField*>(FindPlace(this, ID_ADVANCED_FIRST + static_cast<int32_t>(i)));
    UiBall* top = upper ? static_cast<UiBall*>(upper) : this;
    Font* font = ThemeFont(UiTheme::FONT_BUTTON);
    for (int k = 0; k < GROUPS; ++k) {
        const auto at = static_cast<size_t>(k);
        char text[8];
        std::snprintf(text, sizeof text, "%d", k + 1);
        ok = m_groupTexts[at].CreateText(GROUP_TEXT_X + GROUP_STEP * k, GROUP_TEXT_Y, GROUP_TEXT_W, GROUP_TEXT_H, text,
                                         font, TEXT_TOP_LEFT, COLOR_TEXT, top)
             && ok;
        ok = m_groupLights[at].Create(m_device, MeterStrip::TYPE_LED_GREEN, INPUT_MODULE,
                                      static_cast<uint8_t>(GROUP_METER_FIRST + k), nullptr,
                                      GROUP_LIGHT_X + GROUP_STEP * k, GROUP_LIGHT_Y, LIGHT_W, LIGHT_H, top)
             && ok;
        // The + 1 skips the format word: group 0 is bound to 10091 and group 3 to 10094.
        m_links[at].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_INPUT_FIRST + 1 + k));
    }
    m_links[GROUPS].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_LOCK));
    // Notify compares against exactly this slot, so the bypass option must stay at GROUPS + 1.
    // Slots 0 to 3 hold the groups and slot 4 the lock.
    m_links[GROUPS + 1].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_DOMAIN));
    UiBall* bottom = lower ? static_cast<UiBall*>(lower) : this;
    ok = m_bypass.Create(ID_BYPASS, "Bypass", BYPASS_X, SDI_BUTTONS_Y, SKIN_TAB, COLOR_FACE, bottom) && ok;
    ok = m_advanced.Create(ID_ADVANCED, "Advanced", ADVANCED_X, SDI_BUTTONS_Y, SKIN_TAB, COLOR_FACE, bottom) && ok;
    m_bypassLink.Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_BYPASS));
    m_advancedLink.Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_ADVANCED));
    if (!ok)
        SysLog::Write("ERROR: KestrelSystemPage::IOPage::SDIPage::CreatePage(): the page could not be made");
    return ok;
}

// AvocetIoControls::Evaluate decides the look from the advanced, option and bypass words. This
// method applies the part for the advanced button and its fields and the bypass button's
// visibility; UpdateBypass applies the rest.
void KestrelSystemPage::IOPage::SDIPage::UpdateAdvanced()
{
    const AvocetIoControls::Look look = AvocetIoControls::Evaluate({Word(P_ADVANCED), Word(P_DOMAIN), Word(P_BYPASS), 0});
    m_advanced.SetSelected(look.advancedSelected);
    ColorButton(m_advanced, look.advancedSelected);
    for (ParamField* field : m_fields)
        if (field)
            field->SetDisabled(!look.fieldsEnabled);
    m_bypass.SetVisible(look.bypassVisible);
}

// More than a redraw: when the look hides the bypass button, this also writes 0 to the bypass
// word. It therefore has to run after a change of the advanced mode or the option, not just of the
// bypass itself.
void KestrelSystemPage::IOPage::SDIPage::UpdateBypass()
{
    const AvocetIoControls::Look look = AvocetIoControls::Evaluate({Word(P_ADVANCED), Word(P_DOMAIN), Word(P_BYPASS), 0});
    m_bypass.SetSelected(look.bypassSelected);
    if (!look.bypassVisible) {
        // Without the advanced mode and the option the unit may not stay bypassed; the write reaches
        // the unit only when the bypass is on.
        Write(P_BYPASS, 0);
        m_bypass.SetVisible(false);
    } else {
        m_bypass.SetVisible(true);
        // A hidden button is not recoloured; the colour is set again as soon as it becomes
        // visible.
        ColorButton(m_bypass, look.bypassSelected);
    }
    // The tab is amber only while the bypass can be seen on.
    AvocetTabbedPage::SetTone(*this, look.bypassVisible && look.bypassSelected ? AvocetTabbedPage::TONE_AMBER
                                                                               : AvocetTabbedPage::TONE_PLAIN);
}

// The lamp depends on both lock and bypass, which is why a bypass change calls this too. The group
// lights are redrawn even if the lamp was not made.
void KestrelSystemPage::IOPage::SDIPage::UpdateInputIndicator()
{
    if (m_lock) {
        m_lock->SetIndicatorColor(AvocetIoControls::InputLamp(AvocetIoControls::BOARD_SDI, Word(P_LOCK), Word(P_BYPASS),
                                                              0, AvocetClockStatusPage::IsLinkBlocked(m_device),
                                                              IdleColor()));
        m_lock->Invalidate();
    }
    for (MeterStrip& light : m_groupLights)
        light.Invalidate();
}

bool KestrelSystemPage::IOPage::SDIPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        // Activation brings all three parts up to date from the device. UpdateBypass is among
        // them, so merely showing the page can clear a bypass that its controls no longer offer.
        UpdateAdvanced();
        UpdateInputIndicator();
        UpdateBypass();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_advanced) {
            // Turning the advanced mode on is written at once. Turning it off resets parameters,
            // so it first asks, and the write waits for the dialog's "Yes".
            if (Word(P_ADVANCED) != 0) {
                m_dialog.Printf("%s", kAdvancedOffQuestion);
                m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
            } else {
                Write(P_ADVANCED, 1);
            }
            return true;
        }
        if (sender == &m_bypass) {
            // The new value is the opposite of what the button shows. The button is not touched
            // here; it changes when m_bypassLink reports the parameter and UpdateBypass runs.
            Write(P_BYPASS, m_bypass.IsSelected() ? 0 : 1);
            return true;
        }
        if (sender->GetId() == DialogBall::ID_YES) {
            // A selected button gives 0, which is the normal case, since the question is asked
            // while the mode is on.
            Write(P_ADVANCED, m_advanced.IsSelected() ? 0 : 1);
            UpdateAdvanced();
            m_dialog.Detach();
            return true;
        }
        if (sender->GetId() == DialogBall::ID_NO) {
            m_dialog.Detach();
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        // Advanced mode and option both decide whether the bypass is offered, so either one
        // updates both looks. The null test matters because an unbound link also returns null and
        // would otherwise match.
        if (param && (param == m_advancedLink.GetParam() || param == m_links[GROUPS + 1].GetParam())) {
            UpdateAdvanced();
            UpdateBypass();
        } else if (param && param == m_bypassLink.GetParam()) {
            UpdateBypass();
            UpdateInputIndicator();
        } else {
            // What is left are the four groups and the lock, which affect just the lamp and the
            // lights.
            UpdateInputIndicator();
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the MADI page ----

KestrelSystemPage::IOPage::MADIPage::MADIPage()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

KestrelSystemPage::IOPage::MADIPage::~MADIPage()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

int32_t KestrelSystemPage::IOPage::MADIPage::RouterWord(int32_t id) const
{
    return m_device ? m_device->GetParamValue(ROUTER_TYPE, ROUTER_GROUP, id) : 0;
}

// Places one input field per routing channel, all in the same spot, and a grid of 24 cells below
// them. UpdateSelection later shows the field of the chosen channel and fills in the cells.
bool KestrelSystemPage::IOPage::MADIPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                     UiBall* parent)
{
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = AddPage(id, "MADI", tabX, tabY, TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* router = m_device ? m_device->GetParamGroup(ROUTER_TYPE, ROUTER_GROUP) : nullptr;
    // Only the AES board's rows hold the MADI card's counts: an SDI unit shows no count.
    const auto* system = m_device ? dynamic_cast<KestrelParamGroupSysGlobal*>(
                                        m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP))
                                  : nullptr;
    const bool counts = system && system->GetIOMode() == KestrelParamGroupSysGlobal::IO_AES;
    // Room for the two fixed places and the 24 inputs. Without counts n ends at 25, so the panel
    // is given n and not the array's size.
    PagePlace places[std::size(kMadi) + CELLS];
    size_t n = 0;
    for (const PagePlace& place : kMadi)
        if (counts || place.id != ID_MADI_AVAILABLE)
            places[n++] = place;
    for (int32_t k = 0; k < CELLS; ++k)
        places[n++] = Field({INPUT_FIELD_X, MADI_FIELD_Y, MADI_FIELD_W}, P_MADI_INPUT_FIRST + k).Id(ID_MADI_INPUT_FIRST + k);
    ok = BuildPanel(this, router, PagePanel{{7, 7, Width() - 7, 105}, "MADI Preselect Channels", {places, n}}) && ok;
    for (size_t k = 0; k < m_inputs.size(); ++k) {
        m_inputs[k] = dynamic_cast<ParamField*>(FindPlace(this, ID_MADI_INPUT_FIRST + static_cast<int32_t>(k)));
        // The 24 fields lie on top of each other, so all start hidden until a channel is selected.
        if (m_inputs[k])
            m_inputs[k]->SetVisible(false);
    }
    m_available = dynamic_cast<ParamField*>(FindPlace(this, ID_MADI_AVAILABLE));
    // The light is a child of the available-channels display. On a unit without counts neither is
    // made, and UpdateStatusLight returns early.
    if (m_available)
        ok = m_light.Create(m_device, MeterStrip::TYPE_LAMP, INPUT_MODULE, MADI_METER, nullptr, MADI_LIGHT_IN_FIELD_X,
                            MADI_LIGHT_IN_FIELD_Y, MADI_LIGHT_SIZE, MADI_LIGHT_SIZE, m_available)
             && ok;

    ok = m_grid.Create(GRID_X, GRID_Y, GRID_W, GRID_H, COLOR_FACE, 0, this) && ok;
    ok = m_gridInner.Create(1, 1, GRID_W - 2, GRID_H - 2, COLOR_BACKGROUND, 0, &m_grid) && ok;
    Font* font = ThemeFont(UiTheme::FONT_BOLD_14);
    for (int32_t k = 0; k < CELLS; ++k) {
        const auto at = static_cast<size_t>(k);
        // Cells run down the columns: k = 10 is column 1, row 2, so x = 82 and y = 7 + 29 * 2 =
        // 65.
        const int32_t x = CELL_X[k / CELL_ROWS], y = CELL_Y + CELL_STEP * (k % CELL_ROWS);
        ok = m_cells[at].Create(x, y, CELL_W, CELL_H, COLOR_INSET, 0, &m_grid) && ok;
        char name[8];
        std::snprintf(name, sizeof name, "%i:", static_cast<int>(k + 1));
        ok = m_names[at].CreateText(CELL_NAME_X, CELL_TEXT_Y, CELL_TEXT_W, CELL_TEXT_H, name, font, TEXT_RIGHT_LINE,
                                    COLOR_TEXT, &m_cells[at])
             && ok;
        ok = m_values[at].CreateText(CELL_VALUE_X, CELL_TEXT_Y, CELL_TEXT_W, CELL_TEXT_H, "", font, TEXT_RIGHT_LINE,
                                     COLOR_TEXT, &m_cells[at])
             && ok;
        // The button covers its whole cell, and its id carries the cell's index back to Notify.
        ok = m_presses[at].Create(ID_CELL_FIRST + k, 0, 0, CELL_W, CELL_H, &m_cells[at]) && ok;
    }
    // Link 0 watches the selected channel and links 1 to 3 the MADI state and counts where the
    // board has them. Link 4 stays unbound until UpdateSelection knows the channel.
    m_links[0].Bind(ParamOf(m_device, ROUTER_TYPE, ROUTER_GROUP, P_MADI_CHANNEL));
    if (counts) {
        m_links[1].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_MADI));
        m_links[2].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_MADI_PRESENT));
        m_links[3].Bind(ParamOf(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_MADI_AVAILABLE));
    }
    // Takes the current count as the baseline, so that Tick reacts to later routing changes.
    if (m_device)
        m_routingCount = m_device->GetRoutingCount();
    if (!ok)
        SysLog::Write("ERROR: KestrelSystemPage::IOPage::MADIPage::CreatePage(): the page could not be made");
    return ok;
}

// A blocked link outranks the state: even state 2 then gives the idle colour and not green. Values
// other than 1 to 3 are idle as well.
UiColor KestrelSystemPage::IOPage::MADIPage::StateColor(int32_t state, bool blocked, UiColor idle)
{
    if (blocked)
        return idle;
    switch (state) {
    case 1:
        return AvocetStatusLamps::RED;
    case 2:
        return AvocetStatusLamps::GREEN;
    case 3:
        return YELLOW;
    default:
        return idle;
    }
}

// Points a fader at one router parameter. Without a device nothing is assigned.
void KestrelSystemPage::IOPage::MADIPage::AssignFader(int fader, int32_t id)
{
    if (!m_device)
        return;
    FaderAssignment assignment;
    assignment.address = ParamAddress{ROUTER_TYPE, ROUTER_GROUP, id};
    m_device->SetFaderOverride(fader, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}

// Brings the visible field, the faders, the grid and link 4 into line with the routing channel on
// the device. It is safe to repeat with nothing changed, which Tick and the link notifications
// rely on.
void KestrelSystemPage::IOPage::MADIPage::UpdateSelection()
{
    // The clamp protects the array accesses below: a value of 30 would select channel index 23 and
    // a negative one index 0.
    const int32_t s = std::clamp(RouterWord(P_MADI_CHANNEL), 0, CELLS - 1);
    // A selection of -1 means that no field has been shown yet, so there is none to hide.
    if (m_selected >= 0 && m_selected != s && m_inputs[static_cast<size_t>(m_selected)])
        m_inputs[static_cast<size_t>(m_selected)]->SetVisible(false);
    if (ParamField* field = m_inputs[static_cast<size_t>(s)]) {
        field->SetVisible(true);
        field->Invalidate();
    }
    m_selected = s;
    AssignFader(INPUT_FADER, P_MADI_INPUT_FIRST + s);
    // Fader 5 moves along just when its override already points at one of the 24 MADI inputs. An
    // override on another parameter is left as it is.
    FaderAssignment following;
    if (m_device && m_device->GetFaderOverride(FOLLOWING_FADER, following)
        && following.address.type == ROUTER_TYPE && following.address.group == ROUTER_GROUP
        && following.address.id >= P_MADI_INPUT_FIRST && following.address.id < P_MADI_INPUT_FIRST + CELLS)
        AssignFader(FOLLOWING_FADER, P_MADI_INPUT_FIRST + s);
    // Every routing change and every change of the page's links comes here: only the cells whose
    // look or number changed are redrawn (the colour setters redraw on a change themselves).
    for (int32_t k = 0; k < CELLS; ++k) {
        const auto at = static_cast<size_t>(k);
        const bool selected = k == s;
        m_cells[at].SetColorIndex(selected ? COLOR_FACE : COLOR_INSET);
        m_names[at].SetColor(ThemeColor(selected ? COLOR_TEXT : COLOR_FACE_TEXT));
        m_values[at].SetColor(ThemeColor(COLOR_FACE_TEXT));
        char value[16];
        // The router counts inputs from 0 and the grid from 1, so a stored 0 shows as "1".
        std::snprintf(value, sizeof value, "%i", static_cast<int>(RouterWord(P_MADI_INPUT_FIRST + k) + 1));
        m_values[at].ChangeText(value);
    }
    // A bind redraws the whole page: only a new channel's parameter is bound.
    Param* input = ParamOf(m_device, ROUTER_TYPE, ROUTER_GROUP, P_MADI_INPUT_FIRST + s);
    if (input != m_links[4].GetParam())
        m_links[4].Bind(input);
}

void KestrelSystemPage::IOPage::MADIPage::UpdateStatusLight()
{
    if (!m_available)
        return;
    const UiColor color = StateColor(SystemWord(m_device, P_MADI), AvocetClockStatusPage::IsLinkBlocked(m_device),
                                     IdleColor());
    m_light.SetLamp(color, MeterStrip::NO_LAMP_INDEX);
    m_light.Invalidate();
}

bool KestrelSystemPage::IOPage::MADIPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            // Forgetting the selection and hiding all fields gives UpdateSelection a clean start,
            // whichever channel was showing before.
            m_selected = -1;
            for (ParamField* field : m_inputs)
                if (field)
                    field->SetVisible(false);
            AssignFader(CHANNEL_FADER, P_MADI_CHANNEL);
            if (m_device)
                m_routingCount = m_device->GetRoutingCount();
            UpdateSelection();
            UpdateStatusLight();
            // Set last: while the page is being brought up, m_shown is still false and the link
            // branch below ignores changes, for instance from the bind in UpdateSelection.
            m_shown = true;
        } else {
            // Passes a null assignment for faders 0 to 5 when the page is hidden. That includes
            // the two this page sets and fader 5, which may have been following the selection.
            if (m_device)
                for (int fader = 0; fader < MADI_FADERS; ++fader)
                    m_device->SetFaderOverride(fader, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
            m_shown = false;
        }
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (id >= ID_CELL_FIRST && id < ID_CELL_FIRST + CELLS && m_device) {
            // The press just writes the channel. Highlight, field and faders follow when the
            // change comes back through link 0 or the routing count.
            m_device->ChangeParamValue(ROUTER_TYPE, ROUTER_GROUP, P_MADI_CHANNEL, id - ID_CELL_FIRST);
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this && m_shown) {
        UpdateSelection();
        UpdateStatusLight();
        if (m_available)
            m_available->Invalidate();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool KestrelSystemPage::IOPage::MADIPage::Tick(uint32_t count, uint32_t now)
{
    // A routing channel changed on the unit or by another client moves the highlight.
    if (m_shown && m_device && m_device->GetRoutingCount() != m_routingCount) {
        // The new count is stored before the refresh, so one change leads to one update. Comparing
        // for inequality also copes with a counter that wraps round.
        m_routingCount = m_device->GetRoutingCount();
        UpdateSelection();
    }
    return FlipPageBall::Tick(count, now);
}

// ---- the "I/O" container ----

KestrelSystemPage::IOPage::IOPage() = default;

// The board page is destroyed explicitly here, ahead of the MADI page, which member order alone
// would destroy first.
KestrelSystemPage::IOPage::~IOPage()
{
    m_aes.reset();
    m_sdi.reset();
}

bool KestrelSystemPage::IOPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateTabbed(id, "I/O", tabX, tabY, TAB_STYLE, COLOR_FACE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    DeviceBaseBall* device = FindDeviceBall(parent);
    // A non-zero board word gives the AES page and 0 the SDI page. Since a missing device also
    // reads as 0, the board should be known before this is called; MakeIOPage sees to that.
    if (SystemWord(device, P_BOARD) != 0) {
        m_aes = std::make_unique<AESPage>();
        ok = m_aes->CreatePage(ID_AES, TAB_X, TabY(0), SubPageRect(), this) && ok;
        ShowSubPage(m_aes.get());
    } else {
        m_sdi = std::make_unique<SDIPage>();
        ok = m_sdi->CreatePage(ID_SDI, TAB_X, TabY(0), SubPageRect(), this) && ok;
        ShowSubPage(m_sdi.get());
    }
    // MADI takes slot 1 on both kinds of board, next to whichever board page holds slot 0.
    ok = m_madi.CreatePage(ID_MADI, TAB_X, TabY(1), SubPageRect(), this) && ok;
    return ok;
}

// One of the first two entries is null, because just one board page is made.
void KestrelSystemPage::IOPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {m_sdi.get(), m_aes.get(), &m_madi};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool KestrelSystemPage::IOPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {m_sdi.get(), m_aes.get(), &m_madi};
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    // Requests sent under this page's own name are excluded, so it does not answer itself. For the
    // others, the tab takes the board page's tone if that is amber and is plain otherwise; the
    // MADI page's tone is not asked for.
    if (code == NOTIFY_TAB_COLOR && sender != this) {
        FlipPageBall* board = m_sdi ? static_cast<FlipPageBall*>(m_sdi.get()) : m_aes.get();
        ShowTone(*this, ToneOf(board) == TONE_AMBER ? TONE_AMBER : TONE_PLAIN);
        // The request goes on to the parent with this page as sender, so that "System" can work
        // out its own tab's tone after this one has been set.
        if (UiBall* parent = GetParent())
            return parent->Notify(code, this, argument);
        return false;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
