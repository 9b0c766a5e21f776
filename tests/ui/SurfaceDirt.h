#pragma once
// Whether a ball's area, in its root's coordinates, meets any rectangle its root's surface lists for
// drawing: a test clears the list, makes a change and asks which balls the change drew again.
#include "ui/Surface.h"
#include "ui/UiBall.h"
#include "ui/UiRect.h"

namespace uitest {

inline UiRect RectInRoot(const UiBall& ball)
{
    UiRect at = ball.GetClientRect();
    for (const UiBall* b = &ball; b->GetParent(); b = b->GetParent()) {
        at.left += b->GetRect().left;
        at.right += b->GetRect().left;
        at.top += b->GetRect().top;
        at.bottom += b->GetRect().top;
    }
    return at;
}

inline bool Within(const UiRect& inner, const UiRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

inline bool IsDrawnAgain(const Surface& surface, const UiBall& ball)
{
    const UiRect at = RectInRoot(ball);
    for (const UiRect& dirty : surface.DirtyList()) {
        UiRect overlap;
        if (overlap.Intersect(at, dirty))
            return true;
    }
    return false;
}

}  // namespace uitest
