#include "hosts/sdl/UiHostSdl.h"

#include "platform/posix/SysLog.h"
#include "hosts/sdl/SdlGlobalPointer.h"
#include "platform/text/TextRasterizer.h"
#include "platform/winapi.h"
#include "ui/ImageView.h"
#include "ui/UiBall.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// One key of the PC keyboard: its virtual-key code and its set-1 scan code.
struct KeyInfo {
    uint16_t vk;
    uint8_t scan;
    bool extended;
};

// By SDL scan code (the USB usage of the key); a US layout.
KeyInfo KeyOfScancode(int sc)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const uint8_t letters[26] = { 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                             0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C };
        return { static_cast<uint16_t>('A' + sc - SDL_SCANCODE_A), letters[sc - SDL_SCANCODE_A], false };
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        const int n = sc - SDL_SCANCODE_1;   // 1..9, then 0
        return { static_cast<uint16_t>(n == 9 ? '0' : '1' + n), static_cast<uint8_t>(0x02 + n), false };
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return { static_cast<uint16_t>(VK_F1 + sc - SDL_SCANCODE_F1), static_cast<uint8_t>(0x3B + sc - SDL_SCANCODE_F1), false };
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        static const uint8_t pad[9] = { 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49 };
        return { static_cast<uint16_t>(VK_NUMPAD0 + 1 + sc - SDL_SCANCODE_KP_1), pad[sc - SDL_SCANCODE_KP_1], false };
    }
    switch (sc) {
    case SDL_SCANCODE_RETURN: return { VK_RETURN, 0x1C, false };
    case SDL_SCANCODE_ESCAPE: return { VK_ESCAPE, 0x01, false };
    case SDL_SCANCODE_BACKSPACE: return { VK_BACK, 0x0E, false };
    case SDL_SCANCODE_TAB: return { VK_TAB, 0x0F, false };
    case SDL_SCANCODE_SPACE: return { VK_SPACE, 0x39, false };
    case SDL_SCANCODE_MINUS: return { VK_OEM_MINUS, 0x0C, false };
    case SDL_SCANCODE_EQUALS: return { VK_OEM_PLUS, 0x0D, false };
    case SDL_SCANCODE_LEFTBRACKET: return { VK_OEM_4, 0x1A, false };
    case SDL_SCANCODE_RIGHTBRACKET: return { VK_OEM_6, 0x1B, false };
    case SDL_SCANCODE_BACKSLASH: return { VK_OEM_5, 0x2B, false };
    case SDL_SCANCODE_NONUSHASH: return { VK_OEM_5, 0x2B, false };
    case SDL_SCANCODE_SEMICOLON: return { VK_OEM_1, 0x27, false };
    case SDL_SCANCODE_APOSTROPHE: return { VK_OEM_7, 0x28, false };
    case SDL_SCANCODE_GRAVE: return { VK_OEM_3, 0x29, false };
    case SDL_SCANCODE_COMMA: return { VK_OEM_COMMA, 0x33, false };
    case SDL_SCANCODE_PERIOD: return { VK_OEM_PERIOD, 0x34, false };
    case SDL_SCANCODE_SLASH: return { VK_OEM_2, 0x35, false };
    case SDL_SCANCODE_NONUSBACKSLASH: return { VK_OEM_102, 0x56, false };
    case SDL_SCANCODE_CAPSLOCK: return { VK_CAPITAL, 0x3A, false };
    case SDL_SCANCODE_F11: return { VK_F1 + 10, 0x57, false };
    case SDL_SCANCODE_F12: return { VK_F12, 0x58, false };
    case SDL_SCANCODE_PRINTSCREEN: return { VK_SNAPSHOT, 0x37, true };
    case SDL_SCANCODE_SCROLLLOCK: return { VK_SCROLL, 0x46, false };
    case SDL_SCANCODE_PAUSE: return { VK_PAUSE, 0x45, false };
    case SDL_SCANCODE_INSERT: return { VK_INSERT, 0x52, true };
    case SDL_SCANCODE_HOME: return { VK_HOME, 0x47, true };
    case SDL_SCANCODE_PAGEUP: return { VK_PRIOR, 0x49, true };
    case SDL_SCANCODE_DELETE: return { VK_DELETE, 0x53, true };
    case SDL_SCANCODE_END: return { VK_END, 0x4F, true };
    case SDL_SCANCODE_PAGEDOWN: return { VK_NEXT, 0x51, true };
    case SDL_SCANCODE_RIGHT: return { VK_RIGHT, 0x4D, true };
    case SDL_SCANCODE_LEFT: return { VK_LEFT, 0x4B, true };
    case SDL_SCANCODE_DOWN: return { VK_DOWN, 0x50, true };
    case SDL_SCANCODE_UP: return { VK_UP, 0x48, true };
    case SDL_SCANCODE_NUMLOCKCLEAR: return { VK_NUMLOCK, 0x45, true };
    case SDL_SCANCODE_KP_DIVIDE: return { VK_DIVIDE, 0x35, true };
    case SDL_SCANCODE_KP_MULTIPLY: return { VK_MULTIPLY, 0x37, false };
    case SDL_SCANCODE_KP_MINUS: return { VK_SUBTRACT, 0x4A, false };
    case SDL_SCANCODE_KP_PLUS: return { VK_ADD, 0x4E, false };
    case SDL_SCANCODE_KP_ENTER: return { VK_RETURN, 0x1C, true };
    case SDL_SCANCODE_KP_0: return { VK_NUMPAD0, 0x52, false };
    case SDL_SCANCODE_KP_PERIOD: return { VK_DECIMAL, 0x53, false };
    case SDL_SCANCODE_APPLICATION: return { VK_APPS, 0x5D, true };
    case SDL_SCANCODE_LCTRL: return { VK_CONTROL, 0x1D, false };
    case SDL_SCANCODE_LSHIFT: return { VK_SHIFT, 0x2A, false };
    case SDL_SCANCODE_LALT: return { VK_MENU, 0x38, false };
    case SDL_SCANCODE_LGUI: return { VK_LWIN, 0x5B, true };
    case SDL_SCANCODE_RCTRL: return { VK_CONTROL, 0x1D, true };
    case SDL_SCANCODE_RSHIFT: return { VK_SHIFT, 0x36, false };
    case SDL_SCANCODE_RALT: return { VK_MENU, 0x38, true };
    case SDL_SCANCODE_RGUI: return { VK_RWIN, 0x5C, true };
    default: return { 0, 0, false };
    }
}

// Resolves a width or height of 0 or less to the screen's.
int32_t ScreenDimension(int32_t value, bool height)
{
    if (value > 0)
        return value;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0)
        return 0;
    return height ? mode.h : mode.w;
}

SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }

}  // namespace

UiHostSdl::UiHostSdl(uint32_t flags, int32_t width, int32_t height, int32_t depth)
    : UiHostBase(flags, ScreenDimension(width, false), ScreenDimension(height, true), depth)
{
    // The window surface is updated straight through X11 shared memory, not through a second
    // (accelerated) renderer: about three times faster for a whole frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The tree takes the capture itself when it wants it; SDL's own on every press would ask the
    // display (a pointer grab and a round trip) before the press is even handled.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SysLog::Write("ERROR: UiHostSdl::UiHostSdl(): SDL_Init failed: %s", SDL_GetError());
        return;
    }
    m_eventType = SDL_RegisterEvents(1);
    if (m_eventType == static_cast<uint32_t>(-1)) {
        SysLog::Write("ERROR: UiHostSdl::UiHostSdl(): no user events");
        return;
    }
    m_frameStride = ((SurfaceWidth() + 3) & ~3) * 3;
    m_frame.assign(static_cast<size_t>(m_frameStride) * SurfaceHeight(), 0);
    m_nextTimer = SDL_GetTicks() + TIMER_PERIOD_MS;
    m_lastPump = SDL_GetTicks();
    SDL_StartTextInput();
    m_ready = true;
}

UiHostSdl::~UiHostSdl()
{
    while (!m_sdlWindows.empty())
        DestroyWindow(m_sdlWindows.back().window);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_Quit();
}

void UiHostSdl::QueueTimerIfDue()
{
    const uint32_t now = SDL_GetTicks();
    if (!IsTimerWanted()) {   // stopped: it starts again a whole period after it is wanted
        m_nextTimer = now + TIMER_PERIOD_MS;
        return;
    }
    if (static_cast<int32_t>(now - m_nextTimer) < 0)
        return;
    // Like the system's timer message: at most one waits, and a late one is not made up for.
    m_nextTimer = now + TIMER_PERIOD_MS;
    const bool queued = std::any_of(m_pending.begin(), m_pending.end(),
                                    [](const UiMessage& m) { return m.message == WM_TIMER; });
    if (!queued)
        Queue(m_sdlWindows.empty() ? nullptr : m_sdlWindows.front().window, WM_TIMER, 1, 0);
}

UiWindowHandle UiHostSdl::CreateWindow(UiBall* root, const char* title, int32_t width, int32_t height)
{
    return CreateWindow(root, title, WINDOW_CENTERED, WINDOW_CENTERED, width, height, 0);
}

UiWindowHandle UiHostSdl::CreateWindow(UiBall* root, const char* title, int32_t x, int32_t y, int32_t width,
                                       int32_t height, uint32_t style)
{
    if (!m_ready || !root || IsHeadless())
        return nullptr;
    uint32_t flags = SDL_WINDOW_SHOWN;
    if (style & WINDOW_BORDERLESS)
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WINDOW_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* window = SDL_CreateWindow(title ? title : "", x == WINDOW_CENTERED ? SDL_WINDOWPOS_CENTERED : x,
                                          y == WINDOW_CENTERED ? SDL_WINDOWPOS_CENTERED : y, width, height, flags);
    if (!window) {
        SysLog::Write("ERROR: UiHostSdl::CreateWindow(): %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SysLog::Write("ERROR: UiHostSdl::CreateWindow(): no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The renderer's own 32-bit format, so that copying the texture converts nothing.
    SDL_RendererInfo info;
    uint32_t format = SDL_PIXELFORMAT_ARGB8888;
    bool software = false;   // its locked texture gives the texture's own pixels to read
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        for (uint32_t i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888 || info.texture_formats[i] == SDL_PIXELFORMAT_RGB888 ||
                info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888 || info.texture_formats[i] == SDL_PIXELFORMAT_BGR888) {
                format = info.texture_formats[i];
                break;
            }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        SysLog::Write("ERROR: UiHostSdl::CreateWindow(): no texture: %s", SDL_GetError());
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SdlWindow entry;
    entry.window = window;
    entry.renderer = renderer;
    entry.texture = texture;
    entry.format = format;
    entry.width = width;
    entry.height = height;
    if (!KeepPictureSize(entry))
        SysLog::Write("WARNING: UiHostSdl::CreateWindow(): no logical size: %s", SDL_GetError());
    if (software && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888)) {
        entry.put = std::make_unique<SdlWindowPut>();
        if (!entry.put->Attach(window))
            entry.put.reset();
    }
    m_sdlWindows.push_back(std::move(entry));
    if (!m_displayWait.IsWatching())   // all windows share SDL's one connection
        m_displayWait.Watch(window);
    AddWindow(root, window);
    root->Resize(width, height);
    root->CreateSurface(false, true);
    return window;
}

void UiHostSdl::DestroyWindow(UiWindowHandle window)
{
    for (size_t i = 0; i < m_sdlWindows.size(); ++i) {
        if (m_sdlWindows[i].window != window)
            continue;
        SdlWindow entry = std::move(m_sdlWindows[i]);
        m_sdlWindows.erase(m_sdlWindows.begin() + static_cast<ptrdiff_t>(i));
        RemoveWindow(window);
        if (m_captureWindow == window)
            m_captureWindow = nullptr;
        if (m_dragWindow == window)
            m_dragWindow = nullptr;
        entry.put.reset();
        SDL_DestroyTexture(static_cast<SDL_Texture*>(entry.texture));
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(entry.renderer));
        SDL_DestroyWindow(Win(entry.window));
        return;
    }
}

UiHostSdl::SdlWindow* UiHostSdl::Find(UiWindowHandle window)
{
    for (SdlWindow& entry : m_sdlWindows)
        if (entry.window == window)
            return &entry;
    return nullptr;
}

void UiHostSdl::PostMessage(UiWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!m_ready)
        return;
    SDL_Event event;
    SDL_zero(event);
    event.type = m_eventType;
    event.user.windowID = window ? SDL_GetWindowID(Win(window)) : 0;
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(wParam);
    event.user.data2 = reinterpret_cast<void*>(lParam);
    SDL_PushEvent(&event);   // thread-safe; ends SDL's wait, where the host uses it
    m_displayWait.Ring();    // and the host's own on X11
}

void UiHostSdl::Queue(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool sent)
{
    UiMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.sent = sent;
    m_pending.push_back(m);
}

uint32_t UiHostSdl::MouseFlags() const
{
    const SDL_Keymod mod = SDL_GetModState();
    return m_buttons | ((mod & KMOD_SHIFT) ? MK_SHIFT : 0) | ((mod & KMOD_CTRL) ? MK_CONTROL : 0);
}

uint32_t UiHostSdl::KeyData(int scancode, bool repeat, bool up)
{
    const KeyInfo key = KeyOfScancode(scancode);
    uint32_t data = 1u | (static_cast<uint32_t>(key.scan) << 16);
    if (key.extended)
        data |= KF_EXTENDED_BIT;
    if (repeat || up)
        data |= KF_REPEAT_BIT;
    if (up)
        data |= KF_UP_BIT;
    return data;
}

uint32_t UiHostSdl::VirtualKey(int keycode, int scancode)
{
    // Letters follow the layout, as the system's virtual keys do; the rest goes by position.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<uint32_t>('A' + keycode - SDLK_a);
    return KeyOfScancode(scancode).vk;
}

void UiHostSdl::Translate(const void* raw)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // A caption drag takes the pointer's moves and the release.
    if (m_dragWindow && (e.type == SDL_MOUSEMOTION || (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT))) {
        FollowDrag();
        return;
    }
    const auto windowOf = [](uint32_t id) -> void* { return SDL_GetWindowFromID(id); };
    if (e.type == m_eventType) {
        void* window = e.user.windowID ? windowOf(e.user.windowID) : nullptr;
        Queue(window, static_cast<uint32_t>(e.user.code), reinterpret_cast<uintptr_t>(e.user.data1),
              reinterpret_cast<intptr_t>(e.user.data2));
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        Queue(m_sdlWindows.empty() ? nullptr : m_sdlWindows.front().window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        void* window = windowOf(e.window.windowID);
        if (!window)
            break;
        int w = 0, h = 0;
        PictureSize(window, w, h);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: {
            const bool queued = std::any_of(m_pending.begin(), m_pending.end(), [&](const UiMessage& m) {
                return m.message == WM_PAINT && m.window == window;
            });
            if (!queued)
                Queue(window, WM_PAINT, 0, 0);
            break;
        }
        case SDL_WINDOWEVENT_MOVED:
            Queue(window, WM_MOVE, 0, MakeLParam(e.window.data1, e.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Queue(window, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Queue(window, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(w, h));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Queue(window, WM_SIZE, SIZE_RESTORED, MakeLParam(w, h));
            Queue(window, WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Queue(window, WM_SIZE, SIZE_RESTORED, MakeLParam(w, h));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Queue(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Queue(window, WM_ACTIVATE, WA_ACTIVE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Queue(window, WM_ACTIVATE, WA_INACTIVE, 0);
            if (m_dragWindow == window)
                m_dragWindow = nullptr;
            if (m_captureWindow == window) {
                m_captureWindow = nullptr;   // the display's is let go with the next deferred requests
                Queue(window, WM_CAPTURECHANGED, 0, 0);
            }
            break;
        default:
            break;
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        void* window = windowOf(e.motion.windowID);
        Queue(window, WM_SETCURSOR, 0, 0, true);
        Queue(window, WM_MOUSEMOVE, MouseFlags(), MakeLParam(e.motion.x, e.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        void* window = windowOf(e.button.windowID);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t bit = 0, downMsg = 0, upMsg = 0, dblMsg = 0;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            bit = MK_LBUTTON, downMsg = WM_LBUTTONDOWN, upMsg = WM_LBUTTONUP, dblMsg = WM_LBUTTONDBLCLK;
            break;
        case SDL_BUTTON_RIGHT:
            bit = MK_RBUTTON, downMsg = WM_RBUTTONDOWN, upMsg = WM_RBUTTONUP, dblMsg = WM_RBUTTONDBLCLK;
            break;
        case SDL_BUTTON_MIDDLE:
            bit = MK_MBUTTON, downMsg = WM_MBUTTONDOWN, upMsg = WM_MBUTTONUP, dblMsg = WM_MBUTTONDBLCLK;
            break;
        default:
            return;
        }
        if (down)
            m_buttons |= bit;
        else
            m_buttons &= ~bit;
        if (down && bit == MK_LBUTTON) {
            m_pressX = e.button.x;
            m_pressY = e.button.y;
        }
        // Every second click of a series is a double click, as the system reports them.
        const uint32_t message = !down ? upMsg : (e.button.clicks >= 2 && e.button.clicks % 2 == 0) ? dblMsg : downMsg;
        Queue(window, message, MouseFlags(), MakeLParam(e.button.x, e.button.y));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        void* window = windowOf(e.key.windowID);
        const bool up = e.type == SDL_KEYUP;
        const uint32_t vk = VirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
        if (vk == 0)
            break;
        const uint32_t data = KeyData(e.key.keysym.scancode, e.key.repeat != 0, up);
        if (!up)
            m_lastKeyData = data;
        Queue(window, up ? WM_KEYUP : WM_KEYDOWN, vk, static_cast<intptr_t>(data));
        if (up)
            break;
        // The characters that text input does not deliver but keys translate to.
        uint32_t ch = 0;
        if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
            ch = vk;
        else if ((e.key.keysym.mod & KMOD_CTRL) && !(e.key.keysym.mod & KMOD_ALT) && vk >= 'A' && vk <= 'Z')
            ch = vk - 'A' + 1;
        if (ch)
            Queue(window, WM_CHAR, ch, static_cast<intptr_t>(data));
        break;
    }
    case SDL_TEXTINPUT: {
        void* window = windowOf(e.text.windowID);
        const int length = static_cast<int>(strnlen(e.text.text, sizeof(e.text.text)));
        for (int i = 0; i < length;) {
            const uint32_t cp = TextRasterizer::NextCodePoint(e.text.text, length, i);
            if (cp >= 0x10000) {   // as UTF-16 units
                Queue(window, WM_CHAR, 0xD800 + ((cp - 0x10000) >> 10), m_lastKeyData);
                Queue(window, WM_CHAR, 0xDC00 + ((cp - 0x10000) & 0x3FF), m_lastKeyData);
            } else {
                Queue(window, WM_CHAR, cp, m_lastKeyData);
            }
        }
        break;
    }
    default:
        break;
    }
}

void UiHostSdl::Pump()
{
    m_displayWait.Settled();
    SDL_PumpEvents();
    m_lastPump = SDL_GetTicks();
    ++m_pumps;
}

void UiHostSdl::TakeEvents()
{
    // One at a time: a message's handler may ask for state that the next event would change
    // (a window drag begins only while the press is still held).
    SDL_Event event;
    while (m_pending.empty() && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        Translate(&event);
}

bool UiHostSdl::PeekMessage()
{
    if (m_dragWindow)
        FollowDrag();
    if (m_pending.empty()) {
        // What SDL's queue holds already (the release after a press) and what the display has
        // sent meanwhile are handled before the host asks the display anything.
        if (m_displayWait.IsWatching()) {
            TakeEvents();
            if (m_pending.empty() &&
                (static_cast<uint32_t>(SDL_GetTicks() - m_lastPump) >= BUSY_PUMP_MS || m_displayWait.InputMayWait())) {
                Pump();
                TakeEvents();
            }
        } else {
            SDL_Event event;
            while (m_pending.empty() && SDL_PollEvent(&event))
                Translate(&event);
        }
        if (m_pending.empty())
            SendDeferred();
    }
    if (m_pending.empty())
        QueueTimerIfDue();
    return !m_pending.empty();
}

void UiHostSdl::GetMessage(UiMessage& out)
{
    SDL_Event event;
    // Pumped before the first sleep when the last pump is BUSY_PUMP_MS old, for SDL's timed work.
    // What handlers read off the connection meanwhile (each wait for a reply reads it) the wait
    // finds: it flushes when requests were made, which queues what was read where its look sees it.
    bool pumped = false;
    while (m_pending.empty()) {
        if (!m_ready) {   // nothing can ever arrive
            out = UiMessage{};
            out.message = WM_QUIT;
            out.wParam = 1;
            return;
        }
        QueueTimerIfDue();
        if (!m_pending.empty())
            break;
        // The wait ends with an event, a posted message or, while the tree wants ticks, the next
        // timer message; no timer thread wakes the process in between. A caption drag follows the
        // pointer meanwhile: the system reports no moves while the window keeps under the pointer.
        int32_t wait = IsTimerWanted() ? static_cast<int32_t>(m_nextTimer - SDL_GetTicks()) : -1;
        if (m_dragWindow) {
            FollowDrag();
            wait = wait < 0 ? DRAG_POLL_MS : std::min(wait, DRAG_POLL_MS);
        }
        if (m_displayWait.IsWatching()) {
            TakeEvents();
            if (!m_pending.empty())
                break;
            if (!pumped && static_cast<uint32_t>(SDL_GetTicks() - m_lastPump) >= BUSY_PUMP_MS) {
                Pump();
                pumped = true;
                continue;
            }
            // Nothing left to handle: what the handling needs from the display goes now, and its
            // answers (the events read on the way) are seen by the wait.
            SendDeferred();
            // A wait that times out pumps nothing: nothing came. A caption drag asks for the
            // pointer, which reads the connection too: each of its polls pumps.
            const SdlDisplayWait::Woken woken = m_displayWait.Wait(wait < 0 ? -1 : std::max(1, wait));
            if (woken == SdlDisplayWait::Woken::INPUT || (woken == SdlDisplayWait::Woken::TIMEOUT && m_dragWindow))
                Pump();
            TakeEvents();
        } else {
            if (SDL_PollEvent(&event)) {
                Translate(&event);
                continue;
            }
            SendDeferred();
            if (wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, std::max(1, wait)))
                Translate(&event);
        }
    }
    out = m_pending.front();
    m_pending.pop_front();
}

bool UiHostSdl::BeginPaint(UiWindowHandle window, UiRect& rect)
{
    SdlWindow* entry = Find(window);
    if (!entry)
        return false;
    rect = UiRect(0, 0, entry->width, entry->height);
    return true;
}

void UiHostSdl::Show(UiBall* root, UiWindowHandle window, const UiRect& area)
{
    SdlWindow* entry = Find(window);
    if (!entry || !root || IsHeadless())
        return;
    UiRect r = area;
    if (!r.Intersect(UiRect(0, 0, std::min(entry->width, SurfaceWidth()), std::min(entry->height, SurfaceHeight()))))
        return;
    // The root's pixels into the 24-bit frame.
    ImageView frame(m_frame.data() + static_cast<ptrdiff_t>(r.top) * m_frameStride + r.left * 3, false, 3,
                    m_frameStride, r.Width(), r.Height(), true);
    root->BlitSurface(r.left, r.top, frame);
    // Only that area into the texture, in its own byte order.
    SDL_Texture* texture = static_cast<SDL_Texture*>(entry->texture);
    const SDL_Rect rect{ r.left, r.top, r.Width(), r.Height() };
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &rect, &pixels, &pitch) != 0)
        return;
    const bool redFirst = entry->format == SDL_PIXELFORMAT_ABGR8888 || entry->format == SDL_PIXELFORMAT_BGR888;
    for (int32_t y = 0; y < r.Height(); ++y) {
        const uint8_t* in = frame.Row(y);
        uint8_t* out = static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
        if (redFirst) {
            for (int32_t x = 0; x < r.Width(); ++x, in += 3, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
        } else {
            for (int32_t x = 0; x < r.Width(); ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 255;
            }
        }
    }
    SDL_UnlockTexture(texture);
    m_uploadedPixels += static_cast<int64_t>(r.Width()) * r.Height();
    ++m_uploadedRects;
    // What the next present puts on the screen; an area inside one listed already adds nothing.
    std::vector<UiRect>& areas = UnpresentedOf(window).areas;
    const bool covered = std::any_of(areas.begin(), areas.end(), [&](const UiRect& a) {
        return a.left <= r.left && a.top <= r.top && a.right >= r.right && a.bottom >= r.bottom;
    });
    if (!covered)
        areas.push_back(r);
}

UiHostSdl::Unpresented& UiHostSdl::UnpresentedOf(UiWindowHandle window)
{
    for (Unpresented& u : m_unpresented)
        if (u.window == window)
            return u;
    m_unpresented.push_back(Unpresented{ window, {} });
    return m_unpresented.back();
}

void UiHostSdl::Present(UiBall* root, UiWindowHandle window)
{
    SdlWindow* entry = Find(window);
    if (!entry || !root || IsHeadless())
        return;
    // The texture holds the picture already; the present goes to the display (and, but on X11,
    // waits for its answer), so it goes with the other deferred requests: one present for all
    // that a pass of the loop painted.
    UnpresentedOf(window);
}

void UiHostSdl::PresentAreas(SdlWindow& entry, const std::vector<UiRect>& areas)
{
    SDL_Renderer* renderer = static_cast<SDL_Renderer*>(entry.renderer);
    SDL_Texture* texture = static_cast<SDL_Texture*>(entry.texture);
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(entry.window), &w, &h);
    // Unscaled, only the shown areas go to the display: on X11 straight from the texture, which
    // waits for nothing; elsewhere copied into the window's own surface, into which the software
    // renderer draws, and sent from there.
    if (w == entry.width && h == entry.height && !areas.empty() && entry.put) {
        int64_t pixels = 0;
        for (const UiRect& a : areas) {
            const SDL_Rect rect{ a.left, a.top, a.Width(), a.Height() };
            void* area = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture, &rect, &area, &pitch) != 0)
                continue;
            entry.put->Put(area, pitch, rect.x, rect.y, rect.w, rect.h);
            SDL_UnlockTexture(texture);
            pixels += static_cast<int64_t>(a.Width()) * a.Height();
        }
        entry.put->Flush();
        m_displayWait.Settled();
        ++m_presents;
        m_presentedPixels += pixels;
        return;
    }
    if (w == entry.width && h == entry.height && !areas.empty()) {
        std::vector<SDL_Rect> rects;
        rects.reserve(areas.size());
        int64_t pixels = 0;
        for (const UiRect& a : areas) {
            const SDL_Rect rect{ a.left, a.top, a.Width(), a.Height() };
            SDL_RenderCopy(renderer, texture, &rect, &rect);
            rects.push_back(rect);
            pixels += static_cast<int64_t>(a.Width()) * a.Height();
        }
        if (SDL_RenderFlush(renderer) == 0 &&
            SDL_UpdateWindowSurfaceRects(Win(entry.window), rects.data(), static_cast<int>(rects.size())) == 0) {
            ++m_presents;
            m_presentedPixels += pixels;
            return;
        }
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++m_presents;
    m_presentedPixels += static_cast<int64_t>(w) * h;
}

void UiHostSdl::SendDeferred()
{
    const bool capture = m_captureWindow && Find(m_captureWindow);
    if (capture != m_displayCaptured) {
        m_displayCaptured = capture;
        ++m_captureChanges;
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);   // may be refused without focus; the tree keeps its own
    }
    for (Unpresented& u : m_unpresented)
        if (SdlWindow* entry = Find(u.window))
            PresentAreas(*entry, u.areas);
    m_unpresented.clear();
}

bool UiHostSdl::KeepPictureSize(const SdlWindow& entry)
{
    // Also makes SDL scale the pointer's coordinates in mouse events into the picture.
    return SDL_RenderSetLogicalSize(static_cast<SDL_Renderer*>(entry.renderer), entry.width, entry.height) == 0;
}

void UiHostSdl::PictureSize(UiWindowHandle window, int& width, int& height)
{
    if (const SdlWindow* entry = Find(window)) {
        width = entry->width;
        height = entry->height;
    } else {
        SDL_GetWindowSize(Win(window), &width, &height);
    }
}

void UiHostSdl::WindowToPicture(UiWindowHandle window, int& x, int& y)
{
    const SdlWindow* entry = Find(window);
    if (!entry)
        return;
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(static_cast<SDL_Renderer*>(entry->renderer), x, y, &lx, &ly);
    x = static_cast<int>(std::floor(lx));
    y = static_cast<int>(std::floor(ly));
}

void UiHostSdl::PictureToWindow(UiWindowHandle window, int& x, int& y)
{
    const SdlWindow* entry = Find(window);
    if (!entry)
        return;
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(static_cast<SDL_Renderer*>(entry->renderer), static_cast<float>(x),
                              static_cast<float>(y), &wx, &wy);
    x = wx;
    y = wy;
}

bool UiHostSdl::QueryPointer(UiWindowHandle window, int32_t& x, int32_t& y)
{
    if (!Find(window))
        return false;
    int px = 0, py = 0;
    if (SDL_GetMouseFocus() == Win(window)) {
        SDL_GetMouseState(&px, &py);
    } else {
        int wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&px, &py);
        SDL_GetWindowPosition(Win(window), &wx, &wy);
        px -= wx;
        py -= wy;
    }
    WindowToPicture(window, px, py);
    x = px;
    y = py;
    return true;
}

void UiHostSdl::SetMouseCapture(UiWindowHandle window, bool on)
{
    if (!Find(window))
        return;
    // The display hears of it once the messages taken so far are handled (SendDeferred).
    m_captureWindow = on ? window : nullptr;
}

bool UiHostSdl::HasMouseCapture(UiWindowHandle window)
{
    return window && m_captureWindow == window;
}

void UiHostSdl::SetCursorHidden(UiWindowHandle, bool hidden)
{
    if (hidden == m_cursorHidden)
        return;
    m_cursorHidden = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

bool UiHostSdl::GetClipboardText(std::string& text)
{
    if (!m_ready || !SDL_HasClipboardText())
        return false;
    char* clip = SDL_GetClipboardText();   // an empty string, never null, when it fails
    if (!clip)
        return false;
    const bool ok = *clip != 0;
    if (ok)
        text = clip;
    SDL_free(clip);
    return ok;
}

bool UiHostSdl::SetClipboardText(const char* text)
{
    return m_ready && SDL_SetClipboardText(text ? text : "") == 0;
}

bool UiHostSdl::IsCapsLockOn()
{
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool UiHostSdl::IsControlDown()
{
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}

bool UiHostSdl::MinimizeWindow(UiWindowHandle window)
{
    if (!Find(window))
        return false;
    SDL_MinimizeWindow(Win(window));
    return true;
}

bool UiHostSdl::ActivateWindow(UiWindowHandle window)
{
    if (!Find(window))
        return false;
    SDL_RaiseWindow(Win(window));
    return true;
}

bool UiHostSdl::IsWindowActive(UiWindowHandle window)
{
    return Find(window) && (SDL_GetWindowFlags(Win(window)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool UiHostSdl::GetWindowPosition(UiWindowHandle window, int32_t& x, int32_t& y)
{
    if (!Find(window))
        return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(Win(window), &wx, &wy);
    x = wx;
    y = wy;
    return true;
}

bool UiHostSdl::MoveWindow(UiWindowHandle window, int32_t x, int32_t y)
{
    if (!Find(window))
        return false;
    SDL_SetWindowPosition(Win(window), x, y);
    return true;
}

bool UiHostSdl::BeginWindowDrag(UiWindowHandle window)
{
    // A release already taken from the queue has ended the press: nothing to drag.
    if (!Find(window) || !(m_buttons & MK_LBUTTON))
        return false;
    // Where the press was, not where the pointer is now: it may have moved on since.
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(Win(window), &wx, &wy);
    m_dragWindow = window;
    m_dragWindowX = wx;
    m_dragWindowY = wy;
    int px = m_pressX, py = m_pressY;
    PictureToWindow(window, px, py);
    m_dragPointerX = wx + px;
    m_dragPointerY = wy + py;
    return true;
}

void UiHostSdl::FollowDrag()
{
    int px = 0, py = 0;
    bool leftDown = false;
    SdlGlobalPointer(m_dragWindow, px, py, leftDown);
    if (!leftDown) {
        m_buttons &= ~MK_LBUTTON;
        m_dragWindow = nullptr;
        return;
    }
    const int32_t x = m_dragWindowX + px - m_dragPointerX, y = m_dragWindowY + py - m_dragPointerY;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(Win(m_dragWindow), &wx, &wy);
    if (wx != x || wy != y)
        SDL_SetWindowPosition(Win(m_dragWindow), x, y);
}

bool UiHostSdl::QueryScreen(ScreenInfo& screen, std::string* reason)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason)
            *reason = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // What SDL tried first is gone by now; the environment says why no real display was found.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (reason) {
            if ((!x11 || !*x11) && (!wayland || !*wayland))
                *reason = "DISPLAY is not set";
            else if (x11 && *x11)
                *reason = std::string("cannot open display ") + x11;
            else
                *reason = std::string("cannot open Wayland display ") + wayland;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_DisplayMode mode;
    const bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (ok) {
        screen.width = mode.w;
        screen.height = mode.h;
        screen.depth = static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
        SDL_Rect all{ 0, 0, mode.w, mode.h };
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0)
                SDL_UnionRect(&all, &bounds, &all);
        }
        screen.virtualLeft = all.x;
        screen.virtualTop = all.y;
        screen.virtualWidth = all.w;
        screen.virtualHeight = all.h;
    } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return ok;
}

void UiHostSdl::ReleaseScreen()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool UiHostSdl::ShowWarningBox(const char* title, const char* text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title ? title : "", text ? text : "", nullptr) == 0;
}
