#pragma once
#include "comm/net/HvcomService.h"
#include "platform/posix/TimeStamp.h"

#include <cstdint>
#include <string>

// The software-upload service of the frames and first-generation units (service type 5): every
// request is one frame of 512 payload bytes {command (u16, big-endian), arguments}, answered by an
// acknowledgement {command + 100, status byte (0 = success), further bytes}. Some commands may be
// answered instead by an alternative reply (198, 398 or 110): the device does not support the
// command, or it has aborted.
//
// No threads: every operation sends from the calling thread and blocks it until the answer or
// the operation's time-out (at most 80 s, for programming), read on the program's tick. A caller
// runs one operation of a service at a time. Texts given back are for the operator.
class HvcomSWUpload : public HvcomService {
public:
    static constexpr int REQUEST_PAYLOAD = 512;
    static constexpr uint32_t REPLY_MS = 20000;
    static constexpr uint32_t PROGRAM_MS = 80000;
    static constexpr uint32_t CONTROL_FILE_MS = 512;
    static constexpr uint32_t POLL_PERIOD_MS = 1000;       // status polls at most once a second
    static constexpr uint32_t SLOW_POLL_MS = 5000;         // while the percent stands still
    static constexpr uint32_t RECONNECT_MS = 10000;        // a status missing this long: reconnect
    static constexpr int CONTROL_NAME_MAX = 31;

    HvcomSWUpload(const DiscoveryReply& reply, uint32_t address, int maxPayload = HvServiceFrame::MAX_PAYLOAD);

    // Connects (refused when already connected) and opens an update.
    bool sendUploadStart();
    // The device verifies what it received; statuses 1, 4, 6, 9, 11, 13 and 14 fail.
    bool sendUploadCheck(std::string& text);
    bool sendUploadProgram(std::string& text);
    // Reset, reboot and abort disconnect afterwards, whatever the answer.
    bool sendUploadReset();
    bool sendUploadStartLog();
    // Connects and asks the frame to dump an engine's gauge log: `value` the engine, the two words
    // the dump time.
    bool sendUploadStartGaugeLog(bool& unsupported, int value, uint32_t word1, uint32_t word2, std::string& text);
    bool sendUploadRebootEth(bool& unsupported);
    bool sendUploadAbort();
    // At most once a second. Not connected: asks whether the connection came up, and moves the
    // deadline when it did (false). Connected: gives the device's state byte.
    bool sendUploadCheckConnect(int& status, uint32_t& deadline);
    // At most once a second (every 5 s while the percent stands still and is not 0). `percent` is
    // the caller's previous value on entry. The last three may be null.
    bool sendUploadStatusRequest(int& state, int& fileType, int& type, int& percent, bool* reconnect,
                                 uint32_t* deadline, bool* aborted);
    bool sendUploadLogFileCheck(bool& present);
    // `name` at most 31 characters.
    bool sendUploadCreateCtrlFile(int kind, const char* name);
    // `length` 24 bits.
    bool sendUploadImageFileLength(int kind, uint32_t length);
    bool sendUploadGaugeLogFileCheck(bool& present, bool& unsupported);
    bool sendUploadGaugeLogFileDelete(bool& deleted, bool& unsupported);
    // Connects anew when not connected; the deadline becomes now + 10 s in every case.
    bool sendUploadReconnect(uint32_t& deadline);

protected:
    // Reads frames until the acknowledgement `ack` (true), the `alternative` (0: none) with the
    // flag set (false), a receive failure or the time-out (false). Other frames are skipped.
    bool awaitReply(int ack, int alternative, bool* alternativeFlag, uint32_t timeoutMs);
    // The request's arguments are written at payload byte 2 on by the caller, after BeginRequest.
    uint8_t* BeginRequest(int command);
    bool sendCommand(int command, int payloadLength, uint32_t timeoutMs);
    bool sendCommandAlt(int command, int payloadLength, int alternative, bool* alternativeFlag, uint32_t timeoutMs);

    // The acknowledgement's payload length and status byte (-1 when it carries none).
    int replyLength() const;
    int replyByte(int index) const;   // -1 past the reply
    // Common tail of the commands that need status 0.
    bool statusZero(const char* operation);
    // The earliest time of a rate-limited poll's next call.
    struct PollSlot {
        TimeStamp next;
        bool armed = false;   // false until the first call
    };
    // True when the poll may go now, and then arms its next slot a second later.
    static bool takePollSlot(PollSlot& slot);
    // Closes a connection that the device closed or broke, so that a reconnect can open it anew.
    void dropConnectionAfterFailure();

    PollSlot m_statusPoll;      // caller's thread: status requests and connection checks
    PollSlot m_logPoll;         // caller's thread
    PollSlot m_gaugeLogPoll;    // caller's thread
};
