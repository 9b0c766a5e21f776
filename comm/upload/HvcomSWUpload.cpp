/*
 * Runs the byte-based software-upload service: commands for loading, checking and programming an
 * image, for log files and for resets. BeginRequest() clears and starts the payload in m_pMsg, the
 * operation adds its arguments, and sendCommand() or sendCommandAlt() sends it and waits for the
 * acknowledgement. The reply lands in the same buffer, so replyByte() must be read before the next
 * request is begun. The start operations insist on opening the connection themselves, the other
 * commands need it open, and reset, reboot and abort close it when they leave. Polling operations
 * are spaced by poll slots, and a caller-held deadline decides when a silent connection should be
 * renewed.
 */
#include "comm/upload/HvcomSWUpload.h"

#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"

#include <cstdio>
#include <cstring>

namespace {

// Disconnects when the operation leaves, whichever way.
class DisconnectAtEnd {
public:
    explicit DisconnectAtEnd(HvcomService& service) : m_service(service) {}
    ~DisconnectAtEnd() { m_service.servDisconnect(); }

private:
    HvcomService& m_service;
};

std::string ErrorCodeText(int status)
{
    // The longest result, with -2147483648, takes 23 characters and the terminating zero, so it
    // fits.
    char text[32];
    std::snprintf(text, sizeof text, "Error code: %i", status);
    return text;
}

}  // namespace

HvcomSWUpload::HvcomSWUpload(const DiscoveryReply& reply, uint32_t address, int maxPayload)
    : HvcomService(reply, address, maxPayload)
{
}

// The length comes from the frame header of the last message; one above the payload limit counts
// as 0, which makes every replyByte() answer -1.
int HvcomSWUpload::replyLength() const
{
    const int length = HvServiceFrame::Get16(m_pMsg.get() + 2);
    return length <= m_maxPayload ? length : 0;
}

// Indexes count from the start of the payload: 0 and 1 hold the command, 2 is the status. The
// answer is 0 to 255, or -1 for a byte the reply does not have, so a missing byte differs from a
// zero one.
int HvcomSWUpload::replyByte(int index) const
{
    if (index < 0 || index >= replyLength())
        return -1;
    return m_pMsg[HvServiceFrame::HEADER_SIZE + index];
}

// Must come before any argument is written, because it wipes the payload. Without the wipe, bytes
// of the previous reply would go out in the fields an operation leaves unset.
uint8_t* HvcomSWUpload::BeginRequest(int command)
{
    uint8_t* payload = m_pMsg.get() + HvServiceFrame::HEADER_SIZE;
    std::memset(payload, 0, REQUEST_PAYLOAD);
    HvServiceFrame::Put16(payload, static_cast<uint16_t>(command));
    return payload;
}

// Closes the socket only for errors that end its usefulness. After a time-out the connection
// stays, so the caller can try again on it.
void HvcomSWUpload::dropConnectionAfterFailure()
{
    const int error = getError();
    if (error == ERR_CLOSED || error == ERR_SOCKET_ERROR || error == ERR_ILLEGAL)
        closeSocket(true);
}

// True only for the wanted acknowledgement. The time-out covers the whole wait, however many other
// messages arrive. The flag is set on the alternative reply but not cleared here, so callers clear
// it beforehand.
bool HvcomSWUpload::awaitReply(int ack, int alternative, bool* alternativeFlag, uint32_t timeoutMs)
{
    TimeStamp start;
    start.Now();
    for (;;) {
        const uint32_t spent = start.Elapsed();
        // Also guards the subtraction below, which would wrap if more time were spent than
        // allowed.
        if (spent >= timeoutMs) {
            SysLog::Write("ERROR: HvcomSWUpload::awaitReply(): Error in receive: Timeout");
            return false;
        }
        if (!getMessage(m_pMsg.get(), timeoutMs - spent)) {
            if (getError() == ERR_TIMEOUT) {
                SysLog::Write("ERROR: HvcomSWUpload::awaitReply(): Error in receive: Timeout");
            } else {
                SysLog::Write("ERROR: HvcomSWUpload::awaitReply(): Error in receive");
                dropConnectionAfterFailure();
            }
            return false;
        }
        // A payload under two bytes has no complete command word, so it is skipped like any other
        // unexpected message.
        if (replyLength() < 2) {
            SysLog::Write("ERROR: HvcomSWUpload::awaitReply(): Unexpected reply");
            continue;
        }
        const int command = HvServiceFrame::Get16(m_pMsg.get() + HvServiceFrame::HEADER_SIZE);
        if (command == ack)
            return true;
        // Alternative 0 stands for none, so a reply carrying command 0 is not taken for one.
        if (alternative != 0 && command == alternative) {
            SysLog::Write("HvcomSWUpload::awaitReply(): received reply - alternative cmd");
            if (alternativeFlag)
                *alternativeFlag = true;
            return false;
        }
        SysLog::Write("ERROR: HvcomSWUpload::awaitReply(): Unexpected reply");
    }
}

bool HvcomSWUpload::sendCommandAlt(int command, int payloadLength, int alternative, bool* alternativeFlag,
                                   uint32_t timeoutMs)
{
    if (!sendMessage(m_pMsg.get(), payloadLength)) {
        SysLog::Write("ERROR: HvcomSWUpload::sendCommand(): Unable to send command %i", command);
        dropConnectionAfterFailure();
        return false;
    }
    // An acknowledgement carries the request's number plus 100: command 1 is answered by 101,
    // command 202 by 302.
    return awaitReply(command + 100, alternative, alternativeFlag, timeoutMs);
}

bool HvcomSWUpload::sendCommand(int command, int payloadLength, uint32_t timeoutMs)
{
    return sendCommandAlt(command, payloadLength, 0, nullptr, timeoutMs);
}

// Suits commands for which a bare acknowledgement is enough; sendUploadProgram() checks the status
// byte itself because it needs a definite result.
bool HvcomSWUpload::statusZero(const char* operation)
{
    const int status = replyByte(2);
    if (status <= 0)   // 0, or a short acknowledgement without a status byte
        return true;
    SysLog::Write("ERROR: HvcomSWUpload::%s(): failed with status %i", operation, status);
    return false;
}

// The first call on a slot passes because it is not armed yet. The next time is counted from this
// call, not from the end of the request, and is taken even if the request then fails.
bool HvcomSWUpload::takePollSlot(PollSlot& slot)
{
    TimeStamp now;
    now.Now();
    if (slot.armed && now.IsBefore(slot.next))
        return false;
    slot.armed = true;
    slot.next.Set(now.Value() + POLL_PERIOD_MS);
    return true;
}

bool HvcomSWUpload::sendUploadStart()
{
    // A connection that is already open is refused rather than reused, so a caller must end the
    // earlier session first.
    if (isConnected()) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStart(): already connected");
        return false;
    }
    if (!waitConnect()) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStart(): Unable to connect");
        return false;
    }
    BeginRequest(1);
    if (!sendCommand(1, REQUEST_PAYLOAD, REPLY_MS))
        return false;
    return statusZero("sendUploadStart");
}

bool HvcomSWUpload::sendUploadCheck(std::string& text)
{
    if (!isConnected()) {
        text = "Connection Error";
        return false;
    }
    BeginRequest(2);
    if (!sendCommand(2, REQUEST_PAYLOAD, REPLY_MS)) {
        text = "Communication Error";
        return false;
    }
    const int status = replyByte(2);
    // Only the listed codes are failures; another non-zero code, such as 2, lets the upload go on.
    switch (status) {
    case 1: case 4: case 6: case 9: case 11: case 13: case 14:
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadCheck(): failed with status %i", status);
        text = ErrorCodeText(status);
        return false;
    default:
        return true;
    }
}

bool HvcomSWUpload::sendUploadProgram(std::string& text)
{
    if (!isConnected()) {
        text = "Connection Error";
        return false;
    }
    BeginRequest(3);
    // Programming gets its own time limit, PROGRAM_MS, instead of the one used for ordinary
    // replies.
    if (!sendCommand(3, REQUEST_PAYLOAD, PROGRAM_MS)) {
        text = "Communication Error";
        return false;
    }
    const int status = replyByte(2);
    if (status < 0) {
        // Whether the image was programmed is unknown: not a success.
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadProgram(): acknowledgement without status");
        text = "Wrong Message received";
        return false;
    }
    if (status == 0)
        return true;
    SysLog::Write("ERROR: HvcomSWUpload::sendUploadProgram(): failed with status %i", status);
    // The unit's three flash errors get a readable text; for example 18 falls through to "Error
    // code: 18".
    switch (status) {
    case 15: text = "Error erasing flash"; break;
    case 16: text = "Error programming flash"; break;
    case 17: text = "Image too big for flash"; break;
    default: text = ErrorCodeText(status); break;
    }
    return false;
}

bool HvcomSWUpload::sendUploadReset()
{
    if (!isConnected())
        return false;
    // Created only after the connection check, so a call without a connection returns with nothing
    // to close. From here on each return disconnects, after the status has been read.
    DisconnectAtEnd disconnect(*this);
    BeginRequest(4);
    if (!sendCommand(4, REQUEST_PAYLOAD, REPLY_MS))
        return false;
    return statusZero("sendUploadReset");
}

bool HvcomSWUpload::sendUploadStartLog()
{
    if (isConnected()) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartLog(): already connected");
        return false;
    }
    if (!waitConnect()) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartLog(): Unable to connect");
        return false;
    }
    BeginRequest(5);
    if (!sendCommand(5, REQUEST_PAYLOAD, REPLY_MS))
        return false;
    return statusZero("sendUploadStartLog");
}

bool HvcomSWUpload::sendUploadStartGaugeLog(bool& unsupported, int value, uint32_t word1, uint32_t word2,
                                            std::string& text)
{
    // Set in advance so that the return for an existing connection has a text as well; the later
    // failures replace it. It also remains after success, so the return value must be checked
    // first.
    text = "unknown error";
    unsupported = false;
    if (isConnected()) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartGaugeLog(): already connected");
        return false;
    }
    if (!waitConnect()) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartGaugeLog(): Unable to connect");
        text = "Connection occupied by another Helm";
        return false;
    }
    uint8_t* p = BeginRequest(6);
    p[2] = static_cast<uint8_t>(value);
    // Both words go out least significant byte first, word1 in bytes 3 to 6 and word2 in bytes 7
    // to 10. A word1 of 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        p[3 + i] = static_cast<uint8_t>(word1 >> (8 * i));
        p[7 + i] = static_cast<uint8_t>(word2 >> (8 * i));
    }
    // Reply 198 sets `unsupported`; a failed send, a time-out and a lost connection all share the
    // other text.
    if (!sendCommandAlt(6, REQUEST_PAYLOAD, 198, &unsupported, REPLY_MS)) {
        text = unsupported ? "Command unsupported" : "Unexpected response";
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartGaugeLog(): no acknowledgement");
        return false;
    }
    // Only 1 and 2 count as refusals here, unlike in the operations that use statusZero().
    const int status = replyByte(2);
    if (status == 1) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartGaugeLog(): failed with status %i", status);
        text = ErrorCodeText(status);
        return false;
    }
    if (status == 2) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadStartGaugeLog(): failed with status %i", status);
        text = "Zoisite algo not loaded on engine";
        return false;
    }
    return true;
}

bool HvcomSWUpload::sendUploadRebootEth(bool& unsupported)
{
    // Cleared first because awaitReply() only ever sets the flag.
    unsupported = false;
    if (!isConnected())
        return false;
    DisconnectAtEnd disconnect(*this);
    BeginRequest(7);   // payload byte 2: 0
    if (!sendCommandAlt(7, REQUEST_PAYLOAD, 198, &unsupported, REPLY_MS)) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadRebootEth(): failed%s", unsupported ? " (unsupported)" : "");
        return false;
    }
    if (!statusZero("sendUploadRebootEth"))
        return false;
    SysLog::Write("HvcomSWUpload::sendUploadRebootEth(): ok");
    return true;
}

bool HvcomSWUpload::sendUploadAbort()
{
    if (!isConnected())
        return false;
    DisconnectAtEnd disconnect(*this);
    BeginRequest(10);
    if (!sendCommand(10, REQUEST_PAYLOAD, REPLY_MS))
        return false;
    return statusZero("sendUploadAbort");
}

// Shares its poll slot with sendUploadStatusRequest(), so a call to one delays the other. `status`
// is written only when the call returns true.
bool HvcomSWUpload::sendUploadCheckConnect(int& status, uint32_t& deadline)
{
    if (!takePollSlot(m_statusPoll))
        return false;
    if (!isConnected()) {
        if (checkConnect() != 1)
            return false;
        SysLog::Write("HvcomSWUpload::sendUploadCheckConnect(): checkConnect... ok");
        deadline = TickClock::NowMs() + RECONNECT_MS;
        // A connection that has just come up still answers false, as no status has been read; the
        // next permitted poll asks for it.
        return false;
    }
    BeginRequest(202);
    if (!sendCommand(202, REQUEST_PAYLOAD, REPLY_MS))
        return false;
    const int value = replyByte(2);
    if (value < 0) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadCheckConnect(): reply without status");
        return false;
    }
    status = value;
    return true;
}

// `percent` is read as well as written: pass the same variable on each call so that progress can
// be compared. A poll that comes too early returns false before the deadline is looked at.
bool HvcomSWUpload::sendUploadStatusRequest(int& state, int& fileType, int& type, int& percent, bool* reconnect,
                                            uint32_t* deadline, bool* aborted)
{
    if (!takePollSlot(m_statusPoll))
        return false;
    bool gotStatus = false;
    if (isConnected()) {
        bool wasAborted = false;
        BeginRequest(202);
        // Reply 110 is what command 10, the abort, is acknowledged with; arriving here it means
        // that the upload was aborted.
        if (sendCommandAlt(202, REQUEST_PAYLOAD, 110, &wasAborted, REPLY_MS)) {
            // Two command bytes and the four values read below need six bytes; a shorter reply
            // counts as no status and does not extend the deadline.
            if (replyLength() >= 6) {
                gotStatus = true;
            } else {
                SysLog::Write("ERROR: HvcomSWUpload::sendUploadStatusRequest(): reply of %i bytes", replyLength());
            }
        } else if (wasAborted) {
            SysLog::Write("ERROR: HvcomSWUpload::sendUploadStatusRequest(): failed (received aborted from frame)");
            if (aborted)
                *aborted = true;
        }
    }
    const uint32_t now = TickClock::NowMs();
    if (gotStatus) {
        const int previous = percent;
        state = replyByte(2);
        fileType = replyByte(3);
        type = replyByte(4);
        percent = replyByte(5);
        SysLog::Write("  state:%i, fileType:%i, type:%i, percent:%i", state, fileType, type, percent);
        if (deadline)
            *deadline = now + RECONNECT_MS;
        // Unchanged progress slows the polling by overriding the time takePollSlot() set: 40 after
        // 40 waits SLOW_POLL_MS, while 41 after 40, or 0 after 0, keeps the normal pace.
        if (percent != 0 && percent == previous)
            m_statusPoll.next.Set(now + SLOW_POLL_MS);
        return true;
    }
    // This is reached without a connection too, so a link that never came up also leads to a
    // reconnect. The flag is only set, and stays so until the caller clears it.
    if (deadline && TimeStamp(now).IsLaterOrEqual(TimeStamp(*deadline))) {
        SysLog::Write("HvcomSWUpload::sendUploadCheckConnect(): new reconnect");
        if (reconnect)
            *reconnect = true;
    }
    return false;
}

bool HvcomSWUpload::sendUploadLogFileCheck(bool& present)
{
    // Checked before the slot is taken, so calls made while disconnected do not delay the first
    // real poll.
    if (!isConnected())
        return false;
    if (!takePollSlot(m_logPoll))
        return false;
    BeginRequest(203);
    if (!sendCommand(203, REQUEST_PAYLOAD, REPLY_MS))
        return false;
    if (!statusZero("sendUploadLogFileCheck"))
        return false;
    // Byte 3 is 0 when the file is there. A reply without that byte gives -1 and so counts as not
    // present.
    present = replyByte(3) == 0;
    return true;
}

bool HvcomSWUpload::sendUploadCreateCtrlFile(int kind, const char* name)
{
    if (!isConnected())
        return false;
    uint8_t* p = BeginRequest(205);
    p[2] = static_cast<uint8_t>(kind);
    p[3] = 1;
    if (name) {
        // A longer name is cut at CONTROL_NAME_MAX bytes without an error; with a null name the
        // field stays zero.
        const size_t length = strnlen(name, CONTROL_NAME_MAX);
        std::memcpy(p + 4, name, length);
    }
    if (!sendCommand(205, REQUEST_PAYLOAD, CONTROL_FILE_MS))
        return false;
    return statusZero("sendUploadCreateCtrlFile");
}

bool HvcomSWUpload::sendUploadImageFileLength(int kind, uint32_t length)
{
    if (!isConnected())
        return false;
    // The message has three bytes for the length, so 16777215 is the largest that can be sent; a
    // larger one is refused instead of losing its top byte.
    if (length > 0xFFFFFFu) {
        SysLog::Write("ERROR: HvcomSWUpload::sendUploadImageFileLength(): length %u above 24 bits", length);
        return false;
    }
    uint8_t* p = BeginRequest(206);
    p[2] = static_cast<uint8_t>(kind);
    // Most significant byte first, unlike the words of the gauge-log start: 0x012345 goes out as
    // 01 23 45. Byte 3 stays 0 from BeginRequest().
    p[4] = static_cast<uint8_t>(length >> 16);
    p[5] = static_cast<uint8_t>(length >> 8);
    p[6] = static_cast<uint8_t>(length);
    if (!sendCommand(206, REQUEST_PAYLOAD, CONTROL_FILE_MS))
        return false;
    return statusZero("sendUploadImageFileLength");
}

bool HvcomSWUpload::sendUploadGaugeLogFileCheck(bool& present, bool& unsupported)
{
    unsupported = false;
    if (!isConnected())
        return false;
    if (!takePollSlot(m_gaugeLogPoll))
        return false;
    BeginRequest(207);
    // For commands 207 and 208 the reply meaning "unsupported" is 398, not the 198 of commands 6
    // and 7.
    if (!sendCommandAlt(207, REQUEST_PAYLOAD, 398, &unsupported, REPLY_MS))
        return false;
    if (!statusZero("sendUploadGaugeLogFileCheck"))
        return false;
    present = replyByte(3) == 0;
    return true;
}

bool HvcomSWUpload::sendUploadGaugeLogFileDelete(bool& deleted, bool& unsupported)
{
    unsupported = false;
    if (!isConnected())
        return false;
    BeginRequest(208);
    if (!sendCommandAlt(208, REQUEST_PAYLOAD, 398, &unsupported, REPLY_MS))
        return false;
    if (!statusZero("sendUploadGaugeLogFileDelete"))
        return false;
    const int value = replyByte(3);
    // Here a non-zero byte 3 means yes, the reverse of the file check. A missing byte gives -1,
    // which is not above 0, so nothing is reported as deleted.
    deleted = value > 0;
    return true;
}

// With a connection already up this only moves the deadline and returns true.
bool HvcomSWUpload::sendUploadReconnect(uint32_t& deadline)
{
    bool ok = true;
    if (!isConnected()) {
        // The old socket has to go before servConnect() starts a new attempt.
        if (isSocketOpen())
            closeSocket(true);
        if (!servConnect()) {
            SysLog::Write("ERROR: HvcomSWUpload::sendUploadReconnect(): servConnect...not ok");
            ok = false;
        } else if (checkConnect() != 1) {
            SysLog::Write("HvcomSWUpload::sendUploadReconnect(): checkConnect...not ok");
            ok = false;
        }
    }
    // Moved on failure as well; otherwise the expired deadline would make the very next status
    // poll ask for another reconnect.
    deadline = TickClock::NowMs() + RECONNECT_MS;
    return ok;
}
