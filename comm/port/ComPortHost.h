#pragma once
#include <cstdint>

// The owner of every serial and HID port (indexes 0..23 COM1..COM24, 24..31 HID devices 0..7),
// as the communication layer sees it. The root ball implements it (PortTable); tests give their own.
// A claimer is any object that stands for one party (a synchronisation task, discovery); at most one
// claimer owns a port, and only the owner reads, writes and opens it. Every operation is safe from
// any thread: each takes the owner's port mutex and repeats its owner test under it.
class ComPortHost {
public:
    using Claimer = const void*;

    virtual ~ComPortHost() = default;

    // One more user keeps the port object alive (created closed when there was none).
    virtual void AcquireComPort(int16_t index) = 0;
    // One user less; the last one deletes (and so closes) the port object.
    virtual void ReleaseComPort(int16_t index) = 0;
    // Takes a free port or keeps an owned one, and opens it (serial at `baud`; HID ignores it).
    // False when another claimer owns it or it cannot be opened.
    virtual bool ClaimComPort(Claimer task, int16_t index, int baud) = 0;
    // Ends the claim when `task` is the owner.
    virtual void UnclaimComPort(Claimer task, int16_t index) = 0;
    // Ends every claim `task` holds. A claim also ends by itself when the thread that made (or last
    // renewed) it ends, so no port stays owned by a task that is gone.
    virtual void UnclaimAllComPorts(Claimer task) = 0;
    // Sends the identity request when `task` is the owner; false otherwise or when the write fails.
    virtual bool SendIdentityRequest(Claimer task, int16_t index) = 0;
    // Looks for the identity reply among the bytes that arrived, into `buffer` (at least 142 bytes)
    // or a scratch buffer when it is null. False when not the owner or no reply is there.
    virtual bool ReceiveIdentityReply(Claimer task, int16_t index, uint8_t* buffer) = 0;
    // Writes all bytes when `task` is the owner.
    virtual bool WritePort(Claimer task, int16_t index, const uint8_t* bytes, int length) = 0;
    // Reads what is there, up to `length` bytes; `length` becomes the count read (0 when not the
    // owner). True when at least one byte was read. Never waits.
    virtual bool ReadPort(Claimer task, int16_t index, uint8_t* buffer, int& length) = 0;
};
