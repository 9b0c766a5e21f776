// The multiband kit's EQ band reading and band-gain formula on the command line, for comparisons
// with independent references. Reads commands from stdin, one per line (blank lines and lines
// starting with '#' are skipped), and writes one line per command, numbers printed with %.17g:
//
//   grid                    -> grid f0 .. f264        the EQ view's grid frequencies in Hz
//   eq CH [ID VALUE]...     -> eq r0 .. r264          channel CH's response in dB from a group whose
//                                                     values are 0 except the pairs given
//   bands CH [ID VALUE]...  -> bands (TYPE STEP WIDTH SLOPE GAIN)...   the band list read
//   ruby-eq G [ID VALUE]... -> ruby-eq r0 .. r264     the Ruby EQ view's response of channel group G
//   ruby-bands G [ID VALUE]... -> ruby-bands (TYPE STEP WIDTH SLOPE GAIN)...   its band list
//   sard-eq CH [ID VALUE]...    -> sard-eq r0 .. r264     the Sard EQ view's response of channel CH (0..7)
//   sard-bands CH [ID VALUE]... -> sard-bands (TYPE STEP WIDTH SLOPE GAIN)...   its band list
//   upmix-eq B [ID VALUE]...    -> upmix-eq r0 .. r264    an up-mixer contour view's response of the block at B
//   upmix-bands B [ID VALUE]... -> upmix-bands (TYPE STEP WIDTH SLOPE GAIN)...   its band list
//   jade-eq CH [ID VALUE]...    -> jade-eq r0 .. r264     the Jade EQ view's response of channel CH
//   jade-bands CH [ID VALUE]... -> jade-bands (TYPE STEP WIDTH SLOPE GAIN)...   its band list
//   jet-eq CH [ID VALUE]...     -> jet-eq r0 .. r264      the Jet EQ view's response of channel CH
//   jet-bands CH [ID VALUE]...  -> jet-bands (TYPE STEP WIDTH SLOPE GAIN)...   its band list
//   shade-eq FIRST [ID VALUE]...    -> shade-eq r0 .. r241     the early-reflection shade EQ view's response,
//                                                     its bands from Lo Freq at FIRST
//   shade-bands FIRST [ID VALUE]... -> shade-bands (TYPE STEP WIDTH SLOPE GAIN)...   its band list
//   mica-bands CH [ID VALUE]...    -> mica-bands (KIND STEP WIDTH GAIN)...   the high-resolution EQ
//                                                     graph's band record of Mica channel CH
//   mica-eq Z CH [ID VALUE]...     -> mica-eq r0 .. r1145   its response with zoom value Z, on the fine
//                                                     grid (a curve of its own per channel: bands cached)
//   gain A B R D            -> gain v                 IoliteFiveBandGain (A, B, R, D)
//   malachite-gain A B R D  -> malachite-gain v       MalachiteFiveBandGain (A, B, R, D)
//   strip [ID VALUE]...     -> strip o0 .. o9         the ten strip offset values
//   nephrite-zero [ID VALUE]... -> nephrite-zero z0 .. z9   the Nephrite editor's reduction zero offsets,
//                                                     in the order of its strip records
//   jet-strip [ID VALUE]... -> jet-strip o0 .. o9     the same over the Jet group's ids
//
// A line that cannot be read is reported on stderr; the program then ends with status 2.
#include "algorithms/dynamics/AlgoJetBall.h"
#include "algorithms/dynamics/AlgoNephriteBall.h"
#include "algorithms/dynamics/JadeEqBands.h"
#include "algorithms/eq_fx_surround/AlgoRubyBall.h"
#include "algorithms/eq_fx_surround/AlgoSardBall.h"
#include "algorithms/eq_fx_surround/EqGraphBall.h"
#include "algorithms/eq_fx_surround/ParamGroupMica.h"
#include "algorithms/eq_fx_surround/UpmixContourView.h"
#include "algorithms/reverb/EarlyReflectionBall.h"
#include "device/eq/EqCurve.h"
#include "device/eq/EqCurveFine.h"
#include "device/multiband/IoliteFiveBandGain.h"
#include "device/multiband/MalachiteFiveBandGain.h"
#include "device/multiband/MultibandEqView.h"
#include "device/multiband/MultibandGainStrip.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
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

bool ReadValues(std::istringstream& in, std::map<int32_t, int32_t>& values)
{
    int32_t id = 0, value = 0;
    while (in >> id) {
        if (!(in >> value))
            return false;
        values[id] = value;
    }
    return in.eof();
}

bool RunMicaLine(const std::string& word, std::istringstream& in, std::vector<double>& out)
{
    static EqCurveFine curves[ParamGroupMica::CHANNEL_COUNT];
    int32_t zoom = 0, channel = 0;
    std::map<int32_t, int32_t> values;
    if ((word == "mica-eq" && !(in >> zoom)) || !(in >> channel) || channel < 0
        || channel >= ParamGroupMica::CHANNEL_COUNT || !ReadValues(in, values))
        return false;
    const auto read = [&values](int32_t id) {
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    };
    const EqFineBandList list = EqGraphBall::BuildBands(read, ParamGroupMica::BandId(channel, 0, ParamGroupMica::SWITCH));
    if (word == "mica-bands") {
        for (const EqFineBandList::Band& band : list.bands)
            out.insert(out.end(), {static_cast<double>(band.kind), static_cast<double>(band.step), band.width, band.gain});
        return true;
    }
    EqCurveFine& curve = curves[channel];
    curve.ComputeResponse(list, EqGraphBall::ZoomFactor(zoom));
    for (int i = 0; i < EqCurveFine::POINT_COUNT; ++i)
        out.push_back(curve.Response(i));
    return true;
}

bool RunLine(const std::string& line, EqCurve& curve)
{
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#')
        return true;
    std::vector<double> out;
    if (word == "grid") {
        for (int i = 0; i < EqCurve::POINT_COUNT; ++i)
            out.push_back(curve.Frequency(i));
    } else if (word == "eq" || word == "bands" || word == "ruby-eq" || word == "ruby-bands" || word == "jade-eq" ||
               word == "jade-bands" || word == "upmix-eq" || word == "upmix-bands" || word == "jet-eq" ||
               word == "jet-bands" || word == "shade-eq" || word == "shade-bands" || word == "sard-eq" ||
               word == "sard-bands") {
        int32_t channel = 0;
        std::map<int32_t, int32_t> values;
        if (!(in >> channel) || !ReadValues(in, values))
            return false;
        const auto read = [&values](int32_t id) {
            const auto it = values.find(id);
            return it == values.end() ? 0 : it->second;
        };
        const EqBandList list = word.starts_with("ruby-")   ? AlgoRubyBall::EQBasePage::BuildBands(read, channel)
                                : word.starts_with("jade-") ? JadeEqBands::Build(read, channel)
                                : word.starts_with("sard-") ? AlgoSardBall::EQChannelSubPage::BuildBands(read, channel)
                                : word.starts_with("upmix-") ? UpmixContourView::BuildBands(read, channel)
                                : word.starts_with("jet-")
                                    ? MultibandEqView::BuildCombined(read, AlgoJetBall::EqBands(), 16 * channel)
                                : word.starts_with("shade-") ? EarlyReflectionBall::ShadePage::EqView::BuildBands(read, channel)
                                                            : MultibandEqView::BuildBands(read, channel);
        if (word.ends_with("bands")) {
            for (int b = 0; b < list.bandCount; ++b) {
                const EqBandList::Band& band = list.bands[b];
                out.insert(out.end(), {static_cast<double>(band.type), static_cast<double>(band.step), band.width,
                                       static_cast<double>(band.slope), band.gain});
            }
        } else {
            curve.ComputeResponse(list);
            // The shade EQ computes its 242 points only; past them the curve holds older values.
            const int points = word == "shade-eq" ? std::min<int>(list.pointCount, EqCurve::POINT_COUNT) : EqCurve::POINT_COUNT;
            for (int i = 0; i < points; ++i)
                out.push_back(curve.Response(i));
        }
    } else if (word == "mica-bands" || word == "mica-eq") {
        if (!RunMicaLine(word, in, out))
            return false;
    } else if (word == "gain" || word == "malachite-gain") {
        float a = 0, b = 0;
        int32_t r = 0, d = 0;
        if (!(in >> a >> b >> r >> d))
            return false;
        out.push_back(word == "gain" ? IoliteFiveBandGain(a, b, r, d) : MalachiteFiveBandGain(a, b, r, d));
    } else if (word == "strip" || word == "jet-strip" || word == "nephrite-zero") {
        std::map<int32_t, int32_t> values;
        if (!ReadValues(in, values))
            return false;
        const auto read = [&values](int32_t id) {
            const auto it = values.find(id);
            return it == values.end() ? 0 : it->second;
        };
        if (word == "nephrite-zero") {
            for (const int32_t v : AlgoNephriteBall::ReductionZeros(read))
                out.push_back(v);
        } else {
            const MultibandGainStrip::Layout& layout =
                word == "strip" ? MultibandGainStrip::IOLITE_LAYOUT : AlgoJetBall::StripLayout();
            for (const int16_t v : MultibandGainStrip::OffsetValues(read, layout))
                out.push_back(v);
        }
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
    curve.Init();
    std::string line;
    int number = 0;
    int status = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (!RunLine(line, curve)) {
            std::fprintf(stderr, "multiband_kit: line %d cannot be read: %s\n", number, line.c_str());
            status = 2;
        }
    }
    std::fflush(stdout);
    return status;
}
