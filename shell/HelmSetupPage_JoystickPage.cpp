/*
 * Edits the setup of MIDI joystick 0: an enable button and five rows, each with a pair of step
 * buttons and a field showing the value. OnPress reads the whole setup from m_root, changes one
 * member, writes it back and calls Refresh, so no copy is kept between presses. The order of the
 * rows ties the three methods together and has to be the same in each.
 */
#include "shell/HelmSetupPage.h"

#include "device/DeviceBaseBall.h"
#include "shell/HelmBall.h"
#include "shell/HelmSetupPageParts.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <cstdio>

namespace {

using namespace HelmSetupPageParts;

// Steps `value` by `step` when the result stays within low..high; otherwise leaves it.
template <typename T>
void StepWithin(T& value, int step, int low, int high)
{
    // The sum is formed as int, so a small or unsigned T cannot wrap: stepping 0 down gives -1,
    // which is refused.
    const int next = static_cast<int>(value) + step;
    if (next >= low && next <= high)
        value = static_cast<T>(next);
}

}  // namespace

// --- JoystickPage ----------------------------------------------------------------------------

bool HelmSetupPage::JoystickPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddSubPage(id, "Joystick", SUB_TAB_X, tabY, SUB_TAB_STYLE, COLOR_FACE, page, parent);
    ok = m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_PANEL, BOTTOM, this) && ok;
    ok = Heading(m_heading, "MIDI Joystick Setup", &m_panel) && ok;
    ok = m_enable.Create(ID_ENABLE, "Enable", 10, 35, SKIN_LARGE, COLOR_ACCENT, &m_panel) && ok;
    static constexpr struct { const char* label; int32_t colorIndex; bool wide; } kRows[] = {
        {"Device", COLOR_BACKGROUND, true},
        {"MIDI Channel", COLOR_BACKGROUND, false},
        {"X position controller number", COLOR_NONE, false},
        {"Y position controller number", COLOR_NONE, false},
        {"Grab Off/On controller number", COLOR_NONE, false},
    };
    for (int r = 0; r < ROW_COUNT; ++r) {
        const int32_t y = 35 + 60 * r;
        const size_t i = static_cast<size_t>(r);
        // Each row owns two consecutive ids, an even offset for down and an odd one for up.
        // OnPress recovers row and direction from them.
        ok = m_steps[i].Create(ID_FIRST_STEP + 2 * r, ID_FIRST_STEP + 2 * r + 1, nullptr, 170, y, SKIN_WIDE,
                               COLOR_ACCENT, &m_panel) && ok;
        m_steps[i].SetImage(&m_root.Theme().GetImage(UiTheme::IMAGE_CURSOR_KEYS));
        const int32_t width = kRows[r].wide ? m_panel.Width() - 310 : 200;
        ok = m_fields[i].Create(1, kRows[r].label, 100, 290, y, width, kRows[r].colorIndex, &m_panel) && ok;
        // The fields only display values; changes go through the step buttons.
        m_fields[i].SetEnabled(false);
    }
    return ok;
}

void HelmSetupPage::JoystickPage::Refresh()
{
    JoystickSetup setup;
    m_root.GetJoystickSetup(0, setup);
    const bool enabled = setup.enabled != 0;
    m_enable.SetSelected(enabled);
    // With the joystick off all rows are hidden, and their texts are left as they were.
    for (int r = 0; r < ROW_COUNT; ++r) {
        m_steps[static_cast<size_t>(r)].SetVisible(enabled);
        m_fields[static_cast<size_t>(r)].SetVisible(enabled);
    }
    if (!enabled)
        return;
    DeviceBaseBall* device = m_root.GetDeviceBall(setup.slot);
    char text[160];
    // Slot and channel are stored from 0 and shown from 1, so slot 2 reads "3" and channel 15
    // reads "16". A long device name is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%d - %s", setup.slot + 1,
                  device ? device->GetDeviceName().c_str() : "<None Selected>");
    m_fields[0].SetText(text);
    m_fields[1].SetText(Format("%d", setup.channel + 1).c_str());
    m_fields[2].SetText(Format("%d", setup.xController).c_str());
    m_fields[3].SetText(Format("%d", setup.yController).c_str());
    m_fields[4].SetText(Format("%d", setup.switchController).c_str());
}

void HelmSetupPage::JoystickPage::OnPress(UiBall* sender)
{
    if (!sender || DialogAnswered(sender))
        return;
    const int32_t id = sender->GetId();
    // The sender is matched by address before its id is used for arithmetic.
    const bool own = sender == &m_enable ||
                     std::any_of(m_steps.begin(), m_steps.end(), [sender](SplitButtonBall& b) {
                         return sender == &b.FirstPart() || sender == &b.SecondPart();
                     });
    if (!own || id < ID_ENABLE || id > ID_FIRST_STEP + 2 * ROW_COUNT - 1)
        return;
    JoystickSetup setup;
    m_root.GetJoystickSetup(0, setup);
    const int step = (id - ID_FIRST_STEP) % 2 == 0 ? -1 : 1;
    // The offset halved is the row, and its lowest bit the direction: offset 5 gives row 2 and
    // step +1, raising the X controller number. The enable button gets -1, where the step is not
    // used.
    switch (id == ID_ENABLE ? -1 : (id - ID_FIRST_STEP) / 2) {
    case -1: setup.enabled = setup.enabled ? 0 : 1; break;
    case 0: StepWithin(setup.slot, step, 0, 7); break;
    case 1: StepWithin(setup.channel, step, 0, 15); break;
    // Controller numbers end at 119 because MIDI reserves 120 to 127 for channel mode messages.
    case 2: StepWithin(setup.xController, step, 0, 119); break;
    case 3: StepWithin(setup.yController, step, 0, 119); break;
    default: StepWithin(setup.switchController, step, 0, 119); break;
    }
    // A step refused at a limit still writes the unchanged setup. Refresh then shows what m_root
    // holds.
    Saved(m_root.SetJoystickSetup(0, setup));
    Refresh();
}
