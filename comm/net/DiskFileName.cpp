/*
 * Keeps an 8.3 file name in fixed columns: the name at 0 to 7, the extension at 8 to 10 and a zero
 * at 11. The setters start from Clear, so columns they don't write stay blank. GetText turns the
 * columns back into a dotted name, and MakeSafe cleans the two parts and writes them back in
 * place.
 */
#include "comm/net/DiskFileName.h"

#include <cstring>

void DiskFileName::Clear()
{
    std::memset(m_raw, ' ', SIZE - 1);
    m_raw[SIZE - 1] = '\0';
}

void DiskFileName::SetText(const char* text)
{
    Clear();
    if (!text)
        return;
    const char* p = text;
    for (int i = 0; i < 8 && *p && *p != '.'; ++i)
        m_raw[i] = *p++;
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return;
    // LOG.TXT is held as LOG, five blanks, then TXT.
    p = dot + 1;
    for (int i = 0; i < 3 && *p; ++i)
        m_raw[8 + i] = *p++;
}

void DiskFileName::SetRaw(const char* raw, int length)
{
    Clear();
    if (!raw)
        return;
    if (length > SIZE - 1)
        length = SIZE - 1;
    int i = 0;
    for (; i < length && raw[i]; ++i)
        m_raw[i] = raw[i];
    // Input shorter than 11 characters ends the string here, ahead of the remaining blanks.
    m_raw[i] = '\0';
}

std::string DiskFileName::GetText() const
{
    std::string name;
    std::string extension;
    for (int i = 0; i < 8 && m_raw[i]; ++i)
        if (m_raw[i] != ' ')
            name += m_raw[i];
    // The length check keeps the loop off bytes behind an early terminator left by SetRaw.
    if (std::strlen(m_raw) > 8)
        for (int i = 8; i < 11 && m_raw[i]; ++i)
            if (m_raw[i] != ' ')
                extension += m_raw[i];
    return extension.empty() ? name : name + "." + extension;
}

bool DiskFileName::MakeSafe()
{
    // Each part separately: the name is written back blank-padded in its own place.
    const auto clean = [](std::string part) {
        // Searches afresh after each removal, since erasing can join two dots: "./." becomes ".."
        // and then goes too.
        for (;;) {
            std::string::size_type at = part.find_first_of("/\\");
            if (at == std::string::npos)
                at = part.find("..");
            if (at == std::string::npos)
                return part;
            part.erase(at, part[at] == '.' ? 2 : 1);
        }
    };
    const std::string raw(m_raw, std::strlen(m_raw));
    const std::string name = clean(raw.substr(0, raw.size() < 8 ? raw.size() : 8));
    const std::string extension = clean(raw.size() > 8 ? raw.substr(8) : std::string());
    // Cleaning can only shorten a part, so each still fits its columns.
    Clear();
    std::memcpy(m_raw, name.data(), name.size());
    std::memcpy(m_raw + 8, extension.data(), extension.size());
    const std::string text = GetText();
    return !text.empty() && text != "." && text != "..";
}
