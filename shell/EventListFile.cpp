/*
 * Converts event lists to and from their text form and moves that text to and from disk. Reading
 * loads the whole file, splits it into lines, checks each field and replaces the list under the
 * write key once the text is accepted. Writing copies the events out, formats them and puts the
 * result in place through a temporary file. Both directions mark the list as saved as their last
 * step, so a failed call leaves that mark alone.
 */
#include "shell/EventListFile.h"

#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "platform/posix/SysLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The limit applies to each call of Read or Write, so one bad list cannot flood the log.
constexpr int MAX_LOGGED_LINES = 20;   // a garbage file logs this many lines and a summary

// Reads an optionally signed decimal number at `pos` (leading blanks skipped); false when there is
// none or it does not fit in 32 bits.
bool ReadNumber(std::string_view line, size_t& pos, int64_t& value)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
        negative = line[pos] == '-';
        ++pos;
    }
    const size_t start = pos;
    int64_t number = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        number = number * 10 + (line[pos] - '0');
        // Testing after each digit keeps the next multiplication far inside 64 bits, however long
        // the digit run is. The bound applies before the sign, so results lie within plus or minus
        // 2147483647.
        if (number > INT32_MAX)
            return false;
        ++pos;
    }
    // At least one digit is required, so an empty field or a lone sign fails. On failure `pos` may
    // already have moved; the callers give up on the line then.
    if (pos == start)
        return false;
    value = negative ? -number : number;
    return true;
}

// Blanks are skipped ahead of numbers but not here: "1, 2" parses and "1 ,2" does not.
bool ReadComma(std::string_view line, size_t& pos)
{
    if (pos >= line.size() || line[pos] != ',')
        return false;
    ++pos;
    return true;
}

bool InRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

}  // namespace

std::string EventListFile::CurrentPath(const std::string& dataFolder)
{
    // Without a folder the bare name is returned, which resolves against the working directory.
    if (dataFolder.empty())
        return CURRENT_NAME;
    if (dataFolder.back() == '/')
        return dataFolder + CURRENT_NAME;
    return dataFolder + "/" + CURRENT_NAME;
}

bool EventListFile::ParseLine(std::string_view line, RecallEvent& event)
{
    // time,slot,<letter>kind,number[,value-fields]
    size_t pos = 0;
    int64_t time = 0, slot = 0, kind = 0, field5 = 0;
    if (!ReadNumber(line, pos, time) || !ReadComma(line, pos) || !ReadNumber(line, pos, slot) ||
        !ReadComma(line, pos) || pos >= line.size())
        return false;
    // The letter must follow the comma directly, since a blank here would be taken as the letter
    // and refused below. The test above guarantees that this character exists.
    const char letter = line[pos++];
    if (!ReadNumber(line, pos, kind) || !ReadComma(line, pos) || !ReadNumber(line, pos, field5))
        return false;

    // HHMMSSFF: frames up to 29 at the fastest rate.
    if (!InRange(time, 0, 23595929))
        return false;
    // The decimal digits are split in pairs: 01020304 gives hour 1, minute 2, second 3, frame 4.
    // The range test above bounds the hours, but 12750000 passes it with minute 75, hence the
    // separate tests below.
    const int64_t hours = time / 1000000, minutes = time / 10000 % 100, seconds = time / 100 % 100,
                  frames = time % 100;
    if (minutes > 59 || seconds > 59 || frames > 29)
        return false;
    if (!InRange(slot, 1, RecallEvent::SLOT_COUNT) || !InRange(kind, 0, 255))
        return false;

    // Built aside and copied out at the end, so a refused line leaves the caller's event
    // untouched.
    RecallEvent parsed;
    parsed.m_time = Timecode::Make(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                                   static_cast<int>(frames));
    // Slots count from 1 in the file and from 0 in memory; the range test above keeps this
    // subtraction from going below 0.
    parsed.m_slot = static_cast<uint8_t>(slot - 1);
    parsed.m_kind = static_cast<uint8_t>(kind);
    // The fourth field depends on the letter: for R it is the 16-bit number, for P the 8-bit
    // group, with number and signed value following.
    if (letter == 'R') {
        if (!InRange(field5, 0, 65535))
            return false;
        parsed.m_marker = RecallEvent::MARKER_RECALL;
        parsed.m_number = static_cast<uint16_t>(field5);
    } else if (letter == 'P') {
        int64_t number = 0, value = 0;
        if (!ReadComma(line, pos) || !ReadNumber(line, pos, number) || !ReadComma(line, pos) ||
            !ReadNumber(line, pos, value))
            return false;
        if (!InRange(field5, 0, 255) || !InRange(number, 0, 65535) || !InRange(value, INT16_MIN, INT16_MAX))
            return false;
        parsed.m_marker = RecallEvent::MARKER_PARAM;
        parsed.m_group = static_cast<uint8_t>(field5);
        parsed.m_number = static_cast<uint16_t>(number);
        parsed.m_value = static_cast<int16_t>(value);
    } else {
        return false;
    }
    // Text after the last expected field is not examined, so a line with more behind it still
    // parses.
    event = parsed;
    return true;
}

bool EventListFile::Parse(std::string_view text, std::vector<RecallEvent>& events, std::vector<int>* skipped)
{
    if (text.size() < MAGIC_LENGTH || text.substr(0, MAGIC_LENGTH) != MAGIC)
        return false;
    std::vector<RecallEvent> parsed;
    size_t pos = MAGIC_LENGTH;
    int lineNumber = 1;   // the magic's own line
    while (pos < text.size()) {
        const char c = text[pos];
        // Only the line feed advances the count, so CR LF is one line. Empty lines pass through
        // here and are not reported as malformed.
        if (c == '\n') {
            ++lineNumber;
            ++pos;
            continue;
        }
        if (c == '\r') {
            ++pos;
            continue;
        }
        // The scan stops at the line end without consuming it; the next turn of the loop does that
        // and keeps the line number right.
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const std::string_view line = text.substr(pos, end - pos);
        RecallEvent event;
        if (line.size() <= MAX_LINE && ParseLine(line, event))
            parsed.push_back(event);
        else if (skipped)
            skipped->push_back(lineNumber);
        pos = end;
    }
    events = std::move(parsed);
    return true;
}

bool EventListFile::FormatLine(const RecallEvent& event, std::string& line)
{
    const int32_t seconds = event.m_time.Seconds();
    if (seconds < 0)
        return false;
    const int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
    // Packs the parts as decimal pairs: 3723 seconds and frame 4 give 1, 2, 3 and 4, so 1020304,
    // which the format below pads to 01020304.
    const int64_t time = ((hours * 100 + minutes) * 100 + secs) * 100 + event.m_time.Frames();
    char text[96];
    if (event.IsRecall())
        std::snprintf(text, sizeof text, "%08lld,%d,R%d,%d", static_cast<long long>(time), event.m_slot + 1,
                      event.m_kind, event.m_number);
    else if (event.IsParam())
        std::snprintf(text, sizeof text, "%08lld,%d,P%d,%d,%d,%d", static_cast<long long>(time), event.m_slot + 1,
                      event.m_kind, event.m_group, event.m_number, event.m_value);
    else
        return false;
    line = text;
    return true;
}

std::string EventListFile::Format(const std::vector<RecallEvent>& events, std::vector<size_t>* leftOut)
{
    std::string text = MAGIC;
    text += "\n";
    std::string line;
    for (size_t i = 0; i < events.size(); ++i) {
        // A failed call leaves the previous event's text in `line`, so the entry must be skipped
        // here or that event would be written twice.
        if (!FormatLine(events[i], line)) {
            if (leftOut)
                leftOut->push_back(i);
            continue;
        }
        text += line;
        text += "\n";
    }
    return text;
}

bool EventListFile::Read(EventWKey& key, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A list never saved is no fault (the first start has none); the callers say what they must.
        if (errno != ENOENT)
            SysLog::Write("ERROR: EventListFile::Read(): cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string text;
    // Each step runs only if the one before succeeded, and the size is checked before the buffer
    // is allocated. A failed seek leaves size at -1, which the log line then shows.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= MAX_FILE_SIZE && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        text.resize(static_cast<size_t>(size));
        // An empty file counts as read here and is refused later because it lacks the magic.
        ok = size == 0 || std::fread(text.data(), 1, text.size(), file) == text.size();
    }
    std::fclose(file);
    if (!ok) {
        SysLog::Write("ERROR: EventListFile::Read(): cannot read %s (size %ld)", path.c_str(), size);
        return false;
    }

    std::vector<RecallEvent> events;
    std::vector<int> skipped;
    if (!Parse(text, events, &skipped)) {
        SysLog::Write("ERROR: EventListFile::Read(): %s is not an event list", path.c_str());
        return false;
    }
    for (size_t i = 0; i < skipped.size() && i < MAX_LOGGED_LINES; ++i)
        SysLog::Write("ERROR: EventListFile::Read(): %s line %d malformed, skipped", path.c_str(), skipped[i]);
    if (skipped.size() > MAX_LOGGED_LINES)
        SysLog::Write("ERROR: EventListFile::Read(): %s: %zu malformed lines skipped in all", path.c_str(),
                      skipped.size());

    // Nothing before this point touches the key; clearing earlier would lose the current list when
    // the file turns out to be unusable.
    key.ClearEvents();
    for (const auto& event : events)
        key.InsertSorted(event);
    // Comes after the clearing and inserting, so the mark applies to the list as loaded.
    key.MarkSaved();
    return true;
}

bool EventListFile::Write(EventRKey& key, const std::string& path)
{
    std::vector<RecallEvent> events;
    events.reserve(static_cast<size_t>(key.GetCount()));
    for (int i = 0; i < key.GetCount(); ++i)
        events.push_back(key.GetEvent(i));
    std::vector<size_t> leftOut;
    const std::string text = Format(events, &leftOut);
    for (size_t i = 0; i < leftOut.size() && i < MAX_LOGGED_LINES; ++i) {
        const RecallEvent& event = events[leftOut[i]];
        SysLog::Write("ERROR: EventListFile::Write(): %s: event %zu (time code %d, slot %d) cannot be stored, left out",
                      path.c_str(), leftOut[i] + 1, event.m_time.Value(), event.m_slot + 1);
    }

    // The same folder means the same file system, which rename needs to replace the old file in
    // one step.
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        SysLog::Write("ERROR: EventListFile::Write(): cannot create %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // In the lines below each call stands before `&& ok`, so it runs even after an earlier
    // failure; the file must be closed in every case. The fsync comes before the rename so that
    // the contents reach the disk before the final name points to them.
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        // Logged before the removal, which could change errno.
        SysLog::Write("ERROR: EventListFile::Write(): cannot write %s: %s", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    key.MarkSaved();
    return true;
}
