/*
 * Builds the tree of pages under the "Frame" tab and routes notifications through it. The
 * CreatePage calls make the fixed sub pages from the outside in, while the routing page and the
 * remote page are made in Notify when their container first becomes active. Containers answer a
 * tab press by showing the page that owns the sending tab, and let most other codes fall through
 * to the base class. The clock page reads its values through the device and repaints on activation
 * or when a linked parameter changes. Each page finds its device from its parent, and a null
 * device is tolerated.
 */
#include "units/ibis/IbisSystemPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/avocet/AvocetIdleFaders.h"
#include "device/avocet/AvocetIoControls.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t SYSTEM_TYPE = 0;
constexpr uint8_t SYSTEM_GROUP = 1;
constexpr int32_t P_OUT_MUTE = 154;
constexpr int32_t P_CLOCK_MASTER = 156;
constexpr int32_t P_INTERNAL_RATE = 157;
constexpr int32_t P_ACCEPT_RATE = 161;
constexpr int32_t P_LOCK = 10087;
constexpr int32_t P_MADI = 10099;
constexpr int32_t P_PRESENT = 10106;
constexpr int32_t P_AVAILABLE = 10107;
constexpr int32_t LOCK_NONE = 1, LOCK_FREEWHEEL = 3;

// The numbers run 105, 106, 107. They are given to the places in the tables below, and CreatePage
// hands them to FindPlace to get those widgets back.
enum : int32_t { ID_LOCK = 105, ID_INTERNAL_RATE, ID_ACCEPT_RATE };

// The MADI line holds only its caption here. Its range text and input lamp are not table places,
// so CreatePage makes them separately.
constexpr PagePlace kClockStatus[] = {
    Lamp({10, 35, 105}, P_LOCK).Id(ID_LOCK),
    Display({135, 35, 105}, 10086),
    Text({7, 100, 120, 20}, "Input State").Font(UiTheme::FONT_BOLD_16),
    Text({10, 130, 60, 16}, "MADI"),
};
static_assert(CheckPagePlaces(kClockStatus));

constexpr PagePlace kClockSetup[] = {
    Display({10, 35, 120}, P_CLOCK_MASTER),
    Display({140, 35, 120}, P_INTERNAL_RATE).Id(ID_INTERNAL_RATE),
    Display({10, 95, 120}, 158),
    Display({140, 95, 120}, P_ACCEPT_RATE).Id(ID_ACCEPT_RATE),
    Display({270, 95, 125}, 159),
};
static_assert(CheckPagePlaces(kClockSetup));

// The range text and the input lamp of the "Clock" page.
constexpr int32_t RANGE_X = 10, RANGE_Y = 148, RANGE_W = 30, RANGE_H = 20;
constexpr int32_t INPUT_LAMP_X = 20, INPUT_LAMP_Y = 174, INPUT_LAMP_W = 20, INPUT_LAMP_H = 10;
// Counted from IO_STATUS_FIRST, 10083, index 16 is status id 10099, the same number as P_MADI.
constexpr uint8_t INPUT_LAMP_MODULE = 1, INPUT_LAMP_INDEX = 16;

ParamGroupBase* SystemGroupOf(IbisBall* device)
{
    return device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
}

// A missing device or sync task counts as blocked, so callers need no null check and the lock lamp
// falls back to its idle colour.
bool IsBlocked(IbisBall* device)
{
    const IbisSyncTask* task = device ? device->GetIbisTask() : nullptr;
    return !task || task->IsBlocked();
}

UiColor IdleColor()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(COLOR_INSET) : 0;
}

// Gives null when the device, its system group or the parameter is missing; CreatePage passes that
// result straight to the link.
Param* SystemParam(IbisBall* device, int32_t id)
{
    ParamGroupBase* group = SystemGroupOf(device);
    return group ? group->GetParam(id) : nullptr;
}

}  // namespace

const AvocetClockStatusPage::Words IbisSystemPage::kStatusWords = {
    .family = "Ibis",
    .third = P_OUT_MUTE,
    .thirdRule = AvocetClockStatusPage::RULE_FLAG,
    .followed = {P_CLOCK_MASTER, P_OUT_MUTE},
};

// The Ibis's SMPTE 2020 words 167..171 are not in its system group: their fields stay empty.
const AvocetRemotePage::Rules IbisSystemPage::kRemoteRules = {
    "Ibis", false, false, {7, 7, 5, 170, 170, 95, 155, 130}, 10012, 10035, 10056, {167, 168, 169, 170, 171, 10098, 10099},
    37, 34,
};

// ---- the "Clock" page ----

IbisSystemPage::IOPage::AESPage::AESPage()
{
    // Notify accepts a parameter change only when the sender is this page, which is the owner set
    // here.
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

IbisSystemPage::IOPage::AESPage::~AESPage()
{
    // Unbinding happens here, while the page that the links name as their owner is still whole;
    // the members themselves are destroyed only after this body.
    for (ParamLink& link : m_links)
        link.Unbind();
}

// Each build call stands to the left of "&& ok", so it runs even when an earlier one has failed. A
// false result therefore means a partly built page, not an absent one, and the later methods must
// cope with null widgets.
bool IbisSystemPage::IOPage::AESPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                 UiBall* parent)
{
    m_device = dynamic_cast<IbisBall*>(FindDeviceBall(parent));
    bool ok = AddPage(id, "Clock", tabX, tabY, TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* system = SystemGroupOf(m_device);
    const int32_t w = Width() - 7;
    PanelBall* upper = nullptr;
    ok = BuildPanel(this, system, PagePanel{{7, 7, w, 205}, "Clock Status", kClockStatus}, &upper) && ok;
    // The lower panel takes the height left below 210: a page 400 high gives 190. The lower bound
    // of 1 keeps a page of 210 or less from giving a zero or negative height.
    ok = BuildPanel(this, system, PagePanel{{7, 210, w, std::max(1, Height() - 210)}, "Clock Setup", kClockSetup}) && ok;
    // The casts leave null when a place is missing or is another kind of widget; the pointers are
    // tested before each use.
    m_lock = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_LOCK));
    m_rates[0] = dynamic_cast<ParamField*>(FindPlace(this, ID_INTERNAL_RATE));
    m_rates[1] = dynamic_cast<ParamField*>(FindPlace(this, ID_ACCEPT_RATE));
    UiTheme* theme = UiTheme::Current();
    Font* button = theme ? theme->GetFont(UiTheme::FONT_BUTTON) : nullptr;
    // If the upper panel was not made, the range text and the lamp go directly onto the page, so
    // they still have a parent.
    UiBall* holder = upper ? static_cast<UiBall*>(upper) : this;
    // "1-64" is only the starting text; UpdateInputIndicator replaces it with one worked out from
    // the present and available words.
    ok = m_range.CreateText(RANGE_X, RANGE_Y, RANGE_W, RANGE_H, "1-64", button, TEXT_CENTRED_LINE, COLOR_TEXT, holder)
         && ok;
    ok = m_inputLamp.Create(m_device, MeterStrip::TYPE_LED_STATES, INPUT_LAMP_MODULE, INPUT_LAMP_INDEX, nullptr,
                            INPUT_LAMP_X, INPUT_LAMP_Y, INPUT_LAMP_W, INPUT_LAMP_H, holder)
         && ok;
    // The loop below is bounded by m_links, so this list must have as many entries as that array,
    // now 5. P_MADI and P_CLOCK_MASTER are linked although UpdateInputIndicator does not read
    // them.
    const int32_t linked[] = {P_LOCK, P_MADI, P_PRESENT, P_AVAILABLE, P_CLOCK_MASTER};
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i].Bind(SystemParam(m_device, linked[i]));
    if (!ok)
        SysLog::Write("ERROR: IbisSystemPage::IOPage::AESPage::CreatePage(): the page could not be made");
    return ok;
}

// Blocking wins over the lock word: word 2 gives green, but idle while blocked. Word 0 is idle
// too, 1 and 3 are red, and every other value, negative ones included, is green.
UiColor IbisSystemPage::IOPage::AESPage::LockColor(int32_t lock, bool blocked, UiColor idle)
{
    if (blocked || lock == 0)
        return idle;
    return lock == LOCK_NONE || lock == LOCK_FREEWHEEL ? AvocetStatusLamps::RED : AvocetStatusLamps::GREEN;
}

// Values are read by id from the device, not from the links. Without a device each reads as 0 and
// IsBlocked is true, so the lamp turns idle.
void IbisSystemPage::IOPage::AESPage::UpdateInputIndicator()
{
    const auto value = [this](int32_t id) {
        return m_device ? m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
    };
    if (m_lock)
        m_lock->SetIndicatorColor(LockColor(value(P_LOCK), IsBlocked(m_device), IdleColor()));
    m_range.SetText(AvocetIoControls::MadiRangeText(value(P_PRESENT), value(P_AVAILABLE)).c_str(), true);
    if (m_lock)
        m_lock->Invalidate();
}

void IbisSystemPage::IOPage::AESPage::RedrawRateFields()
{
    for (ParamField* field : m_rates)
        if (field)
            field->Invalidate();
}

bool IbisSystemPage::IOPage::AESPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A non-zero argument means the page is becoming active, so it catches up with the current
    // values then. The code still goes on to the base class below.
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || (code == NOTIFY_PARAM_CHANGED && sender == this)) {
        UpdateInputIndicator();
        RedrawRateFields();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- the "I/O" container ----

bool IbisSystemPage::IOPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateTabbed(id, "I/O", tabX, tabY, TAB_STYLE, COLOR_FACE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    auto* device = dynamic_cast<IbisBall*>(FindDeviceBall(parent));
    m_channels = device ? device->GetChannelCount() : 0;
    ok = m_clock.CreatePage(ID_CLOCK, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ShowSubPage(&m_clock);
    return ok;
}

void IbisSystemPage::IOPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {&m_clock};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool IbisSystemPage::IOPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender == &m_clock.Tab()) {
        ShowSubPage(&m_clock);
        return true;
    }
    // Only amber passes upwards: any other tone of the clock page shows as plain on this tab. The
    // parent then gets the code with this container as the sender, so it can work out its own
    // tone. A code sent by this container itself goes to the base class instead.
    if (code == NOTIFY_TAB_COLOR && sender != this) {
        ShowTone(*this, ToneOf(&m_clock) == TONE_AMBER ? TONE_AMBER : TONE_PLAIN);
        if (UiBall* parent = GetParent())
            return parent->Notify(code, this, argument);
        return false;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- the "System" container ----

IbisSystemPage::SystemPage::SystemPage() : m_status(kStatusWords) {}

// The remote page was created with this container as its parent, so it is destroyed while the
// container is still whole.
IbisSystemPage::SystemPage::~SystemPage()
{
    m_remote.reset();
}

// Tab places 0 to 2 are filled here. Place 3 stays free for the remote page, which Notify adds
// later, so the status page is the one shown first.
bool IbisSystemPage::SystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    m_device = dynamic_cast<IbisBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "System", tabX, tabY, TAB_STYLE, COLOR_FACE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    ok = m_status.CreatePage(ID_STATUS, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ok = m_io.CreatePage(ID_IO, TAB_X, TabY(1), SubPageRect(), this) && ok;
    ok = m_setup.CreatePage(ID_SETUP, TAB_X, TabY(2), SubPageRect(), this) && ok;
    ShowSubPage(&m_status);
    return ok;
}

void IbisSystemPage::SystemPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {&m_status, &m_io, m_remote.get(), &m_setup};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

// Notify calls this in pairs, holding the faders when the container becomes active and releasing
// them when it stops being so.
void IbisSystemPage::SystemPage::SetEmptyFaders(bool on)
{
    if (!m_device)
        return;
    if (on)
        AvocetIdleFaders::Hold(*m_device);
    else
        AvocetIdleFaders::Release(*m_device);
}

bool IbisSystemPage::SystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            // The pointer stays set even if CreatePage fails, so the page is attempted once and
            // the error is logged once, not at every activation.
            if (!m_remote) {
                m_remote = std::make_unique<RemotePage>(kRemoteRules);
                if (!m_remote->CreatePage(ID_REMOTE, TAB_X, TabY(3), SubPageRect(), this))
                    SysLog::Write("ERROR: IbisSystemPage::SystemPage::Notify(): the remote page could not be made");
            }
            SetEmptyFaders(true);
            m_touched = false;
        } else {
            SetEmptyFaders(false);
        }
        return AvocetTabbedPage::Notify(code, sender, argument);
    }
    // Successive arrivals alternate. The first sets m_touched and goes on to the base class; the
    // second has the last fader, index FADER_COUNT - 1, held idle again, clears the flag and ends
    // here. A third acts like the first, and activating the container also starts the cycle over.
    if (code == NOTIFY_PARAM_UNAVAILABLE) {
        if (m_touched) {
            if (m_device)
                AvocetIdleFaders::Hold(*m_device, DeviceBaseBall::FADER_COUNT - 1);
            m_touched = false;
            return true;
        }
        m_touched = true;
        return AvocetTabbedPage::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {&m_status, &m_io, m_remote.get(), &m_setup};
        // The remote entry is null until that page is made, hence the test. A sender that is none
        // of these tabs falls through to the base class.
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    if (code == NOTIFY_TAB_COLOR) {
        // std::max picks the larger enum value, so the order of the Tone values decides which tone
        // wins. Unlike the "I/O" container, this one ends the notification here and does not pass
        // it to its parent.
        const Tone tone = std::max(SystemTone(ToneOf(&m_status), ToneOf(&m_io), ToneOf(&m_setup)), ToneOf(m_remote.get()));
        ShowTone(*this, tone);
        return true;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- the frame ----

IbisSystemPage::IbisSystemPage() = default;

IbisSystemPage::~IbisSystemPage()
{
    // Members are destroyed in reverse order of declaration, which would leave the routing page
    // until after the overview and "System"; the reset makes it go first.
    m_routing.reset();
}

// Tab place 0 is left for the routing page. No sub page is shown here: that waits for the first
// activation, when Notify makes the routing page and shows it.
bool IbisSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                UiBall* parent)
{
    m_device = dynamic_cast<IbisBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "Frame", tabX, tabY, tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_FACE, UiTheme::NO_COLOR);
    ok = m_overview.CreatePage(ID_OVERVIEW, TAB_X, TabY(1), LEAF_TAB_STYLE, SubPageRect(), this) && ok;
    ok = m_system.CreatePage(ID_SYSTEM, TAB_X, TabY(2), SubPageRect(), this) && ok;
    // The lamps are placed on this page's own tab, so this must come after CreateTabbed.
    ok = AvocetUnitFramePage::CreateTabLamps(m_lamps, m_device, Tab(), LAMPS) && ok;
    if (!ok)
        SysLog::Write("ERROR: IbisSystemPage::CreatePage(): the page could not be made");
    return ok;
}

void IbisSystemPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {m_routing.get(), &m_overview, &m_system};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool IbisSystemPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Runs at the first activation only, because m_routing stays set afterwards even if Create
    // fails. The channels are initialised before the routing page is built. Later activations keep
    // whichever sub page was last shown, and the code always continues to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_routing) {
        if (m_device)
            m_device->InitChannels();
        m_routing = std::make_unique<IbisRoutingPage>();
        if (!m_routing->Create(ID_ROUTING, TAB_X, TabY(0), LEAF_TAB_STYLE, SubPageRect(), this))
            SysLog::Write("ERROR: IbisSystemPage::Notify(): the routing page could not be made");
        ShowSubPage(m_routing.get());
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {m_routing.get(), &m_overview, &m_system};
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
