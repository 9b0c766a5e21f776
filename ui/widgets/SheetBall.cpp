/*
 * Attaches an overlay to a page, detaches it again, and turns Enter and Escape into its answer
 * buttons' notifications.
 */
#include "ui/widgets/SheetBall.h"

#include "platform/winapi.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"

void SheetBall::SetAnswerButtons(ButtonBall* ok, ButtonBall* cancel)
{
    m_okButton = ok;
    m_cancelButton = cancel;
}

void SheetBall::AttachTo(UiBall* page)
{
    if (page && GetParent() != page) {
        Detach();
        page->AddChild(this);
    }
}

void SheetBall::Close()
{
    // Read before Detach, which clears it; the page must then repaint the area the sheet covered.
    UiBall* parent = GetParent();
    Detach();
    if (parent)
        parent->Invalidate();
}

bool SheetBall::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData)
{
    // Without a button set, the key goes to the base class.
    ButtonBall* button = key == VK_RETURN ? m_okButton : key == VK_ESCAPE ? m_cancelButton : nullptr;
    if (button) {
        button->SendNotify(NOTIFY_ACTIVATED, 0);
        return true;
    }
    return UiBall::OnKeyDown(key, repeat, keyData);
}
