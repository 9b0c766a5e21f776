/*
 * Carries framed messages over a non-blocking TCP connection and meter frames over UDP, for
 * derived services that add their own tasks. A TCP link is begun by servConnect and finished by
 * repeated checkConnect calls, which take the sign-on and then start the tasks; waitConnect does
 * both in one blocking call. Incoming stream bytes pass through a chunk buffer into the frame
 * assembler, and both belong to whichever thread is receiving. Failures are left as a code in an
 * atomic, and closeSocket returns the object to a state from which it can connect again.
 */
#include "comm/net/HvcomService.h"

#include "comm/net/DiscoveryReply.h"
#include "comm/net/MeterDatagram.h"
#include "comm/net/MeterLogon.h"
#include "comm/net/NetPorts.h"
#include "platform/posix/Event.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Real-time slice of the blocking waits, so that they also notice a test's manual clock moving.
constexpr uint32_t WAIT_SLICE_MS = 20;

// POSIX lets the two codes differ, so both are tested.
bool WouldBlock(int err)
{
    return err == EAGAIN || err == EWOULDBLOCK;
}

}  // namespace

// The assembler is given the raw pointer of m_rxBuffer, so that member must stay declared before
// m_assembler. Both buffers hold a header plus the largest payload.
HvcomService::HvcomService(const DiscoveryReply& reply, uint32_t address, int maxPayload)
    : m_address(address), m_port(reply.port), m_flags(reply.flags), m_serviceType(reply.serviceType),
      m_deviceId(reply.deviceId), m_word1(reply.word1), m_word2(reply.word2), m_maxPayload(maxPayload),
      m_pMsg(new uint8_t[HvServiceFrame::HEADER_SIZE + maxPayload]()),
      m_rxBuffer(new uint8_t[HvServiceFrame::HEADER_SIZE + maxPayload]()),
      m_assembler(m_rxBuffer.get(), maxPayload)
{
    std::memcpy(m_name, reply.name, TEXT_SIZE);
    // The copied text may fill all 64 bytes, so the last one is forced to zero; at most 63
    // characters survive.
    m_name[TEXT_SIZE - 1] = '\0';
    std::memcpy(m_description, reply.description, TEXT_SIZE);
    m_description[TEXT_SIZE - 1] = '\0';
}

HvcomService::~HvcomService()
{
    // The derived destructors have stopped the tasks already.
    if (m_socket != HV_INVALID_SOCKET) {
        HvShutdown(m_socket);
        HvCloseSocket(m_socket);
        m_socket = HV_INVALID_SOCKET;
    }
}

DiscoveryReply HvcomService::getRecord() const
{
    DiscoveryReply r;
    r.deviceId = m_deviceId;
    r.port = m_port;
    r.flags = m_flags;
    r.serviceType = m_serviceType;
    std::memcpy(r.name, m_name, TEXT_SIZE);
    std::memcpy(r.description, m_description, TEXT_SIZE);
    r.word1 = m_word1;
    r.word2 = m_word2;
    return r;
}

void HvcomService::setError(int code)
{
    // The system's error is stored before the code, so a thread that sees code 11 already finds
    // its number in m_socketError.
    if (code == ERR_SOCKET_ERROR)
        m_socketError.store(HvLastError());
    m_error.store(code);
}

bool HvcomService::tasksAlreadyStarted(const char* caller, const char* kind)
{
    SysLog::Write("ERROR: %s: %s tasks already started", caller, kind);
    setError(ERR_THREADS);
    return false;
}

// Elapsed time is measured again after each sleep, so a late wake-up does not add up. With sleeps
// of exact length, a wait of 50 ms runs as 20, 20 and 10.
void HvcomService::waitTickMs(uint32_t ms)
{
    TimeStamp start;
    start.Now();
    for (;;) {
        const uint32_t spent = start.Elapsed();
        if (spent >= ms)
            return;
        const uint32_t rest = ms - spent;
        SleepMs(rest < WAIT_SLICE_MS ? rest : WAIT_SLICE_MS);
    }
}

// True means only that the connection is under way; checkConnect has to be polled until it answers
// 1. Failures after the socket was made close it again, so a retry starts with a new one.
bool HvcomService::servConnect()
{
    clearError();
    m_socket = HvCreateTcpSocket();
    m_socketSerial = Event::NewSerial();
    if (m_socket == HV_INVALID_SOCKET) {
        SysLog::Write("ERROR: HvcomService::servConnect(): Unable to create socket");
        setError(ERR_SOCKET);
        return false;
    }
    m_socketOpen = true;
    resetReceive();
    SysLog::Write("HvcomService::servConnect(): Service connected - initiated (TCP socket created)");
    if (!HvBind(m_socket, 0, 0)) {
        SysLog::Write("ERROR: HvcomService::servConnect(): Unable to bind socket");
        setError(ERR_BIND);
        closeSocket(true);
        return false;
    }
    // The link paces its requests itself: a small request held back until the unit acknowledged
    // the one before would leave bunched with the next.
    HvSetNoDelay(m_socket);
    // The socket must be non-blocking before the connect, or the owner's thread would hang until
    // the device answers. A connect still in progress then reports EINPROGRESS, which is the
    // normal case and not a failure.
    bool ok = HvSetNonBlocking(m_socket);
    if (ok && !HvConnect(m_socket, m_address, m_port)) {
        const int err = HvLastError();
        ok = err == EINPROGRESS || WouldBlock(err);
    }
    // Only a negative answer counts as failure here; zero means the connection is still pending
    // and is left to checkConnect.
    if (ok && HvWaitWritable(m_socket) < 0)
        ok = false;
    if (!ok) {
        SysLog::Write("ERROR: HvcomService::servConnect(): Unable to connect");
        closeSocket(true);
        setError(ERR_CONNECT);
        return false;
    }
    return true;
}

// One polling step: a pending connection returns at once with 0, while a writable socket leads on
// to the sign-on, which can block for up to SIGN_ON_TIMEOUT_MS in the base version. Once
// connected, further calls return 1 without touching the socket, which the tasks may be using.
int HvcomService::checkConnect()
{
    if (m_connected.load())
        return 1;
    // An attempt that failed has closed its socket and said why; there is nothing left to poll
    // until the owner connects again.
    if (!m_socketOpen || m_socket == HV_INVALID_SOCKET) {
        setError(ERR_CONNECT);
        return -1;
    }
    const int w = HvWaitWritable(m_socket);
    if (w < 0) {
        if (m_socketOpen)
            closeSocket(true);
        SysLog::Write("ERROR: HvcomService::checkConnect(): Unable to select (SOCKET_ERROR)");
        setError(ERR_CONNECT);
        return -1;
    }
    if (w == 0)
        return 0;
    if (!m_pMsg) {
        SysLog::Write("ERROR: HvcomService::checkConnect(): Unable to check connection - m_pMsg == NULL");
        setError(ERR_CONNECT);
        return -1;
    }
    if (!receiveSignOn()) {
        closeSocket(true);
        SysLog::Write("ERROR: HvcomService::checkConnect(): No sign on received");
        setError(ERR_NO_SIGN_ON);
        return -1;
    }
    // The sign-on is read before the tasks start, because only one thread may use the socket and
    // the assembler at a time. If the tasks do not start, servDisconnect closes the socket and
    // clears this flag again.
    m_connected.store(true);
    SysLog::Write("HvcomService::checkConnect(): Service connected - completed");
    if (!startTasks()) {
        servDisconnect();
        return -1;
    }
    return 1;
}

bool HvcomService::receiveSignOn()
{
    // Any frame that readFrame accepts counts as the sign-on; its payload is not examined here.
    return getMessage(m_pMsg.get(), SIGN_ON_TIMEOUT_MS);
}

bool HvcomService::waitConnect()
{
    if (!servConnect())
        return false;
    // 300 polls with 100 ms between them give about 30 seconds, plus the time spent inside the
    // polls.
    for (int i = 0; i < CONNECT_POLLS; ++i) {
        if (checkConnect() == 1)
            return true;
        if (!m_socketOpen)
            return false;   // refused or no sign-on: nothing left to wait for
        waitTickMs(CONNECT_POLL_MS);
    }
    SysLog::Write("ERROR: HvcomService::waitConnect(): Unable to connect");
    setError(ERR_CONNECT);
    closeSocket(true);
    return false;
}

// Without force, a service that is already closed is left alone. stopTasks has to cope with no
// task running, since a failed connect also comes through here.
void HvcomService::closeSocket(bool force)
{
    if (!force && !m_socketOpen)
        return;
    // The tasks must be gone before the socket is closed, or they could use a descriptor the
    // system has already given to something else.
    stopTasks();
    if (m_socket != HV_INVALID_SOCKET) {
        HvShutdown(m_socket);
        HvCloseSocket(m_socket);
        m_socket = HV_INVALID_SOCKET;
    }
    m_socketOpen = false;
    m_connected.store(false);
    // Bytes left from this connection would otherwise be taken as the start of the next one's
    // first frame.
    resetReceive();
    SysLog::Write("HvcomService::closeSocket(): Service disconnected - close socket");
}

bool HvcomService::isMessageReady()
{
    const int n = HvBytesAvailable(m_socket);
    if (n < 0) {
        SysLog::Write("ERROR: HvcomService::isMessageReady(): Error checking data in socket. WSA Error %d", HvLastError());
        setError(ERR_SOCKET_ERROR);
        return false;
    }
    // Bytes already read into the chunk count as well: 1 there and 3 on the socket make 4, enough
    // for a frame header.
    return n + (m_chunkEnd - m_chunkAt) > 3;
}

// Feeds the assembler from the chunk and reads the socket only when the chunk is used up, so one
// read can serve several calls. Suppose a read brings 300 bytes holding one frame and part of a
// second: the first call returns 1, the next feeds the remainder, finds the short chunk exhausted
// and returns 0 without a system call. The call after that reads again and completes the second
// frame.
int HvcomService::readFrame(const char* caller)
{
    for (;;) {
        if (m_chunkAt == m_chunkEnd) {
            if (m_chunkShort) {   // drained at the last read: the next call reads again
                m_chunkShort = false;
                return 0;
            }
            const int n = HvReceive(m_socket, m_chunk, CHUNK);
            if (n < 0) {
                if (WouldBlock(HvLastError()))
                    return 0;
                SysLog::Write("ERROR: %s: WSA error receive from socket %d", caller, HvLastError());
                setError(ERR_SOCKET_ERROR);
                return -1;
            }
            // On a TCP socket, a read of zero bytes means the device has closed its side. Frames
            // already in the chunk were handed out before this read.
            if (n == 0) {
                SysLog::Write("ERROR: %s: Socket closed", caller);
                setError(ERR_CLOSED);
                return -1;
            }
            m_chunkAt = 0;
            m_chunkEnd = n;
            m_chunkShort = n < CHUNK;
        }
        int used = 0;
        const auto result = m_assembler.Feed(m_chunk + m_chunkAt, m_chunkEnd - m_chunkAt, used);
        // The position moves on before the result is judged, so a dropped frame's bytes are not
        // fed twice.
        m_chunkAt += used;
        if (result == HvServiceFrame::Assembler::TOO_LONG) {
            SysLog::Write("ERROR: %s: Illegal message format msgId:%i length:%i", caller, m_assembler.Id(),
                          m_assembler.Length());
            return FRAME_DROPPED;
        }
        // The chunk ended inside a frame or more input is needed; the assembler keeps its partial
        // state while the loop goes on.
        if (result != HvServiceFrame::Assembler::FRAME)
            continue;
        const uint16_t id = m_assembler.Id();
        // A MIDI link carries two message ids; on other services the id must equal the service
        // type.
        if (m_serviceType == SERVICE_MIDI) {
            if (id != 2 && id != 4) {
                SysLog::Write("ERROR: %s: Illegal MIDI message ID", caller);
                return FRAME_DROPPED;
            }
        } else if (id != m_serviceType) {
            SysLog::Write("ERROR: %s: Illegal message ID (service:%i)", caller, static_cast<int>(m_serviceType));
            return FRAME_DROPPED;
        }
        return 1;
    }
}

// Reads before it looks at the clock, so a timeout of 0 still picks up a frame that has already
// arrived. An illegal frame ends the call with an error instead of being skipped.
bool HvcomService::getMessage(uint8_t* frame, uint32_t timeoutMs)
{
    TimeStamp start;
    start.Now();
    for (;;) {
        const int r = readFrame("HvcomService::getMessage()");
        if (r > 0) {
            // The length sits at offset 2 of the header: a payload of 8 bytes copies 4 + 8 = 12.
            std::memcpy(frame, m_rxBuffer.get(), HvServiceFrame::HEADER_SIZE + HvServiceFrame::Get16(m_rxBuffer.get() + 2));
            return true;
        }
        if (r == FRAME_DROPPED)
            setError(ERR_ILLEGAL);   // no task runs: the caller alone reads the error
        if (r < 0)
            return false;
        const uint32_t spent = start.Elapsed();
        if (spent >= timeoutMs) {
            SysLog::Write("ERROR: HvcomService::getMessage(): Error in receive: Timeout (%i)", static_cast<int>(timeoutMs));
            setError(ERR_TIMEOUT);
            return false;
        }
        const uint32_t rest = timeoutMs - spent;
        HvWaitSocketOrEvent(m_socket, false, nullptr, rest < WAIT_SLICE_MS ? rest : WAIT_SLICE_MS);
    }
}

// Continues after partial sends: if 100 of 300 bytes go out, the next attempt starts at offset 100
// with 200 left. The stop event is looked at only while the socket is full.
bool HvcomService::sendAll(const uint8_t* data, int length, const char* what, const Event* stop)
{
    int sent = 0;
    while (sent < length) {
        const int n = HvSend(m_socket, data + sent, length - sent);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && !WouldBlock(HvLastError())) {
            SysLog::Write("ERROR: Error send to socket WSA error (%s) %d", what, HvLastError());
            setError(ERR_SOCKET_ERROR);
            return false;
        }
        // The socket's buffer is full: wait until it drains a little.
        const int w = HvWaitSocketOrEvent(m_socket, true, stop, 10);
        // Stopping sets no error, and part of the data may already be on its way, so the stream
        // can end in the middle of a frame.
        if (w == 2)
            return false;
        if (w < 0) {
            SysLog::Write("ERROR: Error send to socket WSA error (%s) %d", what, HvLastError());
            setError(ERR_SOCKET_ERROR);
            return false;
        }
    }
    return true;
}

int HvcomService::sendSome(const uint8_t* data, int length)
{
    const int n = HvSend(m_socket, data, length);
    if (n < 0 && WouldBlock(HvLastError()))
        return 0;
    return n;
}

// The payload must already lie behind the header space, as the header is written over the first
// bytes of the caller's buffer.
bool HvcomService::sendMessage(uint8_t* frame, int payloadLength)
{
    if (payloadLength < 0 || payloadLength > m_maxPayload) {
        SysLog::Write("ERROR: HvcomService::sendMessage(): Illegal message length %d", payloadLength);
        return false;
    }
    HvServiceFrame::WriteHeader(frame, static_cast<uint16_t>(m_serviceType), static_cast<uint16_t>(payloadLength));
    char what[32];
    std::snprintf(what, sizeof what, "service:%i", static_cast<int>(m_serviceType));
    return sendAll(frame, HvServiceFrame::HEADER_SIZE + payloadLength, what, nullptr);
}

bool HvcomService::openDatagramSocket(const char* caller)
{
    m_socket = HvCreateUdpSocket();
    m_socketSerial = Event::NewSerial();
    if (m_socket == HV_INVALID_SOCKET) {
        SysLog::Write("ERROR: %s: Unable to create meter socket", caller);
        setError(ERR_SOCKET);
        return false;
    }
    m_socketOpen = true;
    uint16_t port = 0;
    // Flags of 1 or 3 select the fixed meter port, while 2 leaves port 0 and lets the system
    // choose one. Address reuse has to be set before the bind to have an effect.
    if (m_flags & 1u) {
        port = NetPorts::Meter();
        HvSetReuseAddr(m_socket);
    }
    // Connected, the socket takes only its own device's datagrams, so the meter services of
    // several devices can share the one meter port.
    int error = ERR_NONE;
    // Connecting a UDP socket only records the peer and exchanges nothing, so unlike the TCP case
    // there is no pending state to accept here.
    if (!HvBind(m_socket, 0, port) || !HvSetNonBlocking(m_socket)) {
        SysLog::Write("ERROR: %s: Unable to bind meter socket", caller);
        error = ERR_BIND;
    } else if (!HvConnect(m_socket, m_address, m_port)) {
        SysLog::Write("ERROR: %s: Unable to connect meter socket", caller);
        error = ERR_CONNECT;
    }
    if (error != ERR_NONE) {
        setError(error);
        HvCloseSocket(m_socket);
        m_socket = HV_INVALID_SOCKET;
        m_socketOpen = false;
        return false;
    }
    return true;
}

bool HvcomService::sendLogon(uint16_t value, const char* caller)
{
    uint8_t logon[MeterLogon::SIZE];
    MeterLogon::Build(value, logon);
    // A datagram is sent whole or not at all, so any other count is a failure.
    if (HvSendUDP(m_socket, logon, MeterLogon::SIZE, m_address, m_port) != MeterLogon::SIZE) {
        SysLog::Write("ERROR: %s: Could not send message", caller);
        setError(ERR_SEND_DATAGRAM);
        return false;
    }
    return true;
}

// Turns a dropped frame into -1 with error 10, for callers that read the error on their own
// thread; checkDatagram alone leaves the error untouched.
int HvcomService::receiveDatagram(uint8_t* buffer, int size, const char* caller)
{
    HvDatagram datagram;
    datagram.data = buffer;
    datagram.capacity = size;
    datagram.length = HvReceiveUDP(m_socket, buffer, size, &datagram.fromAddress, &datagram.fromPort);
    if (datagram.length < 0)
        return receiveFailed(caller);
    const int r = checkDatagram(datagram, caller);
    if (r != FRAME_DROPPED)
        return r;
    setError(ERR_ILLEGAL);
    return -1;
}

int HvcomService::receiveDatagrams(HvDatagram* datagrams, int count, const char* caller)
{
    const int n = HvReceiveUDPMany(m_socket, datagrams, count);
    return n < 0 ? receiveFailed(caller) : n;
}

int HvcomService::receiveFailed(const char* caller)
{
    // A refused log-on or log-off reaches the connected socket as an error of its own: no data.
    if (WouldBlock(HvLastError()) || HvLastError() == ECONNREFUSED)
        return 0;
    SysLog::Write("ERROR: %s: Error receive from socket WSA Error %d", caller, HvLastError());
    setError(ERR_SOCKET_ERROR);
    return -1;
}

int HvcomService::checkDatagram(const HvDatagram& datagram, const char* caller)
{
    // The sender is compared first, so an empty datagram from elsewhere is not mistaken for the
    // device closing. Others' datagrams can be queued between the bind and the connect.
    if (datagram.fromAddress != m_address || datagram.fromPort != m_port)
        return 2;
    if (datagram.length == 0) {
        SysLog::Write("ERROR: %s: Socket closed", caller);
        setError(ERR_CLOSED);
        return -1;
    }
    int length = 0;
    const auto result = MeterDatagram::Parse(datagram.data, datagram.length, static_cast<uint16_t>(m_serviceType),
                                             m_maxPayload, length);
    if (result != MeterDatagram::OK) {
        SysLog::Write("ERROR: %s: Illegal message format (size:%i result:%i)", caller, datagram.length,
                      static_cast<int>(result));
        return FRAME_DROPPED;
    }
    return 1;
}

// Tries to read before checking the time, so a timeout of 0 still takes a waiting datagram.
// Running out of time returns false without setting an error, unlike getMessage.
bool HvcomService::receiveDatagramWithin(uint8_t* buffer, int size, uint32_t timeoutMs, const char* caller)
{
    TimeStamp start;
    start.Now();
    for (;;) {
        const int r = receiveDatagram(buffer, size, caller);
        if (r == 1)
            return true;
        if (r < 0)
            return false;
        // Another sender's datagram is passed over without waiting, since the wanted one may be
        // queued right behind it.
        if (r == 2)
            continue;
        const uint32_t spent = start.Elapsed();
        if (spent >= timeoutMs)
            return false;
        const uint32_t rest = timeoutMs - spent;
        HvWaitSocketOrEvent(m_socket, false, nullptr, rest < WAIT_SLICE_MS ? rest : WAIT_SLICE_MS);
    }
}
