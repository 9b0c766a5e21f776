/*
 * Ends presses and releases here, while the showing of a page refreshes it first and then
 * continues to FlipPageBall.
 */
#include "shell/ControllerPage.h"

bool ControllerPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        OnPress(sender);
        return true;
    }
    if (code == NOTIFY_RELEASED)
        return true;
    if (code == NOTIFY_PAGE_ACTIVE && argument == 1)
        Refresh();
    return FlipPageBall::Notify(code, sender, argument);
}
