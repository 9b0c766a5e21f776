#pragma once
#include "comm/upload/HvcomSWUpload.h"

#include <cstdint>
#include <string>

class UploadInfo;

// The software-upload service of the newer units (service type 7): requests are HvMsg words
// {command, n, argument 1 .. argument n}, replies {command, item count, result (0 = success),
// items...}; a reply with command 99 means the unit does not support the command. Texts travel
// four characters to a word, the first in the least significant byte.
//
// No threads, as its base: each operation blocks the calling thread until the reply or its
// time-out on the program's tick. Operations with a text argument leave there an operator text
// when they fail.
class HvcomHvMsgSWUpload : public HvcomSWUpload {
public:
    static constexpr int BUFFER_WORDS = 400;   // request and reply buffers of 1600 bytes
    static constexpr int REPLY_UNSUPPORTED = 99;
    static constexpr uint32_t STORE_MS = 40000;
    static constexpr int FILE_NAME_MAX = 63;
    static constexpr int FILE_NAME_WORDS = 16;

    // Outcomes of sendRequest and awaitReply.
    enum : int {
        OUTCOME_OK = 0,
        OUTCOME_NOT_SENT = 1,       // not connected, or the request could not be sent
        OUTCOME_TIMEOUT = 2,        // nothing came (or the receive failed) before any other reply
        OUTCOME_UNEXPECTED = 3,     // only other replies came before the time-out or failure
        OUTCOME_UNSUPPORTED = 4,    // reply command 99
    };

    HvcomHvMsgSWUpload(const DiscoveryReply& reply, uint32_t address);

    // Connects first when not connected.
    bool sendUploadStart(std::string& text);
    // After the file went over the file-transfer service: its name (at most 63 characters) and size.
    bool sendUploadStore(const char* fileName, uint32_t size, std::string& text);
    // Reboot and abort disconnect afterwards, whatever the answer.
    bool sendUploadReboot(std::string& text);
    bool sendUploadAbort(std::string& text);
    bool sendUploadGetInfo(UploadInfo& info, std::string& text);
    // Connects first when not connected.
    bool sendUploadStartGaugeLog(int engine, int mode, std::string& text);
    bool sendUploadGaugeLogFileCheck(int engine, bool& present, std::string& text);
    // At most once a second. Gives the unit's log status in the legacy service's terms: state 2
    // (file type 5, type 3, percent 100) when the log is ready, state 1 (percent 50) while it is
    // being made. `deadline` moves on every whole reply; once it has passed without one,
    // `reconnect` is set.
    bool sendUploadStatusRequest(int engine, int& state, int& fileType, int& type, int& percent, std::string& text,
                                 uint32_t& deadline, bool& reconnect);
    // Always true; a failure only fills the text.
    bool sendUploadGaugeLogFileCleanup(int engine, int mode, std::string& text);
    // At most once a second: true when connected (or the connection just came up, which moves
    // the deadline to now + 10 s).
    bool sendUploadCheckConnect(uint32_t& deadline);
    bool sendUploadReconnect(uint32_t& deadline);

    // The last reply in host order and its item count (its count word, at most what arrived).
    const uint32_t* replyWords() const { return m_reply; }
    int replyItems() const { return m_replyItems; }

protected:
    // Sends {command, argumentCount, m_request[2..]} and awaits `expected`.
    int sendRequest(uint32_t command, uint32_t expected, uint32_t timeoutMs, int argumentCount);
    int awaitReply(uint32_t expected, uint32_t timeoutMs);
    static void sendUploadHandleCommandError(int outcome, std::string& text);

private:
    // The shared body of the commands: connected check, request, outcome, minimum items and the
    // result word. Answers true with the reply in m_reply when the result is 0; `result` gives the
    // result word when a whole reply came (else -1).
    bool command(const char* operation, uint32_t command, int argumentCount, uint32_t timeoutMs, int minimumItems,
                 std::string& text, int* result);
    bool connectFirst(const char* operation, std::string& text);

    uint32_t m_request[BUFFER_WORDS] = {};   // caller's thread
    uint32_t m_reply[BUFFER_WORDS] = {};     // caller's thread
    int m_replyItems = 0;                    // caller's thread
    PollSlot m_hvStatusPoll;                 // caller's thread
    PollSlot m_hvConnectPoll;                // caller's thread
};
