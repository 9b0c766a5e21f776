// The joystick setting as read from the settings file: either every field comes back within its
// range and prints again as the same setup, or the setup is left as it was.
#include "shell/HelmSettings.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JoystickSetup setup;
    setup.enabled = 12345;
    if (!HelmSettings::ParseJoystickSetup(text, setup)) {
        if (setup.enabled != 12345)
            __builtin_trap();
        return 0;
    }
    if (setup.slot < 0 || setup.slot > 7 || setup.channel > 15 || setup.xController > 127 ||
        setup.yController > 127 || setup.switchController > 127)
        __builtin_trap();
    char again[80];
    std::snprintf(again, sizeof again, "%d,%d,%d,%d,%d,%d", setup.enabled, setup.slot, setup.channel,
                  setup.xController, setup.yController, setup.switchController);
    JoystickSetup copy;
    if (!HelmSettings::ParseJoystickSetup(again, copy) || copy.enabled != setup.enabled || copy.slot != setup.slot ||
        copy.channel != setup.channel || copy.xController != setup.xController ||
        copy.yController != setup.yController || copy.switchController != setup.switchController)
        __builtin_trap();
    return 0;
}
