/*
 * Shows the input and output labels in two lists and edits the selected one through a text field.
 * CreatePage makes the widgets and Relayout fits the lists to the device's channel count. The
 * grid's selection decides which label ids the field reads and writes, so whatever moves it calls
 * UpdateLabelText afterwards. A finished edit goes to the device as a parameter string, and Tick
 * watches the device's channel and label counts to lay out or repaint the lists.
 */
#include "device/avocet/AvocetLabelsPage.h"

#include "device/avocet/AvocetChannelLabels.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetUnitBall.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cstdio>

namespace {

using Labels = AvocetLabelsPage;
using avocet_places::SYSTEM_TYPE;
using avocet_places::SYSTEM_GROUP;

constexpr int32_t HEADER_Y = 70, HEADER_HEIGHT = 30, LIST_Y = 100, LIST_HEIGHT = 165;
constexpr int32_t ROW_HEIGHT = 18, ROW_HEIGHT_MANY = 16;

// 8 channels until the unit has told its own count.
int32_t ChannelsOf(AvocetDevice* device)
{
    // Held to 8..16: a count of 0 or 6 gives 8, 12 stays 12 and 32 gives 16.
    const int32_t count = device ? device->GetChannelCount() : 0;
    return count > 8 ? std::min(count, 16) : 8;
}

}  // namespace

int32_t Labels::AdjustLabelParamId(int32_t column, int32_t channel, int32_t firstId)
{
    return AvocetChannelLabels::FirstParamId(column, channel, firstId);
}

bool Labels::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Labels", tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_FACE, rect, parent);
    // A page 420 wide gives d = 200: the lists cover 10..210 and 220..420.
    const int32_t d = (Width() - 20) / 2;
    // The call stands before "&& ok", so the remaining controls are still made after one has
    // failed.
    ok = m_field.Create(ID_FIELD, "I/O Name", LABEL_CHARS, 10, 10, d, COLOR_FACE, this) && ok;
    ok = m_updown.Create(ID_UP, ID_DOWN, nullptr, Width() - 110, 10, SKIN_WIDE, COLOR_FACE, this) && ok;
    UiTheme* theme = UiTheme::Current();
    if (theme)
        m_updown.SetImage(&theme->GetImage(UiTheme::IMAGE_CURSOR_KEYS));   // previous and next
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    const char* titles[] = {"Input", "Output"};
    for (int32_t c = 0; c < 2; ++c) {
        const int32_t x = c == 0 ? 10 : Width() - d;
        ok = m_headers[size_t(c)].Create(x, HEADER_Y, d, HEADER_HEIGHT, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
        ok = m_headerTexts[size_t(c)].CreateText(10, 5, d - 20, 20, titles[c], font, TEXT_LEFT_LINE, COLOR_TEXT,
                                                 &m_headers[size_t(c)]) && ok;
        ok = m_lists[size_t(c)].Create(x, LIST_Y, d, LIST_HEIGHT, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    }
    Relayout();
    if (!ok)
        SysLog::Write("ERROR: AvocetLabelsPage::CreatePage(): the page could not be made");
    return ok;
}

void Labels::Relayout()
{
    m_channels = ChannelsOf(dynamic_cast<AvocetDevice*>(FindDeviceBall(this)));
    // Up to eight channels keep the fixed size: 8 rows of 18 pixels take 144 of the 165.
    int32_t height = LIST_HEIGHT, rowHeight = ROW_HEIGHT;
    if (m_channels > 8) {
        height = Height() - LIST_Y;
        // Sixteen rows of 16 pixels need a taller page than the six-strip window's: they close up.
        rowHeight = std::min(ROW_HEIGHT_MANY, (height - ChannelLabelGrid::ROW_INSET) / m_channels);
    }
    for (PanelBall& list : m_lists)
        list.Resize(list.Width(), height);
    m_grid.SetShape(m_channels, rowHeight);
    // Selecting the first input again avoids a row beyond the new count; the field must then be
    // filled for it.
    m_grid.Select(0, 0);
    UpdateLabelText();
}

std::string Labels::RowText(int32_t column, int32_t row)
{
    auto* device = dynamic_cast<AvocetDevice*>(FindDeviceBall(this));
    const int32_t first = LabelParamId(column, row);
    if (!device || first < 0)
        return {};
    // A label is spread over four consecutive ids, so reads and writes span first to first + 3.
    std::string text = device->GetParamString(SYSTEM_TYPE, SYSTEM_GROUP, first, first + 3);
    if (text.empty()) {
        const char* stored = device->GetChannelLabel(AvocetChannelLabels::LabelIndex(column, row));
        // A std::string must not be built from a null pointer, hence the test.
        text = stored ? stored : "";
    }
    return text;
}

void Labels::UpdateLabelText()
{
    char label[32];
    // Rows count from 0 but are shown from 1: column 0, row 0 reads "Input 1 label".
    std::snprintf(label, sizeof label, m_grid.Column() == 0 ? "Input %d label" : "Output %d label", m_grid.Row() + 1);
    m_field.SetLabel(label);
    auto* device = FindDeviceBall(this);
    const int32_t first = LabelParamId(m_grid.Column(), m_grid.Row());
    // The temporary string behind c_str() lives until the end of this statement, so the pointer is
    // good for the SetText call but must not be kept.
    m_field.SetText(device && first >= 0 ? device->GetParamString(SYSTEM_TYPE, SYSTEM_GROUP, first, first + 3).c_str()
                                         : "");
    Invalidate();
}

bool Labels::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // The parent is checked along with the id, so a ball elsewhere that also has id 1000 or
        // 1001 is not taken for an arrow.
        if (sender->GetParent() == &m_updown && (id == ID_UP || id == ID_DOWN)) {
            if (m_grid.Step(id == ID_UP ? -1 : 1))
                UpdateLabelText();
            return true;
        }
        if (sender == &m_field) {
            // The keyboard over the whole window, its edit line where the field is.
            if (UiBall* root = m_field.FindRoot())
                m_field.OpenQwerty(0, root->Height(), -1, -1);
            return true;
        }
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_field) {
        const int32_t first = LabelParamId(m_grid.Column(), m_grid.Row());
        // The lists are not repainted here; Tick does that when the unit's label count changes.
        if (DeviceBaseBall* device = FindDeviceBall(this); device && first >= 0)
            device->SetParamString(SYSTEM_TYPE, SYSTEM_GROUP, first, first + 3, m_field.Text().c_str());
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool Labels::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    for (int32_t column = 0; column < 2; ++column) {
        const UiRect panel = List(column).GetRect();
        if (!panel.Contains(x, y))
            continue;
        // The grid wants y from the top of the list, not of the page. A press outside both lists
        // goes on to the base class.
        m_grid.Select(column, m_grid.RowAt(y - panel.top));
        UpdateLabelText();
        return true;
    }
    return FlipPageBall::OnLButtonDown(flags, x, y);
}

bool Labels::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    auto* unit = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(this));
    if (unit && IsVisible()) {
        UiTickDemand::Keep();
        if (ChannelsOf(unit) != m_channels) {
            Relayout();
            changed = true;
        }
        // The stamp moves only while the page is visible, so a label changed behind a hidden page
        // is noticed on the first tick after it shows.
        if (unit->GetLabelCount() != m_labelStamp) {
            m_labelStamp = unit->GetLabelCount();
            Invalidate();
            changed = true;
        }
    }
    // The base class comes first in the expression: the other way round, a change found here would
    // skip its tick.
    return FlipPageBall::Tick(count, now) || changed;
}

bool Labels::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    // Drawn after the base class so that the rows lie over the list panels. The texts are fetched
    // while drawing, not stored, so Invalidate is enough to show a new label.
    for (int32_t column = 0; column < 2; ++column)
        m_grid.Draw(x, y, canvas, List(column).GetRect(), column, [&](int32_t row) { return RowText(column, row); });
    return drawn;
}
