#pragma once
#include "comm/upload/HvaFileInfo.h"

#include <array>
#include <cstdint>
#include <string>

class UploadInfo;

// Whether a firmware archive fits the connected unit: the archive's first two file-information
// records against what the unit's upload service reported and its own software version. Shared by
// the update pages of the newer unit families. Pure; the archive is read by ReadArchive.
class AvocetArchiveCheck {
public:
    static constexpr uint32_t CHECK_OK = 1;
    static constexpr uint32_t CHECK_FAILED = 0x80000100;   // the text says why
    static constexpr int RECORDS_KEPT = 2;
    // Packed software versions: unit software below this cannot take factory presets.
    static constexpr uint32_t PRESETS_SINCE = 0x001300;   // 0.19.00
    // An AES unit takes no archive below 1.49.00.
    static constexpr uint32_t AES_ABOVE = 78079;

    // A family's thresholds of the unit rules, packed versions both.
    struct UnitRules {
        uint32_t presetsSince;   // more than two records need unit software 0 or from this
        uint32_t aesAbove;       // on the AES board the first record's version must lie above this
    };
    // The Heron's and Plover's.
    static constexpr UnitRules FOUR_ENGINE = {PRESETS_SINCE, AES_ABOVE};

    struct Archive {
        int count = 0;   // records the archive holds; only the first RECORDS_KEPT are kept
        std::array<HvaFileInfo, RECORDS_KEPT> records{};
    };

    struct Unit {
        const UploadInfo* info = nullptr;   // components, platforms and product the unit reported
        uint32_t softwareVersion = 0;       // packed; 0 when unknown
        bool aes = false;
        UnitRules rules = FOUR_ENGINE;
    };

    // Opens `path` and keeps its record count and first records; HVA_OK or the reader's status.
    static uint32_t ReadArchive(const std::string& path, Archive& out);
    // CHECK_OK, or a status with `text` set to the reason.
    static uint32_t Check(const Archive& archive, const Unit& unit, std::string& text);
    // The reader's texts; `text` is left as it was for any other status.
    static void ErrorText(uint32_t status, std::string& text);
    // major × 65536 + minor × 256 + patch of a "%d.%d.%d" text; 0 when it does not read so.
    static uint32_t PackVersion(const char* text);
};
