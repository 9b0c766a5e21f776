#pragma once
#include "platform/posix/Mutex.h"
#include "shell/DiscoveredDevice.h"
#include "shell/HelmSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DeviceBaseBall;
class HelmBall;
class HvcomDisk;
class HvcomService;
class PortTable;
class ServiceBrowser;

// Discovery and the eight device slots of the root ball: the processors found on the serial
// ports, the HID devices and the network (kept sorted by type, then id, one entry per type and
// id), each slot's device name and its device ball, made through the families' factories and bound
// to the services or the port of the discovered device of that name. UI thread; other threads use
// the balls only under the slot lock.
class DeviceSlots {
public:
    static constexpr int SLOT_COUNT = HelmSettings::SLOT_COUNT;
    static constexpr int DISCOVERY_BAUD = 57600;
    static constexpr uint32_t BROWSER_ID = 999999;
    static constexpr const char* BROWSER_NAME = "HvHelm";

    // `root`, `settings` and `ports` must outlive this; the balls are made on `root`.
    DeviceSlots(HelmBall& root, HelmSettings& settings, PortTable& ports);
    ~DeviceSlots();
    DeviceSlots(const DeviceSlots&) = delete;
    DeviceSlots& operator=(const DeviceSlots&) = delete;

    // The family tag right after the first "_" of the name (at its beginning without one).
    static int32_t DeviceTypeFromName(const char* name);

    // --- discovery ---------------------------------------------------------------------------
    // One pass over the enabled serial ports, the HID devices and the network; binds the existing
    // balls again (or drops their services when their device is gone).
    void DiscoverDevices();
    // Adds the unit that answered the identity request on a port (nothing when its type and id are listed).
    void AddSerialDevice(int16_t port, const uint8_t* reply);
    void ClearDiscoveredDevices();
    int GetDiscoveredDeviceCount() const { return static_cast<int>(m_discovered.size()); }
    DiscoveredDevice* GetDiscoveredDevice(int index);
    DiscoveredDevice* FindDiscoveredDevice(const char* name);
    HvcomDisk* GetDiskService(int n);
    std::string GetDiscoveredDeviceLabel(int n);
    // One per device with a disk service: a service that answers through two adapters replaces itself.
    int GetDiskServiceCount() const;
    // Gives the remote addresses of the settings to the service browser, which asks them directly.
    void LoadRemoteSetup();
    ServiceBrowser* GetServiceBrowser() { return m_comServer.get(); }
    bool HasSerialError() const { return m_serialError; }
    bool HasUsbError() const { return m_usbError; }
    // The text of the one start-up error there is (serial, else USB, else an address shared by two
    // devices); null when there is none.
    const char* StartupErrorText() const;

    // --- slots -------------------------------------------------------------------------------
    const char* GetSlotName(int slot) const;
    bool IsSlotAssigned(int slot) const;
    int32_t GetSlotDeviceType(int slot) const;
    // Frees every other slot of the same name, takes the name (none frees the slot), writes
    // "Device%d" and flags the slots for rebuilding. False when nothing changed.
    bool AssignDeviceSlot(int slot, const char* name);
    // Reads "Device1".."Device8" and rebuilds the slots.
    void LoadDeviceSlots();
    // Keeps each slot's ball while it still fits the slot's name, makes the missing ones through
    // the families' factories and binds them to their discovered devices.
    void RebuildDeviceSlots();
    bool AreSlotsChanged() const { return m_slotsChanged; }
    // Raised by every discovery pass and every rebuild.
    int32_t GetConfigChangeCount() const { return m_configChangeCount; }
    DeviceBaseBall* GetDeviceBall(int slot) const;
    // Held while the balls are replaced; the automation task holds it while it uses them.
    Mutex& GetSlotLock() { return m_slotLock; }
    // Deletes every ball (the root's end).
    void DeleteDeviceBalls();

private:
    void BindDeviceBall(DeviceBaseBall& ball, const DiscoveredDevice& device);
    void DeleteDeviceBall(int slot);
    // The services of one discovery reply go to the entry of their device, made when new.
    void TakeOverService(HvcomService* service);
    // The n-th discovered device with a disk service; null when there are fewer.
    DiscoveredDevice* DiskDevice(int n);
    DiscoveredDevice& FindOrInsertDevice(int32_t type, uint32_t id, const char* name, const char* description);

    HelmBall& m_root;
    HelmSettings& m_settings;
    PortTable& m_ports;

    std::unique_ptr<ServiceBrowser> m_comServer;
    std::vector<std::unique_ptr<DiscoveredDevice>> m_discovered;   // sorted by type, then id
    bool m_serialError = false;
    bool m_usbError = false;

    std::string m_slotNames[SLOT_COUNT];
    Mutex m_slotLock;
    std::unique_ptr<DeviceBaseBall> m_balls[SLOT_COUNT];   // changed under m_slotLock
    bool m_slotsChanged = false;
    int32_t m_configChangeCount = 0;
};
