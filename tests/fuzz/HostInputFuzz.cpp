// What the start-up reads from outside: the user-dirs file, the saved window position, the
// command line's instance option and the paths shown shortened. Each answer stays within its input.
#include "platform/ScreenInfo.h"
#include "platform/posix/Folders.h"
#include "shell/AppMain.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/HostBall.h"

#include <cstdint>
#include <string>
#include <vector>

// Hands the same bytes to four readers in turn and traps when an answer breaks its bounds. A
// refusal by one reader ends nothing: the next still runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string documents;
    // The home folder passed in is 8 characters long, so putting it in front may lengthen the
    // result by at most that.
    if (Folders::ParseDocumentsDir(text, "/home/op", documents) &&
        (documents.empty() || documents.front() != '/' || documents.size() > text.size() + 8))
        __builtin_trap();

    // The desktop spans x from -1280 up to -1280 + 3200 = 1920, exclusive, so a negative x can be
    // valid.
    ScreenInfo screen;
    screen.width = 1920;
    screen.height = 1080;
    screen.virtualLeft = -1280;
    screen.virtualWidth = 3200;
    screen.virtualHeight = 1080;
    int32_t x = 0, y = 0;
    if (ParseWindowPos(text, screen, x, y) && (x < -1280 || x >= 1920 || y < 0 || y >= 1080))
        __builtin_trap();

    std::string name;
    if (HostBall::FindInstanceName({ "helm", text }, name) == HostBall::InstanceArg::ACCEPTED) {
        if (name.empty() || name.size() > HostBall::MAX_INSTANCE_NAME)
            __builtin_trap();
        for (const char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
                __builtin_trap();
    }

    // At 3 units per byte and a width of at most 255, a text over 85 bytes cannot fit whole, which
    // exercises the shortening.
    const int32_t width = size > 0 ? data[0] : 0;
    const std::string shown =
        CompactPath(text, width, [](const std::string& s) { return static_cast<int32_t>(s.size()) * 3; });
    if (shown.size() > text.size() || (shown != text && shown.find(".../") == std::string::npos))
        __builtin_trap();
    return 0;
}
