/*
 * Builds the common body of a meter strip and gives derived views the means to fill it.
 * CreateStrip comes first and always adds all sixteen meters; SetStripIds later points them at
 * their sources and switches bars on or off, so a change of format never adds or removes a meter.
 * The title and the channel labels take turns through ShowLabelsOrTitle.
 */
#include "units/kestrel/main_page/KestrelStripPanel.h"

#include "device/DeviceHost.h"
#include "device/meters/MeterStrip.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"

namespace {

constexpr UiColor WHITE = 0xFFFFFF;
constexpr UiColor PANEL_GREY = 0x484848, PANEL_GREY_CONTROLLER = 0x606060;
constexpr uint8_t LEVEL_METERS = 2;
constexpr int16_t UNITS_PER_DB = 10;

}  // namespace

KestrelStripPanel::KestrelStripPanel() : m_links(this) {}

bool KestrelStripPanel::CreateStrip(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex,
                                    uint32_t flags, UiBall* parent, const char* meters, const UiRect& labels)
{
    bool ok = PanelBall::Create(x, y, width, height, colorIndex, flags, parent);
    DeviceHost* host = DeviceHost::Get();
    // Without a host the panel takes the plain grey.
    SetColor(host && host->GetHardwareMode() != 0 ? PANEL_GREY_CONTROLLER : PANEL_GREY);
    // The placeholder stands until the first refresh.
    ok = m_title.CreateText(5, 7, 160, 14, "WWWWWWWWWWWWWWW", ThemeFont(UiTheme::FONT_BOLD_14), TEXT_BOTTOM_LINE,
                            COLOR_TEXT, this) && ok;
    m_title.SetColor(WHITE);
    ok = m_labels.Create(labels.left, labels.top, labels.Width(), labels.Height(), COLOR_NONE, 0, this) && ok;
    // Each creation stands before "&& ok", so it runs even after an earlier one failed and the
    // failure is still reported.
    ok = m_meters.Create(MeterStrip::TYPE_NARROW, LEVEL_METERS, meters, -20, height - 47, 160, 40, this) && ok;
    for (int32_t i = 0; i < kestrel::STRIPS; ++i)
        m_meters.AddMeter("", 0, 6, 0, 2);
    m_meters.SetUnitsPerDb(UNITS_PER_DB);
    m_meters.SetSecondaryMeter(false, kestrel::STRIPS);
    m_meters.SetScaleShown(false);
    m_meters.SetNumbersShown(false);
    // The strips start at the section's top: a title drawn there would lie over them.
    m_meters.SetHeader(false);
    return ok;
}

void KestrelStripPanel::SetStripIds(const kestrel::StripIds& ids)
{
    for (int32_t i = 0; i < kestrel::STRIPS; ++i) {
        m_meters.SetMeterId(i, static_cast<uint8_t>(ids.ids[static_cast<size_t>(i)]));
        // With a count of 6, strips 0 to 5 show a bar and 6 to 15 do not, though those get their
        // id as well.
        m_meters.SetMeterBarOn(i, i < ids.count);
    }
}

void KestrelStripPanel::SetTitle(const char* text)
{
    m_title.ChangeText(text);
}

void KestrelStripPanel::ShowLabelsOrTitle(bool labels)
{
    m_labels.SetVisible(labels);
    m_title.SetVisible(!labels);
}
