/*
 * Works out the file names, list order and percentages of the update page from the arguments
 * alone, with no state kept between calls. InsertSorted relies on ListsBefore for its order, so a
 * list stays sorted when its entries went in with the same `caseBlind`. SyslogFileName leaves the
 * decision on a name to its callback.
 */
#include "device/avocet/AvocetUpdateFiles.h"

#include "device/UploadStates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

bool AvocetUpdateFiles::ListsBefore(const std::string& a, const std::string& b, bool caseBlind)
{
    const size_t common = std::min(a.size(), b.size());
    const int order = caseBlind ? strncasecmp(a.c_str(), b.c_str(), common) : std::memcmp(a.data(), b.data(), common);
    return order < 0 || (order == 0 && a.size() < b.size());
}

void AvocetUpdateFiles::InsertSorted(std::vector<std::string>& names, const std::string& name, bool caseBlind)
{
    auto at = std::find_if(names.begin(), names.end(),
                           [&](const std::string& n) { return ListsBefore(name, n, caseBlind); });
    names.insert(at, name);
}

std::string AvocetUpdateFiles::WithoutExtension(const std::string& name)
{
    constexpr size_t EXTENSION = 4;   // ".hva"
    // The extension alone is long enough to match, so a file named just ".hva" gives an empty
    // name.
    if (name.size() >= EXTENSION && strcasecmp(name.c_str() + name.size() - EXTENSION, ".hva") == 0)
        return name.substr(0, name.size() - EXTENSION);
    return name;
}

int AvocetUpdateFiles::ScaleProgress(int64_t remaining, int64_t total, int low, int high, int step)
{
    if (total <= 0 || step <= 0)
        return low;
    // With 30 of 120 remaining, low 25, high 50 and step 5, done is 90 × 25 / 120 = 18, which
    // holds three whole steps, so the result is 40.
    const int64_t done = (total - remaining) * (high - low) / total;
    return low + step * int(done / step);
}

std::string AvocetUpdateFiles::SyslogFileName(const std::string& typeName, int unit, int year, int month, int day,
                                              const std::function<bool(const std::string&)>& taken)
{
    char tail[96];
    for (int counter = 0; counter < 10000; ++counter) {
        // Unit 1 on 5 March 2024 gives " 1 20240305 0000 syslog.txt" behind the type name at
        // counter 0.
        snprintf(tail, sizeof tail, " %i %4.4d%2.2d%2.2d %04i syslog.txt", unit, year, month, day, counter);
        std::string name = typeName + tail;
        if (!taken(name))
            return name;
    }
    return {};
}

const char* AvocetUpdateFiles::StateName(int state)
{
    using S = UploadStates;
    return S::Name(state, {S::UPLOAD_STATE_ERROR, S::UPLOAD_STATE_IDLE, S::UPLOAD_STATE_PREPARE_INITIALIZING,
                           S::UPLOAD_STATE_INITIALIZING, S::UPLOAD_STATE_TRANSFERRING, S::UPLOAD_STATE_STORING,
                           S::UPLOAD_STATE_REBOOTING, S::UPLOAD_STATE_WAIT_RECONNECTING, S::UPLOAD_STATE_USER_REBOOTING,
                           S::UPLOAD_STATE_RECONNECTING, S::UPLOAD_STATE_PREPARE_RESULT, S::UPLOAD_STATE_OBTAIN_RESULT,
                           S::UPLOAD_STATE_RESULT});
}
