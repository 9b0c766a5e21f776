// The shared host behaviour, driven through the headless host: message routing, painting and
// ticking in the idle step, minimising, the idle rules of the run loop and images by number.
#include "ui/UiHostBase.h"

#include "hosts/headless/UiHostHeadless.h"
#include "platform/winapi.h"
#include "ui/ImageBuffer.h"
#include "ui/Surface.h"
#include "ui/UiBall.h"
#include "ui/UiTickDemand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace UiHostBaseTestLocal {

namespace {

// Builds the text the tests compare with: the name, then one unsigned and two signed numbers, each
// after a space. For example, ("OnMouseMove", 1, 10, 20) gives "OnMouseMove 1 10 20". The expected
// strings in the tests depend on this exact pattern.
std::string Format(const char* name, uint32_t a, int32_t b, int32_t c)
{
    char text[96];
    // The buffer size bounds the write and keeps the text terminated; anything beyond 95
    // characters would be cut off.
    std::snprintf(text, sizeof text, "%s %u %d %d", name, a, b, c);
    return text;
}

// A root that records every input operation that reaches it, and its ticks.
class RecordingRoot : public UiBall {
public:
    // One entry per recorded call, in order of arrival. SetUp empties it after the first paint, so
    // a test sees only what it caused itself.
    std::vector<std::string> calls;
    // The answer of OnSetCursor; true asks the host to hide the cursor.
    bool hideCursor = false;
    // The answer of Tick; true tells the idle step that something changed, even when nothing was
    // painted.
    bool tickAnswer = false;
    // While true, each tick asks for further ticks, which keeps the wake-up timer wanted although
    // Tick itself may answer false.
    bool keepTicking = false;
    // Runs inside Tick, after the call is recorded and before the answer is given, so a test can
    // invalidate, post messages or quit from within an idle pass. Empty means nothing extra
    // happens.
    std::function<void(uint32_t)> onTick;

    bool OnMouseMove(uint32_t f, int32_t x, int32_t y) override { return Add("OnMouseMove", f, x, y); }
    bool OnLButtonDblClk(uint32_t f, int32_t x, int32_t y) override { return Add("OnLButtonDblClk", f, x, y); }
    bool OnLButtonDown(uint32_t f, int32_t x, int32_t y) override { return Add("OnLButtonDown", f, x, y); }
    bool OnLButtonUp(uint32_t f, int32_t x, int32_t y) override { return Add("OnLButtonUp", f, x, y); }
    bool OnMButtonDblClk(uint32_t f, int32_t x, int32_t y) override { return Add("OnMButtonDblClk", f, x, y); }
    bool OnMButtonDown(uint32_t f, int32_t x, int32_t y) override { return Add("OnMButtonDown", f, x, y); }
    bool OnMButtonUp(uint32_t f, int32_t x, int32_t y) override { return Add("OnMButtonUp", f, x, y); }
    bool OnRButtonDblClk(uint32_t f, int32_t x, int32_t y) override { return Add("OnRButtonDblClk", f, x, y); }
    bool OnRButtonDown(uint32_t f, int32_t x, int32_t y) override { return Add("OnRButtonDown", f, x, y); }
    bool OnRButtonUp(uint32_t f, int32_t x, int32_t y) override { return Add("OnRButtonUp", f, x, y); }
    // The last parameter is cast because Format prints it as signed: key data with the top bit
    // set, such as 0xC01C0001, is recorded as -1071906815. The two key operations below do the
    // same.
    bool OnChar(uint32_t c, uint32_t r, uint32_t d) override { return Add("OnChar", c, r, static_cast<int32_t>(d)); }
    bool OnKeyDown(uint32_t k, uint32_t r, uint32_t d) override { return Add("OnKeyDown", k, r, static_cast<int32_t>(d)); }
    bool OnKeyUp(uint32_t k, uint32_t r, uint32_t d) override { return Add("OnKeyUp", k, r, static_cast<int32_t>(d)); }
    // There are no flags to record here, so a 0 takes their place. Unlike the other input
    // operations it does not pass on the answer of Add, but lets the test choose it.
    bool OnSetCursor(int32_t x, int32_t y) override
    {
        Add("OnSetCursor", 0, x, y);
        return hideCursor;
    }
    // Records only the pass count and ignores the second parameter. The answer is read last, so a
    // change that onTick makes to tickAnswer counts for the same tick.
    bool Tick(uint32_t count, uint32_t) override
    {
        calls.push_back("Tick " + std::to_string(count));
        if (onTick)
            onTick(count);
        if (keepTicking)
            UiTickDemand::Keep();
        return tickAnswer;
    }

private:
    // Answers true for every input operation. The message table below still expects Send to return
    // false for these, so the root's answer must not leak into the result of Send.
    bool Add(const char* name, uint32_t a, int32_t b, int32_t c)
    {
        calls.push_back(Format(name, a, b, c));
        return true;
    }
};

// The headless host, recording the messages it dispatches.
class RecordingHost : public UiHostHeadless {
public:
    using UiHostHeadless::UiHostHeadless;
    std::vector<uint32_t> dispatched;
    bool HandleMessage(UiBall* root, UiWindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override
    {
        // Recorded before the base class handles the message, so the entry is already there when
        // the handling calls back into the root.
        dispatched.push_back(message);
        return UiHostHeadless::HandleMessage(root, window, message, wParam, lParam);
    }
    // The areas passed to Show, in call order. The host's ResetCounters is not extended to cover
    // this list or the count below, so a test that checks them clears them first.
    std::vector<UiRect> shows;
    int presents = 0;

protected:
    // Passes the area on after recording it, so that the base class still does its own part of
    // showing.
    void Show(UiBall* root, UiWindowHandle window, const UiRect& area) override
    {
        shows.push_back(area);
        UiHostHeadless::Show(root, window, area);
    }
    // Only counts; unlike Show it does not call the base class.
    void Present(UiBall*, UiWindowHandle) override { ++presents; }
};

// Gives every test a host with an attached root that has nothing left to paint, zeroed counters
// and an empty call list. A test therefore starts from a quiet state, and whatever it then finds
// dirty, painted or recorded comes from its own steps.
class HostFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and the test framework then skips the test body
        // instead of running it on a half-built tree.
        ASSERT_TRUE(root.Create(1, 0, 0, 10, 10, 0, true, nullptr));
        ASSERT_TRUE(host.AttachRoot(&root));
        host.Paint();   // everything drawn once
        host.ResetCounters();
        // Drops what attaching and the first paint may have recorded. This has to come last, after
        // the steps that can reach the root.
        root.calls.clear();
    }
    // Detaches while both objects are still alive. The root is declared after the host and so is
    // destroyed first; without this step the host would outlive a root it still had attached.
    void TearDown() override { host.DetachRoot(); }

    RecordingHost host{ 120, 80 };
    RecordingRoot root;
};

// Sends each message alone and compares the single recorded call as text. Mouse positions are the
// two signed 16-bit halves of lParam: the -300 row is packed as 0xFED4 and would come out as 65236
// if read unsigned. Key rows show the key, the repeat count and then the whole lParam, so
// 0x414B0003 gives 3 and 1095434243.
TEST_F(HostFixture, MessagesReachTheRootOperationWithTheirParameters)
{
    const struct {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        const char* call;   // null: nothing reaches the root
        // The expected result of Send. In these rows only WM_MOVE counts as handled, although it
        // reaches no operation of the root.
        bool handled;
    } cases[] = {
        { WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(10, 20), "OnMouseMove 1 10 20", false },
        { WM_MOUSEMOVE, 0, MakeLParam(-5, -300), "OnMouseMove 0 -5 -300", false },   // signed halves
        { WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakeLParam(3, 4), "OnLButtonDown 5 3 4", false },
        { WM_LBUTTONUP, MK_CONTROL, MakeLParam(3, 4), "OnLButtonUp 8 3 4", false },
        { WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(7, 8), "OnLButtonDblClk 1 7 8", false },
        { WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(1, 2), "OnRButtonDown 2 1 2", false },
        { WM_RBUTTONUP, 0, MakeLParam(1, 2), "OnRButtonUp 0 1 2", false },
        { WM_RBUTTONDBLCLK, MK_RBUTTON, MakeLParam(1, 2), "OnRButtonDblClk 2 1 2", false },
        { WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(9, 9), "OnMButtonDown 16 9 9", false },
        { WM_MBUTTONUP, 0, MakeLParam(9, 9), "OnMButtonUp 0 9 9", false },
        { WM_MBUTTONDBLCLK, MK_MBUTTON, MakeLParam(9, 9), "OnMButtonDblClk 16 9 9", false },
        { WM_KEYDOWN, 'A', 0x001E0001, "OnKeyDown 65 1 1966081", false },
        { WM_KEYDOWN, VK_LEFT, 0x414B0003, "OnKeyDown 37 3 1095434243", false },   // repeat bits: low four
        { WM_KEYUP, VK_RETURN, static_cast<intptr_t>(0xC01C0001u), "OnKeyUp 13 1 -1071906815", false },
        { WM_CHAR, 'z', 0x002C0001, "OnChar 122 1 2883585", false },
        { WM_MOVE, 0, MakeLParam(100, 100), nullptr, true },
        { WM_USER + 5, 1, 2, nullptr, false },
        { WM_TIMER, 1, 0, nullptr, false },
    };
    for (const auto& c : cases) {
        // The trace carries the message number and wParam, which tells the rows apart when one
        // fails.
        SCOPED_TRACE(Format("message", c.message, static_cast<int32_t>(c.wParam), 0));
        root.calls.clear();
        EXPECT_EQ(host.Send(c.message, c.wParam, c.lParam), c.handled);
        if (c.call) {
            // This has to be a fatal check, since the next line reads the first entry and an empty
            // list has none.
            ASSERT_EQ(root.calls.size(), 1u);
            EXPECT_EQ(root.calls[0], c.call);
        } else {
            EXPECT_TRUE(root.calls.empty());
        }
    }
}

// WM_SETCURSOR is sent without a position, so the coordinates the root receives must come from the
// host's pointer position. The root's answer decides both the result of Send and whether the
// cursor is hidden.
TEST_F(HostFixture, SetCursorAsksTheRootAtThePointerAndHidesTheCursorWhenItSaysSo)
{
    host.SetPointerPos(33, 44);
    root.hideCursor = false;
    EXPECT_FALSE(host.Send(WM_SETCURSOR));
    EXPECT_FALSE(host.IsCursorHidden());
    root.hideCursor = true;
    EXPECT_TRUE(host.Send(WM_SETCURSOR)) << "handled: no default cursor";
    EXPECT_TRUE(host.IsCursorHidden());
    // Both messages asked the root, so the answer of the first was not remembered for the second.
    ASSERT_EQ(root.calls.size(), 2u);
    EXPECT_EQ(root.calls[1], "OnSetCursor 0 33 44");
}

// Capture is kept in two places, as the captured child in the root and as a flag in the host. When
// the system takes the capture away both must be cleared together, or later mouse input would
// still be meant for a ball that has lost it.
TEST_F(HostFixture, LosingTheCaptureReleasesTheRootsChain)
{
    UiBall child;
    // The child is a local variable, so it is marked as not owned before it is created under the
    // root.
    child.SetOwned(false);
    ASSERT_TRUE(child.Create(2, 0, 0, 5, 5, 0, true, &root));
    root.SetCapture(&child);
    EXPECT_TRUE(host.IsMouseCaptured());
    EXPECT_EQ(root.GetCaptured(), &child);
    EXPECT_FALSE(host.Send(WM_CAPTURECHANGED));
    EXPECT_EQ(root.GetCaptured(), nullptr);
    EXPECT_FALSE(host.IsMouseCaptured());
}

// One idle pass either paints or ticks. The dirty root makes pass 0 paint, so its number never
// shows up in a tick, and the first recorded tick is number 1. The result is true when the pass
// painted or when the tick answered true.
TEST_F(HostFixture, PaintingAndTickingAlternateInTheIdleStep)
{
    root.tickAnswer = true;
    root.Invalidate();
    EXPECT_TRUE(host.OnIdle(0)) << "painted";
    EXPECT_EQ(host.PaintCount(), 1);
    EXPECT_TRUE(root.calls.empty()) << "a pass that paints does not tick";
    EXPECT_TRUE(host.OnIdle(1));
    EXPECT_EQ(root.calls, std::vector<std::string>{ "Tick 1" });
    root.tickAnswer = false;
    EXPECT_FALSE(host.OnIdle(2)) << "nothing painted, nothing changed";
    EXPECT_EQ(host.PaintCount(), 1);
}

// The wake-up timer is wanted after a pass that painted, changed something, had a ball ask for
// more ticks or left an area to paint; a quiet pass stops it.
TEST_F(HostFixture, TheWakeUpTimerRunsOnlyWhileSomethingCanChange)
{
    // The rows build on each other and must stay in this order. The fifth leaves a dirty area
    // behind while its tick answers false; the sixth sets no input at all, yet the timer is wanted
    // because that area is painted then. Only the seventh is quiet again.
    const struct { const char* name; bool dirty, changes, asks, invalidates, wanted; } cases[] = {
        {"quiet", false, false, false, false, false},
        {"painted", true, false, false, false, true},
        {"a tick changed something", false, true, false, false, true},
        {"a ball asked for ticks", false, false, true, false, true},
        {"a tick invalidated without reporting it", false, false, false, true, true},
        {"the area it left is painted", false, false, false, false, true},
        {"quiet again", false, false, false, false, false},
    };
    bool invalidate = false;
    // The tick reads this flag at the time of the pass, so the handler is set once and each row
    // just switches it.
    root.onTick = [&](uint32_t) {
        if (invalidate)
            root.Invalidate();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dirty)
            root.Invalidate();
        root.tickAnswer = c.changes;
        root.keepTicking = c.asks;
        invalidate = c.invalidates;
        host.OnIdle(0);
        EXPECT_EQ(host.IsTimerWanted(), c.wanted);
    }
}

// While minimised, both ways of painting are refused: the idle pass and a direct call of Paint.
// The idle pass goes on to tick instead and returns false, because the tick reports no change.
TEST_F(HostFixture, AMinimisedWindowDoesNotPaintUntilRestored)
{
    EXPECT_FALSE(host.Send(WM_SIZE, SIZE_MINIMIZED, 0));
    EXPECT_FALSE(host.IsActive());
    root.Invalidate();
    EXPECT_FALSE(host.OnIdle(0));
    EXPECT_FALSE(host.Paint());
    EXPECT_EQ(host.PaintCount(), 0);
    EXPECT_EQ(host.ShownCount(), 0);
    // Exactly one tick is recorded, from the idle pass; the direct call of Paint does not tick.
    EXPECT_EQ(root.calls, std::vector<std::string>{ "Tick 0" }) << "the tree still ticks";

    // Restoring makes the window active again, and the next idle pass paints before it ticks.
    EXPECT_FALSE(host.Send(WM_SIZE, SIZE_RESTORED, MakeLParam(120, 80)));
    EXPECT_TRUE(host.IsActive());
    EXPECT_TRUE(host.OnIdle(1));
    EXPECT_EQ(host.PaintCount(), 1);
}

// The new width and height are packed in lParam. The maximised size, 110 by 70, differs from the
// one before it on purpose: the root staying at 100 by 60 shows that the second message was not
// applied.
TEST_F(HostFixture, SizeResizesTheRootUnlessMaximised)
{
    host.Send(WM_SIZE, SIZE_RESTORED, MakeLParam(100, 60));
    EXPECT_EQ(root.GetRect(), UiRect(0, 0, 100, 60));
    host.Send(WM_SIZE, SIZE_MAXIMIZED, MakeLParam(110, 70));
    EXPECT_EQ(root.GetRect(), UiRect(0, 0, 100, 60));
}

// Of the two dirty areas only the first meets the requested 40 by 40 square, so only that one is
// redrawn. The whole square is shown all the same, since the window asked for all of it. The other
// area must stay in the dirty list, or it would never be drawn.
TEST_F(HostFixture, PaintRedrawsOnlyDirtyAreasMeetingTheRequestButShowsAllOfIt)
{
    const UiRect inside(10, 10, 20, 20), outside(80, 50, 90, 60);
    root.Invalidate(&inside);
    root.Invalidate(&outside);
    host.RequestPaint(UiRect(0, 0, 40, 40));
    EXPECT_FALSE(host.Send(WM_PAINT));
    EXPECT_EQ(host.LastPainted(), inside);
    EXPECT_EQ(host.LastShown(), UiRect(0, 0, 40, 40));
    // Fatal, because the next line reads the first entry of the list.
    ASSERT_EQ(root.GetSurface()->DirtyList().size(), 1u);
    EXPECT_EQ(root.GetSurface()->DirtyList()[0], outside);
}

// Scattered dirty areas reach the screen each on its own (not the rectangle around them), and one
// paint presents once.
TEST_F(HostFixture, EachRedrawnAreaIsShownOnItsOwnThenPresentedOnce)
{
    // Each area is 10 by 10, so 200 pixels are shown in total. The rectangle around both, from
    // (10, 10) to (90, 60), would be 80 by 50, or 4000 pixels. LastShown and LastPainted still
    // report that surrounding rectangle, while the recorded list holds the separate areas.
    const UiRect a(10, 10, 20, 20), b(80, 50, 90, 60);
    host.shows.clear();   // the fixture's first paint
    host.presents = 0;
    root.Invalidate(&a);
    root.Invalidate(&b);
    EXPECT_TRUE(host.Paint());
    EXPECT_EQ(host.shows, (std::vector<UiRect>{ a, b }));
    EXPECT_EQ(host.presents, 1);
    EXPECT_EQ(host.ShownCount(), 2);
    EXPECT_EQ(host.ShownPixels(), 200);
    EXPECT_EQ(host.LastShown(), UiRect(10, 10, 90, 60));
    EXPECT_EQ(host.LastPainted(), UiRect(10, 10, 90, 60));
    EXPECT_FALSE(host.Paint());
    EXPECT_EQ(host.presents, 1) << "nothing redrawn, nothing presented";
}

// The last argument of Invalidate asks for painting within the call itself, so the count rises
// without an idle pass or a paint message. For a ball that belongs to no window the host's
// Invalidate returns false.
TEST_F(HostFixture, UpdateNowPaintsAtOnce)
{
    const UiRect area(5, 5, 15, 15);
    root.Invalidate(&area, true);
    EXPECT_EQ(host.PaintCount(), 1);
    EXPECT_EQ(host.LastShown(), area);
    UiBall stray;   // not in a window
    ASSERT_TRUE(stray.Create(1, 0, 0, 5, 5, 0, true, nullptr));
    EXPECT_FALSE(host.Invalidate(&stray, &area, true));
}

// The check has a memory: it compares a move with the last move by both message and position. The
// first non-client move resets idle work although the place is the same, because its message
// differs. The last row repeats that move after a timer, a key and others, and still does not
// reset, so those messages leave the remembered move alone.
TEST_F(HostFixture, OnlyChangedMouseMovesReArmIdleWork)
{
    const struct {
        const char* name;
        uint32_t message;
        intptr_t lParam;
        bool resets;
    } cases[] = {
        { "first move", WM_MOUSEMOVE, MakeLParam(1, 1), true },
        { "same place", WM_MOUSEMOVE, MakeLParam(1, 1), false },
        { "moved", WM_MOUSEMOVE, MakeLParam(2, 1), true },
        { "same place, non-client", WM_NCMOUSEMOVE, MakeLParam(2, 1), true },
        { "non-client again", WM_NCMOUSEMOVE, MakeLParam(2, 1), false },
        { "paint", WM_PAINT, 0, false },
        { "caret timer", WM_SYSTIMER, 0, false },
        { "wake-up timer", WM_TIMER, 0, true },
        { "key", WM_KEYDOWN, 1, true },
        { "posted wake-up", WM_NULL, 0, true },
        { "non-client again after others", WM_NCMOUSEMOVE, MakeLParam(2, 1), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiMessage m;
        m.message = c.message;
        m.lParam = c.lParam;
        EXPECT_EQ(host.IsIdleResetMessage(m), c.resets);
    }
}

// The steps run as follows. Pass 0 paints and pass 1 ticks, posting a move that starts the count
// again. The next tick, number 0, posts the same move, which is dispatched but does not bring
// another pass. Only the timer does that, and the third tick, again number 0, quits with 7.
TEST_F(HostFixture, RunLoopIdlesUntilARepeatedMoveAndWakesOnTheTimer)
{
    // Each tick plays the next step; the first pass paints, so the first tick is the second pass.
    int step = 0;
    size_t dispatchedAtDuplicate = 0;
    root.keepTicking = true;   // the timer runs while a ball asks for ticks
    root.Invalidate();
    root.onTick = [&](uint32_t) {
        switch (step++) {
        case 0:
            host.PostMessage(nullptr, WM_SWALLOWED, 0, 0);
            host.PostMessage(nullptr, WM_MOUSEMOVE, 0, MakeLParam(5, 5));
            break;
        case 1:
            host.PostMessage(nullptr, WM_MOUSEMOVE, 0, MakeLParam(5, 5));   // repeats: idle stays off
            // Posting only queues the move, so the present size is the index that the next
            // dispatched message will get.
            dispatchedAtDuplicate = host.dispatched.size();
            break;
        default:
            host.PostQuit(7);
            break;
        }
    };
    EXPECT_EQ(host.Run(), 7);
    EXPECT_EQ(step, 3);
    // The swallowed message was posted in the first step but must be dropped before dispatch.
    EXPECT_EQ(std::count(host.dispatched.begin(), host.dispatched.end(), WM_SWALLOWED), 0);
    // Between the repeated move and the last tick only the wake-up timer re-armed idle work.
    ASSERT_GE(host.dispatched.size(), dispatchedAtDuplicate + 2);
    EXPECT_EQ(host.dispatched[dispatchedAtDuplicate], WM_MOUSEMOVE);
    EXPECT_EQ(host.dispatched.back(), WM_TIMER);
    EXPECT_GE(host.TimerCount(), 1);
    std::vector<std::string> ticks;
    // The root also recorded the mouse moves, so the ticks are picked out by their prefix before
    // the numbers are compared.
    for (const std::string& call : root.calls)
        if (call.rfind("Tick", 0) == 0)
            ticks.push_back(call);
    EXPECT_EQ(ticks, (std::vector<std::string>{ "Tick 1", "Tick 0", "Tick 0" })) << "each re-arm counts from 0";
}

// With nothing on the tree asking for ticks the loop waits for the next message, however short
// the timer period: only the posted message brings the next pass.
TEST_F(HostFixture, AQuietTreeWaitsForAMessageWithoutTheTimer)
{
    // With a period this short, a timer left running would fire during the 20 millisecond wait
    // below and show up in the counts.
    host.SetTimerPeriod(1);
    int step = 0;
    root.onTick = [&](uint32_t) {
        // The first tick does nothing and lets the loop go quiet; the second can only come from
        // the posted message and ends the loop.
        if (step++ > 0)
            host.PostQuit(3);
    };
    // The message has to come from another thread, because this one is blocked inside Run. The
    // delay gives the loop time to finish its first pass and start waiting.
    std::thread poster([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        host.PostMessage(nullptr, WM_USER + 1, 0, 0);
    });
    EXPECT_EQ(host.Run(), 3);
    // A thread must be joined before its object is destroyed, otherwise the program is terminated.
    poster.join();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(host.TimerCount(), 0);
    EXPECT_EQ(std::count(host.dispatched.begin(), host.dispatched.end(), static_cast<uint32_t>(WM_TIMER)), 0);
}

// The message is queued before the loop starts, so Run finds it at once and ends with the exit
// code 0.
TEST_F(HostFixture, CloseRequestEndsTheLoop)
{
    host.PostMessage(nullptr, WM_CLOSE, 0, 0);
    EXPECT_EQ(host.Run(), 0);
}

// The text "213" must lead to the same image as the number 213, which is compared by size.
TEST_F(HostFixture, ImagesByDigitsComeFromTheResourcesAndByNameFromNowhere)
{
    ImageBuffer image;
    EXPECT_TRUE(host.LoadImage(image, "213"));
    EXPECT_TRUE(image.IsValid());
    EXPECT_GT(image.Width(), 0);
    ImageBuffer direct;
    EXPECT_TRUE(host.LoadImageFromResource(direct, 213));
    EXPECT_EQ(direct.Width(), image.Width());
    EXPECT_EQ(direct.Height(), image.Height());

    // One case for each way to miss: a file name, digits followed by a letter, which must not load
    // as 21, a number without an image, and empty text.
    const char* misses[] = { "buttons.tga", "21a", "99999", "" };
    for (const char* name : misses) {
        SCOPED_TRACE(name);
        ImageBuffer none;
        EXPECT_FALSE(host.LoadImage(none, name));
    }
}

// Lookups work in both directions between ball and window. An index below or beyond the table
// gives null, a null ball is refused, and so is removing a handle that was never added, here made
// from the address of the host itself.
TEST_F(HostFixture, WindowTableFindsPartners)
{
    EXPECT_EQ(host.GetWindowCount(), 1);
    EXPECT_EQ(host.GetWindowBall(0), &root);
    EXPECT_EQ(host.GetWindowHandle(0), host.Window());
    EXPECT_EQ(host.GetWindowBall(1), nullptr);
    EXPECT_EQ(host.GetWindowHandle(-1), nullptr);
    EXPECT_EQ(host.FindBall(host.Window()), &root);
    EXPECT_EQ(host.FindHwnd(&root), host.Window());
    EXPECT_FALSE(host.AddWindow(nullptr, host.Window()));
    EXPECT_FALSE(host.RemoveWindow(reinterpret_cast<UiWindowHandle>(&host)));
}

}  // namespace

}  // namespace UiHostBaseTestLocal
