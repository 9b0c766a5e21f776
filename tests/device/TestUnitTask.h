#pragma once
// The synchronisation task of the test device family: System Exclusive over the serial port its
// device ball is bound to, claimed through the root's port table. Its thread requests the
// parameter block after every (re)synchronisation, mirrors the dumps the unit sends in the base's
// parameter mirror and follows the faders; operator changes go out as 0x22 messages (the base's
// SendParamData).
#include "comm/port/ComPortHost.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"

#include <atomic>
#include <cstdint>

namespace devtest {

class TestUnitTask : public SyncBaseTask {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 0;
    static constexpr int PARAMS = 4;
    static constexpr uint8_t UNIT = 0x10;
    static constexpr uint32_t PASS_MS = 10;

    explicit TestUnitTask(DeviceBaseBall* ball) : SyncBaseTask(ball), m_ball(ball)
    {
        SetSysExAddress(UNIT, SysEx::MODEL_WREN);
    }

    bool SendMidi(const uint8_t* bytes, int length) override
    {
        ComPortHost* ports = Ports();
        return m_port >= 0 && ports && ports->WritePort(this, m_port, bytes, length);
    }
    bool ReceiveMidi(uint8_t* buffer, int capacity, int& length) override
    {
        length = capacity;
        ComPortHost* ports = Ports();
        if (m_port < 0 || !ports)
            length = 0;
        return length > 0 && ports->ReadPort(this, m_port, buffer, length);
    }

    int Act() override
    {
        uint8_t bytes[256];
        while (!IsStopping()) {
            const int16_t port = m_ball->GetPortNumber();   // before the task mutex: the ball's lock
            {
                Mutex::Key key(GetMutex());
                ComPortHost* ports = Ports();
                m_port = (port >= 0 && ports && ports->ClaimComPort(this, port, m_ball->GetBaudRate())) ? port : -1;
                if (m_port >= 0) {
                    int length = 0;
                    while (ReceiveMidi(bytes, sizeof bytes, length))
                        ParseMidi(bytes, length);
                    if (TakeResync())
                        SendParamRequest(TYPE, GROUP, 0, PARAMS);
                }
                PollFaders();
                passes.fetch_add(1);
            }
            PostParamRefresh();
            Sleep(PASS_MS);
        }
        if (ComPortHost* ports = Ports())
            ports->UnclaimAllComPorts(this);
        return 0;
    }

    std::atomic<int> passes{0};

private:
    static ComPortHost* Ports()
    {
        DeviceHost* host = DeviceHost::Get();
        return host ? host->GetComPortHost() : nullptr;
    }

    DeviceBaseBall* m_ball;
    int16_t m_port = -1;   // task thread, mutex held
};

}  // namespace devtest
