/*
 * Maps result codes to texts by using the code as an index into one of two tables, so the order of
 * the entries is the mapping. For a code outside its table, Media falls back to one of its own
 * entries, while Disk builds a text that carries the number.
 */
#include "device/MediaResultTexts.h"

#include <iterator>

namespace {

constexpr const char* MEDIA_TEXTS[] = {
    "Succeeded", "In progress", "An unspecified error occurred", "Drive is occupied by other task",
    "No media inserted in drive", "Media is not formatted correctly", "Media is full", "Media is write protected",
    "Data error on media", "Media inserted", "Media ejected", "Bad battery in PCMCIA RAM card",
};
constexpr const char* DISK_TEXTS[] = {
    "No errors", "Socket communication error", "Operation OK but no files", "Could not read disk",
    "Bad command received from device", "Could not create file on host", "Sequence error in copy file from device",
    "File not completed from device", "Could not write file on host", "Operation interrupted by user",
    "Out of memory during allocation", "Could not read file on host", "Data write in progress (wait until finished)",
    "Timeout waiting for answer form device on operation", "Write protection on disk / card", "Disk or card is full",
    "Can't get disk service", "No disk service name found", "No disk service found",
};
constexpr int UNSPECIFIED_MEDIA_ERROR = 2;

}  // namespace

std::string MediaResultTexts::Media(int code)
{
    // The table has 12 entries, so 0 to 11 are looked up, while -1 and 12 both read as entry 2.
    if (code < 0 || code >= static_cast<int>(std::size(MEDIA_TEXTS)))
        code = UNSPECIFIED_MEDIA_ERROR;
    return MEDIA_TEXTS[code];
}

std::string MediaResultTexts::Disk(int code)
{
    // With 19 entries, 18 is the last code looked up; 19 gives "Unknown error (code 19)".
    if (code < 0 || code >= static_cast<int>(std::size(DISK_TEXTS)))
        return "Unknown error (code " + std::to_string(code) + ")";
    return DISK_TEXTS[code];
}
