#pragma once
#include "comm/ComPortHost.h"

// Ends every claim of a task when it leaves scope. Put one at the top of a task's Act, so that
// the task's claims end the moment its thread ends.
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
