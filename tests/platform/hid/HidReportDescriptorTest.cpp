#include "platform/hid/HidReportDescriptor.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HidReportDescriptorTestLocal {

TEST(HidReportDescriptor, ReportLengthsCountTheIdByte)
{
    // A vendor page interface with 64-byte input and output reports and no report ids.
    const std::vector<uint8_t> plain = {
        0x06, 0x00, 0xFF,   // usage page (vendor)
        0x09, 0x01,         // usage
        0xA1, 0x01,         // collection (application)
        0x15, 0x00, 0x26, 0xFF, 0x00,   // logical 0..255
        0x75, 0x08,         // report size 8
        0x95, 0x40,         // report count 64
        0x09, 0x01, 0x81, 0x02,   // input
        0x95, 0x40, 0x09, 0x01, 0x91, 0x02,   // output
        0x95, 0x08, 0x09, 0x01, 0xB1, 0x02,   // feature, 8 bytes
        0xC0,
    };
    // Two numbered input reports: the longer one decides.
    const std::vector<uint8_t> numbered = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08,
        0x85, 0x01, 0x95, 0x10, 0x81, 0x02,   // id 1: 16 bytes in
        0x85, 0x02, 0x95, 0x20, 0x81, 0x02,   // id 2: 32 bytes in
        0x85, 0x02, 0x95, 0x04, 0x91, 0x02,   // id 2: 4 bytes out
        0xC0,
    };
    // Bit fields add up within one report; push and pop keep the globals.
    const std::vector<uint8_t> bits = {
        0x75, 0x01, 0x95, 0x03, 0x81, 0x02,   // 3 bits
        0xA4, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xB4,   // push, 16 bits, pop
        0x95, 0x05, 0x81, 0x01,   // 5 bits padding (back to size 1)
    };
    const struct { const char* name; std::vector<uint8_t> bytes; bool ok; HidCaps caps; bool numbered; } cases[] = {
        {"plain", plain, true, {65, 65, 9}, false},
        {"numbered", numbered, true, {33, 5, 0}, true},
        {"bit fields", bits, true, {4, 0, 0}, false},
        {"empty", {}, false, {0, 0, 0}, false},
        {"cut inside an item", {0x75, 0x08, 0x96, 0x40}, false, {0, 0, 0}, false},
        {"long item skipped", {0xFE, 0x02, 0x10, 0x81, 0x81, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}, true, {2, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HidCaps caps{-1, -1, -1};
        bool isNumbered = true;
        EXPECT_EQ(HidReportDescriptor::ParseCaps(c.bytes.data(), c.bytes.size(), caps, isNumbered), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(caps.inputReportLength, c.caps.inputReportLength);
        EXPECT_EQ(caps.outputReportLength, c.caps.outputReportLength);
        EXPECT_EQ(caps.featureReportLength, c.caps.featureReportLength);
        EXPECT_EQ(isNumbered, c.numbered);
    }
}

}  // namespace HidReportDescriptorTestLocal
