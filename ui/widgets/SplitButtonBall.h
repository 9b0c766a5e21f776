#pragma once
#include "ui/widgets/ButtonBall.h"

// A button of two halves: upper and lower when taller than wide, else left and right. Each half is
// a child with an id of its own and sends NOTIFY_ACTIVATED (on the press and each repeat); the
// button itself has id 1 and sends NOTIFY_RELEASED. Auto-repeat is on; inactive does not block it.
class SplitButtonBall : public ButtonBall {
public:
    SplitButtonBall();
    ~SplitButtonBall() override;

    void OnCaptureLost() override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    bool Create(int32_t firstId, int32_t secondId, const char* text, int32_t x, int32_t y, int32_t style,
                int32_t colorIndex, UiBall* parent);

    UiBall& FirstPart() { return m_first; }
    UiBall& SecondPart() { return m_second; }
    bool IsFirstPressed() const { return m_firstPressed != 0; }
    bool IsSecondPressed() const { return m_secondPressed != 0; }

private:
    UiBall m_first;
    UiBall m_second;
    uint8_t m_firstPressed = 0;
    uint8_t m_secondPressed = 0;
};
