/*
 * Keeps a settings file in memory as a list of lines and answers lookups from that list. Lookups
 * and writes first go through Load, which parses the file again only when its modification time or
 * size differs from what was last loaded. A write changes, adds or removes one line, joins the raw
 * text of the whole list and hands it to Save, so comments and lines that are not understood
 * survive. After a successful save the new time and size are recorded; after a failed one the list
 * is marked stale and the next use reads the disk again.
 */
#include "platform/posix/ProfileFile.h"

#include "platform/posix/SysLog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr int MAX_LINK_DEPTH = 40;   // the system's own limit for a chain of links

// Answers a view into the caller's text, so the result lives only as long as that text does.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The sizes are compared first because the views need not end in a zero; strncasecmp then stays
// within both.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The file a write must replace: symbolic links of the last part followed to their end (also to a
// target that does not exist yet), so the link stays a link.
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
        // lstat looks at the link itself, where stat would already have followed it. A missing
        // path ends the walk too, which is how a link to a file not yet made yields that file's
        // name.
        struct stat st{};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<size_t>(PATH_MAX), '\0');
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        // readlink adds no final zero and cuts silently, so a result that fills the buffer may be
        // incomplete and is not used.
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return current;
        target.resize(static_cast<size_t>(n));
        // A relative target counts from the folder that holds the link: "/etc/a.ini" pointing to
        // "sub/b.ini" becomes "/etc/sub/b.ini".
        if (target.front() != '/') {
            const size_t slash = current.rfind('/');
            if (slash != std::string::npos)
                target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    return current;
}

// One write may take only part of the text, so the loop goes on from what was accepted; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Follows links, so a change to the target's time or size is noticed as well. The stamp joins
// seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005. On failure both outputs
// keep the caller's values, and Load relies on that.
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

// Touches no file; clearing m_loaded makes the next access read the new path even if its time and
// size happen to match.
void ProfileFile::SetPath(std::string path)
{
    m_path = std::move(path);
    m_loaded = false;
}

// Turns each line of the contents into one entry, blank lines and comments included, because
// WriteString rebuilds the file from these entries. Keys ahead of the first header get an empty
// section name.
std::vector<ProfileFile::Line> ProfileFile::Parse(std::string_view contents)
{
    std::vector<Line> lines;
    std::string current;
    size_t pos = contents.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK ? BYTE_ORDER_MARK.size() : 0;
    while (pos < contents.size()) {
        size_t end = contents.find('\n', pos);
        if (end == std::string_view::npos)
            end = contents.size();
        std::string_view raw = contents.substr(pos, end - pos);
        // Steps over the line feed. A file that ends in one adds no empty last line, since pos
        // then equals the size.
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        Line line;
        line.text = std::string(raw);
        const std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            const size_t close = t.find(']');
            line.kind = Line::SECTION;
            // A header without its closing bracket runs to the end of the line: "[Net]" and "[Net"
            // both give "Net".
            current = std::string(Trim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
            line.section = current;
        } else if (!t.empty() && t.front() != ';') {
            const size_t eq = t.find('=');
            // A line with no "=" or with nothing before it stays OTHER: lookups pass over it, but
            // its text is kept.
            if (eq != std::string_view::npos && eq > 0) {
                line.kind = Line::KEY;
                line.section = current;
                line.key = std::string(Trim(t.substr(0, eq)));
                std::string_view v = Trim(t.substr(eq + 1));
                // The size check keeps a lone quote from counting as both the opening and the
                // closing one. Blanks inside the quotes are kept, because trimming came first.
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
    // A missing file keeps -1 for both, so its absence is remembered like any other state and the
    // file is noticed once it appears.
    int64_t stamp = -1, size = -1;
    const bool exists = !m_path.empty() && Stat(m_path, stamp, size);
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_lines.clear();
    // Set before reading, so a file that could not be read is not tried again until its time or
    // size changes.
    m_loaded = true;
    m_byteOrderMark = false;
    m_unreadable = false;
    m_stamp = stamp;
    m_size = size;
    if (!exists)
        return;
    std::string contents, reason;
    if (!ReadWhole(contents, reason)) {
        m_unreadable = true;
        if (!m_unreadableReported) {
            m_unreadableReported = true;
            SysLog::Write("ERROR: ProfileFile::Load(): %s: %s; its settings are not used and it is never rewritten",
                          m_path.c_str(), reason.c_str());
            std::fprintf(stderr, "helm: %s: %s; its settings are not used and it is never rewritten\n",
                         m_path.c_str(), reason.c_str());
        }
        return;
    }
    m_byteOrderMark = contents.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK;
    m_lines = Parse(contents);
}

bool ProfileFile::ReadWhole(std::string& contents, std::string& reason)
{
    const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st{};
    // Checks the opened descriptor rather than the path, so the answer concerns the very file that
    // is read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        reason = "not a file";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > MAX_FILE_SIZE) {
        close(fd);
        reason = "larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB";
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        contents.append(buf, static_cast<size_t>(n));
        if (contents.size() > MAX_FILE_SIZE) {   // it grew while being read
            close(fd);
            reason = "larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB";
            return false;
        }
    }
    close(fd);
    return true;
}

// The first match in file order wins when a key occurs twice. The pointer leads into m_lines and
// holds only until the next call that loads or changes the list.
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
    // No digits were consumed, so the text is not a number. Trailing text is accepted: "12abc"
    // reads as 12.
    if (end == s)
        return def;
    // 4294967297 becomes 1. Beyond 64 bits strtoll answers its largest or smallest value, whose
    // low halves give -1 and 0.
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
    // Only the low 16 bits count: "40000" gives -25536, and "-1" gives -1 through unsigned
    // wrap-around.
    return static_cast<int16_t>(static_cast<uint16_t>(negative ? 0u - n : n));
}

// Finds the place for the key in one pass over the list, edits the list, then saves all of it.
bool ProfileFile::WriteString(std::string_view section, std::string_view key, const char* value)
{
    if (m_path.empty() || section.empty() || key.empty())
        return false;
    Load();
    if (m_unreadable)
        return false;   // said when it was read
    // Keys and values never carry line breaks into the file.
    std::string safeValue = value ? value : "";
    // A line break inside a value would start a new line on the next read and could pass for a
    // header or another key.
    for (char& c : safeValue)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Indexes into m_lines, -1 while not found. lastInSection follows the header and then each key
    // of the section, so a new key lands after the last one and ahead of blank or comment lines
    // that trail the section.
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
        // Deleting a key that is not there succeeds without touching the disk.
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
            // The whole line is replaced, so earlier spacing and quotes around the old value go.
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
    std::string out(m_byteOrderMark ? BYTE_ORDER_MARK : std::string_view());
    // Uses the raw text, not the parsed fields, so untouched lines keep their form apart from
    // their line ends.
    for (const Line& l : m_lines)
        out += l.text + "\r\n";
    std::string reason;
    if (!Save(out, reason)) {
        ReportSaveFailure(reason);
        m_loaded = false;   // the lines in memory no longer match the file
        return false;
    }
    // Records the state just written; otherwise the next Load would take this write for a change
    // from outside and parse again.
    Stat(m_path, m_stamp, m_size);
    return true;
}

// Writes a temporary file beside the target and renames it over the target, which keeps its old
// contents until that last step.
bool ProfileFile::Save(const std::string& text, std::string& reason)
{
    const std::string target = FollowLinks(m_path);
    mode_t mode = 0644;   // a new file: less the umask
    bool keepMode = false;
    struct stat st{};
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            reason = "not a file";
            return false;
        }
        // A file nobody may write stays as it is, also for a user who could replace it.
        if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            reason = "the file is read-only";
            return false;
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    }
    // In the same folder, because rename cannot move a file between file systems.
    const std::string temp = target + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // fchmod is needed because open reduces the mode by the umask and leaves the mode of an
    // existing temporary file alone. fsync comes before the rename, so the name never moves to
    // data that has not been flushed.
    bool ok = (!keepMode || fchmod(fd, mode) == 0) && WriteAll(fd, text) && fsync(fd) == 0;
    if (!ok)
        reason = std::strerror(errno);
    // Closes in either case, but keeps the reason of an earlier failure.
    if (close(fd) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

// Later failures show only in the false result of the write.
void ProfileFile::ReportSaveFailure(const std::string& reason)
{
    if (m_saveFailureReported)
        return;
    m_saveFailureReported = true;
    SysLog::Write("ERROR: ProfileFile::WriteString(): cannot save the settings in %s: %s", m_path.c_str(),
                  reason.c_str());
    std::fprintf(stderr, "helm: cannot save the settings in %s: %s\n", m_path.c_str(), reason.c_str());
}

bool ProfileFile::WriteInt(std::string_view section, std::string_view key, int32_t value)
{
    return WriteString(section, key, std::to_string(value).c_str());
}

bool ProfileFile::WriteShort(std::string_view section, std::string_view key, int16_t value)
{
    return WriteString(section, key, std::to_string(value).c_str());
}

// A file that is already gone counts as deleted. The cached lines are dropped first, so the next
// access looks at the disk again.
bool ProfileFile::Reset()
{
    m_lines.clear();
    m_loaded = false;
    return m_path.empty() || unlink(m_path.c_str()) == 0 || errno == ENOENT;
}
