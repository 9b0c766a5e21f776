#pragma once
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>

// A page of the controller's own pages whose buttons act when pressed: every press below it is
// handed to OnPress and taken, every release is taken, and each time the page is shown it brings
// itself up to date. UI thread.
class ControllerPage : public FlipPageBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Brings the page up to date.
    virtual void Refresh() = 0;

protected:
    // A press of one of the page's buttons (or of a button of a dialog over it).
    virtual void OnPress(UiBall* sender) = 0;
};
