#pragma once
#include "hosts/sdl/SdlDisplayWait.h"
#include "hosts/sdl/SdlWindowPut.h"
#include "platform/ScreenInfo.h"
#include "ui/UiHostBase.h"
#include "ui/UiRect.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class UiBall;

// The window host on SDL2. Each top-level window shows its root ball through a streaming texture
// in a native 32-bit format; the host keeps one 24-bit frame (blue, green, red) into which painted
// areas of the root's surface are copied, and only those areas are converted into the texture and,
// once per pass of the loop, put on the screen (the whole window only when the picture is scaled).
// SDL events become the window messages of platform/winapi.h (virtual-key codes with their key
// data, WM_CHAR from text input, mouse messages with MK_ flags, double clicks from the click
// count). A WM_TIMER every 50 ms and messages posted from other threads wake the run loop. On X11
// the host pumps SDL's events only when the display may have sent something, and at least every
// BUSY_PUMP_MS (SDL does timed work of its own in the pump), and waits on the display connection
// itself. UI thread only, except PostMessage and Wake.
class UiHostSdl : public UiHostBase {
public:
    // Width or height <= 0 takes the screen's. Flag bit 0 makes a host without windows.
    UiHostSdl(uint32_t flags, int32_t width, int32_t height, int32_t depth);
    ~UiHostSdl() override;

    bool IsReady() const { return m_ready; }

    // A top-level window of the given client size showing `root`, registered in the window table;
    // null when it cannot be made. The root is sized to the window and given a 24-bit surface.
    UiWindowHandle CreateWindow(UiBall* root, const char* title, int32_t width, int32_t height);
    void DestroyWindow(UiWindowHandle window);

    // Window styles of CreateWindow at a position.
    enum : uint32_t {
        WINDOW_BORDERLESS = 1,   // no system caption and border: the root draws its own
        WINDOW_TOPMOST = 2,      // kept above the other windows
    };
    static constexpr int32_t WINDOW_CENTERED = INT32_MIN;   // as x or y: centred on the primary screen
    UiWindowHandle CreateWindow(UiBall* root, const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                                uint32_t style);
    bool MinimizeWindow(UiWindowHandle window) override;
    bool ActivateWindow(UiWindowHandle window) override;
    bool IsWindowActive(UiWindowHandle window) override;
    bool GetWindowPosition(UiWindowHandle window, int32_t& x, int32_t& y) override;
    bool MoveWindow(UiWindowHandle window, int32_t x, int32_t y) override;
    bool BeginWindowDrag(UiWindowHandle window) override;

    // The screens, before the host is made; false, with the reason, when there is no display (SDL's
    // offscreen and dummy drivers show no window, so they count as none). The video system stays
    // started for the host that follows (whose destruction ends it): ReleaseScreen when none follows.
    static bool QueryScreen(ScreenInfo& screen, std::string* reason = nullptr);
    static void ReleaseScreen();
    // A modal box with the warning symbol and an OK button; usable before any host exists. False
    // when it could not be shown.
    static bool ShowWarningBox(const char* title, const char* text);

    // Any thread.
    void PostMessage(UiWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // The system clipboard (text only) and the keyboard's Caps Lock and Control state.
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const char* text) override;
    bool IsCapsLockOn() override;
    bool IsControlDown() override;

    // What went to the textures since the start (pixels converted and rectangles updated).
    int64_t UploadedPixels() const { return m_uploadedPixels; }
    int32_t UploadedRects() const { return m_uploadedRects; }
    // How often SDL's events were pumped since the start.
    int64_t Pumps() const { return m_pumps; }
    // What the host told the display that waits for its answer, since the start: pictures presented
    // and changes of the mouse capture. Both wait until the messages taken so far are handled.
    int64_t Presents() const { return m_presents; }
    // Pixels the presents put on the screen since the start.
    int64_t PresentedPixels() const { return m_presentedPixels; }
    int64_t CaptureChanges() const { return m_captureChanges; }

    static constexpr uint32_t TIMER_PERIOD_MS = 50;
    // The loop pumps at least this often: before a wait when the last pump is as old, and also
    // through a stretch so busy that it never waits.
    static constexpr uint32_t BUSY_PUMP_MS = 2 * TIMER_PERIOD_MS;

    // The key data of a key message: repeat count 1, scan code, extended bit, previous state and
    // transition bits. Exposed for tests.
    static uint32_t KeyData(int scancode, bool repeat, bool up);
    // The virtual-key code of an SDL key (0 when it has none).
    static uint32_t VirtualKey(int keycode, int scancode);

protected:
    // Watches `fd` in place of the display connection: for tests, whose display is none.
    bool WatchDescriptor(int fd) { return m_displayWait.WatchDescriptor(fd); }
    bool PeekMessage() override;
    void GetMessage(UiMessage& out) override;
    bool BeginPaint(UiWindowHandle window, UiRect& rect) override;
    void Show(UiBall* root, UiWindowHandle window, const UiRect& area) override;
    void Present(UiBall* root, UiWindowHandle window) override;
    bool QueryPointer(UiWindowHandle window, int32_t& x, int32_t& y) override;
    void SetMouseCapture(UiWindowHandle window, bool on) override;
    bool HasMouseCapture(UiWindowHandle window) override;
    void SetCursorHidden(UiWindowHandle window, bool hidden) override;

private:
    struct SdlWindow {
        void* window = nullptr;     // SDL_Window
        void* renderer = nullptr;   // SDL_Renderer
        void* texture = nullptr;    // SDL_Texture
        uint32_t format = 0;        // the texture's pixel format
        int32_t width = 0, height = 0;
        // Unscaled presents straight onto the X11 window (none elsewhere, or in another format).
        std::unique_ptr<SdlWindowPut> put;
    };

    void Translate(const void* event);   // an SDL_Event -> messages in m_pending
    void Queue(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool sent = false);
    uint32_t MouseFlags() const;
    SdlWindow* Find(UiWindowHandle window);
    // The picture keeps its size in a window forced to another one: it is scaled into the window
    // and the pointer is mapped back into the picture, so a click lands where it shows.
    static bool KeepPictureSize(const SdlWindow& entry);
    void PictureSize(UiWindowHandle window, int& width, int& height);
    void WindowToPicture(UiWindowHandle window, int& x, int& y);
    void PictureToWindow(UiWindowHandle window, int& x, int& y);
    void QueueTimerIfDue();
    // SDL's pump: what the display sent into SDL's queue.
    void Pump();
    // Translates what SDL's queue holds until a message is pending; pumps nothing.
    void TakeEvents();
    // Moves the dragged window to the pointer; a released button ends the drag.
    void FollowDrag();
    // What waits on the display's answer and came from the handling of messages: the capture the
    // tree holds now, and the presents. Called only when the host next goes to the display (to pump
    // or to wait), so that what a press hands on (a parameter's write) leaves first, and a click
    // whose capture ends with its release asks nothing.
    void SendDeferred();
    static constexpr int32_t DRAG_POLL_MS = 10;

    bool m_ready = false;
    std::vector<SdlWindow> m_sdlWindows;
    std::vector<uint8_t> m_frame;       // the 24-bit frame, rows top-down
    int32_t m_frameStride = 0;
    std::deque<UiMessage> m_pending;    // translated, not yet taken
    uint32_t m_eventType = 0;           // posted messages
    uint32_t m_nextTimer = 0;           // SDL ticks when the next WM_TIMER is due
    SdlDisplayWait m_displayWait;       // watching the display once the first window is made
    uint32_t m_lastPump = 0;            // SDL ticks of the last pump
    int64_t m_pumps = 0;
    uint32_t m_lastKeyData = 1;         // of the last key press: the key data of its characters
    uint32_t m_buttons = 0;             // MK_ button bits held
    UiWindowHandle m_captureWindow = nullptr;   // as the tree holds it
    bool m_displayCaptured = false;               // as the display was last told
    // A window shown but not presented yet, with the areas shown since its last present.
    struct Unpresented {
        UiWindowHandle window = nullptr;
        std::vector<UiRect> areas;
    };
    // Puts the window's shown areas on the screen: each area alone while the picture fills the
    // window unscaled, else the whole window.
    void PresentAreas(SdlWindow& entry, const std::vector<UiRect>& areas);
    Unpresented& UnpresentedOf(UiWindowHandle window);
    std::vector<Unpresented> m_unpresented;   // windows shown but not presented yet
    int64_t m_presentedPixels = 0;
    int64_t m_presents = 0;
    int64_t m_captureChanges = 0;
    bool m_cursorHidden = false;
    int32_t m_pressX = 0, m_pressY = 0;   // window point of the last left-button press
    // The caption drag: the window and where it and the pointer were when the drag began.
    UiWindowHandle m_dragWindow = nullptr;
    int32_t m_dragWindowX = 0, m_dragWindowY = 0;
    int32_t m_dragPointerX = 0, m_dragPointerY = 0;
    int64_t m_uploadedPixels = 0;
    int32_t m_uploadedRects = 0;
};
