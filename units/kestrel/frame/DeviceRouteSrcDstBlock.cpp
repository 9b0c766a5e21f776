/*
 * Builds one routing box from its Layout and keeps its looks in step with the page's selection.
 * Create places the parts, mirrored for the upper and lower rows, and the page then drives the box
 * through SetState and SetAvailableCount. The label asks the page for its text, so a change of
 * format or rate needs an UpdateLabel call even when the selection stays the same. GetDotPosition
 * and MeterRect repeat the offsets used in Create and must change along with them.
 */
#include "units/kestrel/frame/DeviceRouteSrcDstBlock.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "ui/ThemeFont.h"
#include "ui/UiTheme.h"
#include "units/kestrel/frame/KestrelRoutingPage.h"

#include <algorithm>

namespace {

constexpr UiColor INNER = 0x353535;
constexpr UiColor INNER_CONTROLLER = 0x606060;
constexpr UiColor WHITE = 0xFFFFFF;
constexpr UiColor GREY = 0x808080;
constexpr uint8_t METER_MODULE = 2;
constexpr int32_t METER_UNITS_PER_DB = 10;
constexpr int32_t UNAVAILABLE_OPACITY = 64;

}  // namespace

bool DeviceRouteSrcDstBlock::Create(int32_t x, int32_t y, const Layout& layout, int32_t available, int32_t kind,
                                    KestrelRoutingPage* page)
{
    m_page = page;
    m_layout = layout;
    // The channel count bounds the loops over m_meters and m_marks, which hold MAX_CHANNELS
    // entries, so it is limited before anything else uses it.
    m_layout.channels = std::clamp(layout.channels, 0, MAX_CHANNELS);
    m_available = std::clamp(available, 0, m_layout.channels);
    m_kind = kind;
    m_selected = false;
    m_channel = -1;
    const int32_t w = layout.width;
    bool ok = PanelBall::Create(x, y, w, HEIGHT, COLOR_NONE, 0, page);
    ok = m_inner.Create(6, 6, w - 12, HEIGHT - 12, COLOR_NONE, 0, this) && ok;
    DeviceHost* host = DeviceHost::Get();
    m_inner.SetColor(host && host->GetHardwareMode() != 0 ? INNER_CONTROLLER : INNER);
    ok = m_highlight.CreateImage(0, 0, page ? page->HighlightImage(w, kind) : nullptr, COLOR_NONE, this) && ok;
    m_highlight.SetVisible(false);
    const bool upper = layout.row == KestrelRoutingPage::ROW_UPPER;
    ok = m_label.CreateText(11, upper ? 9 : 59, w - 14, 18, layout.name, ThemeFont(UiTheme::FONT_BOLD_16),
                            TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    m_label.SetColor(WHITE);
    UiTheme* theme = UiTheme::Current();
    ImageBuffer* mark = theme ? &theme->GetImage(UiTheme::IMAGE_STATUS_DOT) : nullptr;
    auto* device = page ? FindDeviceBall(page) : nullptr;
    for (int32_t i = 0; i < m_layout.channels; ++i) {
        const auto at = static_cast<size_t>(i);
        // For the first channel of "Src2" this is 54 + 16 + 0 = 70.
        const auto meter = static_cast<uint8_t>(layout.meterBase + layout.first + i);
        ok = m_meters[at].Create(device, MeterStrip::TYPE_NARROW, METER_MODULE, meter, "", 10 + 8 * i, upper ? 31 : 15,
                                 6, 40, this) && ok;
        m_meters[at].SetUnitsPerDb(METER_UNITS_PER_DB);
        ok = m_marks[at].CreateImage(10 + 8 * i, upper ? 76 : 3, mark, COLOR_NONE, this) && ok;
    }
    SetAvailableCount(m_available);
    if (layout.buttonId != 0)
        ok = m_button.Create(layout.buttonId, 0, 0, w, HEIGHT, this) && ok;
    UpdateLabel();
    return ok;
}

// The label is not touched here; the page calls UpdateLabel after it where "(N/A)" may come or go.
void DeviceRouteSrcDstBlock::SetAvailableCount(int32_t n)
{
    m_available = std::clamp(n, 0, m_layout.channels);
    for (int32_t i = 0; i < m_layout.channels; ++i) {
        StaticBall& mark = m_marks[static_cast<size_t>(i)];
        mark.SetOpacity(i < m_available ? 255 : UNAVAILABLE_OPACITY);
        mark.Invalidate();
    }
}

void DeviceRouteSrcDstBlock::SetState(bool selected, int32_t kind, int32_t channel)
{
    if (channel < 0 || channel >= m_layout.channels)
        channel = -1;
    // A new channel alone changes just the label, while a new selection or kind also needs the
    // highlight and a redraw.
    const bool looks = selected != m_selected || kind != m_kind;
    m_selected = selected;
    m_kind = kind;
    if (looks) {
        ImageBuffer* image = m_page ? m_page->HighlightImage(m_layout.width, kind) : nullptr;
        if (image)
            m_highlight.SetImage(image);
        // With NO_KIND the page gives no image, so the highlight is hidden and the old picture
        // stays in it unseen.
        m_highlight.SetVisible(selected && image);
        Invalidate();
    }
    if (channel != m_channel || looks) {
        m_channel = channel;
        UpdateLabel();
    }
}

void DeviceRouteSrcDstBlock::UpdateLabel()
{
    // Index 3 means "M2" in the routed input row but "MADI" in the row facing it, so the row
    // decides which availability test applies.
    const bool routed = m_layout.row == KestrelRoutingPage::RoutedRow(m_layout.side);
    const bool isM2 = m_layout.side == KestrelRoutingPage::SIDE_IN && routed && m_layout.index == 3;
    const bool isMadi = m_layout.side == KestrelRoutingPage::SIDE_IN && !routed && m_layout.index == 3;
    const bool highRate = isM2 && m_page && m_page->IsHighRate();
    const bool noMadi = isMadi && m_page && !m_page->IsMadiAvailable();
    std::string text;
    if (m_selected && m_channel >= 0 && m_page) {
        const KestrelRoutingPage::CellText cell =
            m_page->GetCellText(m_layout.side, m_layout.row, m_layout.index, m_channel);
        text = cell.name + " " + cell.text;
    } else {
        text = m_layout.name;
        if (highRate || noMadi)
            text += " (N/A)";
    }
    if (text.size() > static_cast<size_t>(NAME_LENGTH))
        text.resize(static_cast<size_t>(NAME_LENGTH));
    const bool narrowSelected = m_selected && routed && m_layout.width == 82;
    m_label.SetFont(ThemeFont(narrowSelected || highRate ? UiTheme::FONT_BOLD_14 : UiTheme::FONT_BOLD_16));
    m_label.SetColor(highRate || noMadi ? GREY : WHITE);
    m_label.SetText(text.c_str(), true);
}

DeviceRouteSrcDstBlock::Dot DeviceRouteSrcDstBlock::GetDotPosition(int32_t channel) const
{
    const bool upper = m_layout.row == KestrelRoutingPage::ROW_UPPER;
    // The dot lies on the middle of the meter column: meters start at 10 + 8 * channel and are 6
    // wide, hence 13. In a box at x 22, channel 2 ends its line at 22 + 13 + 16 = 51.
    return {GetRect().left + 13 + 8 * channel, GetRect().top + (upper ? 83 : 3)};
}

UiRect DeviceRouteSrcDstBlock::MeterRect(int32_t channel) const
{
    const bool upper = m_layout.row == KestrelRoutingPage::ROW_UPPER;
    const int32_t x = GetRect().left + 10 + 8 * channel, y = GetRect().top + (upper ? 31 : 15);
    return UiRect(x, y, x + 6, y + 40);
}
