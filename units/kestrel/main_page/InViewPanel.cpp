/*
 * Builds the input strip and chooses what it shows from the selected source and the two bargraph
 * parameters. Create makes all four bargraphs up front and hides them; UpdateBargraphs only
 * switches their visibility afterwards. Activating the page refreshes title, bargraphs and meter
 * ids, a parameter change refreshes title and bargraphs, and each device-data tick refreshes the
 * meter ids. The label mode is remembered, so these refreshes don't bring the title back over the
 * channel labels.
 */
#include "units/kestrel/main_page/InViewPanel.h"

#include "device/DeviceBaseBall.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/main_page/Bargraphs.h"
#include "units/kestrel/main_page/StripMeterIds.h"

namespace {

using Task = KestrelSyncTask;
constexpr UiColor WHITE = 0xFFFFFF;
constexpr int32_t SOURCE = 532;
constexpr int32_t SOURCE_FORMATS[] = {554, 556, 558};
constexpr int32_t UPPER_BARGRAPH = 631, LOWER_BARGRAPH = 632;
constexpr int32_t SOURCE_NAMES_FIRST = 1886, SOURCE_NAMES_LAST = 1897;
constexpr uint8_t BARGRAPH_METERS = 3;
constexpr uint8_t CENTER_RATIO_METER = 9, DEVIATION_METER = 10;
constexpr int32_t TYPE_BARGRAPH = MeterStrip::TYPE_STEPS;
constexpr int32_t kImages[3] = {259, 260, 261};
constexpr int32_t kImageY[3] = {18, 33, 45};
constexpr int32_t IMAGE_X = 145;
constexpr int32_t STRIP_X = 149, STRIP_WIDTH = 153, STRIP_HEIGHT = 6;
constexpr int32_t UPPER_STRIP_Y = 26, LOWER_STRIP_Y = 47;
constexpr int32_t UPPER_TEXT_Y = 8, LOWER_TEXT_Y = 59;
// This table and the next two share one index, the kind: 0 for stereo deviation, 1 for centre
// ratio.
constexpr const char* const kCaptions[2] = {"Stereo Deviation", "Center Ratio"};
constexpr const char* const kEnds[2][2] = {{"-4", "4"}, {"-20", "20"}};
constexpr int16_t kUnits[2] = {40, 200};
constexpr const char* const kSourceNames[3] = {"Source 1", "Source 2", "Source 3"};

}  // namespace

bool InViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                         UiBall* parent)
{
    bool ok = CreateStrip(x, y, width, height, colorIndex, flags, parent, "Src", UiRect(3, 3, 3 + 128, 3 + 24));
    DeviceBaseBall* device = FindDeviceBall(this);
    // Starts with the first source's meters; UpdateMeterIds replaces them once the page is active
    // or data arrives.
    SetStripIds(kestrel::InStripIds(0));

    Font* small = ThemeFont(UiTheme::FONT_BOLD_10);
    for (int b = 0; b < BARGRAPHS; ++b) {
        // Relies on the enum's order, upper pair before lower pair and deviation before centre in
        // each. For b = 3 this gives the lower row and kind 1, so the ends are -20 and 20 at y 59,
        // stored in m_ends[6] and m_ends[7].
        const bool lower = b >= LOWER_DEVIATION;
        const int kind = b % 2;   // 0 stereo deviation, 1 centre ratio
        const int32_t textY = lower ? LOWER_TEXT_Y : UPPER_TEXT_Y;
        StaticBall& caption = m_captions[static_cast<size_t>(b)];
        ok = caption.CreateText(175, textY, 100, 12, kCaptions[kind], small, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
        caption.SetColor(WHITE);
        for (int n = 0; n < 2; ++n) {
            StaticBall& end = m_ends[static_cast<size_t>(b * 2 + n)];
            // The 30-pixel boxes are centred on x 152 and 298, near the two ends of the strip,
            // which runs from 149 to 302.
            ok = end.CreateText(n == 0 ? 137 : 283, textY, 30, 12, kEnds[kind][n], small, TEXT_CENTRED_LINE, COLOR_TEXT,
                                this) && ok;
            end.SetColor(WHITE);
        }
    }
    UiHost* ui = UiHost::Current();
    for (size_t k = 0; k < m_images.size(); ++k) {
        if (ui)
            ui->LoadImageFromResource(m_imageBuffers[k], kImages[k]);
        ok = m_images[k].CreateImage(IMAGE_X, kImageY[k], &m_imageBuffers[k], COLOR_NONE, this) && ok;
        // Create doesn't read the bargraph parameters, so images, strips and texts stay hidden
        // until UpdateBargraphs runs.
        m_images[k].SetVisible(false);
    }
    for (int b = 0; b < BARGRAPHS; ++b) {
        const int kind = b % 2;
        MeterStrip& strip = m_strips[static_cast<size_t>(b)];
        // The two kinds of a row lie on the same spot, which works because BargraphsOf turns on at
        // most one of them per row.
        ok = strip.Create(device, TYPE_BARGRAPH, BARGRAPH_METERS, kind == 0 ? DEVIATION_METER : CENTER_RATIO_METER, "",
                          STRIP_X, b >= LOWER_DEVIATION ? LOWER_STRIP_Y : UPPER_STRIP_Y, STRIP_WIDTH, STRIP_HEIGHT,
                          this) && ok;
        strip.SetUnitsPerDb(kUnits[kind]);
        strip.SetVisible(false);
        m_captions[static_cast<size_t>(b)].SetVisible(false);
        m_ends[static_cast<size_t>(b * 2)].SetVisible(false);
        m_ends[static_cast<size_t>(b * 2 + 1)].SetVisible(false);
    }

    m_links.Add(device, Task::PRESET_IN, 0, SOURCE);
    for (int32_t id : SOURCE_FORMATS)
        m_links.Add(device, Task::PRESET_IN, 0, id);
    m_links.Add(device, Task::PRESET_IN, 0, UPPER_BARGRAPH);
    m_links.Add(device, Task::PRESET_IN, 0, LOWER_BARGRAPH);
    // Links twelve consecutive ids, both ends included.
    for (int32_t id = SOURCE_NAMES_FIRST; id <= SOURCE_NAMES_LAST; ++id)
        m_links.Add(device, Task::PRESET_SYSTEM, Task::SYSTEM_GROUP, id);
    return ok;
}

void InViewPanel::ShowChannelLabels(bool on)
{
    // Stored before the update because UpdateTitle, also called from Notify, decides by it.
    m_labelMode = on;
    UpdateTitle();
}

void InViewPanel::UpdateTitle()
{
    ShowLabelsOrTitle(m_labelMode);
    if (m_labelMode)
        return;
    const int32_t source = Value(Task::PRESET_IN, SOURCE);
    // A source outside 0 to 2 gives an empty title, whereas InStripIds falls back to the first
    // source's meters.
    SetTitle(source >= 0 && source < 3 ? kSourceNames[source] : "");
}

void InViewPanel::UpdateMeterIds()
{
    SetStripIds(kestrel::InStripIds(Value(Task::PRESET_IN, SOURCE)));
}

void InViewPanel::UpdateBargraphs()
{
    const kestrel::BargraphShown shown =
        kestrel::BargraphsOf(Value(Task::PRESET_IN, UPPER_BARGRAPH), Value(Task::PRESET_IN, LOWER_BARGRAPH));
    m_images[0].SetVisible(shown.upperImage);
    m_images[1].SetVisible(shown.middleImage);
    m_images[2].SetVisible(shown.lowerImage);
    // Must follow the order of the Bargraph enum. With upper 2 and lower 0 only UPPER_CENTER is
    // on, together with the first two images.
    const bool on[BARGRAPHS] = {shown.upperDeviation, shown.upperCenter, shown.lowerDeviation, shown.lowerCenter};
    for (int b = 0; b < BARGRAPHS; ++b) {
        m_strips[static_cast<size_t>(b)].SetVisible(on[b]);
        m_captions[static_cast<size_t>(b)].SetVisible(on[b]);
        m_ends[static_cast<size_t>(b * 2)].SetVisible(on[b]);
        m_ends[static_cast<size_t>(b * 2 + 1)].SetVisible(on[b]);
    }
    Invalidate();
}

bool InViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // An argument of 0 needs no refresh here and goes straight to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        UpdateTitle();
        UpdateBargraphs();
        UpdateMeterIds();
    } else if (code == NOTIFY_DEVICE_DATA) {
        // The ids follow a source change on the next tick; the parameter branch below doesn't
        // touch them.
        UpdateMeterIds();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateTitle();
        UpdateBargraphs();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}
