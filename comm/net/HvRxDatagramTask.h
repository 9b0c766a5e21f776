#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/ITask.h"

template <typename Payload>
class HvcomDatagramService;

// Receives a meter service's datagrams from its device and hands each one's units to the service.
template <typename Payload>
class HvRxDatagramTask : public ITask, private BeatRunner::Client {
public:
    explicit HvRxDatagramTask(HvcomDatagramService<Payload>* service) : ITask(PRIORITY_HIGHEST), m_service(service)
    {
        KeepOnLinkProcessor();
    }
    int Act() override;

private:
    // Takes every datagram waiting; false after a socket error (the caller pauses).
    bool Drain();
    // With a drain beat the shared runner drains on it while the thread sleeps.
    bool RunBeat() override;

    HvcomDatagramService<Payload>* m_service;   // not owned; outlives the task
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + Payload::MAX_PAYLOAD] = {};
    typename Payload::Unit m_units[Payload::MAX_UNITS] = {};
};

extern template class HvRxDatagramTask<HvBytePayload>;
extern template class HvRxDatagramTask<HvWordPayload>;
