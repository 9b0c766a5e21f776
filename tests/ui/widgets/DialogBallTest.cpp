/*
 * Drives DialogBall through the fixture's root, with mouse and key events going in there and the
 * answers read from the log by the id of the sending button. A dialog is filled first, by Printf
 * or PrintfWrap, and shown afterwards: new text removes the buttons and the progress bar, so the
 * reverse order would lose them. Show and ShowPlain attach the dialog over its parent and place
 * the buttons. The tests follow this path from the key table and the splitting of text to layout,
 * progress, an owner that answers during the press, and the blending of the background.
 */
#include "ui/widgets/DialogBall.h"

#include "platform/winapi.h"
#include "tests/ui/widgets/KitFixture.h"
#include "ui/UiText.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/SliderBall.h"

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace DialogBallTestLocal {

namespace {

// Counts the invalidations that reach it from its children.
class CountingParent : public UiBall {
public:
    // Counts first and then passes the call on, so the base class still does its normal work.
    void Invalidate(const UiRect* rect, bool updateNow, bool force) override
    {
        ++invalidations;
        UiBall::Invalidate(rect, updateNow, force);
    }
    int invalidations = 0;
};

// An owner that answers the dialog the way owners do: it fills it anew (deleting the button that
// is still pressing) or takes it away.
class AnsweringOwner : public UiBall {
public:
    // Handles just the button's activation; other notifications, such as the release, take the
    // base route. It runs inside the button's own press, so the sender may be gone by the time it
    // returns.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        if (code != NOTIFY_ACTIVATED)
            return UiBall::Notify(code, sender, argument);
        // The id has to be read before the dialog is refilled, because Printf deletes the button
        // that sender points to.
        answers.push_back(sender->GetId());
        if (refill) {
            // The answer has been added already, so the first refill reads "Step 1".
            dialog->Printf("Step %d", static_cast<int>(answers.size()));
            dialog->Show(this, false, DialogBall::ID_OK, 0);
        } else {
            dialog->Detach();
        }
        return true;
    }
    // Not owned. The test must set it before the first press, as Notify uses it unchecked.
    DialogBall* dialog = nullptr;
    bool refill = false;
    std::vector<int32_t> answers;
};

// Measures in a rectangle far larger than the texts, so the result is the natural width of the
// text in that font.
int32_t Width(const char* text, Font* font)
{
    return UiMeasureText(text, UiRect(0, 0, 10000, 10000), 0, font).width;
}

}  // namespace

using DialogTest = KitTest;

// Enter answers when OK is the sole button. Escape answers with Cancel or No, or with a lone OK; a
// lone Yes is not taken as a refusal. When Cancel and No are both there, Cancel in the first place
// wins.
TEST_F(DialogTest, EnterAndEscapeAnswerByTheKeyTable)
{
    // An id of 0 stands for no button and an answer of 0 for no notification. The ids 50 to 53 are
    // OK, Cancel, Yes and No. An id such as 99 has no standard button, so the OK given as the
    // second id stands alone and answers Enter.
    const struct { const char* name; int32_t first, second; uint32_t key; int32_t answer; } cases[] = {
        {"no buttons, enter", 0, 0, VK_RETURN, 0},
        {"no buttons, escape", 0, 0, VK_ESCAPE, 0},
        {"OK alone, enter", 50, 0, VK_RETURN, 50},
        {"OK alone, escape", 50, 0, VK_ESCAPE, 50},
        {"OK alone as the second id, enter", 99, 50, VK_RETURN, 50},
        {"OK and Cancel, enter", 50, 51, VK_RETURN, 0},
        {"OK and Cancel, escape", 50, 51, VK_ESCAPE, 51},
        {"Yes and No, enter", 52, 53, VK_RETURN, 0},
        {"Yes and No, escape", 52, 53, VK_ESCAPE, 53},
        {"Cancel before No, escape", 51, 53, VK_ESCAPE, 51},
        {"Yes alone, escape", 52, 0, VK_ESCAPE, 0},
        {"Cancel alone, enter", 51, 0, VK_RETURN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.log.clear();
        DialogBall dialog;
        dialog.Printf("Question?");
        dialog.Show(&root, false, c.first, c.second);
        root.OnMouseMove(0, 10, 10);                    // the dialog covers the root: hovered
        // The key is consumed even where nothing answers, so Enter and Escape do not reach what
        // lies under the dialog.
        EXPECT_TRUE(root.OnKeyDown(c.key, 1, 0));
        if (c.answer == 0) {
            EXPECT_TRUE(root.log.empty());
        } else {
            ASSERT_EQ(root.log.size(), 1u);
            EXPECT_EQ(root.log[0].code, NOTIFY_ACTIVATED);
            EXPECT_EQ(root.log[0].sender->GetId(), c.answer);
        }
    }
}

// Owners place their own buttons and may leave places empty: Escape still finds the Cancel.
TEST_F(DialogTest, EscapeFindsCancelBehindAnEmptyPlace)
{
    DialogBall dialog;
    dialog.Printf("Device not answering");
    dialog.SetButton(0, 60, "Detect", 3);
    // Places 1 and 2 stay empty, while ButtonCount counts the two filled ones. A search limited to
    // the places below that count would look at 0 and 1 and miss the Cancel in place 3.
    dialog.SetButton(3, DialogBall::ID_CANCEL, "Cancel", 3);
    // With both ids 0 the buttons set beforehand stay as they are.
    dialog.ShowPlain(&root, 0, 0);
    ASSERT_EQ(dialog.ButtonCount(), 2);
    root.OnMouseMove(0, 10, 10);
    EXPECT_TRUE(root.OnKeyDown(VK_RETURN, 1, 0));
    EXPECT_TRUE(root.log.empty());
    EXPECT_TRUE(root.OnKeyDown(VK_ESCAPE, 1, 0));
    ASSERT_EQ(root.log.size(), 1u);
    EXPECT_EQ(root.log[0].sender->GetId(), DialogBall::ID_CANCEL);
}

TEST_F(DialogTest, OtherKeysAndPressesGoNowhereBelow)
{
    ButtonBall below;
    ASSERT_TRUE(below.Create(7, "Below", 10, 10, 4, 3, &root));
    DialogBall dialog;
    dialog.Printf("No buttons");
    // Shown after the button was created, the dialog becomes the last child of the root and covers
    // its whole client area, so the press below lands on the dialog and is swallowed.
    dialog.Show(&root, true, 0, 0);
    EXPECT_EQ(root.GetChild(root.GetChildCount() - 1), &dialog);
    EXPECT_EQ(dialog.GetRect(), root.GetClientRect());
    EXPECT_TRUE(root.OnLButtonDown(1, 30, 30));
    EXPECT_FALSE(below.IsPressed());
    EXPECT_TRUE(root.log.empty());
    EXPECT_FALSE(root.OnKeyDown('A', 1, 0));   // not consumed: the base routing finds no target
}

// Shown under a pointer that is already inside the parent, the dialog takes the keys at once.
TEST_F(DialogTest, KeysReachTheDialogWithoutAPointerMove)
{
    ButtonBall below;
    ASSERT_TRUE(below.Create(7, "Below", 10, 10, 4, 3, &root));
    root.OnMouseMove(0, 30, 30);
    // Makes sure that the hover really was on the button before the dialog appears; otherwise the
    // check after Show would prove little.
    ASSERT_EQ(root.GetHovered(), &below);
    DialogBall dialog;
    dialog.Printf("Sure?");
    // Show moves the hover to the dialog by itself. Keys follow the hovered control, so without
    // this Escape would go to the button underneath until the mouse moved.
    dialog.Show(&root, false, DialogBall::ID_OK, DialogBall::ID_CANCEL);
    EXPECT_EQ(root.GetHovered(), &dialog);
    root.OnKeyDown(VK_ESCAPE, 1, 0);
    ASSERT_EQ(root.log.size(), 1u);
    EXPECT_EQ(root.log[0].sender->GetId(), DialogBall::ID_CANCEL);
}

TEST_F(DialogTest, LinesAreCutAtSixteen)
{
    std::string twenty;
    for (int n = 1; n <= 20; ++n)
        twenty += "line " + std::to_string(n) + (n < 20 ? "\n" : "");
    const struct { const char* name; std::string text; std::vector<std::string> lines; } cases[] = {
        {"one line", "Hello", {"Hello"}},
        {"final newline gives an empty line", "a\nb\n", {"a", "b", ""}},
        {"empty lines kept", "a\n\nb", {"a", "", "b"}},
        {"twenty lines", twenty, {"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8",
                                  "line 9", "line 10", "line 11", "line 12", "line 13", "line 14", "line 15",
                                  "line 16"}},
    };
    // One dialog serves the whole table, so each Printf also has to replace the lines of the row
    // before, including the sixteen of the last row.
    DialogBall dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.Printf("%s", c.text.c_str());
        ASSERT_EQ(dialog.LineCount(), static_cast<int32_t>(c.lines.size()));
        int32_t widest = 0;
        for (size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(dialog.Line(static_cast<int32_t>(n)), c.lines[n]);
            widest = std::max(widest, Width(c.lines[n].c_str(), dialog.DialogFont()));
        }
        EXPECT_EQ(dialog.WidestWidth(), widest);
        // A line takes five quarters of the font height plus 3, rounded down per line before
        // multiplying. At a font height of 18 that is 22 + 3 = 25, so three lines are 75 high.
        EXPECT_EQ(dialog.TotalHeight(), static_cast<int32_t>(c.lines.size()) * (dialog.FontHeight() * 5 / 4 + 3));
    }
    // An empty text through a format is one empty line; text from an argument is never a format.
    dialog.Printf("%s", "");
    EXPECT_EQ(dialog.LineCount(), 1);
    dialog.Printf("%s", "100%s %n %d");
    EXPECT_EQ(dialog.Line(0), "100%s %n %d");
    const std::string longText(5000, 'x');
    dialog.Printf("%s", longText.c_str());
    // The text is cut to the buffer less one place for the terminating zero.
    EXPECT_EQ(dialog.Line(0).size(), DialogBall::TEXT_BUFFER - 1);
}

// An empty format and an empty result differ: "%s" with an empty argument gives one empty line,
// while a format that is itself empty leaves none.
TEST_F(DialogTest, EmptyFormatLeavesNoLines)
{
    DialogBall dialog;
    dialog.Printf("x");
    // Puts an OK button on the dialog, so that there is one to lose when new text is formatted.
    dialog.Show(&root, false, 50, 0);
    dialog.Printf("%s", "");   // not empty as a format
    EXPECT_EQ(dialog.LineCount(), 1);
    const char* empty = "";
    dialog.Printf(empty, 0);
    EXPECT_EQ(dialog.LineCount(), 0);
    EXPECT_EQ(dialog.ButtonCount(), 0);   // formatting removes the buttons
}

// Every wrapped line fits (or is a single character), is as long as it can be, and the lines
// put back together give the text less the spaces that ended lines.
TEST_F(DialogTest, WrapsAtTheMaximumWidth)
{
    DialogBall dialog;
    // Must come before the font is fetched: the widths in the table are measured with this font
    // and have to match the one used for wrapping.
    dialog.UseDefaultFont();
    Font* font = dialog.DialogFont();
    const int32_t twoWords = Width("Unable to", font);
    // Rows with an exact list are compared line by line; an empty list means that the general
    // rules in the loop are checked instead. At the width of "Unable to" that text just fits, the
    // space after it is dropped and "connect" starts the next line. A limit of 1 pixel still puts
    // one character on a line, so wrapping moves on. Unlike with Printf, a final newline adds no
    // empty line.
    const struct { const char* name; const char* text; int32_t maxWidth; std::vector<std::string> exact; } cases[] = {
        {"fits", "Unable to connect", 2000, {"Unable to connect"}},
        {"breaks at the last fitting space", "Unable to connect to the device", twoWords, {}},
        {"exact break", "Unable to connect", twoWords, {"Unable to", "connect"}},
        {"a word wider than the line", "Supercalifragilistic", Width("Super", font), {}},
        {"narrower than one character", "WWW", 1, {"W", "W", "W"}},
        {"empty segment", "a\n\nb", 2000, {"a", "", "b"}},
        {"final newline adds nothing", "a\n", 2000, {"a"}},
        {"long text stops at 16 lines", "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt",
         Width("aa", font), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.PrintfWrap(c.maxWidth, "%s", c.text);
        ASSERT_GT(dialog.LineCount(), 0);
        ASSERT_LE(dialog.LineCount(), DialogBall::MAX_LINES);
        if (!c.exact.empty()) {
            ASSERT_EQ(dialog.LineCount(), static_cast<int32_t>(c.exact.size()));
            for (size_t n = 0; n < c.exact.size(); ++n)
                EXPECT_EQ(dialog.Line(static_cast<int32_t>(n)), c.exact[n]);
            continue;
        }
        std::string joined;
        for (int32_t n = 0; n < dialog.LineCount(); ++n) {
            const std::string& line = dialog.Line(n);
            SCOPED_TRACE(line);
            EXPECT_FALSE(line.empty());
            // The single character is the exception for limits that not even one character fits.
            EXPECT_TRUE(Width(line.c_str(), font) <= c.maxWidth || line.size() == 1);
            joined += line;
        }
        std::string expected;
        for (const char* p = c.text; *p; ++p)
            if (*p != ' ')
                expected += *p;
        std::string joinedNoSpaces;
        for (char ch : joined)
            if (ch != ' ')
                joinedNoSpaces += ch;
        // Below the line limit nothing may be lost, so the joined text must be complete. At the
        // limit the rest may have been cut off, so the lines need only be a beginning of the text,
        // which rfind from position 0 tests.
        if (dialog.LineCount() < DialogBall::MAX_LINES)
            EXPECT_EQ(joinedNoSpaces, expected);
        else
            EXPECT_EQ(expected.rfind(joinedNoSpaces, 0), 0u);
    }
    // The word broken inside: each piece is the longest that fits.
    dialog.PrintfWrap(Width("Super", font), "%s", "Supercalifragilistic");
    // Adds the first character of the next piece to each piece: if the result still fitted, the
    // break came too early. The last piece has no successor and is left out.
    for (int32_t n = 0; n + 1 < dialog.LineCount(); ++n) {
        const std::string longer = dialog.Line(n) + dialog.Line(n + 1).substr(0, 1);
        EXPECT_GT(Width(longer.c_str(), font), Width("Super", font));
    }
}

TEST_F(DialogTest, ShowPlacesTheButtonsBelowTheText)
{
    // The list ids holds the buttons expected from place 0 on. The first id 7 in the last row
    // makes no button, so Yes moves up to place 0 instead of leaving a gap.
    const struct { const char* name; int32_t colorIndex; bool warning; bool plain; int32_t first, second;
                   std::vector<int32_t> ids; int32_t buttonColor; int16_t symbol; } cases[] = {
        {"OK and Cancel", 4, false, false, 50, 51, {50, 51}, 3, DialogBall::SYMBOL_INFORMATION},
        {"warning, one button on colour 2", 2, true, false, 53, 0, {53}, 1, DialogBall::SYMBOL_WARNING},
        {"second id alone takes place 0", 4, false, true, 7, 52, {52}, 3, DialogBall::SYMBOL_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogBall dialog;
        // Set before Show, since the colour of the buttons follows from that of the dialog: colour
        // 2 gives buttons of colour 1, colour 4 gives 3.
        dialog.SetColorIndex(c.colorIndex);
        dialog.Printf("Line one\nLine two");
        if (c.plain)
            dialog.ShowPlain(&root, c.first, c.second);
        else
            dialog.Show(&root, c.warning, c.first, c.second);
        EXPECT_EQ(dialog.Symbol(), c.symbol);
        ASSERT_EQ(dialog.ButtonCount(), static_cast<int32_t>(c.ids.size()));
        const int32_t n = dialog.ButtonCount();
        // The height left over by the text, two font heights and 90 pixels for the buttons is
        // halved, and the buttons start 90 above that lower margin. With a font height of 20 two
        // lines take 56, which leaves 414, a margin of 207 and a top of 600 - 207 - 90 = 303.
        const int32_t y = 600 - (600 - 2 * dialog.FontHeight() - 90 - dialog.TotalHeight()) / 2 - 90;
        for (int32_t place = 0; place < n; ++place) {
            ButtonBall* button = dialog.Button(place);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetId(), c.ids[static_cast<size_t>(place)]);
            EXPECT_EQ(button->ColorIndex(), c.buttonColor);
            EXPECT_EQ(button->Style(), 6);
            EXPECT_EQ(button->ButtonFont(), theme.GetFont(UiTheme::FONT_DIALOG));
            // Places are 120 apart, of which 30 is the gap, and the gap after the last button does
            // not count when centring. Two buttons start at (800 - 240 + 30) / 2 = 295 and at 415,
            // a single one at 355.
            EXPECT_EQ(button->GetRect().left, (800 - 120 * n + 30) / 2 + 120 * place);
            EXPECT_EQ(button->GetRect().top, y);
        }
        const char* captions[] = {"OK", "Cancel", "Yes", "No"};
        EXPECT_EQ(dialog.Button(0)->Text(0), captions[c.ids[0] - 50]);
    }
}

TEST_F(DialogTest, ProgressWithTheSameValueDoesNotRedraw)
{
    // This parent is smaller than the root, so the position of the bar shows that it is taken from
    // the parent: 190 from the left and 400 from the top.
    CountingParent parent;
    ASSERT_TRUE(parent.Create(2, 0, 0, 640, 480, 0, true, &root));
    parent.SetOwned(false);
    DialogBall dialog;
    dialog.Printf("Copying");
    dialog.Show(&parent, false, 0, 0);
    // The first progress value creates the bar; Show alone does not.
    dialog.SetProgress(10, false);
    ASSERT_NE(dialog.ProgressBar(), nullptr);
    EXPECT_EQ(dialog.ProgressBar()->GetRect().left, (640 - 260) / 2);
    EXPECT_EQ(dialog.ProgressBar()->GetRect().top, 480 - 80);
    EXPECT_FALSE(dialog.ProgressBar()->IsMovable());
    EXPECT_EQ(dialog.ProgressBar()->Value(), 10);
    const int before = parent.invalidations;
    // An unchanged value returns without an invalidation even when the second argument is true.
    dialog.SetProgress(10, true);
    EXPECT_EQ(parent.invalidations, before);
    dialog.SetProgress(11, false);
    EXPECT_GT(parent.invalidations, before);
    EXPECT_EQ(dialog.ProgressBar()->Value(), 11);
    // New text removes the bar; the next progress makes a new one.
    dialog.Printf("Next file");
    EXPECT_EQ(dialog.ProgressBar(), nullptr);
    EXPECT_EQ(dialog.Progress(), DialogBall::NO_PROGRESS);
}

// The owner answering inside the button's own press (filling anew deletes that button, or taking
// the dialog away) must leave nothing dangling: run under AddressSanitizer.
TEST_F(DialogTest, OwnerMayRefillOrDetachWhileTheButtonIsPressing)
{
    for (bool refill : {true, false}) {
        SCOPED_TRACE(refill ? "refill" : "detach");
        AnsweringOwner owner;
        ASSERT_TRUE(owner.Create(3, 0, 0, 800, 600, 0, true, &root));
        owner.SetOwned(false);
        DialogBall dialog;
        // Both fields have to be set before the press, because the owner uses them from inside it.
        owner.dialog = &dialog;
        owner.refill = refill;
        dialog.Printf("First");
        dialog.Show(&owner, false, DialogBall::ID_OK, 0);
        ButtonBall* ok = dialog.Button(0);
        // The point is worked out now because the refill deletes this button: after the press ok
        // must not be used again.
        const int32_t bx = ok->GetRect().left + 20, by = ok->GetRect().top + 20;
        root.OnMouseMove(0, bx, by);
        root.OnLButtonDown(1, bx, by);
        // The release and the tick arrive after the button has gone. They must neither touch it
        // nor bring a second answer.
        root.OnLButtonUp(1, bx, by);
        root.Tick(1, 100000);
        ASSERT_EQ(owner.answers.size(), 1u);
        EXPECT_EQ(owner.answers[0], DialogBall::ID_OK);
        EXPECT_EQ(dialog.GetParent(), refill ? &owner : nullptr);
        if (refill) {
            EXPECT_EQ(dialog.Line(0), "Step 1");
            // A move inside the dialog hovers it again, as keys go to the hovered control.
            root.OnMouseMove(0, 5, 5);
            root.OnKeyDown(VK_RETURN, 1, 0);   // the new OK answers from the keyboard too
            EXPECT_EQ(owner.answers.size(), 2u);
        }
    }
}

// Draws the dialog over a white canvas: translucent by default, opaque when the root asks for it.
TEST_F(DialogTest, OpaqueSwitchCoversTheParentCompletely)
{
    DialogBall dialog;
    // One empty line and no symbol or buttons, so the pixel read below shows nothing but the
    // background.
    dialog.Printf("%s", "");
    dialog.ShowPlain(&root, 0, 0);
    const UiColor entry = theme.Color(4);
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque);
        theme.SetOpaqueDialogs(opaque);
        ImageView canvas;
        canvas.Create(false, 20, 20, false);
        for (int32_t y = 0; y < canvas.Height(); ++y)
            std::fill(canvas.Row(y), canvas.Row(y) + canvas.Width() * 3, uint8_t{255});
        dialog.Draw(0, 0, canvas);
        // Row 10, byte 30 is the red value of pixel 10, at 3 bytes to a pixel.
        const uint8_t* px = canvas.Row(10) + 30;
        // Translucent means 240 parts of the dialog colour and 15 of the white canvas, out of 255
        // and rounded. A red of 100 becomes (24000 + 3825 + 127) / 255 = 109.
        const int expectedRed = opaque ? UiColorRed(entry) : (UiColorRed(entry) * 240 + 255 * 15 + 127) / 255;
        EXPECT_NEAR(px[0], expectedRed, 1);
    }
    theme.SetOpaqueDialogs(false);
}

}  // namespace DialogBallTestLocal
