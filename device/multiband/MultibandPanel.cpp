/*
 * Creates a titled panel, and reaches from a given ball up to its editor and on to the device for
 * parameter values, the parameter group and fader updates. Either step may find nothing; the
 * lookups then give 0 or null and the fader update does nothing.
 */
#include "device/multiband/MultibandPanel.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

bool MultibandPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex,
                            uint32_t borders, const char* title, UiBall* parent)
{
    // The title is a child of the panel, so the panel has to exist first; if it fails, no title is
    // tried.
    if (!m_panel.Create(x, y, width, height, colorIndex, borders, parent))
        return false;
    if (!title)
        return true;
    UiTheme* theme = UiTheme::Current();
    return m_title.CreateLabel(10, 5, title, theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, COLOR_TEXT,
                               &m_panel);
}

int32_t MultibandPanel::ReadFromEditor(UiBall* ball, int32_t id)
{
    AlgoBall* editor = FindAlgoBall(ball);
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    // The id alone does not name a parameter: the editor's preset type and group select the set it
    // belongs to. A result of 0 can be a real value or a missing editor or device.
    return device ? device->GetParamValue(editor->m_PresetType, editor->m_ParamGroup, id) : 0;
}

int32_t MultibandPanel::Read(const ParamReader& reader, UiBall* ball, int32_t id)
{
    return reader ? reader(id) : ReadFromEditor(ball, id);
}

ParamGroupBase* MultibandPanel::EditorGroup(UiBall* ball)
{
    AlgoBall* editor = FindAlgoBall(ball);
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    return device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup) : nullptr;
}

void MultibandPanel::UpdateFaders(UiBall* ball, uint32_t mask)
{
    AlgoBall* editor = FindAlgoBall(ball);
    if (DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr)
        device->UpdateFaders(mask);
}
