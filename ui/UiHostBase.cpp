#include "ui/UiHostBase.h"

#include "platform/posix/TickClock.h"
#include "platform/winapi.h"
#include "resources/ResourceTable.h"
#include "ui/ImageBuffer.h"
#include "ui/Surface.h"
#include "ui/TgaReader.h"
#include "ui/UiBall.h"
#include "ui/UiTickDemand.h"

// A width or height of 0 or less becomes 1. The host registers itself before the derived
// constructor has run, so until then calls through Current reach only this class's versions.
UiHostBase::UiHostBase(uint32_t flags, int32_t width, int32_t height, int32_t depth)
    : m_width(width > 0 ? width : 1),
      m_height(height > 0 ? height : 1),
      m_depth((depth == 8 || depth == 15 || depth == 16 || depth == 32) ? depth : 24),
      m_headless((flags & FLAG_HEADLESS) != 0)
{
    UiHost::SetCurrent(this);
}

// The table holds plain pointers, so clearing it destroys neither roots nor windows.
UiHostBase::~UiHostBase()
{
    m_windows.clear();
}

// Null is refused for both, so looking up a null root or window finds nothing. Duplicates are not
// checked; the lookups and RemoveWindow take the first match.
bool UiHostBase::AddWindow(UiBall* root, UiWindowHandle window)
{
    if (!root || !window)
        return false;
    m_windows.push_back(WindowEntry{ root, window });
    return true;
}

bool UiHostBase::RemoveWindow(UiWindowHandle window)
{
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].window == window) {
            m_windows.erase(m_windows.begin() + static_cast<ptrdiff_t>(i));
            return true;
        }
    return false;
}

UiBall* UiHostBase::GetWindowBall(int32_t n) const
{
    return n >= 0 && n < GetWindowCount() ? m_windows[static_cast<size_t>(n)].root : nullptr;
}

UiWindowHandle UiHostBase::GetWindowHandle(int32_t n) const
{
    return n >= 0 && n < GetWindowCount() ? m_windows[static_cast<size_t>(n)].window : nullptr;
}

UiBall* UiHostBase::FindBall(UiWindowHandle window) const
{
    for (const WindowEntry& entry : m_windows)
        if (entry.window == window)
            return entry.root;
    return nullptr;
}

UiWindowHandle UiHostBase::FindHwnd(UiBall* root) const
{
    for (const WindowEntry& entry : m_windows)
        if (entry.root == root)
            return entry.window;
    return nullptr;
}

// True means that a paint was carried out for the root's window, even if nothing there was dirty.
bool UiHostBase::Invalidate(UiBall* ball, const UiRect* rect, bool updateNow)
{
    // The root has already listed the area on its surface; the idle pass repaints it.
    if (!updateNow || !ball)
        return false;
    UiBall* root = ball->FindRoot();
    UiWindowHandle window = FindHwnd(root);
    if (!window)
        return false;
    Paint(TickClock::NowMs(), root, window, rect);
    return true;
}

bool UiHostBase::GetPointerPos(UiBall* ball, int32_t& x, int32_t& y)
{
    if (!ball)
        return false;
    UiWindowHandle window = FindHwnd(ball->FindRoot());
    return window && QueryPointer(window, x, y);
}

void UiHostBase::CaptureMouse(UiBall* ball, bool on)
{
    if (!ball)
        return;
    UiWindowHandle window = FindHwnd(ball->FindRoot());
    if (!window)
        return;
    // Capture is released only if this window holds it, so a late release does not take it from
    // another window.
    if (on)
        SetMouseCapture(window, true);
    else if (HasMouseCapture(window))
        SetMouseCapture(window, false);
}

bool UiHostBase::CreateFont(Font* font, const char* face, int32_t size, uint32_t style, double angle, bool smoothed)
{
    return m_text.CreateFont(font, face, size, style, angle, smoothed);
}

void UiHostBase::DeleteFont(Font* font)
{
    m_text.DeleteFont(font);
}

void UiHostBase::DrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                          uint32_t flags, UiColor color, const Font* font, int32_t opacity)
{
    m_text.DrawText(x, y, canvas, text, rect, flags, color, font, opacity);
}

void UiHostBase::DrawTextShadow(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                                uint32_t flags, UiColor color, const Font* font, int32_t opacity, int32_t shadowX,
                                int32_t shadowY, int32_t shadowOpacity)
{
    m_text.DrawTextShadow(x, y, canvas, text, rect, flags, color, font, opacity, shadowX, shadowY, shadowOpacity);
}

UiTextSize UiHostBase::MeasureText(const char* text, const UiRect& rect, uint32_t flags, const Font* font)
{
    return m_text.MeasureText(text, rect, flags, font);
}

bool UiHostBase::LoadImageFromResource(ImageBuffer& image, int32_t number)
{
    return ReadResourceImage(image, number);
}

bool UiHostBase::ReadResourceImage(ImageBuffer& image, int32_t number)
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!FindRawResource(number, data, size) || !data || size == 0)
        return false;
    // Freed only once the resource is found, so a missing number leaves the caller's picture as it
    // was.
    image.Free();
    ReadTgaMemory(&image, data, size);   // a picture that does not decode leaves the image empty
    return true;
}

// Messages in the first switch are dealt with even when no root is known; those in the second need
// one. Most widget input answers false although it was delivered, so DefaultMessage sees it as
// well.
bool UiHostBase::HandleMessage(UiBall* root, UiWindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam)
{
    if (!root)
        root = FindBall(window);
    if (!window)
        window = FindHwnd(root);
    const int32_t x = LParamX(lParam), y = LParamY(lParam);
    const uint32_t flags = static_cast<uint32_t>(wParam);
    switch (message) {
    case WM_MOVE:
        return true;
    case WM_SIZE:
        // Clearing m_active makes Paint refuse, so dirty areas stay listed until a later size
        // message sets it again.
        if (wParam == SIZE_MINIMIZED) {
            InvalidateWindow(window);
            m_active = false;
        } else {
            m_active = true;
            // The low 16 bits are the width and the next 16 the height: 0x01E00280 resizes the
            // root to 640 by 480. A maximise only makes the host active again.
            if (wParam != SIZE_MAXIMIZED && root)
                root->Resize(static_cast<int32_t>(lParam & 0xFFFF), static_cast<int32_t>((lParam >> 16) & 0xFFFF));
        }
        return false;
    case WM_PAINT: {
        UiRect area;
        if (BeginPaint(window, area))
            Paint(TickClock::NowMs(), root, window, &area);
        return false;
    }
    case WM_SETCURSOR: {
        int32_t px = 0, py = 0;
        if (root && QueryPointer(window, px, py) && root->OnSetCursor(px, py)) {
            SetCursorHidden(window, true);
            // Answering true keeps DefaultMessage from showing the cursor again straight after it
            // was hidden.
            return true;
        }
        return false;
    }
    default:
        break;
    }
    if (!root)
        return false;
    const uint32_t keyData = static_cast<uint32_t>(lParam);
    switch (message) {
    case WM_KEYDOWN:
        root->OnKeyDown(flags, keyData & 15, keyData);
        break;
    case WM_KEYUP:
        root->OnKeyUp(flags, keyData & 15, keyData);
        break;
    case WM_CHAR:
        root->OnChar(flags, keyData & 15, keyData);
        break;
    case WM_MOUSEMOVE:
        root->OnMouseMove(flags, x, y);
        break;
    case WM_LBUTTONDOWN:
        root->OnLButtonDown(flags, x, y);
        break;
    case WM_LBUTTONUP:
        root->OnLButtonUp(flags, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        root->OnLButtonDblClk(flags, x, y);
        break;
    case WM_RBUTTONDOWN:
        root->OnRButtonDown(flags, x, y);
        break;
    case WM_RBUTTONUP:
        root->OnRButtonUp(flags, x, y);
        break;
    case WM_RBUTTONDBLCLK:
        root->OnRButtonDblClk(flags, x, y);
        break;
    case WM_MBUTTONDOWN:
        root->OnMButtonDown(flags, x, y);
        break;
    case WM_MBUTTONUP:
        root->OnMButtonUp(flags, x, y);
        break;
    case WM_MBUTTONDBLCLK:
        root->OnMButtonDblClk(flags, x, y);
        break;
    case WM_CAPTURECHANGED:
        root->ReleaseCapture();
        break;
    default:
        break;
    }
    return false;
}

// With a rectangle, that area is shown even if nothing in it was dirty, because the platform may
// have lost those pixels; the result still tells only whether something was redrawn.
bool UiHostBase::Paint(uint32_t, UiBall* root, UiWindowHandle window, const UiRect* rect)
{
    if (!m_active || !root || !root->GetSurface())
        return false;
    UiRect redrawn;
    // This scratch list belongs to the host, not to the call, so neither the redraw nor Show may
    // lead back into Paint while it is in use.
    m_redrawnParts.clear();
    const bool painted = root->RedrawDirty(rect, redrawn, &m_redrawnParts);
    if (painted) {
        ++m_paintCount;
        // Counts the rectangle around all parts, unlike m_shownPixels. Two 10 by 10 parts in
        // opposite corners of a 100 by 100 root add 10000 here and 200 there.
        m_paintedPixels += static_cast<int64_t>(redrawn.Width()) * redrawn.Height();
        m_lastPainted = redrawn;
    }
    // Each redrawn rectangle goes to the screen on its own, so that scattered small changes (a
    // page of meters) move only their own pixels, not the rectangle around them.
    const UiRect whole(0, 0, root->Width(), root->Height());
    bool shown = false;
    // Takes the area by value because Intersect clips it to the root; an area wholly outside is
    // neither counted nor shown.
    auto show = [&](UiRect area) {
        if (!area.Intersect(whole))
            return;
        ++m_shownCount;
        m_shownPixels += static_cast<int64_t>(area.Width()) * area.Height();
        // The first area replaces the union left by the previous paint, and later ones extend it.
        if (shown)
            m_lastShown.Union(area);
        else
            m_lastShown = area;
        shown = true;
        Show(root, window, area);
    };
    if (rect)
        show(*rect);
    else if (painted)
        for (const UiRect& part : m_redrawnParts)
            show(part);
    if (shown)
        Present(root, window);
    return painted;
}

// A painted window is not ticked in the same pass. It sets more, so Run comes round again and the
// tick follows once nothing is left to paint.
bool UiHostBase::OnIdle(uint32_t idleCount)
{
    const uint32_t now = TickClock::NowMs();
    bool more = false;
    bool demand = false;
    for (size_t i = 0; i < m_windows.size(); ++i) {   // re-read: a tick may change the table
        // A copy, because a tick that adds or removes windows may move the table's storage.
        const WindowEntry entry = m_windows[i];
        if (Paint(now, entry.root, entry.window, nullptr)) {
            more = true;
        } else {
            // The answer is dropped on purpose: only what the call after the tick returns counts
            // as this window's demand.
            UiTickDemand::Take();
            if (entry.root->Tick(idleCount, now))
                more = true;
            // Take stands first so that it runs for each ticked window; with the operands swapped,
            // || would skip it once demand is set.
            demand = UiTickDemand::Take() || demand;
            // A tick may invalidate without reporting a change; only a later pass paints it.
            demand = demand || (m_active && HasDirtyArea(*entry.root));
        }
    }
    // Demand alone keeps the timer wanted but does not keep Run looping. A ball that asks for
    // ticks without changing anything gives a false result with m_timerWanted set.
    m_timerWanted = more || demand;
    return more;
}

bool UiHostBase::HasDirtyArea(const UiBall& root)
{
    const Surface* surface = root.GetSurface();
    return surface && !surface->DirtyList().empty();
}

// Paint and timer messages do not re-arm idle work, nor does a mouse move that repeats the last
// one's kind and position. The call updates that memory, so ask once per message: a second call
// for the same move answers false.
bool UiHostBase::IsIdleResetMessage(const UiMessage& message)
{
    switch (message.message) {
    case WM_PAINT:
    case WM_SYSTIMER:
        return false;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (message.message == m_lastMouseMessage && message.lParam == m_lastMouseParam)
            return false;
        m_lastMouseMessage = message.message;
        m_lastMouseParam = message.lParam;
        return true;
    default:
        return true;
    }
}

// Only the quit message writes exitCode. The root is passed as null, so HandleMessage looks it up
// from the window.
bool UiHostBase::PumpMessage(UiMessage& taken, int32_t& exitCode)
{
    GetMessage(taken);
    if (taken.message == WM_QUIT) {
        exitCode = static_cast<int32_t>(taken.wParam);
        return false;
    }
    if (taken.message == WM_SWALLOWED)
        return true;
    if (!HandleMessage(nullptr, taken.window, taken.message, taken.wParam, taken.lParam))
        DefaultMessage(taken);
    return true;
}

// The first idle pass comes before any message is taken, with idleCount 0. When OnIdle reports no
// more work, idle stays false until a message re-arms it, and the count restarts from 0.
int32_t UiHostBase::Run()
{
    uint32_t idleCount = 0;
    bool idle = true;
    for (;;) {
        while (idle && !PeekMessage()) {
            if (!OnIdle(idleCount))
                idle = false;
            ++idleCount;
        }
        // Takes a message before peeking, so with an empty queue and no idle work left the thread
        // waits inside GetMessage instead of spinning.
        do {
            UiMessage message;
            int32_t exitCode = 0;
            if (!PumpMessage(message, exitCode))
                return exitCode;
            // The sent test comes first, so a message handed straight to the window does not touch
            // the remembered mouse move either.
            if (!message.sent && IsIdleResetMessage(message)) {
                idleCount = 0;
                idle = true;
            }
        } while (PeekMessage());
    }
}

// The code survives the trip through wParam: -1 is widened here and narrowed back to -1 in
// PumpMessage.
void UiHostBase::PostQuit(int32_t exitCode)
{
    PostMessage(nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0);
}

// WM_NULL has no handler and no root, so its one effect is that IsIdleResetMessage accepts it and
// Run starts idle passes again.
void UiHostBase::Wake()
{
    PostMessage(nullptr, WM_NULL, 0, 0);
}

void UiHostBase::ResetCounters()
{
    m_paintCount = 0;
    m_paintedPixels = 0;
    m_lastPainted = UiRect();
    m_shownCount = 0;
    m_shownPixels = 0;
    m_lastShown = UiRect();
}

// Asks for the root's whole client area; a platform that knows the damaged part can override this
// with a smaller rectangle.
bool UiHostBase::BeginPaint(UiWindowHandle window, UiRect& rect)
{
    UiBall* root = FindBall(window);
    if (!root)
        return false;
    rect = root->GetClientRect();
    return true;
}

// With these two left empty, painting ends at the root's surface, yet Paint still counts the areas
// as shown.
void UiHostBase::Show(UiBall*, UiWindowHandle, const UiRect&) {}

void UiHostBase::Present(UiBall*, UiWindowHandle) {}

bool UiHostBase::QueryPointer(UiWindowHandle, int32_t&, int32_t&)
{
    return false;
}

void UiHostBase::SetMouseCapture(UiWindowHandle, bool) {}

bool UiHostBase::HasMouseCapture(UiWindowHandle)
{
    return false;
}

void UiHostBase::SetCursorHidden(UiWindowHandle, bool) {}

void UiHostBase::InvalidateWindow(UiWindowHandle) {}

bool UiHostBase::MinimizeWindow(UiWindowHandle)
{
    return false;
}

bool UiHostBase::ActivateWindow(UiWindowHandle)
{
    return false;
}

bool UiHostBase::IsWindowActive(UiWindowHandle)
{
    return false;
}

// Leaves x and y untouched, so a caller must check the result before using them.
bool UiHostBase::GetWindowPosition(UiWindowHandle, int32_t&, int32_t&)
{
    return false;
}

bool UiHostBase::MoveWindow(UiWindowHandle, int32_t, int32_t)
{
    return false;
}

bool UiHostBase::BeginWindowDrag(UiWindowHandle)
{
    return false;
}

// A close request only queues the quit message; Run ends when it takes that message. WM_SETCURSOR
// arrives here when no root wanted the cursor hidden, so it is shown again.
void UiHostBase::DefaultMessage(const UiMessage& message)
{
    if (message.message == WM_CLOSE)
        PostQuit(0);
    else if (message.message == WM_SETCURSOR)
        SetCursorHidden(message.window, false);
}
