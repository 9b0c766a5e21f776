#include "shell/CompactPathForDisplay.h"

#include "platform/winapi.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

std::string CompactPath(const std::string& path, int32_t width, const std::function<int32_t(const std::string&)>& measure)
{
    if (path.empty() || measure(path) <= width)
        return path;
    // Where the folders begin: after the server name of "//server/", after the root "/", or at once.
    size_t start = 0;
    if (path.compare(0, 2, "//") == 0) {
        const size_t slash = path.find('/', 2);
        if (slash == std::string::npos)
            return path;
        start = slash + 1;
    } else if (path.front() == '/') {
        start = 1;
    }
    // The four characters from `start` become ".../"; they must end before the last name begins,
    // so that the result never reaches past the path and the last name stays whole. A folder's
    // closing "/" belongs to its name.
    const size_t nameEnd = path.size() > 1 && path.back() == '/' ? path.size() - 1 : path.size();
    const size_t last = path.rfind('/', nameEnd - 1);
    if (last == std::string::npos || last < start + 3)
        return path;
    std::string text = path;
    text.replace(start, 4, ".../");
    while (measure(text) > width) {
        const size_t slash = text.find('/', start + 4);
        if (slash == std::string::npos || slash + 1 == text.size())
            break;
        text.erase(start + 4, slash + 1 - (start + 4));
    }
    return text;
}

std::string CompactPathForDisplay(const std::string& path, int32_t width, const Font* font)
{
    return CompactPath(path, width, [font](const std::string& text) {
        return UiMeasureText(text.c_str(), UiRect(0, 0, 0x7FFF, 0x7FFF), DT_SINGLELINE | DT_NOPREFIX, font).width;
    });
}
