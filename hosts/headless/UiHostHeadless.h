#pragma once
#include "ui/UiHostBase.h"
#include "ui/ImageView.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

class UiBall;

// The host with no window, for tests and screenshots: the same message handling, painting, idle
// step and run loop as the window host, fed by messages that tests post or hand to HandleMessage.
// One root is attached as its window; painted areas are copied into a 24-bit screen buffer (blue,
// green, red, like the window's frame) that tests read or save. While the queue is empty the wait
// ends with a WM_TIMER every timer period while the tree wants ticks, as the window host's
// wake-up timer does.
class UiHostHeadless : public UiHostBase {
public:
    UiHostHeadless(int32_t width, int32_t height);
    ~UiHostHeadless() override;

    // Sizes the root to the screen, gives it a 24-bit surface stored blue first (all dirty) and
    // registers it as the window.
    bool AttachRoot(UiBall* root);
    void DetachRoot();
    UiBall* Root() const { return m_root; }
    UiWindowHandle Window() { return &m_windowTag; }

    using UiHostBase::Paint;
    // Paint of the attached root.
    bool Paint(const UiRect* rect = nullptr);
    // Handles a message for the attached root's window.
    bool Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    void PostMessage(UiWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // 0 stops the timer (an empty queue then waits for a posted message).
    void SetTimerPeriod(uint32_t ms);
    int32_t TimerCount() const { return m_timerCount; }   // WM_TIMER messages taken

    // The next WM_PAINT asks for this area (else the whole window).
    void RequestPaint(const UiRect& rect);
    void SetPointerPos(int32_t x, int32_t y);
    bool IsMouseCaptured() const { return m_captured; }
    bool IsCursorHidden() const { return m_cursorHidden; }
    int32_t Width() const { return SurfaceWidth(); }
    int32_t Height() const { return SurfaceHeight(); }
    const ImageView& Screen() const { return m_screen; }
    bool SavePng(const std::string& path) const;

    // An in-memory clipboard and keyboard state that tests set.
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const char* text) override;
    void ClearClipboard() { m_clipboard.reset(); }
    bool IsCapsLockOn() override { return m_capsLock; }
    bool IsControlDown() override { return m_controlDown; }
    void SetKeyState(bool capsLock, bool controlDown);

    // The window operations on the attached root's window, recorded for tests.
    bool MinimizeWindow(UiWindowHandle window) override;
    bool ActivateWindow(UiWindowHandle window) override;
    bool IsWindowActive(UiWindowHandle window) override;
    bool GetWindowPosition(UiWindowHandle window, int32_t& x, int32_t& y) override;
    bool MoveWindow(UiWindowHandle window, int32_t x, int32_t y) override;
    bool BeginWindowDrag(UiWindowHandle window) override;
    void SetWindowActive(bool active) { m_windowActive = active; }
    int32_t MinimizeCount() const { return m_minimizeCount; }
    int32_t DragCount() const { return m_dragCount; }

protected:
    bool PeekMessage() override;
    void GetMessage(UiMessage& out) override;
    bool BeginPaint(UiWindowHandle window, UiRect& rect) override;
    void Show(UiBall* root, UiWindowHandle window, const UiRect& area) override;
    bool QueryPointer(UiWindowHandle window, int32_t& x, int32_t& y) override;
    void SetMouseCapture(UiWindowHandle window, bool on) override;
    bool HasMouseCapture(UiWindowHandle window) override;
    void SetCursorHidden(UiWindowHandle window, bool hidden) override;

private:
    UiBall* m_root = nullptr;   // not owned
    char m_windowTag = 0;       // its address is the window handle
    ImageView m_screen;         // what a window would show
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    bool m_captured = false;
    bool m_cursorHidden = false;
    UiRect m_updateRect;        // asked for by RequestPaint; empty = the whole window
    int32_t m_timerCount = 0;
    std::optional<std::string> m_clipboard;   // empty: no text on the clipboard
    bool m_capsLock = false;
    bool m_controlDown = false;

    int32_t m_windowX = 0;
    int32_t m_windowY = 0;
    bool m_windowActive = true;
    int32_t m_minimizeCount = 0;
    int32_t m_dragCount = 0;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<UiMessage> m_queue;   // guarded by m_queueMutex
    uint32_t m_timerPeriod = 50;     // guarded by m_queueMutex
};
