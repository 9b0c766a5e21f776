#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LocalTime;

// A loudness engine's binary log (a fixed header, then one signed 16-bit short-term loudness per
// second in hundredths of LUFS, little-endian), its conversion into the tab-separated text log, the
// names of both files and the header shown on screen. Pure functions except ConvertFile; any thread.
class GaugeLogFile {
public:
    static constexpr size_t FRAME_HEADER_SIZE = 132;
    static constexpr size_t AVOCET_HEADER_SIZE = 120;
    // An Egret unit's header: its data block count at 0, then the frame header's fields 4..119.
    static constexpr size_t EGRET_HEADER_SIZE = 120;
    // From this firmware version (major in the high byte) an Egret's header carries its statistics.
    static constexpr uint32_t EGRET_FULL_HEADER_VERSION = 51;
    // 16 MiB of values is 97 days at one value a second; a larger file is not a log.
    static constexpr size_t MAX_STREAM_BYTES = 16u << 20;
    static constexpr size_t MAX_DEVICE_ID = 64;
    static constexpr size_t MAX_SHOWN_TEXT = 1024;

    // Fields of either header; texts are UTF-8, converted from the device's Latin-1 and cut at the
    // first zero or the end of their field.
    struct Header {
        bool avocet = false;
        int32_t length = 0;            // bytes of the value stream
        int32_t program = 0;           // tenths
        int32_t maximum = 0;
        int32_t range = 0;
        int32_t truePeak = 0;
        bool clockInterrupted = false;
        uint32_t firmware = 0;
        std::string presetName;
        bool edited = false;
        std::string presetNumber;      // frames only
        std::string maxMode;
        int engine = 0;                // frames: 0-based engine index
        int32_t meterNumber = 2;       // units: 2 meter 1, 3 meter 2 (0 and 1 are taken as 2 and 3)
    };

    // What the header block says about the device beside the header's own fields.
    struct Device {
        int32_t type = 0;              // DeviceType
        uint32_t serial = 0;
        std::string typeName;          // units' type name
        std::function<std::string(int32_t meterNumber)> algorithmName;   // units' meter algorithm name
    };

    static bool IsAvocet(int32_t deviceType) { return deviceType >= 15 && deviceType <= 19; }
    static size_t HeaderSize(int32_t deviceType) { return IsAvocet(deviceType) ? AVOCET_HEADER_SIZE : FRAME_HEADER_SIZE; }

    // Reads a header from the front of `bytes`; false (out untouched) when fewer bytes than the
    // header's size are given or the length field is negative.
    static bool ParseHeader(std::span<const uint8_t> bytes, bool avocet, Header& out);

    // An Egret's header from the front of `bytes` and its data block count; false (out untouched)
    // when fewer than EGRET_HEADER_SIZE bytes are given.
    static bool ParseEgretHeader(std::span<const uint8_t> bytes, Header& out, int32_t& blocks);

    // The whole text log (lines end in "\n") of an Egret's log: its header, the unit's serial number,
    // the time `end` the header came at, and the values (signed 16-bit little-endian, tenths of LUFS,
    // one a second from end - header.length / 2 on); false with the reason in `error` when a local
    // time cannot be formed.
    static bool EgretText(const Header& header, uint32_t serial, int64_t end, std::span<const uint8_t> values,
                          std::string& text, std::string& error);

    // The whole text log (lines end in "\n") of a binary log dumped at `dumpTime`; false with the
    // reason in `error` (the caller's system-log text) when the file is not a whole log.
    static bool Convert(std::span<const uint8_t> binary, const Device& device, int64_t dumpTime,
                        std::string& text, std::string& error);

    // Converts the binary file into the text log in text mode (CR LF) through a temporary file and a
    // rename, then deletes the binary. On failure no text log is left, `error` holds the caller's
    // text (empty where only the system log records the reason), and a system-log line is written.
    static bool ConvertFile(const std::string& binaryPath, const std::string& textPath, const Device& device,
                            int64_t dumpTime, std::string& error);

    // "LOG_METER_<meter index>.bin" on units, "Gauge<serial>.BIN" on frames.
    static std::string DeviceLogFileName(int32_t deviceType, int meterIndex, uint32_t serial);
    // The text logs' prefix by device type.
    static std::string LogFilePrefix(int32_t deviceType);
    // An operator's device id as a part of a file name: no "/", "\", "..", control characters; at most
    // MAX_DEVICE_ID bytes (cut on a character boundary).
    static std::string SafeDeviceId(std::string_view id);
    // A new text log's name: prefix, device id (the serial number when empty), engine "E" or meter "M"
    // with index + 1, the local date of `now` and the counter of NextLogFileName; empty when none is free.
    static std::string MakeTextFileName(int32_t deviceType, std::string_view deviceId, uint32_t serial,
                                        int meterIndex, int64_t now, std::span<const std::string> existing);
    // A new name of `stem`: the last name of `existing` that begins with it (letter case ignored)
    // and ends in four digits and four characters, counted on by one in its own spelling, passing
    // over counters taken there (9999 wraps to 0000); stem + " 0000.txt" when there is none; empty
    // when every counter is taken.
    static std::string NextLogFileName(std::string_view stem, std::span<const std::string> existing);
    // The binary's name beside a text log name: its last four characters replaced by ".BIN".
    static std::string BinaryFileName(std::string_view textName);

    // A text log read into memory (at most MAX_SHOWN_TEXT bytes) cut to its header and made readable:
    // comment marks removed, tabs as four spaces, no empty line under separators, no line end at the end.
    static std::string TrimLogHeader(std::string_view text);

private:
    // The frame header's fields at offsets 4..119 of `bytes` (at least that long).
    static void ReadFrameFields(std::span<const uint8_t> bytes, Header& h);
    // The statistics' title with the start and end lines.
    static void AppendTimes(const LocalTime& first, const LocalTime& last, std::string& text);
    // The log section: one line per value of `values` from `start` on, divided by `scale`.
    static bool AppendValues(int64_t start, std::span<const uint8_t> values, double scale, const char* format,
                             std::string& text, std::string& error);
    static bool HeaderBlock(const Header& header, const Device& device, int64_t start, int64_t dumpTime,
                            std::string& text, std::string& error);
};
