// The meter scale functions and the sections' scales on the command line, for comparisons with an
// independent reference. Reads commands from stdin, one per line (blank lines and lines starting
// with '#' are skipped); every word is separated by blanks. Values are meter units (U per dB).
//
// Scale functions: the function's name, its parameters, then any number of values V; the answer is
// the name and one pixel offset per value.
//   ValueToPixels TYPE U L INVERTED V...        CenterValueToPixels U L SHIFT V...
//   GainReductionToPixels U L V...              BalanceToPixels U L V...
//   LevelToPixels12 TYPE U W H V...             LoudnessToPixels U W H V...
//   CenterValueToPixels20 U L V...              CenterValueToSteps U W V...
//     e.g. "ValueToPixels 0 8 201 0 0 -240 -480"  ->  "ValueToPixels 0 150 200"
//
// Sections: "section KIND TYPE WIDTH HEIGHT TITLE" starts one (KIND: plain, wide, alt, flush,
// center, malachite-in or malachite-out; TITLE "-" for none; the section is made at 0, 0 without a
// device, so every meter value reads 0). These lines then change it, in the order given:
//   header 0|1   scaleflag 0|1   numbers 0|1   units U   shift N   inverted 0|1
//   scalelabel TEXT|-         (its width is measured in the bold 10 font: Liberation Sans)
//   sidetexts LEFT RIGHT      ("-" for an empty text)
//   meter LABEL ID WIDTH TOP GAP        short LABEL ID WIDTH        space N
//   centermeters   aroundscale   aroundscalealt
//   marks     prints the section: "strip INDEX LEFT TOP RIGHT BOTTOM" for every strip, then in
//             drawing order "tick LEFT TOP RIGHT BOTTOM OPACITY" and "text LEFT TOP RIGHT BOTTOM
//             FLAGS TEXT" (section coordinates, right and bottom excluded; FLAGS the alignment
//             flags in decimal: 0 left, 1 centred, 2 right, +4 vertically centred, +32 one line),
//             then "end"
// A line that cannot be read is reported on stderr; the program then ends with status 2.
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MalachiteInMeterSection.h"
#include "device/meters/MalachiteOutMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "hosts/headless/UiHostHeadless.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* Text(const std::string& word)
{
    return word == "-" ? "" : word.c_str();
}

// name -> (parameter count, function of the parameters and one value)
using Function = std::function<int32_t(const std::vector<int64_t>&, int64_t)>;
const std::map<std::string, std::pair<int, Function>>& Functions()
{
    static const std::map<std::string, std::pair<int, Function>> functions = {
        {"ValueToPixels", {4, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::ValueToPixels(static_cast<int32_t>(p[0]), v, static_cast<int32_t>(p[1]),
                                              static_cast<int32_t>(p[2]), p[3] != 0);
         }}},
        {"CenterValueToPixels", {3, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::CenterValueToPixels(v, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]),
                                                    static_cast<int32_t>(p[2]));
         }}},
        {"GainReductionToPixels", {2, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::GainReductionToPixels(v, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]));
         }}},
        {"BalanceToPixels", {2, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::BalanceToPixels(v, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]));
         }}},
        {"LevelToPixels12", {4, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::LevelToPixels12(static_cast<int32_t>(p[0]), v, static_cast<int32_t>(p[1]),
                                                static_cast<int32_t>(p[2]), static_cast<int32_t>(p[3]));
         }}},
        {"LoudnessToPixels", {3, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::LoudnessToPixels(v, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]),
                                                 static_cast<int32_t>(p[2]));
         }}},
        {"CenterValueToPixels20", {2, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::CenterValueToPixels20(v, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]));
         }}},
        {"CenterValueToSteps", {2, [](const std::vector<int64_t>& p, int64_t v) {
             return MeterStrip::CenterValueToSteps(v, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]));
         }}},
    };
    return functions;
}

class Session {
public:
    explicit Session(UiBall* root) : m_root(root) {}
    bool Run(const std::string& line);

private:
    bool Marks();

    UiBall* m_root;
    std::unique_ptr<MeterSection> m_section;
};

bool Session::Run(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#')
        return true;

    if (const auto it = Functions().find(word); it != Functions().end()) {
        std::vector<int64_t> parameters(static_cast<size_t>(it->second.first));
        for (int64_t& p : parameters)
            if (!(in >> p))
                return false;
        std::string out = word;
        int64_t v = 0;
        while (in >> v)
            out += " " + std::to_string(it->second.second(parameters, v));
        if (!in.eof())
            return false;
        std::printf("%s\n", out.c_str());
        return true;
    }

    if (word == "section") {
        std::string kind, title;
        int32_t type = 0, width = 0, height = 0;
        if (!(in >> kind >> type >> width >> height >> title))
            return false;
        m_section.reset();
        if (kind == "center")
            m_section = std::make_unique<CenterScaleMeterSection>();
        else if (kind == "malachite-in")
            m_section = std::make_unique<MalachiteInMeterSection>();
        else if (kind == "malachite-out")
            m_section = std::make_unique<MalachiteOutMeterSection>();
        else
            m_section = std::make_unique<MeterSection>();
        if (kind == "wide")
            return m_section->CreateWide(type, 0, Text(title), 0, 0, width, height, m_root);
        if (kind == "alt")
            return m_section->CreateAlt(type, 0, Text(title), 0, 0, width, height, m_root);
        if (kind == "flush")
            return m_section->CreateFlush(type, 0, Text(title), 0, 0, width, height, m_root);
        if (kind != "plain" && kind != "center" && kind != "malachite-in" && kind != "malachite-out")
            return false;
        return m_section->Create(type, 0, Text(title), 0, 0, width, height, m_root);
    }
    if (!m_section)
        return false;
    MeterSection& s = *m_section;
    int32_t a = 0, b = 0, c = 0, d = 0;
    std::string label, right;
    if (word == "header" && in >> a)
        s.SetHeader(a != 0);
    else if (word == "scaleflag" && in >> a)
        s.SetScaleShown(a != 0);
    else if (word == "numbers" && in >> a)
        s.SetNumbersShown(a != 0);
    else if (word == "units" && in >> a)
        s.SetUnitsPerDb(static_cast<int16_t>(a));
    else if (word == "shift" && in >> a)
        s.SetRangeShift(static_cast<int16_t>(a));
    else if (word == "inverted" && in >> a)
        s.SetInverted(a != 0);
    else if (word == "scalelabel" && in >> label)
        s.SetScaleLabel(label == "-" ? nullptr : label.c_str());
    else if (word == "sidetexts" && in >> label >> right)
        s.SetSideTexts(Text(label), Text(right));
    else if (word == "meter" && in >> label >> a >> b >> c >> d)
        return s.AddMeter(Text(label), static_cast<uint8_t>(a), b, c, d) != nullptr;
    else if (word == "short" && in >> label >> a >> b)
        return s.AddShortMeter(Text(label), static_cast<uint8_t>(a), b) != nullptr;
    else if (word == "space" && in >> a)
        s.AddSpace(a);
    else if (word == "centermeters")
        s.CenterMeters();
    else if (word == "aroundscale")
        s.CenterMetersAroundScale();
    else if (word == "aroundscalealt")
        s.CenterMetersAroundScaleAlt();
    else if (word == "marks")
        return Marks();
    else
        return false;
    return true;
}

bool Session::Marks()
{
    for (size_t i = 0; i < m_section->StripCount(); ++i) {
        const UiRect& r = m_section->Strip(i)->GetRect();
        std::printf("strip %zu %d %d %d %d\n", i, r.left, r.top, r.right, r.bottom);
    }
    MeterSection::Marks marks;
    m_section->CollectMarks(marks);
    for (const MeterScaleMark& m : marks) {
        if (m.kind == MeterScaleMark::TICK)
            std::printf("tick %d %d %d %d %d\n", m.rect.left, m.rect.top, m.rect.right, m.rect.bottom, m.opacity);
        else
            std::printf("text %d %d %d %d %u %s\n", m.rect.left, m.rect.top, m.rect.right, m.rect.bottom, m.flags,
                        m.Chars());
    }
    std::printf("end\n");
    return true;
}

}  // namespace

int main()
{
    int status = 0;
    {
        UiHostHeadless host(800, 600);   // the fonts come from it
        UiTheme theme;
        UiTheme::SetCurrent(&theme);
        theme.SetColorScheme(0);
        UiBall root;
        root.Create(1, 0, 0, 4000, 4000, 0, true, nullptr);
        Session session(&root);
        std::string line;
        int number = 0;
        while (std::getline(std::cin, line)) {
            ++number;
            if (!session.Run(line)) {
                std::fprintf(stderr, "meter_scale: line %d cannot be read: %s\n", number, line.c_str());
                status = 2;
            }
        }
        UiTheme::SetCurrent(nullptr);
    }
    std::fflush(stdout);
    return status;
}
