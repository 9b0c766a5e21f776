// The root's discovery pass and start-up against the simulated processors, on the network of the
// test's own namespace and on pseudo-terminals, and its settings reaching the simulated fader board.
#include "shell/HelmBall.h"

#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"
#include "comm/net/HvcomService.h"
#include "comm/net/NetPorts.h"
#include "comm/port/PortPathSource.h"
#include "comm/net/ServiceBrowser.h"
#include "device/DeviceBaseBall.h"
#include "platform/hid/FakeHidBackend.h"
#include "platform/posix/Socket.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmDeviceBall.h"
#include "shell/HostBall.h"
#include "shell/MemorySettings.h"
#include "shell/PortTable.h"
#include "tests/comm/ClockPump.h"
#include "tests/comm/SimProcess.h"
#include "tests/shell/HostTestEnvironment.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/NetSim.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "ui/widgets/ButtonBall.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HelmBallDiscoveryTestLocal {

namespace {

// COM1..COM24 lead nowhere but where a test points them.
struct Ports {
    explicit Ports(const testpaths::TempDir& dir)
    {
        for (int n = 1; n <= PortPathSource::COM_COUNT; ++n)
            paths.SetComPortPath(n, dir.File("absent" + std::to_string(n)));
    }
    PortPathSource paths;
};

// Owns the copy of a service a device ball hands out.
template <typename Service>
bool Offers(Service* copy)
{
    std::unique_ptr<Service> owned(copy);
    return owned != nullptr;
}

// Two frames configured with one address: a discovery peer that answers every inquiry with the
// MIDI services of two processors from the same address.
class TwinFrames {
public:
    TwinFrames()
    {
        m_socket = HvCreateUdpSocket();
        HvSetBroadcast(m_socket);
        HvSetReuseAddr(m_socket);
        m_bound = HvBind(m_socket, 0, NetPorts::Discovery());
        m_thread = std::thread([this] { Serve(); });
    }
    ~TwinFrames()
    {
        m_stop.store(true);
        m_thread.join();
        HvCloseSocket(m_socket);
    }
    bool IsBound() const { return m_bound; }

private:
    void Serve()
    {
        while (!m_stop.load()) {
            if (HvWaitSocketOrEvent(m_socket, false, nullptr, 20) <= 0)
                continue;
            uint8_t request[256];
            uint32_t from = 0;
            uint16_t port = 0;
            if (HvReceiveUDP(m_socket, request, sizeof request, &from, &port) != 76)
                continue;
            for (uint32_t id : {0x460001u, 0x460002u}) {
                DiscoveryReply reply;
                reply.deviceId = id;
                reply.port = 5000;
                reply.serviceType = SERVICE_MIDI;
                std::snprintf(reply.name, sizeof reply.name, "Twin%u_Condor_1", id & 0xF);
                uint8_t bytes[DiscoveryReply::SIZE];
                reply.Serialize(bytes);
                HvSendUDP(m_socket, bytes, sizeof bytes, from, port);
            }
        }
    }

    HvSocket m_socket = HV_INVALID_SOCKET;
    bool m_bound = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string MessageText(DialogBall& dialog)
{
    std::string text;
    for (int32_t i = 0; i < dialog.LineCount(); ++i)
        text += (i ? "\n" : "") + dialog.Line(i);
    return text;
}

}  // namespace

TEST(HelmBallDiscoveryNetns, StartUpFindsTheSimulatedDevicesAndFillsTheSlots)
{
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    testpaths::TempDir dir;
    NetSim frame, avocet;
    ASSERT_TRUE(frame.Start({"--kind", "frame", "--bind", "10.77.0.2", "--name", "LabA_Condor_1", "--description",
                             "Studio frame", "--extra-type", "4", "--meter-ms", "0", "--keepalive-ms", "0"}));
    // Outside the broadcast: found only through its remembered address.
    ASSERT_TRUE(avocet.Start({"--kind", "avocet", "--bind", "10.77.0.3", "--name", "LabB_Heron_1", "--bcast", "none",
                              "--meter-ms", "0", "--keepalive-ms", "0"}));
    SimProcess unit("sysex_unit.py", {"--pty-link", dir.File("com2"), "--name", "0007_Wren", "--id", "77",
                                      "--description", "Wren dynamics", "--log", dir.File("unit.log")});
    ASSERT_TRUE(unit.IsReady());

    Ports ports(dir);
    ports.paths.SetComPortPath(2, dir.File("com2"));
    HostTestEnvironment env;
    HostBall host({"helm"});
    host.Layout(660, 516);
    host.WriteSettingString("RemoteSetup", "IP1", "10.77.0.3");
    host.WriteSettingString("HelmSetup", "UseSerialPortMask", "2");   // COM2
    host.WriteSettingString("HelmSetup", "Device1", "LabB_Heron_1");
    host.WriteSettingString("HelmSetup", "Device2", "0007_Wren");
    host.WriteSettingString("HelmSetup", "Device3", "LabA_Condor_1");
    host.WriteSettingString("HelmSetup", "Device4", "LabC_Heron_9");   // not there
    ClockPump pump(5);   // the 2000 ms inquiry passes in about 400 ms
    HelmBall helm(HelmBall::HW_DESKTOP, &host, &ports.paths);
    ASSERT_TRUE(helm.AttachToHost(&host, 10, 26));
    EXPECT_EQ(helm.GetParent(), &host);
    EXPECT_EQ(helm.GetId(), 10);
    EXPECT_EQ(helm.GetRect(), UiRect(10, 26, 650, 506));
    // The host's folders give the defaults.
    EXPECT_EQ(helm.GetNetworkUpdatePath(), HostBall::AppendSlash(host.GetDocumentsFolder()));
    EXPECT_EQ(helm.GetSysLogFile(), HostBall::AppendSlash(host.GetDataFolder()) + "SysLog.txt");
    EXPECT_EQ(host.ReadSettingString("RemoteSetup", "IP4", ""), "0.0.0.0");
    EXPECT_EQ(helm.GetRemoteAddress(4), "");
    helm.Startup();

    // Sorted by type, then id; one entry per processor with its services.
    ASSERT_EQ(helm.GetDiscoveredDeviceCount(), 3);
    const DiscoveredDevice* condor = helm.GetDiscoveredDevice(0);
    const DiscoveredDevice* wren = helm.GetDiscoveredDevice(1);
    const DiscoveredDevice* heron = helm.GetDiscoveredDevice(2);
    EXPECT_EQ(condor->type, DEVICE_CONDOR);
    EXPECT_EQ(condor->name, "LabA_Condor_1");
    EXPECT_EQ(condor->label, "Studio frame");
    EXPECT_TRUE(condor->midi && condor->meter && condor->disk && condor->upload);
    EXPECT_FALSE(condor->hvmsg || condor->hvMeter || condor->hvUpload);
    EXPECT_EQ(condor->port, -1);
    EXPECT_EQ(wren->type, DEVICE_WREN);
    EXPECT_EQ(wren->id, 77u);
    EXPECT_EQ(wren->label, "Wren dynamics");
    EXPECT_EQ(wren->port, 1);
    EXPECT_FALSE(wren->midi || wren->hvmsg);
    EXPECT_EQ(heron->type, DEVICE_HERON);
    EXPECT_TRUE(heron->hvmsg && heron->hvMeter && heron->hvUpload);
    EXPECT_FALSE(heron->midi || heron->disk);
    EXPECT_EQ(helm.GetDiskServiceCount(), 1);   // the frame's, though it answered through two adapters
    EXPECT_EQ(helm.GetDiskService(0), condor->disk.get());
    EXPECT_EQ(helm.GetDiscoveredDeviceLabel(0), "Studio frame");
    EXPECT_EQ(helm.GetServiceBrowser()->getServiceCount(), 0);

    // The slots: each ball bound to its device's services or port; the missing device unbound.
    DeviceBaseBall* heronBall = helm.GetDeviceBall(0);
    DeviceBaseBall* wrenBall = helm.GetDeviceBall(1);
    DeviceBaseBall* condorBall = helm.GetDeviceBall(2);
    DeviceBaseBall* absentBall = helm.GetDeviceBall(3);
    ASSERT_TRUE(heronBall && wrenBall && condorBall && absentBall);
    EXPECT_TRUE(Offers(heronBall->NewHvMsgService()));
    EXPECT_EQ(wrenBall->GetPortNumber(), 1);
    EXPECT_TRUE(Offers(condorBall->NewMidiService()));
    EXPECT_TRUE(Offers(condorBall->NewDiskService()));
    EXPECT_TRUE(Offers(condorBall->NewSWUploadService()));
    EXPECT_FALSE(Offers(absentBall->NewHvMsgService()));
    EXPECT_EQ(absentBall->GetPortNumber(), -1);

    // Discovery gave the port back: the bound Wren ball and its task use it, and the task claims it.
    const void* wrenTask = dynamic_cast<SysExUnitTask*>(wrenBall->GetSyncTask());
    ASSERT_NE(wrenTask, nullptr);
    EXPECT_TRUE(WaitFor([&] { return helm.GetPortTable().GetOwner(1) == wrenTask; }));
    EXPECT_EQ(helm.GetPortTable().GetUserCount(1), 2);
    EXPECT_FALSE(helm.HasSerialError());
    EXPECT_EQ(helm.GetMessageDialog().GetParent(), nullptr);

    // Start-up ends on the controller pages with the portal in front.
    ASSERT_NE(helm.GetHelmDeviceBall(), nullptr);
    EXPECT_TRUE(helm.GetHelmDeviceBall()->IsVisible());
    EXPECT_EQ(helm.GetChild(helm.GetChildCount() - 1), &helm.GetPortal());
    EXPECT_TRUE(helm.GetPortal().IsHelmPageShown());
    // The automation runs over the slots' balls.
    EXPECT_TRUE(helm.GetAutoTask().IsRunning());
    EXPECT_FALSE(helm.IsAutomationRunning());   // not switched on
    EXPECT_FALSE(helm.IsAutomationReadOrWrite());
    helm.GetAutoTask().SetEnabled(true);
    EXPECT_TRUE(helm.IsAutomationRunning());
    EXPECT_TRUE(helm.IsAutomationReadOrWrite());
    // Write alone: the task's chase is off, the device balls still show their clocks.
    helm.GetAutoTask().SetEnabled(false);
    helm.GetAutoTask().SetRecording(true);
    EXPECT_FALSE(helm.IsAutomationRunning());
    EXPECT_TRUE(helm.IsAutomationReadOrWrite());
    helm.GetAutoTask().SetRecording(false);
    helm.GetAutoTask().SetEnabled(true);
    {
        Mutex::Key hold(helm.GetSlotLock());
        EXPECT_EQ(helm.GetSlotDeviceBall(2), condorBall);
        EXPECT_EQ(helm.GetSlotDeviceBall(8), nullptr);
    }

    // The Heron disappears: the next pass drops its ball's services and keeps the others.
    const int32_t changes = helm.GetConfigChangeCount();
    avocet.Stop();
    helm.DiscoverDevices();
    EXPECT_EQ(helm.GetConfigChangeCount(), changes + 1);
    EXPECT_EQ(helm.GetDiscoveredDeviceCount(), 2);
    EXPECT_EQ(helm.GetDeviceBall(0), heronBall);
    EXPECT_FALSE(Offers(heronBall->NewHvMsgService()));
    EXPECT_TRUE(Offers(condorBall->NewMidiService()));
    EXPECT_EQ(wrenBall->GetPortNumber(), 1);

    // It comes back under the remembered address: bound again.
    ASSERT_TRUE(avocet.Start({"--kind", "avocet", "--bind", "10.77.0.3", "--name", "LabB_Heron_1", "--bcast", "none",
                              "--meter-ms", "0", "--keepalive-ms", "0"}));
    helm.DiscoverDevices();
    EXPECT_TRUE(Offers(heronBall->NewHvMsgService()));
}

TEST(HelmBallDiscoveryNetns, StartUpErrorsAreReportedOneAtATime)
{
    HELM_RUN_IN_OWN_NETNS();
    testpaths::TempDir dir;
    TwinFrames twins;
    ASSERT_TRUE(twins.IsBound());

    const char* SERIAL =
        "An error occurred during the serial port initialization.\n\n"
        "Another active application may conflict with the\n"
        "serial ports you have selected on the ports page.\n\n"
        "Please close the conflicting application or\n"
        "change your serial port selection.";
    const char* USB = "An error occurred during the USB device initialization.";
    const char* CONFLICT =
        "An IP address conflict has been detected\n"
        "among the connected devices.\n"
        "The system will be unstable if this is not corrected.\n\n"
        "To resolve the conflict please turn off all devices.\n"
        "Then for each device turn on only that device,\n"
        "connect to the device and enter a unique IP address\n"
        "through the Hv Helm setup pages for that device.";
    const struct { const char* name; bool badSerial; bool badHid; const char* shown; } cases[] = {
        {"a serial port that does not open", true, true, SERIAL},
        {"a HID device that does not open", false, true, USB},
        {"two devices at one address", false, false, CONFLICT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ports ports(dir);
        MemorySettings settings;
        if (c.badSerial) {
            ports.paths.SetComPortPath(1, "/dev/null");   // a character device but no serial line
            settings.WriteSettingString("HelmSetup", "UseSerialPortMask", "1");
        }
        FakeHidBackend hid;
        auto unit = hid.AddUnit("/dev/hidraw7", 0x5E91, {65, 65, 0});
        unit->FailOpen(c.badHid);
        ClockPump pump(10);
        HelmBall helm(HelmBall::HW_DESKTOP, &settings, &ports.paths, &hid);
        ASSERT_TRUE(helm.Create(10, 0, 0, 640, 480, 0, true, nullptr));
        helm.LoadSettings();
        helm.Startup();
        EXPECT_EQ(helm.HasSerialError(), c.badSerial);
        EXPECT_EQ(helm.HasUsbError(), c.badHid);
        EXPECT_EQ(helm.GetDiscoveredDeviceCount(), 2);
        DialogBall& dialog = helm.GetMessageDialog();
        ASSERT_EQ(dialog.GetParent(), &helm);
        EXPECT_EQ(MessageText(dialog), c.shown);
        EXPECT_EQ(dialog.Symbol(), DialogBall::SYMBOL_WARNING);
        ASSERT_EQ(dialog.ButtonCount(), 1);
        // Its OK button closes it.
        dialog.Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(dialog.GetParent(), nullptr);
    }
}

namespace {

// A field of the simulated fader board's state ("null" reads -1, a missing field -2).
int BoardField(const std::string& control, const std::string& name)
{
    const std::string s = SimProcess::Control(control, "state");
    const size_t at = s.find("\"" + name + "\":");
    if (at == std::string::npos)
        return -2;
    const std::string value = s.substr(at + name.size() + 3);
    return value.rfind("null", 0) == 0 ? -1 : std::atoi(value.c_str());
}

// Waits up to two seconds of real time for the board to hold `value` in `name`.
bool BoardReaches(const std::string& control, const std::string& name, int value)
{
    return WaitFor([&] { return BoardField(control, name) == value; }, 2000, 10);
}

}  // namespace

TEST(HelmBallFaderBoard, TheControllersBoardTakesTheDisplayAndTouchSettings)
{
    testpaths::TempDir dir;
    SimProcess board("fader_board.py", {"--pty-link", dir.File("com1"), "--control", dir.File("fb.ctl")});
    ASSERT_TRUE(board.IsReady());
    HostTestEnvironment env;
    env.WriteControllerSettings("[HelmSetup]\r\nHelmHwMode=HELM_SIMULATE\r\nDisplayBrightness=200\r\n"
                                "EnableFaderTouch=ON\r\nFaderTouchACThreshold=33\r\nFaderTouchDCThreshold=-5\r\n"
                                "[SerialPorts]\r\nCOM1=" + dir.File("com1") + "\r\n");
    ClockPump pump(5);   // the board's settling time passes quickly
    HostBall host({"helm"});
    ASSERT_NE(host.GetFaderTask(), nullptr);
    HelmBall helm(host.GetHardwareMode(), &host, &host.GetPortPaths());
    ASSERT_TRUE(helm.AttachToHost(&host, 0, 0));
    const std::string control = dir.File("fb.ctl");
    // Loaded values, limited to their ranges, each as one byte.
    EXPECT_TRUE(BoardReaches(control, "brightness", 127));
    EXPECT_TRUE(BoardReaches(control, "touch", 1));
    EXPECT_TRUE(BoardReaches(control, "ac", 33));
    EXPECT_TRUE(BoardReaches(control, "dc", 0));

    helm.SetDisplayBrightness(5);
    EXPECT_TRUE(BoardReaches(control, "brightness", 18));
    helm.SetFaderTouch(false);
    EXPECT_TRUE(BoardReaches(control, "touch", 0));
    helm.SetFaderTouchThresholds(40, 300);
    EXPECT_TRUE(BoardReaches(control, "ac", 40));
    EXPECT_TRUE(BoardReaches(control, "dc", 127));
}

}  // namespace HelmBallDiscoveryTestLocal
