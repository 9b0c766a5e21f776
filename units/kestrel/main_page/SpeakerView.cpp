/*
 * Builds the speaker page and keeps it in step with the unit's parameters and meters.
 * UpdateSpeakers turns the selected set and its format into one room drawing and binds each
 * speaker button to a channel switch. The readout works in two stages: UpdateCalState caches
 * whether a value may be shown, and UpdateReadoutVisibility picks the labels from that cached
 * state, so they must run in this order. Notify routes page activation, meter data and parameter
 * changes to these methods. OnLButtonDown divides presses between the sweet spots and the speakers
 * beneath them.
 */
#include "units/kestrel/main_page/SpeakerView.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/main_page/DoseReadouts.h"
#include "units/kestrel/main_page/SweetSpotGeometry.h"

namespace {

using Task = KestrelSyncTask;
constexpr UiColor BLACK = 0x000000, WHITE = 0xFFFFFF, VALUE_COLOR = 0x00B8E0;
// Each set owns 8 switch ids from 598 on, so set 2 ends at 621, just before the two headphone
// switches 622 and 623.
constexpr int32_t SET = 597, SWITCH_FIRST = 598, SWITCH_BLOCK = 8, HEADPHONE_SWITCH = 622;
constexpr int32_t SELECTED_SPOT = 643, READOUT = 633;
constexpr int32_t SETS = 3, HEADPHONES = 3, SPOTS = 4;
constexpr int32_t SET_BLOCK = 302, SET_FORMAT = 695, SET_READY = 697;
// The in-use values are laid out by spot, then set: spot 2 with set 1 is 1601 + 5 * 2 + 1 = 1612.
constexpr int32_t SPOT_BLOCK = 5, SPOT_IN_USE = 1601;
constexpr int32_t READOUT_DOSE = 1, READOUT_SPL = 2;
constexpr int32_t kRoomImages[SpeakerView::ROOMS] = {237, 238, 239, 240};
constexpr int32_t ROOM_X = 53, ROOM_Y = 44;
// The index is the button number of SpeakerChannel, so the order must match the columns of its
// table. Entries 10 and 11 share one position, which works because no format uses both the single
// sub and sub 1.
constexpr struct {
    int32_t image, x, y;
} kSpeakers[kestrel::SPEAKER_BUTTONS] = {
    {241, 145, 14}, {250, 145, 236}, {242, 79, 25},  {243, 207, 25},  {244, 23, 136},
    {245, 276, 136}, {246, 26, 178}, {247, 266, 178}, {248, 54, 224}, {249, 233, 224},
    {254, 16, 14},  {255, 16, 14},  {256, 275, 14},
};
constexpr int32_t LISTENER_IMAGE = 251, LISTENER_X = 24, LISTENER_Y = 106;
constexpr int32_t kHeadphoneImages[2] = {252, 253};
constexpr int32_t kHeadphoneX[2] = {14, 30};
constexpr int32_t HEADPHONE_Y = 62;
constexpr int32_t SPOTS_X = 39, SPOTS_Y = 32, SPOTS_SIZE = 244;

void LoadImage(ImageBuffer& image, int32_t number)
{
    // Without a UI host the buffer is left as it is.
    if (UiHost* ui = UiHost::Current())
        ui->LoadImageFromResource(image, number);
}

bool ControllerLook()
{
    DeviceHost* host = DeviceHost::Get();
    // Without a device host the darker tints are used, as in hardware mode 0.
    return host && host->GetHardwareMode() != 0;
}

}  // namespace

SpeakerView::SpeakerView() : m_links(this) {}

UiColor SpeakerView::OffTint()
{
    return ControllerLook() ? 0x707070 : 0x484848;
}

UiColor SpeakerView::OnTint()
{
    return ControllerLook() ? 0x9ADAB0 : 0x7BAF8D;
}

bool SpeakerView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, 0, parent);
    SetColor(BLACK);
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t w = width, h = height;
    const UiColor off = OffTint(), on = OnTint();
    for (int n = 0; n < ROOMS; ++n) {
        LoadImage(m_roomImages[static_cast<size_t>(n)], kRoomImages[n]);
        ok = m_rooms[static_cast<size_t>(n)].CreateImage(ROOM_X, ROOM_Y, &m_roomImages[static_cast<size_t>(n)],
                                                         COLOR_INSET, this) && ok;
        m_rooms[static_cast<size_t>(n)].SetColor(off);
        m_rooms[static_cast<size_t>(n)].SetVisible(false);
    }
    for (int b = 0; b < kestrel::SPEAKER_BUTTONS; ++b) {
        LoadImage(m_speakerImages[static_cast<size_t>(b)], kSpeakers[b].image);
        ParamPixButtonBall& button = m_speakers[static_cast<size_t>(b)];
        // No parameter yet: which switch a speaker toggles depends on the set and format, so
        // UpdateSpeakers binds it. The headphone buttons below have fixed switches and are bound
        // at once.
        ok = button.Create(nullptr, kSpeakers[b].x, kSpeakers[b].y, &m_speakerImages[static_cast<size_t>(b)],
                           COLOR_INSET, this) && ok;
        button.SetImages(off, on);
        button.SetVisible(false);
    }
    LoadImage(m_listenerImage, LISTENER_IMAGE);
    ok = m_listener.CreateImage(LISTENER_X, LISTENER_Y, &m_listenerImage, COLOR_INSET, this) && ok;
    m_listener.SetColor(off);
    ParamGroupBase* in = device ? device->GetParamGroup(Task::PRESET_IN, 0) : nullptr;
    for (int n = 0; n < 2; ++n) {
        LoadImage(m_headphoneImages[static_cast<size_t>(n)], kHeadphoneImages[n]);
        ParamPixButtonBall& button = m_headphones[static_cast<size_t>(n)];
        ok = button.Create(in ? in->GetParam(HEADPHONE_SWITCH + n) : nullptr, kHeadphoneX[n], HEADPHONE_Y,
                           &m_headphoneImages[static_cast<size_t>(n)], COLOR_INSET, this) && ok;
        button.SetImages(off, on);
    }
    m_links.Add(device, Task::PRESET_IN, 0, SET);
    for (int32_t s = 0; s < SETS; ++s)
        m_links.Add(device, Task::PRESET_OUT, 0, SET_FORMAT + SET_BLOCK * s);
    UpdateSpeakers();
    // Created after the speakers and covering part of them, which is why OnLButtonDown has to pass
    // some presses on.
    ok = m_spots.Create(SPOTS_X, SPOTS_Y, SPOTS_SIZE, SPOTS_SIZE, this) && ok;
    m_links.Add(device, Task::PRESET_IN, 0, SELECTED_SPOT);

    Font* bold12 = ThemeFont(UiTheme::FONT_BOLD_12);
    Font* bold16 = ThemeFont(UiTheme::FONT_BOLD_16);
    ok = m_splCaption.CreateText(w - 65, h - 42, 60, 20, "SPL dB(A)", bold12, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    m_splCaption.SetColor(WHITE);
    ok = m_splValue.CreateText(w - 55, h - 24, 50, 20, "       ", bold16, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    m_splValue.SetColor(VALUE_COLOR);
    ok = m_doseCaption.CreateText(w - 55, h - 42, 50, 20, "Dose", bold12, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    m_doseCaption.SetColor(WHITE);
    ok = m_doseValue.CreateText(w - 75, h - 24, 70, 20, "100%", bold16, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    m_doseValue.SetColor(VALUE_COLOR);
    ok = m_notCal.CreateText(w - 65, h - 24, 60, 20, "Not Cal", bold16, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    m_notCal.SetColor(VALUE_COLOR);
    for (StaticBall* hidden : {&m_splCaption, &m_splValue, &m_doseCaption, &m_doseValue})
        hidden->SetVisible(false);
    ok = m_pageButton.Create(PAGE_BUTTON_ID, nullptr, 7, h - 61, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_pageButton.SetTexts("Page", "2", nullptr);
    m_links.Add(device, Task::PRESET_IN, 0, READOUT);
    return ok;
}

void SpeakerView::UpdateSpeakers()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    ParamGroupBase* in = device ? device->GetParamGroup(Task::PRESET_IN, 0) : nullptr;
    const int32_t set = KestrelViewLinks::Value(this, Task::PRESET_IN, SET);
    const bool headphones = set == HEADPHONES;
    const bool known = set >= 0 && set <= HEADPHONES;
    m_listener.SetColor(headphones ? OnTint() : OffTint());
    m_listener.Invalidate();
    for (ParamPixButtonBall& button : m_headphones) {
        // The headphone buttons work only with the headphones selected; the speaker buttons below
        // get the opposite state.
        button.SetEnabled(headphones);
        button.RefreshState();
    }
    // The headphones have no block of their own, so set 0 supplies the format and the switches
    // that are shown.
    const int32_t shownSet = headphones ? 0 : set;
    // An unknown set gives format -1, which matches no room drawing and no channel. All drawings
    // and speakers are then hidden, and the out-of-range set number never reaches an id
    // calculation.
    const int32_t format = known ? kestrel::LayoutFormat(KestrelViewLinks::Value(this, Task::PRESET_OUT, SET_FORMAT + SET_BLOCK * shownSet)) : -1;
    const int32_t room = kestrel::RoomImageOf(format);
    for (int n = 0; n < ROOMS; ++n)
        m_rooms[static_cast<size_t>(n)].SetVisible(kRoomImages[n] == room);
    for (int b = 0; b < kestrel::SPEAKER_BUTTONS; ++b) {
        ParamPixButtonBall& button = m_speakers[static_cast<size_t>(b)];
        const int32_t c = kestrel::SpeakerChannel(format, b);
        if (c == kestrel::NO_CHANNEL) {
            // Unbinds the button so that it does not stay tied to a switch of the layout shown
            // before.
            button.SetParam(nullptr);
            button.SetVisible(false);
            continue;
        }
        button.SetEnabled(!headphones);
        // For set 1 in 5.1 the centre speaker has channel 2, so its switch is 598 + 8 + 2 = 608.
        button.SetParam(in ? in->GetParam(SWITCH_FIRST + SWITCH_BLOCK * shownSet + c) : nullptr);
        button.SetVisible(true);
    }
    Invalidate();
}

bool SpeakerView::IsCalibratedForReadouts(UiBall* view)
{
    const int32_t set = KestrelViewLinks::Value(view, Task::PRESET_IN, SET);
    const int32_t spot = KestrelViewLinks::Value(view, Task::PRESET_IN, SELECTED_SPOT);
    // Tested before the range check, which would reject the headphones' number 3.
    if (set == HEADPHONES)
        return true;
    if (set < 0 || set >= SETS || spot < 0 || spot >= SPOTS)
        return false;
    return KestrelViewLinks::Value(view, Task::PRESET_OUT, SET_READY + SET_BLOCK * set) == 1
           && KestrelViewLinks::Value(view, Task::PRESET_OUT, SPOT_IN_USE + SPOT_BLOCK * spot + set) > 0;
}

bool SpeakerView::UpdateCalState()
{
    const int32_t state = IsCalibratedForReadouts(this) ? 1 : 0;
    // The cached state starts at -1, which equals neither result, so the first call always reports
    // a change and the first meter tick sets up the labels.
    const bool changed = state != m_calState;
    m_calState = state;
    return changed;
}

void SpeakerView::UpdateReadoutVisibility()
{
    m_readout = KestrelViewLinks::Value(this, Task::PRESET_IN, READOUT);
    // The caption follows the chosen readout even without calibration; "Not Cal" then takes the
    // place of the value. With readout 0 none of the five labels shows.
    const bool cal = m_calState == 1;
    m_notCal.SetVisible(!cal && m_readout != 0);
    m_splCaption.SetVisible(m_readout == READOUT_SPL);
    m_splValue.SetVisible(cal && m_readout == READOUT_SPL);
    m_doseCaption.SetVisible(m_readout == READOUT_DOSE);
    m_doseValue.SetVisible(cal && m_readout == READOUT_DOSE);
    Invalidate();
}

void SpeakerView::RefreshReadout()
{
    UpdateCalState();
    UpdateReadoutVisibility();
}

void SpeakerView::UpdateDoseText()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t dose = device ? device->GetMeterValue(DOSE_METERS, DOSE_METER) : 0;
    // Ticks come far more often than the value changes, so the text is rebuilt only for a new
    // reading. The starting value -1 lets a first reading of 0 through.
    if (dose == m_lastDose)
        return;
    m_lastDose = dose;
    m_doseValue.SetText(kestrel::DoseText(dose, true).c_str(), true);
}

void SpeakerView::UpdateSplText()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t level = device ? device->GetMeterValue(DOSE_METERS, SOUND_LEVEL_METER) : 0;
    if (level == m_lastSoundLevel)
        return;
    m_lastSoundLevel = level;
    m_splValue.SetText(kestrel::SoundLevelText(level).c_str(), true);
}

void SpeakerView::OnMeterTick()
{
    // The ready flag and the spot's in-use value are not linked parameters, so the calibration is
    // polled on each tick. Labels are touched only when the state flips.
    if (UpdateCalState())
        UpdateReadoutVisibility();
    if (m_calState != 1)
        return;
    if (m_readout == READOUT_SPL)
        UpdateSplText();
    else if (m_readout == READOUT_DOSE)
        UpdateDoseText();
}

bool SpeakerView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        UpdateSpeakers();
    } else if (code == NOTIFY_DEVICE_DATA) {
        OnMeterTick();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The message carries just the parameter; the links turn it back into the type and id it
        // was added with.
        const KestrelViewLinks::Address a = m_links.Find(reinterpret_cast<const Param*>(argument));
        // The set formats are the only output parameters linked here (695, 997 and 1299), so the
        // lower bound is enough to catch all three. A set change passes this test and the next,
        // since it affects both the layout and the calibration.
        if (a.id == SET || (a.type == Task::PRESET_OUT && a.id >= SET_FORMAT))
            UpdateSpeakers();
        if (a.id == SET || a.id == SELECTED_SPOT || a.id == READOUT)
            RefreshReadout();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

bool SpeakerView::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // The circle test expects coordinates relative to the sweet spots' square: with its corner at
    // (39, 32), a press at (85, 40) becomes (46, 8).
    const UiRect& spots = m_spots.GetRect();
    if (kestrel::IsInSweetSpotCircle(x - spots.left, y - spots.top))
        return PanelBall::OnLButtonDown(flags, x, y);
    if (PanelBall::OnLButtonDown(flags, x, y))
        return true;
    // Presses outside the circle reach the speakers that lie under the sweet spots' square.
    for (ParamPixButtonBall& button : m_speakers) {
        const UiRect& r = button.GetRect();
        // The right and bottom edges are exclusive. Hidden speakers are skipped because they keep
        // their rectangles and could otherwise take a press meant for a visible one.
        if (!button.IsVisible() || x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        SetHover(&button);
        button.OnLButtonDown(flags, x - r.left, y - r.top);
        break;
    }
    // A press outside the circle counts as handled even when it hits no speaker.
    return true;
}
