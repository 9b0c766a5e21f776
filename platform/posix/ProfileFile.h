#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An INI-style settings file read and written key by key: "[Section]" lines and "Key=Value" lines.
// Section and key names compare without regard to case; values are trimmed of blanks and of one
// pair of surrounding quotes. Every write rewrites the whole file through a temporary file and a
// rename, so a crash never leaves half a file; lines end in CR LF, and CR LF or LF are read; a
// leading UTF-8 byte-order mark is skipped and written back. A symbolic link is written through:
// its target is replaced and keeps its permission bits. A file that cannot be read whole (larger
// than MAX_FILE_SIZE, or a read error) is never rewritten. The first write that fails writes one
// system-log line and one line on stderr. The file is read again whenever it changed on disk.
// Not thread-safe: one owner thread.
class ProfileFile {
public:
    static constexpr size_t MAX_FILE_SIZE = 16 << 20;   // settings take a few kilobytes; a larger file is left alone
    static constexpr size_t MAX_VALUE = 4095;           // longer values read as the default

    ProfileFile() = default;
    explicit ProfileFile(std::string path) : m_path(std::move(path)) {}

    void SetPath(std::string path);
    const std::string& Path() const { return m_path; }

    // The value, or `def` when the key is missing or its value has MAX_VALUE characters or more.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {});
    // Parsed as a signed decimal ("%ld"); `def` when missing or not a number.
    int32_t ReadInt(std::string_view section, std::string_view key, int32_t def);
    // Leading decimal digits (with an optional sign) as 16 bits; `def` when missing, 0 when malformed.
    int16_t ReadShort(std::string_view section, std::string_view key, int16_t def);
    // The 16-bit reader's rule for a value that is there: leading decimal digits with an optional
    // sign, wrapped to 16 bits; 0 when there are none.
    static int16_t ParseShort(std::string_view value);
    bool HasKey(std::string_view section, std::string_view key);

    // Null value deletes the key. Creates the file and the section when needed. False, with the file
    // untouched, when it cannot be written or was not read whole.
    bool WriteString(std::string_view section, std::string_view key, const char* value);
    bool WriteInt(std::string_view section, std::string_view key, int32_t value);
    bool WriteShort(std::string_view section, std::string_view key, int16_t value);
    bool Flush() { return true; }   // every write is already on disk
    bool Reset();                   // deletes the file

    // Parses file contents (after a byte-order mark) into lines; exposed for the fuzz target.
    struct Line {
        std::string text;     // the raw line without its end
        std::string section;  // for a section header: its name
        std::string key;      // for a key line: its name (trimmed)
        std::string value;    // and its value (trimmed, unquoted)
        enum Kind { OTHER, SECTION, KEY } kind = OTHER;
    };
    static std::vector<Line> Parse(std::string_view contents);

private:
    void Load();
    const Line* Find(std::string_view section, std::string_view key);
    // False (and the reason) when the file could not be read whole; it is then never rewritten.
    bool ReadWhole(std::string& contents, std::string& reason);
    bool Save(const std::string& text, std::string& reason);
    // Says once, in the system log and on stderr, that the settings could not be saved.
    void ReportSaveFailure(const std::string& reason);

    std::string m_path;
    std::vector<Line> m_lines;
    bool m_loaded = false;
    bool m_byteOrderMark = false;   // the file began with one
    bool m_unreadable = false;      // the file on disk was not read whole: no write replaces it
    bool m_unreadableReported = false;
    bool m_saveFailureReported = false;
    int64_t m_stamp = -1;   // modification time (ns) of what was loaded
    int64_t m_size = -1;
};
