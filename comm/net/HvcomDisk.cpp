/*
 * Works a device's disk by commands and replies, one connection per operation. The public methods
 * share one path: connectFirst, a DisconnectAtEnd guard, sendCommand, then replies until one ends
 * the operation. Commands and replies pass through the same buffer, m_pMsg, so a reply has to be
 * read before the next command is built. A method that answers false leaves the reason in
 * m_diskStatus. A payload starts with a 16-bit command, and the arguments follow from byte 2.
 */
#include "comm/net/HvcomDisk.h"

#include "platform/posix/SysLog.h"

#include <cstdio>
#include <cstring>

namespace {

// These limits hold for one reply, not for a whole operation: a long listing may take more than 20
// s as long as each message arrives in time.
constexpr uint32_t REPLY_MS = 20000;
constexpr uint32_t PUT_ACK_MS = 25000;
constexpr uint32_t PUT_REPLY_MS = 30000;
constexpr uint32_t FORMAT_REPLY_MS = 25000;
// Only the scale of the progress report; formatting may take more replies than this.
constexpr uint32_t FORMAT_STEPS = 90;

// Disconnects when the operation leaves, whichever way.
class DisconnectAtEnd {
public:
    // Made after connectFirst has succeeded, so each later return, early or not, drops the
    // connection, even one that was already open before the operation.
    explicit DisconnectAtEnd(HvcomService& service) : m_service(service) {}
    ~DisconnectAtEnd() { m_service.servDisconnect(); }

private:
    HvcomService& m_service;
};

}  // namespace

HvcomDisk::HvcomDisk(const DiscoveryReply& reply, uint32_t address) : HvcomService(reply, address)
{
}

// Uses an open connection or makes one. A failure is stored as DISK_RECEIVE, so callers can return
// false without setting a status.
bool HvcomDisk::connectFirst()
{
    if (isConnected())
        return true;
    if (waitConnect())
        return true;
    m_diskStatus = DISK_RECEIVE;
    return false;
}

uint16_t HvcomDisk::replyCommand() const
{
    // A payload too short for a command gives 0, which matches no reply code and so ends up as a
    // bad command.
    return replyLength() >= 2 ? HvServiceFrame::Get16(m_pMsg.get() + HvServiceFrame::HEADER_SIZE) : 0;
}

int HvcomDisk::replyLength() const
{
    // Bytes 2 and 3 of the header hold the payload length; the header itself is not counted.
    return HvServiceFrame::Get16(m_pMsg.get() + 2);
}

// Builds the command in m_pMsg, overwriting the last reply. `argumentLength` may be at most
// `payloadLength` - 2, as the command takes the first two bytes.
bool HvcomDisk::sendCommand(int command, const void* arguments, int argumentLength, int payloadLength)
{
    uint8_t* payload = m_pMsg.get() + HvServiceFrame::HEADER_SIZE;
    // Clears what the last message left, so argument bytes not filled below go out as zeros.
    std::memset(payload, 0, static_cast<size_t>(payloadLength));
    HvServiceFrame::Put16(payload, static_cast<uint16_t>(command));
    if (arguments && argumentLength > 0)
        std::memcpy(payload + 2, arguments, static_cast<size_t>(argumentLength));
    return sendMessage(m_pMsg.get(), payloadLength);
}

// Turns one reply into a disk status. True covers two cases, DISK_IN_PROGRESS (more to come) and
// DISK_OK (finished), so callers must look at m_diskStatus to tell them apart.
bool HvcomDisk::awaitReply(uint32_t timeoutMs)
{
    if (!getMessage(m_pMsg.get(), timeoutMs)) {
        SysLog::Write("ERROR: HvcomDisk::awaitReply(): Error in receive");
        m_diskStatus = DISK_RECEIVE;
        return false;
    }
    switch (replyCommand()) {
    case REPLY_DISK_ERROR:
        SysLog::Write("ERROR: HvcomDisk::awaitReply(): Error performing command");
        m_diskStatus = DISK_ERROR;
        return false;
    case REPLY_DATA:
        m_diskStatus = DISK_IN_PROGRESS;
        return true;
    case REPLY_DONE:
        m_diskStatus = DISK_OK;
        return true;
    case REPLY_PROTECTED:
        SysLog::Write("ERROR: HvcomDisk::awaitReply(): Write protected");
        m_diskStatus = DISK_PROTECTED;
        return false;
    case REPLY_FULL:
        SysLog::Write("ERROR: HvcomDisk::awaitReply(): Disk full");
        m_diskStatus = DISK_FULL;
        return false;
    default:
        SysLog::Write("ERROR: HvcomDisk::awaitReply(): Bad command!!!");
        m_diskStatus = DISK_BAD_COMMAND;
        return false;
    }
}

// Collects one entry per message until the end-of-list reply. An empty result answers false with
// DISK_NO_FILES, also when entries came but were all skipped.
bool HvcomDisk::getDirectory(std::vector<DiskFileName>& list, int base)
{
    list.clear();
    if (!connectFirst())
        return false;
    DisconnectAtEnd disconnect(*this);
    if (!sendCommand(base + 100, nullptr, 0, 2)) {
        m_diskStatus = DISK_RECEIVE;
        return false;
    }
    for (;;) {
        if (!getMessage(m_pMsg.get(), REPLY_MS)) {
            SysLog::Write("ERROR: HvcomDisk::getDirectory(): Error receiving");
            m_diskStatus = DISK_RECEIVE;
            break;
        }
        const uint16_t reply = replyCommand();
        if (reply == REPLY_ENTRY) {
            // Two bytes of command and 11 of raw name, so 13 is the least an entry can have; a
            // shorter one is skipped and the listing goes on.
            if (replyLength() < 2 + 11) {
                SysLog::Write("ERROR: HvcomDisk::getDirectory(): entry of %i bytes", replyLength());
                continue;
            }
            // Entries past the limit are still read and dropped, so that the loop reaches the
            // end-of-list reply and its status.
            if (static_cast<int>(list.size()) >= MAX_ENTRIES)
                continue;
            DiskFileName entry;
            entry.SetRaw(reinterpret_cast<const char*>(m_pMsg.get() + HvServiceFrame::HEADER_SIZE + 2), 11);
            if (!entry.MakeSafe()) {
                SysLog::Write("ERROR: HvcomDisk::getDirectory(): entry without a usable name skipped");
                continue;
            }
            list.push_back(entry);
        } else if (reply == REPLY_END_OF_LIST) {
            SysLog::Write("HvcomDisk::getDirectory(): - No More Files");
            m_diskStatus = list.empty() ? DISK_NO_FILES : DISK_OK;
            break;
        } else if (reply == REPLY_DISK_ERROR) {
            SysLog::Write("ERROR: HvcomDisk::getDirectory(): Error reading disk");
            m_diskStatus = DISK_ERROR;
            break;
        } else {
            SysLog::Write("ERROR: HvcomDisk::getDirectory(): Bad command!!!");
            m_diskStatus = DISK_BAD_COMMAND;
            break;
        }
    }
    return m_diskStatus == DISK_OK;
}

bool HvcomDisk::getFile(const char* localPath, const char* name, Progress progress, void* user, int base)
{
    // The local file is opened before connecting, so a bad path costs no connection.
    FILE* file = localPath ? std::fopen(localPath, "wb") : nullptr;
    if (!file) {
        SysLog::Write("ERROR: HvcomDisk::getFile(): Unable to create file");
        m_diskStatus = DISK_CREATE;
        return false;
    }
    // Every exit from here on goes through this, which closes the file and stores the status; a
    // plain return would leak the file.
    const auto finish = [&](int status) {
        std::fclose(file);
        m_diskStatus = status;
        return status == DISK_OK;
    };
    if (!connectFirst())
        return finish(DISK_RECEIVE);
    DisconnectAtEnd disconnect(*this);
    DiskFileName diskName;
    diskName.SetText(name);
    if (!sendCommand(base + 101, diskName.Raw(), DiskFileName::SIZE, 2 + DiskFileName::SIZE))
        return finish(DISK_RECEIVE);
    uint32_t received = 0;
    uint32_t total = 0;
    bool haveBlock = false;
    for (;;) {
        if (!getMessage(m_pMsg.get(), REPLY_MS)) {
            SysLog::Write("ERROR: HvcomDisk::getFile(): Error receiving");
            return finish(DISK_RECEIVE);
        }
        const uint8_t* payload = m_pMsg.get() + HvServiceFrame::HEADER_SIZE;
        const int length = replyLength();
        const uint16_t reply = replyCommand();
        if (reply == REPLY_DATA) {
            // A data payload is command (2 bytes), offset (4), file size (4), then the data: a
            // length of 266 carries 256 bytes, and 10 carries none.
            if (length < 10) {
                SysLog::Write("ERROR: HvcomDisk::getFile(): Sequence length error");
                return finish(DISK_SEQUENCE);
            }
            const uint32_t offset = HvServiceFrame::Get32(payload + 2);
            // Blocks must follow on without gap or repeat. After a first block of 256 bytes the
            // next has to say offset 256; the file is written strictly in sequence, with no
            // seeking.
            if (offset != received) {
                SysLog::Write("ERROR: HvcomDisk::getFile(): Sequence error");
                return finish(DISK_SEQUENCE);
            }
            total = HvServiceFrame::Get32(payload + 6);
            haveBlock = true;
            const size_t count = static_cast<size_t>(length - 10);
            if (count > 0 && std::fwrite(payload + 10, 1, count, file) != count) {
                SysLog::Write("ERROR: HvcomDisk::getFile(): Error writing file");
                return finish(DISK_WRITE);
            }
            received += static_cast<uint32_t>(count);
            if (progress && !progress(received, total, user))
                return finish(DISK_CANCELLED);
        } else if (reply == REPLY_DONE) {
            // haveBlock tells an empty file from no answer: with no block at all, received and
            // total are both 0 and would look complete.
            if (!haveBlock || received != total) {
                SysLog::Write("ERROR: HvcomDisk::getFile(): File not complete");
                return finish(DISK_INCOMPLETE);
            }
            return finish(DISK_OK);
        } else if (reply == REPLY_DISK_ERROR) {
            SysLog::Write("ERROR: HvcomDisk::getFile(): Error reading disk");
            return finish(DISK_ERROR);
        } else {
            SysLog::Write("ERROR: HvcomDisk::getFile(): Bad command!!!");
            return finish(DISK_BAD_COMMAND);
        }
    }
}

bool HvcomDisk::putFile(const char* localPath, const char* name, Progress progress, void* user, int base)
{
    FILE* file = localPath ? std::fopen(localPath, "rb") : nullptr;
    if (!file) {
        SysLog::Write("ERROR: HvcomDisk::putFile(): Unable to open file");
        m_diskStatus = DISK_READ_LOCAL;
        return false;
    }
    const auto finish = [&](bool ok) {
        std::fclose(file);
        return ok;
    };
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // Keeps the size within 31 bits, so the cast to uint32_t below loses nothing.
    if (size < 0 || size > 0x7FFFFFFF || std::fseek(file, 0, SEEK_SET) != 0) {
        SysLog::Write("ERROR: HvcomDisk::putFile(): Invalid file length");
        m_diskStatus = DISK_CREATE;
        return finish(false);
    }
    const uint32_t total = static_cast<uint32_t>(size);
    if (!connectFirst())
        return finish(false);
    DisconnectAtEnd disconnect(*this);
    DiskFileName diskName;
    diskName.SetText(name);
    if (!sendCommand(base + 103, diskName.Raw(), DiskFileName::SIZE, 2 + DiskFileName::SIZE)) {
        m_diskStatus = DISK_RECEIVE;
        return finish(false);
    }
    if (!awaitReply(PUT_ACK_MS))
        return finish(false);
    // The sender pauses for a reply after this many blocks. With base 0, a 600-byte file goes as
    // offsets 0 and 256, a reply, then offset 512 and another reply.
    const int blocksPerAck = base == 50 ? 8 : 2;
    uint32_t sent = 0;
    for (;;) {
        // Cancelling sends the device no command; the guard's disconnect ends the transfer.
        if (progress && !progress(sent, total, user)) {
            m_diskStatus = DISK_CANCELLED;
            return finish(false);
        }
        for (int block = 0; block < blocksPerAck && sent < total; ++block) {
            // The block goes out at full size even when less is left. In a 600-byte file the last
            // one holds 88 bytes and 168 zeros, and `total` tells where the data ends.
            uint8_t args[8 + BLOCK_SIZE] = {};
            HvServiceFrame::Put32(args, sent);
            HvServiceFrame::Put32(args + 4, total);
            const size_t want = total - sent < BLOCK_SIZE ? total - sent : BLOCK_SIZE;
            const size_t got = std::fread(args + 8, 1, want, file);
            if (got != want && std::ferror(file)) {
                SysLog::Write("ERROR: HvcomDisk::putFile(): Error reading file");
                m_diskStatus = DISK_READ_LOCAL;
                return finish(false);
            }
            if (got == 0)
                break;
            if (!sendCommand(base + 104, args, sizeof args, 2 + static_cast<int>(sizeof args))) {
                SysLog::Write("ERROR: HvcomDisk::putFile(): Error sending file");
                m_diskStatus = DISK_RECEIVE;
                return finish(false);
            }
            sent += static_cast<uint32_t>(got);
        }
        if (!awaitReply(PUT_REPLY_MS))
            return finish(false);
        // Anything else here is DISK_IN_PROGRESS, which asks for the next group of blocks.
        if (m_diskStatus == DISK_OK) {
            if (progress)
                progress(total, total, user);
            return finish(true);
        }
    }
}

bool HvcomDisk::deleteFile(const char* name, int base)
{
    if (!connectFirst())
        return false;
    DisconnectAtEnd disconnect(*this);
    DiskFileName diskName;
    diskName.SetText(name);
    if (!sendCommand(base + 105, diskName.Raw(), DiskFileName::SIZE, 2 + DiskFileName::SIZE)) {
        m_diskStatus = DISK_RECEIVE;
        return false;
    }
    // Only the done reply counts; a data reply passes awaitReply but leaves DISK_IN_PROGRESS and
    // answers false.
    return awaitReply(REPLY_MS) && m_diskStatus == DISK_OK;
}

bool HvcomDisk::formatDisk(int kind, Progress progress, void* user, int base)
{
    if (!connectFirst())
        return false;
    DisconnectAtEnd disconnect(*this);
    // Zero-filled, and the text is copied without a terminator: "AUTO" goes as 4 letters and 8
    // zeros.
    char args[12] = {};
    if (base == 50) {
        const char* text = kind == 3 ? "1000" : kind == 4 ? "1440" : kind == 5 ? "2000" : "AUTO";
        std::memcpy(args, text, 4);
    } else {
        std::memcpy(args, kind == 1 ? "HD" : "DD", 2);
    }
    if (!sendCommand(base + 106, args, sizeof args, 14)) {
        m_diskStatus = DISK_RECEIVE;
        return false;
    }
    // Replies 13 say the device is still formatting; 14 ends it. A silent device or a lost
    // connection ends the wait as a receive error.
    uint32_t replies = 0;
    for (;;) {
        if (!awaitReply(FORMAT_REPLY_MS))
            return false;
        ++replies;
        if (m_diskStatus == DISK_OK) {
            if (progress)
                progress(FORMAT_STEPS, FORMAT_STEPS, user);
            return true;
        }
        // The count stops at the scale's end: reply 95 still reports 90 of 90.
        if (progress && !progress(replies < FORMAT_STEPS ? replies : FORMAT_STEPS, FORMAT_STEPS, user)) {
            m_diskStatus = DISK_CANCELLED;
            return false;
        }
    }
}
