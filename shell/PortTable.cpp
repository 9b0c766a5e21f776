/*
 * Shares a fixed set of serial and HID ports between tasks by keeping two separate records for
 * each index: a user count, which decides how long the port object exists, and an owner, which
 * decides who may talk through it. A task first acquires the index, then claims it, which opens
 * the port, and only then can send, read or write. One mutex covers the whole table, and the
 * methods ending in "Locked" rely on their caller holding it.
 */
#include "shell/PortTable.h"

#include "comm/port/ComHidPort.h"
#include "comm/port/ComSerialPort.h"
#include "comm/port/HidPortList.h"

#include <atomic>

// Marks whether the thread that made a claim still runs. The thread's own watch clears it as the
// thread ends, without taking any lock; the table drops such claims when it next looks.
struct PortTable::ClaimThread {
    std::atomic<bool> alive{true};
};

namespace {

struct ThreadClaimWatch {
    // Shared with the table's claim entries, so the flag can still be read after the thread has
    // gone, and still be cleared if the table goes first.
    std::shared_ptr<PortTable::ClaimThread> thread;
    ~ThreadClaimWatch()
    {
        if (thread)
            thread->alive.store(false, std::memory_order_release);
    }
};

}  // namespace

PortTable::PortTable(const PortPathSource& paths, HidBackend* hid)
    : m_paths(paths), m_hid(hid), m_serialList(paths)
{
    if (m_hid)
        m_hidList = std::make_unique<HidPortList>(*m_hid);
}

PortTable::~PortTable()
{
    Mutex::Key hold(m_mutex);
    for (auto& port : m_ports)
        port.reset();
}

void PortTable::RescanPorts()
{
    Mutex::Key hold(m_mutex);
    m_serialList.Scan();
    if (m_hidList)
        m_hidList->Scan();
}

// Creates the port object for the first user but does not open it; that waits for a claim.
void PortTable::AcquireComPort(int16_t index)
{
    if (!IsValidIndex(index))
        return;
    Mutex::Key hold(m_mutex);
    if (!m_ports[index]) {
        if (index >= FIRST_HID_INDEX) {
            // Without a HID backend the slot stays empty, yet the user is still counted below so
            // that the matching release balances.
            if (m_hid)
                m_ports[index] = std::make_unique<ComHidPort>(*m_hid);
        } else {
            m_ports[index] = std::make_unique<ComSerialPort>(m_paths);
        }
    }
    ++m_users[index];
}

void PortTable::ReleaseComPort(int16_t index)
{
    if (!IsValidIndex(index))
        return;
    Mutex::Key hold(m_mutex);
    // A surplus release is ignored, so the count cannot go negative. With two users the first
    // release leaves the port open and the second destroys it.
    if (m_users[index] <= 0)
        return;
    if (--m_users[index] == 0)
        m_ports[index].reset();   // closes it; the owner entry stays
}

bool PortTable::IsOpenAtLocked(int16_t index, int baud)
{
    ComBasePort* port = m_ports[index].get();
    if (!port || !port->IsOpen())
        return false;
    // The baud rate means nothing to a HID port. A serial port open at 9600 when 115200 is asked
    // for answers false, which sends the caller on to open it at the new rate.
    if (index >= FIRST_HID_INDEX)
        return true;
    return static_cast<ComSerialPort*>(port)->GetBaudRate() == baud;
}

bool PortTable::OpenLocked(int16_t index, int baud)
{
    ComBasePort* port = m_ports[index].get();
    if (!port)
        return false;
    if (index >= FIRST_HID_INDEX) {
        if (!m_hidList)
            return false;
        // HID entries count from zero, so FIRST_HID_INDEX itself is entry 0 of the list that
        // RescanPorts refreshes.
        const std::string path = m_hidList->GetDevicePath(index - FIRST_HID_INDEX);
        if (path.empty())
            return false;
        return static_cast<ComHidPort*>(port)->Open(path);
    }
    return static_cast<ComSerialPort*>(port)->Open(index, baud);
}

bool PortTable::ClaimComPort(Claimer task, int16_t index, int baud)
{
    if (!IsValidIndex(index) || !task)
        return false;
    Mutex::Key hold(m_mutex);
    if (index >= FIRST_HID_INDEX && !m_hidList)
        return false;
    const Claimer owner = OwnerLocked(index);
    if (owner == task) {
        SetOwnerLocked(index, task);   // the claim follows the thread that renews it
        if (IsOpenAtLocked(index, baud))
            return true;
        return OpenLocked(index, baud);
    }
    if (owner)
        return false;   // another task holds it, or won the race for it
    if (!m_ports[index])
        return false;   // nobody counts as a user: nothing to open, nothing to own
    // The claim is recorded before the open is tried and stays when that fails: a false result
    // here still leaves the task as owner until it unclaims or its thread ends.
    SetOwnerLocked(index, task);
    if (IsOpenAtLocked(index, baud))
        return true;
    return OpenLocked(index, baud);
}

bool PortTable::ClaimPortForDiscovery(Claimer claimer, int16_t index, int baud)
{
    if (!IsValidIndex(index) || !claimer)
        return false;
    Mutex::Key hold(m_mutex);
    // Takes the port over from whichever task holds it, without asking. The earlier owner's next
    // read or write then fails the ownership check. The takeover stands even when the port cannot
    // be opened.
    SetOwnerLocked(index, claimer);
    if (index >= FIRST_HID_INDEX && !m_hidList)
        return false;
    if (IsOpenAtLocked(index, baud))
        return true;
    return OpenLocked(index, baud);
}

ComPortHost::Claimer PortTable::OwnerLocked(int16_t index)
{
    // Looking up an owner can also change the table: a claim whose thread has ended is dropped
    // here. SetOwnerLocked sets owner and thread record together, so a non-null owner has a record
    // to test.
    if (m_owners[index] && !m_claimThreads[index]->alive.load(std::memory_order_acquire))
        SetOwnerLocked(index, nullptr);
    return m_owners[index];
}

void PortTable::SetOwnerLocked(int16_t index, Claimer owner)
{
    m_owners[index] = owner;
    if (!owner) {
        m_claimThreads[index].reset();
        return;
    }
    // One record per thread, shared by every index that thread claims, so its end invalidates all
    // of those claims at once.
    thread_local ThreadClaimWatch watch;
    if (!watch.thread)
        watch.thread = std::make_shared<ClaimThread>();
    m_claimThreads[index] = watch.thread;
}

void PortTable::UnclaimComPort(Claimer task, int16_t index)
{
    if (!IsValidIndex(index) || !task)
        return;
    Mutex::Key hold(m_mutex);
    // A task can give up only its own claim; a port since taken over by another stays with the new
    // owner.
    if (OwnerLocked(index) == task)
        SetOwnerLocked(index, nullptr);
}

void PortTable::UnclaimAllComPorts(Claimer task)
{
    if (!task)
        return;
    Mutex::Key hold(m_mutex);
    for (int16_t i = 0; i < PORT_COUNT; ++i) {
        if (OwnerLocked(i) == task)
            SetOwnerLocked(i, nullptr);
    }
}

bool PortTable::SendIdentityRequest(Claimer task, int16_t index)
{
    if (!IsValidIndex(index) || !task)
        return false;
    Mutex::Key hold(m_mutex);
    if (OwnerLocked(index) != task || !m_ports[index])
        return false;
    return m_ports[index]->SendIdentityRequest();
}

bool PortTable::ReceiveIdentityReply(Claimer task, int16_t index, uint8_t* buffer)
{
    if (!IsValidIndex(index) || !task)
        return false;
    // With a null buffer the reply is still read from the port, into this scratch space, and
    // discarded.
    uint8_t scratch[ComBasePort::IDENTITY_REPLY_LENGTH];
    Mutex::Key hold(m_mutex);
    if (OwnerLocked(index) != task || !m_ports[index])
        return false;
    return m_ports[index]->ReceiveIdentityReply(buffer ? buffer : scratch);
}

bool PortTable::WritePort(Claimer task, int16_t index, const uint8_t* bytes, int length)
{
    if (!IsValidIndex(index) || !task || !bytes)
        return false;
    Mutex::Key hold(m_mutex);
    if (OwnerLocked(index) != task || !m_ports[index])
        return false;
    return m_ports[index]->Write(bytes, length);
}

bool PortTable::ReadPort(Claimer task, int16_t index, uint8_t* buffer, int& length)
{
    // On entry length is the room in the buffer, on return the bytes read. It is zeroed before the
    // checks so that a refused call reports 0. Asking for 8 with 3 bytes available gives length 3
    // and true; with none it gives false.
    const int wanted = length;
    length = 0;
    if (!IsValidIndex(index) || !task || !buffer || wanted <= 0)
        return false;
    Mutex::Key hold(m_mutex);
    if (OwnerLocked(index) != task || !m_ports[index])
        return false;
    ComBasePort* port = m_ports[index].get();
    while (length < wanted && port->ReadByte(buffer[length]))
        ++length;
    return length > 0;
}

int16_t PortTable::GetUserCount(int16_t index)
{
    if (!IsValidIndex(index))
        return 0;
    Mutex::Key hold(m_mutex);
    return m_users[index];
}

ComPortHost::Claimer PortTable::GetOwner(int16_t index)
{
    if (!IsValidIndex(index))
        return nullptr;
    Mutex::Key hold(m_mutex);
    // Goes through the lookup that drops ended threads, so a stale owner is not reported.
    return OwnerLocked(index);
}

bool PortTable::IsPortOpen(int16_t index)
{
    if (!IsValidIndex(index))
        return false;
    Mutex::Key hold(m_mutex);
    return m_ports[index] && m_ports[index]->IsOpen();
}

bool PortTable::HasPortObject(int16_t index)
{
    if (!IsValidIndex(index))
        return false;
    Mutex::Key hold(m_mutex);
    // True from the first acquire to the last release, whether or not a claim has opened the port.
    return m_ports[index] != nullptr;
}
