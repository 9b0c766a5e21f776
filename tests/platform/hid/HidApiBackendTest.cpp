#include "platform/hid/HidApiBackend.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace HidApiBackendTestLocal {

// No HID device of the maker is attached here; the library must still answer sanely.
TEST(HidApiBackend, AnswersWithoutDevices)
{
    HidApiBackend& hid = HidApiBackend::System();
    for (const auto& path : hid.Enumerate(0x5E91))
        SCOPED_TRACE(path);   // a real unit may be attached on a developer's machine
    EXPECT_EQ(hid.Open("/dev/hidraw-none"), nullptr);
    EXPECT_EQ(hid.Open("/dev/../etc/passwd"), nullptr);
    EXPECT_EQ(hid.Open(""), nullptr);
}

}  // namespace HidApiBackendTestLocal
