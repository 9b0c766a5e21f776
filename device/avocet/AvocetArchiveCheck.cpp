/*
 * Decides whether a firmware archive fits a unit. ReadArchive copies the record count and the
 * first two records out of the archive and closes it; Check then works on those copies alone,
 * comparing them with the ids, version and board of the unit. The checks run in a fixed order and
 * the first that fails supplies the reason.
 */
#include "device/avocet/AvocetArchiveCheck.h"

#include "comm/upload/HvaArchive.h"
#include "comm/upload/UploadInfo.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <strings.h>

namespace {

// Ignores case and compares at most as many characters as the smaller array holds, so neither
// array is read past its end even without a terminator. Texts that agree over that length count as
// equal.
template <size_t A, size_t B>
bool Same(const char (&a)[A], const char (&b)[B])
{
    return strncasecmp(a, b, std::min(A, B)) == 0;
}

constexpr const char* NOT_FOR_DEVICE = "Software is not for this device";
constexpr const char* WRONG_COMPONENT = "Wrong component ID";
constexpr const char* WRONG_PLATFORM = "Wrong platform ID";
constexpr const char* PRESETS_REFUSED =
    "This firmware package contains\nfactory presets!\n\nThis feature is not supported the by\nthe device "
    "firmware.\nPlease update the device with a\nnewer firmware without presets first!";

uint32_t Fail(std::string& text, const char* why)
{
    text = why;
    return AvocetArchiveCheck::CHECK_FAILED;
}

// The record's component and platform against the unit's pair `pair` (0 for A, 1 for B).
bool Matches(const HvaFileInfo& record, const UploadInfo& info, int pair, std::string& text)
{
    // info.text alternates component and platform: pair 0 uses entries 0 and 1, pair 1 uses
    // entries 2 and 3.
    if (!Same(record.swComponentId, info.text[pair * 2])) {
        text = WRONG_COMPONENT;
        return false;
    }
    if (!Same(record.hwPlatformId, info.text[pair * 2 + 1])) {
        text = WRONG_PLATFORM;
        return false;
    }
    return true;
}

}  // namespace

uint32_t AvocetArchiveCheck::ReadArchive(const std::string& path, Archive& out)
{
    uint32_t status = HvaOpenArchive(path.c_str());
    if (status != HVA_OK)
        return status;
    int count = 0;
    status = HvaGetFileInfoCount(count);
    // The count stays 0 until all kept records have been read, so a failure midway leaves nothing
    // for Check to accept. A failed open returns earlier and leaves `out` as it was.
    out.count = 0;
    for (int i = 0; status == HVA_OK && i < std::min(count, RECORDS_KEPT); ++i)
        status = HvaGetFileInfo(i, out.records[size_t(i)]);
    // The full count is stored although at most two records are, because Check treats a count
    // above two as a case of its own.
    if (status == HVA_OK)
        out.count = std::max(count, 0);
    HvaCloseArchive();
    return status;
}

uint32_t AvocetArchiveCheck::Check(const Archive& archive, const Unit& unit, std::string& text)
{
    if (archive.count <= 0)
        return HVA_ERR_NOT_ARCHIVE;
    if (!unit.info)
        return Fail(text, NOT_FOR_DEVICE);
    const UploadInfo& info = *unit.info;
    const HvaFileInfo& first = archive.records[0];
    if (archive.count == 1) {
        if (!Same(first.productId, info.product))
            return Fail(text, NOT_FOR_DEVICE);
        // A lone record may be for either component, so its component id picks the pair and
        // Matches then settles the platform.
        const int pair = Same(first.swComponentId, info.text[0]) ? 0 : Same(first.swComponentId, info.text[2]) ? 1 : -1;
        if (pair < 0)
            return Fail(text, WRONG_COMPONENT);
        return Matches(first, info, pair, text) ? CHECK_OK : CHECK_FAILED;
    }
    const HvaFileInfo& second = archive.records[1];
    // More than two records are taken to mean factory presets. With PRESETS_SINCE (4864), unit
    // software 0.18.0 packs to 4608 and is refused, 0.19.0 packs to 4864 and passes, and 0, an
    // unknown version, passes too.
    if (archive.count > RECORDS_KEPT && unit.softwareVersion > 0 && unit.softwareVersion < unit.rules.presetsSince)
        return Fail(text, PRESETS_REFUSED);
    // With AES_ABOVE, 1.49.0 packs to 78080 and is the lowest version that passes. A version text
    // that cannot be read packs to 0 and is refused as well.
    if (unit.aes && PackVersion(first.swVersion) <= unit.rules.aesAbove)
        return Fail(text, NOT_FOR_DEVICE);
    if (!Same(first.swVersion, second.swVersion)) {
        text = "Software version mismatch";
        return HVA_ERR_VERSION;
    }
    if (!Same(first.productId, info.product))
        return Fail(text, NOT_FOR_DEVICE);
    // The record order counts: the first must match pair 0 and the second pair 1, so the same two
    // records swapped are refused.
    if (!Matches(first, info, 0, text) || !Matches(second, info, 1, text))
        return CHECK_FAILED;
    return CHECK_OK;
}

void AvocetArchiveCheck::ErrorText(uint32_t status, std::string& text)
{
    static constexpr struct {
        uint32_t status;
        const char* text;
    } texts[] = {
        {0x80000000, "Unspecified error"},   {0x80000001, "File is not a hv archive"},
        {0x80000002, "Unknown ID"},          {0x80000003, "Size error"},
        {0x80000004, "Check sum error"},     {0x80000005, "Version mismatch"},
        {0x80000006, "Invalid descriptor"},  {0x80000007, "Could not open file"},
        {0x80000100, "Unknown error"},
    };
    for (const auto& t : texts)
        if (t.status == status)
            text = t.text;
}

uint32_t AvocetArchiveCheck::PackVersion(const char* text)
{
    int major = 0, minor = 0, patch = 0;
    // All three numbers are needed, so "1.49" gives 0, while anything after the third is ignored.
    if (!text || sscanf(text, "%d.%d.%d", &major, &minor, &patch) != 3)
        return 0;
    // Packed values compare in version order as long as minor and patch stay below 256; 0.256.0
    // would equal 1.0.0.
    return uint32_t(major) * 65536u + uint32_t(minor) * 256u + uint32_t(patch);
}
