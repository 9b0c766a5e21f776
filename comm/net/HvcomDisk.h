#pragma once
#include "comm/net/DiskFileName.h"
#include "comm/net/HvcomService.h"

#include <cstdint>
#include <vector>

// A frame's remote disk (service type 1). Every operation blocks the calling thread: it connects
// when not connected, sends one command, reads the replies with their time-outs and disconnects.
// Command numbers are a base (0 or 50, the medium the caller addresses) plus 100..106.
class HvcomDisk : public HvcomService {
public:
    // Disk status codes (besides the service's error code).
    enum : int {
        DISK_OK = 0, DISK_BUSY = 1, DISK_NO_FILES = 2, DISK_ERROR = 3, DISK_BAD_COMMAND = 4,
        DISK_CREATE = 5, DISK_SEQUENCE = 6, DISK_INCOMPLETE = 7, DISK_WRITE = 8, DISK_CANCELLED = 9,
        DISK_NO_MEMORY = 10, DISK_READ_LOCAL = 11, DISK_IN_PROGRESS = 12, DISK_RECEIVE = 13,
        DISK_PROTECTED = 14, DISK_FULL = 15,
    };
    // Reply commands of the device.
    enum : uint16_t {
        REPLY_ENTRY = 10, REPLY_END_OF_LIST = 11, REPLY_DISK_ERROR = 12, REPLY_DATA = 13,
        REPLY_DONE = 14, REPLY_PROTECTED = 16, REPLY_FULL = 17,
    };
    static constexpr int MAX_ENTRIES = 100;
    static constexpr int BLOCK_SIZE = 256;

    // Reports progress (done of total); answering false cancels the operation.
    using Progress = bool (*)(uint32_t done, uint32_t total, void* user);

    HvcomDisk(const DiscoveryReply& reply, uint32_t address);

    // The names on the disk (at most 100), each made safe to use as a local file name.
    bool getDirectory(std::vector<DiskFileName>& list, int base);
    bool getFile(const char* localPath, const char* name, Progress progress, void* user, int base);
    bool putFile(const char* localPath, const char* name, Progress progress, void* user, int base);
    bool deleteFile(const char* name, int base);
    // kind: with base 50: 3 "1000", 4 "1440", 5 "2000", else "AUTO"; with base 0: 1 "HD", else "DD".
    bool formatDisk(int kind, Progress progress, void* user, int base);

    int getDiskStatus() const { return m_diskStatus; }

private:
    bool connectFirst();
    bool sendCommand(int command, const void* arguments, int argumentLength, int payloadLength);
    bool awaitReply(uint32_t timeoutMs);
    uint16_t replyCommand() const;
    int replyLength() const;

    int m_diskStatus = DISK_OK;   // caller's thread
};
