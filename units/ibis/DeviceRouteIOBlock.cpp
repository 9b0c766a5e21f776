/*
 * Shows one column of routes and keeps its texts and its lit row in step with the router. Setup
 * makes the widgets and binds a link per row; a parameter change then arrives in Notify, which
 * reads the texts again. A press does not light the row directly: Notify hands the channel to the
 * page, whose SelectChannel calls SelectRow on its blocks, so input and output move together.
 */
#include "units/ibis/DeviceRouteIOBlock.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/ibis/DeviceRoutingSubPage.h"

#include <cstdio>

namespace {

constexpr int32_t BLOCK_TOP = 120, BLOCK_WIDTH = 64, BLOCK_HEIGHT = 243;
constexpr int32_t INPUT_X = 40, OUTPUT_X = 410;
constexpr int32_t ROW_TOP = 27, ROW_STEP = 27, ROW_HEIGHT = 22;
constexpr int32_t NUMBER_X = 5, VALUE_X = 29, TEXT_Y = 3, TEXT_W = 22, TEXT_H = 14;

Font* ButtonFont()
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(UiTheme::FONT_BUTTON) : nullptr;
}

}  // namespace

DeviceRouteIOBlock::DeviceRouteIOBlock()
{
    for (Row& row : m_rows)
        row.link.SetOwner(this);
}

DeviceRouteIOBlock::~DeviceRouteIOBlock()
{
    // Unbinding comes first because the members and the panel base are destroyed after this body,
    // and a change reported then would reach a half-destroyed owner.
    for (Row& row : m_rows)
        row.link.Unbind();
}

std::string DeviceRouteIOBlock::RouteText(int32_t value)
{
    if (value == 0)
        return "Off";
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

bool DeviceRouteIOBlock::Setup(int32_t side, int32_t engine, int32_t channels, DeviceRoutingSubPage* page)
{
    m_side = side;
    m_engine = engine;
    // A count outside 1..8, such as 0 or 9, becomes 8, so row loops stay within m_rows.
    m_channels = channels > 0 && channels <= CHANNELS ? channels : CHANNELS;
    m_page = page;
    if (!page)
        return false;
    bool ok = PanelBall::Create(side == SIDE_INPUT ? INPUT_X : OUTPUT_X, BLOCK_TOP, BLOCK_WIDTH, BLOCK_HEIGHT, COLOR_NONE,
                                0, page);
    ok = m_title.CreateText(10, 0, BLOCK_WIDTH, 20, side == SIDE_INPUT ? "Input" : "Output", ButtonFont(), TEXT_TOP_LEFT,
                            COLOR_TEXT, this)
         && ok;
    const int32_t first = side == SIDE_INPUT ? DeviceRoutingSubPage::INPUT_FIRST : DeviceRoutingSubPage::OUTPUT_FIRST;
    const int32_t selected = page->RouterValue(DeviceRoutingSubPage::CHANNEL_FIRST + engine);
    for (int32_t r = 0; r < m_channels; ++r) {
        Row& row = m_rows[static_cast<size_t>(r)];
        ok = row.panel.Create(0, ROW_TOP + ROW_STEP * r, BLOCK_WIDTH, ROW_HEIGHT, r == selected ? COLOR_SELECTED : COLOR_INSET,
                              0, this)
             && ok;
        char number[16];
        std::snprintf(number, sizeof number, "%i:", static_cast<int>(r + 1));
        ok = row.number.CreateText(NUMBER_X, TEXT_Y, TEXT_W, TEXT_H, number, ButtonFont(), TEXT_TOP_LEFT, COLOR_TEXT,
                                   &row.panel)
             && ok;
        ok = row.value.CreateText(VALUE_X, TEXT_Y, TEXT_W + 10, TEXT_H, "", ButtonFont(), TEXT_TOP_LEFT, COLOR_TEXT,
                                  &row.panel)
             && ok;
        // The button covers the whole row, and its id encodes the row: Notify turns 1003 back into
        // row 3.
        ok = row.button.Create(ROW_BUTTON_FIRST + r, 0, 0, BLOCK_WIDTH, ROW_HEIGHT, &row.panel) && ok;
        ParamGroupBase* group = nullptr;
        if (DeviceBaseBall* device = FindDeviceBall(page))
            group = device->GetParamGroup(DeviceRoutingSubPage::ROUTER_TYPE, DeviceRoutingSubPage::ROUTER_GROUP);
        // Each engine has eight consecutive router ids, so engine 1, row 2 binds first + 10.
        // Without a device or group the link is bound to nothing.
        row.link.Bind(group ? group->GetParam(first + 8 * engine + r) : nullptr);
    }
    // SelectRow uses m_selected as an index without testing it, so a value outside the rows must
    // become 0 here.
    m_selected = selected >= 0 && selected < m_channels ? selected : 0;
    UpdateTexts();
    return ok;
}

void DeviceRouteIOBlock::SelectRow(int32_t row)
{
    if (row < 0 || row >= m_channels)
        return;
    // The old row is unlit before the new one is lit; the other way round, selecting the current
    // row again would leave it dark.
    m_rows[static_cast<size_t>(m_selected)].panel.SetColorIndex(COLOR_INSET);
    m_rows[static_cast<size_t>(m_selected)].panel.Invalidate();
    m_selected = row;
    m_rows[static_cast<size_t>(row)].panel.SetColorIndex(COLOR_SELECTED);
    m_rows[static_cast<size_t>(row)].panel.Invalidate();
}

const std::string& DeviceRouteIOBlock::RowText(int32_t row) const
{
    // A reference has to refer to something, so a row out of range yields the text of row 0.
    return m_texts[static_cast<size_t>(row >= 0 && row < CHANNELS ? row : 0)];
}

void DeviceRouteIOBlock::UpdateTexts()
{
    if (!m_page)
        return;
    const int32_t first = m_side == SIDE_INPUT ? DeviceRoutingSubPage::INPUT_FIRST : DeviceRoutingSubPage::OUTPUT_FIRST;
    for (int32_t r = 0; r < m_channels; ++r) {
        std::string& text = m_texts[static_cast<size_t>(r)];
        text = RouteText(m_page->RouterValue(first + 8 * m_engine + r));
        m_rows[static_cast<size_t>(r)].value.SetText(text.c_str(), true);
    }
}

bool DeviceRouteIOBlock::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && m_page) {
        const int32_t r = sender->GetId() - ROW_BUTTON_FIRST;
        // The address is compared as well as the id, because another child's id could fall into
        // the same range.
        if (r >= 0 && r < m_channels && sender == &m_rows[static_cast<size_t>(r)].button) {
            m_page->SelectChannel(r, true);
            return true;
        }
    }
    // The links report with their owner as the sender, which does not tell the row, so the texts
    // of all rows are read again.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateTexts();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}
