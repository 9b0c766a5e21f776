#include "ui/widgets/NumericalBall.h"

#include "platform/winapi.h"
#include "tests/ui/widgets/KeypadFixture.h"

#include <algorithm>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace NumericalBallTestLocal {

using NumericalTest = KeypadTest;

TEST_F(NumericalTest, TypedCharactersPassTheFilter)
{
    const struct { const char* name; Kind kind; const char* typed; const char* text; } cases[] = {
        {"decimal", DECIMAL, "-12.5", "-12.5"},
        {"comma becomes a point", DECIMAL, "3,75", "3.75"},
        {"letters refused on decimal", DECIMAL, "1aF2", "12"},
        {"hex in either case", HEX, "1aF2", "1AF2"},
        {"beyond f refused on hex", HEX, "G0xg9", "09"},
        {"space and signs refused", DECIMAL, " +7 ", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "Value", 12, 200, 20, 200, 3, &root));
        KeypadBaseBall* keypad = Open(f, c.kind, 100, 400);
        Type(c.typed);
        EXPECT_EQ(keypad->EditLine().Text(), c.text);
    }
}

// Keys pressed on the screen by table place; ids count places of the columns in use.
TEST_F(NumericalTest, KeysInDecimalAndHexadecimalTables)
{
    const struct { const char* name; Kind kind; int32_t row, column; int32_t id; const char* caption; } cases[] = {
        {"decimal 7", DECIMAL, 0, 0, 1000, "7"},
        {"decimal 1", DECIMAL, 2, 0, 1006, "1"},
        {"decimal point", DECIMAL, 3, 2, 1011, "."},
        {"hex B", HEX, 0, 4, 1004, "B"},
        {"hex E", HEX, 2, 3, 1013, "E"},
        {"hex minus", HEX, 3, 1, 1016, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "Value", 12, 200, 20, 200, 3, &root));
        auto* keypad = static_cast<NumericalBall*>(Open(f, c.kind, 100, 400));
        EXPECT_EQ(keypad->Columns(), c.kind == HEX ? 5 : 3);
        ButtonBall* key = keypad->Key(c.row, c.column);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetId(), c.id);
        EXPECT_EQ(key->Text(0), c.caption);
        Press(*key);
        EXPECT_EQ(keypad->EditLine().Text(), c.caption);
        EXPECT_EQ(keypad->Key(3, 3), nullptr);
    }
}

TEST_F(NumericalTest, ClearAndTheDigitsForm)
{
    field.SetText("12.5");
    field.OpenNumericalDigits(100, 400, -1, -1);
    auto* keypad = static_cast<NumericalBall*>(field.Keypad());
    EXPECT_EQ(keypad->GetRect().left, 0);
    for (const auto& place : {std::pair{0, 2}, std::pair{3, 0}, std::pair{3, 1}, std::pair{3, 2}})
        EXPECT_FALSE(keypad->Key(place.first, place.second)->IsVisible());
    EXPECT_TRUE(keypad->Key(0, 1)->IsVisible());   // 8
    UiBall* clear = nullptr;
    for (size_t i = 0; i < keypad->GetChildCount(); ++i)
        if (keypad->GetChild(i)->GetId() == KeypadBaseBall::ID_CLEAR)
            clear = keypad->GetChild(i);
    ASSERT_NE(clear, nullptr);
    Press(*clear);
    EXPECT_EQ(keypad->EditLine().Text(), "");
    EXPECT_EQ(keypad->EditLine().Cursor(), 0);
}

// The line and the keys stay at the field's x inside the keypad, so a keypad x moves them all.
TEST_F(NumericalTest, KeypadXShiftsEverythingSideways)
{
    for (int32_t keypadX : {0, -200}) {
        SCOPED_TRACE(keypadX);
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "Value", 12, 300, 20, 200, 3, &root));
        f.OpenNumerical(keypadX, 100, 400, -1, -1);
        auto* keypad = static_cast<NumericalBall*>(f.Keypad());
        EXPECT_EQ(keypad->GetRect(), UiRect(keypadX, 100, 800, 500));
        EXPECT_EQ(keypad->EditLine().Label(), "Value");
        EXPECT_EQ(keypad->EditLine().GetRect().left, 300);
        EXPECT_EQ(keypad->EditLine().GetRect().top, -80);
        ButtonBall* five = keypad->Key(1, 1);
        EXPECT_EQ(five->GetRect().left + 4, 300 + 55);
        EXPECT_EQ(five->GetRect().top + 4, -80 + 115);
        EXPECT_EQ(five->ButtonFont(), theme.GetBoldFont(18));
    }
}

// A field low on its page (the remote-address page's last row) would put the keypad's last rows,
// the cursor keys and "Enter" below the keypad: the line and the keys move up together, so every
// key lies inside; a field high enough keeps the line on the field.
TEST_F(NumericalTest, KeysStayInsideTheKeypad)
{
    const struct { const char* name; int32_t fieldY; bool moved; } cases[] = {
        {"high field", 100, false},
        {"low field", 520, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditTextBall f;
        ASSERT_TRUE(f.Create(50, "IP Address [9]", 15, 250, c.fieldY, 180, 3, &root));
        f.OpenNumerical(-200, 70, root.Height() - 70, -1, -1);
        auto* keypad = static_cast<NumericalBall*>(f.Keypad());
        int32_t bottom = 0;
        for (size_t i = 0; i < keypad->GetChildCount(); ++i)
            bottom = std::max(bottom, keypad->GetChild(i)->GetRect().bottom);
        EXPECT_LE(bottom, keypad->Height());
        const int32_t lineTop = keypad->EditLine().GetRect().top;
        if (c.moved)
            EXPECT_LT(lineTop, c.fieldY - 70);
        else
            EXPECT_EQ(lineTop, c.fieldY - 70);
        // The keys keep their places beside and below the line.
        EXPECT_EQ(keypad->Key(1, 1)->GetRect().top + 4, lineTop + 115);
        EXPECT_EQ(keypad->Key(1, 1)->GetRect().left + 4, 250 + 55);
    }
}

}  // namespace NumericalBallTestLocal
