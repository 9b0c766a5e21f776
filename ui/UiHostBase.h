#pragma once
#include "ui/TextRenderer.h"
#include "ui/UiHost.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <vector>

class UiBall;

// A top-level window as the host knows it: the platform's window object (opaque here).
using UiWindowHandle = void*;

// One window message: the toolkit's message numbers and parameters (platform/winapi.h).
struct UiMessage {
    UiWindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool sent = false;   // handed straight to the window: dispatched, but never re-arms idle work
};

// The host behaviour every platform shares: the window table, window messages turned into widget
// operations, painting of the roots' dirty areas, the idle step that paints or ticks, the run loop
// with its idle rules, the text renderer and images by resource number. A platform host adds
// where messages come from and how a painted area reaches the screen. Constructing a host makes
// it the toolkit's current host. Everything runs on the UI thread except PostMessage and Wake.
class UiHostBase : public UiHost {
public:
    enum : uint32_t { FLAG_HEADLESS = 1 };   // no screen: painting stops at the root's surface

    // Width or height <= 0 takes the screen's; a depth other than 8, 15, 16 or 32 becomes 24.
    UiHostBase(uint32_t flags, int32_t width, int32_t height, int32_t depth);
    ~UiHostBase() override;

    bool Invalidate(UiBall* ball, const UiRect* rect, bool updateNow) override;
    bool GetPointerPos(UiBall* ball, int32_t& x, int32_t& y) override;
    void CaptureMouse(UiBall* ball, bool on) override;
    bool CreateFont(Font* font, const char* face, int32_t size, uint32_t style, double angle, bool smoothed) override;
    void DeleteFont(Font* font) override;
    void DrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect, uint32_t flags,
                  UiColor color, const Font* font, int32_t opacity) override;
    void DrawTextShadow(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                        uint32_t flags, UiColor color, const Font* font, int32_t opacity, int32_t shadowX,
                        int32_t shadowY, int32_t shadowOpacity) override;
    UiTextSize MeasureText(const char* text, const UiRect& rect, uint32_t flags, const Font* font) override;
    // Decodes the program's embedded picture of that number; true when it exists (the image stays
    // empty when it cannot be decoded), false when there is none.
    bool LoadImageFromResource(ImageBuffer& image, int32_t number) override;
    // The same without a host, for the application's objects. Any thread.
    static bool ReadResourceImage(ImageBuffer& image, int32_t number);

    // One idle pass over the windows in table order: paint, and tick a window only when it had
    // nothing to paint. True when anything was painted or a tick reported a change.
    virtual bool OnIdle(uint32_t idleCount);
    // Whether the wake-up timer is to run: the last idle pass painted, changed something or had a
    // ball ask for further ticks (UiBall::KeepTicking). True until the first idle pass.
    bool IsTimerWanted() const { return m_timerWanted; }
    // A missing root is looked up from the window and a missing window from the root. True when
    // the message was handled and needs no default processing.
    virtual bool HandleMessage(UiBall* root, UiWindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam);

    // Redraws the root's dirty rectangles meeting `rect` (null: all) and shows `rect`, else each
    // redrawn rectangle, then presents once. True when anything was redrawn. Nothing while minimised.
    bool Paint(uint32_t now, UiBall* root, UiWindowHandle window, const UiRect* rect);

    // The run loop: idle passes while they report work and no message waits, then messages until
    // the queue is empty. Ends with the quit message's code.
    int32_t Run();
    // Waits for and dispatches one message; false (with the exit code) on the quit message.
    bool PumpMessage(UiMessage& taken, int32_t& exitCode);
    // Whether a message taken from the queue re-arms idle work. Remembers the last mouse move.
    bool IsIdleResetMessage(const UiMessage& message);

    // Any thread: queue a message for the UI thread (window may be null).
    virtual void PostMessage(UiWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    void PostQuit(int32_t exitCode);
    void Wake();   // any thread: end the UI thread's wait so that idle work runs

    // The window table.
    bool AddWindow(UiBall* root, UiWindowHandle window);
    bool RemoveWindow(UiWindowHandle window);
    int32_t GetWindowCount() const { return static_cast<int32_t>(m_windows.size()); }
    UiBall* GetWindowBall(int32_t n) const;
    UiWindowHandle GetWindowHandle(int32_t n) const;
    UiBall* FindBall(UiWindowHandle window) const;
    UiWindowHandle FindHwnd(UiBall* root) const;

    // Operations on a top-level window; without such a window they do nothing and answer false.
    virtual bool MinimizeWindow(UiWindowHandle window);
    virtual bool ActivateWindow(UiWindowHandle window);
    virtual bool IsWindowActive(UiWindowHandle window);
    // The top-left corner on the screen.
    virtual bool GetWindowPosition(UiWindowHandle window, int32_t& x, int32_t& y);
    virtual bool MoveWindow(UiWindowHandle window, int32_t x, int32_t y);
    // While the left button stays down the platform moves the window with the pointer, as a
    // system caption would; the pointer's moves and the release are not passed on.
    virtual bool BeginWindowDrag(UiWindowHandle window);

    bool IsHeadless() const { return m_headless; }
    bool IsActive() const { return m_active; }
    int32_t SurfaceWidth() const { return m_width; }
    int32_t SurfaceHeight() const { return m_height; }
    int32_t Depth() const { return m_depth; }
    TextRenderer& Text() { return m_text; }

    // What painting did since the last reset.
    int32_t PaintCount() const { return m_paintCount; }        // paints that redrew something
    int64_t PaintedPixels() const { return m_paintedPixels; }  // sum of the redrawn unions
    const UiRect& LastPainted() const { return m_lastPainted; }
    int32_t ShownCount() const { return m_shownCount; }        // areas handed to the screen
    int64_t ShownPixels() const { return m_shownPixels; }
    const UiRect& LastShown() const { return m_lastShown; }    // the union of the last paint's areas
    void ResetCounters();

protected:
    // True when a message waits (it is not removed).
    virtual bool PeekMessage() = 0;
    // Waits for the next message and removes it.
    virtual void GetMessage(UiMessage& out) = 0;
    // The area the platform asks to repaint; it counts as repainted afterwards. False: nothing.
    virtual bool BeginPaint(UiWindowHandle window, UiRect& rect);
    // Brings `area` of the root's surface to the window (the screen hosts copy it into their
    // 24-bit frame and transfer it); Present then puts what one paint brought on the screen.
    virtual void Show(UiBall* root, UiWindowHandle window, const UiRect& area);
    virtual void Present(UiBall* root, UiWindowHandle window);
    virtual bool QueryPointer(UiWindowHandle window, int32_t& x, int32_t& y);
    virtual void SetMouseCapture(UiWindowHandle window, bool on);
    virtual bool HasMouseCapture(UiWindowHandle window);
    virtual void SetCursorHidden(UiWindowHandle window, bool hidden);
    // The whole window is to be repainted by the platform (after a restore).
    virtual void InvalidateWindow(UiWindowHandle window);
    // What the platform does with a message nobody handled (a close request quits).
    virtual void DefaultMessage(const UiMessage& message);

private:
    struct WindowEntry {
        UiBall* root;
        UiWindowHandle window;
    };

    // Whether the root's surface lists an area still to be painted.
    static bool HasDirtyArea(const UiBall& root);

    std::vector<WindowEntry> m_windows;
    int32_t m_width;
    int32_t m_height;
    int32_t m_depth;
    TextRenderer m_text;            // the text scratch
    uint32_t m_lastMouseMessage = 0;
    intptr_t m_lastMouseParam = -1;
    bool m_active = true;           // cleared while minimised
    bool m_timerWanted = true;
    bool m_headless;
    int32_t m_paintCount = 0;
    int64_t m_paintedPixels = 0;
    UiRect m_lastPainted;
    int32_t m_shownCount = 0;
    int64_t m_shownPixels = 0;
    UiRect m_lastShown;
    std::vector<UiRect> m_redrawnParts;   // scratch of Paint
};
