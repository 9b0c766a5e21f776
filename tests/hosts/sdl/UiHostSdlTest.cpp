#include "hosts/sdl/UiHostSdl.h"

#include "platform/winapi.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace

}  // namespace UiHostSdlTestLocal
