// The loudness kit's drawing and scale arithmetic on the command line, for comparisons with
// independent references. One command per run; numbers are printed in decimal.
//
//   aaline X0 Y0 X1 Y1 W H [SIDE BASELINE START END SOLID OPACITY]
//       one filled anti-aliased segment in white on a black W x H canvas (defaults: side 0,
//       baseline -1, start weight 1, end weight 0, solid 0, opacity 255); prints H rows of W
//       pixel values 0..255 (the coverage times the opacity)
//   stepped X0 Y0 X1 Y1 INTENSITY STARTCOVERAGE ENDCOVERAGE NOSPLIT
//       the stepped line plotted into a pixel list without merging; prints "X Y INTENSITY" per point
//   ring CX CY RADIUS WIDTH FILL W H
//       the ring (disc when FILL is 1) in white at intensity 255 on a black W x H canvas; rows as aaline
//   lamps VALUE [LOW RANGE NEWER]
//       the short-term meter at a value in thousandths of the arc; the thresholds from "Low Level
//       Below", "Momentary Range" (-1: the meter has none) and the newer-unit flag (defaults
//       30 -1 0: the first boundary at the top); prints "lit N", "thresholds T1 T2" and per lamp
//       "lamp I ANGLE STATE" (STATE -1 unlit, else 0..2), angles with four decimals
//   convert READING RANGE REFERENCE
//       a newer unit's reading in tenths to thousandths of the arc
//   elapsed VALID SECONDS
//       the elapsed-time text
//   radar HEIGHT
//       the radar's rules for a view of that height: "radius R", then per ring and age (0..359)
//       "fade RING AGE COLOR PLAIN" (colour words in hex), and for g = 0, 0.01 .. 1.30
//       "fill G REACH F0 F1 F2 F3" (reach with four decimals; 0 empty, 1 partial, 2 full)
// A command that cannot be read is reported on stderr; the program then ends with status 2.
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/RadarViewPanel.h"
#include "device/loudness/ShortTermMeter.h"
#include "ui/AntialiasedLine.h"
#include "ui/ImageView.h"
#include "ui/RadarRaster.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using GaugeBase::ShortTermMeter;

bool Number(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0';
}

// Arguments from `first` on as numbers; false when there are fewer than `least` or one is not a number.
bool Numbers(int argc, char** argv, int first, size_t least, std::vector<double>& out)
{
    for (int i = first; i < argc; ++i) {
        double v = 0;
        if (!Number(argv[i], v))
            return false;
        out.push_back(v);
    }
    return out.size() >= least;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "loudness_kit: %s\n", what);
    return 2;
}

ImageView Black(int32_t w, int32_t h)
{
    ImageView canvas;
    if (!canvas.Create(false, w, h, false))
        return canvas;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w * 3; ++x)
            canvas.Row(y)[x] = 0;
    return canvas;
}

void PrintRows(const ImageView& canvas)
{
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 0; x < canvas.Width(); ++x)
            std::printf(x ? " %d" : "%d", canvas.Row(y)[x * 3]);
        std::printf("\n");
    }
}

bool CanvasSize(double w, double h)
{
    return w >= 1 && h >= 1 && w <= 4096 && h <= 4096;
}

int AaLine(const std::vector<double>& a)
{
    if (!CanvasSize(a[4], a[5]))
        return Fail("aaline: canvas size out of range");
    ImageView canvas = Black(static_cast<int32_t>(a[4]), static_cast<int32_t>(a[5]));
    const auto arg = [&](size_t i, double d) { return a.size() > i ? a[i] : d; };
    DrawAntialiasedLine(0, 0, canvas, static_cast<int32_t>(a[0]), static_cast<int32_t>(a[1]),
                        static_cast<int32_t>(a[2]), static_cast<int32_t>(a[3]), 0xFFFFFF,
                        static_cast<int32_t>(arg(11, 255)), static_cast<int32_t>(arg(6, 0)),
                        static_cast<int32_t>(arg(7, -1)), static_cast<float>(arg(8, 1)), static_cast<float>(arg(9, 0)),
                        1, arg(10, 0) != 0);
    PrintRows(canvas);
    return 0;
}

int Stepped(const std::vector<double>& a)
{
    std::vector<PixelPoint> points(4096);
    PixelList list;
    list.points = points.data();
    PixelListInit(list, static_cast<int16_t>(points.size()), PixelList::MODE_BLEND, 0, 1);
    PixelListSteppedLine(static_cast<int32_t>(a[0]), static_cast<int32_t>(a[1]), list, static_cast<int32_t>(a[2]),
                         static_cast<int32_t>(a[3]), static_cast<int32_t>(a[4]), static_cast<float>(a[5]),
                         static_cast<float>(a[6]), a[7] != 0);
    for (int k = 0; k < list.count; ++k)
        std::printf("%d %d %d\n", points[static_cast<size_t>(k)].x, points[static_cast<size_t>(k)].y,
                    points[static_cast<size_t>(k)].intensity);
    return 0;
}

int Ring(const std::vector<double>& a)
{
    if (!CanvasSize(a[5], a[6]))
        return Fail("ring: canvas size out of range");
    ImageView canvas = Black(static_cast<int32_t>(a[5]), static_cast<int32_t>(a[6]));
    DrawRing(255, 0, 0, canvas, a[0], a[1], a[2], a[3], 0xFFFFFF, a[4] != 0);
    PrintRows(canvas);
    return 0;
}

int Lamps(const std::vector<double>& a)
{
    const auto value = static_cast<int32_t>(a[0]);
    const auto low = static_cast<int32_t>(a.size() > 1 ? a[1] : 30);
    const auto range = static_cast<int32_t>(a.size() > 2 ? a[2] : -1);
    const bool newer = a.size() > 3 && a[3] != 0;
    const float t1 = ShortTermMeter::LowThreshold(low, range < 0 ? 1 : range, newer);
    const float t2 = ShortTermMeter::TOP_ANGLE;
    const int lit = ShortTermMeter::LitLamps(value);
    std::printf("lit %d\nthresholds %.4f %.4f\n", lit, t1, t2);
    for (int i = 0; i < ShortTermMeter::LAMPS; ++i) {
        const float f = ShortTermMeter::LampAngle(i);
        std::printf("lamp %d %.4f %d\n", i, f, i < lit ? ShortTermMeter::LampState(f, t1, t2) : -1);
    }
    return 0;
}

int Radar(const std::vector<double>& a)
{
    using GaugeBase::RadarViewPanel;
    if (a[0] < 80 || a[0] > 1000)
        return Fail("radar: height out of range");
    const int32_t radius = RadarViewPanel::RadiusOf(static_cast<int32_t>(a[0]));
    std::printf("radius %d\n", radius);
    for (int ring = 0; ring < RadarViewPanel::RINGS; ++ring)
        for (int age = 0; age < GaugeBase::RADAR_POSITIONS; ++age)
            std::printf("fade %d %d %06X %06X\n", ring, age, RadarViewPanel::FadeOf(ring, age),
                        RadarViewPanel::PlainColorOf(ring, age));
    for (int i = 0; i <= 130; ++i) {
        const double g = i / 100.0;
        std::printf("fill %.2f %.4f", g, RadarViewPanel::ReachOf(g, radius));
        for (int ring = 0; ring < RadarViewPanel::RINGS; ++ring)
            std::printf(" %d", static_cast<int>(RadarViewPanel::FillOf(g, ring)));
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Fail("no command");
    const std::string command = argv[1];
    std::vector<double> a;
    if (command == "aaline")
        return Numbers(argc, argv, 2, 6, a) ? AaLine(a) : Fail("aaline X0 Y0 X1 Y1 W H [SIDE BASELINE START END SOLID OPACITY]");
    if (command == "stepped")
        return Numbers(argc, argv, 2, 8, a) ? Stepped(a) : Fail("stepped X0 Y0 X1 Y1 INTENSITY START END NOSPLIT");
    if (command == "ring")
        return Numbers(argc, argv, 2, 7, a) ? Ring(a) : Fail("ring CX CY RADIUS WIDTH FILL W H");
    if (command == "lamps")
        return Numbers(argc, argv, 2, 1, a) ? Lamps(a) : Fail("lamps VALUE [LOW RANGE NEWER]");
    if (command == "convert") {
        if (!Numbers(argc, argv, 2, 3, a))
            return Fail("convert READING RANGE REFERENCE");
        std::printf("%d\n", ShortTermMeter::ConvertReading(static_cast<int16_t>(a[0]), static_cast<int32_t>(a[1]),
                                                           static_cast<int32_t>(a[2])));
        return 0;
    }
    if (command == "elapsed") {
        if (!Numbers(argc, argv, 2, 2, a) || a[1] < 0)
            return Fail("elapsed VALID SECONDS");
        std::printf("%s\n", GaugeBase::FormatElapsedTime(a[0] != 0, static_cast<uint32_t>(a[1])).c_str());
        return 0;
    }
    if (command == "radar")
        return Numbers(argc, argv, 2, 1, a) ? Radar(a) : Fail("radar HEIGHT");
    return Fail("unknown command");
}
