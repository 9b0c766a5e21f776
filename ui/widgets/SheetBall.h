#pragma once
#include "ui/UiBall.h"

#include <cstdint>

class ButtonBall;

// An overlay that a page shows over itself: open while it has a parent. Enter and Escape act as
// its OK and Cancel buttons (their NOTIFY_ACTIVATED is sent as if they were pressed), which go up
// to the page. UI thread only.
class SheetBall : public UiBall {
public:
    // The buttons Enter and Escape press; both outlive the sheet's use of them.
    void SetAnswerButtons(ButtonBall* ok, ButtonBall* cancel);
    // Attached to `page` (on top of its children when newly attached).
    void AttachTo(UiBall* page);
    void Close();
    bool IsOpen() const { return GetParent() != nullptr; }

    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData) override;

private:
    ButtonBall* m_okButton = nullptr;
    ButtonBall* m_cancelButton = nullptr;
};
