/*
 * Gives a test real serial ports behind the ComPortHost interface. A port must be acquired before
 * it can be claimed: acquiring creates the entry, claiming sets its owner and opens the port, and
 * transfers then go through for that owner. The last release removes the entry with its port.
 */
#pragma once
// A port table for tests: serial ports only, opened on the paths a PortPathSource gives, one
// claimer per port, every open, read, write and identity exchange under one mutex (what the root's
// table does).
#include "comm/port/ComPortHost.h"
#include "comm/port/ComSerialPort.h"
#include "comm/port/PortPathSource.h"

#include <map>
#include <memory>
#include <mutex>

namespace devtest {

class SerialPortsHost : public ComPortHost {
public:
    // The source is kept by reference and must outlive this host.
    explicit SerialPortsHost(const PortPathSource& paths) : m_paths(paths) {}

    void AcquireComPort(int16_t index) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        Entry& entry = m_ports[index];
        // The port object is created once and shared by later users. It is not opened here, as the
        // baud rate comes with the claim.
        if (!entry.port)
            entry.port = std::make_unique<ComSerialPort>(m_paths);
        ++entry.users;
    }
    void ReleaseComPort(int16_t index) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto it = m_ports.find(index);
        if (it == m_ports.end() || it->second.users == 0)
            return;
        // Erasing the entry destroys the port and drops any claim on it, so a later claim fails
        // until the port is acquired again.
        if (--it->second.users == 0)
            m_ports.erase(it);
    }
    bool ClaimComPort(Claimer task, int16_t index, int baud) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto it = m_ports.find(index);
        // The current owner may claim again, for instance to change the rate. Claims are not
        // counted, so a single unclaim ends them.
        if (it == m_ports.end() || (it->second.owner && it->second.owner != task))
            return false;
        it->second.owner = task;
        ComSerialPort& port = *it->second.port;
        // A port already open at the requested rate is kept; one open at 38400 and claimed at
        // 31250 goes through Open again.
        return (port.IsOpen() && port.GetBaudRate() == baud) || port.Open(index, baud);
    }
    void UnclaimComPort(Claimer task, int16_t index) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto it = m_ports.find(index);
        // Ownership ends but the port is not closed here, so the next claimer at the same rate
        // finds it open.
        if (it != m_ports.end() && it->second.owner == task)
            it->second.owner = nullptr;
    }
    void UnclaimAllComPorts(Claimer task) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        for (auto& [index, entry] : m_ports)
            if (entry.owner == task)
                entry.owner = nullptr;
    }
    bool SendIdentityRequest(Claimer task, int16_t index) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        ComSerialPort* port = Owned(task, index);
        return port && port->SendIdentityRequest();
    }
    bool ReceiveIdentityReply(Claimer task, int16_t index, uint8_t* buffer) override
    {
        // Lets a caller pass null when it wants to know whether a reply came but not its bytes.
        uint8_t scratch[ComBasePort::IDENTITY_REPLY_LENGTH];
        std::lock_guard<std::mutex> hold(m_mutex);
        ComSerialPort* port = Owned(task, index);
        return port && port->ReceiveIdentityReply(buffer ? buffer : scratch);
    }
    bool WritePort(Claimer task, int16_t index, const uint8_t* bytes, int length) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        ComSerialPort* port = Owned(task, index);
        return port && port->Write(bytes, length);
    }
    bool ReadPort(Claimer task, int16_t index, uint8_t* buffer, int& length) override
    {
        // The length arrives as the buffer's capacity and leaves as the count read: 64 wanted with
        // 3 bytes waiting gives 3 and true.
        const int wanted = length;
        length = 0;
        std::lock_guard<std::mutex> hold(m_mutex);
        ComSerialPort* port = Owned(task, index);
        while (port && length < wanted && port->ReadByte(buffer[length]))
            ++length;
        return length > 0;
    }

    int Users(int16_t index)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        auto it = m_ports.find(index);
        return it == m_ports.end() ? 0 : it->second.users;
    }

private:
    struct Entry {
        std::unique_ptr<ComSerialPort> port;
        int users = 0;
        Claimer owner = nullptr;
    };
    // Call with m_mutex held, and use the pointer under that same lock, since a release on another
    // thread could destroy the port. It must not lock by itself, because std::mutex is not
    // recursive.
    ComSerialPort* Owned(Claimer task, int16_t index)
    {
        auto it = m_ports.find(index);
        return it != m_ports.end() && it->second.owner == task ? it->second.port.get() : nullptr;
    }

    const PortPathSource& m_paths;
    std::mutex m_mutex;
    std::map<int16_t, Entry> m_ports;   // guarded by m_mutex
};

}  // namespace devtest
