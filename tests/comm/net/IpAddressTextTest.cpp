// The address-entry parser and validators against Python's ipaddress module
// (tests/sim/ip_oracle.py), over a few thousand generated texts: valid and near-valid addresses,
// netmasks and near misses, with blanks, stray characters, extra or missing parts, signs, big
// numbers and leading zeros.
#include "comm/net/IpAddressText.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace IpAddressTextTestLocal {

namespace {

// One line of the oracle's output, decoded. The octets are compared just when `parse` is true, so
// what the oracle prints for a text that does not parse plays no part.
struct Verdict {
    std::string text;
    bool parse = false;
    int32_t octets[4] = {};
    bool ip = false, gateway = false, mask = false;
};

// Texts travel as hex so that blanks and stray characters survive the field-by-field read: "312e"
// becomes "1.". An empty text is written "-", because an empty field would be skipped and the next
// number read in its place.
std::string FromHex(const std::string& hex)
{
    std::string text;
    if (hex == "-")
        return text;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

std::vector<Verdict> AskOracle(int count, int seed)
{
    testpaths::TempDir dir;
    const std::string out = dir.File("out.txt");
    const std::string oracle = (testpaths::SourceDir() / "tests/sim/ip_oracle.py").string();
    const std::string command = "/usr/bin/python3 -B '" + oracle + "' --count " + std::to_string(count) +
                                " --seed " + std::to_string(seed) + " > '" + out + "'";
    std::vector<Verdict> verdicts;
    // A failed run gives an empty list, which the caller's check on the number of verdicts turns
    // into a test failure.
    if (std::system(command.c_str()) != 0)
        return verdicts;
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string hex;
        int parse, a, b, c, d, ip, gateway, mask;
        // A line without all nine fields is skipped, which leaves the list short, so the caller's
        // count check still notices it.
        if (!(in >> hex >> parse >> a >> b >> c >> d >> ip >> gateway >> mask))
            continue;
        Verdict v;
        v.text = FromHex(hex);
        v.parse = parse;
        v.octets[0] = a;
        v.octets[1] = b;
        v.octets[2] = c;
        v.octets[3] = d;
        v.ip = ip;
        v.gateway = gateway;
        v.mask = mask;
        verdicts.push_back(v);
    }
    return verdicts;
}

TEST(IpAddressText, ValidatorsAgreeWithPythonsIpaddress)
{
    const std::vector<Verdict> verdicts = AskOracle(4000, 20261214);
    ASSERT_EQ(verdicts.size(), 4000u);
    int parsed = 0, masks = 0;
    for (const Verdict& v : verdicts) {
        SCOPED_TRACE("\"" + v.text + "\"");
        // -1 lies outside 0..255, so an octet that a successful parse forgot to store cannot match
        // the oracle's.
        int32_t octets[4] = {-1, -1, -1, -1};
        ASSERT_EQ(IpAddressText::ParseIpAddress(v.text.c_str(), octets), v.parse);
        if (v.parse) {
            ++parsed;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(octets[i], v.octets[i]);
        }
        EXPECT_EQ(IpAddressText::IsValidIpAddress(v.text.c_str(), octets), v.ip);
        EXPECT_EQ(IpAddressText::IsValidGateway(v.text.c_str(), octets), v.gateway);
        EXPECT_EQ(IpAddressText::IsValidSubnetMask(v.text.c_str(), octets), v.mask);
        masks += v.mask;
    }
    // The generator covers both sides of every rule.
    EXPECT_GT(parsed, 1000);
    // Fewer than 3500 of the 4000 texts may parse, so at least 501 exercise the refusing side.
    EXPECT_LT(parsed, 3500);
    EXPECT_GT(masks, 100);
}

TEST(IpAddressText, FailedParseLeavesTheNumbersAlone)
{
    const char* texts[] = {"1.2.3", "1.2.3.256", "1.2.3.4.", "a.b.c.d", "", "1.2.3.4x", "99999999999.1.1.1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        int32_t octets[4] = {7, 7, 7, 7};
        EXPECT_FALSE(IpAddressText::ParseIpAddress(text, octets));
        for (int32_t o : octets)
            EXPECT_EQ(o, 7);
    }
    int32_t octets[4];
    // A null text must be refused before it is read. The array may stay uninitialised because just
    // the return value is checked.
    EXPECT_FALSE(IpAddressText::ParseIpAddress(nullptr, octets));
}

}  // namespace

}  // namespace IpAddressTextTestLocal
