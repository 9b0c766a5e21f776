#include "ui/widgets/EditTextBall.h"

#include "platform/winapi.h"
#include "tests/ui/widgets/KeypadFixture.h"
#include "ui/UiText.h"
#include "ui/widgets/QwertyBall.h"

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace EditTextBallTestLocal {

namespace {

// An owner that destroys its field when the edit is done (as a page that rebuilds itself might).
class DestroyingOwner : public UiBall {
public:
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        if (code == NOTIFY_EDIT_DONE) {
            text = field->Text();
            field.reset();
            return true;
        }
        if (code == NOTIFY_KEYPAD_CLOSED) {
            ++closed;
            return true;
        }
        return UiBall::Notify(code, sender, argument);
    }
    std::unique_ptr<EditTextBall> field;
    std::string text;
    int closed = 0;
};

}  // namespace

using EditTextTest = KeypadTest;

TEST_F(EditTextTest, PressActivatesAndTextIsCutToTheMaximum)
{
    EXPECT_FALSE(field.IsOwned());
    EXPECT_EQ(field.Height(), 50);
    Press(field);
    EXPECT_EQ(root.Count(NOTIFY_ACTIVATED, &field), 1);
    EXPECT_FALSE(field.IsActive());   // the release gave the capture back
    root.OnLButtonDown(1, 200, 40);
    EXPECT_TRUE(field.IsActive());
    EXPECT_EQ(root.GetCaptured(), &field);
    root.OnLButtonUp(0, 200, 40);
    EXPECT_FALSE(field.IsActive());

    field.SetText("A name far longer than twelve");
    EXPECT_EQ(field.Text(), "A name far l");
    EXPECT_EQ(field.Cursor(), 12);
    field.SetText("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln");   // a cut never splits a character
    EXPECT_EQ(field.Text(), "Gr\xC3\xBC\xC3\x9F" "e aus ");
    field.SetText(nullptr);
    EXPECT_EQ(field.Text(), "");
}

// Enter copies the edit line into the field, which reports NOTIFY_EDIT_DONE; the owner hears
// NOTIFY_KEYPAD_CLOSED; the keypad goes on the field's next tick, not before.
TEST_F(EditTextTest, EnterAndEscapeCloseAndTheNextTickDeletes)
{
    const struct { const char* name; uint32_t key; bool owner; const char* text; int editDone; intptr_t closed; } cases[] = {
        {"enter", VK_RETURN, true, "Oldxy", 1, 1},
        {"escape", VK_ESCAPE, true, "Old", 0, 0},
        {"enter without an owner", VK_RETURN, false, "Oldxy", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.log.clear();
        field.SetText("Old");
        field.OpenQwerty(100, 400, -1, -1);
        if (c.owner)
            field.SetKeypadOwner(&root);
        KeypadBaseBall* keypad = field.Keypad();
        ASSERT_NE(keypad, nullptr);
        EXPECT_TRUE(keypad->IsVisible());
        EXPECT_EQ(root.GetCaptured(), keypad);
        Type("xy");
        root.OnKeyDown(c.key, 1, 0);
        EXPECT_FALSE(keypad->IsVisible());
        EXPECT_EQ(root.GetCaptured(), nullptr);
        EXPECT_EQ(field.Text(), c.text);
        EXPECT_EQ(root.Count(NOTIFY_EDIT_DONE, &field), c.editDone);
        if (c.closed < 0) {
            EXPECT_EQ(root.Count(NOTIFY_KEYPAD_CLOSED), 0);
        } else {
            ASSERT_EQ(root.Count(NOTIFY_KEYPAD_CLOSED), 1);
            EXPECT_EQ(root.log.back().argument, c.closed);
        }
        EXPECT_EQ(field.Keypad(), keypad);   // still there until the tick
        root.Tick(1, 1000);
        EXPECT_EQ(field.Keypad(), nullptr);
        EXPECT_EQ(root.GetChildCount(), 1u);   // only the field is left on the root
    }
}

TEST_F(EditTextTest, ReopeningReusesTheKeypadUntilItIsDeleted)
{
    field.OpenQwerty(100, 400, -1, -1);
    KeypadBaseBall* first = field.Keypad();
    root.OnKeyDown(VK_ESCAPE, 1, 0);
    field.OpenQwerty(100, 400, -1, -1);   // before the tick: the same keypad, open again
    EXPECT_EQ(field.Keypad(), first);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(field.IsKeypadClosed());
    root.Tick(1, 1000);
    EXPECT_EQ(field.Keypad(), first);
}

// The owner destroys the field while the keypad is still delivering: the keypad outlives the
// delivery and then deletes itself (AddressSanitizer checks the order, LeakSanitizer the end).
TEST_F(EditTextTest, FieldDestroyedDuringTheKeypadsNotification)
{
    for (bool byPointer : {false, true}) {
        SCOPED_TRACE(byPointer ? "Enter key on the screen" : "Enter on the keyboard");
        DestroyingOwner owner;
        ASSERT_TRUE(owner.CreateMember(2, 0, 0, 800, 600, &root));
        owner.field = std::make_unique<EditTextBall>();
        ASSERT_TRUE(owner.field->Create(41, "Gain", 10, 100, 100, 200, 3, &owner));
        owner.field->OpenNumerical(0, 200, 300, -1, -1);
        owner.field->SetKeypadOwner(&owner);
        KeypadBaseBall* keypad = owner.field->Keypad();
        Type("12");
        if (byPointer) {
            UiBall* enter = nullptr;
            for (size_t i = 0; i < keypad->GetChildCount(); ++i)
                if (keypad->GetChild(i)->GetId() == KeypadBaseBall::ID_ENTER)
                    enter = keypad->GetChild(i);
            ASSERT_NE(enter, nullptr);
            Press(*enter);
        } else {
            root.OnKeyDown(VK_RETURN, 1, 0);
        }
        EXPECT_EQ(owner.field, nullptr);
        EXPECT_EQ(owner.text, "12");
        EXPECT_EQ(owner.closed, 1);
        // The keypad has left the root: only the owner is there.
        ASSERT_EQ(root.GetChildCount(), 2u);
        EXPECT_EQ(root.GetChild(1), &owner);
        root.Tick(1, 5000);
    }
}

TEST_F(EditTextTest, LongTextsGetSmallerFontsDownToNine)
{
    const struct { const char* name; std::string text; int32_t size; } cases[] = {
        {"fits", "Short", 16},
        {"slightly too wide", std::string(), 0},
        {"far too wide", std::string(200, 'W'), 9},
    };
    EditTextBall wide;
    ASSERT_TRUE(wide.Create(42, "", 300, 10, 300, 300, 3, &root));
    // A text that just misses the bold 16 font's room.
    std::string slightly;
    while (UiMeasureText(slightly.c_str(), UiRect(0, 0, 1000, 100), 0, theme.GetBoldFont(16)).width <= 300 - 22)
        slightly += 'M';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wide.SetText(c.text.empty() ? slightly.c_str() : c.text.c_str());
        const int32_t size = wide.TextFont()->Size();
        if (c.size)
            EXPECT_EQ(size, c.size);
        else
            EXPECT_TRUE(size < 16 && size >= 9) << size;
    }
}

}  // namespace EditTextBallTestLocal
