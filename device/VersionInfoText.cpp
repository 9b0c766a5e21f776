/*
 * Reads a small file into memory and splits text into lines without copying them. The lines handed
 * out are views into the caller's text and last only as long as it does.
 */
#include "device/VersionInfoText.h"

#include "platform/posix/SysLog.h"

#include <fstream>

bool VersionInfoText::Read(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // One byte more than the limit is requested: a file of 65536 bytes passes, and a longer one
    // shows itself as 65537 without being read to its end.
    text.assign(MAX_FILE + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    const size_t size = size_t(in.gcount());
    if (size < MIN_FILE)
        return false;
    if (size > MAX_FILE) {
        SysLog::Write("ERROR: VersionInfoText::Read(): the version-info file is too large");
        return false;
    }
    text.resize(size);
    return true;
}

void VersionInfoText::ForEachLine(std::string_view text, const std::function<bool(std::string_view)>& line)
{
    // Leading breaks are skipped here and runs of them below, so "a\r\n\r\nb" yields "a" and "b"
    // and no empty line.
    size_t start = text.find_first_not_of("\r\n");
    while (start != std::string_view::npos) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (!line(text.substr(start, end - start)))
            return;
        start = text.find_first_not_of("\r\n", end);
    }
}
