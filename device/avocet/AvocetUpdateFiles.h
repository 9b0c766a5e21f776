#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The arithmetic and names of the newer unit families' update page: the archive list's order, the
// progress of a wait, the fetched log's file name and the upload states' log names. Pure.
class AvocetUpdateFiles {
public:
    // Over the shorter length, without regard to case when `caseBlind`, else byte by byte; the
    // shorter name first when that prefix is equal.
    static bool ListsBefore(const std::string& a, const std::string& b, bool caseBlind = true);
    // Puts `name` before the first entry that lists after it (an equal name goes after).
    static void InsertSorted(std::vector<std::string>& names, const std::string& name, bool caseBlind = true);
    // The name without its ".hva" (of any case); other names as they are.
    static std::string WithoutExtension(const std::string& name);
    // low + step × ⌊⌊(total − remaining) × (high − low) / total⌋ / step⌋; low for a zero total or step.
    static int ScaleProgress(int64_t remaining, int64_t total, int low, int high, int step);
    // "TYPE UNIT YYYYMMDD NNNN syslog.txt" with the first counter from 0 whose name `taken` does
    // not refuse (it may claim the name as it asks); empty when all 10000 are taken.
    static std::string SyslogFileName(const std::string& typeName, int unit, int year, int month, int day,
                                      const std::function<bool(const std::string&)>& taken);
    // "UPLOAD_STATE_..." of a state word; "UPLOAD_STATE_UNKNOWN" for the unused values.
    static const char* StateName(int state);
};
