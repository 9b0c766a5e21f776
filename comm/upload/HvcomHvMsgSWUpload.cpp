/*
 * Runs a unit's software upload and gauge-log commands over a word-based request and reply
 * protocol, one blocking command at a time. A command's arguments go into m_request from index 2;
 * command() then passes through sendRequest() to awaitReply(), which leaves the answer in m_reply
 * for the operation to read. The frame buffer m_pMsg serves both directions, so a received message
 * replaces the request in it. The two start operations connect when needed, the other commands
 * need a connection, and reboot and abort close it at their end. A deadline held by the caller
 * tells the status poll when to ask for a reconnect.
 */
#include "comm/upload/HvcomHvMsgSWUpload.h"

#include "comm/upload/UploadInfo.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"

#include <cstdio>
#include <cstring>

namespace {

// The destructor runs after the return expression has been evaluated, so the reply is judged
// before the connection goes, and early returns disconnect too.
class DisconnectAtEnd {
public:
    explicit DisconnectAtEnd(HvcomService& service) : m_service(service) {}
    ~DisconnectAtEnd() { m_service.servDisconnect(); }

private:
    HvcomService& m_service;
};

// The format must hold exactly one int conversion; text beyond 63 characters is cut off.
std::string Format(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

HvcomHvMsgSWUpload::HvcomHvMsgSWUpload(const DiscoveryReply& reply, uint32_t address)
    : HvcomSWUpload(reply, address, HvServiceFrame::MAX_HVMSG_PAYLOAD)
{
}

// The caller must have filled m_request[2] onwards with argumentCount words before the call; only
// the first two words are set here.
int HvcomHvMsgSWUpload::sendRequest(uint32_t command, uint32_t expected, uint32_t timeoutMs, int argumentCount)
{
    if (!isConnected())
        return OUTCOME_NOT_SENT;
    // The command and count words take two places, so argumentCount + 2 words of four bytes must
    // fit in the frame's payload.
    if (argumentCount < 0 || argumentCount + 2 > m_maxPayload / 4)
        return OUTCOME_NOT_SENT;
    m_request[0] = command;
    m_request[1] = static_cast<uint32_t>(argumentCount);
    uint8_t* payload = m_pMsg.get() + HvServiceFrame::HEADER_SIZE;
    const int count = argumentCount + 2;
    for (int i = 0; i < count; ++i)
        HvServiceFrame::Put32(payload + 4 * i, m_request[i]);
    if (!sendMessage(m_pMsg.get(), 4 * count)) {
        SysLog::Write("ERROR: HvcomHvMsgSWUpload::sendRequest(): Unable to send command %u", command);
        dropConnectionAfterFailure();
        return OUTCOME_NOT_SENT;
    }
    return awaitReply(expected, timeoutMs);
}

// Waits within one overall time budget: other replies are logged and skipped without restarting
// the clock. With 40000 ms allowed and 15000 ms spent, the next receive gets 25000 ms.
int HvcomHvMsgSWUpload::awaitReply(uint32_t expected, uint32_t timeoutMs)
{
    // Cleared first so that a failed wait leaves no item count from an earlier reply.
    m_replyItems = 0;
    bool sawOther = false;
    TimeStamp start;
    start.Now();
    for (;;) {
        const uint32_t spent = start.Elapsed();
        // Testing the spent time first keeps the unsigned subtraction from wrapping and avoids a
        // receive with no time left.
        if (spent >= timeoutMs || !getMessage(m_pMsg.get(), timeoutMs - spent)) {
            // The error code belongs to this wait only if getMessage() was really called, hence
            // the second condition. A plain time-out keeps the connection.
            if (getError() != ERR_TIMEOUT && spent < timeoutMs)
                dropConnectionAfterFailure();
            SysLog::Write("ERROR: HvcomHvMsgSWUpload::awaitReply(): no reply %u", expected);
            return sawOther ? OUTCOME_UNEXPECTED : OUTCOME_TIMEOUT;
        }
        const int length = HvServiceFrame::Get16(m_pMsg.get() + 2);
        // A length above the payload limit counts as no words, and trailing bytes short of a word
        // are dropped: 23 bytes give 5 words.
        int words = (length <= m_maxPayload ? length : 0) / 4;
        if (words > BUFFER_WORDS)
            words = BUFFER_WORDS;
        const uint8_t* payload = m_pMsg.get() + HvServiceFrame::HEADER_SIZE;
        if (words >= 2) {
            const uint32_t command = HvServiceFrame::Get32(payload);
            if (command == expected || command == REPLY_UNSUPPORTED) {
                // Only the words that arrived are replaced; later ones keep values of older
                // replies, so readers must stay below m_replyItems.
                for (int i = 0; i < words; ++i)
                    m_reply[i] = HvServiceFrame::Get32(payload + 4 * i);
                const uint32_t count = m_reply[1];
                // The comparison is unsigned, so a huge count word cannot turn negative:
                // 0xFFFFFFFF with 5 words received gives 5.
                m_replyItems = count < static_cast<uint32_t>(words) ? static_cast<int>(count) : words;
                if (command == expected)
                    return OUTCOME_OK;
                SysLog::Write("HvcomHvMsgSWUpload::awaitReply(): received reply - alternative cmd");
                return OUTCOME_UNSUPPORTED;
            }
        }
        SysLog::Write("ERROR: HvcomHvMsgSWUpload::awaitReply(): Unexpected reply");
        sawOther = true;
    }
}

void HvcomHvMsgSWUpload::sendUploadHandleCommandError(int outcome, std::string& text)
{
    SysLog::Write("ERROR: HvcomHvMsgSWUpload::sendUploadHandleCommandError(): failed with sendCommand():%i", outcome);
    switch (outcome) {
    case OUTCOME_NOT_SENT: text = "Communication Error"; break;
    case OUTCOME_TIMEOUT: text = "Communication timeout"; break;
    case OUTCOME_UNEXPECTED: text = "Unexpected reply"; break;
    case OUTCOME_UNSUPPORTED: text = "Unsupported command"; break;
    default: text = "Unrecognized Error code"; break;
    }
}

// Failures are told apart by `result`: it stays -1 when no usable reply came and holds the unit's
// own code when the unit refused. Callers may replace the text set here with a more exact one.
bool HvcomHvMsgSWUpload::command(const char* operation, uint32_t command, int argumentCount, uint32_t timeoutMs,
                                 int minimumItems, std::string& text, int* result)
{
    if (result)
        *result = -1;
    if (!isConnected()) {
        SysLog::Write("ERROR: HvcomHvMsgSWUpload::%s(): not connected", operation);
        text = "Connection Error";
        return false;
    }
    const int outcome = sendRequest(command, command, timeoutMs, argumentCount);
    if (outcome != OUTCOME_OK) {
        sendUploadHandleCommandError(outcome, text);
        return false;
    }
    // The floor of 3 protects the read of m_reply[2]; a higher minimum lets the caller read
    // m_reply up to minimumItems - 1 after success.
    if (m_replyItems < minimumItems || m_replyItems < 3) {
        SysLog::Write("ERROR: HvcomHvMsgSWUpload::%s(): reply of %i items", operation, m_replyItems);
        text = "Wrong Message received";
        return false;
    }
    const int value = static_cast<int>(m_reply[2]);
    if (result)
        *result = value;
    if (value != 0) {
        SysLog::Write("ERROR: HvcomHvMsgSWUpload::%s(): failed with result %i", operation, value);
        text = Format("Error code: %i", value);
        return false;
    }
    return true;
}

bool HvcomHvMsgSWUpload::connectFirst(const char* operation, std::string& text)
{
    if (isConnected())
        return true;
    if (waitConnect())
        return true;
    SysLog::Write("ERROR: HvcomHvMsgSWUpload::%s(): Unable to connect", operation);
    text = "Connection Error";
    return false;
}

bool HvcomHvMsgSWUpload::sendUploadStart(std::string& text)
{
    if (!connectFirst("sendUploadStart", text))
        return false;
    return command("sendUploadStart", 3, 0, REPLY_MS, 3, text, nullptr);
}

// The name fills 16 words and the size follows as argument 17, in m_request[18].
bool HvcomHvMsgSWUpload::sendUploadStore(const char* fileName, uint32_t size, std::string& text)
{
    const char* name = fileName ? fileName : "";
    // Looking at no more than 64 characters is enough to recognise a name that is too long.
    const size_t length = strnlen(name, FILE_NAME_MAX + 1);
    if (length > static_cast<size_t>(FILE_NAME_MAX)) {
        SysLog::Write("ERROR: HvcomHvMsgSWUpload::sendUploadStore(): Specified file name too long");
        text = "Specified file name too long";
        return false;
    }
    // Zero-filled, so a name of at most 63 characters is followed by at least one zero byte.
    uint8_t bytes[FILE_NAME_WORDS * 4] = {};
    std::memcpy(bytes, name, length);
    // The name "ab" gives 0x00006261 as its first word and zeros in the other fifteen.
    for (int i = 0; i < FILE_NAME_WORDS; ++i)
        m_request[2 + i] = uint32_t(bytes[4 * i]) | (uint32_t(bytes[4 * i + 1]) << 8) |
                           (uint32_t(bytes[4 * i + 2]) << 16) | (uint32_t(bytes[4 * i + 3]) << 24);
    m_request[2 + FILE_NAME_WORDS] = size;
    int result = -1;
    if (command("sendUploadStore", 4, FILE_NAME_WORDS + 1, STORE_MS, 3, text, &result))
        return true;
    // Only codes with a known meaning replace the text; for others, and for -1, the text from
    // command() stays.
    switch (result) {
    case 2: text = "Error with file size"; break;
    case 3: text = "Firmware type not allowed"; break;
    case 4: text = "Firmware version not supported"; break;
    default: break;
    }
    return false;
}

bool HvcomHvMsgSWUpload::sendUploadReboot(std::string& text)
{
    DisconnectAtEnd disconnect(*this);
    return command("sendUploadReboot", 5, 0, REPLY_MS, 3, text, nullptr);
}

bool HvcomHvMsgSWUpload::sendUploadAbort(std::string& text)
{
    DisconnectAtEnd disconnect(*this);
    return command("sendUploadAbort", 6, 0, REPLY_MS, 3, text, nullptr);
}

bool HvcomHvMsgSWUpload::sendUploadGetInfo(UploadInfo& info, std::string& text)
{
    // Demanding 125 items refuses short answers before they are parsed; FromReply() can still
    // reject the contents.
    if (!command("sendUploadGetInfo", 7, 0, REPLY_MS, 125, text, nullptr))
        return false;
    if (!info.FromReply(m_reply, m_replyItems)) {
        text = "Wrong Message received";
        return false;
    }
    return true;
}

bool HvcomHvMsgSWUpload::sendUploadStartGaugeLog(int engine, int mode, std::string& text)
{
    if (!connectFirst("sendUploadStartGaugeLog", text))
        return false;
    m_request[2] = static_cast<uint32_t>(engine);
    m_request[3] = static_cast<uint32_t>(mode);
    // Unused arguments are sent too and m_request keeps its contents between commands, so without
    // zeroing, words of an earlier file name could go out.
    m_request[4] = 0;
    m_request[5] = 0;
    return command("sendUploadStartGaugeLog", 23, 4, REPLY_MS, 5, text, nullptr);
}

bool HvcomHvMsgSWUpload::sendUploadGaugeLogFileCheck(int engine, bool& present, std::string& text)
{
    // Cleared before the request, so `present` is true only together with a true return.
    present = false;
    m_request[2] = static_cast<uint32_t>(engine);
    m_request[3] = m_request[4] = m_request[5] = 0;
    if (!command("sendUploadGaugeLogFileCheck", 24, 4, REPLY_MS, 5, text, nullptr))
        return false;
    if (m_reply[4] == 0) {
        // Engines count from 0 in the request and from 1 in operator texts: engine 0 is shown as
        // M1.
        text = Format("No Zoisite log file present for M%i", engine + 1);
        return false;
    }
    present = true;
    return true;
}

// False also means that the poll came too early; in that case no output, text included, has been
// touched.
bool HvcomHvMsgSWUpload::sendUploadStatusRequest(int engine, int& state, int& fileType, int& type, int& percent,
                                                 std::string& text, uint32_t& deadline, bool& reconnect)
{
    if (!takePollSlot(m_hvStatusPoll))
        return false;
    m_request[2] = static_cast<uint32_t>(engine);
    m_request[3] = m_request[4] = m_request[5] = 0;
    int result = -1;
    bool ok = command("sendUploadStatusRequest", 24, 4, REPLY_MS, 5, text, &result);
    const uint32_t now = TickClock::NowMs();
    // A unit that answered with an error code is still alive, so a refusal moves the deadline as
    // well.
    if (result >= 0)
        deadline = now + RECONNECT_MS;
    if (ok) {
        const uint32_t status = m_reply[4];
        // Any other status leaves the four progress outputs as the caller passed them and turns
        // the poll into a failure.
        if (status == 3) {
            state = 2;
            fileType = 5;
            type = 3;
            percent = 100;
        } else if (status == 1 || status == 2 || status == 4 || status == 6) {
            state = 1;
            fileType = 5;
            type = 3;
            percent = 50;
        } else if (status == 0) {
            text = Format("No Zoisite log file present for M%i", engine + 1);
            ok = false;
        } else {
            text = Format("Error retrieving log file status for M%i", engine + 1);
            ok = false;
        }
    }
    // After an answer the deadline lies ahead of `now`, so a missing log file alone does not ask
    // for a reconnect.
    if (!ok && TimeStamp(now).IsLaterOrEqual(TimeStamp(deadline))) {
        SysLog::Write("HvcomSWUpload::sendUploadCheckConnect(): new reconnect");
        reconnect = true;
    }
    return ok;
}

bool HvcomHvMsgSWUpload::sendUploadGaugeLogFileCleanup(int engine, int mode, std::string& text)
{
    m_request[2] = static_cast<uint32_t>(engine);
    m_request[3] = static_cast<uint32_t>(mode);
    m_request[4] = m_request[5] = 0;
    command("sendUploadGaugeLogFileCleanup", 26, 4, REPLY_MS, 5, text, nullptr);
    return true;
}

// An existing connection returns true without moving the deadline; only one that has just come up
// does.
bool HvcomHvMsgSWUpload::sendUploadCheckConnect(uint32_t& deadline)
{
    if (!takePollSlot(m_hvConnectPoll))
        return false;
    if (isConnected())
        return true;
    if (checkConnect() != 1)
        return false;
    SysLog::Write("HvcomHvMsgSWUpload::sendUploadCheckConnect(): checkConnect... ok");
    deadline = TickClock::NowMs() + RECONNECT_MS;
    return true;
}

bool HvcomHvMsgSWUpload::sendUploadReconnect(uint32_t& deadline)
{
    bool ok = true;
    if (!isConnected()) {
        // A socket left over from an attempt that never became a connection is closed before a new
        // one is started.
        if (isSocketOpen())
            closeSocket(true);
        if (!servConnect()) {
            SysLog::Write("ERROR: HvcomHvMsgSWUpload::sendUploadReconnect(): servConnect...not ok");
            ok = false;
        } else if (checkConnect() != 1) {
            SysLog::Write("HvcomHvMsgSWUpload::sendUploadReconnect(): checkConnect...not ok");
            ok = false;
        }
    }
    // Moved even after a failed attempt, which gives the unit a full period before the status poll
    // asks again.
    deadline = TickClock::NowMs() + RECONNECT_MS;
    return ok;
}
