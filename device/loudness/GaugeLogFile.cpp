/*
 * Turns a binary loudness log, a header followed by 16-bit values at one per second, into a
 * commented text file, and makes names for such files. ConvertFile reads the binary, hands it to
 * Convert and writes the result; Convert runs ParseHeader, HeaderBlock and AppendValues in that
 * order. The Egret path is separate: the caller passes the header from ParseEgretHeader to
 * EgretText together with the values. The parsers and converters fill local objects and hand them
 * over only on success. TrimLogHeader goes the other way and reduces a finished text to its header
 * for display.
 */
#include "device/loudness/GaugeLogFile.h"

#include "platform/posix/LocalTime.h"
#include "platform/posix/SysLog.h"
#include "ui/UiFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The first vsnprintf only measures and uses up args, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (size > 0) {
        // vsnprintf also writes a terminating zero, so the buffer is one byte longer for the call
        // and is cut back afterwards.
        text.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(size));
    }
    va_end(again);
    return text;
}

int32_t ReadInt32(std::span<const uint8_t> bytes, size_t offset)
{
    // Lowest byte first. Each byte is widened to unsigned before the shift, so a high top byte
    // cannot overflow a signed int. There is no bounds check: the caller must have made sure that
    // offset + 3 is inside.
    return static_cast<int32_t>(uint32_t{bytes[offset]} | (uint32_t{bytes[offset + 1]} << 8) |
                                (uint32_t{bytes[offset + 2]} << 16) | (uint32_t{bytes[offset + 3]} << 24));
}

// A zero-terminated Latin-1 text within its field, as UTF-8.
std::string ReadText(std::span<const uint8_t> bytes, size_t offset, size_t size)
{
    std::string text;
    // A text that fills its field has no zero, so the field size ends the loop as well.
    for (size_t i = offset; i < offset + size && bytes[i] != 0; ++i) {
        const uint8_t c = bytes[i];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            // Latin-1 codes equal the Unicode code points, so two bytes are enough: 0xE9 becomes
            // 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// A header text on one comment line: a line break inside it would start a line without "#".
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string Tenths(const char* format, int32_t value)
{
    // The header stores levels in tenths: -231 with "%+5.1f" reads "-23.1".
    return Format(format, value / 10.0);
}

std::string TimeText(const LocalTime& t)
{
    return Format("%4.4d-%2.2d-%2.2d\t%2.2d:%2.2d:%2.2d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Blanks after the loudness maximum's label up to seven characters.
std::string MaxModePadding(const std::string& label)
{
    // Keeps the value column aligned: a label of three bytes gets four blanks, one of seven or
    // more gets none.
    return std::string(label.size() < 7 ? 7 - label.size() : 0, ' ');
}

// Folds only A to Z. Bytes of UTF-8 letters must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

// Reads one of two layouts, chosen by `avocet`, after checking the size that layout needs. On
// false, `out` is left as it was.
bool GaugeLogFile::ParseHeader(std::span<const uint8_t> bytes, bool avocet, Header& out)
{
    Header h;
    h.avocet = avocet;
    if (avocet) {
        if (bytes.size() < AVOCET_HEADER_SIZE)
            return false;
        h.length = ReadInt32(bytes, 8);
        h.program = ReadInt32(bytes, 12);
        h.maximum = ReadInt32(bytes, 16);
        h.range = ReadInt32(bytes, 20);
        h.truePeak = ReadInt32(bytes, 24);
        h.maxMode = ReadText(bytes, 28, 8);
        h.clockInterrupted = ReadInt32(bytes, 36) != 0;
        h.firmware = static_cast<uint32_t>(ReadInt32(bytes, 40));
        const int32_t meter = ReadInt32(bytes, 80);
        // Stored 0 and 1 are moved up to 2 and 3, while larger numbers stay. HeaderBlock prints
        // the number less one, so a stored 0 becomes 2 and reads "M1".
        h.meterNumber = meter < 2 ? meter + 2 : meter;
        h.presetName = ReadText(bytes, 84, 32);
        h.edited = ReadInt32(bytes, 116) != 0;
    } else {
        if (bytes.size() < FRAME_HEADER_SIZE)
            return false;
        ReadFrameFields(bytes, h);
        h.engine = bytes[120];
    }
    // The length is later halved into a duration and compared as an unsigned size, and a negative
    // one would spoil both.
    if (h.length < 0)
        return false;
    out = std::move(h);
    return true;
}

// The fields that the Zoisite and Egret headers have in common. It reads up to byte 119, so the
// caller must have checked the size, and it leaves the first four bytes to the caller.
void GaugeLogFile::ReadFrameFields(std::span<const uint8_t> bytes, Header& h)
{
    h.length = ReadInt32(bytes, 4);
    h.program = ReadInt32(bytes, 8);
    h.maximum = ReadInt32(bytes, 12);
    h.range = ReadInt32(bytes, 16);
    h.truePeak = ReadInt32(bytes, 20);
    h.clockInterrupted = ReadInt32(bytes, 24) != 0;
    h.firmware = static_cast<uint32_t>(ReadInt32(bytes, 28));
    h.presetName = ReadText(bytes, 32, 44);
    h.edited = ReadInt32(bytes, 76) != 0;
    h.presetNumber = ReadText(bytes, 80, 32);
    h.maxMode = ReadText(bytes, 112, 8);
}

bool GaugeLogFile::ParseEgretHeader(std::span<const uint8_t> bytes, Header& out, int32_t& blocks)
{
    if (bytes.size() < EGRET_HEADER_SIZE)
        return false;
    Header h;
    ReadFrameFields(bytes, h);
    // The Egret header has its block count in the four bytes that ReadFrameFields skips.
    blocks = ReadInt32(bytes, 0);
    out = std::move(h);
    return true;
}

void GaugeLogFile::AppendTimes(const LocalTime& first, const LocalTime& last, std::string& text)
{
    text += "# --- Overall Statistics ----------------------\n#\n";
    text += "# Start time:\t" + TimeText(first) + "\n";
    text += "# End time:  \t" + TimeText(last) + "\n#\n";
}

// Appends as it goes, so a failure leaves part of the table in `text`. Both callers therefore pass
// a local string and discard it on false.
bool GaugeLogFile::AppendValues(int64_t start, std::span<const uint8_t> values, double scale, const char* format,
                                std::string& text, std::string& error)
{
    text += "# --- Loudness log ----------------------------\n#\n";
    text += "Date      \tTime    \tShortterm Loudness (LUFS)\n\n";
    // Two bytes make one value. An odd last byte is ignored, and empty input gives the headings
    // alone.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        // The cast to 16 bits restores the sign: 0xF6 0xFF is -10, which reads -1.0 at a scale of
        // 10.
        const auto value = static_cast<int16_t>(values[i] | (values[i + 1] << 8));
        LocalTime t;
        // i / 2 is the value's index and also its offset in seconds from the start.
        if (!LocalTime::FromTime(start + static_cast<int64_t>(i / 2), t)) {
            error = Format("the local time of value %zu cannot be formed", i / 2);
            return false;
        }
        text += TimeText(t) + Format(format, value / scale);
    }
    return true;
}

bool GaugeLogFile::EgretText(const Header& h, uint32_t serial, int64_t end, std::span<const uint8_t> values,
                             std::string& text, std::string& error)
{
    // The length counts bytes, two for each second: 7200 bytes began 3600 seconds before the end.
    // The last value is then stamped one second before `end`.
    const int64_t start = end - h.length / 2;
    LocalTime first, last;
    if (!LocalTime::FromTime(start, first) || !LocalTime::FromTime(end, last)) {
        error = Format("the local time of %lld cannot be formed", static_cast<long long>(start));
        return false;
    }
    std::string out = "# --- Egret log file -------------------------\n#\n";
    out += "# Halvern Egret Stereo Loudness Meter\n";
    out += Format("# Egret serial number %d - Firmware %u.%02u\n", static_cast<int32_t>(serial), (h.firmware >> 8) & 0xFF,
                  h.firmware & 0xFF);
    // With older firmware the preset and statistics are left out, but the values still follow.
    if (h.firmware < EGRET_FULL_HEADER_VERSION) {
        out += "# Update firmware to get Log header info...\n";
    } else {
        // Preset texts come from the device and may hold line breaks, so they pass through OneLine
        // to stay behind the "#".
        out += Format("# Preset %s: %s %s\n#\n", OneLine(h.presetNumber).c_str(), OneLine(h.presetName).c_str(),
                      h.edited ? "(Edited)" : "");
        if (h.clockInterrupted) {
            out += "# --- Warning! ------------------------------\n#\n";
            out += "# System clock was interrupted during the measurement.\n"
                   "# Time stamps in this log may therefore be invalid!\n#\n";
        }
        AppendTimes(first, last, out);
        const std::string maxMode = OneLine(h.maxMode);
        out += Format("# Program Loudness:    \t%+5.1f\t LUFS\n", h.program / 10.0);
        out += Format("# Loudness Max %s:%s\t%+5.1f\t LUFS\n", maxMode.c_str(), MaxModePadding(maxMode).c_str(),
                      h.maximum / 10.0);
        out += Format("# Loudness Range:      \t%5.1f\t LU\n", h.range / 10.0);
        out += Format("# True-Peak Max:       \t%+5.1f\t dBFS\n#\n", h.truePeak / 10.0);
    }
    // These values are in tenths, whereas Convert reads hundredths.
    if (!AppendValues(start, values, 10.0, "\t%.1f\n", out, error))
        return false;
    text = std::move(out);
    return true;
}

// Appends the "#" lines that precede the values. Both times are formed first, so a failure there
// leaves `text` unchanged.
bool GaugeLogFile::HeaderBlock(const Header& h, const Device& device, int64_t start, int64_t dumpTime,
                               std::string& text, std::string& error)
{
    LocalTime first, last;
    if (!LocalTime::FromTime(start, first) || !LocalTime::FromTime(dumpTime, last)) {
        error = Format("the local time of %lld cannot be formed", static_cast<long long>(start));
        return false;
    }
    const char* edited = h.edited ? "(Edited)" : "";
    if (h.avocet) {
        // The name callback is optional; without it the algorithm name is blank.
        const std::string algorithm = device.algorithmName ? device.algorithmName(h.meterNumber) : std::string();
        text += Format("# --- %s log file -------------------------\n#\n", device.typeName.c_str());
        text += Format("# Halvern %s Loudness Meter\n", algorithm.c_str());
        // Three parts here: firmware 0x010203 reads "1.02.03". The other layout has two, so 0x0203
        // reads "2.03".
        text += Format("# %s serial number %u - Firmware %u.%02u.%02u\n", device.typeName.c_str(), device.serial,
                       h.firmware >> 16, (h.firmware >> 8) & 0xFF, h.firmware & 0xFF);
        text += Format("# Meter M%lld\n", static_cast<long long>(h.meterNumber) - 1);
        text += Format("# Preset: %s %s\n#\n", OneLine(h.presetName).c_str(), edited);
    } else {
        const char* family = device.type == 5 || device.type == 6   ? "Kite"
                             : device.type == 7 || device.type == 8 ? "Merlin"
                                                                    : "Condor";
        text += "# --- Zoisite log file -------------------------\n#\n";
        text += "# Halvern Zoisite Loudness Meter\n";
        text += Format("# %s serial number %u - DSP Firmware %u.%02u\n", family, device.serial, h.firmware >> 8,
                       h.firmware & 0xFF);
        text += Format("# Engine number %d\n", h.engine + 1);
        text += Format("# Preset %s: %s %s\n#\n", OneLine(h.presetNumber).c_str(), OneLine(h.presetName).c_str(),
                       edited);
    }
    if (h.clockInterrupted) {
        text += "# --- Warning! --------------------------------\n#\n";
        text += "# System clock was interrupted during the measurement.\n"
                "# Time stamps in this log may therefore be invalid!\n#\n";
    }
    AppendTimes(first, last, text);
    // The number is formatted first and then padded to six characters, so "-23.1" gets one blank
    // in front.
    text += Format("# Program Loudness:    \t%6s\t LUFS\n", Tenths("%+5.1f", h.program).c_str());
    const std::string maxMode = OneLine(h.maxMode);
    text += Format("# Loudness Max %s:%s\t%6s\t LUFS\n", maxMode.c_str(), MaxModePadding(maxMode).c_str(),
                   Tenths("%+5.1f", h.maximum).c_str());
    text += Format("# Loudness Range:      \t%6s\t LUFS\n", Tenths("%5.1f", h.range).c_str());
    text += Format("# True-Peak Max:       \t%6s\t LUFS\n", Tenths("%+5.1f", h.truePeak).c_str());
    return true;
}

bool GaugeLogFile::Convert(std::span<const uint8_t> binary, const Device& device, int64_t dumpTime,
                           std::string& text, std::string& error)
{
    const bool avocet = IsAvocet(device.type);
    Header header;
    if (!ParseHeader(binary, avocet, header)) {
        // ParseHeader fails for a short header or a negative length, so the size is tested again
        // to tell which message applies.
        error = binary.size() < HeaderSize(device.type)
                    ? Format("header of %zu bytes, %zu expected", binary.size(), HeaderSize(device.type))
                    : std::string("negative length in the header");
        return false;
    }
    const size_t remaining = binary.size() - HeaderSize(device.type);
    // A header without values is accepted whatever its length field says, and gives a log with an
    // empty table. Once there are values, their byte count must equal the length exactly.
    if (remaining > 0 && remaining != static_cast<size_t>(header.length)) {
        error = Format("problem reading expected number of bytes %zu %zu %d", remaining, remaining, header.length);
        return false;
    }
    const int64_t start = dumpTime - header.length / 2;
    std::string out;
    if (!HeaderBlock(header, device, start, dumpTime, out, error))
        return false;
    if (!AppendValues(start, binary.subspan(HeaderSize(device.type)), 100.0, "\t%.2f\n", out, error))
        return false;
    text = std::move(out);
    return true;
}

// Each stage runs only while `ok` still holds. `reason` collects the detail for the system log,
// which gets one line on failure.
bool GaugeLogFile::ConvertFile(const std::string& binaryPath, const std::string& textPath, const Device& device,
                               int64_t dumpTime, std::string& error)
{
    std::vector<uint8_t> binary;
    std::string reason;
    bool ok = false;
    {
        // The inner block ends the input file object's life before its path is removed further
        // down.
        UiFile in;
        if (!in.Open(binaryPath.c_str(), UiFile::MODE_READ)) {
            error = "Error opening the transfered log file";
            reason = "cannot open " + binaryPath;
        } else {
            const int64_t size = in.Size();
            // The negative test comes first because the cast would turn such a size into a huge
            // one. The upper limit also bounds the buffer allocated next.
            if (size < 0 || static_cast<uint64_t>(size) > HeaderSize(device.type) + MAX_STREAM_BYTES) {
                reason = Format("%lld bytes is not a log", static_cast<long long>(size));
            } else {
                binary.resize(static_cast<size_t>(size));
                const int read = size > 0 ? in.Read(binary.data(), static_cast<int>(size)) : 0;
                // The buffer shrinks to what was really read. A failed read leaves it empty, and
                // the header size check below then reports it.
                binary.resize(read > 0 ? static_cast<size_t>(read) : 0);
                ok = true;
            }
        }
    }
    std::string text;
    if (ok && binary.size() < HeaderSize(device.type)) {
        error = "Error reading the transfered data";
        reason = Format("header of %zu bytes, %zu expected", binary.size(), HeaderSize(device.type));
        ok = false;
    }
    if (ok)
        ok = Convert(binary, device, dumpTime, text, reason);
    if (ok) {
        // The text is written beside its destination and renamed when complete, so a write that
        // fails midway leaves no partial log under the final name.
        const std::string temporary = textPath + ".tmp";
        UiFile out;
        if (!out.Open(temporary.c_str(), UiFile::MODE_WRITE | UiFile::MODE_TEXT)) {
            error = "Error opening the destination file";
            reason = "cannot create " + temporary;
            ok = false;
        } else {
            ok = out.Write(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
            // Closed before the rename, so the file put in place is no longer being written.
            out.Close();
            if (ok && std::rename(temporary.c_str(), textPath.c_str()) != 0)
                ok = false;
            if (!ok) {
                reason = Format("cannot write %s: %s", textPath.c_str(), std::strerror(errno));
                std::remove(temporary.c_str());
            }
        }
    }
    // The binary is removed whether or not the conversion worked. To try again, the caller needs
    // the file written anew.
    std::remove(binaryPath.c_str());
    if (!ok)
        SysLog::Write("ERROR: GaugeLogFile::ConvertFile(): %s", reason.c_str());
    return ok;
}

std::string GaugeLogFile::DeviceLogFileName(int32_t deviceType, int meterIndex, uint32_t serial)
{
    if (IsAvocet(deviceType))
        return Format("LOG_METER_%i.bin", meterIndex);
    return Format("Gauge%u.BIN", serial);
}

std::string GaugeLogFile::LogFilePrefix(int32_t deviceType)
{
    if (deviceType == 17)
        return "Egret ";
    if (deviceType == 18)
        return "Snipe ";
    return "Zoisite ";
}

std::string GaugeLogFile::SafeDeviceId(std::string_view id)
{
    std::string safe;
    for (size_t i = 0; i < id.size(); ++i) {
        const auto c = static_cast<uint8_t>(id[i]);
        // A dot is replaced only next to another dot: "1.2" stays, while "a..b" becomes "a__b".
        // The test looks at the original id, so both dots of a pair are caught.
        const bool dots = c == '.' && ((i + 1 < id.size() && id[i + 1] == '.') || (i > 0 && id[i - 1] == '.'));
        safe += c < 0x20 || c == 0x7F || c == '/' || c == '\\' || dots ? '_' : static_cast<char>(c);
    }
    if (safe.size() > MAX_DEVICE_ID) {
        size_t cut = MAX_DEVICE_ID;
        // Cutting inside a UTF-8 character would leave a broken one. While the first dropped byte
        // is a continuation byte, the cut moves back to the start of that character.
        while (cut > 0 && (static_cast<uint8_t>(safe[cut]) & 0xC0) == 0x80)
            --cut;
        safe.resize(cut);
    }
    return safe;
}

std::string GaugeLogFile::MakeTextFileName(int32_t deviceType, std::string_view deviceId, uint32_t serial,
                                           int meterIndex, int64_t now, std::span<const std::string> existing)
{
    LocalTime local;
    // If the local time cannot be formed, the date is left empty and a name is still made.
    const std::string date =
        LocalTime::FromTime(now, local) ? Format("%4.4d%2.2d%2.2d", local.year, local.month, local.day) : std::string();
    const std::string id = deviceId.empty() ? Format("%u", serial) : SafeDeviceId(deviceId);
    // The index counts from 0, so 0 reads "M1" or "E1" according to the device type.
    const std::string meter = Format(IsAvocet(deviceType) ? "M%d" : "E%d", meterIndex + 1);
    return NextLogFileName(LogFilePrefix(deviceType) + id + " " + meter + " " + date, existing);
}

// Continues from the last matching name in list order, not from the highest counter, so the order
// of `existing` matters. With stem "A" and the names "A 0000.txt" and "A 0007.txt", the result is
// "A 0008.txt".
std::string GaugeLogFile::NextLogFileName(std::string_view stem, std::span<const std::string> existing)
{
    constexpr int COUNTERS = 10000;
    // A name of the stem: the stem at its start (letter case ignored), its counter the four digits before the last four characters.
    const auto counterOf = [stem](const std::string& name, int& counter) {
        // The eight extra characters are the four digits and a four-character ending. The check
        // also keeps the index arithmetic below from going under zero.
        if (name.size() < stem.size() + 8 || !EqualIgnoringCase(std::string_view(name).substr(0, stem.size()), stem))
            return false;
        counter = 0;
        for (size_t i = name.size() - 8; i < name.size() - 4; ++i) {
            if (name[i] < '0' || name[i] > '9')
                return false;
            counter = counter * 10 + (name[i] - '0');
        }
        return true;
    };
    std::vector<bool> taken(COUNTERS, false);
    const std::string* last = nullptr;
    int lastCounter = 0;
    for (const std::string& name : existing) {
        int counter = 0;
        if (!counterOf(name, counter))
            continue;
        taken[static_cast<size_t>(counter)] = true;
        last = &name;
        lastCounter = counter;
    }
    if (!last)
        return std::string(stem) + " 0000.txt";
    // One past the last name of the stem, in that name's spelling, passing over taken counters.
    for (int step = 1; step <= COUNTERS; ++step) {
        // Wraps round, so 9999 is followed by 0. The last step comes back to the last name's own
        // counter, so each of the 10000 is tried once.
        const int counter = (lastCounter + step) % COUNTERS;
        if (taken[static_cast<size_t>(counter)])
            continue;
        std::string next = *last;
        next.replace(next.size() - 8, 4, Format("%04d", counter));
        return next;
    }
    // All counters are taken. The caller must treat the empty name as a failure.
    return std::string();
}

std::string GaugeLogFile::BinaryFileName(std::string_view textName)
{
    if (textName.size() < 4)
        return ".BIN";
    // Drops the last four characters whatever they are: "A 0008.txt" gives "A 0008.BIN".
    return std::string(textName.substr(0, textName.size() - 4)) + ".BIN";
}

// Makes a log text readable as plain lines: it unifies line ends, cuts the text before the value
// table, removes the "#" marks and widens tabs. The result is kept within MAX_SHOWN_TEXT.
std::string GaugeLogFile::TrimLogHeader(std::string_view input)
{
    std::string text;
    for (size_t i = 0; i < input.size() && i < MAX_SHOWN_TEXT; ++i) {
        // Only a carriage return directly before a line feed is dropped; a lone one stays.
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            continue;
        text += input[i];
    }
    const size_t marker = text.find("--- Loudness log");
    // The cut falls after the "# " of the table's heading. The loop below removes that remnant,
    // and the final trim takes the line breaks before it.
    text.resize(marker != std::string::npos ? marker : std::min(text.size(), MAX_SHOWN_TEXT - 1));

    // Worked from the end so that each '#' sees what already follows it in the result.
    std::string reversed;
    size_t total = text.size();
    for (size_t n = text.size(); n-- > 0;) {
        const char c = text[n];
        // One character becomes four, so the total grows by three. When that no longer fits, the
        // tab is kept as it is.
        if (c == '\t' && total + 3 <= MAX_SHOWN_TEXT) {
            reversed += "    ";
            total += 3;
        } else if (c == '#') {
            // Working backwards, the blank after the "#" was added just before, so it can be taken
            // off the end: "# Preset" becomes "Preset".
            if (!reversed.empty() && reversed.back() == ' ')
                reversed.pop_back();
            // After a line ending in "-" the line break goes too, which closes the gap under a
            // heading: "---\n#\n# Start" becomes "---\nStart".
            if (n >= 2 && text[n - 1] == '\n' && text[n - 2] == '-')
                --n;
        } else {
            reversed += c;
        }
    }
    std::string shown(reversed.rbegin(), reversed.rend());
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    return shown;
}
