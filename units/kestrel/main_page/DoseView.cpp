/*
 * Builds the dose page and keeps it in step with the device by reading meters on each device-data
 * tick. Create lays out the texts from one table, loads the images and links the set parameter;
 * Notify then drives the updates. A tick runs RefreshReadouts, which rewrites a text only when its
 * value differs from the cached one, and UpdateGauge, which rebuilds the ring only when its angle
 * or tint changes. A set button just writes the parameter; the selection is redrawn from the
 * parameter's value in UpdateSetButtons.
 */
#include "units/kestrel/main_page/DoseView.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/main_page/DoseArcMask.h"
#include "units/kestrel/main_page/DoseReadouts.h"
#include "units/kestrel/main_page/SpeakerView.h"
#include "units/kestrel/meters/KestrelFormatGaugeTime.h"

#include <cstdio>

namespace {

using Task = KestrelSyncTask;
constexpr UiColor BLACK = 0x000000, WHITE = 0xFFFFFF, VALUE_COLOR = 0x00D2FA, CRITERION_COLOR = 0xB5B5B5;
constexpr UiColor PANEL_GREY = 0x484848, PANEL_GREY_CONTROLLER = 0x606060;
constexpr int32_t SET = 597;
constexpr int32_t PERIOD = 692, CRITERION_LEVEL = 693, DOSE_RESET = 694;
constexpr int32_t WEEKLY = 2;
constexpr int32_t FLAG_IMAGE = 263, ARC_IMAGE = 264, SCALE_IMAGE = 265;
constexpr int32_t GAUGE_X = 140, GAUGE_Y = 25;

// Place, look and starting text of one readout; the starting text stays until a value that differs
// from the cached one replaces it.
struct TextPlace {
    int32_t x, y, w, h;
    UiTheme::FontId font;
    UiColor color;
    const char* text;
    uint32_t flags;
};
constexpr uint32_t RIGHT = TEXT_RIGHT_LINE, CENTRED = TEXT_CENTRED_LINE;
// In the order of DoseView's texts.
constexpr TextPlace kTexts[] = {
    {22, 10, 60, 18, UiTheme::FONT_BOLD_18, VALUE_COLOR, "-.-", RIGHT},
    {72, 16, 45, 14, UiTheme::FONT_BOLD_12, WHITE, "dB(A)", RIGHT},
    {57, 12, 60, 16, UiTheme::FONT_BOLD_16, VALUE_COLOR, "Not Cal", RIGHT},
    {7, 35, 110, 14, UiTheme::FONT_BOLD_12, WHITE, "SPL Slow", RIGHT},
    {22, 98, 60, 18, UiTheme::FONT_BOLD_18, VALUE_COLOR, "-.-", RIGHT},
    {72, 104, 45, 14, UiTheme::FONT_BOLD_12, WHITE, "dB(A)", RIGHT},
    {57, 100, 60, 16, UiTheme::FONT_BOLD_16, VALUE_COLOR, "Not Cal", RIGHT},
    {7, 123, 110, 14, UiTheme::FONT_BOLD_12, WHITE, "Weekly Exposure", RIGHT},
    {7, 147, 110, 20, UiTheme::FONT_BOLD_14, WHITE, "--:--:--", RIGHT},
    {7, 167, 110, 14, UiTheme::FONT_BOLD_12, WHITE, "Measurement Time", RIGHT},
    {169, 56, 110, 14, UiTheme::FONT_BOLD_10, CRITERION_COLOR, "80 dB(A)", CENTRED},
    {154, 94, 80, 26, UiTheme::FONT_BOLD_24, VALUE_COLOR, "0", RIGHT},
    {236, 98, 20, 20, UiTheme::FONT_BOLD_18, WHITE, "%", RIGHT},
    {190, 100, 60, 16, UiTheme::FONT_BOLD_16, VALUE_COLOR, "Not Cal", CENTRED},
    {169, 123, 110, 14, UiTheme::FONT_BOLD_12, WHITE, "Weekly Dose", CENTRED},
};
// The index is both the button's offset from FIRST_SET_BUTTON_ID and the value written to SET.
constexpr const char* const kSetTexts[DoseView::SET_BUTTONS] = {"Set1", "Set2", "Set3", "Phones"};

// Without a UI host the buffer is left as it was, so UpdateGauge has to test IsValid before it
// draws into the arc.
void LoadImage(ImageBuffer& image, int32_t number)
{
    if (UiHost* ui = UiHost::Current())
        ui->LoadImageFromResource(image, number);
}

}  // namespace

DoseView::DoseView() : m_links(this) {}

bool DoseView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    // The later steps are written as call && ok, in that order, so a failed step doesn't keep the
    // following ones from being created; the result only records that something failed.
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, 0, parent);
    SetColor(BLACK);
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t w = width, h = height;
    LoadImage(m_scaleImage, SCALE_IMAGE);
    ok = m_scale.CreateImage(GAUGE_X, GAUGE_Y, &m_scaleImage, COLOR_NONE, this) && ok;
    LoadImage(m_arcImage, ARC_IMAGE);
    ok = m_arc.CreateImage(GAUGE_X, GAUGE_Y, &m_arcImage, COLOR_NONE, this) && ok;
    // Hidden until UpdateGauge has run, because the freshly loaded image has no angle applied yet.
    m_arc.SetVisible(false);
    // The table is read by Text index, so a new enum entry needs its row at the same position.
    // This catches a differing count, not a differing order.
    static_assert(sizeof kTexts / sizeof kTexts[0] == TEXTS);
    for (size_t n = 0; n < TEXTS; ++n) {
        const TextPlace& t = kTexts[n];
        ok = m_texts[n].CreateText(t.x, t.y, t.w, t.h, t.text, ThemeFont(t.font), t.flags, COLOR_TEXT, this) && ok;
        m_texts[n].SetColor(t.color);
    }
    LoadImage(m_flagImage, FLAG_IMAGE);
    ok = m_flag.CreateImagePart(125, 152, 25, 20, &m_flagImage, 0, 0, COLOR_NONE, this) && ok;
    m_flag.SetVisible(false);

    // With no device or no group the button is still created, with a null parameter.
    ParamGroupBase* out = device ? device->GetParamGroup(Task::PRESET_OUT, 0) : nullptr;
    ok = m_reset.Create(out ? out->GetParam(DOSE_RESET) : nullptr, 260, 145, SKIN_NORMAL, this) && ok;
    m_reset.SetTexts("Reset", "Dose", nullptr);
    ok = m_pageButton.Create(PAGE_BUTTON_ID, nullptr, 7, h - 61, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_pageButton.SetTexts("Page", "1", nullptr);
    // Leaves two pixels free on the right and below: 70 + (w - 72) = w - 2 and (h - 95) + 93 = h -
    // 2.
    ok = m_setPanel.Create(70, h - 95, w - 72, 93, COLOR_FACE, 0, this) && ok;
    DeviceHost* host = DeviceHost::Get();
    m_setPanel.SetColor(host && host->GetHardwareMode() != 0 ? PANEL_GREY_CONTROLLER : PANEL_GREY);
    ok = m_setLabel.CreateLabel(10, 10, "Monitor Output", ThemeFont(UiTheme::FONT_BOLD_12), COLOR_TEXT, &m_setPanel)
         && ok;
    m_setLabel.SetColor(WHITE);
    for (int n = 0; n < SET_BUTTONS; ++n)
        ok = m_setButtons[static_cast<size_t>(n)].Create(FIRST_SET_BUTTON_ID + n, kSetTexts[n], 10 + 60 * n, 33,
                                                         SKIN_NORMAL, COLOR_FACE, &m_setPanel) && ok;
    m_links.Add(device, Task::PRESET_IN, 0, SET);
    // Sets the first selection here, without waiting for a change notification.
    UpdateSetButtons();
    return ok;
}

// Gives 0 without a device, which the callers then treat like a metered zero.
int32_t DoseView::Meter(uint8_t meter)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    return device ? device->GetMeterValue(DOSE_METERS, meter) : 0;
}

void DoseView::RefreshReadouts()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t period = KestrelViewLinks::Value(this, Task::PRESET_OUT, PERIOD);
    if (period != m_period) {
        m_period = period;
        m_texts[EXPOSURE_CAPTION].SetText(period == WEEKLY ? "Weekly Exposure" : "Daily Exposure", true);
        m_texts[DOSE_CAPTION].SetText(period == WEEKLY ? "Weekly Dose" : "Daily Dose", true);
    }
    const int32_t criterion = KestrelViewLinks::Value(this, Task::PRESET_OUT, CRITERION_LEVEL);
    if (criterion != m_criterion) {
        m_criterion = criterion;
        ParamGroupBase* out = device ? device->GetParamGroup(Task::PRESET_OUT, 0) : nullptr;
        Param* param = out ? out->GetParam(CRITERION_LEVEL) : nullptr;
        if (out && param)
            m_texts[CRITERION].SetText(out->GetValueText(device, param, criterion).c_str(), true);
    }
    // The cache starts at 0, so the dashes from the table stay until the time first becomes
    // non-zero.
    const int32_t time = Meter(TIME_METER);
    if (time != m_time) {
        m_time = time;
        m_texts[TIME].SetText(KestrelFormatGaugeTime(device, static_cast<uint32_t>(time)).c_str(), true);
    }
    const int32_t flag = Meter(FLAG_METER);
    if (flag != m_flagValue) {
        m_flagValue = flag;
        m_flag.SetVisible(flag == 1);
    }
    // Reduced to 0 or 1 so that the initial -1 differs from both and the first tick sets the
    // visibility of both groups of texts, whose places overlap.
    const int32_t calibrated = SpeakerView::IsCalibratedForReadouts(this) ? 1 : 0;
    if (calibrated != m_calibrated) {
        m_calibrated = calibrated;
        for (size_t n : {SOUND_LEVEL, SOUND_LEVEL_UNIT, EXPOSURE, EXPOSURE_UNIT, DOSE, PERCENT})
            m_texts[n].SetVisible(calibrated == 1);
        for (size_t n : {SOUND_LEVEL_NOT_CAL, EXPOSURE_NOT_CAL, DOSE_NOT_CAL})
            m_texts[n].SetVisible(calibrated == 0);
    }
    // While uncalibrated, the three value texts below and their caches rest; the first calibrated
    // tick compares against the old caches and catches up. The captions, criterion, time and flag
    // above are updated either way.
    if (calibrated != 1)
        return;
    const int32_t level = Meter(SOUND_LEVEL_METER);
    if (level != m_soundLevel) {
        m_soundLevel = level;
        m_texts[SOUND_LEVEL].SetText(kestrel::SoundLevelText(level).c_str(), true);
    }
    const int32_t exposure = Meter(EXPOSURE_METER);
    if (exposure != m_exposure) {
        m_exposure = exposure;
        char text[32];
        // Unlike the sound level, the exposure has no lower cut-off: 0 is shown as 0.0.
        std::snprintf(text, sizeof text, "%.1f", exposure * 0.1);
        m_texts[EXPOSURE].SetText(text, true);
    }
    const int32_t dose = Meter(DOSE_METER);
    if (dose != m_dose) {
        m_dose = dose;
        // The percent sign is a text of its own (PERCENT), so it is left out here.
        m_texts[DOSE].SetText(kestrel::DoseText(dose, false).c_str(), true);
    }
}

void DoseView::UpdateGauge()
{
    const int32_t dose = Meter(DOSE_METER);
    const int32_t angle = kestrel::DoseGaugeAngle(dose);
    const UiColor color = kestrel::DoseGaugeColor(dose);
    if (angle == m_angle && color == m_color)
        return;
    m_angle = angle;
    m_color = color;
    m_arc.SetVisible(false);
    // Loads the image afresh because tint and mask change it in place. The mask only lowers alpha,
    // so going from 90 to 135 degrees on the old image could not bring back the pixels already
    // cleared.
    LoadImage(m_arcImage, ARC_IMAGE);
    if (m_arcImage.IsValid()) {
        if (color != kestrel::NO_TINT)
            m_arcImage.Fill(color);
        DoseArcMask::MaskDoseArc(m_arcImage, angle);
    }
    m_arc.SetImage(&m_arcImage);
    m_arc.SetVisible(true);
    Invalidate();
}

// A value outside 0 to 3 leaves all four buttons unselected.
void DoseView::UpdateSetButtons()
{
    const int32_t set = KestrelViewLinks::Value(this, Task::PRESET_IN, SET);
    for (int n = 0; n < SET_BUTTONS; ++n)
        m_setButtons[static_cast<size_t>(n)].SetSelected(n == set);
}

bool DoseView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_DEVICE_DATA) {
        // Device data is not consumed: after both updates it still goes on to PanelBall.
        RefreshReadouts();
        UpdateGauge();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t n = sender->GetId() - FIRST_SET_BUTTON_ID;
        // Both id and address must match, so another control with an id in this range isn't taken
        // for a set button. The page button gives n = 1000 - 1010 = -10 and goes on to PanelBall.
        if (n >= 0 && n < SET_BUTTONS && sender == &m_setButtons[static_cast<size_t>(n)]) {
            DeviceBaseBall* device = FindDeviceBall(this);
            // Pressing the selected set writes nothing, yet the press still counts as handled.
            if (device && !m_setButtons[static_cast<size_t>(n)].IsSelected())
                device->ChangeParamValue(Task::PRESET_IN, 0, SET, n);
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateSetButtons();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}
