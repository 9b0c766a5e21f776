/*
 * Keeps typed values as prefixed text in a ProfileFile. Read is the one place that turns a stored
 * line into a type and its payload; GetType, ReadString and ReadDword build on it, and the two
 * writers put on the prefixes it looks for. A failed ReadString or ReadDword leaves the caller's
 * output as it was.
 */
#include "platform/posix/RegistryStore.h"

#include <cstdio>

namespace {

constexpr const char* PREFIX_SZ = "sz:";
constexpr const char* PREFIX_MULTI_SZ = "multi_sz:";
constexpr const char* PREFIX_DWORD = "dword:";

bool StartsWith(const std::string& text, const char* prefix, std::string& rest)
{
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0)
        return false;
    rest = text.substr(p.size());
    return true;
}

// One to eight hexadecimal digits, nothing else.
bool ParseDword(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.size() > 8)
        return false;
    // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 = 31. The
    // limit of eight digits keeps the first from being shifted out of the 32 bits.
    uint32_t v = 0;
    for (const char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        v = v << 4 | digit;
    }
    value = v;
    return true;
}

}  // namespace

RegistryStore::Type RegistryStore::Read(const std::string& key, const std::string& name, std::string& rest)
{
    if (!m_file.HasKey(key, name))
        return TYPE_NONE;
    const std::string text = m_file.ReadString(key, name, "");
    uint32_t ignored;
    if (StartsWith(text, PREFIX_SZ, rest))
        return TYPE_SZ;
    if (StartsWith(text, PREFIX_MULTI_SZ, rest))
        return TYPE_MULTI_SZ;
    // A dword whose digits do not parse counts as TYPE_NONE, although rest has been filled by
    // then.
    if (StartsWith(text, PREFIX_DWORD, rest) && ParseDword(rest, ignored))
        return TYPE_DWORD;
    return TYPE_NONE;
}

RegistryStore::Type RegistryStore::GetType(const std::string& key, const std::string& name)
{
    std::string rest;
    return Read(key, name, rest);
}

bool RegistryStore::ReadString(const std::string& key, const std::string& name, size_t maxBytes, std::string& text)
{
    std::string rest;
    const Type type = Read(key, name, rest);
    if (type == TYPE_MULTI_SZ)
        rest = rest.substr(0, rest.find('|'));
    else if (type != TYPE_SZ)
        return false;
    // The + 1 counts the terminating zero: "/first" needs a maxBytes of 7, and a maxBytes of 0
    // refuses even an empty text.
    if (rest.size() + 1 > maxBytes)
        return false;
    text = rest;
    return true;
}

bool RegistryStore::ReadDword(const std::string& key, const std::string& name, uint32_t& value)
{
    std::string rest;
    return Read(key, name, rest) == TYPE_DWORD && ParseDword(rest, value);
}

bool RegistryStore::WriteString(const std::string& key, const std::string& name, const std::string& text)
{
    return m_file.WriteString(key, name, (PREFIX_SZ + text).c_str());
}

bool RegistryStore::WriteDword(const std::string& key, const std::string& name, uint32_t value)
{
    char text[24];
    // 255 is stored as dword:000000FF; prefix, digits and terminating zero take 15 of the 24
    // bytes.
    std::snprintf(text, sizeof text, "%s%08X", PREFIX_DWORD, value);
    return m_file.WriteString(key, name, text);
}
