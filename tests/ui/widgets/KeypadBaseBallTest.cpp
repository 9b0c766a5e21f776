/*
 * Exercises the editing that letter and number keypads share: command keys, typed characters,
 * pasted text, and the dark layer behind the keys. The editing tests open a keypad from a field,
 * send input straight to it or through the root as a physical keyboard would, and read back the
 * text and cursor of the keypad's own edit line. The field's text and length limit must be set
 * before opening, because the keypad's line starts out with them.
 */
#include "ui/widgets/KeypadBaseBall.h"

#include "platform/winapi.h"
#include "tests/ui/widgets/KeypadFixture.h"
#include "ui/widgets/NumericalBall.h"
#include "ui/widgets/QwertyBall.h"

#include <optional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace KeypadBaseBallTestLocal {

using KeypadBaseTest = KeypadTest;

TEST_F(KeypadBaseTest, CommandKeysMoveTheCursorAndErase)
{
    // Each row gives the cursor before the key, the key, and the text and cursor expected
    // afterwards, starting from "abce". At cursor 2, back removes the "b" before it and steps to
    // 1, while delete removes the "c" after it and stays at 2. A key with nothing to act on at
    // either end leaves both unchanged.
    const struct { const char* name; int32_t cursor; uint32_t key; const char* text; int32_t after; } cases[] = {
        {"back in the middle", 2, VK_BACK, "ace", 1},
        {"back at the start", 0, VK_BACK, "abce", 0},
        {"delete in the middle", 2, VK_DELETE, "abe", 2},
        {"delete at the end", 4, VK_DELETE, "abce", 4},
        {"left at the start", 0, VK_LEFT, "abce", 0},
        {"left", 3, VK_LEFT, "abce", 2},
        {"right at the end", 4, VK_RIGHT, "abce", 4},
        {"right", 1, VK_RIGHT, "abce", 2},
        {"home", 3, VK_HOME, "abce", 0},
        {"end", 1, VK_END, "abce", 4},
        {"space inserts", 1, VK_SPACE, "a bce", 2},
        {"an unknown code does nothing", 2, 'Q', "abce", 2},
    };
    field.SetText("abce");
    field.OpenQwerty(100, 400, -1, -1);
    KeypadBaseBall* keypad = field.Keypad();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keypad->EditLine().SetText("abce");
        // Home makes the starting place independent of where SetText left the cursor, so the right
        // steps below count from 0.
        keypad->OnKey(VK_HOME);
        for (int32_t n = 0; n < c.cursor; ++n)
            keypad->OnKey(VK_RIGHT);
        keypad->OnKey(c.key);
        EXPECT_EQ(keypad->EditLine().Text(), c.text);
        EXPECT_EQ(keypad->EditLine().Cursor(), c.after);
    }
    // A character of several bytes moves and goes as one.
    keypad->EditLine().SetText("a\xC3\xA9z");
    // The cursor counts bytes and stands at 4 after SetText. The first left passes "z" to 3, the
    // second passes both bytes of the accented letter to 1 without stopping at 2, and delete then
    // removes those two bytes together.
    keypad->OnKey(VK_LEFT);
    keypad->OnKey(VK_LEFT);
    EXPECT_EQ(keypad->EditLine().Cursor(), 1);
    keypad->OnKey(VK_DELETE);
    EXPECT_EQ(keypad->EditLine().Text(), "az");
}

TEST_F(KeypadBaseTest, TypingStopsAtTheMaximumAndRefusesControlCharacters)
{
    field.OpenQwerty(100, 400, -1, -1);
    KeypadBaseBall* keypad = field.Keypad();
    EXPECT_EQ(keypad->EditLine().MaxLength(), 12);
    // The tab, carriage return and line feed are dropped without using up room. The 12 places
    // therefore hold "Hello", "there" and ", " (5 + 5 + 2), and everything from "world" on is
    // refused.
    Type("Hello\tthere\r\n, world and more");
    EXPECT_EQ(keypad->EditLine().Text(), "Hellothere, ");
    root.OnChar(0xE9, 1, 0);   // beyond 0x7E
    root.OnChar(0x16, 1, 0);   // what Control+V also types
    EXPECT_EQ(keypad->EditLine().Text(), "Hellothere, ");
}

// Pasted text goes through the keypad's own filter and length limit, like typed text.
TEST_F(KeypadBaseTest, PasteIsFilteredLikeTyping)
{
    // A paste replaces the whole of "old" as soon as one character is accepted; otherwise "old"
    // stays. For "-1,5 dB" the comma becomes a point and the space and letters drop out, which
    // leaves "-1.5". For "0x1f" the "x" is dropped and the "f" becomes a capital. A nullopt
    // clipboard holds no text at all, unlike the empty string.
    const struct { const char* name; Kind kind; std::optional<std::string> clipboard; const char* expected; } cases[] = {
        {"plain", LETTERS, "Studio A", "Studio A"},
        {"line breaks and tabs dropped", LETTERS, "Line\r\none\ttwo", "Lineonetwo"},
        {"cut to the maximum", LETTERS, "A much too long name", "A much too l"},
        {"non-ASCII dropped", LETTERS, "K\xC3\xB6ln", "Kln"},
        {"decimal comma", DECIMAL, "-1,5 dB", "-1.5"},
        {"hex letters on decimal refused", DECIMAL, "12ab", "12"},
        {"hex in lower case", HEX, "0x1f\n", "01F"},
        {"nothing accepted keeps the text", DECIMAL, "abc\n", "old"},
        {"empty clipboard", LETTERS, "", "old"},
        {"no text on the clipboard", LETTERS, std::nullopt, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clipboard)
            host.SetClipboardText(c.clipboard->c_str());
        else
            host.ClearClipboard();
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "Field", 12, 100, 100, 300, 3, &root));
        f.SetText("old");
        KeypadBaseBall* keypad = c.kind == LETTERS ? Open(f, LETTERS, 100, 400) : Open(f, c.kind, 200, 300);
        keypad->PasteClipboard();
        EXPECT_EQ(keypad->EditLine().Text(), c.expected);
        // The cursor ends behind the last byte. This also holds where "old" is kept, since opening
        // the keypad already puts the cursor at the end.
        EXPECT_EQ(keypad->EditLine().Cursor(), static_cast<int32_t>(std::string(c.expected).size()));
    }
}

TEST_F(KeypadBaseTest, PhysicalKeysAndControlV)
{
    host.SetClipboardText("pasted");
    field.SetText("ab");
    field.OpenQwerty(100, 400, -1, -1);
    KeypadBaseBall* keypad = field.Keypad();
    // The first flag is caps lock and the second is Control. The key message itself does not carry
    // the Control state, so it has to be set on the host before each V.
    host.SetKeyState(false, false);
    EXPECT_FALSE(root.OnKeyDown('V', 1, 0));   // a plain V key is the character's business
    EXPECT_EQ(keypad->EditLine().Text(), "ab");
    host.SetKeyState(false, true);
    EXPECT_TRUE(root.OnKeyDown('V', 1, 0));
    EXPECT_EQ(keypad->EditLine().Text(), "pasted");
    // Control is released before the editing keys follow. Home and delete take the "p", end and
    // back take the "d", and "pasted" becomes "aste".
    host.SetKeyState(false, false);
    root.OnKeyDown(VK_HOME, 1, 0);
    root.OnKeyDown(VK_DELETE, 1, 0);
    root.OnKeyDown(VK_END, 1, 0);
    root.OnKeyDown(VK_BACK, 1, 0);
    EXPECT_EQ(keypad->EditLine().Text(), "aste");
    // The paste key is there on a PC only.
    EXPECT_EQ(static_cast<QwertyBall*>(keypad)->PasteKey().GetId(), KeypadBaseBall::ID_PASTE);
    // The switch comes before the two keypads are created, since creation decides whether the
    // paste key is placed. PasteKey() still returns an object without it, so a null parent is the
    // sign that it is absent.
    theme.SetDesktop(false);
    QwertyBall controller;
    ASSERT_TRUE(controller.CreateUnder(&root, 100, 400, -1, -1));
    EXPECT_EQ(controller.PasteKey().GetParent(), nullptr);
    NumericalBall numbers;
    ASSERT_TRUE(numbers.CreateUnder(&root, 0, 100, 400, -1, -1, false));
    EXPECT_EQ(numbers.PasteKey().GetParent(), nullptr);
    theme.SetDesktop(true);
}

TEST_F(KeypadBaseTest, LayerDarkensWhatLiesBeneath)
{
    field.OpenQwerty(100, 400, -1, -1);
    KeypadBaseBall* keypad = field.Keypad();
    ImageView canvas;
    canvas.Create(false, 4, 4, false);
    for (int32_t y = 0; y < 4; ++y)
        std::fill(canvas.Row(y), canvas.Row(y) + 12, uint8_t{200});
    keypad->Draw(keypad->Width() - 4, keypad->Height() - 4, canvas);   // a corner without keys
    // The layer covers with weight 192 of 255, leaving 63 for the 200 beneath; adding 127 rounds
    // to the nearest value. With a red part of 0 this gives (0 + 12600 + 127) / 255 = 49. The
    // tolerance of 1 allows for blending that rounds differently.
    const int expected = (UiColorRed(theme.Color(0)) * 192 + 200 * 63 + 127) / 255;
    EXPECT_NEAR(canvas.Row(2)[0], expected, 1);
}

}  // namespace KeypadBaseBallTestLocal
