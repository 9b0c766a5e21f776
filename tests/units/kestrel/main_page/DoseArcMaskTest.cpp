#include "units/kestrel/main_page/DoseArcMask.h"

#include "tests/support/TestPaths.h"
#include "ui/ImageBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace DoseArcMaskTestLocal {

namespace {

constexpr int32_t SIZE = 160;
constexpr int kAngles[] = {0, 1, 45, 89, 90, 135, 180, 225, 269, 270};

ImageBuffer OpaqueRing(uint8_t alpha)
{
    ImageBuffer image;
    EXPECT_TRUE(image.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, SIZE, SIZE));
    for (int32_t y = 0; y < SIZE; ++y)
        for (int32_t x = 0; x < SIZE; ++x) {
            uint8_t* p = image.PixelAt(x, y);
            p[0] = alpha;
            p[1] = p[2] = p[3] = 200;
        }
    return image;
}

void WriteAlpha(const ImageBuffer& image, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P5 " << SIZE << " " << SIZE << " 255\n";
    for (int32_t y = 0; y < SIZE; ++y)
        for (int32_t x = 0; x < SIZE; ++x)
            out.put(static_cast<char>(image.PixelAt(x, y)[0]));
}

// Counts the pixels `compare -metric AE` finds different at a fuzz of 51 %: a shown pixel against a
// hidden one, anywhere off the boundary pixels the mask leaves grey.
long DifferentPixels(const std::string& a, const std::string& b)
{
    const std::string command = "compare -metric AE -fuzz 51% '" + a + "' '" + b + "' null: 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char text[128] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    pclose(pipe);
    text[n] = 0;
    return std::strtol(text, nullptr, 10);
}

class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/dose_arc_XXXXXX";
        if (mkdtemp(name))
            path = name;
    }
    ~TempDir()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    std::string path;
};

// The mask of each angle against one drawn by tools/kestrel_dose_mask.py from the gauge's
// description, compared by ImageMagick: only the boundary line's partial-coverage pixels may differ.
TEST(KestrelDoseArcMask, MatchesTheIndependentMaskOffTheBoundary)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string angles;
    for (int a : kAngles)
        angles += " " + std::to_string(a);
    const std::string script = testpaths::SourceDir().string() + "/tools/kestrel_dose_mask.py";
    ASSERT_EQ(std::system(("/usr/bin/python3 -B '" + script + "' '" + dir.path + "' 160" + angles).c_str()), 0);
    for (int a : kAngles) {
        SCOPED_TRACE("angle " + std::to_string(a));
        ImageBuffer image = OpaqueRing(255);
        DoseArcMask::MaskDoseArc(image, a);
        const std::string ours = dir.path + "/ours_" + std::to_string(a) + ".pgm";
        WriteAlpha(image, ours);
        EXPECT_EQ(DifferentPixels(ours, dir.path + "/mask_" + std::to_string(a) + ".pgm"), 0);
    }
}

// Between 45 and 135 degrees the boundary leaves the bottom and top edges for the left one: every
// pixel of the gauge's 270 degrees clearly beyond the angle (clockwise from straight down, 90
// pointing left) is cleared, every pixel clearly before it kept, so the arc grows with the angle
// there as everywhere. (The quarter right of straight down is no part of the gauge.)
TEST(KestrelDoseArcMask, BetweenFortyFiveAndHundredThirtyFiveTheArcFollowsTheAngle)
{
    constexpr double PI = 3.14159265358979323846;
    constexpr double MARGIN = 2.0;   // pixels from the boundary ray, and from the centre
    for (int a : {46, 50, 60, 75, 89, 91, 100, 120, 134}) {
        SCOPED_TRACE("angle " + std::to_string(a));
        ImageBuffer image = OpaqueRing(255);
        DoseArcMask::MaskDoseArc(image, a);
        int wrong = 0;
        for (int32_t y = 0; y < SIZE; ++y)
            for (int32_t x = 0; x < SIZE; ++x) {
                const double dx = x + 0.5 - SIZE / 2.0, dy = y + 0.5 - SIZE / 2.0;
                const double r = std::hypot(dx, dy);
                double theta = std::atan2(-dx, dy) * 180.0 / PI;
                if (theta < 0)
                    theta += 360.0;
                const double off = theta - a;
                if (theta > 270.0 || r < MARGIN || r * std::sin(std::min(std::abs(off), 90.0) * PI / 180.0) < MARGIN)
                    continue;
                const uint8_t alpha = image.PixelAt(x, y)[0];
                wrong += off > 0 ? alpha != 0 : alpha != 255;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(KestrelDoseArcMask, PartialCoverageOnlyOnTheBoundaryAndScalesAlpha)
{
    const struct { const char* name; int angle; bool partial; } cases[] = {
        { "1 degree: a steep line", 1, true },
        { "45 degrees: no partial coverage", 45, false },
        { "90 degrees: a horizontal edge", 90, false },
        { "135 degrees: the line ends at row -1, one row past the diagonal", 135, true },
        { "269 degrees: a flat line", 269, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer image = OpaqueRing(200);
        DoseArcMask::MaskDoseArc(image, c.angle);
        int partial = 0;
        for (int32_t y = 0; y < SIZE; ++y)
            for (int32_t x = 0; x < SIZE; ++x) {
                const uint8_t alpha = image.PixelAt(x, y)[0];
                EXPECT_LE(alpha, 200);
                partial += alpha != 0 && alpha != 200;
                EXPECT_EQ(image.PixelAt(x, y)[1], 200);   // the colour stays
            }
        EXPECT_EQ(partial > 0, c.partial);
        EXPECT_LE(partial, SIZE);
    }
    // A transparent pixel stays transparent; a paletted or alpha-less image is left alone.
    ImageBuffer clear = OpaqueRing(0);
    DoseArcMask::MaskDoseArc(clear, 1);
    EXPECT_EQ(clear.PixelAt(0, 0)[0], 0);
    ImageBuffer plain;
    ASSERT_TRUE(plain.Create(ImageBuffer::FORMAT_TRUE_COLOR, false, 4, 4));
    plain.PixelAt(0, 0)[0] = 77;
    DoseArcMask::MaskDoseArc(plain, 0);
    EXPECT_EQ(plain.PixelAt(0, 0)[0], 77);
}

}  // namespace

}  // namespace DoseArcMaskTestLocal
