#pragma once
// Test doubles for the device framework: a root that records what the device balls ask of it,
// and a port table that counts users.
#include "comm/ComPortHost.h"
#include "device/DeviceHost.h"
#include "device/EventList.h"
#include "device/EventRKey.h"
#include "device/EventWKey.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devtest {

class CountingPorts : public ComPortHost {
public:
    void AcquireComPort(int16_t index) override { ++users[index]; }
    void ReleaseComPort(int16_t index) override
    {
        if (users[index] > 0)
            --users[index];
    }
    bool ClaimComPort(Claimer, int16_t, int) override { return false; }
    void UnclaimComPort(Claimer, int16_t) override {}
    void UnclaimAllComPorts(Claimer) override {}
    bool SendIdentityRequest(Claimer, int16_t) override { return false; }
    bool ReceiveIdentityReply(Claimer, int16_t, uint8_t*) override { return false; }
    bool WritePort(Claimer, int16_t, const uint8_t*, int) override { return false; }
    bool ReadPort(Claimer, int16_t, uint8_t*, int& length) override
    {
        length = 0;
        return false;
    }

    std::map<int16_t, int> users;
};

class FakeDeviceHost : public DeviceHost {
public:
    FakeDeviceHost() { DeviceHost::Install(this); }
    ~FakeDeviceHost() override { DeviceHost::Install(nullptr); }

    ComPortHost* GetComPortHost() override { return ports; }
    bool DiscoveredDeviceOffersUpload(const char* name) override { return uploadNames.count(name) != 0; }
    int32_t GetSelectedFaderSlot() override { return selectedSlot; }
    void SelectFaderSlot(int32_t fader, DeviceBaseBall* device) override
    {
        selections.emplace_back(fader, device);
        selectedSlot = fader;
    }
    void RefreshFaderSlot(DeviceBaseBall* device) override { refreshes.push_back(device); }
    bool IsDeviceUiLocked() override { return locked; }
    bool IsControllerMode() override { return controller; }
    bool IsAutomationRunning() override { return automationRunning; }
    EventRKey* GetEventRKey() override { return events.GetEventRKey(); }
    EventWKey* GetEventWKey() override { return events.GetEventWKey(); }
    int32_t GetRootWidth() override { return rootWidth; }
    int32_t GetRootHeight() override { return rootHeight; }

    CountingPorts ownPorts;
    ComPortHost* ports = &ownPorts;
    std::map<std::string, bool> uploadNames;
    int32_t selectedSlot = -1;
    std::vector<std::pair<int32_t, DeviceBaseBall*>> selections;
    std::vector<DeviceBaseBall*> refreshes;
    bool locked = false;
    bool controller = false;
    bool automationRunning = false;
    EventList events;
    int32_t rootWidth = 640;
    int32_t rootHeight = 480;
};

}  // namespace devtest
