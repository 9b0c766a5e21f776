/*
 * Probes the serial ports, the HID devices and the network, merges the answers into one sorted
 * list, and ties each slot's ball to the list entry that bears the slot's name. The name links the
 * two halves: a discovery pass binds the existing balls again by name, and a rebuild looks up each
 * new ball's name in the latest list. The list owns the services and the balls borrow them.
 * AssignDeviceSlot changes names and raises a flag, so the balls agree with the names again once
 * RebuildDeviceSlots has run.
 */
#include "shell/DeviceSlots.h"

#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/net/ServiceBrowser.h"
#include "comm/port/ComBasePort.h"
#include "comm/port/HidPortList.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/upload/HvcomSWUpload.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "platform/posix/TimeStamp.h"
#include "shell/FamilyTable.h"
#include "shell/HelmBall.h"
#include "shell/PortTable.h"
#include "shell/UnknownDeviceBall.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

DeviceSlots::DeviceSlots(HelmBall& root, HelmSettings& settings, PortTable& ports)
    : m_root(root), m_settings(settings), m_ports(ports), m_comServer(std::make_unique<ServiceBrowser>(BROWSER_NAME, BROWSER_ID))
{
}

DeviceSlots::~DeviceSlots()
{
    // The balls were given plain pointers to services that the discovered entries own, so they
    // must be gone before the entries are.
    DeleteDeviceBalls();
    ClearDiscoveredDevices();
}

int32_t DeviceSlots::DeviceTypeFromName(const char* name)
{
    return FamilyTable::DeviceTypeFromName(name);
}

// --- discovery -------------------------------------------------------------------------------

void DeviceSlots::LoadRemoteSetup()
{
    if (!m_comServer) {
        m_root.WriteSysLog("Error loading RemoteIP Setup: m_comServer == NULL");
        return;
    }
    // Emptying the browser's list first makes an address that was removed from the settings
    // disappear on a reload.
    m_comServer->clearKnownIps();
    for (int n = 1; n <= HelmSettings::REMOTE_COUNT; ++n)
        m_comServer->addKnownIp(m_settings.GetRemoteAddress(n).c_str());
}

void DeviceSlots::ClearDiscoveredDevices()
{
    // The entries own their services, so pointers obtained from GetDiscoveredDevice or
    // GetDiskService end here.
    m_discovered.clear();
}

DiscoveredDevice* DeviceSlots::GetDiscoveredDevice(int index)
{
    return index >= 0 && index < GetDiscoveredDeviceCount() ? m_discovered[static_cast<size_t>(index)].get() : nullptr;
}

DiscoveredDevice* DeviceSlots::FindDiscoveredDevice(const char* name)
{
    if (!name)
        return nullptr;
    for (auto& device : m_discovered)
        if (device->name == name)
            return device.get();
    return nullptr;
}

DiscoveredDevice* DeviceSlots::DiskDevice(int n)
{
    // The count goes down at entries with a disk only, because && skips the decrement for the
    // others. With disks on the first and third entries, n = 1 passes the first and returns the
    // third; a negative n never meets zero and gives null.
    for (auto& device : m_discovered)
        if (device->disk && n-- == 0)
            return device.get();
    return nullptr;
}

int DeviceSlots::GetDiskServiceCount() const
{
    return static_cast<int>(std::count_if(m_discovered.begin(), m_discovered.end(),
                                          [](const auto& device) { return device->disk != nullptr; }));
}

HvcomDisk* DeviceSlots::GetDiskService(int n)
{
    const DiscoveredDevice* device = DiskDevice(n);
    return device ? device->disk.get() : nullptr;
}

std::string DeviceSlots::GetDiscoveredDeviceLabel(int n)
{
    const DiscoveredDevice* device = DiskDevice(n);
    return device ? device->label : "<No Name>";
}

DiscoveredDevice& DeviceSlots::FindOrInsertDevice(int32_t type, uint32_t id, const char* name, const char* description)
{
    // The pair compares by type first and by id within a type. With (2, 10) and (9, 5) listed, the
    // key (2, 20) finds the place of (9, 5) and is inserted before it, which keeps the order that
    // this search itself relies on.
    const auto at = std::lower_bound(m_discovered.begin(), m_discovered.end(), std::make_pair(type, id),
                                     [](const std::unique_ptr<DiscoveredDevice>& d, const std::pair<int32_t, uint32_t>& key) {
                                         return std::make_pair(d->type, d->id) < key;
                                     });
    // A listed device keeps its first name and label; the arguments are used for a new entry only.
    if (at != m_discovered.end() && (*at)->type == type && (*at)->id == id)
        return **at;
    auto device = std::make_unique<DiscoveredDevice>();
    device->type = type;
    device->id = id;
    device->name = DiscoveredDevice::NameFor(name);
    device->label = DiscoveredDevice::LabelFor(description);
    // The vector holds pointers, so the returned reference stays valid when later insertions move
    // the elements.
    return **m_discovered.insert(at, std::move(device));
}

void DeviceSlots::AddSerialDevice(int16_t port, const uint8_t* reply)
{
    if (!reply)
        return;
    char name[ComBasePort::IDENTITY_TEXT_LENGTH + 1];
    char description[ComBasePort::IDENTITY_TEXT_LENGTH + 4];
    ComBasePort::GetReplyName(reply, name, sizeof name);
    ComBasePort::GetReplyDescription(reply, description, sizeof description);
    const int32_t type = DeviceTypeFromName(name);
    const uint32_t id = ComBasePort::GetReplyDeviceId(reply);
    // FindOrInsertDevice does not tell whether it inserted, so the size is compared instead. A
    // unit already listed, from the network or from an earlier port, keeps its entry unchanged,
    // and no port is written into it.
    const size_t before = m_discovered.size();
    DiscoveredDevice& device = FindOrInsertDevice(type, id, name, description);
    if (m_discovered.size() != before)
        device.port = port;
}

void DeviceSlots::TakeOverService(HvcomService* service)
{
    // Ownership is taken at once, so a service that no case below moves into the entry is deleted
    // on return.
    std::unique_ptr<HvcomService> owned(service);
    DiscoveredDevice& device = FindOrInsertDevice(DeviceTypeFromName(service->getName()), service->getDeviceId(),
                                                  service->getName(), service->getDescription());
    // A later service of a kind replaces the earlier one.
    auto take = [&owned](auto& slot) {
        using T = typename std::remove_reference_t<decltype(slot)>::element_type;
        // The service type number only picks the member; the cast decides whether the object
        // really fits it. On success ownership passes from `owned` to the entry, and on failure it
        // stays with `owned`.
        if (T* typed = dynamic_cast<T*>(owned.get())) {
            owned.release();
            slot.reset(typed);
        }
    };
    switch (service->getServiceType()) {
    case SERVICE_DISK:
        take(device.disk);
        break;
    case SERVICE_MIDI:
        take(device.midi);
        // The entry may have been created by another of the device's services, so the name is set
        // again from this one. Slots find their device by this name.
        device.name = DiscoveredDevice::NameFor(service->getName());
        break;
    case SERVICE_METER:
        take(device.meter);
        break;
    case SERVICE_SWUPLOAD:
        take(device.upload);
        break;
    case SERVICE_HVMSG:
        take(device.hvmsg);
        device.name = DiscoveredDevice::NameFor(service->getName());
        break;
    case SERVICE_HVMSG_SWUPLOAD:
        take(device.hvUpload);
        break;
    case SERVICE_HVMSG_METER:
        take(device.hvMeter);
        break;
    default:
        break;
    }
}

void DeviceSlots::DiscoverDevices()
{
    ClearDiscoveredDevices();
    m_serialError = false;
    m_usbError = false;
    PortTable& ports = m_ports;
    ports.RescanPorts();

    // Discovery claims the ports as the root ball.
    const void* claimer = &m_root;
    std::vector<int16_t> probed;
    {
        // The port mutex is held while the requests go out and again while the replies are read,
        // but not across the network inquiry between them.
        Mutex::Key hold(ports.GetPortMutex());
        const SerialPortList& serial = ports.GetSerialPortList();
        const int serialCount = std::min(serial.GetHighestPort(), static_cast<int>(PortTable::SERIAL_PORT_COUNT));
        for (int16_t index = 0; index < serialCount; ++index) {
            if (!serial.IsPresent(index) || !m_settings.IsSerialPortEnabled(index))
                continue;
            // The port is acquired and noted before the claim is tried, so a port whose claim
            // fails is still released at the end.
            ports.AcquireComPort(index);
            probed.push_back(index);
            if (ports.ClaimPortForDiscovery(claimer, index, DISCOVERY_BAUD))
                ports.SendIdentityRequest(claimer, index);
            else
                m_serialError = true;
        }
        // HID devices share the port index range, starting at FIRST_HID_INDEX, so the reply and
        // release loops below treat both kinds alike. They are claimed with a baud rate of 0.
        if (HidPortList* hid = ports.GetHidPortList()) {
            const int hidCount = std::min(hid->GetCount(), HidPortList::MAX_PATHS);
            for (int entry = 0; entry < hidCount; ++entry) {
                const int16_t index = static_cast<int16_t>(PortTable::FIRST_HID_INDEX + entry);
                ports.AcquireComPort(index);
                probed.push_back(index);
                if (ports.ClaimPortForDiscovery(claimer, index, 0))
                    ports.SendIdentityRequest(claimer, index);
                else
                    m_usbError = true;
            }
        }
    }

    // The network inquiry is also the time the units on the ports get to answer.
    const int found = m_comServer->browse(0);
    // Finding nothing is not an error by itself; only an error code from the browser along with it
    // is logged.
    if (found == 0 && m_comServer->getError() != ServiceBrowser::ERR_NONE) {
        m_root.WriteSysLog("Failed to request broadcast inquiry (%d)\n", m_comServer->getError());
        // The failed inquiry may have returned early, so this pause gives the units on the ports
        // their time to answer.
        SleepMs(1000);
    } else {
        m_comServer->resetIndex();
        // Each service is taken out of the browser and handed over with its ownership before the
        // index moves on.
        for (; m_comServer->currentService(); m_comServer->nextService())
            TakeOverService(m_comServer->takeCurrentService());
    }
    m_comServer->browse(1);

    {
        // Replies from the ports are added after the network services, so a device reachable both
        // ways is already listed and stays a network device.
        Mutex::Key hold(ports.GetPortMutex());
        uint8_t reply[ComBasePort::IDENTITY_REPLY_LENGTH];
        for (int16_t index : probed)
            if (ports.HasPortObject(index) && ports.ReceiveIdentityReply(claimer, index, reply))
                AddSerialDevice(index, reply);
    }

    for (const auto& device : m_discovered)
        m_root.WriteSysLog("HelmBall::DiscoverDevices(): %s \"%s\" type:%d id:%08X port:%d", device->name.c_str(),
                           device->label.c_str(), device->type, device->id, device->port);
    // The list was built anew, so each ball needs the services or port of its new entry. A ball
    // whose name was not found gives up its services but stays in its slot.
    for (auto& ball : m_balls) {
        if (!ball)
            continue;
        if (const DiscoveredDevice* device = FindDiscoveredDevice(ball->GetSlotName().c_str()))
            BindDeviceBall(*ball, *device);
        else
            ball->DestroyServices();
    }

    // This undoes the acquiring for the whole probed list, including ports that were never claimed
    // or did not answer.
    for (int16_t index : probed) {
        ports.UnclaimComPort(claimer, index);
        ports.ReleaseComPort(index);
    }
    ++m_configChangeCount;
}

const char* DeviceSlots::StartupErrorText() const
{
    // One text is returned at most, so a serial error hides a USB error, and either hides an
    // address conflict.
    if (m_serialError) {
        return "An error occurred during the serial port initialization.\n\n"
               "Another active application may conflict with the\n"
               "serial ports you have selected on the ports page.\n\n"
               "Please close the conflicting application or\n"
               "change your serial port selection.";
    }
    if (m_usbError)
        return "An error occurred during the USB device initialization.";
    std::vector<uint32_t> addresses;
    for (const auto& device : m_discovered) {
        const HvcomService* service = device->Control();
        // An entry without a control service has no address to compare, as with a unit known by
        // its port alone.
        if (!service)
            continue;
        // One address is taken per device, so several services of the same device do not count as
        // a conflict. Addresses A, B, A are reported at the third device.
        if (std::find(addresses.begin(), addresses.end(), service->getAddress()) != addresses.end()) {
            return "An IP address conflict has been detected\n"
                   "among the connected devices.\n"
                   "The system will be unstable if this is not corrected.\n\n"
                   "To resolve the conflict please turn off all devices.\n"
                   "Then for each device turn on only that device,\n"
                   "connect to the device and enter a unique IP address\n"
                   "through the Hv Helm setup pages for that device.";
        }
        addresses.push_back(service->getAddress());
    }
    return nullptr;
}

// --- slots -----------------------------------------------------------------------------------

const char* DeviceSlots::GetSlotName(int slot) const
{
    // The pointer refers to the slot's own string and holds until that slot's name changes.
    return slot >= 0 && slot < SLOT_COUNT ? m_slotNames[slot].c_str() : "";
}

bool DeviceSlots::IsSlotAssigned(int slot) const
{
    return slot >= 0 && slot < SLOT_COUNT && !m_slotNames[slot].empty();
}

int32_t DeviceSlots::GetSlotDeviceType(int slot) const
{
    return IsSlotAssigned(slot) ? DeviceTypeFromName(m_slotNames[slot].c_str()) : DEVICE_UNKNOWN;
}

void DeviceSlots::LoadDeviceSlots()
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        m_slotNames[slot] = m_settings.ReadSlotName(slot);
    RebuildDeviceSlots();
}

DeviceBaseBall* DeviceSlots::GetDeviceBall(int slot) const
{
    return slot >= 0 && slot < SLOT_COUNT ? m_balls[slot].get() : nullptr;
}

void DeviceSlots::DeleteDeviceBalls()
{
    Mutex::Key hold(m_slotLock);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        DeleteDeviceBall(slot);
}

void DeviceSlots::DeleteDeviceBall(int slot)
{
    // The slot is emptied before the ball is shut down, so GetDeviceBall already answers null
    // while the root and the ball do their part.
    std::unique_ptr<DeviceBaseBall> ball = std::move(m_balls[slot]);
    if (!ball)
        return;
    m_root.DeviceBallLeaving(ball.get());
    // Every device ball is deleted here and nowhere else (with the slot lock held), after its task
    // and services have stopped.
    ball->Shutdown();
    ball.reset();
}

void DeviceSlots::RebuildDeviceSlots()
{
    Mutex::Key hold(m_slotLock);
    m_slotsChanged = false;
    // All misfits are deleted before any ball is made. When a device moves from slot 5 to slot 2,
    // its old ball in slot 5 is gone before slot 2 gets the new one, so two balls never serve the
    // same device here.
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const DeviceBaseBall* ball = m_balls[slot].get();
        if (ball && (!IsSlotAssigned(slot) || ball->GetSlotName() != m_slotNames[slot]))
            DeleteDeviceBall(slot);
    }
    // Slots that still have a ball were found to fit above and are skipped, so their balls and
    // connections are left undisturbed.
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (!IsSlotAssigned(slot) || m_balls[slot])
            continue;
        const char* name = m_slotNames[slot].c_str();
        const int32_t type = DeviceTypeFromName(name);
        DeviceBaseBall* ball = nullptr;
        if (DeviceFactory factory = FamilyTable::FactoryFor(type))
            ball = factory(*FamilyTable::Find(type), &m_root, slot, name, type);
        // Reached when the type has no factory and also when the factory failed, so an assigned
        // slot ends up with a ball in either case.
        if (!ball) {
            auto* unknown = new UnknownDeviceBall(slot, name);
            unknown->Create(&m_root);
            ball = unknown;
        }
        m_balls[slot].reset(ball);
        ball->SetVisible(false);
        const DiscoveredDevice* device = FindDiscoveredDevice(name);
        // A device that was not discovered leaves its ball unbound; a later discovery pass binds
        // it by name.
        if (device)
            BindDeviceBall(*ball, *device);
        m_root.WriteSysLog("HelmBall::RebuildDeviceSlots(): slot %d: %s (%s, %s)", slot + 1, name,
                           ball->GetTypeName().c_str(), device ? "found" : "not found");
        if (m_settings.IsLockDeviceUI())
            ball->SetUiLocked(true);
        HelmPortal& portal = m_root.GetPortal();
        // The new ball was added to the same parent, so the portal is raised again to stay in
        // front of it. This is skipped while the portal sits elsewhere.
        if (portal.GetParent() == &m_root)
            m_root.BringToFront(&portal);
    }
    ++m_configChangeCount;
}

void DeviceSlots::BindDeviceBall(DeviceBaseBall& ball, const DiscoveredDevice& device)
{
    // The order sets the preference: MIDI services, then HvMsg services, then the port. The
    // companion services may be null, since each is filled only when the device offered it.
    if (device.midi)
        ball.SetMidiServices(device.midi.get(), device.meter.get(), device.disk.get(), device.upload.get());
    else if (device.hvmsg)
        ball.SetHvMsgServices(device.hvmsg.get(), device.hvMeter.get(), device.hvUpload.get());
    else if (device.port >= 0)
        ball.SetPortConnection(device.port, device.label.c_str(), device.id);
}

bool DeviceSlots::AssignDeviceSlot(int slot, const char* name)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return false;
    const std::string newName = name ? name : "";
    // An unchanged name ends here, so it neither writes the settings nor causes a rebuild.
    if (newName == m_slotNames[slot])
        return false;
    // The slot's log-retrieval engines are unticked when it is freed or takes a name from another slot.
    bool moved = false;
    // A device may occupy one slot only. The inner call passes no name, so its own loop does not
    // run and the recursion stops after one level.
    for (int other = 0; other < SLOT_COUNT && !newName.empty(); ++other) {
        if (other != slot && m_slotNames[other] == newName) {
            AssignDeviceSlot(other, nullptr);
            moved = true;
        }
    }
    if (newName.empty() || moved) {
        // Each slot owns ENGINE_COUNT neighbouring bits. If that count were 4, slot 2 would give
        // 15 shifted left by 8, or 0xF00, and clearing it would leave the other slots' engines
        // ticked.
        const uint32_t engines = ((1u << HelmSettings::ENGINE_COUNT) - 1) << (slot * HelmSettings::ENGINE_COUNT);
        m_settings.SetAutoLogEngines(m_settings.GetAutoLogEngines() & ~engines);
    }
    m_slotNames[slot] = newName;
    // The balls are not touched here, so the slot keeps its old ball until RebuildDeviceSlots runs
    // and clears the flag.
    m_slotsChanged = true;
    // The name in memory and the flag are already set at this point, so a false answer from the
    // settings does not take the change back.
    return m_settings.WriteSlotName(slot, newName.c_str());
}
