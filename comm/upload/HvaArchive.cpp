/*
 * Reads a firmware archive made of nested records and hands out the file information of its
 * entries. HvaOpenArchive loads the whole file into g_reader without looking into it; the two
 * getters then run HvaParseArchive over that buffer, each time from the start. The parse checks
 * the root record and lets HvaWalker descend from archive to firmware entry to file info, with
 * HvaTagTable deciding the lengths, children and handler of each tag. Results gather in the
 * caller's HvaWalk and count only when the status is HVA_OK.
 */
#include "comm/upload/HvaArchive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ui/UiFile.h"

namespace {

// The shift stays in range because HvaCheckRecord refuses unknown tags before Child passes one in.
constexpr uint32_t Bit(uint32_t tag) { return 1u << tag; }

constexpr uint32_t TEXT_MAX = 255;
constexpr uint32_t ANY = 0xFFFFFFFF;
constexpr uint32_t FILE_INFO_CHILDREN = 0x1FFE0;   // tags 5..16

// Largest file a 32-bit record length can describe: the root's header, data and checksum.
constexpr uint64_t MAX_ARCHIVE_SIZE = 0xFFFFFFFCull + 12;

uint32_t ReadBe32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Copies a text record into a field: up to the first zero byte or the record's end, cut to leave
// room for the terminator, zero-padded.
void CopyText(char* field, size_t fieldSize, const uint8_t* data, size_t length)
{
    size_t n = 0;
    // The length is tested first, so no byte past the record is read. A 4-byte field given "ABCDE"
    // stops at n = 3 and holds "ABC" and the zero.
    while (n < length && n + 1 < fieldSize && data[n] != 0)
        ++n;
    std::memcpy(field, data, n);
    std::memset(field + n, 0, fieldSize - n);
}

void SetUnused(char* field, size_t fieldSize)
{
    static const char unused[] = "Unused";
    std::memset(field, 0, fieldSize);
    std::memcpy(field, unused, sizeof unused - 1);
}

struct TextField {
    char* field;
    size_t size;
};

// Valid for tags 5 to 15, the last one through the default. FileInfo returns on an End record
// before asking for its field.
TextField FieldOf(HvaFileInfo& info, uint32_t tag)
{
    switch (tag) {
    case 5: return { info.name, sizeof info.name };
    case 6: return { info.path, sizeof info.path };
    case 7: return { info.size, sizeof info.size };
    case 8: return { info.hwPlatformId, sizeof info.hwPlatformId };
    case 9: return { info.swComponentId, sizeof info.swComponentId };
    case 10: return { info.productId, sizeof info.productId };
    case 11: return { info.softwareId, sizeof info.softwareId };
    case 12: return { info.releaseType, sizeof info.releaseType };
    case 13: return { info.swVersion, sizeof info.swVersion };
    case 14: return { info.svnInfo, sizeof info.svnInfo };
    default: return { info.releaseTime, sizeof info.releaseTime };
    }
}

// Handler results besides the statuses: go on with the next record, or the enclosing container
// (or the whole walk) is done.
constexpr uint32_t NEXT = 1;
constexpr uint32_t DONE = 2;

// Each container method loops over its children from record to record. Positions are offsets into
// the whole file, not into the parent, and every child must end within its parent's data.
class HvaWalker {
public:
    HvaWalker(std::span<const uint8_t> file, int wanted, HvaWalk& walk)
        : m_file(file), m_wanted(wanted), m_walk(walk) {}

    uint32_t Archive(const HvaRecord& archive);

private:
    uint32_t Child(size_t position, const HvaRecord& parent, HvaRecord& child) const
    {
        // The record itself is checked first, so child.tag is a valid table index by the time the
        // parent's mask is tested.
        const uint32_t status = HvaCheckRecord(m_file, position, parent.data + parent.length, child);
        if (status != HVA_OK)
            return status;
        return (HvaTagTable[parent.tag].children & Bit(child.tag)) ? HVA_OK : HVA_ERR_INVALID_DESCRIPTOR;
    }
    uint32_t Version(const HvaRecord& record) const
    {
        // The table fixes this record's length at 4, so the four bytes read here are all inside
        // it.
        return ReadBe32(m_file.data() + record.data) == HVA_VERSION ? NEXT : HVA_ERR_VERSION;
    }
    uint32_t Firmware(const HvaRecord& firmware);
    uint32_t FileInfo(const HvaRecord& block);

    std::span<const uint8_t> m_file;
    int m_wanted;
    HvaWalk& m_walk;
};

uint32_t HvaWalker::Archive(const HvaRecord& archive)
{
    HvaRecord child;
    // Called directly instead of through Child, so that a first record with any other tag reports
    // HVA_ERR_NOT_ARCHIVE and not HVA_ERR_INVALID_DESCRIPTOR.
    uint32_t status = HvaCheckRecord(m_file, archive.data, archive.data + archive.length, child);
    if (status != HVA_OK)
        return status;
    if (child.tag != HVA_TAG_VERSION)
        return HVA_ERR_NOT_ARCHIVE;
    if (Version(child) != NEXT)
        return HVA_ERR_VERSION;
    // Only an End record, the wanted entry or an error leaves the loop. Without an End the
    // position reaches the parent's end, where HvaCheckRecord answers HVA_ERR_SIZE.
    for (size_t position = child.next;; position = child.next) {
        if ((status = Child(position, archive, child)) != HVA_OK)
            return status;
        switch (HvaTagTable[child.tag].handler) {
        case HvaHandler::VERSION: status = Version(child); break;
        case HvaHandler::FIRMWARE: status = Firmware(child); break;
        default: return DONE;   // End
        }
        if (status != NEXT)
            return status;
    }
}

uint32_t HvaWalker::Firmware(const HvaRecord& firmware)
{
    // For index 0 the first entry is read with entries at 0 and raises it to 1; the second entry
    // then stops the walk with the first one's info still in place. With -1 the test never holds
    // and all entries are counted.
    if (m_wanted >= 0 && m_wanted < m_walk.entries)
        return DONE;   // the wanted entry was the one before this
    ++m_walk.entries;
    // Each entry starts from blank info, so nothing of the entry before shows through.
    std::memset(&m_walk.info, 0, sizeof m_walk.info);
    bool haveInfo = false;
    bool haveBinary = false;
    HvaRecord child;
    for (size_t position = firmware.data;; position = child.next) {
        uint32_t status = Child(position, firmware, child);
        if (status != HVA_OK)
            return status;
        switch (HvaTagTable[child.tag].handler) {
        case HvaHandler::BINARY:
            m_walk.binaryOffset = child.data;
            m_walk.binaryLength = child.length;
            haveBinary = true;
            break;
        case HvaHandler::FILE_INFO:
            if ((status = FileInfo(child)) != NEXT)
                return status;
            haveInfo = true;
            break;
        default:   // End
            // Binary and file info may come in either order, but an entry that lacks one of them
            // fails the walk.
            return (haveInfo && haveBinary) ? NEXT : HVA_ERR_UNSPECIFIED;
        }
    }
}

uint32_t HvaWalker::FileInfo(const HvaRecord& block)
{
    // Every field is preset, so a text the block leaves out reads "Unused", while one present but
    // empty reads as an empty string.
    for (uint32_t tag = HVA_TAG_FI_NAME; tag <= HVA_TAG_FI_RELEASE_TIME; ++tag) {
        const TextField f = FieldOf(m_walk.info, tag);
        SetUnused(f.field, f.size);
    }
    HvaRecord child;
    for (size_t position = block.data;; position = child.next) {
        const uint32_t status = Child(position, block, child);
        if (status != HVA_OK)
            return status;
        if (HvaTagTable[child.tag].handler == HvaHandler::END)
            return NEXT;
        const TextField f = FieldOf(m_walk.info, child.tag);
        CopyText(f.field, f.size, m_file.data() + child.data, child.length);
    }
}

// The reader of the program: one archive at a time, used on the UI thread only.
struct HvaReaderState {
    std::unique_ptr<uint8_t[]> buffer;
    size_t size = 0;
    bool open = false;
};

HvaReaderState g_reader;

}  // namespace

// The columns are name, largest length, smallest length, tag, mask of permitted child tags, and
// handler. Rows are looked up by tag, so a row's position must equal its tag number.
const HvaTagEntry HvaTagTable[HVA_TAG_COUNT] = {
    { "Archive", ANY, 0, 0, Bit(1) | Bit(2) | Bit(16), HvaHandler::ARCHIVE },
    { "HvArcVersion", 4, 4, 1, 0, HvaHandler::VERSION },
    { "HVA Firmware", ANY, 0, 2, Bit(4) | Bit(3) | Bit(16), HvaHandler::FIRMWARE },
    { "Fw Binary", ANY, 0, 3, 0, HvaHandler::BINARY },
    { "HVA File Info", ANY, 0, 4, FILE_INFO_CHILDREN, HvaHandler::FILE_INFO },
    { "FI - Name", TEXT_MAX, 0, 5, 0, HvaHandler::TEXT },
    { "FI - Path", TEXT_MAX, 0, 6, 0, HvaHandler::TEXT },
    { "FI - Size", 16, 0, 7, 0, HvaHandler::TEXT },
    { "FI - HwPlatformID", TEXT_MAX, 0, 8, 0, HvaHandler::TEXT },
    { "FI - SwComponentID", TEXT_MAX, 0, 9, 0, HvaHandler::TEXT },
    { "FI - ProductID", TEXT_MAX, 0, 10, 0, HvaHandler::TEXT },
    { "FI - SoftwareID", TEXT_MAX, 0, 11, 0, HvaHandler::TEXT },
    { "FI - ReleaseType", TEXT_MAX, 0, 12, 0, HvaHandler::TEXT },
    { "FI - SW Version", TEXT_MAX, 0, 13, 0, HvaHandler::TEXT },
    { "FI - SVN Info", TEXT_MAX, 0, 14, 0, HvaHandler::TEXT },
    { "FI - ReleaseTime", TEXT_MAX, 0, 15, 0, HvaHandler::TEXT },
    { "End", 0, 0, 16, 0, HvaHandler::END },
};

// A record is a big-endian tag and length, the data, and a four-byte checksum. With 4 data bytes
// at position 0, the data begins at 8 and the next record at 16. `out` is written only when every
// check passes.
uint32_t HvaCheckRecord(std::span<const uint8_t> file, size_t position, size_t end, HvaRecord& out)
{
    // The order matters: position is known not to exceed end before the unsigned subtraction.
    if (end > file.size() || position > end || end - position < 8)
        return HVA_ERR_SIZE;
    const uint8_t* p = file.data() + position;
    const uint32_t tag = ReadBe32(p);
    const uint32_t length = ReadBe32(p + 4);
    if (length % 4 != 0)
        return HVA_ERR_SIZE;
    if (tag >= HVA_TAG_COUNT)
        return HVA_ERR_UNKNOWN_ID;
    const HvaTagEntry& entry = HvaTagTable[tag];
    if (length < entry.minLength || length > entry.maxLength)
        return HVA_ERR_SIZE;
    const size_t room = end - position - 8;
    // Compared in two steps, because adding 4 to a length near the 32-bit limit could wrap.
    if (length > room || room - length < 4)
        return HVA_ERR_SIZE;
    // Exclusive-or of the data bytes and the length's low byte: data 00 00 01 02 gives 03, with
    // length 4 then 07. The stored word must equal it in full, so its upper three bytes are zero.
    // A container's sum also covers the records inside it.
    uint8_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum ^= p[8 + i];
    sum ^= uint8_t(length & 0xFF);
    if (ReadBe32(p + 8 + length) != sum)
        return HVA_ERR_CHECKSUM;
    out.tag = tag;
    out.length = length;
    out.data = position + 8;
    out.next = position + 8 + size_t(length) + 4;
    return HVA_OK;
}

uint32_t HvaParseArchive(std::span<const uint8_t> file, int wantedIndex, HvaWalk& walk)
{
    walk = HvaWalk{};
    if (wantedIndex < -1)
        return HVA_ERR_NO_ENTRY;
    HvaRecord root;
    uint32_t status = HvaCheckRecord(file, 0, file.size(), root);
    if (status != HVA_OK)
        return status;
    if (root.tag != HVA_TAG_ARCHIVE)
        return HVA_ERR_NOT_ARCHIVE;
    status = HvaWalker(file, wantedIndex, walk).Archive(root);
    if (status != DONE)
        return status;
    // The walk may reach the End record before the wanted entry: index 2 with 2 entries fails
    // here. For -1 the test is false even when there are none.
    if (wantedIndex >= walk.entries)
        return HVA_ERR_NO_ENTRY;
    return HVA_OK;
}

uint32_t HvaOpenArchive(const char* path)
{
    // The former archive goes first, so after a failed open none is open.
    HvaCloseArchive();
    UiFile file;
    if (!file.Open(path, UiFile::MODE_READ))
        return HVA_ERR_OPEN;
    const int64_t size = file.Size();
    if (size < 0 || uint64_t(size) > MAX_ARCHIVE_SIZE)
        return HVA_ERR_SIZE;
    // The extra byte keeps the allocation from having zero length for an empty file.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(size) + 1]);
    if (!buffer)
        return HVA_ERR_NO_MEMORY;
    size_t done = 0;
    while (done < size_t(size)) {
        // Pieces of at most 1 MiB keep the count within the int that Read is given.
        const size_t chunk = std::min<size_t>(size_t(size) - done, 1 << 20);
        const int got = file.Read(buffer.get() + done, int(chunk));
        if (got <= 0)
            return HVA_ERR_SIZE;
        done += size_t(got);
    }
    // The reader takes the buffer only once it is completely filled.
    g_reader.buffer = std::move(buffer);
    g_reader.size = size_t(size);
    g_reader.open = true;
    return HVA_OK;
}

uint32_t HvaCloseArchive()
{
    g_reader.buffer.reset();
    g_reader.size = 0;
    g_reader.open = false;
    return HVA_OK;
}

uint32_t HvaGetFileInfoCount(int& count)
{
    if (!g_reader.open)
        return HVA_ERR_OPEN;
    auto walk = std::make_unique<HvaWalk>();
    const uint32_t status = HvaParseArchive({ g_reader.buffer.get(), g_reader.size }, -1, *walk);
    // After a failure the walk may hold a partial count, so the caller's value is left as it was.
    if (status == HVA_OK)
        count = walk->entries;
    return status;
}

uint32_t HvaGetFileInfo(int index, HvaFileInfo& out)
{
    if (!g_reader.open)
        return HVA_ERR_OPEN;
    auto walk = std::make_unique<HvaWalk>();
    const uint32_t status = HvaParseArchive({ g_reader.buffer.get(), g_reader.size }, index, *walk);
    if (status == HVA_OK)
        out = walk->info;
    return status;
}
