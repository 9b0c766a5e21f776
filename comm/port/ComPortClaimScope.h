#pragma once
#include "comm/port/ComPortHost.h"

// Ends every claim of a task when it leaves scope, e.g. when a task gives up its link without
// ending its thread.
class ComPortClaimScope {
public:
    ComPortClaimScope(ComPortHost* host, ComPortHost::Claimer task) : m_host(host), m_task(task) {}
    ~ComPortClaimScope()
    {
        if (m_host)
            m_host->UnclaimAllComPorts(m_task);
    }
    ComPortClaimScope(const ComPortClaimScope&) = delete;
    ComPortClaimScope& operator=(const ComPortClaimScope&) = delete;

private:
    ComPortHost* m_host;
    ComPortHost::Claimer m_task;
};
