#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/upload/HvaFileInfo.h"

// Reader of firmware archives (".hva"): a tree of tagged records, each a big-endian tag word,
// a length word L (a multiple of 4), L data bytes and a checksum word equal to
// (XOR of the data bytes) XOR (L AND 0xFF). The root "Archive" holds a version record
// (0x102), any number of "HVA Firmware" entries and "End"; an entry holds an "HVA File Info"
// block, a "Fw Binary" and "End"; a file-info block holds "FI - " texts and "End".

enum : uint32_t {
    HVA_OK = 1,
    HVA_ERR_UNSPECIFIED = 0x80000000,        // an entry ended without its file information or binary
    HVA_ERR_NOT_ARCHIVE = 0x80000001,        // the archive does not start with its version record
    HVA_ERR_UNKNOWN_ID = 0x80000002,         // a tag outside 0..16
    HVA_ERR_SIZE = 0x80000003,               // a bad length, a record past its container or the file
    HVA_ERR_CHECKSUM = 0x80000004,
    HVA_ERR_VERSION = 0x80000005,            // archive version other than 0x102
    HVA_ERR_INVALID_DESCRIPTOR = 0x80000006, // a child its container does not allow
    HVA_ERR_OPEN = 0x80000007,               // the file cannot be opened (or no archive is open)
    HVA_ERR_NO_MEMORY = 0x80000008,
    HVA_ERR_NO_ENTRY = 0x80000009,           // the wanted firmware entry is not in the archive
};

enum HvaTag : uint32_t {
    HVA_TAG_ARCHIVE = 0,
    HVA_TAG_VERSION = 1,
    HVA_TAG_FIRMWARE = 2,
    HVA_TAG_BINARY = 3,
    HVA_TAG_FILE_INFO = 4,
    HVA_TAG_FI_NAME = 5,
    HVA_TAG_FI_RELEASE_TIME = 15,
    HVA_TAG_END = 16,
    HVA_TAG_COUNT = 17,
};

constexpr uint32_t HVA_VERSION = 0x102;

enum class HvaHandler : uint8_t { ARCHIVE, VERSION, FIRMWARE, BINARY, FILE_INFO, TEXT, END };

// One row per tag; the tag is the row's index.
struct HvaTagEntry {
    const char* name;
    uint32_t maxLength;
    uint32_t minLength;
    uint32_t tag;
    uint32_t children;   // bit n set: tag n may be a child; 0 for a value record
    HvaHandler handler;
};

extern const HvaTagEntry HvaTagTable[HVA_TAG_COUNT];

// What one walk found. `entries` counts the firmware entries met; `info` is the file information of
// the last entry read, `binaryOffset`/`binaryLength` the data of its "Fw Binary" in the file.
struct HvaWalk {
    int entries = 0;
    HvaFileInfo info{};
    size_t binaryOffset = 0;
    size_t binaryLength = 0;
};

// One record header checked against the bytes [position, end) of `file`.
struct HvaRecord {
    uint32_t tag = 0;
    uint32_t length = 0;
    size_t data = 0;   // offset of the data in the file
    size_t next = 0;   // offset just past the checksum word
};

// Checks the record at `position`: it lies whole within [position, end), its length is a
// multiple of 4 and within its tag's bounds, its tag is known and its checksum matches.
// HVA_OK or the first failure; `out` is filled only on success. Never writes to `file`.
uint32_t HvaCheckRecord(std::span<const uint8_t> file, size_t position, size_t end, HvaRecord& out);

// Walks the archive in `file`. With wantedIndex -1 every entry is visited and counted; with
// wantedIndex n >= 0 the walk stops once entry n has been read (HVA_ERR_NO_ENTRY when the archive
// has no entry n). Pure: reads `file` only, so every walk over the same bytes gives the same answer.
uint32_t HvaParseArchive(std::span<const uint8_t> file, int wantedIndex, HvaWalk& walk);

// The process-wide reader used by the update pages, on the UI thread only.
// Loads the whole file; replaces a file loaded before.
uint32_t HvaOpenArchive(const char* path);
uint32_t HvaCloseArchive();
uint32_t HvaGetFileInfoCount(int& count);
// Copies the file information of entry `index` (0-based) into `out`; `out` is untouched on failure.
uint32_t HvaGetFileInfo(int index, HvaFileInfo& out);
