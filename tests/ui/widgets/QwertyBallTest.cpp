/*
 * Checks the letter keyboard: what its keys type, how shift and caps lock work together, and where
 * the keys and the edit line lie. Keys are addressed by a place number that runs on from row to
 * row, and pressed through the root with a pointer press and release at their middle. Positions
 * are relative to the keypad, so a line above the keypad's top has a negative y.
 */
#include "ui/widgets/QwertyBall.h"

#include "platform/winapi.h"
#include "tests/ui/widgets/KeypadFixture.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace QwertyBallTestLocal {

using QwertyTest = KeypadTest;

// Keys pressed on the screen: places by row and place; -1 presses "Shift".
TEST_F(QwertyTest, TypingWithShiftAndCapsLock)
{
    constexpr int SHIFT = -1;
    // Places 0 to 11 form the top row, 12 starts the "q" row and 25 the "a" row. In the second
    // case shift stays on for "Q", "{" and "!", and pressing it again brings back the small "q".
    const struct { const char* name; bool capsLock; std::vector<int> keys; const char* text; } cases[] = {
        {"lower case without shift", false, {12, 22, 0, 11}, "q[1="},
        {"shift latches until pressed again", false, {SHIFT, 12, 22, 0, SHIFT, 12}, "Q{!q"},
        {"caps lock selects shift", true, {12, 13, 46}, "QW?"},
        {"shift over caps lock turns it off", true, {SHIFT, 12}, "q"},
        {"the row starting with a gap", false, {25, 34, 35, 36}, "a;'\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Caps lock has to be set before the keypad opens, because the shift key takes its first
        // state from it, as the check after opening shows.
        host.SetKeyState(c.capsLock, false);
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "Field", 20, 100, 20, 300, 3, &root));
        f.OpenQwerty(100, 400, -1, -1);
        auto* keypad = static_cast<QwertyBall*>(f.Keypad());
        EXPECT_EQ(keypad->ShiftKey().IsSelected(), c.capsLock);
        for (int key : c.keys) {
            ButtonBall* button = key == SHIFT ? &keypad->ShiftKey() : keypad->Key(key);
            ASSERT_NE(button, nullptr) << key;
            Press(*button);
        }
        EXPECT_EQ(keypad->EditLine().Text(), c.text);
    }
    host.SetKeyState(false, false);
}

TEST_F(QwertyTest, CapsLockKeyFollowsTheKeyboard)
{
    field.OpenQwerty(100, 400, -1, -1);
    auto* keypad = static_cast<QwertyBall*>(field.Keypad());
    for (bool on : {true, false, true}) {
        // The host's state changes before the key message arrives, since the keypad is expected to
        // match that state when it handles the key.
        host.SetKeyState(on, false);
        root.OnKeyDown(VK_CAPITAL, 1, 0);
        EXPECT_EQ(keypad->ShiftKey().IsSelected(), on);
    }
    host.SetKeyState(false, false);
}

TEST_F(QwertyTest, KeysIdsAndPlaces)
{
    field.OpenQwerty(100, 400, -1, -1);
    auto* keypad = static_cast<QwertyBall*>(field.Keypad());
    EXPECT_EQ(keypad->GetRect(), UiRect(0, 100, 800, 500));
    EXPECT_FALSE(keypad->IsOwned());
    // The field's line at its own place, less the keypad's y: (150, 20 - 100).
    const UiRect line = keypad->EditLine().GetRect();
    EXPECT_EQ(line, UiRect(150, -80, 450, -30));
    EXPECT_TRUE(keypad->EditLine().IsHighlighted());
    EXPECT_TRUE(keypad->EditLine().IsCursorShown());
    EXPECT_EQ(keypad->EditLine().Label(), "Name");
    EXPECT_EQ(keypad->Key(24), nullptr);   // the gap of row 2
    // The y values are the line's top, -80, plus 60 for the first row and 48 more for each further
    // row. The last column counts captions: a key with a second, shifted caption has 2.
    const struct { int place; int32_t id; int32_t x, y; size_t lines; } keys[] = {
        {0, 1000, 14, -80 + 60, 2},
        {12, 1012, 39, -80 + 108, 1},
        {25, 1025, 55, -80 + 156, 1},
        {47, 1047, 580, -80 + 204, 2},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.place);
        ButtonBall* key = keypad->Key(k.place);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetId(), k.id);
        // The key's rectangle begins 4 pixels left of and above its table position, hence the 4
        // added back here and below.
        EXPECT_EQ(key->GetRect().left + 4, k.x);
        EXPECT_EQ(key->GetRect().top + 4, k.y);
        EXPECT_EQ(key->Style(), 3);
        EXPECT_EQ(key->ButtonFont(), theme.GetBoldFont(k.lines == 2 ? 14 : 18));
        EXPECT_EQ(!key->Text(1).empty(), k.lines == 2);
        EXPECT_TRUE(key->m_autoRepeat);
    }
    EXPECT_EQ(keypad->CursorKeys().FirstPart().GetId(), KeypadBaseBall::ID_LEFT);
    EXPECT_EQ(keypad->CursorKeys().SecondPart().GetId(), KeypadBaseBall::ID_RIGHT);
}

// The letter keyboard's line stays between "Esc" and "Back".
TEST_F(QwertyTest, EditLinePlacement)
{
    // A value of -1 takes the field's own y or width. A line from 300 with width 250 would end at
    // 550, so it moves left as a whole to end at 467. One from 40 to 240 starts too far left, so
    // its left edge moves to 61 while the right edge stays, and it shrinks to 179. A given y is in
    // the parent's coordinates: 140 less the keypad's 100 is 40.
    const struct { const char* name; int32_t fieldX, lineY, lineWidth; UiRect line; } cases[] = {
        {"the field's own place", 150, -1, -1, UiRect(150, -80, 450, -30)},
        {"too far right", 300, -1, 250, UiRect(217, -80, 467, -30)},
        {"too far left: the right edge stays", 40, 30, 200, UiRect(61, -70, 240, -20)},
        {"given y", 150, 140, 100, UiRect(150, 40, 250, 90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "F", 20, c.fieldX, 20, 300, 3, &root));
        f.OpenQwerty(100, 400, c.lineY, c.lineWidth);
        EXPECT_EQ(f.Keypad()->EditLine().GetRect(), c.line);
    }
    // Without a field: "Text" at (120, 70), 400 wide, then held left of 467.
    QwertyBall bare;
    ASSERT_TRUE(bare.CreateUnder(&root, 0, 400, -1, -1));
    EXPECT_EQ(bare.EditLine().Label(), "Text");
    // From 120 with width 400 the line would end at 520, which is 53 past the limit, so it starts
    // at 67.
    EXPECT_EQ(bare.EditLine().GetRect(), UiRect(67, 70, 467, 120));
    EXPECT_EQ(bare.EditLine().MaxLength(), 100);
}

}  // namespace QwertyBallTestLocal
