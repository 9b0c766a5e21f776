#include "hosts/sdl/UiHostSdl.h"

#include "hosts/sdl/SdlDisplayWait.h"
#include "platform/winapi.h"
#include "ui/UiBall.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace UiHostSdlWaitTestLocal {

namespace {

// The host's loop as the run loop drives it, on SDL's dummy video driver, with a pipe standing in
// for the display connection: writing a byte is the display sending something.
class Probe : public UiHostSdl {
public:
    Probe() : UiHostSdl(1, 64, 64, 24) {}
    using UiHostSdl::GetMessage;
    using UiHostSdl::PeekMessage;
    using UiHostSdl::WatchDescriptor;
};

class UiHostSdlWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(pipe(m_pipe), 0);
    }
    void TearDown() override
    {
        close(m_pipe[0]);
        close(m_pipe[1]);
    }
    bool Watch(Probe& host) { return host.IsReady() && host.WatchDescriptor(m_pipe[0]); }
    void DisplaySends() { ASSERT_EQ(write(m_pipe[1], "x", 1), 1); }

    int m_pipe[2] = { -1, -1 };
};

TEST_F(UiHostSdlWait, PeekPumpsOnlyWhenTheDisplayMayHaveSentSomething)
{
    enum Action { NOTHING, DISPLAY_SENDS, POSTED, BUSY_STRETCH };
    const struct {
        const char* name;
        Action action;
        int64_t pumps;
        bool message;
    } cases[] = {
        { "quiet connection, pumped just now", NOTHING, 0, false },
        { "connection readable", DISPLAY_SENDS, 1, false },
        { "posted message: taken from SDL's queue", POSTED, 0, true },
        { "no pump for longer than a busy stretch may go", BUSY_STRETCH, 1, true },   // and the timer is due
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe host;
        ASSERT_TRUE(Watch(host));
        if (c.action == DISPLAY_SENDS)
            DisplaySends();
        else if (c.action == POSTED)
            host.PostMessage(nullptr, WM_USER + 5, 7, 0);
        else if (c.action == BUSY_STRETCH)
            SDL_Delay(UiHostSdl::BUSY_PUMP_MS);
        const int64_t before = host.Pumps();
        EXPECT_EQ(host.PeekMessage(), c.message);
        EXPECT_EQ(host.Pumps() - before, c.pumps);
        if (c.action == POSTED) {
            UiMessage m;
            host.GetMessage(m);
            EXPECT_EQ(m.message, static_cast<uint32_t>(WM_USER + 5));
            EXPECT_EQ(m.wParam, 7u);
        }
        if (c.action == DISPLAY_SENDS) {
            char byte = 0;
            ASSERT_EQ(read(m_pipe[0], &byte, 1), 1);
        }
    }
}

// While nothing comes, the loop pumps only every busy stretch (SDL's timed work), not each tick;
// the timer keeps its period.
TEST_F(UiHostSdlWait, TimerKeepsItsPeriodPumpingOnlyEveryBusyStretch)
{
    Probe host;
    ASSERT_TRUE(Watch(host));
    const int64_t before = host.Pumps();
    const uint32_t start = SDL_GetTicks();
    std::vector<uint32_t> at;
    for (int i = 0; i < 5; ++i) {
        UiMessage m;
        host.GetMessage(m);
        EXPECT_EQ(m.message, static_cast<uint32_t>(WM_TIMER));
        at.push_back(SDL_GetTicks());
        EXPECT_FALSE(host.PeekMessage());   // as the run loop looks before its idle work
    }
    // Five ticks span 250 ms or more: a pump per 100 ms of it, and one more, as the first stretch
    // began when the host was made (its last pump), before `start`. A pump per tick makes five.
    const int64_t pumps = host.Pumps() - before;
    const int64_t stretches = (SDL_GetTicks() - start) / UiHostSdl::BUSY_PUMP_MS + 1;
    EXPECT_GE(pumps, 1);
    EXPECT_LE(pumps, stretches) << "pumped more often than every busy stretch";
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], UiHostSdl::TIMER_PERIOD_MS - 2) << "tick " << i;
}

// A look that found the connection quiet is trusted for a moment only: what the display sends
// after it is seen (and pumped) once that moment is over, by a look or by the wait.
TEST_F(UiHostSdlWait, WhatComesAfterAQuietLookIsSeenByTheNextLookOrTheWait)
{
    for (const bool byWait : { false, true }) {
        SCOPED_TRACE(byWait ? "the wait" : "a look");
        Probe host;
        ASSERT_TRUE(Watch(host));
        EXPECT_FALSE(host.PeekMessage());   // finds the connection quiet
        DisplaySends();
        std::this_thread::sleep_for(2 * SdlDisplayWait::QUIET_FOR);
        const int64_t before = host.Pumps();
        if (byWait) {
            UiMessage m;
            host.GetMessage(m);   // the timer's message, after the pump the readable connection makes
            EXPECT_EQ(m.message, static_cast<uint32_t>(WM_TIMER));
        } else {
            EXPECT_FALSE(host.PeekMessage());
        }
        EXPECT_GE(host.Pumps() - before, 1) << "the display's input was not looked at";
        char byte = 0;
        ASSERT_EQ(read(m_pipe[0], &byte, 1), 1);
    }
}

// With the timer stopped the loop sleeps until something comes: every message posted from another
// thread must end that sleep, whether it is posted just before the loop sleeps or while it does.
TEST_F(UiHostSdlWait, PostedMessagesWakeTheLoopWithoutTheTimer)
{
    Probe host;
    ASSERT_TRUE(Watch(host));
    host.OnIdle(0);   // no windows: nothing wants ticks
    ASSERT_FALSE(host.IsTimerWanted());
    constexpr int COUNT = 200;
    std::atomic<int> taken{ 0 };
    std::atomic<bool> done{ false };
    std::thread poster([&] {
        for (int i = 0; i < COUNT && !done; ++i) {
            if (i % 3 == 1)   // let the loop fall asleep first now and then
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            host.PostMessage(nullptr, WM_USER, static_cast<uintptr_t>(i), 0);
            while (taken.load() <= i && !done)
                std::this_thread::yield();
        }
    });
    // A lost wake-up would sleep for ever: after 5 s without a message taken the display "sends"
    // something, which ends any sleep. A slow machine only makes the whole run longer.
    std::atomic<bool> rescued{ false };
    std::thread rescue([&] {
        int seen = -1;
        for (int ms = 0; ms < 5000 && !done; ms += 5) {
            if (const int now = taken.load(); now != seen) {
                seen = now;
                ms = 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!done) {
            rescued = true;
            DisplaySends();
        }
    });
    for (int i = 0; i < COUNT; ++i) {
        UiMessage m;
        host.GetMessage(m);
        EXPECT_EQ(m.message, static_cast<uint32_t>(WM_USER));
        EXPECT_EQ(m.wParam, static_cast<uintptr_t>(i));
        taken = i + 1;
        if (rescued) {
            ADD_FAILURE() << "message " << i << " did not wake the loop";
            break;
        }
    }
    done = true;
    poster.join();
    rescue.join();
}


// A host with a window, on the dummy driver.
class WindowProbe : public UiHostSdl {
public:
    WindowProbe() : UiHostSdl(0, 320, 240, 24) {}
    using UiHostSdl::GetMessage;
    using UiHostSdl::PeekMessage;
    using UiHostSdl::HasMouseCapture;
    using UiHostSdl::WatchDescriptor;
};

// A pad that takes the capture on a press and is painted at once, as a button is; on the release,
// where a button hands its parameter to the link, it notes what the host had asked the display.
class Pad : public UiBall {
public:
    explicit Pad(WindowProbe& host) : m_host(host) {}
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override
    {
        GetParent()->SetCapture(this);
        Invalidate(nullptr, true);
        return true;
    }
    bool OnLButtonUp(uint32_t, int32_t, int32_t) override
    {
        presentsAtRelease = m_host.Presents();
        capturesAtRelease = m_host.CaptureChanges();
        ReleaseOwnCapture();
        return true;
    }
    int64_t presentsAtRelease = -1;
    int64_t capturesAtRelease = -1;

private:
    WindowProbe& m_host;
};

// What a press needs from the display (the mouse capture, the present of its picture) waits until
// the messages already taken from the display are handled: a click's release is handled before
// the display is asked anything, and a click whose capture ends with it asks for no capture at all.
// A press held on gets its capture and picture as soon as the host goes back to the display.
TEST_F(UiHostSdlWait, APressAsksTheDisplayOnlyAfterItsMessagesAreHandled)
{
    const struct {
        const char* name;
        bool watching;   // the host's own wait on the display connection, or SDL's
        bool released;
        int64_t captures;   // capture changes once the host went back to the display
    } cases[] = {
        { "click, own wait", true, true, 0 },
        { "click, SDL's wait", false, true, 0 },
        { "press held, own wait", true, false, 1 },
        { "press held, SDL's wait", false, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowProbe host;
        ASSERT_TRUE(host.IsReady());
        UiBall root;
        ASSERT_TRUE(root.Create(1, 0, 0, 64, 64, 0, true, nullptr));
        Pad pad(host);
        ASSERT_TRUE(pad.Create(2, 0, 0, 64, 64, 0, true, &root));
        pad.SetOwned(false);
        UiWindowHandle window = host.CreateWindow(&root, "press", 64, 64);
        ASSERT_NE(window, nullptr);
        if (c.watching) {
            ASSERT_TRUE(host.WatchDescriptor(m_pipe[0]));
        }
        // Every message handled, and the host back at the display (which "sends" on the pipe).
        UiMessage m;
        int32_t code = 0;
        const auto settle = [&] {
            for (int round = 0; round < 3; ++round) {
                if (c.watching)
                    DisplaySends();
                while (host.PeekMessage())
                    host.PumpMessage(m, code);
                if (c.watching) {
                    char byte = 0;
                    ASSERT_EQ(read(m_pipe[0], &byte, 1), 1);
                }
            }
        };
        settle();
        const int64_t presents = host.Presents();
        const int64_t captures = host.CaptureChanges();

        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = e.button.y = 10;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        if (c.released) {
            e.type = SDL_MOUSEBUTTONUP;
            e.button.state = SDL_RELEASED;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        // The timer's messages may come first.
        do
            ASSERT_TRUE(host.PumpMessage(m, code));
        while (m.message != WM_LBUTTONDOWN && m.message != WM_LBUTTONUP);
        ASSERT_EQ(m.message, static_cast<uint32_t>(WM_LBUTTONDOWN));
        EXPECT_TRUE(host.HasMouseCapture(window));
        EXPECT_EQ(host.Presents(), presents) << "presented while the press's messages were handled";
        EXPECT_EQ(host.CaptureChanges(), captures) << "captured while the press's messages were handled";
        if (c.released) {
            do
                ASSERT_TRUE(host.PumpMessage(m, code));
            while (m.message == WM_TIMER);
            ASSERT_EQ(m.message, static_cast<uint32_t>(WM_LBUTTONUP));
            EXPECT_EQ(pad.presentsAtRelease, presents);
            EXPECT_EQ(pad.capturesAtRelease, captures);
            EXPECT_FALSE(host.HasMouseCapture(window));
        }
        // Back to the display: the picture goes, and the capture the tree holds now.
        settle();
        EXPECT_GE(host.Presents(), presents + 1);
        EXPECT_EQ(host.CaptureChanges(), captures + c.captures);
        pad.Detach();
        host.DestroyWindow(window);
    }
}

}  // namespace

}  // namespace UiHostSdlWaitTestLocal
