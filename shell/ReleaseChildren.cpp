#include "shell/ReleaseChildren.h"

#include "ui/UiBall.h"

void ReleaseChildren(UiBall& ball)
{
    while (ball.GetChildCount() > 0) {
        UiBall* child = ball.GetChild(0);
        if (child->IsOwned()) {
            child->OnDestroy();
            delete child;   // its destructor takes it out of the tree
        } else {
            ball.RemoveChild(child);
        }
    }
}
