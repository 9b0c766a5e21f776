#include "platform/posix/ProfileFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool Stat(const std::string& path, int64_t& stamp, int64_t& size)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return false;
    stamp = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    size = static_cast<int64_t>(st.st_size);
    return true;
}

}  // namespace

void ProfileFile::SetPath(std::string path)
{
    m_path = std::move(path);
    m_loaded = false;
}

std::vector<ProfileFile::Line> ProfileFile::Parse(std::string_view contents)
{
    std::vector<Line> lines;
    std::string current;
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t end = contents.find('\n', pos);
        if (end == std::string_view::npos)
            end = contents.size();
        std::string_view raw = contents.substr(pos, end - pos);
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        Line line;
        line.text = std::string(raw);
        const std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            const size_t close = t.find(']');
            line.kind = Line::SECTION;
            current = std::string(Trim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
            line.section = current;
        } else if (!t.empty() && t.front() != ';') {
            const size_t eq = t.find('=');
            if (eq != std::string_view::npos && eq > 0) {
                line.kind = Line::KEY;
                line.section = current;
                line.key = std::string(Trim(t.substr(0, eq)));
                std::string_view v = Trim(t.substr(eq + 1));
                if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
                    v = v.substr(1, v.size() - 2);
                line.value = std::string(v);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void ProfileFile::Load()
{
    int64_t stamp = -1, size = -1;
    const bool exists = !m_path.empty() && Stat(m_path, stamp, size);
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_lines.clear();
    m_loaded = true;
    m_stamp = stamp;
    m_size = size;
    if (!exists)
        return;
    FILE* f = fopen(m_path.c_str(), "rb");
    if (!f)
        return;
    std::string contents;
    char buf[8192];
    size_t n;
    while (contents.size() < MAX_FILE_SIZE && (n = fread(buf, 1, sizeof buf, f)) > 0)
        contents.append(buf, std::min(n, MAX_FILE_SIZE - contents.size()));
    fclose(f);
    m_lines = Parse(contents);
}

const ProfileFile::Line* ProfileFile::Find(std::string_view section, std::string_view key)
{
    Load();
    for (const Line& line : m_lines)
        if (line.kind == Line::KEY && SameName(line.section, section) && SameName(line.key, key))
            return &line;
    return nullptr;
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key)
{
    return Find(section, key) != nullptr;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key, std::string_view def)
{
    const Line* line = Find(section, key);
    if (!line || line->value.size() >= MAX_VALUE)
        return std::string(def);
    return line->value;
}

int32_t ProfileFile::ReadInt(std::string_view section, std::string_view key, int32_t def)
{
    const Line* line = Find(section, key);
    if (!line)
        return def;
    const char* s = line->value.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = strtoll(s, &end, 10);
    if (end == s)
        return def;
    if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN)
        return static_cast<int32_t>(static_cast<uint32_t>(v));   // "%ld" keeps the low 32 bits
    return static_cast<int32_t>(v);
}

int16_t ProfileFile::ReadShort(std::string_view section, std::string_view key, int16_t def)
{
    const Line* line = Find(section, key);
    return line ? ParseShort(line->value) : def;
}

int16_t ProfileFile::ParseShort(std::string_view v)
{
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10 + static_cast<uint32_t>(v[i] - '0');   // wraps like the system reader
    return static_cast<int16_t>(static_cast<uint16_t>(negative ? 0u - n : n));
}

bool ProfileFile::WriteString(std::string_view section, std::string_view key, const char* value)
{
    if (m_path.empty() || section.empty() || key.empty())
        return false;
    Load();
    // Keys and values never carry line breaks into the file.
    std::string safeValue = value ? value : "";
    for (char& c : safeValue)
        if (c == '\r' || c == '\n')
            c = ' ';
    int sectionAt = -1, keyAt = -1, lastInSection = -1;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const Line& l = m_lines[static_cast<size_t>(i)];
        if (l.kind == Line::SECTION && SameName(l.section, section) && sectionAt < 0) {
            sectionAt = i;
            lastInSection = i;
        } else if (sectionAt >= 0 && SameName(l.section, section) && l.kind != Line::SECTION) {
            if (l.kind == Line::KEY) {
                lastInSection = i;
                if (keyAt < 0 && SameName(l.key, key))
                    keyAt = i;
            }
        }
    }
    if (!value) {
        if (keyAt < 0)
            return true;
        m_lines.erase(m_lines.begin() + keyAt);
    } else {
        Line line;
        line.kind = Line::KEY;
        line.section = std::string(section);
        line.key = std::string(key);
        line.value = safeValue;
        line.text = line.key + "=" + safeValue;
        if (keyAt >= 0) {
            m_lines[static_cast<size_t>(keyAt)] = line;
        } else if (sectionAt >= 0) {
            m_lines.insert(m_lines.begin() + lastInSection + 1, line);
        } else {
            Line header;
            header.kind = Line::SECTION;
            header.section = std::string(section);
            header.text = "[" + header.section + "]";
            m_lines.push_back(header);
            m_lines.push_back(line);
        }
    }
    std::string out;
    for (const Line& l : m_lines)
        out += l.text + "\r\n";
    const std::string temp = m_path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_loaded = false;   // the lines in memory no longer match the file
        return false;
    }
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t w = write(fd, out.data() + done, out.size() - done);
        if (w <= 0) {
            close(fd);
            unlink(temp.c_str());
            m_loaded = false;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (!synced || rename(temp.c_str(), m_path.c_str()) != 0) {
        unlink(temp.c_str());
        m_loaded = false;
        return false;
    }
    Stat(m_path, m_stamp, m_size);
    return true;
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view key, int32_t value)
{
    return WriteString(section, key, std::to_string(value).c_str());
}

bool ProfileFile::WriteShort(std::string_view section, std::string_view key, int16_t value)
{
    return WriteString(section, key, std::to_string(value).c_str());
}

bool ProfileFile::Reset()
{
    m_lines.clear();
    m_loaded = false;
    return m_path.empty() || unlink(m_path.c_str()) == 0 || errno == ENOENT;
}
