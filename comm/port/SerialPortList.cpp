/*
 * Probes the mapped path of each COM number and keeps the outcome as a bit mask and the highest
 * number found. Construction registers the object in a process-wide atomic pointer and scans once;
 * a later Scan rebuilds both results from zero.
 */
#include "comm/port/SerialPortList.h"

#include "comm/port/PortPathSource.h"

#include "platform/posix/SerialDevice.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<SerialPortList*> g_instance{nullptr};

}  // namespace

SerialPortList::SerialPortList(const PortPathSource& paths) : m_paths(paths)
{
    g_instance.store(this);
    Scan();
}

SerialPortList::~SerialPortList()
{
    SerialPortList* self = this;
    // Clears the registration only while it still names this object, so a newer instance stays
    // registered.
    g_instance.compare_exchange_strong(self, nullptr);
}

SerialPortList* SerialPortList::Instance()
{
    return g_instance.load();
}

void SerialPortList::Scan()
{
    m_presenceMask = 0;
    m_highestPort = 0;
    for (int n = 1; n <= MAX_PORTS; ++n) {
        if (!SerialDevice::Exists(m_paths.GetComPortPath(n)))
            continue;
        m_presenceMask |= 1u << (n - 1);
        m_highestPort = n;
    }
}

std::string SerialPortList::GetPortName(int index, bool gen2Mode)
{
    char name[16];
    if (gen2Mode) {
        switch (index) {
        case 0: return "COM1";
        case 1: return "---2";
        case 2: return "---3";
        case 3: return "COM2";
        // Index 4 gives COM3, following index 3's COM2.
        default: std::snprintf(name, sizeof name, "COM%d", index - 1); return name;
        }
    }
    std::snprintf(name, sizeof name, "COM%d", index + 1);
    return name;
}
