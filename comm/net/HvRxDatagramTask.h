#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/ITask.h"
#include "platform/posix/Socket.h"

template <typename Payload>
class HvcomDatagramService;

// Receives a meter service's datagrams from its device and hands each one's units to the service.
template <typename Payload>
class HvRxDatagramTask : public ITask, private BeatRunner::Client {
public:
    explicit HvRxDatagramTask(HvcomDatagramService<Payload>* service) : ITask(PRIORITY_HIGHEST), m_service(service)
    {
        for (int i = 0; i < BATCH; ++i) {
            m_batch[i].data = m_buffers[i];
            m_batch[i].capacity = DATAGRAM_SIZE;
        }
        KeepOnLinkProcessor();
    }
    int Act() override;

private:
    // Takes every datagram waiting; false after a socket error (the caller pauses).
    bool Drain();
    // With a drain beat the shared runner drains on it while the thread sleeps.
    bool RunBeat() override;
    int ReadFd() override;
    uint64_t ReadSerial() override;

    HvcomDatagramService<Payload>* m_service;   // not owned; outlives the task
    // Datagrams taken with one call: a frame's meters come a few at a time between two beats, a
    // unit's about a dozen.
    static constexpr int BATCH = 16;
    static constexpr int DATAGRAM_SIZE = HvServiceFrame::HEADER_SIZE + Payload::MAX_PAYLOAD;
    uint8_t m_buffers[BATCH][DATAGRAM_SIZE] = {};
    HvDatagram m_batch[BATCH];
    typename Payload::Unit m_units[Payload::MAX_UNITS] = {};
};

extern template class HvRxDatagramTask<HvBytePayload>;
extern template class HvRxDatagramTask<HvWordPayload>;
