#pragma once
#include "device/events/RecallEvent.h"

#include <string>
#include <string_view>
#include <vector>

class EventRKey;
class EventWKey;

// The event-list file ("*.evl"): the magic "HELMLISTV1", then one line per event in list order,
//   HHMMSSFF,slot+1,Rkind,number                  a preset recall
//   HHMMSSFF,slot+1,Ptype,group,id,value          a parameter setting
// Lines end in a single line feed, with no carriage return; CR LF and LF both read, and so does an
// event written straight after the magic.
class EventListFile {
public:
    static constexpr const char* MAGIC = "HELMLISTV1";
    static constexpr size_t MAGIC_LENGTH = 10;
    static constexpr const char* CURRENT_NAME = "current.evl";
    static constexpr size_t MAX_LINE = 99;                      // longer lines are skipped
    static constexpr long MAX_FILE_SIZE = 16 * 1024 * 1024;     // larger files are refused

    // Replaces the list by the file's events under the caller's write key. The list changes only
    // when the file was read whole and carries the magic; bad lines are skipped and logged.
    // False (list untouched) when the file cannot be opened or read or is not an event list.
    static bool Read(EventWKey& key, const std::string& path);
    // Writes the list to a temporary file beside `path` and renames it over `path`, so a failed
    // write leaves the old file as it was. False on any failure. An event that has no line is
    // left out with a log line.
    static bool Write(EventRKey& key, const std::string& path);

    // "current.evl" in the data folder.
    static std::string CurrentPath(const std::string& dataFolder);

    // The events of a file's text in file order. False when the magic is missing. The 1-based
    // numbers of the lines skipped as malformed go to `skipped` when given.
    static bool Parse(std::string_view text, std::vector<RecallEvent>& events, std::vector<int>* skipped = nullptr);
    // One event's line without its line end; false for an event that is neither kind or out of range.
    static bool ParseLine(std::string_view line, RecallEvent& event);
    static bool FormatLine(const RecallEvent& event, std::string& line);
    // The whole file's text, LF line ends. The list positions of events that have no line (a
    // negative time, an unknown marker) go to `leftOut` when given.
    static std::string Format(const std::vector<RecallEvent>& events, std::vector<size_t>* leftOut = nullptr);
};
