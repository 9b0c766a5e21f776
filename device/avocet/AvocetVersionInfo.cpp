/*
 * Turns a family's line of the version-info text into packed version numbers that can be compared
 * directly. ReadFile clears the result and passes the file's text to Parse, which takes the date
 * and the first readable line of the key.
 */
#include "device/avocet/AvocetVersionInfo.h"

#include "device/VersionInfoText.h"

#include <cstdio>

namespace {

// The line's text after the key as a terminated copy of at most MAX_REST characters.
void Rest(std::string_view line, size_t from, char (&out)[AvocetVersionInfo::MAX_REST + 1])
{
    // `from` must not exceed the line's length, or substr throws; both callers have matched a
    // prefix of that length first.
    const std::string_view rest = line.substr(from, AvocetVersionInfo::MAX_REST);
    rest.copy(out, rest.size());
    out[rest.size()] = '\0';
}

}  // namespace

uint32_t AvocetVersionInfo::Pack(int major, int minor, int patch)
{
    // 1.2.3 gives 65536 + 512 + 3 = 66051. Order holds only while minor and patch stay below 256.
    return uint32_t(major) * 65536u + uint32_t(minor) * 256u + uint32_t(patch);
}

bool AvocetVersionInfo::Parse(std::string_view text, std::string_view key, Info& info)
{
    char rest[MAX_REST + 1];
    bool found = false;
    VersionInfoText::ForEachLine(text, [&](std::string_view line) {
        if (line.starts_with("DATE")) {
            Rest(line, 4, rest);
            int y = 0, m = 0, d = 0;
            if (sscanf(rest, "%04d.%02d.%02d", &y, &m, &d) == 3) {
                char date[40];
                snprintf(date, sizeof date, "%04d.%02d.%02d", y, m, d);
                info.latest = date;
            }
            return true;
        }
        // Every line starts with an empty key, so an empty one must match none.
        if (key.empty() || !line.starts_with(key))
            return true;
        Rest(line, key.size(), rest);
        int n[9] = {};
        // "1.05; ..." stops this form at the first semicolon, so the second form reads it as
        // 1.5.0.
        if (sscanf(rest, "%d.%d.%d; %d.%02d.%02d; %d.%02d.%02d;", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7],
                   &n[8]) == 9) {
            info.application = Pack(n[0], n[1], n[2]);
        } else if (sscanf(rest, "%d.%02d; %d.%02d.%02d; %d.%02d.%02d;", &n[0], &n[1], &n[3], &n[4], &n[5], &n[6], &n[7],
                          &n[8]) == 8) {
            info.application = Pack(n[0], n[1], 0);
        } else {
            return true;
        }
        info.unit = Pack(n[3], n[4], n[5]);
        info.dsp = Pack(n[6], n[7], n[8]);
        found = true;
        return false;
    });
    return found;
}

bool AvocetVersionInfo::ReadFile(const std::string& path, std::string_view key, Info& info)
{
    info = Info();
    std::string text;
    return VersionInfoText::Read(path, text) && Parse(text, key, info);
}
