// The HLS arithmetic against an independent Python implementation of the same rules
// (tests/sim/hls_oracle.py), over every grey and a few thousand random colours.
#include "ui/ColorHls.h"
#include "ui/ColorSchemes.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ColorHlsOracleTestLocal {

namespace {

// Runs the oracle over the request lines and answers its reply lines (one per request).
std::vector<std::string> AskOracle(const std::vector<std::string>& requests)
{
    // Requests and replies travel through two files, which the shell command below joins to the
    // script's standard input and output.
    testpaths::TempDir dir;
    const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
    {
        // The inner braces close the stream, and so flush it, before the command runs; left open,
        // it could hand the script a cut-off request list.
        std::ofstream file(in);
        for (const std::string& r : requests)
            file << r << '\n';
    }
    const std::string oracle = (testpaths::SourceDir() / "tests/sim/hls_oracle.py").string();
    // The single quotes keep a path containing spaces as one word for the shell.
    const std::string command = "/usr/bin/python3 '" + oracle + "' < '" + in + "' > '" + out + "'";
    // A failed run answers an empty list. The callers' request lists are never empty, so their
    // size check turns that into a test failure.
    if (std::system(command.c_str()) != 0)
        return {};
    std::vector<std::string> replies;
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);)
        replies.push_back(line);
    return replies;
}

std::string Hex(UiColor c)
{
    // %X writes no leading zeros, so 0x0000FF becomes "FF" and black becomes "0". Replies are
    // compared as text and must be spelled the same way.
    char text[16];
    std::snprintf(text, sizeof text, "%X", c);
    return text;
}

std::string HlsText(const Hls& h)
{
    // Hue, luminance, saturation, with single spaces between, is the order in which the reply to
    // an "H" request is compared.
    return std::to_string(h.hue) + " " + std::to_string(h.luminance) + " " + std::to_string(h.saturation);
}

// Gives 256 greys, 4000 random colours and 8 picked ones, in the same order on each call. A
// repeated colour does no harm, since replies are matched by position.
std::vector<UiColor> TestColours()
{
    std::vector<UiColor> colours;
    for (UiColor v = 0; v < 256; ++v)
        colours.push_back(v | (v << 8) | (v << 16));   // every grey
    // The fixed seed makes the sequence the same on each run, so a failing colour can be
    // reproduced. The mask below keeps the low 24 bits, the three channels.
    std::mt19937 random(20261214);
    for (int i = 0; i < 4000; ++i)
        colours.push_back(random() & 0xFFFFFF);
    // Ties between the largest channels and single-channel colours.
    for (UiColor c : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x00FFFFu, 0xFFFF00u, 0xFF00FFu, 0x7F7F80u, 0x010000u})
        colours.push_back(c);
    return colours;
}

}  // namespace

TEST(ColorHlsOracle, RgbToHlsAgreesForGreysAndRandomColours)
{
    const std::vector<UiColor> colours = TestColours();
    std::vector<std::string> requests;
    for (UiColor c : colours)
        requests.push_back("H " + Hex(c));
    const std::vector<std::string> replies = AskOracle(requests);
    // Has to be an ASSERT: the loop indexes replies by colour number and would read past the end
    // of a short list.
    ASSERT_EQ(replies.size(), colours.size());
    int mismatches = 0;
    // Stops after ten mismatches, so that one broken rule doesn't flood the log with thousands of
    // failures.
    for (size_t i = 0; i < colours.size() && mismatches < 10; ++i) {
        SCOPED_TRACE(Hex(colours[i]));
        const std::string ours = HlsText(RgbToHls(colours[i]));
        EXPECT_EQ(ours, replies[i]);
        mismatches += ours != replies[i];
    }
}

TEST(ColorHlsOracle, HlsToRgbAgreesOverTheWholeScale)
{
    // Every luminance for a spread of hues and saturations, plus hues around the wrap and beyond.
    std::vector<std::array<int, 3>> cases;
    // Luminance runs on past 239, the value for white, so 240 to 245 check that both sides treat
    // an out-of-range input alike. 246 luminances by 14 hues by 6 saturations make 20664 cases.
    for (int l = 0; l <= 245; l += 1)
        for (int h : {0, 1, 38, 39, 78, 79, 118, 119, 158, 159, 160, 200, 238, 239})
            for (int s : {0, 1, 60, 119, 120, 239})
                cases.push_back({h, l, s});
    std::vector<std::string> requests;
    for (const auto& c : cases)
        requests.push_back("R " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]));
    const std::vector<std::string> replies = AskOracle(requests);
    ASSERT_EQ(replies.size(), cases.size());
    int mismatches = 0;
    for (size_t i = 0; i < cases.size() && mismatches < 10; ++i) {
        SCOPED_TRACE(requests[i]);
        const std::string ours = Hex(HlsToRgb(cases[i][0], cases[i][1], cases[i][2]));
        EXPECT_EQ(ours, replies[i]);
        mismatches += ours != replies[i];
    }
}

TEST(ColorHlsOracle, AdjustLuminanceAgrees)
{
    const std::vector<UiColor> colours = TestColours();
    // 300 either way is more than the whole luminance scale of 0 to 239, so those amounts push any
    // colour past one end.
    const int amounts[] = {-300, -80, -50, -5, 0, 10, 40, 50, 80, 300};
    std::vector<std::string> requests;
    // The amounts are dealt out in turn: colour 0 gets -300, colour 13 gets amounts[3], which is
    // -50. The comparison loop must pick its amount with the same expression, or it would check
    // against another request's reply.
    for (size_t i = 0; i < colours.size(); ++i)
        requests.push_back("A " + Hex(colours[i]) + " " + std::to_string(amounts[i % std::size(amounts)]));
    const std::vector<std::string> replies = AskOracle(requests);
    ASSERT_EQ(replies.size(), colours.size());
    int mismatches = 0;
    for (size_t i = 0; i < colours.size() && mismatches < 10; ++i) {
        SCOPED_TRACE(requests[i]);
        const std::string ours = Hex(AdjustLuminance(colours[i], amounts[i % std::size(amounts)]));
        EXPECT_EQ(ours, replies[i]);
        mismatches += ours != replies[i];
    }
}

// Entries 6..9 of all sixteen built-in schemes and the two default user schemes.
TEST(ColorHlsOracle, DerivedSchemeEntriesAgree)
{
    std::vector<SchemeBase> schemes;
    for (bool firstGeneration : {false, true}) {
        for (int n = 0; n < ColorSchemes::BUILT_IN_COUNT; ++n)
            schemes.push_back(ColorSchemes::BuiltIns(firstGeneration)[n].colors);
        schemes.push_back(ColorSchemes::DefaultUserScheme(firstGeneration));
    }
    std::vector<std::string> requests;
    // A request is "D" and then the scheme's base entries in hex, in index order, each after a
    // space.
    for (const SchemeBase& s : schemes) {
        std::string r = "D";
        for (UiColor c : s) {
            r += ' ';
            r += Hex(c);
        }
        requests.push_back(r);
    }
    const std::vector<std::string> replies = AskOracle(requests);
    ASSERT_EQ(replies.size(), schemes.size());
    // There are few schemes, so this loop needs no cap on mismatches.
    for (size_t i = 0; i < schemes.size(); ++i) {
        SCOPED_TRACE(requests[i]);
        const SchemeColors e = ColorSchemes::Derive(schemes[i]);
        EXPECT_EQ(Hex(e[6]) + " " + Hex(e[7]) + " " + Hex(e[8]) + " " + Hex(e[9]), replies[i]);
    }
}

}  // namespace ColorHlsOracleTestLocal
