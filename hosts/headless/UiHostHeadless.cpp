/*
 * Stands in for a window by keeping its state in members: a message queue, a screen image,
 * pointer, capture, clipboard and position. PostMessage queues messages that GetMessage hands out
 * in order, making up a WM_TIMER when the queue stays empty for a timer period. BeginPaint
 * supplies the area to paint and Show copies the painted surface into m_screen, which SavePng
 * writes out. Window operations check the handle against the single window tag, and m_queueMutex
 * guards the queue and the timer period.
 */
#include "hosts/headless/UiHostHeadless.h"

#include "hosts/headless/PngWriter.h"
#include "platform/posix/TickClock.h"
#include "platform/winapi.h"
#include "ui/UiBall.h"

#include <chrono>

UiHostHeadless::UiHostHeadless(int32_t width, int32_t height) : UiHostBase(FLAG_HEADLESS, width, height, 24)
{
    m_screen.Create(false, SurfaceWidth(), SurfaceHeight(), true);
}

UiHostHeadless::~UiHostHeadless()
{
    DetachRoot();
}

bool UiHostHeadless::AttachRoot(UiBall* root)
{
    if (!root)
        return false;
    // Each root gets the same handle, the address of m_windowTag, so the earlier registration has
    // to go before the new one is added. On the first call this runs with no root attached.
    DetachRoot();
    m_root = root;
    AddWindow(root, Window());
    root->Resize(SurfaceWidth(), SurfaceHeight());
    return root->CreateSurface(false, true);
}

void UiHostHeadless::DetachRoot()
{
    RemoveWindow(Window());
    m_root = nullptr;
    m_captured = false;
}

bool UiHostHeadless::Paint(const UiRect* rect)
{
    return Paint(TickClock::NowMs(), m_root, Window(), rect);
}

// Goes straight to the handler and does not pass through the queue, so it overtakes messages that
// are still posted.
bool UiHostHeadless::Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return HandleMessage(nullptr, Window(), message, wParam, lParam);
}

void UiHostHeadless::PostMessage(UiWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    UiMessage m;
    // A null window means the attached root's window.
    m.window = window ? window : Window();
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m_queue.push_back(m);
    m_queueChanged.notify_one();
}

void UiHostHeadless::SetTimerPeriod(uint32_t ms)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_timerPeriod = ms;
    // Wakes a waiting GetMessage so that it looks at the period again; without this, a wait begun
    // with period 0 would last until the next posted message.
    m_queueChanged.notify_one();
}

bool UiHostHeadless::PeekMessage()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return !m_queue.empty();
}

void UiHostHeadless::GetMessage(UiMessage& out)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    // The deadline is fixed once on entry, so wake-ups that bring no message do not push the tick
    // back.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timerPeriod);
    while (m_queue.empty()) {
        // IsTimerWanted runs with m_queueMutex held, so it must not post to this host: the mutex
        // is not recursive.
        if (m_timerPeriod == 0 || !IsTimerWanted()) {
            m_queueChanged.wait(lock);
        } else if (m_queueChanged.wait_until(lock, due) == std::cv_status::timeout && m_queue.empty()) {
            out = UiMessage{};
            out.window = Window();
            out.message = WM_TIMER;
            out.wParam = 1;
            ++m_timerCount;
            return;
        }
    }
    out = m_queue.front();
    m_queue.pop_front();
}

void UiHostHeadless::RequestPaint(const UiRect& rect)
{
    m_updateRect = rect;
}

bool UiHostHeadless::BeginPaint(UiWindowHandle window, UiRect& rect)
{
    if (window != Window() || !m_root)
        return false;
    rect = m_updateRect.IsEmpty() ? m_root->GetClientRect() : m_updateRect;
    // A requested area serves one paint; the next one covers the whole client area again unless
    // RequestPaint is called anew.
    m_updateRect = UiRect();
    return true;
}

void UiHostHeadless::Show(UiBall* root, UiWindowHandle, const UiRect& area)
{
    UiRect shown = area;
    // Intersect clips shown in place. On an 800 x 600 screen, an area from 700,500 to 900,700
    // becomes 700,500 to 800,600, which keeps SubView inside the image.
    if (!root || !shown.Intersect(UiRect(0, 0, SurfaceWidth(), SurfaceHeight())))
        return;
    ImageView view = m_screen.SubView(shown);
    root->BlitSurface(shown.left, shown.top, view);
}

bool UiHostHeadless::QueryPointer(UiWindowHandle window, int32_t& x, int32_t& y)
{
    if (window != Window())
        return false;
    x = m_pointerX;
    y = m_pointerY;
    return true;
}

void UiHostHeadless::SetMouseCapture(UiWindowHandle window, bool on)
{
    if (window == Window())
        m_captured = on;
}

bool UiHostHeadless::HasMouseCapture(UiWindowHandle window)
{
    return window == Window() && m_captured;
}

void UiHostHeadless::SetCursorHidden(UiWindowHandle, bool hidden)
{
    m_cursorHidden = hidden;
}

// Sets what QueryPointer reports and posts no mouse message.
void UiHostHeadless::SetPointerPos(int32_t x, int32_t y)
{
    m_pointerX = x;
    m_pointerY = y;
}

bool UiHostHeadless::SavePng(const std::string& path) const
{
    return PngWriter::Write(path, m_screen);
}

bool UiHostHeadless::GetClipboardText(std::string& text)
{
    if (!m_clipboard)
        return false;
    text = *m_clipboard;
    return true;
}

bool UiHostHeadless::SetClipboardText(const char* text)
{
    // Null is stored as an empty text, which GetClipboardText still reports as present;
    // ClearClipboard is what makes it return false.
    m_clipboard = text ? text : "";
    return true;
}

void UiHostHeadless::SetKeyState(bool capsLock, bool controlDown)
{
    m_capsLock = capsLock;
    m_controlDown = controlDown;
}

bool UiHostHeadless::MinimizeWindow(UiWindowHandle window)
{
    if (!m_root || window != Window())
        return false;
    ++m_minimizeCount;
    return true;
}

bool UiHostHeadless::ActivateWindow(UiWindowHandle window)
{
    if (!m_root || window != Window())
        return false;
    m_windowActive = true;
    return true;
}

bool UiHostHeadless::IsWindowActive(UiWindowHandle window)
{
    // The active flag outlives DetachRoot, but without a root the window counts as inactive.
    return m_root && window == Window() && m_windowActive;
}

bool UiHostHeadless::GetWindowPosition(UiWindowHandle window, int32_t& x, int32_t& y)
{
    if (!m_root || window != Window())
        return false;
    x = m_windowX;
    y = m_windowY;
    return true;
}

bool UiHostHeadless::MoveWindow(UiWindowHandle window, int32_t x, int32_t y)
{
    if (!m_root || window != Window())
        return false;
    // Records the position alone; m_screen and the root stay as they are.
    m_windowX = x;
    m_windowY = y;
    return true;
}

bool UiHostHeadless::BeginWindowDrag(UiWindowHandle window)
{
    if (!m_root || window != Window())
        return false;
    // Counts accepted drags and leaves the window position unchanged.
    ++m_dragCount;
    return true;
}
