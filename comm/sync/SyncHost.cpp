/*
 * Keeps the installed host in an atomic pointer, without owning it.
 */
#include "comm/sync/SyncHost.h"

#include <atomic>

namespace {
std::atomic<SyncHost*> g_host{nullptr};
}

void SyncHost::Install(SyncHost* host)
{
    g_host.store(host);
}

SyncHost* SyncHost::Get()
{
    return g_host.load();
}
