#pragma once
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/Socket.h"
#include "platform/posix/SysLog.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>

class DiscoveryReply;
class Event;

// The kinds of network service a processor offers (the type word of its discovery reply).
enum ServiceType : uint32_t {
    SERVICE_DISK = 1,
    SERVICE_MIDI = 2,
    SERVICE_METER = 3,
    SERVICE_SWUPLOAD = 5,
    SERVICE_HVMSG = 6,
    SERVICE_HVMSG_SWUPLOAD = 7,
    SERVICE_HVMSG_METER = 8,
};

// One connection to one service of one processor: a TCP socket (UDP for the meter services)
// connected without blocking, the device's sign-on, and framed messages. Streaming kinds add a
// receive and a transmit task; request/reply kinds use the socket from the calling thread and
// have no tasks. Failures leave an error code for the owner, who polls it and reconnects.
//
// Threads: connect, disconnect and the request/reply operations run on the owner's thread, never
// while the service's tasks run; the tasks alone use the socket while they run.
class HvcomService {
public:
    enum : int {
        ERR_NONE = 0,
        ERR_SOCKET = 2,        // socket could not be created
        ERR_BIND = 3,
        ERR_SEND_DATAGRAM = 4, // a meter log-on could not be sent
        ERR_CONNECT = 5,       // connect or poll failed, or the connection never completed
        ERR_NO_SIGN_ON = 6,
        ERR_NO_MEMORY = 7,
        ERR_THREADS = 8,       // tasks already started, or a task could not be started
        ERR_CLOSED = 9,        // the device closed the connection
        ERR_ILLEGAL = 10,      // illegal message: bad length or id
        ERR_SOCKET_ERROR = 11, // the system's error is kept in getSocketError()
        ERR_TIMEOUT = 12,      // no whole message in time, or 5000 ms of silence on a receive task
    };

    // What readFrame and checkDatagram answer for an illegal frame (bad length or id): logged and
    // dropped, the error left as it was. The owner reads the error from its own thread while the
    // receive tasks run, so a frame they drop must never show there, not even for a moment.
    static constexpr int FRAME_DROPPED = -2;

    static constexpr int TEXT_SIZE = 64;
    static constexpr uint32_t SIGN_ON_TIMEOUT_MS = 500;
    static constexpr int CONNECT_POLLS = 300;
    static constexpr uint32_t CONNECT_POLL_MS = 100;

    // Copies the service description of a discovery reply; `address` is the replying host (host order).
    HvcomService(const DiscoveryReply& reply, uint32_t address, int maxPayload = HvServiceFrame::MAX_PAYLOAD);
    virtual ~HvcomService();
    HvcomService(const HvcomService&) = delete;
    HvcomService& operator=(const HvcomService&) = delete;

    virtual bool startTasks() { return true; }
    virtual void stopTasks() {}
    virtual bool servConnect();
    virtual bool receiveSignOn();
    // 1 connected, 0 still connecting, -1 failed.
    virtual int checkConnect();

    bool waitConnect();
    void closeSocket(bool force);
    void servDisconnect() { closeSocket(m_connected.load()); }

    // True when more than 3 bytes wait on the socket.
    bool isMessageReady();
    // Reads one whole frame (header and payload, header big-endian as received) into `frame`,
    // which holds 4 + getMaxPayload() bytes; false with the error set when it fails or times out.
    bool getMessage(uint8_t* frame, uint32_t timeoutMs);
    // Sends `frame` with its header filled in: the id is the service type, the length `payloadLength`.
    bool sendMessage(uint8_t* frame, int payloadLength);

    void setError(int code);
    void clearError() { m_error.store(ERR_NONE); }
    int getError() const { return m_error.load(); }
    int getSocketError() const { return m_socketError.load(); }

    bool isConnected() const { return m_connected.load(); }
    bool isSocketOpen() const { return m_socketOpen; }
    uint32_t getAddress() const { return m_address.load(); }
    // A new address (host order) for the service's next connection; a running one keeps its own.
    void setAddress(uint32_t address) { m_address.store(address); }
    uint16_t getPort() const { return m_port; }
    uint32_t getFlags() const { return m_flags; }
    uint32_t getServiceType() const { return m_serviceType; }
    uint32_t getDeviceId() const { return m_deviceId; }
    uint32_t getWord1() const { return m_word1; }
    uint32_t getWord2() const { return m_word2; }
    const char* getName() const { return m_name; }
    const char* getDescription() const { return m_description; }
    int getMaxPayload() const { return m_maxPayload; }
    uint8_t* getMsgBuffer() { return m_pMsg.get(); }
    // The service's description as discovery gave it; with getAddress() it makes a copy of the
    // service (ServiceBrowser::CreateService).
    DiscoveryReply getRecord() const;

    // Blocks the calling thread for `ms` of the program's tick (a test's manual clock included).
    static void waitTickMs(uint32_t ms);

protected:
    // Reads, without blocking, what has arrived of the current frame. 1: a whole frame lies in the
    // receive buffer (rxFrame()); 0: not yet; FRAME_DROPPED: an illegal frame, whose rest is dropped
    // on the following calls while the link goes on; -1: failed with the error set (9 or 11).
    int readFrame(const char* caller);
    const uint8_t* rxFrame() const { return m_rxBuffer.get(); }
    // Sends all bytes; waits for the socket when it is full, leaves early when `stop` is set.
    // False with error 11 when the send fails.
    bool sendAll(const uint8_t* data, int length, const char* what, const Event* stop);
    // One send that never waits: the bytes sent, 0 when the socket's buffer is full, -1 when the
    // send failed (reported by nothing: sendAll of the same bytes reports it).
    int sendSome(const uint8_t* data, int length);
    void resetReceive()
    {
        m_assembler.Reset();
        m_chunkAt = m_chunkEnd = 0;
        m_chunkShort = false;
    }

    // The meter services' UDP socket: bound to the local meter port with address reuse when bit 0
    // of the flags is set, else to any port, and connected to the service's address and port.
    // False with error 2, 3 or 5 (socket closed again).
    bool openDatagramSocket(const char* caller);
    // Sends a MeterLogon with `value` to the service; false with error 4.
    bool sendLogon(uint16_t value, const char* caller);
    // Reads one waiting datagram into `buffer` (`size` bytes). 1: a valid frame from the device;
    // 2: a datagram from another sender, skipped; 0: nothing waits; -1: failed with error 9 (an
    // empty datagram from the device: closed), 10 (illegal frame, dropped) or 11.
    int receiveDatagram(uint8_t* buffer, int size, const char* caller);
    // Reads up to `count` waiting datagrams at once: how many came, 0 when none waits, -1 failed
    // with error 11. Each then goes through checkDatagram.
    int receiveDatagrams(HvDatagram* datagrams, int count, const char* caller);
    // A received datagram: 1 valid, 2 another sender's, FRAME_DROPPED an illegal frame (the error
    // left as it was), -1 error 9.
    int checkDatagram(const HvDatagram& datagram, const char* caller);
    // getMeterMsg of the meter services: the next valid datagram within `timeoutMs`.
    bool receiveDatagramWithin(uint8_t* buffer, int size, uint32_t timeoutMs, const char* caller);

    // Refuses to start a service's tasks a second time: logs "`kind` tasks already started" for
    // `caller`, sets error 8 and answers false.
    bool tasksAlreadyStarted(const char* caller, const char* kind);

    // Makes one task of the service (with `self`) and starts it; `direction` is "Rx" or "Tx". On
    // failure the error is set, a line logged naming `caller`, `direction` and `kind`, and no task is
    // left in `task`.
    template <typename Task, typename Self>
    bool startTask(Self* self, std::unique_ptr<Task>& task, const char* caller, const char* direction, const char* kind)
    {
        task.reset(new (std::nothrow) Task(self));
        if (!task) {
            SysLog::Write("ERROR: %s: Could not allocate memory to %s %s task", caller, direction, kind);
            setError(ERR_NO_MEMORY);
            return false;
        }
        if (!task->Start()) {
            SysLog::Write("ERROR: %s: Could not start %s %s task", caller, direction, kind);
            setError(ERR_THREADS);
            task.reset();
            return false;
        }
        return true;
    }

    std::atomic<int> m_error{ERR_NONE};
    std::atomic<int> m_socketError{0};
    HvSocket m_socket = HV_INVALID_SOCKET;   // owner's thread; used by the tasks while they run
    // Tells m_socket apart from any other socket the process had under its number: a new value
    // for each socket made (the beat runner keeps its look at the socket registered by it).
    uint64_t m_socketSerial = 0;
    bool m_socketOpen = false;               // owner's thread
    std::atomic<bool> m_connected{false};    // set by the owner; read by any thread

    std::atomic<uint32_t> m_address{0};      // host order; written by the owner, read by its tasks
    uint16_t m_port = 0;                     // host order
    uint32_t m_flags = 1;
    char m_name[TEXT_SIZE] = {};
    uint32_t m_serviceType = 0;
    char m_description[TEXT_SIZE] = {};
    uint32_t m_deviceId = 0;
    uint32_t m_word1 = 0;
    uint32_t m_word2 = 0;

    int m_maxPayload;
    std::unique_ptr<uint8_t[]> m_pMsg;       // sign-on and request/reply messages; owner's thread

private:
    // A failed datagram read: 0 when nothing waits (or a refusal came), else -1 with error 11.
    int receiveFailed(const char* caller);

    std::unique_ptr<uint8_t[]> m_rxBuffer;   // frame being reassembled; whoever receives (owner or task)
    HvServiceFrame::Assembler m_assembler;
    // What one read took from the stream beyond the frames handed out: a read takes up to a chunk,
    // not a frame's header and then its payload. A read that did not fill the chunk found the
    // socket drained: when that much is used up, readFrame answers "not yet" without another read.
    static constexpr int CHUNK = 2048;
    uint8_t m_chunk[CHUNK];
    int m_chunkAt = 0;
    int m_chunkEnd = 0;
    bool m_chunkShort = false;
};
