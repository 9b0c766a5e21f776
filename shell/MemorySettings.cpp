/*
 * Keeps each setting as text in a map under its section and key, so a number written as an integer
 * can be read back as a string or short. Writes and flushes also advance counters, which a caller
 * can compare to see what was done.
 */
#include "shell/MemorySettings.h"

#include "platform/posix/ProfileFile.h"

#include <cerrno>
#include <cstdlib>

std::string MemorySettings::ReadSettingString(const char* section, const char* key, const char* def)
{
    const auto it = m_values.find({section ? section : "", key ? key : ""});
    if (it == m_values.end())
        return def ? def : "";
    return it->second;
}

int32_t MemorySettings::ReadSettingInt(const char* section, const char* key, int32_t def)
{
    const auto it = m_values.find({section ? section : "", key ? key : ""});
    if (it == m_values.end())
        return def;
    char* end = nullptr;
    // Cleared first because strtol sets errno on overflow but never resets it. "12abc" reads as
    // 12; "abc" and empty text give the default.
    errno = 0;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || errno != 0)
        return def;
    return static_cast<int32_t>(value);
}

int16_t MemorySettings::ReadSettingShort(const char* section, const char* key, int16_t def)
{
    const auto it = m_values.find({section ? section : "", key ? key : ""});
    // The default covers a missing key only; text that is present goes to the parser.
    return it == m_values.end() ? def : ProfileFile::ParseShort(it->second);
}

bool MemorySettings::WriteSettingString(const char* section, const char* key, const char* text)
{
    ++m_writes;
    const std::pair<std::string, std::string> name{section ? section : "", key ? key : ""};
    // Null removes the key, so later reads give their default, whereas "" is stored as a value.
    // Both count as writes.
    if (!text)
        m_values.erase(name);
    else
        m_values[name] = text;
    return true;
}

bool MemorySettings::WriteSettingInt(const char* section, const char* key, int32_t value)
{
    return WriteSettingString(section, key, std::to_string(value).c_str());
}

bool MemorySettings::FlushSettings()
{
    ++m_flushes;
    return true;
}

bool MemorySettings::Has(const char* section, const char* key) const
{
    return m_values.count({section ? section : "", key ? key : ""}) != 0;
}
