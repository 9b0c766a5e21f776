/*
 * Keeps one process-wide host pointer in an atomic, without owning it.
 */
#include "device/DeviceHost.h"

#include <atomic>

namespace {
std::atomic<DeviceHost*> g_host{nullptr};
}

void DeviceHost::Install(DeviceHost* host)
{
    g_host.store(host);
}

DeviceHost* DeviceHost::Get()
{
    return g_host.load();
}
