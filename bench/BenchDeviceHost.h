#pragma once
#include "device/DeviceHost.h"

class ComPortHost;

// The root's side as a desktop without automation or events, with the port table a bench gives
// (none unless told). Installed for its lifetime.
class BenchDeviceHost : public DeviceHost {
public:
    explicit BenchDeviceHost(ComPortHost* ports = nullptr) : m_ports(ports) { DeviceHost::Install(this); }
    ~BenchDeviceHost() override { DeviceHost::Install(nullptr); }
    ComPortHost* GetComPortHost() override { return m_ports; }
    bool DiscoveredDeviceOffersUpload(const char*) override { return false; }
    int32_t GetSelectedFaderSlot() override { return -1; }
    void SelectFaderSlot(int32_t, DeviceBaseBall*) override {}
    void RefreshFaderSlot(DeviceBaseBall*) override {}
    bool IsDeviceUiLocked() override { return false; }
    bool IsControllerMode() override { return false; }
    bool IsAutomationRunning() override { return false; }
    bool IsAutomationReadOrWrite() override { return false; }
    EventRKey* GetEventRKey() override { return nullptr; }
    EventWKey* GetEventWKey() override { return nullptr; }
    int32_t GetRootWidth() override { return 640; }
    int32_t GetRootHeight() override { return 480; }

private:
    ComPortHost* m_ports;
};
