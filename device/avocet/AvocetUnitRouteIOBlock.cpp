/*
 * Lays out the input or output block of a routing page, one row per device channel. The page
 * supplies the block's position and the device; the channel count sets its height and the number
 * of strips. Each row is arranged around its connection point, which lies on the right edge for
 * inputs and on the left edge for outputs, and only output rows get a lamp.
 */
#include "device/avocet/AvocetUnitRouteIOBlock.h"

#include "device/avocet/AvocetDevice.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

constexpr int32_t POINT_Y = 13;         // a row's connection point below the row's top
constexpr int32_t METER_ABOVE = 5;      // a meter's top above the point
constexpr int32_t INPUT_METER_LEFT = 98;
constexpr int32_t INPUT_METER_WIDTH = 90;
constexpr int32_t OUTPUT_METER_RIGHT = 32;
constexpr int32_t OUTPUT_METER_SPARE = 45;
constexpr int32_t METER_HEIGHT = 10;
constexpr int32_t STATUS_ABOVE = 6;

}  // namespace

uint8_t AvocetUnitRouteIOBlock::RouterMeterOf(int32_t blockIndex, int32_t channel)
{
    const int32_t first = blockIndex == INPUT_BLOCK ? 1 : 9;
    // The second eight channels skip the other side's bank of eight: input channel 8 gives 1 + 8 +
    // 8 = 17, output channel 8 gives 9 + 8 + 8 = 25.
    return static_cast<uint8_t>(first + channel + (channel >= 8 ? 8 : 0));
}

bool AvocetUnitRouteIOBlock::Setup(int32_t blockIndex, uint8_t lampModule, AvocetRoutingPage* page)
{
    if (!page)
        return false;
    AvocetDevice* device = page->GetDevice();
    // No device means no channels, so the panel is still created but has no strips. The upper
    // limit is the size of the strip arrays.
    m_channels = std::clamp(device ? device->GetChannelCount() : 0, 0, CHANNELS_MAX);
    const bool input = blockIndex == INPUT_BLOCK;
    const int32_t left = input ? page->GetInputBlockLeft() : page->GetOutputBlockLeft();
    const int32_t top = input ? page->GetInputBlockTop() : page->GetOutputBlockTop();
    bool ok = PanelBall::Create(left, top, AvocetRoutingPage::IO_BLOCK_WIDTH,
                                AvocetRoutingPage::IoBlockHeight(m_channels), COLOR_INSET, BORDER_BOTTOM, page);
    UiTheme* theme = UiTheme::Current();
    AvocetRouteIOBlock::Setup(blockIndex, theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr, page);
    SetRowPitch(AvocetRoutingPage::ROW_PITCH);
    const int32_t w = Width();
    for (int32_t i = 0; i < m_channels; ++i) {
        const int32_t pointY = AvocetRoutingPage::ROW_PITCH * i + POINT_Y;
        const int32_t pointX = input ? w - 1 : 0;
        MeterStrip& meter = m_meters[static_cast<size_t>(i)];
        // An input meter runs from 98 to 8 pixels left of its point. An output meter starts 32
        // right of its point and is w - 45 wide, which leaves 13 pixels for the lamp at the right
        // edge.
        const int32_t meterX = input ? pointX - INPUT_METER_LEFT : pointX + OUTPUT_METER_RIGHT;
        const int32_t meterW = input ? INPUT_METER_WIDTH : w - pointX - OUTPUT_METER_SPARE;
        ok = meter.Create(device, MeterStrip::TYPE_LEVEL, ROUTER_MODULE, RouterMeterOf(blockIndex, i), nullptr, meterX,
                          pointY - METER_ABOVE, meterW, METER_HEIGHT, this) && ok;
        meter.SetUnitsPerDb(UNITS_PER_DB);
        // Input rows end here, so their status strips are never created and lampModule has no
        // effect on an input block.
        if (input)
            continue;
        MeterStrip& status = m_status[static_cast<size_t>(i)];
        ok = status.Create(device, MeterStrip::TYPE_LAMP, lampModule, static_cast<uint8_t>(i), nullptr,
                           w - MeterStrip::STATUS_DOT_SIZE, pointY - STATUS_ABOVE, MeterStrip::STATUS_DOT_SIZE,
                           MeterStrip::STATUS_DOT_SIZE, this) && ok;
        status.SetLamp(STATUS_COLOR, MeterStrip::NO_LAMP_INDEX);
        status.SetBrightness(STATUS_FULL_SCALE, STATUS_MIN_OPACITY);
    }
    return ok;
}
