// The EQ response engine on the command line, for comparisons with independent references.
// Reads commands from stdin, one per line (blank lines and lines starting with '#' are skipped),
// and writes one line per command to stdout: the command's word, then its numbers separated by
// single spaces, each printed with %.17g ("inf", "-inf" and "nan" as such).
//
//   section FS TYPE FREQ WIDTH SLOPE GAIN
//       -> section b0 b1 b2 a1 a2            EqFilterSection set up in this order of setters
//                                            (sample rate, type, frequency, width, slope, gain),
//                                            then GetCoefficients; refused values stay at the
//                                            new section's defaults
//   cascade FS KIND FREQ WIDTH GAIN SECOND
//       -> cascade b0 b1 b2 a1 a2 b0 b1 b2 a1 a2
//                                            DesignCascade of a new section (order = KIND):
//                                            the first section, then the second
//   grid       -> grid f0 .. f264            EqCurve's frequencies in Hz
//   finegrid   -> finegrid f0 .. f1145       EqCurveFine's frequencies in Hz
//   curve FS POINTS COUNT [TYPE STEP WIDTH SLOPE GAIN]...
//       -> curve r0 .. r(n-1)                EqCurve::ComputeResponse of a band list with that
//                                            sample rate, point count and band count; up to 5
//                                            bands follow (bands not given keep the list's
//                                            defaults: type 0, step 0, width 0, slope 0, gain 0);
//                                            n = min(POINTS, 265) responses in dB
//   fine FS POINTS MULT COUNT [KIND STEP WIDTH GAIN]...
//       -> fine r0 .. r(n-1)                 EqCurveFine::ComputeResponse with multiplier MULT;
//                                            bands not given: kind 1, step 0, width 0, gain 0;
//                                            n = min(POINTS, 1146). One curve serves every fine
//                                            command, so its band cache carries from line to line
//   fine-init  -> fine-init                  EqCurveFine::Init (cache and responses cleared)
//   kestrel V0 .. V19
//       -> kestrel r0 .. r239                the Kestrel speaker-set graph's curve of a channel's
//                                            20 band parameters (per band Filter, Freq., Gain, on)
//
// A line that cannot be read is reported on stderr; the program then ends with status 2.
#include "device/eq/EqCurve.h"
#include "device/eq/EqCurveFine.h"
#include "device/eq/EqFilterSection.h"
#include "units/kestrel/speaker_sets/KestrelEqBands.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Print(const char* word, const std::vector<double>& values)
{
    std::fputs(word, stdout);
    for (const double v : values)
        std::printf(" %.17g", v);
    std::putchar('\n');
}

void Add(std::vector<double>& out, const EqBiquad& c)
{
    out.insert(out.end(), {c.b0, c.b1, c.b2, c.a1, c.a2});
}

bool RunLine(const std::string& line, EqCurve& curve, EqCurveFine& fine)
{
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#')
        return true;
    std::vector<double> out;
    if (word == "section") {
        double fs, freq, width, gain;
        int32_t type, slope;
        if (!(in >> fs >> type >> freq >> width >> slope >> gain))
            return false;
        EqFilterSection s;
        s.SetSampleRate(fs);
        s.SetType(type);
        s.SetFrequency(freq);
        s.SetWidth(width);
        s.SetSlope(slope);
        s.SetGainDb(gain);
        Add(out, s.GetCoefficients());
    } else if (word == "cascade") {
        double fs, freq, width, gain;
        int32_t kind, second;
        if (!(in >> fs >> kind >> freq >> width >> gain >> second))
            return false;
        EqFilterSection s;
        s.SetSampleRate(fs);
        s.SetOrder(kind);
        s.SetFrequency(freq);
        s.SetWidth(width);
        s.SetGainDb(gain);
        EqBiquad first, secondSection;
        s.DesignCascade(second, first, secondSection);
        Add(out, first);
        Add(out, secondSection);
    } else if (word == "grid") {
        for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
            out.push_back(curve.Frequency(i));
    } else if (word == "finegrid") {
        for (int i = 0; i < EqCurveFine::POINT_COUNT; ++i)
            out.push_back(fine.Frequency(i));
    } else if (word == "curve") {
        EqBandList list;
        int points = 0, count = 0;
        if (!(in >> list.sampleRate >> points >> count))
            return false;
        list.pointCount = static_cast<int16_t>(points);
        list.bandCount = static_cast<int16_t>(count);
        for (EqBandList::Band& b : list.bands) {
            int step = 0;
            if (!(in >> b.type))
                break;
            if (!(in >> step >> b.width >> b.slope >> b.gain))
                return false;
            b.step = static_cast<int16_t>(step);
        }
        curve.ComputeResponse(list);
        for (int i = 0; i < std::min(points, EqCurve::POINT_COUNT); ++i)
            out.push_back(curve.Response(i));
    } else if (word == "kestrel") {
        std::array<int32_t, KESTREL_EQ_BAND_PARAMS> values{};
        for (int32_t& v : values)
            if (!(in >> v))
                return false;
        const EqBandList list = KestrelEqBands(values);
        curve.ComputeResponse(list);
        for (int i = 0; i < list.pointCount; ++i)
            out.push_back(curve.Response(i));
    } else if (word == "fine") {
        EqFineBandList list;
        int points = 0, count = 0;
        double multiplier = 1.0;
        if (!(in >> list.sampleRate >> points >> multiplier >> count))
            return false;
        list.pointCount = static_cast<int16_t>(points);
        list.bandCount = static_cast<int16_t>(count);
        for (EqFineBandList::Band& b : list.bands) {
            int step = 0;
            if (!(in >> b.kind))
                break;
            if (!(in >> step >> b.width >> b.gain))
                return false;
            b.step = static_cast<int16_t>(step);
        }
        fine.ComputeResponse(list, multiplier);
        for (int i = 0; i < std::min(points, EqCurveFine::POINT_COUNT); ++i)
            out.push_back(fine.Response(i));
    } else if (word == "fine-init") {
        fine.Init();
    } else {
        return false;
    }
    Print(word.c_str(), out);
    return true;
}

}  // namespace

int main()
{
    EqCurve curve;
    auto fine = std::make_unique<EqCurveFine>();
    std::string line;
    int number = 0;
    int status = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (!RunLine(line, curve, *fine)) {
            std::fprintf(stderr, "eq_response: line %d cannot be read: %s\n", number, line.c_str());
            status = 2;
        }
    }
    std::fflush(stdout);
    return status;
}
