/*
 * Lists the frame's input and output channels in two columns and lets the operator rename the
 * selected one. m_grid holds the selection; the arrows and mouse presses change it, and
 * ShowSelected then refills the edit field. A finished edit goes to the frame task as a parameter
 * string, while the rows are read from the frame each time they are drawn. The frame's I/O stamp
 * links the two: Tick compares it with the last one drawn and asks for a redraw when it differs.
 */
#include "mainframe/SystemPageLabelsPage.h"

#include "device/DeviceBaseBall.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTop = 70;
// Channels are numbered inputs first, so an index is column * kChannels + row: output row 2 is
// kChannels + 2.
constexpr int32_t kChannels = SystemPage::IOPage::LabelsPage::ROWS;

}  // namespace

bool SystemPage::IOPage::LabelsPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                                const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Labels", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    m_grid.SetShape(ROWS, ROW_HEIGHT);
    m_grid.Select(0, 0);
    m_ioStamp = IoStamp();
    ok &= m_updown.Create(ID_PREVIOUS, ID_NEXT, nullptr, 20, 10, SKIN_WIDE, COLOR_FACE, this);
    // The size covers ids 0 to LABEL_LAST_ID, the same span that Notify writes.
    ok &= m_field.Create(ID_FIELD, "I/O Name", LABEL_LAST_ID + 1, Width() - 290, 10, 270, COLOR_FACE, this);
    // A page 800 wide gives 390, which puts the right panel at x 410.
    const int32_t width = (Width() - 20) / 2;
    ok &= m_left.Create(10, kTop, width, Height() - kTop, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    ok &= m_right.Create(Width() - width, kTop, width, Height() - kTop, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    if (!ok)
        SysLog::Write("ERROR: LabelsPage::CreatePage(): the page could not be made");
    // Has to follow the creation of the field, whose label and text it sets.
    ShowSelected();
    return ok;
}

CondorBall* SystemPage::IOPage::LabelsPage::Frame()
{
    return dynamic_cast<CondorBall*>(FindDeviceBall(this));
}

uint32_t SystemPage::IOPage::LabelsPage::IoStamp()
{
    CondorBall* frame = Frame();
    return frame ? frame->GetIoStamp() : 0;
}

// Rows count from 0 but are shown from 1, so row 0 of column 0 reads "Input 1 label". The field
// gets the bare label, empty if there is none, without the channel name that RowText would put in
// its place.
void SystemPage::IOPage::LabelsPage::ShowSelected()
{
    char label[32];
    std::snprintf(label, sizeof label, m_grid.Column() == 0 ? "Input %d label" : "Output %d label", m_grid.Row() + 1);
    m_field.SetLabel(label);
    CondorBall* frame = Frame();
    m_field.SetText(frame ? frame->GetChannelLabel(m_grid.Column() * kChannels + m_grid.Row()).c_str() : "");
    Invalidate();
}

// Returns false and leaves the field alone when the grid does not take the step.
bool SystemPage::IOPage::LabelsPage::Step(int32_t step)
{
    if (!m_grid.Step(step))
        return false;
    ShowSelected();
    return true;
}

// Prefers the operator's label, then the channel name in angle brackets, then "<None>". The
// brackets tell a built-in name from a label.
std::string SystemPage::IOPage::LabelsPage::RowText(int32_t column, int32_t row)
{
    CondorBall* frame = Frame();
    if (!frame)
        return "<None>";
    const int channel = column * kChannels + row;
    const std::string& label = frame->GetChannelLabel(channel);
    if (!label.empty())
        return label;
    const std::string& name = frame->GetChannelName(channel);
    return name.empty() ? std::string("<None>") : "<" + name + ">";
}

bool SystemPage::IOPage::LabelsPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Does not return, so the base page still gets the notification.
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument)
        ShowSelected();
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender->GetParent() == &m_updown && (id == ID_PREVIOUS || id == ID_NEXT)) {
            Step(id == ID_PREVIOUS ? -1 : 1);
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
        CondorBall* frame = Frame();
        SyncTask* task = frame ? frame->GetFrameTask() : nullptr;
        if (task) {
            // Each channel has its own parameter group: the first group of its column plus the
            // row. With no frame task the edit is consumed but not sent.
            const uint8_t first = m_grid.Column() == 0 ? FIRST_INPUT_GROUP : FIRST_OUTPUT_GROUP;
            task->SetParamString(CondorBall::SYSTEM, static_cast<uint8_t>(first + m_grid.Row()), 0, LABEL_LAST_ID,
                                 m_field.Text().c_str());
        }
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool SystemPage::IOPage::LabelsPage::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // Presses on the arrows and the field go to the base class; elsewhere they pick a row or are
    // swallowed.
    if (m_updown.GetRect().Contains(x, y) || m_field.GetRect().Contains(x, y))
        return FlipPageBall::OnLButtonDown(flags, x, y);
    for (int32_t column = 0; column < 2; ++column) {
        const UiRect panel = Column(column).GetRect();
        if (!panel.Contains(x, y))
            continue;
        // The grid wants y relative to the panel: with its top at 70, a press at 100 becomes 30.
        m_grid.Select(column, m_grid.RowAt(y - panel.top));
        ShowSelected();
        return true;
    }
    return true;
}

bool SystemPage::IOPage::LabelsPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = false;
    const uint32_t stamp = IoStamp();
    if (stamp != m_ioStamp) {
        m_ioStamp = stamp;
        Invalidate();
        changed = true;
    }
    // The base Tick stands first because || would skip it once changed is true.
    return FlipPageBall::Tick(count, now) || changed;
}

bool SystemPage::IOPage::LabelsPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = FlipPageBall::Draw(x, y, canvas);
    // Records the stamp of what is about to be drawn, so the next Tick does not ask for the same
    // redraw again.
    m_ioStamp = IoStamp();
    for (int32_t column = 0; column < 2; ++column)
        m_grid.Draw(x, y, canvas, Column(column).GetRect(), column,
                    [&](int32_t row) { return RowText(column, row); });
    return drawn;
}
