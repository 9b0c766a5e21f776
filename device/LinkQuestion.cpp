/*
 * Turns a link button's press into either an immediate unlink or a question whose answer arrives
 * later through Answer. Ask stores the editor, address and value that Write needs when Yes comes,
 * so a new Ask replaces the question before it.
 */
#include "device/LinkQuestion.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"

bool LinkQuestion::Press(UiBall* editor, const char* text, ParamAddress link, int32_t linked, int32_t unlinked)
{
    DeviceBaseBall* device = FindDeviceBall(editor);
    if (device && device->GetParamValue(link.type, link.group, link.id) == linked) {
        m_over = editor;
        m_link = link;
        Write(unlinked);
        return true;
    }
    Ask(editor, text, link, linked);
    return false;
}

void LinkQuestion::Ask(UiBall* editor, const char* text, ParamAddress link, int32_t value)
{
    m_over = editor;
    m_link = link;
    m_value = value;
    m_dialog.Printf("%s", text ? text : "");
    m_dialog.Show(editor, false, DialogBall::ID_YES, DialogBall::ID_NO);
}

bool LinkQuestion::Answer(UiBall* sender)
{
    // Buttons under other parents can carry the same ids, so the parent is compared before the id.
    if (!sender || sender->GetParent() != &m_dialog)
        return false;
    const int32_t id = sender->GetId();
    if (id != DialogBall::ID_YES && id != DialogBall::ID_NO)
        return false;
    if (IsShown())
        m_dialog.Detach();
    if (id == DialogBall::ID_YES)
        Write(m_value);
    return true;
}

void LinkQuestion::Write(int32_t value)
{
    // The device is looked up again from the editor; without a device or an address nothing is
    // written.
    DeviceBaseBall* device = FindDeviceBall(m_over);
    if (device && !m_link.IsNone())
        device->ChangeParamValue(m_link.type, m_link.group, m_link.id, value);
}
