/*
 * Checks which paths count as serial lines and which baud rates have a speed code, using a
 * pseudo-terminal in place of real hardware.
 */
#include "platform/posix/SerialDevice.h"
#include "tests/comm/PtyPair.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// This file's own names, apart from those of the files compiled with it.
namespace SerialDeviceTestLocal {

TEST(SerialDevice, ExistsOnlyForSerialLines)
{
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    testpaths::TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    // The link leads to the terminal, so the check has to follow it and judge the target, not the
    // link.
    std::filesystem::create_symlink(pty.SlavePath(), dir.File("link"));
    const struct { const char* name; std::string path; bool exists; } cases[] = {
        {"pseudo-terminal", pty.SlavePath(), true},
        {"link to one", dir.File("link"), true},
        {"plain file", dir.File("plain"), false},
        {"folder", dir.Path().string(), false},
        {"missing", dir.File("missing"), false},
        {"empty", "", false},
    };
    // The path must lead to a terminal; being present is not enough, as the plain file and the
    // folder show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerialDevice::Exists(c.path), c.exists);
    }
}

TEST(SerialDevice, KnowsTheStandardRates)
{
    for (int baud : {9600, 19200, 38400, 57600, 115200})
        EXPECT_NE(SerialDevice::SpeedCode(baud), 0u) << baud;
    // Zero is the answer for a rate without a code, so callers must test for it before using the
    // result.
    for (int baud : {0, -1, 31250, 12345})
        EXPECT_EQ(SerialDevice::SpeedCode(baud), 0u) << baud;
}

}  // namespace SerialDeviceTestLocal
