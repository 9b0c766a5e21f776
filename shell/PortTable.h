#pragma once
#include "comm/port/ComPortHost.h"
#include "comm/port/SerialPortList.h"
#include "platform/posix/Mutex.h"

#include <cstdint>
#include <memory>

class ComBasePort;
class HidBackend;
class HidPortList;
class PortPathSource;

// The root ball's ports: one object per port index (0..23 serial COM1..COM24, 24..31 HID devices
// 0..7) with a count of its users, and at most one claiming task per port. Every open, close, read
// and write and every change of the tables happens under the port mutex; reads never wait, so the
// mutex is held only for bytes already there.
// A claim also ends when the thread that made it ends: a synchronisation task claims from its own
// thread, so no port stays owned by a task that is gone. (Discovery claims on the UI thread.)
class PortTable : public ComPortHost {
public:
    static constexpr int PORT_COUNT = 32;
    static constexpr int SERIAL_PORT_COUNT = 24;
    static constexpr int FIRST_HID_INDEX = 24;

    // Without a HID backend there is no HID-port list (the first-edition controller) and every HID
    // claim fails.
    PortTable(const PortPathSource& paths, HidBackend* hid);
    ~PortTable() override;
    PortTable(const PortTable&) = delete;
    PortTable& operator=(const PortTable&) = delete;

    void AcquireComPort(int16_t index) override;
    void ReleaseComPort(int16_t index) override;
    bool ClaimComPort(Claimer task, int16_t index, int baud) override;
    void UnclaimComPort(Claimer task, int16_t index) override;
    void UnclaimAllComPorts(Claimer task) override;
    bool SendIdentityRequest(Claimer task, int16_t index) override;
    bool ReceiveIdentityReply(Claimer task, int16_t index, uint8_t* buffer) override;
    bool WritePort(Claimer task, int16_t index, const uint8_t* bytes, int length) override;
    bool ReadPort(Claimer task, int16_t index, uint8_t* buffer, int& length) override;

    // Discovery: makes `claimer` the owner whoever owned the port, then opens it as a new owner's
    // claim does.
    bool ClaimPortForDiscovery(Claimer claimer, int16_t index, int baud);
    // Rescans the serial list and, when there is one, the HID list (under the port mutex, since
    // claims read the HID paths).
    void RescanPorts();

    Mutex& GetPortMutex() { return m_mutex; }
    SerialPortList& GetSerialPortList() { return m_serialList; }
    HidPortList* GetHidPortList() { return m_hidList.get(); }
    int16_t GetUserCount(int16_t index);
    Claimer GetOwner(int16_t index);
    bool IsPortOpen(int16_t index);
    bool HasPortObject(int16_t index);

    // Whether the thread of a claim still runs (defined with the table's code).
    struct ClaimThread;

private:
    static bool IsValidIndex(int16_t index) { return index >= 0 && index < PORT_COUNT; }
    bool IsOpenAtLocked(int16_t index, int baud);
    bool OpenLocked(int16_t index, int baud);
    Claimer OwnerLocked(int16_t index);   // none when the claim's thread has ended
    void SetOwnerLocked(int16_t index, Claimer owner);

    const PortPathSource& m_paths;
    HidBackend* m_hid;
    Mutex m_mutex;                                       // the port mutex
    std::unique_ptr<ComBasePort> m_ports[PORT_COUNT];    // guarded by m_mutex
    int16_t m_users[PORT_COUNT] = {};                    // guarded by m_mutex
    Claimer m_owners[PORT_COUNT] = {};                   // guarded by m_mutex
    std::shared_ptr<ClaimThread> m_claimThreads[PORT_COUNT];   // guarded by m_mutex: the thread of each claim
    SerialPortList m_serialList;                         // rescanned under m_mutex
    std::unique_ptr<HidPortList> m_hidList;              // rescanned under m_mutex; null without HID
};
