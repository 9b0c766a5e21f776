/*
 * Checks and trims the texts typed for network addresses, masks and computer names. The address
 * and mask checks each run ParseAddress first and then judge only the four numbers it gives back.
 * No state is kept between calls. The checks do not trim, so a blank anywhere in the text makes
 * them fail unless the caller has removed it.
 */
#include "shell/SetupText.h"

namespace {

bool IsHostFirstNumber(int32_t first)
{
    return first >= 1 && first <= 222 && first != 127;
}

}  // namespace

std::string SetupText::RemoveBlanks(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

std::string SetupText::TrimRight(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(0, end);
}

bool SetupText::ParseAddress(const std::string& text, int32_t octets[4])
{
    // The numbers gather here first, so a refused text leaves the caller's octets untouched.
    int32_t parsed[4] = {};
    int part = 0;
    int digits = 0;
    bool leadingZero = false;
    for (const char c : text) {
        if (c == '.') {
            // Refuses an empty number, as in "1..2", and a fourth dot, which would carry part past
            // the end of the array.
            if (digits == 0 || part == 3)
                return false;
            ++part;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        if (digits == 1 && leadingZero)
            return false;   // "01" could be read as octal elsewhere
        if (digits == 0)
            leadingZero = c == '0';
        parsed[part] = parsed[part] * 10 + (c - '0');
        if (++digits > 3 || parsed[part] > 255)
            return false;
    }
    if (part != 3 || digits == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        octets[i] = parsed[i];
    return true;
}

bool SetupText::IsRemoteAddress(const std::string& text)
{
    int32_t o[4];
    if (!ParseAddress(text, o))
        return false;
    // Tested before the first-number rule, which refuses a leading 0.
    if (o[0] == 0 && o[1] == 0 && o[2] == 0 && o[3] == 0)
        return true;
    return IsHostFirstNumber(o[0]);
}

bool SetupText::IsHostAddress(const std::string& text)
{
    int32_t o[4];
    if (!ParseAddress(text, o))
        return false;
    // Without the mask no last number can be refused: x.x.x.0 and x.x.x.255 are hosts on a /16.
    return IsHostFirstNumber(o[0]);
}

bool SetupText::IsSubnetMask(const std::string& text)
{
    int32_t o[4];
    if (!ParseAddress(text, o))
        return false;
    const uint32_t mask = (static_cast<uint32_t>(o[0]) << 24) | (static_cast<uint32_t>(o[1]) << 16) |
                          (static_cast<uint32_t>(o[2]) << 8) | static_cast<uint32_t>(o[3]);
    if (mask == 0 || mask == 0xFFFFFFFFu)
        return false;
    const uint32_t hosts = ~mask;
    return (hosts & (hosts + 1)) == 0;
}

bool SetupText::IsComputerName(const std::string& text)
{
    if (text.empty() || text.size() > MAX_COMPUTER_NAME || text.front() == '-' || text.back() == '-')
        return false;
    bool allDigits = true;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!digit && !letter && c != '-')
            return false;
        allDigits = allDigits && digit;
    }
    return !allDigits;
}
