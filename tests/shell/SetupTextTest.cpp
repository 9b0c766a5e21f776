/*
 * Tables of strings with the answer expected for each hold the SetupText checks on addresses,
 * subnet masks and computer names to their limits. Each row goes to the check as it stands, so
 * blanks count as errors there, and the last test covers the two functions that take blanks out
 * beforehand. The checks are called without any object or set-up, so the tests share nothing and
 * run in any order.
 */
#include "shell/SetupText.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace SetupTextTestLocal {

TEST(SetupText, AddressesAreExactlyFourNumbersWithinTheirRanges)
{
    const struct { const char* text; bool parses, remote, host; } cases[] = {
        {"192.168.1.20", true, true, true},
        {"10.0.0.1", true, true, true},
        {"0.0.0.0", true, true, false},          // clears a remote entry
        {"222.255.255.254", true, true, true},
        {"1.2.3.4.5", false, false, false},
        {"256.1.1.1", false, false, false},
        {"10.0.0.256", false, false, false},
        {"010.0.0.1", false, false, false},      // a leading zero
        {"10.00.0.1", false, false, false},
        {"10.0.0.01", false, false, false},
        {"1.2.3", false, false, false},
        {"1.2.3.", false, false, false},
        {".1.2.3", false, false, false},
        {"1..2.3", false, false, false},
        {"1.2.3.a", false, false, false},
        {"1.2.3.4 ", false, false, false},       // blanks are the caller's to remove
        {"", false, false, false},
        {"1234.1.1.1", false, false, false},
        {"127.0.0.1", true, false, false},
        {"223.1.1.1", true, false, false},
        {"0.1.2.3", true, false, false},
        {"172.16.5.0", true, true, true},        // hosts on a /16 network
        {"172.16.5.255", true, true, true},
        {"10.20.255.0", true, true, true},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message; the EXPECT checks let the remaining rows run after
        // one fails.
        SCOPED_TRACE(c.text);
        int32_t octets[4] = {-1, -1, -1, -1};
        EXPECT_EQ(SetupText::ParseAddress(c.text, octets), c.parses);
        EXPECT_EQ(SetupText::IsRemoteAddress(c.text), c.remote);
        EXPECT_EQ(SetupText::IsHostAddress(c.text), c.host);
    }
    int32_t octets[4] = {};
    // The loop looks only at the return value, so this call checks that the numbers come out in
    // the order of the text.
    ASSERT_TRUE(SetupText::ParseAddress("192.168.0.50", octets));
    EXPECT_EQ(octets[0], 192);
    EXPECT_EQ(octets[3], 50);
}

TEST(SetupText, MasksMustBeContiguous)
{
    // A mask is a run of ones from the top bit, then zeros: 254 is 11111110 and passes, 253 is
    // 11111101 and fails. All zeros and all ones have no hole but are refused too, so both parts
    // need at least one bit.
    const struct { const char* text; bool valid; } cases[] = {
        {"255.255.255.0", true},
        {"255.255.0.0", true},
        {"255.255.255.252", true},
        {"255.255.254.0", true},
        {"128.0.0.0", true},
        {"255.0.255.0", false},        // a hole
        {"255.255.253.0", false},      // a hole inside one number
        {"0.255.255.255", false},
        {"0.0.0.0", false},
        {"255.255.255.255", false},
        {"255.255.255", false},
        {"255.255.255.0.0", false},
        {"255.255.255.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetupText::IsSubnetMask(c.text), c.valid);
    }
}

TEST(SetupText, ComputerNamesFollowHostNameRules)
{
    // A digit is fine beside a letter and a hyphen inside the name, but not at either end. The
    // last row holds the two UTF-8 bytes of an accented letter, which are refused.
    const struct { const char* text; bool valid; } cases[] = {
        {"HELM-PANEL", true},
        {"helm2", true},
        {"a", true},
        {"ABCDEFGHIJKLMNO", true},     // 15
        {"ABCDEFGHIJKLMNOP", false},   // 16
        {"12345", false},              // all digits
        {"", false},
        {"-helm", false},
        {"helm-", false},
        {"helm panel", false},
        {"helm_panel", false},
        {"helm.local", false},
        {"h\xC3\xA9lm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetupText::IsComputerName(c.text), c.valid);
    }
}

TEST(SetupText, BlanksAreRemovedOrTrimmed)
{
    // RemoveBlanks also takes blanks from the middle, while TrimRight leaves the leading ones.
    EXPECT_EQ(SetupText::RemoveBlanks(" 10. 0.0.1 \t"), "10.0.0.1");
    EXPECT_EQ(SetupText::TrimRight("  name  \t"), "  name");
    EXPECT_EQ(SetupText::TrimRight("   "), "");
}

}  // namespace SetupTextTestLocal
