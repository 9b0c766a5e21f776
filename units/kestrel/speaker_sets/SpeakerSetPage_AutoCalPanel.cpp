/*
 * Leads the user through calibrating one speaker set, from entry through the measuring and sizing
 * steps to applying the results. m_state drives the wizard: its row in kStates gives the step
 * light and the look of the command buttons, and button presses, param notifications and the
 * countdown in Tick change it. Requests go out through Write as calibration params on the device,
 * and the outcome returns through the ParamLinks to OnParamChanged, which moves the state on.
 * Create builds the children, binds the links and ends in Start. Close has to run before deletion,
 * because it gives back the faders and the overlay.
 */
#include "units/kestrel/speaker_sets/SpeakerSetPage_AutoCalPanel.h"

#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamButton.h"
#include "platform/posix/TickClock.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"
#include "units/kestrel/KestrelCalIds.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/speaker_sets/SpeakerGrid.h"

#include <algorithm>
#include <cstdio>

using namespace kestrel;
using AutoCalPanel = SpeakerSetPage::CalPage::AutoCalPanel;

namespace {

using CalPage = SpeakerSetPage::CalPage;
constexpr int32_t P_SPL_WEIGHTING = 634;  // input: 0 A weighting
constexpr UiColor AMBER = 0x00B8E0;
constexpr uint8_t METER_MODULE = 2;
// For set 1, channel 3 the meter is 112 + 8 + 3 = 123. The sum is cast to uint8_t where it is
// used, so it has to stay at or below 255.
constexpr int32_t METER_FIRST = 112;      // + 8 set + channel
constexpr int32_t STEP_BUTTON_Y = 7, COMMAND_FROM_BOTTOM = 75;
constexpr const char* START_PROMPT = "Press Cal to calibrate speaker set %i, sweet spot %i";
constexpr const char* LEAVE_PROMPT = "Please leave the listening area while calibrating.";


// What each state shows; every button rule changes only what it names.
constexpr AutoCalPanel::ButtonRule UNCHANGED{};
constexpr AutoCalPanel::ButtonRule SHOW{AutoCalPanel::SHOWN, AutoCalPanel::LATCH_KEEP};
constexpr AutoCalPanel::ButtonRule HIDE{AutoCalPanel::HIDDEN, AutoCalPanel::LATCH_KEEP};
constexpr AutoCalPanel::ButtonRule SHOW_UNLATCHED{AutoCalPanel::SHOWN, AutoCalPanel::UNLATCHED};
constexpr AutoCalPanel::ButtonRule HIDE_UNLATCHED{AutoCalPanel::HIDDEN, AutoCalPanel::UNLATCHED};
// Latching does not make a button visible; it relies on an earlier state having shown it, as
// AUTOCAL_LEVEL_READY shows Cal before AUTOCAL_LEVEL_RUNNING latches it.
constexpr AutoCalPanel::ButtonRule LATCH{AutoCalPanel::KEEP, AutoCalPanel::LATCHED};
// Row indexes this table with the state, so the order of the rows has to follow the state numbers.
// An UNCHANGED cell keeps what the previous state left, so the look depends on the path taken: Cal
// is still hidden in AUTOCAL_RESULTS because AUTOCAL_SIZE hid it. Cal and Apply sit at the same
// place, so a row that shows one relies on the other being hidden by then.
constexpr AutoCalPanel::StateRow kStates[AutoCalPanel::STATES] = {
    //                           Prev       Next            Cal             Abort      Apply
    {AutoCalPanel::STEP_ENTER,   HIDE,      SHOW_UNLATCHED, HIDE_UNLATCHED, SHOW,      HIDE_UNLATCHED},  // AUTOCAL_ENTER
    {AutoCalPanel::STEP_LEVEL,   SHOW,      SHOW,           SHOW,           UNCHANGED, UNCHANGED},  // AUTOCAL_LEVEL_READY
    {AutoCalPanel::STEP_LEVEL,   UNCHANGED, UNCHANGED,      LATCH,          SHOW,      UNCHANGED},  // AUTOCAL_LEVEL_RUNNING
    {AutoCalPanel::STEP_NONE,    UNCHANGED, UNCHANGED,      UNCHANGED,      LATCH,     UNCHANGED},  // AUTOCAL_ABORTING
    {AutoCalPanel::STEP_LEVEL,   SHOW,      UNCHANGED,      SHOW_UNLATCHED, UNCHANGED, UNCHANGED},  // AUTOCAL_LEVEL_DONE
    {AutoCalPanel::STEP_PHASE,   UNCHANGED, UNCHANGED,      HIDE,           UNCHANGED, UNCHANGED},  // AUTOCAL_PHASE
    {AutoCalPanel::STEP_SUB,     UNCHANGED, UNCHANGED,      SHOW,           UNCHANGED, UNCHANGED},  // AUTOCAL_SUB_READY
    {AutoCalPanel::STEP_SUB,     UNCHANGED, UNCHANGED,      LATCH,          SHOW,      UNCHANGED},  // AUTOCAL_SUB_RUNNING
    {AutoCalPanel::STEP_SUB,     UNCHANGED, UNCHANGED,      SHOW_UNLATCHED, UNCHANGED, UNCHANGED},  // AUTOCAL_SUB_DONE
    {AutoCalPanel::STEP_SIZE,    UNCHANGED, SHOW,           HIDE,           SHOW,      HIDE},       // AUTOCAL_SIZE
    {AutoCalPanel::STEP_RESULTS, UNCHANGED, HIDE,           UNCHANGED,      SHOW,      SHOW},       // AUTOCAL_RESULTS
    {AutoCalPanel::STEP_RESULTS, UNCHANGED, UNCHANGED,      UNCHANGED,      UNCHANGED, LATCH},      // AUTOCAL_APPLYING
};

// The two halves of a rule act separately, so AUTOCAL_ABORTING can latch Abort without deciding
// whether it is shown.
void SetButton(ButtonBall& button, const AutoCalPanel::ButtonRule& rule)
{
    if (rule.show != AutoCalPanel::KEEP)
        button.SetVisible(rule.show == AutoCalPanel::SHOWN);
    if (rule.latch != AutoCalPanel::LATCH_KEEP)
        button.SetSelected(rule.latch == AutoCalPanel::LATCHED);
}

}   // namespace

// ---- helpers of the wizard and its panels ----

UiColor SpeakerSetPage::CalPage::AutoCalPanel::ThemeColor(int32_t role)
{
    // Without a current theme the caller gets NO_COLOR instead of a null access.
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(role) : UiTheme::NO_COLOR;
}

bool SpeakerSetPage::CalPage::AutoCalPanel::Label(StaticBall& label, int32_t x, int32_t y, int32_t w, int32_t h,
                                                  const char* text, int32_t font, uint32_t align, int32_t color,
                                                  UiBall* parent)
{
    return label.CreateText(x, y, w, h, text, ThemeFont(static_cast<UiTheme::FontId>(font)), align, color, parent);
}

// A missing device reads as 0, so the panels can refresh without testing for one themselves.
int32_t SpeakerSetPage::CalPage::AutoCalPanel::Read(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    return device ? device->GetParamValue(type, group, id) : 0;
}

// The owner named here gets NOTIFY_PARAM_CHANGED with itself as the sender, which is what the
// Notify methods below test for.
void SpeakerSetPage::CalPage::AutoCalPanel::Bind(ParamLink& link, UiBall* owner, Param* param)
{
    link.SetOwner(owner);
    link.SetNotify(true);
    link.Bind(param);
}

// The format has to take exactly one double. Text beyond 31 characters is cut off by snprintf
// rather than written past the buffer.
std::string SpeakerSetPage::CalPage::AutoCalPanel::Format2(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string SpeakerSetPage::CalPage::AutoCalPanel::DoneText(DeviceBaseBall* device, int32_t set)
{
    char text[32];
    // The levels of the sets lie in consecutive params, so set 2 reads P_CAL_LEVEL + 2.
    const int32_t level = Read(device, CalPage::CAL_TYPE, CalPage::CAL_GROUP, CalPage::P_CAL_LEVEL + set);
    std::snprintf(text, sizeof text, Read(device, IN_TYPE, IN_GROUP, P_SPL_WEIGHTING) != 0 ? "Done %i dB(C)" : "Done %i dB(A)",
                  static_cast<int>(level));
    return text;
}

// The done text is used for CAL_DONE alone, so callers may pass an empty string with another
// status.
void SpeakerSetPage::CalPage::AutoCalPanel::ShowStatus(StaticBall& line, int32_t status, const std::string& done)
{
    if (status == CAL_NOT_MEASURED) {
        line.SetVisible(false);
        return;
    }
    // An unknown status leaves the line as it was, both its text and its visibility.
    if (status != CAL_IN_PROGRESS && status != CAL_DONE && status != CAL_FAILED)
        return;
    line.SetText(status == CAL_IN_PROGRESS ? "In progress" : status == CAL_DONE ? done.c_str() : "Failed", true);
    line.SetVisible(true);
}

// ---- the calibration page's wizard ----

void SpeakerSetPage::CalPage::OpenWizard()
{
    // Closing first keeps the page at one wizard; opening again while one is up would otherwise
    // lose the old pointer with its faders still held.
    CloseWizard();
    m_wizard = new AutoCalPanel();
    m_wizard->Create(m_set, 0, 0, Width(), Height(), this);
}

void SpeakerSetPage::CalPage::CloseWizard()
{
    if (!m_wizard)
        return;
    // The wizard's destructor does not call Close, so this call is what releases the faders, the
    // overlay and the wizard-active param.
    m_wizard->Close();
    delete m_wizard;
    m_wizard = nullptr;
}

// ---- rules ----

const AutoCalPanel::StateRow& SpeakerSetPage::CalPage::AutoCalPanel::Row(int32_t state)
{
    // The clamp turns a state outside the table into its first or last row, so the lookup cannot
    // read past the array.
    return kStates[std::clamp(state, 0, STATES - 1)];
}

// Both arguments are seconds within a minute, 0 to 59. With target 3 and now 58 the result is 3 -
// 58 + 60 = 5. A target that has just passed looks almost a minute away: target 3 and now 5 give
// 58, which Tick recognises as late.
int32_t SpeakerSetPage::CalPage::AutoCalPanel::SecondsLeft(int32_t target, int32_t now)
{
    return target >= now ? target - now : target - now + 60;
}

int32_t SpeakerSetPage::CalPage::AutoCalPanel::ClockSecond()
{
    return static_cast<int32_t>((TickClock::NowMs() / 1000) % 60);
}

// In a panel 190 high, gain 0 gives 182 pixels. Gain -300, which is -15 dB at 20 units per dB,
// gives -60 + 182 = 122. The product is formed in 64 bits so that a large gain cannot overflow it.
int32_t SpeakerSetPage::CalPage::AutoCalPanel::GainBarHeight(int32_t gain, int32_t height)
{
    // 0 dB leaves 8 pixels of the panel free and every dB below takes 4 off; the bar stands 2
    // pixels inside the panel's edges, so it never reaches past them and never turns negative.
    const int64_t bar = static_cast<int64_t>(gain) * 160 / 800 + height - 8;
    // The inner max keeps the upper bound at or above 0 for panels lower than 4 pixels; std::clamp
    // is undefined when its bounds are crossed.
    return static_cast<int32_t>(std::clamp<int64_t>(bar, 0, std::max(height - 4, 0)));
}

int32_t SpeakerSetPage::CalPage::AutoCalPanel::SubCount(int32_t format)
{
    switch (format) {
    case SET_2_1:
    case SET_5_1:
    case SET_7_1:
        return 1;
    case SET_2_2:
    case SET_5_2:
        return 2;
    // Formats not named above count as having no sub, so BindSubLinks binds no sub points for
    // them.
    default:
        return 0;
    }
}

// ---- the wizard ----

SpeakerSetPage::CalPage::AutoCalPanel::AutoCalPanel() = default;

SpeakerSetPage::CalPage::AutoCalPanel::~AutoCalPanel() = default;

int32_t SpeakerSetPage::CalPage::AutoCalPanel::SystemValue(int32_t id)
{
    return Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id);
}

// A skipped write changes no param and so brings no notification. Callers that need a follow-up in
// that case have to do it themselves, as OnCal does when it stops a countdown.
void SpeakerSetPage::CalPage::AutoCalPanel::Write(int32_t id, int32_t value)
{
    // A request the mirror already holds is not sent again (the device would drop it too).
    if (m_device && SystemValue(id) != value)
        m_device->ChangeParamValue(CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id, value);
}

// The first param of a set's block, m_base itself, holds the speaker format.
int32_t SpeakerSetPage::CalPage::AutoCalPanel::Format()
{
    return Read(m_device, OUT_TYPE, OUT_GROUP, m_base);
}

// Each child's Create stands to the left of "&& ok", so one failure does not keep the later
// children from being built; the result merely reports it. The order matters: the device and
// m_base are needed by the links, m_measure is the parent of the channel displays, and Start uses
// nearly all of it.
bool SpeakerSetPage::CalPage::AutoCalPanel::Create(int32_t set, int32_t x, int32_t y, int32_t w, int32_t h,
                                                   UiBall* page)
{
    bool ok = PanelBall::Create(x, y, w, h, COLOR_BACKGROUND, 0, page);
    SetVisible(false);
    m_device = FindDeviceBall(page);
    m_set = set;
    // Each set owns a block of 302 output params, so set 2 begins at 695 + 604 = 1299.
    m_base = 695 + 302 * set;
    m_width = w;
    m_height = h;
    m_spot = Read(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT);

    ok = m_measure.Create(0, 32, w, h - 80, COLOR_BACKGROUND, 0, this) && ok;
    m_measure.SetVisible(false);
    ok = Label(m_title, 7, 7, w - 14, 20, "Level and Delay Measurement", UiTheme::FONT_BOLD_16, TEXT_TOP_LEFT,
               COLOR_TEXT, &m_measure) && ok;
    ok = Label(m_prompts[0], 7, 28, w - 14, 14, "", UiTheme::FONT_BOLD_12, TEXT_TOP_LEFT, COLOR_TEXT, &m_measure) && ok;
    ok = Label(m_prompts[1], 7, 43, w - 14, 14, "", UiTheme::FONT_BOLD_12, TEXT_TOP_LEFT, COLOR_TEXT, &m_measure) && ok;
    SetStartPrompts();

    ok = m_line.Create(16, 13, 322, 2, COLOR_INSET, 0, this) && ok;
    for (int32_t k = 0; k < STEPS; ++k)
        ok = m_steps[static_cast<size_t>(k)].Create(ID_STEP, "", 14 + 64 * k, STEP_BUTTON_Y, SKIN_ROUND, COLOR_FACE, this)
             && ok;
    const int32_t by = h - COMMAND_FROM_BOTTOM;
    ok = Button(ID_ABORT).Create(ID_ABORT, "Abort", 7, by, SKIN_LARGE, COLOR_FACE, this) && ok;
    ok = Button(ID_PREV).Create(ID_PREV, "Prev", 105, by, SKIN_LARGE, COLOR_FACE, this) && ok;
    ok = Button(ID_NEXT).Create(ID_NEXT, "Next", 185, by, SKIN_LARGE, COLOR_FACE, this) && ok;
    ok = Button(ID_CAL).Create(ID_CAL, "Cal", 285, by, SKIN_LARGE, COLOR_FACE, this) && ok;
    // Apply takes the same place as Cal; the state table decides which of the two is seen.
    ok = Button(ID_APPLY).Create(ID_APPLY, "Apply", 285, by, SKIN_LARGE, COLOR_FACE, this) && ok;
    for (const int32_t id : {ID_ABORT, ID_CAL, ID_APPLY})
        Button(id).SetVisible(false);

    // The four request params are watched as well as written, because the unit reports the end of
    // a request by setting its param back to 0.
    Bind(m_levelRun, this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_LEVEL_RUN));
    Bind(m_abortLink, this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_ABORT));
    Bind(m_applyLink, this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_APPLY));
    Bind(m_subRun, this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_SUB_RUN));
    BindSubLinks();

    ok = m_mic.Create(set, 330, 7, 128, 110, this) && ok;
    m_mic.SetVisible(false);
    ok = Label(m_gainLabel, w - 90, 84, 40, 14, "Gain", UiTheme::FONT_BOLD_11, TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    m_gainLabel.SetVisible(false);
    ok = m_gain.Create(w - 90, 100, 25, 190, this) && ok;
    m_gain.SetVisible(false);

    for (int32_t c = 0; c < CHANNELS; ++c) {
        ChannelDisplay& display = m_displays[static_cast<size_t>(c)];
        ok = display.Create(set, c, 20, 185, &m_measure) && ok;
        // The wizard watches the channel status besides the display's own link: the display
        // redraws its figures, while the wizard counts finished channels and colours the displays.
        Bind(m_status[static_cast<size_t>(c)], this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChStatus(c)));
    }

    Bind(m_format, this, GroupParam(m_device, OUT_TYPE, OUT_GROUP, m_base));
    m_meterBase = METER_FIRST + 8 * set;
    ok = m_meter.Create(0, METER_MODULE, "Post", w - 50, 7, 50, h - 14, this) && ok;
    m_meter.AddMeter("", 0, 10, 30, 5);
    m_meter.SetUnitsPerDb(10);
    m_meter.SetSecondaryMeter(true, 16);
    m_meter.SetVisible(false);
    Bind(m_select, this, GroupParam(m_device, OUT_TYPE, OUT_GROUP, m_base + P_CHANNEL_SELECT));
    UpdateMeterBar();

    m_enter = std::make_unique<PanelEnter>();
    ok = m_enter->Create(set, m_base, 0, 32, w - 145, h - 112, this) && ok;
    BuildFormatPanels();

    Bind(m_spotLink, this, GroupParam(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT));
    SetVisible(true);
    // Start comes last because it lays out the displays, sets the meter and gives faders to
    // m_enter, all of which have to exist by then.
    Start();
    return ok;
}

// Links are stored flat as 3 * sub + point, so the second sub's points are 3 to 5. Those beyond
// the format's sub count get nullptr, which replaces the params of an earlier format with more
// subs.
void SpeakerSetPage::CalPage::AutoCalPanel::BindSubLinks()
{
    m_subs = SubCount(Format());
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j)
            Bind(m_points[static_cast<size_t>(3 * i + j)], this,
                 i < m_subs ? GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalSubPointStatus(i, j)) : nullptr);
}

void SpeakerSetPage::CalPage::AutoCalPanel::BuildFormatPanels()
{
    // The step panels show the channels of one format; a new format gets new panels, shown as
    // the old ones were, holding the faders the old ones held.
    const int32_t format = Format();
    // Repeated notifications with the same format stop here and keep the existing panels with
    // their contents.
    if (format == m_builtFormat)
        return;
    // The old size panel has to let go of its faders before make_unique below destroys it; the new
    // one takes them at the end.
    const bool sizeHeld = m_size && m_state == AUTOCAL_SIZE;
    if (sizeHeld)
        m_size->AssignFaders(false);
    // Visibility is read before the pointers are replaced. On the first call they are null, so the
    // new panels start hidden.
    const bool subShown = m_sub && m_sub->IsVisible(), invShown = m_inv && m_inv->IsVisible();
    const bool sizeShown = m_size && m_size->IsVisible(), resultsShown = m_results && m_results->IsVisible();
    m_builtFormat = format;
    const int32_t w = m_width, h = m_height;
    m_sub = std::make_unique<PanelSub>();
    m_sub->Create(m_set, m_base, 0, 32, w - 145, h - 112, this);
    m_sub->SetVisible(subShown);
    m_inv = std::make_unique<PanelInv>();
    m_inv->Create(m_set, m_base, 0, 32, w - 145, h - 112, this);
    m_inv->SetVisible(invShown);
    m_size = std::make_unique<PanelSpkSize>();
    m_size->Create(m_set, m_base, 0, 32, w - 55, h - 112, this);
    m_size->SetVisible(sizeShown);
    m_results = std::make_unique<PanelApply>();
    m_results->Create(m_set, m_base, 0, 32, w - 145, h - 112, this);
    m_results->SetVisible(resultsShown);
    if (m_sub->IsVisible())
        m_sub->Refresh();
    if (sizeHeld)
        m_size->AssignFaders(true);
}

// Set and sweet spot are stored from 0 but shown from 1: set 0 with spot 2 reads "speaker set 1,
// sweet spot 3".
void SpeakerSetPage::CalPage::AutoCalPanel::SetStartPrompts()
{
    char text[96];
    std::snprintf(text, sizeof text, START_PROMPT, static_cast<int>(m_set + 1), static_cast<int>(m_spot + 1));
    m_prompts[0].SetText(text, true);
    m_prompts[1].SetText(LEAVE_PROMPT, true);
}

// Puts the run flags, the state and the device back to the beginning. The flags are cleared first,
// so results of an earlier pass cannot make EnterStep show a step as done.
void SpeakerSetPage::CalPage::AutoCalPanel::Start()
{
    m_countdown = m_levelDone = m_stopped = m_subCancelled = m_subDone = false;
    m_open = true;
    if (m_device)
        m_device->ShowOverlay(true);
    // A level run still going on the unit when the wizard opens is aborted first.
    if (SystemValue(CAL_LEVEL_RUN) > 0)
        Write(CAL_ABORT, 1);
    Write(CalWizardActive(m_set), 1);
    m_mic.Reset();
    m_state = AUTOCAL_ENTER;
    LayoutChannelDisplays();
    RefreshChannels();
    m_meter.SetMeterId(0, static_cast<uint8_t>(m_meterBase));
    UpdateButtons();
    // All faders are emptied before the enter panel assigns its own; the other way round its
    // assignments would be blanked.
    HoldFaders(true);
    m_enter->AssignFaders(true);
}

void SpeakerSetPage::CalPage::AutoCalPanel::Close()
{
    // Close is reached both when the page turns inactive and from CloseWizard. The flag makes the
    // second call do nothing, so the writes below are not repeated.
    if (!m_open)
        return;
    m_open = false;
    // Tick looks at m_countdown alone, so a countdown left on could still start a measurement
    // after closing.
    m_countdown = false;
    // AUTOCAL_ENTER and AUTOCAL_SIZE are the states whose panels hold faders, and they release
    // them before the general hold is lifted.
    if (m_state == AUTOCAL_ENTER)
        m_enter->AssignFaders(false);
    else if (m_state == AUTOCAL_SIZE)
        m_size->AssignFaders(false);
    Write(CalWizardActive(m_set), 0);
    HoldFaders(false);
    if (m_device)
        m_device->ShowOverlay(false);
    // A measurement or a result still waiting is given up; while the unit runs the sub
    // measurement, sizes are chosen or an abort or apply is under way, nothing is sent.
    switch (m_state) {
    case AUTOCAL_LEVEL_READY:
    case AUTOCAL_LEVEL_RUNNING:
    case AUTOCAL_LEVEL_DONE:
    case AUTOCAL_PHASE:
    case AUTOCAL_SUB_READY:
    case AUTOCAL_SUB_DONE:
    case AUTOCAL_RESULTS:
        Write(CAL_ABORT, 1);
        break;
    default:
        break;
    }
}

void SpeakerSetPage::CalPage::AutoCalPanel::HoldFaders(bool hold)
{
    if (!m_device)
        return;
    // Every fader empty while the wizard runs; the step panels then give some of them parameters.
    const FaderAssignment empty = FaderMarkers::AssignmentOf(nullptr);
    for (int n = 0; n < FaderMarkers::COUNT; ++n) {
        if (hold) {
            m_markers.Hold(m_device, n, nullptr);
        } else {
            m_markers.Remove(n);
            m_device->SetFaderOverride(n, &empty, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        }
    }
}

// Has to follow a change of m_state to become visible. Since rows may leave buttons unchanged,
// skipping a state's update can also affect how later states look.
void SpeakerSetPage::CalPage::AutoCalPanel::UpdateButtons()
{
    const StateRow& row = Row(m_state);
    for (int32_t k = 0; k < STEPS; ++k)
        m_steps[static_cast<size_t>(k)].SetSelected(k == row.step);
    SetButton(Button(ID_PREV), row.prev);
    SetButton(Button(ID_NEXT), row.next);
    SetButton(Button(ID_CAL), row.cal);
    SetButton(Button(ID_ABORT), row.abort);
    SetButton(Button(ID_APPLY), row.apply);
}

void SpeakerSetPage::CalPage::AutoCalPanel::ShowMeasuring(bool show)
{
    // The bar is emptied only on the way from hidden to shown, so the level of an earlier run does
    // not flash up, while a call during a run leaves the current bar alone.
    if (show && !m_gain.IsVisible())
        m_gain.ShrinkBar();
    m_mic.SetVisible(show);
    m_meter.SetVisible(show);
    m_gainLabel.SetVisible(show);
    m_gain.SetVisible(show);
}

// Follows the run switches as the device holds them, not m_state. During the countdown
// CAL_LEVEL_RUN is not yet set, so the bar stays off until the notification of the started run
// calls this again.
void SpeakerSetPage::CalPage::AutoCalPanel::UpdateMeterBar()
{
    m_meter.SetMeterBarOn(0, SystemValue(CAL_LEVEL_RUN) == 1 || SystemValue(CAL_SUB_RUN) == 1);
}

// Names, kinds and visibility are renewed on every call, but the displays are moved only when the
// format differs from the one last laid out.
void SpeakerSetPage::CalPage::AutoCalPanel::LayoutChannelDisplays()
{
    const int32_t f = Format();
    const int32_t count = GetFormatChannelCount(f);
    for (ChannelDisplay& display : m_displays)
        display.SetVisible(false);
    for (int32_t c = 0; c < count && c < CHANNELS; ++c) {
        ChannelDisplay& display = m_displays[static_cast<size_t>(c)];
        display.SetName(GetChannelShortName(CHANNEL_KIND_SET, f, c));
        display.SetMain(!IsSubChannel(f, c));
        display.SetVisible(true);
    }
    if (f == m_laidFormat)
        return;
    m_laidFormat = f;
    for (int32_t c = 0; c < count && c < CHANNELS; ++c) {
        SpeakerGrid::Point at;
        // A channel the grid has no place for keeps its old position.
        if (SpeakerGrid::PlaceOf(SpeakerGrid::Pitch{7, 66, 119, 65}, f, c, at))
            m_displays[static_cast<size_t>(c)].Move(at.x, at.y);
    }
}

// Colours the channels by their status and points the meter at the selected channel. It can also
// end the level measurement, so callers should expect m_state to change here.
void SpeakerSetPage::CalPage::AutoCalPanel::RefreshChannels()
{
    const int32_t f = Format();
    if (f != m_laidFormat)
        LayoutChannelDisplays();
    const int32_t count = std::min(GetFormatChannelCount(f), CHANNELS);
    // The displays first go back to the idle look, so a channel that is no longer measured loses
    // its highlight.
    for (int32_t c = 0; c < count; ++c) {
        ChannelDisplay& display = m_displays[static_cast<size_t>(c)];
        display.SetColorIndex(COLOR_INSET);
        display.SetTextColor(COLOR_FACE_TEXT);
    }
    for (int32_t c = 0; c < count; ++c) {
        ChannelDisplay& display = m_displays[static_cast<size_t>(c)];
        switch (SystemValue(CalChStatus(c))) {
        case CAL_NOT_MEASURED:
            break;
        case CAL_IN_PROGRESS:
            display.SetColorIndex(COLOR_FACE);
            display.SetTextColor(COLOR_TEXT);
            break;
        case CAL_DONE:
        case CAL_FAILED:
            display.SetTextColor(COLOR_TEXT);
            // m_doneCount counts channels that reported CAL_DONE in this run. With six channels
            // the sixth one ends the run here. A failed channel is not counted, so such a run ends
            // when the unit clears CAL_LEVEL_RUN. The state test keeps old channel results from
            // disturbing other steps.
            if ((m_state == AUTOCAL_LEVEL_READY || m_state == AUTOCAL_LEVEL_RUNNING || m_state == AUTOCAL_LEVEL_DONE)
                && m_doneCount == GetFormatChannelCount(f)) {
                m_state = AUTOCAL_LEVEL_DONE;
                Button(ID_CAL).SetSelected(false);
                ShowMeasuring(false);
            }
            break;
        default:
            break;
        }
    }
    const int32_t select = Read(m_device, OUT_TYPE, OUT_GROUP, m_base + P_CHANNEL_SELECT);
    m_meter.SetMeterId(0, static_cast<uint8_t>(m_meterBase + select));
}

PanelBall* SpeakerSetPage::CalPage::AutoCalPanel::StepPanelOf(int32_t step)
{
    switch (step) {
    case STEP_ENTER:
        return m_enter.get();
    case STEP_LEVEL:
        return &m_measure;
    case STEP_SUB:
        return m_sub.get();
    case STEP_PHASE:
        return m_inv.get();
    case STEP_SIZE:
        return m_size.get();
    case STEP_RESULTS:
        return m_results.get();
    default:
        return nullptr;
    }
}

// Faders are released while the panel is still the active step, before EnterStep lets the next
// panel claim them.
void SpeakerSetPage::CalPage::AutoCalPanel::LeaveStep(int32_t step)
{
    if (step == STEP_ENTER)
        m_enter->AssignFaders(false);
    else if (step == STEP_SIZE)
        m_size->AssignFaders(false);
    if (PanelBall* panel = StepPanelOf(step))
        panel->SetVisible(false);
    // Microphone, meter and gain are children of the wizard rather than of m_measure, so hiding
    // that panel does not hide them.
    if (step == STEP_LEVEL)
        ShowMeasuring(false);
}

void SpeakerSetPage::CalPage::AutoCalPanel::EnterStep(int32_t step)
{
    switch (step) {
    case STEP_ENTER:
        m_state = AUTOCAL_ENTER;
        break;
    case STEP_LEVEL:
        // m_levelDone and m_subDone remember finished measurements, so coming back to a step
        // offers its result instead of asking for a first run.
        m_state = m_levelDone ? AUTOCAL_LEVEL_DONE : AUTOCAL_LEVEL_READY;
        break;
    case STEP_SUB:
        m_state = m_subDone ? AUTOCAL_SUB_DONE : AUTOCAL_SUB_READY;
        if (m_subDone)
            m_sub->Refresh();
        break;
    case STEP_PHASE:
        m_state = AUTOCAL_PHASE;
        break;
    case STEP_SIZE:
        m_state = AUTOCAL_SIZE;
        break;
    case STEP_RESULTS:
        // The results are read anew on each entry, because the steps before may have changed them.
        m_results->Refresh();
        m_state = AUTOCAL_RESULTS;
        break;
    default:
        // A step number without a panel changes neither the state nor what is shown.
        return;
    }
    if (PanelBall* panel = StepPanelOf(step))
        panel->SetVisible(true);
    if (step == STEP_ENTER)
        m_enter->AssignFaders(true);
    else if (step == STEP_SIZE) {
        m_size->AssignFaders(true);
        m_size->RefreshPicture();
    }
    if (step == STEP_SIZE || step == STEP_RESULTS)
        RefreshChannels();
}

// Direction is -1 or +1, and steps are found by adding it, so the step numbers have to be
// consecutive.
void SpeakerSetPage::CalPage::AutoCalPanel::MoveStep(int32_t direction)
{
    // Prev and Next wait while a measurement, an abort or an apply runs; Prev has nothing before the
    // first step and Next nothing after the results.
    switch (m_state) {
    case AUTOCAL_LEVEL_RUNNING:
    case AUTOCAL_ABORTING:
    case AUTOCAL_SUB_RUNNING:
    case AUTOCAL_APPLYING:
        return;
    case AUTOCAL_ENTER:
        if (direction < 0)
            return;
        break;
    case AUTOCAL_RESULTS:
        if (direction > 0)
            return;
        break;
    default:
        break;
    }
    const int32_t from = Row(m_state).step;
    int32_t to = from + direction;
    // The sub step is passed over in the direction of travel, so Prev and Next both skip it. The
    // comparison relies on Mono and Stereo having the lowest format numbers.
    if (to == STEP_SUB && Format() <= SET_STEREO)   // Mono and Stereo have no sub step
        to += direction;
    LeaveStep(from);
    EnterStep(to);
    UpdateButtons();
}

// One button starts, stops and continues, depending on the state. The Cal latch tells a press that
// stops a running measurement from one that asks for the next sub point.
void SpeakerSetPage::CalPage::AutoCalPanel::OnCal()
{
    ButtonBall& cal = Button(ID_CAL);
    switch (m_state) {
    case AUTOCAL_LEVEL_READY:
    case AUTOCAL_LEVEL_DONE: {
        // Has to be cleared before the state turns to running. A full count from the last run
        // would let RefreshChannels end the new one at once while the old channel results still
        // stand.
        m_doneCount = 0;
        m_state = AUTOCAL_LEVEL_RUNNING;
        // A stop during the countdown sends no write and so leaves this flag set; without clearing
        // it here, the next completed run would be taken for a stopped one.
        m_stopped = false;
        UpdateButtons();
        ShowMeasuring(true);
        UpdateMeterBar();
        // The target is a second within the minute. For a countdown of 5, a press at second 58
        // gives 63, kept as 3.
        m_target = ClockSecond() + COUNTDOWN_SECONDS;
        if (m_target > 59)
            m_target -= 60;
        m_countdown = true;
        // One more than the full countdown, so the first tick cannot be mistaken for a late one.
        m_left = COUNTDOWN_SECONDS + 1;
        m_prompts[0].SetText("Calibration countdown.", true);
        m_prompts[1].SetText("", true);
        break;
    }
    case AUTOCAL_LEVEL_RUNNING:
        if (!cal.IsSelected())
            break;
        // Nothing has been started on the unit yet, so no notification will follow to restore the
        // prompts; it is done here.
        if (m_countdown) {
            m_countdown = false;
            m_spot = Read(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT);
            SetStartPrompts();
            m_levelDone = false;
        }
        // Set before the write, because OnParamChanged reads it when the run switch clears and
        // would otherwise report the calibration as done.
        m_stopped = true;
        // The countdown shows its seconds on this button, so the caption has to be put back.
        cal.SetText("Cal", true);
        Write(CAL_LEVEL_RUN, 0);
        cal.SetSelected(false);
        ShowMeasuring(false);
        m_state = AUTOCAL_LEVEL_READY;
        UpdateButtons();
        break;
    case AUTOCAL_SUB_READY:
    case AUTOCAL_SUB_DONE:
        m_subCancelled = false;
        m_sub->SetCancelled(false);
        Write(CAL_SUB_RUN, 1);
        m_state = AUTOCAL_SUB_RUNNING;
        UpdateMeterBar();
        ShowMeasuring(true);
        UpdateButtons();
        break;
    case AUTOCAL_SUB_RUNNING:
        if (cal.IsSelected()) {
            m_state = AUTOCAL_SUB_READY;
            // Set before CAL_SUB_RUN is cleared, so that the handler returns to AUTOCAL_SUB_READY
            // instead of marking the sub step as done.
            m_subCancelled = true;
            m_sub->SetCancelled(true);
            Write(CAL_SUB_RUN, 0);
            cal.SetSelected(false);
            ShowMeasuring(false);
            UpdateButtons();
        } else {
            // Cal is unlatched here because a sub point has just finished. Latching it again and
            // sending CAL_SUB_NEXT continues with the next point, and another press while it is
            // measured cancels.
            cal.SetSelected(true);
            Write(CAL_SUB_NEXT, 1);
        }
        break;
    default:
        break;
    }
}

// The links for format, channel selection and sweet spot are compared by param pointer because
// they lie in other groups than the calibration params, where the same id may mean something else.
// What remains is told apart by id.
void SpeakerSetPage::CalPage::AutoCalPanel::OnParamChanged(Param* param)
{
    const int32_t id = param ? param->GetId() : -1;
    if (!param)
        return;
    if (param == m_format.GetParam()) {
        // "Set Format": the displays follow at once, the step panels are made for the new format.
        LayoutChannelDisplays();
        // Sets m_subs for the new format, which the sub point handling below uses to find the last
        // point.
        BindSubLinks();
        BuildFormatPanels();
        return;
    }
    if (param == m_select.GetParam()) {
        UpdateMeterBar();
        RefreshChannels();
        return;
    }
    if (param == m_spotLink.GetParam()) {
        m_spot = Read(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT);
        SetStartPrompts();
        return;
    }
    const int32_t value = SystemValue(id);
    if (id == CAL_LEVEL_RUN || id == CAL_SUB_RUN) {
        // The unit cleared a run switch: the measurement ended, was stopped, cancelled or aborted.
        UpdateMeterBar();
        // A switch that was just set needs no more than the meter bar; the state was already
        // changed by whoever wrote it.
        if (value != 0)
            return;
        // A run ended by an abort returns to the first state and leaves the done flags alone.
        if (m_state == AUTOCAL_ABORTING) {
            m_state = AUTOCAL_ENTER;
        } else {
            if (id == CAL_SUB_RUN) {
                m_subDone = !m_subCancelled;
                m_state = m_subCancelled ? AUTOCAL_SUB_READY : AUTOCAL_SUB_DONE;
                m_subCancelled = false;
            } else if (m_stopped) {
                // The user stopped this run, and OnCal has already set the state, so only the
                // prompts and the done flag are put back.
                m_stopped = false;
                m_spot = Read(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT);
                SetStartPrompts();
                m_levelDone = false;
            } else {
                m_state = AUTOCAL_LEVEL_DONE;
                m_prompts[0].SetText("Calibration done.", true);
                m_prompts[1].SetText("Press Next to continue or Cal to re-calibrate.", true);
                // EnterStep reads this when the user returns to the level step.
                m_levelDone = true;
            }
            ShowMeasuring(false);
        }
        RefreshChannels();
        UpdateButtons();
    } else if (id == CAL_ABORT) {
        // The state test ignores the clearing of an abort that was sent without entering
        // AUTOCAL_ABORTING, as Start does.
        if (value == 0 && m_state == AUTOCAL_ABORTING) {
            m_state = AUTOCAL_ENTER;
            RefreshChannels();
            UpdateButtons();
        }
    } else if (id == CAL_APPLY) {
        // A value of 0 means the unit is through with the apply, and the wizard returns to its
        // first state. Another value just redraws the buttons.
        if (value == 0) {
            m_state = AUTOCAL_ENTER;
            RefreshChannels();
        }
        // Channel status params lie five ids apart, so an offset of 10 is the status of channel 2,
        // while an offset of 7 is no status and goes on to the sub test.
        UpdateButtons();
    } else if (id >= CalChStatus(0) && id <= CalChStatus(CHANNELS - 1) && (id - CalChStatus(0)) % 5 == 0) {
        if (value == CAL_DONE)
            ++m_doneCount;
        RefreshChannels();
    } else {
        for (int32_t i = 0; i < m_subs; ++i)
            for (int32_t j = 0; j < 3; ++j) {
                if (id != CalSubPointStatus(i, j) || (value != CAL_DONE && value != CAL_FAILED))
                    continue;
                // With one sub, each finished point frees Cal for the next. With two, a result of
                // the first sub leaves Cal latched, and the second sub's result for the point
                // frees it.
                if (m_subs == 1 || i == 1)
                    Button(ID_CAL).SetSelected(false);
                // The last point ends the step whether it succeeded or failed: with one sub that
                // is 3 * 0 + 2 = 2, with two it is 3 * 1 + 2 = 5.
                if (3 * i + j == 3 * m_subs - 1) {
                    m_state = AUTOCAL_SUB_DONE;
                    ShowMeasuring(false);
                    UpdateButtons();
                }
            }
    }
}

bool SpeakerSetPage::CalPage::AutoCalPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The base class still gets the notification, so the children learn of the page change too.
    if (code == NOTIFY_PAGE_ACTIVE && argument == 0) {
        Close();
        return PanelBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        OnParamChanged(reinterpret_cast<Param*>(argument));
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        switch (sender->GetId()) {
        case ID_PREV:
            MoveStep(-1);
            return true;
        case ID_NEXT:
            MoveStep(+1);
            return true;
        case ID_CAL:
            OnCal();
            return true;
        case ID_ABORT:
            // A latched Abort means the request is already out, so further presses are swallowed.
            if (!Button(ID_ABORT).IsSelected()) {
                // A countdown still running would start a measurement after the abort.
                if (m_countdown) {
                    m_countdown = false;
                    Button(ID_CAL).SetText("Cal", true);
                }
                // The state is set before the writes so that the notifications they cause find
                // AUTOCAL_ABORTING.
                m_state = AUTOCAL_ABORTING;
                UpdateButtons();
                HoldFaders(false);
                Write(CAL_ABORT, 1);
                Write(CalWizardActive(m_set), 0);
            }
            return true;
        case ID_APPLY:
            // The APPLYING row latches the button, so a second press does not send the request
            // again.
            if (!Button(ID_APPLY).IsSelected()) {
                m_state = AUTOCAL_APPLYING;
                UpdateButtons();
                Write(CAL_APPLY, 1);
                Write(CalWizardActive(m_set), 0);
            }
            return true;
        // The step buttons only indicate progress; pressing one is consumed without moving the
        // wizard.
        case ID_STEP:
            return true;
        default:
            break;
        }
    }
    return PanelBall::Notify(code, sender, argument);
}

// Runs the countdown and, at its end, starts the level measurement. The result is true when a text
// changed, in addition to whatever the base class reports.
bool SpeakerSetPage::CalPage::AutoCalPanel::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    if (m_countdown) {
        int32_t left = SecondsLeft(m_target, ClockSecond());
        // A tick that comes only after the target second (the UI thread held up) still starts the
        // measurement instead of counting another minute.
        if (left > m_left)
            left = 0;
        // The remaining time can only fall. If the last tick saw 1 second left and the next one
        // comes two seconds past the target, SecondsLeft gives 58, which is above 1 and was turned
        // into 0.
        m_left = left;
        ButtonBall& cal = Button(ID_CAL);
        if (left > 0) {
            char text[12];
            std::snprintf(text, sizeof text, "%i", static_cast<int>(left));
            // Ticks come more often than seconds change, so the caption is set only when the
            // number differs.
            if (cal.Text(0) != text) {
                cal.SetText(text, true);
                changed = true;
            }
        } else {
            // Turned off before the write, so later ticks do not start the measurement again.
            m_countdown = false;
            Write(CAL_LEVEL_RUN, 1);
            cal.SetText("Cal", true);
            m_prompts[0].SetText("Calibrating.", true);
            m_prompts[1].SetText("", true);
            changed = true;
        }
    }
    return PanelBall::Tick(count, now) || changed;
}

// ---- microphone panel ----

SpeakerSetPage::CalPage::AutoCalPanel::MicPanel::~MicPanel() = default;

// The links need m_device, so Build has to come before they are bound.
bool SpeakerSetPage::CalPage::AutoCalPanel::MicPanel::Create(int32_t set, int32_t x, int32_t y, int32_t w, int32_t h,
                                                             UiBall* parent)
{
    const bool ok = Build(set, x, y, w, h, false, parent);
    m_links[0].Bind(GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_LEVEL_RUN));
    m_links[1].Bind(GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_SUB_RUN));
    return ok;
}

// The microphone counts as on during a level run as well as a sub run.
bool SpeakerSetPage::CalPage::AutoCalPanel::MicPanel::IsOn()
{
    return Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_LEVEL_RUN) > 0 || Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_SUB_RUN) > 0;
}

// ---- linked panels ----

bool SpeakerSetPage::CalPage::AutoCalPanel::LinkedPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A changed param arrives with the panel itself as sender, since Bind named it as the owner.
    // Other notifications go to the base class.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Refresh();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// ---- channel display ----

SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::~ChannelDisplay() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::Create(int32_t set, int32_t channel, int32_t x, int32_t y,
                                                                   UiBall* parent)
{
    m_set = set;
    m_channel = channel;
    constexpr int32_t w = 111, h = 58;
    bool ok = PanelBall::Create(x, y, w, h, COLOR_INSET, 0, parent);
    DeviceBaseBall* device = FindDeviceBall(parent);
    // Builds one line of caption, value and unit. Values are right-aligned in a field from 40 to
    // 91, so numbers of different length end 3 pixels before the unit at 94.
    const auto row = [&](StaticBall& caption, StaticBall& value, StaticBall& unit, int32_t y0, const char* name,
                         const char* unitText) {
        ok = Label(caption, 30, y0, 27, 14, name, UiTheme::FONT_PLAIN_11, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
        ok = Label(value, 40, y0, w - 60, 14, "-", UiTheme::FONT_BOLD_12, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
        ok = Label(unit, w - 17, y0, 15, 14, unitText, UiTheme::FONT_PLAIN_11, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
    };
    ok = Label(m_name, 3, 2, 25, 14, "", UiTheme::FONT_BOLD_12, TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    ok = Label(m_inv, 5, 15, 20, 14, "Inv", UiTheme::FONT_BOLD_12, TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    m_inv.SetVisible(false);
    row(m_gainCaption, m_gain, m_gainUnit, 2, "Gain", "dB");
    row(m_delayCaption, m_delay, m_delayUnit, 15, "Delay", "ms");
    const bool feet = Read(device, OUT_TYPE, OUT_GROUP, P_DIMENSION_UNIT) == 1;
    row(m_distanceCaption, m_distance, m_distanceUnit, 28, "Dist", feet ? "ft" : "m");
    // Needs the delay and distance labels, which the rows above have just created.
    SetMain(!IsSubChannel(Read(device, OUT_TYPE, OUT_GROUP, 695 + 302 * set), channel));
    ok = Label(m_status, 20, 41, w - 23, 14, "", UiTheme::FONT_BOLD_12, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    const int32_t ids[] = {CalChStatus(channel), CalChDistance(channel), CalChInverted(channel), CalChDelay(channel),
                           CalChGain(channel)};
    for (size_t k = 0; k < m_links.size(); ++k)
        Bind(m_links[k], this, GroupParam(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, ids[k]));
    SetTextColor(COLOR_FACE_TEXT);
    Refresh();
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::SetName(const char* text)
{
    m_name.SetText(text, true);
}

void SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::SetMain(bool main)
{
    // A sub channel shows its gain alone.
    m_main = main;
    for (StaticBall* label : {&m_delayCaption, &m_delay, &m_delayUnit, &m_distanceCaption, &m_distance, &m_distanceUnit})
        label->SetVisible(main);
}

// Captions and units keep their own colour; the name, the Inv mark, the values and the status take
// the given one.
void SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::SetTextColor(int32_t role)
{
    // RefreshChannels calls this for each channel on every pass, so an unchanged role returns
    // without a redraw.
    if (role == m_textColor)
        return;
    m_textColor = role;
    const UiColor color = ThemeColor(role);
    for (StaticBall* label : {&m_name, &m_inv, &m_gain, &m_delay, &m_distance, &m_status})
        label->SetColor(color);
    Invalidate();
}

// While a channel is being measured, the old figures stay on display until it ends in done or
// failed.
void SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::Refresh()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const auto value = [&](int32_t id) { return Read(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id); };
    const int32_t status = value(CalChStatus(m_channel));
    switch (status) {
    case CAL_NOT_MEASURED:
        m_inv.SetVisible(false);
        [[fallthrough]];
    // A failed channel loses its figures but keeps its Inv mark as it was; an unmeasured one loses
    // both.
    case CAL_FAILED:
        for (StaticBall* label : {&m_gain, &m_delay, &m_distance})
            label->SetText("-", true);
        break;
    case CAL_DONE: {
        m_inv.SetVisible(value(CalChInverted(m_channel)) != 0);
        const bool feet = Read(device, OUT_TYPE, OUT_GROUP, P_DIMENSION_UNIT) == 1;
        // A raw distance of 1110 gives 3.7074 m, or 12.432 ft. With the added 0.005 and the
        // rounding of the format these show as 3.71 and 12.44.
        const double distance = value(CalChDistance(m_channel)) * (feet ? 0.0112 : 0.00334) + 0.005;
        m_distance.SetText(Format2("%.2f", distance).c_str(), true);
        // Delay is held in hundredths of a millisecond, so 1110 shows as 11.10. Gain is held in
        // twentieths of a dB, so -130 shows as -6.50.
        m_delay.SetText(Format2("%0.2f", value(CalChDelay(m_channel)) * 0.01).c_str(), true);
        m_gain.SetText(Format2("%.2f", value(CalChGain(m_channel)) * 0.05).c_str(), true);
        break;
    }
    default:
        break;
    }
    ShowStatus(m_status, status, status == CAL_DONE ? DoneText(device, m_set) : std::string());
    Invalidate();
}

// Asks for a new drawing on each tick while the visible channel is being measured, which keeps the
// dot in Draw pulsing.
bool SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::Tick(uint32_t count, uint32_t now)
{
    const bool pulsing = IsVisible()
                         && Read(FindDeviceBall(this), CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChStatus(m_channel)) == CAL_IN_PROGRESS;
    if (pulsing)
        Invalidate();
    return PanelBall::Tick(count, now) || pulsing;
}

bool SpeakerSetPage::CalPage::AutoCalPanel::ChannelDisplay::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (theme && Read(FindDeviceBall(this), CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChStatus(m_channel)) == CAL_IN_PROGRESS) {
        // The opacity moves by 10 per drawing between 100 and 250, so one sweep takes 15 drawings.
        // The pace thus follows the redraws and not the clock.
        m_opacity += 10 * m_step;
        if (m_opacity >= 250) {
            m_opacity = 250;
            m_step = -1;
        } else if (m_opacity <= 100) {
            m_opacity = 100;
            m_step = 1;
        }
        KitDrawTinted(theme->GetImage(UiTheme::IMAGE_STATUS_DOT), AMBER, x, y, canvas, 5, 41, m_opacity);
    }
    return drawn;
}

// ---- gain panel ----

SpeakerSetPage::CalPage::AutoCalPanel::GainPanel::~GainPanel() = default;

// The labels stand 20 pixels apart, which is 5 dB at the 4 pixels per dB of GainBarHeight. In the
// wizard's panel of height 190, -15 dB gives a bar of 122 with its top at 188 - 122 = 66, the
// middle of the 12-pixel label at 60.
bool SpeakerSetPage::CalPage::AutoCalPanel::GainPanel::Create(int32_t x, int32_t y, int32_t w, int32_t h,
                                                              UiBall* parent)
{
    static constexpr const char* kScale[] = {" -5", "-10", "-15", "-20", "-25", "-30", "-35", "-40"};
    bool ok = PanelBall::Create(x, y, w, h, COLOR_INSET, 0, parent);
    ok = m_bar.Create(2, h - 2, w - 4, 0, COLOR_FACE, 0, this) && ok;
    // The bar stays hidden until Refresh has a first gain to show.
    m_bar.SetVisible(false);
    for (size_t k = 0; k < m_scale.size(); ++k)
        ok = Label(m_scale[k], 7, 20 * static_cast<int32_t>(k + 1), w - 7, 12, kScale[k], UiTheme::FONT_BOLD_10,
                   TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
    Bind(m_link, this, GroupParam(FindDeviceBall(parent), CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_MEASURE_GAIN));
    return ok;
}

// Height 0 at the bottom edge is the starting position from which Refresh lets the bar grow.
void SpeakerSetPage::CalPage::AutoCalPanel::GainPanel::ShrinkBar()
{
    m_bar.Resize(m_bar.Width(), 0);
    m_bar.Move(2, Height() - 2);
}

void SpeakerSetPage::CalPage::AutoCalPanel::GainPanel::Refresh()
{
    const int32_t gain = Read(FindDeviceBall(this), CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_MEASURE_GAIN);
    const int32_t bar = GainBarHeight(gain, Height());
    m_bar.Resize(Width() - 4, bar);
    // The lower end stays 2 pixels above the panel's edge, so a taller bar has to move up by the
    // same amount.
    m_bar.Move(2, Height() - 2 - bar);
    m_bar.SetVisible(true);
    Invalidate();
}
