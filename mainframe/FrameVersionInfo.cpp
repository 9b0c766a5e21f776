/*
 * Reads the published version list and turns its numbers into display text. ReadFile loads the
 * text and hands it to Parse, which walks the lines, takes the date and packs the version pairs of
 * the line that matches the device type. The two text functions then work from the filled Info or
 * from a single version word. Only ReadFile clears the Info, so a direct caller of Parse should
 * pass a fresh one.
 */
#include "mainframe/FrameVersionInfo.h"

#include "device/DeviceType.h"
#include "device/VersionInfoText.h"

#include <cstdio>

namespace {

// A reader of the line with scanf's rules for the few conversions the file uses: "%d" skips
// blanks and takes a signed number, a width limits the digits, a blank in the pattern takes any
// run of blanks. Numbers are capped so that no text overflows them.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : m_line(line) {}

    void SkipBlanks()
    {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t'))
            ++m_pos;
    }
    // On failure `value` keeps its old content and the position moves past blanks only, so a lone
    // sign is not consumed.
    bool Number(int32_t& value, size_t width = 0)
    {
        SkipBlanks();
        size_t p = m_pos;
        bool negative = false;
        size_t limit = width ? width : m_line.size();
        if (p < m_line.size() && (m_line[p] == '-' || m_line[p] == '+')) {
            negative = m_line[p] == '-';
            ++p;
            // The sign uses up one place of the width, so a width of 2 reads "-5" but only the 1
            // of "-12".
            if (width)
                --limit;
        }
        int64_t n = 0;
        size_t digits = 0;
        while (p < m_line.size() && digits < limit && m_line[p] >= '0' && m_line[p] <= '9') {
            // The test comes before the multiplication, so the largest result is 9999999. Further
            // digits are passed over but not added: "12345678" gives 1234567.
            if (n < 1000000)
                n = n * 10 + (m_line[p] - '0');
            ++p;
            ++digits;
        }
        if (digits == 0)
            return false;
        m_pos = p;
        value = static_cast<int32_t>(negative ? -n : n);
        return true;
    }
    bool Literal(char c)
    {
        if (m_pos < m_line.size() && m_line[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

private:
    std::string_view m_line;
    size_t m_pos = 0;
};

uint16_t Word(int32_t major, int32_t minor)
{
    if (major < 0)
        major = 0;
    if (minor < 0)
        minor = 0;
    // Major 3 and minor 5 give 0x0305, which VersionText shows as "3.05".
    return static_cast<uint16_t>(((major & 0xFF) << 8) | (minor & 0xFF));
}

// "%d.%02d; " repeated five times; the count of numbers read.
int ReadPairs(std::string_view rest, int32_t numbers[10])
{
    // Counts single numbers, so "2.10; 3" gives 3. The last pair read needs no semicolon, because
    // its numbers are counted before the semicolon is looked for.
    LineScanner scan(rest);
    int count = 0;
    for (int pair = 0; pair < 5; ++pair) {
        if (!scan.Number(numbers[count]))
            return count;
        ++count;
        if (!scan.Literal('.') || !scan.Number(numbers[count], 2))
            return count;
        ++count;
        if (!scan.Literal(';'))
            return count;
        scan.SkipBlanks();
    }
    return count;
}

}  // namespace

const char* FrameVersionInfo::ProductTag(int32_t deviceType)
{
    switch (deviceType) {
    case DEVICE_CONDOR:
    case DEVICE_CONDORX:
        return "CONDOR";
    case DEVICE_CONDOR_GEN2:
        return "CONDORGEN2";
    case DEVICE_KITE:
        return "Kite";
    case DEVICE_KITE_GEN2:
        return "KiteGEN2";
    case DEVICE_MERLIN:
        return "Merlin";
    case DEVICE_MERLIN_GEN2:
        return "MerlinGEN2";
    case DEVICE_CONDOR_ALT:
        return "IVORYCND";
    case DEVICE_CONDOR_ALT_GEN2:
        return "IVORYCNDGEN2";
    default:
        return nullptr;
    }
}

bool FrameVersionInfo::Parse(std::string_view text, int32_t deviceType, Info& info)
{
    const char* tag = ProductTag(deviceType);
    const std::string_view key = tag ? std::string_view(tag) : std::string_view();
    bool found = false;
    VersionInfoText::ForEachLine(text, [&](std::string_view line) {
        if (line.substr(0, 4) == "DATE") {
            LineScanner scan(line.substr(4));
            int32_t y = 0, m = 0, d = 0;
            // All three parts must be read before `info` is touched, so a malformed date line
            // leaves an earlier date standing.
            if (scan.Number(y, 4) && scan.Literal('.') && scan.Number(m, 2) && scan.Literal('.') && scan.Number(d, 2)) {
                info.dated = true;
                info.year = y;
                info.month = m;
                info.day = d;
            }
            return true;
        }
        // A type without a tag matches no line, though the date is still taken. "CONDOR" also
        // matches the start of a "CONDORGEN2" line, but the "GEN2" left over is no number, so
        // ReadPairs returns 0 and the walk goes on.
        if (key.empty() || line.substr(0, key.size()) != key)
            return true;
        int32_t n[10] = {};
        const int count = ReadPairs(line.substr(key.size()), n);
        if (count <= 7)
            return true;
        info.application = Word(n[0], n[1]);
        info.frame = Word(n[2], n[3]);
        info.dsp = Word(n[4], n[5]);
        info.ethernet = Word(n[6], n[7]);
        // The fifth pair is optional; with 8 or 9 numbers read the Lattice word is 0.
        info.lattice = count >= 10 ? Word(n[8], n[9]) : 0;
        found = true;
        return false;
    });
    return found;
}

bool FrameVersionInfo::ReadFile(const std::string& path, int32_t deviceType, Info& info)
{
    // Cleared before reading, so a failed read leaves no old versions behind. A false result can
    // still come with a date, when only the edition's line is absent.
    info = Info();
    std::string text;
    return VersionInfoText::Read(path, text) && Parse(text, deviceType, info);
}

std::string FrameVersionInfo::LatestInfoText(const Info& info)
{
    if (!info.dated)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "Latest info: %04d.%02d.%02d", info.year, info.month, info.day);
    return text;
}

std::string FrameVersionInfo::VersionText(int32_t word)
{
    const int32_t major = (word >> 8) & 0xFF, minor = word & 0xFF;
    // Both parts must be 0 for "N/A"; a word of 7 still shows as "0.07".
    if (major <= 0 && minor <= 0)
        return "N/A";
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", major, minor);
    return text;
}
