/*
 * Holds a snapshot of the device paths the HID backend lists for one vendor id. Devices that come
 * or go show up only after the next Scan.
 */
#include "comm/port/HidPortList.h"

#include "platform/hid/HidBackend.h"

#include <atomic>

namespace {

std::atomic<HidPortList*> g_instance{nullptr};

}  // namespace

HidPortList::HidPortList(HidBackend& backend) : m_backend(backend)
{
    g_instance.store(this);
}

HidPortList::~HidPortList()
{
    HidPortList* self = this;
    // Unregisters only if this object is still the registered one, so a newer list keeps its
    // place.
    g_instance.compare_exchange_strong(self, nullptr);
}

HidPortList* HidPortList::Instance()
{
    return g_instance.load();
}

bool HidPortList::IsAvailable() const
{
    return m_backend.IsAvailable();
}

void HidPortList::Scan()
{
    // Old paths go first, so an unavailable backend leaves an empty list.
    for (auto& p : m_paths)
        p.clear();
    m_count = 0;
    if (!m_backend.IsAvailable())
        return;
    for (const std::string& path : m_backend.Enumerate(VENDOR_ID)) {
        if (m_count == MAX_PATHS)
            break;
        m_paths[m_count++] = path;
    }
}

std::string HidPortList::GetDevicePath(int entry) const
{
    if (entry < 0 || entry >= m_count)
        return {};
    return m_paths[entry];
}
