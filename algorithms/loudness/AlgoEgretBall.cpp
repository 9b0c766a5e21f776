/*
 * Builds a loudness editor with main, setup, statistics and radar pages, a true-peak limiter meter
 * and pre/post true-peak meters. The pages extend shared gauge classes and find their parameters
 * through the enclosing editor. Device data arrives as notices without values: each receiver
 * compares the stamps of its meter words with those it saw last and redraws only for words that
 * moved. Parameter links report back to their owner as a change whose sender is the owner itself.
 * Whether the true-peak meters show is held by the DeviceHost, so the button and the editor both
 * read it from there.
 */
#include "algorithms/loudness/AlgoEgretBall.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

using namespace GaugeBase;
using E = ParamGroupEgret;

namespace {

// The index is the fader number, so the order here is the order on the faders. The array has the
// fixed size FADERS: too many ids do not compile, but too few would silently leave zeros at the
// end.
constexpr int32_t FADER_IDS[AlgoEgretBall::FADERS] = {
    E::LOUDNESS_UNIT, E::TARGET, E::LOW_LEVEL_BELOW, E::RADAR_RESOLUTION, E::PEAK_INDICATOR, E::ALERT_INDICATOR,
};
constexpr UiColor BUTTON_ON = THEME_AMBER;
constexpr UiColor LIMITER_COLOR = THEME_GREEN;
// Width kept free at the right for the meters. The main and setup pages end there, while the
// statistics and radar pages end at the fixed STATS_RIGHT.
constexpr int32_t METER_COLUMN = 125;
constexpr int32_t STATS_RIGHT = 442;
constexpr uint8_t LIMITER_MODULE = 1;
constexpr uint8_t TRUE_PEAK_MODULE = 0;
// Distance from a strip's id to that of its second meter: strips 0 to 3 are paired with 4 to 7.
constexpr int32_t PRE_POST_SECONDARY = 4;

// Gives null when the algorithm ball found is of another class, as well as when none is found.
// Callers have to test for it.
AlgoEgretBall* EditorOf(UiBall* ball)
{
    return dynamic_cast<AlgoEgretBall*>(FindAlgoBall(ball));
}

// Looks a parameter up through the editor around `ball`. The pages therefore run their base
// CreatePage, which receives the parent, before they use it. Without an editor the answer is null.
Param* GroupParam(UiBall* ball, int32_t id)
{
    AlgoEgretBall* editor = EditorOf(ball);
    return editor ? editor->OwnParam(id) : nullptr;
}

// Creates a titled panel. The caption is a child of the panel, as are the fields placed in it
// later, so their coordinates count from the panel's corner and not from the page's.
bool Group(PanelBall& panel, StaticBall& caption, const char* text, int32_t x, int32_t y, int32_t width,
           int32_t height, UiBall* page)
{
    bool ok = panel.Create(x, y, width, height, COLOR_INSET, PanelBall::BORDER_BOTTOM, page);
    ok = caption.CreateText(10, 5, width - 20, 24, text, GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_TOP_LEFT, COLOR_TEXT,
                            &panel) && ok;
    return ok;
}

// The stamp of a word moved since `seen`: stores it and answers true.
bool WordMoved(DeviceBaseBall* device, int module, int word, uint32_t& seen)
{
    if (!device)
        return false;
    // Compares for inequality, not order, so a stamp that wraps round still counts as moved.
    // Asking consumes the change: with 5 seen and 6 on the device the first call answers true, the
    // next one false. Each receiver therefore needs its own `seen`.
    const uint32_t stamp = device->GetMeterStamp(module, word);
    if (stamp == seen)
        return false;
    seen = stamp;
    return true;
}

int16_t WordOf(DeviceBaseBall* device, int module, int word)
{
    // The cast makes the low 16 bits a signed number, so 0xFFFF reads as -1. Without a device the
    // word is 0.
    return device ? static_cast<int16_t>(device->GetMeterValue(module, word)) : 0;
}

// A read-out or field of the unit: its own word as the value, 31 the state, 37 the steady flag.
template <class Field>
void FeedOwnWords(Field& field, DeviceBaseBall* device, int module, int word, uint32_t& valueStamp,
                  uint32_t& stateStamp, uint32_t& steadyStamp, bool takesState, bool takesSteady)
{
    // The three words are gathered into one flag, so a field whose value, state and steady flag
    // move together is redrawn once.
    bool redraw = false;
    // ShowWord stands before "|| redraw" so that it is called in any case; its answer tells
    // whether the new word needs a redraw.
    if (WordMoved(device, module, word, valueStamp))
        redraw = field.ShowWord(WordOf(device, module, word)) || redraw;
    // The stamp is tested before takesState, so it is stored even for a field that ignores the
    // state. The steady flag below works the same way.
    if (WordMoved(device, module, AlgoEgretBall::WORD_STATE, stateStamp) && takesState) {
        field.SetState(static_cast<uint8_t>(WordOf(device, module, AlgoEgretBall::WORD_STATE)));
        redraw = true;
    }
    if (WordMoved(device, module, AlgoEgretBall::WORD_STEADY, steadyStamp) && takesSteady) {
        field.SetSteady(WordOf(device, module, AlgoEgretBall::WORD_STEADY) != 0);
        redraw = true;
    }
    if (redraw)
        field.UpdateState();
}

}  // namespace

// The statistics fields.

bool AlgoEgretBall::DescrViewField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Takes over device data completely and answers its own links' changes. Activation is handled
    // here and then passed to the base class as well.
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument) {
            // The links are bound before the target level and the state are worked out, so the
            // display matches the current parameters when the page appears.
            BindFirstLinks();
            m_pulse = 0;
            UpdateTargetLevel();
            UpdateState();
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateTargetLevel();
            UpdateState();
            return true;
        }
        break;
    case NOTIFY_DEVICE_DATA:
        // The kind of the field is also the number of its meter word. The program and range kinds
        // follow the state word, the sliding kind follows the steady flag.
        FeedOwnWords(*this, m_device, m_module, m_kind, m_lastStamp, m_stateStamp, m_steadyStamp,
                     m_kind == KIND_PROGRAM || m_kind == KIND_RANGE, m_kind == KIND_SLIDING);
        return true;
    default:
        break;
    }
    return GaugeBase::DescrViewField::Notify(code, sender, argument);
}

// The main page.

bool AlgoEgretBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // Without a base page there is nothing to hang the panels on, so this failure ends the
    // creation. Later failures are collected in `ok` while the rest is still built.
    if (!GaugeBase::MainPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width();
    bool ok = Group(m_panels[0], m_captions[0], "Descriptors", 10, 70, w - 100, 170, this);
    ok = m_fields[0].Create(GroupParam(this, E::DESCRIPTOR_1), 10, 35, 125, &m_panels[0]) && ok;
    ok = m_fields[1].Create(GroupParam(this, E::DESCRIPTOR_2), 145, 35, 125, &m_panels[0]) && ok;
    ok = m_fields[2].Create(GroupParam(this, E::SLIDING_LOUDNESS), 10, 95, 125, &m_panels[0]) && ok;
    ok = m_fields[3].Create(GroupParam(this, E::LOUDNESS_MAX), 145, 95, 125, &m_panels[0]) && ok;
    ok = Group(m_meterPanel, m_meterCaption, "Meters", w - 80, 70, 90, 170, this) && ok;
    ok = m_onButton.Create(ON_BUTTON_ID, "On", 10, 35, SKIN_NORMAL, COLOR_FACE, &m_meterPanel) && ok;
    ok = Group(m_panels[1], m_captions[1], "Loudness", 10, 240, w - 10, 110, this) && ok;
    ok = m_fields[4].Create(GroupParam(this, E::LOUDNESS_STD), 10, 35, 105, &m_panels[1]) && ok;
    ok = m_fields[5].Create(GroupParam(this, E::TARGET), 125, 35, 105, &m_panels[1]) && ok;
    ok = m_fields[6].Create(GroupParam(this, E::LOUDNESS_UNIT), 240, 35, 105, &m_panels[1]) && ok;
    DeviceHost* host = DeviceHost::Get();
    // Without a host the meters count as switched on, the same default that the editor uses in
    // Attach.
    m_onButton.SetSelected(host ? host->IsGaugeTPMeters() : true);
    return ok;
}

bool AlgoEgretBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    DeviceHost* host = DeviceHost::Get();
    // The setting belongs to the host and may have changed elsewhere since the page was last
    // active, so the button is set again.
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this)
        m_onButton.SetSelected(host ? host->IsGaugeTPMeters() : true);
    if (code == NOTIFY_ACTIVATED && sender == &m_onButton) {
        // Flips the button's present state and passes the new value to the host and to the editor,
        // so button, stored setting and visible meters agree. Without a host the meters still
        // switch, but nothing is stored.
        const bool on = !m_onButton.IsSelected();
        m_onButton.SetSelected(on);
        if (host)
            host->SetGaugeTPMeters(on);
        if (AlgoEgretBall* editor = EditorOf(this))
            editor->ShowTruePeakMeters(on);
        return true;
    }
    return GaugeBase::MainPage::Notify(code, sender, argument);
}

// The setup page.

bool AlgoEgretBall::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!GaugeBase::SetupPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width();
    bool ok = Group(m_panels[0], m_captions[0], "Radar Page", 10, 10, w - 10, 160, this);
    // Fills fields 0 to 5 as two rows of three, 115 apart with a width of 105. The fields further
    // down use fixed indexes from 6 on, so a longer table would collide with them.
    const struct { int32_t id, x, y; } radar[] = {
        {E::MOMENTARY_RANGE, 10, 35}, {E::RADAR_SPEED, 125, 35},     {E::RADAR_RESOLUTION, 240, 35},
        {E::LOW_LEVEL_BELOW, 10, 95}, {E::ALERT_INDICATOR, 125, 95}, {E::PEAK_INDICATOR, 240, 95},
    };
    for (size_t i = 0; i < std::size(radar); ++i)
        ok = m_fields[i].Create(GroupParam(this, radar[i].id), radar[i].x, radar[i].y, 105, &m_panels[0]) && ok;
    ok = Group(m_panels[1], m_captions[1], "Normalize Gain", 10, 170, w - 10, 105, this) && ok;
    ok = m_fields[6].Create(GroupParam(this, E::GAIN), 10, 35, 105, &m_panels[1]) && ok;
    ok = m_buttons[0].Create(GroupParam(this, E::ENABLE), 165, 35, SKIN_TAB, &m_panels[1]) && ok;
    m_buttons[0].SetTexts("Enable", "Set Gain", nullptr);
    ok = m_buttons[1].Create(GroupParam(this, E::SET_GAIN), 260, 35, SKIN_TAB, &m_panels[1]) && ok;
    ok = Group(m_panels[2], m_captions[2], "Limiter", 10, 270, w - 10, 105, this) && ok;
    ok = m_fields[7].Create(GroupParam(this, E::THRESH_TRUE_PEAK), 10, 35, 105, &m_panels[2]) && ok;
    ok = m_fields[8].Create(GroupParam(this, E::PROFILE), 125, 35, 105, &m_panels[2]) && ok;
    ok = m_buttons[2].Create(GroupParam(this, E::LINK), 260, 35, SKIN_TAB, &m_panels[2]) && ok;
    m_buttons[2].SetTexts("Link", "Limiter", nullptr);
    m_buttons[2].SetColors(UiTheme::NO_COLOR, BUTTON_ON);
    // The owner is set before the parameter is bound. The link watches ENABLE, on which the state
    // of the Set Gain button depends.
    m_link.SetOwner(this);
    m_link.SetNotify(false);
    m_link.Bind(GroupParam(this, E::ENABLE));
    // Sets the starting state by hand, so the button is right before any change is reported.
    UpdateSetGain();
    return ok;
}

void AlgoEgretBall::SetupPage::UpdateSetGain()
{
    AlgoEgretBall* editor = EditorOf(this);
    // Set Gain can be used only while ENABLE is 1 or more. A missing editor counts as not enabled.
    m_buttons[1].SetInactive(!editor || editor->OwnValue(E::ENABLE) < 1);
}

bool AlgoEgretBall::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this)
        UpdateSetGain();
    // The sender is the page itself when its link reports ENABLE. Changes from the fields on the
    // page have another sender and go to the base class.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateSetGain();
        return true;
    }
    return GaugeBase::SetupPage::Notify(code, sender, argument);
}

// The statistics page.

bool AlgoEgretBall::StatsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!GaugeBase::StatsPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    // The five rows are created first and then closed by FinishRows, which runs even if a row
    // failed.
    bool ok = CreateRows({&m_fields[0], &m_fields[1], &m_fields[2], &m_fields[3], &m_fields[4]});
    ok = FinishRows() && ok;
    // The captions and values of the rows depend on these three parameters. Each has its own link,
    // and a change of any of them leads to the same refresh in Notify.
    const int32_t linked[] = {E::LOUDNESS_UNIT, E::SLIDING_LOUDNESS, E::LOUDNESS_MAX};
    for (size_t i = 0; i < std::size(linked); ++i) {
        m_links[i].SetOwner(this);
        m_links[i].Bind(GroupParam(this, linked[i]));
    }
    return ok;
}

bool AlgoEgretBall::StatsPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AlgoEgretBall* editor = EditorOf(this);
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Refreshes on activation because parameters may have changed before the page came to the
        // front. The sender test keeps out activation notices from other balls.
        if (argument && sender == this)
            RefreshValues(&m_rowCaptions[4], &m_rowCaptions[1]);
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            RefreshValues(&m_rowCaptions[4], &m_rowCaptions[1]);
            return true;
        }
        break;
    // Unlike the single fields, the page does not end device data here: after its own texts it
    // passes the notice on to the base class.
    case NOTIFY_DEVICE_DATA: {
        DeviceBaseBall* device = FindDeviceBall(this);
        const int module = editor ? editor->m_DynMeterModule : 0;
        // A moved low word starts the update, and the high word is read along with it to form the
        // seconds. WordMoved answers false for a null device, so the direct device calls below are
        // reached only with a device.
        if (WordMoved(device, module, WORD_TIME_LOW, m_timeStamp)) {
            const int16_t high = WordValue(WORD_TIME_HIGH, device->GetMeterValue(module, WORD_TIME_HIGH));
            const int16_t low = WordValue(WORD_TIME_LOW, device->GetMeterValue(module, WORD_TIME_LOW));
            // The time counts as valid only with a nonzero locked clock id. Since GlobalValue
            // gives 0 without a device, that case is invalid too.
            const bool valid = editor && editor->GlobalValue(E::LOCKED_CLOCK_ID) != 0;
            m_time.SetText(FormatElapsedTime(valid, ElapsedSeconds(high, low)).c_str(), true);
        }
        // Both stamps are taken before the test. Joined directly with "||", a moved program word
        // would leave the peak stamp unread and cause a second, needless update at the next data.
        const bool program = WordMoved(device, module, DescrViewField::KIND_PROGRAM, m_plrStamps[0]);
        const bool peak = WordMoved(device, module, DescrViewField::KIND_FIFTH, m_plrStamps[1]);
        if (program || peak)
            m_plr.SetText(AlgoZoisiteBall::StatsPage::PlrText(WordOf(device, module, WORD_STATE),
                                                              WordOf(device, module, DescrViewField::KIND_PROGRAM),
                                                              WordOf(device, module, DescrViewField::KIND_FIFTH))
                              .c_str(),
                          true);
        break;
    }
    default:
        break;
    }
    return GaugeBase::StatsPage::Notify(code, sender, argument);
}

// The radar page.

void AlgoEgretBall::RadarMeterPage::RadarViewPanel::SetIdMap(const GaugeIdMap& map)
{
    // The base class takes the map first; this class then adds a link to the locked clock id. That
    // parameter lives in the global group, not the editor's own, so GroupParam cannot supply it.
    // Without a device or group the link is bound to null.
    AlgoZoisiteBall::RadarMeterPage::RadarViewPanel::SetIdMap(map);
    m_clockLink.SetOwner(this);
    DeviceBaseBall* device = FindDeviceBall(this);
    ParamGroupBase* global = device ? device->GetParamGroup(E::GLOBAL_TYPE, E::GLOBAL_GROUP) : nullptr;
    m_clockLink.Bind(global ? global->GetParam(E::LOCKED_CLOCK_ID) : nullptr);
}

bool AlgoEgretBall::RadarMeterPage::LongtermDescrViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code != NOTIFY_DEVICE_DATA)
        return GaugeBase::LongtermDescrViewPanel::Notify(code, sender, argument);
    // Same path as the statistics fields, but this read-out takes the state and the steady flag
    // whatever its kind. The base class does not see device data.
    FeedOwnWords(*this, m_device, m_module, m_kind, m_lastStamp, m_stateStamp, m_steadyStamp, true, true);
    return true;
}

bool AlgoEgretBall::RadarMeterPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                               UiBall* parent)
{
    // The whole page is built by the shared CreateReadoutPage; this class just names the
    // parameters that the read-outs show.
    return CreateReadoutPage(id, tabX, tabY, rect, parent,
                             {E::DESCRIPTOR_1, E::DESCRIPTOR_2, E::LOUDNESS_STD, E::SLIDING_LOUDNESS, E::LOUDNESS_MAX,
                              E::LOUDNESS_UNIT});
}

// The editor.

AlgoEgretBall::AlgoEgretBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : AlgoGaugeBaseBall(engineIndex, presetType, paramGroup)
{
    SetChannelsStereo(0);
    SetChannelsStereo(1);
    // Fader page 1 is the one served by FADER_IDS; GetFaderParam answers false for any other page.
    m_FaderPageCount = 2;
}

AlgoEgretBall::~AlgoEgretBall() = default;

// Reads from the global group instead of the editor's own. Without a device it gives 0.
int32_t AlgoEgretBall::GlobalValue(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(E::GLOBAL_TYPE, E::GLOBAL_GROUP, id) : 0;
}

bool AlgoEgretBall::Attach(UiBall* parent)
{
    if (!AlgoGaugeBaseBall::Attach(parent))
        return false;
    // Looks at the direct parent only; if that is not a flip page, no tab is coloured.
    if (auto* page = dynamic_cast<FlipPageBall*>(parent))
        page->Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    const int32_t w = Width(), h = Height();
    bool ok = LeftPanel().Create(0, 0, LeftPanelWidth(), h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    // Must come before GetIdMap below, whose roles supply the parameter ids for the statistics and
    // radar pages.
    SetIdMap(EGRET_ENGINE_ID_MAP);
    const int32_t left = LeftPanelWidth() + 2;
    const UiRect wide(left, 0, w - METER_COLUMN, h);
    const UiRect narrow(left, 0, STATS_RIGHT, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, wide, this) && ok;
    ok = m_setup.CreatePage(TAB_SETUP, 14, 64, wide, this) && ok;
    ok = m_stats.CreatePage(TAB_STATS, 14, 120, narrow, this) && ok;
    ok = m_radar.CreatePage(TAB_RADAR, 14, 176, narrow, this) && ok;
    const GaugeIdMap& map = GetIdMap();
    // The pages are created before they receive their ids, so their fields and panels already
    // exist at this point.
    m_stats.SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_SLIDING], map[ROLE_MAX], map[ROLE_UNIT_TYPE],
                        map[ROLE_UNIT_GROUP]);
    m_radar.SetIdMap(map);

    Font* small = GaugeFont(FONT_GAUGE_CAPTION);
    // Places are measured from the right edge, so the labels move with the meter column. The scale
    // labels lie 12 pixels apart for 6 dB, which is 2 pixels per dB.
    const struct { const char* text; int32_t x, y; } captions[] = {
        {"True-Peak Limit", w - 93, 8}, {"0 dB", w - 81, 22}, {"6", w - 65, 34}, {"12", w - 71, 46},
    };
    for (size_t i = 0; i < std::size(captions); ++i)
        ok = m_limitCaptions[i].CreateText(captions[i].x, captions[i].y, 90, 12, captions[i].text, small,
                                           TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    ok = m_limiter.Create(12, LIMITER_MODULE, "True-Peak Limit", w - 78, 21, 70, 36, this) && ok;
    // Without its header: the caption above and the scale labels name it, and its own title would
    // be drawn a second time over "0 dB".
    m_limiter.SetHeader(false);
    m_limiter.SetStripBarColor(LIMITER_COLOR);
    m_limiter.AddMeter("L", 1, 10, 30, 5);
    m_limiter.AddMeter("R", 2, 10, 30, 5);
    m_limiter.CenterMeters();
    ok = m_tpCaption.CreateText(w - 105, 61, 105, 14, "True-Peak Meters", small, TEXT_TOP_LEFT, COLOR_TEXT, this) &&
         ok;
    ok = m_prePost.CreateWide(2, TRUE_PEAK_MODULE, "Pre      dBFS    Post", w - METER_COLUMN, 75, METER_COLUMN, h - 80,
                              this) && ok;
    // The same two letters appear twice, since the header names the halves: 0 and 1 are the pair
    // before, 2 and 3 the pair after. CenterMetersAroundScale places them on the two sides of the
    // scale.
    const struct { const char* label; uint8_t id; } strips[] = {{"L", 0}, {"R", 1}, {"L", 2}, {"R", 3}};
    for (const auto& s : strips)
        m_prePost.AddMeter(s.label, s.id, 10, 30, 5);
    m_prePost.SetSecondaryMeter(true, PRE_POST_SECONDARY);
    m_prePost.CenterMetersAroundScale();

    // The button is a child of the left panel, not of a page, so switching pages does not hide it;
    // Notify has to do that. The panel must exist before this line.
    ok = m_resetButton.Create(OwnParam(E::RESET), 14, h - 76, SKIN_NORMAL, &LeftPanel()) && ok;
    m_resetButton.SetColors(UiTheme::NO_COLOR, BUTTON_ON);
    DeviceHost* host = DeviceHost::Get();
    // Applies the host's setting once the caption and the meters exist.
    ShowTruePeakMeters(host ? host->IsGaugeTPMeters() : true);
    ShowPage(m_radar);
    return ok;
}

// The caption and the meters change together. The limiter meter above them is not affected and
// stays visible.
void AlgoEgretBall::ShowTruePeakMeters(bool on)
{
    m_tpCaption.SetVisible(on);
    m_prePost.SetVisible(on);
}

// A page already in front is left alone. The others are switched off before the new one is
// switched on, so two pages are never active at once.
void AlgoEgretBall::ShowPage(FlipPageBall& page)
{
    if (page.IsVisible())
        return;
    m_main.SetActive(false);
    m_setup.SetActive(false);
    m_stats.SetActive(false);
    m_radar.SetActive(false);
    page.SetActive(true);
}

bool AlgoEgretBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // When the page that holds this editor comes to the front, the setting is read again, as it
    // may have been changed from elsewhere meanwhile. The notice then continues to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == GetParent()) {
        DeviceHost* host = DeviceHost::Get();
        ShowTruePeakMeters(host ? host->IsGaugeTPMeters() : true);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        switch (sender->GetId()) {
        case TAB_MAIN:
        case TAB_SETUP:
            // Reset is offered with the statistics and radar pages only, so it is hidden here and
            // shown again in the other branch.
            m_resetButton.SetVisible(false);
            // Both results of the conditional need one common type; with the first cast to
            // FlipPageBall&, the second converts to it by itself.
            ShowPage(sender->GetId() == TAB_MAIN ? static_cast<FlipPageBall&>(m_main) : m_setup);
            return true;
        case TAB_STATS:
        case TAB_RADAR:
            ShowPage(sender->GetId() == TAB_STATS ? static_cast<FlipPageBall&>(m_stats) : m_radar);
            m_resetButton.SetVisible(true);
            return true;
        default:
            break;
        }
    }
    return AlgoBall::Notify(code, sender, argument);
}

// On page 1 fader n shows FADER_IDS[n], so fader 1 gives TARGET. For another page or a fader
// outside 0 to FADERS - 1 the answer is false and the address stays untouched; the range test also
// guards the array access.
bool AlgoEgretBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (m_FaderPage != 1 || fader < 0 || fader >= FADERS)
        return false;
    address = {m_PresetType, m_ParamGroup, FADER_IDS[fader]};
    return true;
}
