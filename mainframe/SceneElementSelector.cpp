/*
 * Keeps a fixed array of button slots that are filled one at a time, with latching and lookup by
 * id going only through the slots already made.
 */
#include "mainframe/SceneElementSelector.h"

#include "ui/ThemeWords.h"

bool SceneElementSelector::CreateButton(int index, int32_t id, const char* text, int32_t y, UiColor color)
{
    if (index < 0 || index >= BUTTONS)
        return false;
    ButtonBall& button = m_buttons[static_cast<size_t>(index)];
    if (!button.Create(id, text, BUTTON_X, y, SKIN_NORMAL, COLOR_FACE, this))
        return false;
    button.SetColor(COLOR_FACE, color, 255);
    // Reached only once Create has succeeded, so Latch and Find pass over a slot whose first
    // creation failed.
    m_made[static_cast<size_t>(index)] = true;
    return true;
}

void SceneElementSelector::Latch(int32_t id)
{
    for (int i = 0; i < BUTTONS; ++i)
        if (m_made[static_cast<size_t>(i)])
            m_buttons[static_cast<size_t>(i)].SetSelected(m_buttons[static_cast<size_t>(i)].GetId() == id);
}

ButtonBall* SceneElementSelector::Find(int32_t id)
{
    for (int i = 0; i < BUTTONS; ++i)
        if (m_made[static_cast<size_t>(i)] && m_buttons[static_cast<size_t>(i)].GetId() == id)
            return &m_buttons[static_cast<size_t>(i)];
    return nullptr;
}
