#include "hosts/sdl/UiHostSdl.h"

#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/UiBall.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <tuple>

// This file's own names, apart from those of the files compiled with it.
namespace UiHostSdlTestLocal {

namespace {

TEST(UiHostSdl, KeysBecomeVirtualKeysWithTheirKeyData)
{
    const struct {
        const char* name;
        int keycode;
        int scancode;
        uint32_t vk;
        uint32_t down;   // key data of the first press
    } cases[] = {
        { "letter", SDLK_a, SDL_SCANCODE_A, 'A', 0x001E0001 },
        { "letter by layout", SDLK_z, SDL_SCANCODE_Y, 'Z', 0x00150001 },
        { "digit", SDLK_0, SDL_SCANCODE_0, '0', 0x000B0001 },
        { "return", SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN, 0x001C0001 },
        { "keypad enter is extended", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x011C0001 },
        { "backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK, 0x000E0001 },
        { "escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x00010001 },
        { "left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT, 0x014B0001 },
        { "delete", SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE, 0x01530001 },
        { "F5", SDLK_F5, SDL_SCANCODE_F5, VK_F1 + 4, 0x003F0001 },
        { "F12", SDLK_F12, SDL_SCANCODE_F12, VK_F12, 0x00580001 },
        { "keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x00470001 },
        { "keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x00520001 },
        { "minus", SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x000C0001 },
        { "right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, 0x011D0001 },
        { "left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x002A0001 },
        { "unknown", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, 0x00000001 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UiHostSdl::VirtualKey(c.keycode, c.scancode), c.vk);
        EXPECT_EQ(UiHostSdl::KeyData(c.scancode, false, false), c.down);
        EXPECT_EQ(UiHostSdl::KeyData(c.scancode, true, false), c.down | KF_REPEAT_BIT) << "held down";
        EXPECT_EQ(UiHostSdl::KeyData(c.scancode, false, true), c.down | KF_REPEAT_BIT | KF_UP_BIT) << "released";
    }
}

// A root that paints itself in one colour.
class Plain : public UiBall {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        UiFillRect(x, y, canvas, nullptr, colour, 255);
        return true;
    }
    UiColor colour = UiRgb(10, 20, 30);
};

// The host's loop on SDL's dummy video driver, whose windows have a surface in memory.
class Shown : public UiHostSdl {
public:
    Shown() : UiHostSdl(0, 64, 48, 24) {}
    using UiHostSdl::GetMessage;
    using UiHostSdl::PeekMessage;
    // Handles what waits, so that the host sends its deferred requests.
    void Settle()
    {
        UiMessage m;
        while (PeekMessage())
            GetMessage(m);
    }
};

// The window's surface at (x, y) as red, green, blue.
UiColor ScreenAt(UiWindowHandle window, int x, int y)
{
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(window));
    if (!surface || SDL_LockSurface(surface) != 0)
        return 0;
    uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    SDL_UnlockSurface(surface);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return UiRgb(r, g, b);
}

// A pass of the loop presents once, and only the areas it painted reach the screen: the rest of
// the window keeps the picture presented before.
TEST(UiHostSdl, APassPresentsOnceAndOnlyTheAreasItPainted)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Shown host;
    ASSERT_TRUE(host.IsReady());
    Plain root;
    UiWindowHandle window = host.CreateWindow(&root, "shown", 64, 48);
    ASSERT_NE(window, nullptr);
    root.Invalidate();
    host.Paint(0, &root, window, nullptr);
    host.Settle();
    ASSERT_EQ(host.Presents(), 1);
    EXPECT_EQ(host.PresentedPixels(), 64 * 48);
    EXPECT_EQ(ScreenAt(window, 63, 47), UiRgb(10, 20, 30));

    // Two changes painted in one pass, one of them twice: one present of their pixels.
    root.colour = UiRgb(200, 100, 50);
    const UiRect first(10, 5, 20, 15), second(40, 30, 44, 33);
    root.Invalidate(&first);
    root.Invalidate(&second);
    host.Paint(0, &root, window, nullptr);
    root.Invalidate(&first);
    host.Paint(0, &root, window, nullptr);
    host.Settle();
    EXPECT_EQ(host.Presents(), 2);
    EXPECT_EQ(host.PresentedPixels(), 64 * 48 + 10 * 10 + 4 * 3);
    for (const auto& [x, y, colour] : { std::tuple{ 10, 5, UiRgb(200, 100, 50) }, { 19, 14, UiRgb(200, 100, 50) },
                                        { 43, 32, UiRgb(200, 100, 50) }, { 20, 14, UiRgb(10, 20, 30) },
                                        { 9, 5, UiRgb(10, 20, 30) }, { 44, 32, UiRgb(10, 20, 30) },
                                        { 0, 0, UiRgb(10, 20, 30) } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(ScreenAt(window, x, y), colour);
    }
    // Nothing painted: nothing presented.
    host.Settle();
    EXPECT_EQ(host.Presents(), 2);
    host.DestroyWindow(window);
}

}  // namespace

}  // namespace UiHostSdlTestLocal
