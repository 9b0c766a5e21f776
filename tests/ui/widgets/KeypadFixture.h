#pragma once
#include "tests/ui/widgets/KitFixture.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/KeypadBaseBall.h"

// A field on the kit's root and helpers that press keys the way the pointer does.
class KeypadTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(field.Create(40, "Name", 12, 150, 20, 300, 3, &root));
    }

    // A press and release at the middle of a ball, through the root.
    void Press(UiBall& ball)
    {
        int32_t x = ball.Width() / 2, y = ball.Height() / 2;
        UiRect r = ball.GetRect();
        x += r.left;
        y += r.top;
        for (UiBall* b = ball.GetParent(); b && b->GetParent(); b = b->GetParent())
            b->PointToParent(x, y);
        root.OnMouseMove(1, x, y);
        root.OnLButtonDown(1, x, y);
        root.OnLButtonUp(0, x, y);
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            root.OnChar(static_cast<unsigned char>(*p), 1, 0);
    }

    enum Kind { LETTERS, DECIMAL, HEX };
    // Opens the letter, decimal (at x 0) or hexadecimal keypad of `f` at `keypadY`, `keypadHeight` high.
    static KeypadBaseBall* Open(EditTextBall& f, Kind kind, int32_t keypadY, int32_t keypadHeight)
    {
        if (kind == LETTERS)
            f.OpenQwerty(keypadY, keypadHeight, -1, -1);
        else if (kind == DECIMAL)
            f.OpenNumerical(0, keypadY, keypadHeight, -1, -1);
        else
            f.OpenNumericalAlt(keypadY, keypadHeight, -1, -1);
        return f.Keypad();
    }

    EditTextBall field;
};
