#include "hosts/sdl/UiHostSdl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace UiHostSdlClipboardTestLocal {

// The clipboard and the key state go to SDL's own; the dummy video driver keeps a clipboard in
// memory, so no display is needed.
TEST(UiHostSdlClipboard, TextAndKeyStateThroughSdl)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    UiHostSdl host(1, 64, 64, 24);
    ASSERT_TRUE(host.IsReady());
    std::string text = "unchanged";
    ASSERT_TRUE(host.SetClipboardText("Studio A\n2"));
    EXPECT_TRUE(host.GetClipboardText(text));
    EXPECT_EQ(text, "Studio A\n2");
    ASSERT_TRUE(host.SetClipboardText(""));
    text = "unchanged";
    EXPECT_FALSE(host.GetClipboardText(text));   // no text
    EXPECT_EQ(text, "unchanged");

    const struct { const char* name; SDL_Keymod mod; bool caps, control; } cases[] = {
        {"none", KMOD_NONE, false, false},
        {"caps lock", KMOD_CAPS, true, false},
        {"left control", KMOD_LCTRL, false, true},
        {"right control and caps", static_cast<SDL_Keymod>(KMOD_RCTRL | KMOD_CAPS), true, true},
        {"shift is neither", KMOD_LSHIFT, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetModState(c.mod);
        EXPECT_EQ(host.IsCapsLockOn(), c.caps);
        EXPECT_EQ(host.IsControlDown(), c.control);
    }
    SDL_SetModState(KMOD_NONE);
}

}  // namespace UiHostSdlClipboardTestLocal
