/*
 * Goes past ButtonBall to UiBall in Notify, Draw and Create, so no face is painted and no style is
 * needed, while the inherited press handling stays.
 */
#include "ui/widgets/InvisibleButtonBall.h"

bool InvisibleButtonBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    return UiBall::Notify(code, sender, argument);
}

bool InvisibleButtonBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    return UiBall::Draw(x, y, canvas);
}

bool InvisibleButtonBall::Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = UiBall::Create(id, x, y, width, height, 0, true, parent);
    SetOwned(false);
    return ok;
}
