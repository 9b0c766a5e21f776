#pragma once
#include "comm/net/HvPayload.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

template <typename Payload>
class HvcomStreamService;

// Receives a streaming service's frames and hands each message's units to the service; watches for
// a silent device (error 12 after 5000 ms without a message). While the service has a drain beat
// (its owner's passes run on the shared runner, which reads the rings only on that beat) the
// runner takes the frames on the beat, just before the owner's pass, and the thread sleeps.
template <typename Payload>
class HvRxStreamTask : public ITask, private BeatRunner::Client {
public:
    // Made on the owner's thread as the connection completes; its silence time counts from then.
    explicit HvRxStreamTask(HvcomStreamService<Payload>* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service)
    {
        m_lastMessage.Now();
        KeepOnLinkProcessor();
    }
    int Act() override;

private:
    // Takes every whole frame waiting, then checks the silence.
    void Drain();
    bool RunBeat() override;

    HvcomStreamService<Payload>* m_service;   // not owned; outlives the task
    TimeStamp m_lastMessage;
    bool m_socketDone = false;   // after a closed connection or a socket error only the owner can help
    typename Payload::Unit m_units[Payload::MAX_UNITS] = {};
};

extern template class HvRxStreamTask<HvBytePayload>;
extern template class HvRxStreamTask<HvWordPayload>;
