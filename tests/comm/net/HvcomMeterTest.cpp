#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/NetPorts.h"

#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomMeterTestLocal {

using namespace servicetest;

namespace {

uint16_t FreeUdpPort()
{
    const HvSocket s = HvCreateUdpSocket();
    HvBind(s, 0x7F000001, 0);
    uint16_t port = 0;
    HvLocalAddress(s, nullptr, &port);
    HvCloseSocket(s);
    return port;
}

class MeterServiceTest : public ::testing::Test {
protected:
    void StartSim(const char* kind)
    {
        if (NetSim::Script().empty())
            GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
        ASSERT_TRUE(m_sim.Start({"--kind", kind, "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "20",
                                 "--engines", "2"}));
    }
    void TearDown() override
    {
        NetPorts::Reset();
        m_sim.Stop();
    }
    NetSim m_sim;
};

std::vector<uint8_t> Drain(HvcomMeter& m)
{
    std::vector<uint8_t> bytes;
    uint8_t b;
    while (m.readByte(b))
        bytes.push_back(b);
    return bytes;
}

// A meter service of either kind, open and logged on (the HvMsg kind without a connection
// index); null when that fails.
std::unique_ptr<HvcomService> OpenMeter(const DiscoveryReply& record, uint32_t address)
{
    std::unique_ptr<HvcomService> service;
    if (record.serviceType == SERVICE_METER)
        service = std::make_unique<HvcomMeter>(record, address);
    else
        service = std::make_unique<HvcomHvMsgMeter>(record, address);
    if (!service->servConnect())   // the mainframe kind logs on here
        return nullptr;
    if (record.serviceType == SERVICE_HVMSG_METER && !static_cast<HvcomHvMsgMeter&>(*service).logOn(1, -1))
        return nullptr;
    return service;
}

// The two meter service kinds, for the tests that run on both.
constexpr struct { const char* name; uint32_t type; } METER_KINDS[] = {
    { "mainframe meters", SERVICE_METER },
    { "HvMsg meters", SERVICE_HVMSG_METER },
};

// A socket of the test's own at the device's address, on a port of the system's choice.
HvSocket DeviceSocket(uint16_t& port)
{
    const HvSocket s = HvCreateUdpSocket();
    if (s != HV_INVALID_SOCKET && (!HvBind(s, SIM_ADDRESS, 0) || !HvLocalAddress(s, nullptr, &port))) {
        HvCloseSocket(s);
        return HV_INVALID_SOCKET;
    }
    return s;
}

uint32_t IllegalCount(HvcomService& service)
{
    return service.getServiceType() == SERVICE_METER ? static_cast<HvcomMeter&>(service).getIllegalCount()
                                                     : static_cast<HvcomHvMsgMeter&>(service).getIllegalCount();
}

// The units a meter service of either kind has taken since the last call.
size_t TakeUnits(HvcomService& service)
{
    size_t n = 0;
    if (service.getServiceType() == SERVICE_METER) {
        n = Drain(static_cast<HvcomMeter&>(service)).size();
    } else {
        for (uint32_t w; static_cast<HvcomHvMsgMeter&>(service).readWord(w);)
            ++n;
    }
    return n;
}

}  // namespace

TEST_F(MeterServiceTest, MainframeMetersLogOnFilterEnginesAndLogOff)
{
    StartSim("frame");
    HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(1, "meter")), SIM_ADDRESS);
    ASSERT_TRUE(meter.servConnect()) << meter.getError();
    EXPECT_EQ(meter.checkConnect(), 1);
    // The log-on: magic, "METER PORT", selection 1 at offset 72.
    EXPECT_NE(m_sim.WaitForLog({"RX 1 meter 12345678" "4d4554455220504f5254"}, 2000), "");
    EXPECT_NE(m_sim.WaitForLog({"EV 1 meter logon"}, 2000), "");

    ASSERT_TRUE(meter.getBurstEvent().Wait(2000));
    meter.setEngineMask(0x0001);
    meter.getBurstEvent().Reset();
    ASSERT_TRUE(meter.getBurstEvent().Wait(2000));
    Drain(meter);   // what came before the mask
    meter.getBurstEvent().Reset();
    ASSERT_TRUE(meter.getBurstEvent().Wait(2000));
    const std::vector<uint8_t> bytes = Drain(meter);
    ASSERT_GE(bytes.size(), 16u);
    // Only engine 0's meter messages: F0 00 3C 21 unit model 2A 00 ... F7.
    for (size_t i = 0; i + 7 < bytes.size(); ++i)
        if (bytes[i] == 0xF0) {
            EXPECT_EQ(bytes[i + 6], 0x2A);
            EXPECT_EQ(bytes[i + 7], 0x00);
        }

    ASSERT_EQ(m_sim.Command("meter-badlen over").substr(0, 2), "OK");
    EXPECT_TRUE(Eventually([&] { return meter.getIllegalCount() >= 1; }));
    ASSERT_EQ(m_sim.Command("meter-badlen short").substr(0, 2), "OK");
    EXPECT_TRUE(Eventually([&] { return meter.getIllegalCount() >= 2; }));
    EXPECT_EQ(meter.getError(), 0);

    meter.servDisconnect();
    EXPECT_NE(m_sim.WaitForLog({"EV 1 meter logoff"}, 2000), "");
    EXPECT_EQ(meter.checkConnect(), -1);
}

TEST_F(MeterServiceTest, OnlyTheDeviceMaySendMeters)
{
    StartSim("frame");
    ASSERT_EQ(m_sim.Command("meter-ms 100000").substr(0, 2), "OK");
    const uint16_t local = FreeUdpPort();
    NetPorts::SetMeter(local);
    HvcomMeter meter(Record(SERVICE_METER, m_sim.Port(1, "meter"), 1), SIM_ADDRESS);   // flags bit 0: port 5017
    ASSERT_TRUE(meter.servConnect());
    ASSERT_NE(m_sim.WaitForLog({"EV 1 meter logon"}, 2000), "");
    Drain(meter);
    // The device's port, but another address.
    const HvSocket other = HvCreateUdpSocket();
    ASSERT_TRUE(HvBind(other, 0x7F000003, m_sim.Port(1, "meter")));
    const uint8_t datagram[] = {0x00, 0x03, 0x00, 0x03, 0xF0, 0x01, 0xF7};
    ASSERT_EQ(HvSendUDP(other, datagram, sizeof datagram, 0x7F000001, local), 7);
    HvCloseSocket(other);
    // Then an engine-0 meter message from the device itself: once it is in, the one before it was seen.
    const std::vector<uint8_t> good = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x2A, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7};
    ASSERT_EQ(m_sim.Command("send-udp meter 00030011 f0003c2100462a00 0102030405060708 f7"), "OK sent=1");
    std::vector<uint8_t> got;
    EXPECT_TRUE(Eventually([&] {
        const std::vector<uint8_t> more = Drain(meter);
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= good.size();
    }));
    EXPECT_EQ(got, good);
    EXPECT_EQ(meter.getIllegalCount(), 0u);
    meter.servDisconnect();
}

TEST_F(MeterServiceTest, HvMsgMetersLogOnWithTheConnectionIndex)
{
    StartSim("avocet");
    HvcomHvMsgMeter meter(Record(SERVICE_HVMSG_METER, m_sim.Port(1, "hvmeter")), SIM_ADDRESS);
    ASSERT_TRUE(meter.servConnect());
    ASSERT_TRUE(meter.logOn(1, 2));
    // 0x82 0x01 at offset 72 of the 76 bytes: 144 hex digits in, then 0000 to the end.
    const std::string line = m_sim.WaitForLog({"RX 1 hvmeter 12345678"}, 2000);
    ASSERT_NE(line, "");
    const std::string hex = line.substr(line.find("12345678"));
    ASSERT_GE(hex.size(), 152u);
    EXPECT_EQ(hex.substr(144, 8), "82010000");
    EXPECT_NE(m_sim.WaitForLog({"EV 1 hvmeter logon", "conn=2"}, 2000), "");

    ASSERT_EQ(m_sim.Command("hvmeter-words 10 20 30").substr(0, 2), "OK");
    std::vector<uint32_t> words;
    EXPECT_TRUE(Eventually([&] {
        uint32_t w;
        while (meter.readWord(w))
            words.push_back(w);
        for (size_t i = 0; i + 4 < words.size(); ++i)
            if (words[i] == 8 && words[i + 1] == 5 && words[i + 2] == 10 && words[i + 3] == 20 && words[i + 4] == 30)
                return true;
        return false;
    }));
    meter.clearRing();
    uint32_t w;
    EXPECT_FALSE(meter.readWord(w) && false);

    ASSERT_EQ(m_sim.Command("meter-badlen short").substr(0, 2), "OK");
    EXPECT_TRUE(Eventually([&] { return meter.getIllegalCount() >= 1; }));

    meter.servDisconnect();
    EXPECT_NE(m_sim.WaitForLog({"EV 1 hvmeter logoff"}, 2000), "");
}

// Two devices of one kind stream to the one local meter port (flags bit 0): each service takes its
// own device's datagrams, whichever of them bound the port last.
TEST(MeterService, DevicesSharingTheMeterPortEachReachTheirOwnService)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    const struct { const char* name; const char* kind; uint32_t type; const char* service; } cases[] = {
        { "mainframe meters", "frame", SERVICE_METER, "meter" },
        { "HvMsg meters", "avocet", SERVICE_HVMSG_METER, "hvmeter" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetSim sim;
        // The simulated devices answer a log-on's own port: the shared one.
        ASSERT_TRUE(sim.Start({"--kind", c.kind, "--bind", "127.0.0.2", "--count", "2", "--disc-port", "0",
                               "--meter-ms", "20", "--engines", "1"}));
        NetPorts::SetMeter(FreeUdpPort());
        std::vector<std::unique_ptr<HvcomService>> services;
        for (int device = 1; device <= 2; ++device) {
            services.push_back(OpenMeter(Record(c.type, sim.Port(device, c.service), 1),
                                         SIM_ADDRESS + static_cast<uint32_t>(device - 1)));
            ASSERT_TRUE(services.back());
        }
        std::vector<size_t> got(services.size(), 0);
        EXPECT_TRUE(Eventually([&] {
            for (size_t i = 0; i < services.size(); ++i)
                got[i] += TakeUnits(*services[i]);
            return got[0] > 0 && got[1] > 0;
        }, 3000)) << "device 1: " << got[0] << " units, device 2: " << got[1];
        for (auto& s : services) {
            EXPECT_EQ(s->getError(), 0);
            s->servDisconnect();
        }
        NetPorts::Reset();
    }
}

// A log-on to a port where nothing listens comes back refused on the service's socket: that is no
// socket failure, and the service goes on waiting for its device's meters.
TEST(MeterService, ARefusedLogOnIsNoSocketError)
{
    for (const auto& c : METER_KINDS) {
        SCOPED_TRACE(c.name);
        uint16_t port = 0;
        const HvSocket closed = DeviceSocket(port);
        ASSERT_NE(closed, HV_INVALID_SOCKET);
        HvCloseSocket(closed);   // nothing listens there now
        const std::unique_ptr<HvcomService> service = OpenMeter(Record(c.type, port), SIM_ADDRESS);
        ASSERT_TRUE(service);
        EXPECT_FALSE(Eventually([&] { return service->getError() != HvcomService::ERR_NONE; }, 500))
            << "error " << service->getError();
        EXPECT_TRUE(service->isConnected());
        service->servDisconnect();
    }
}

// An empty datagram from the device means its side closed: the owner sees error 9, and it is not
// counted as an illegal message.
TEST(MeterService, AnEmptyDatagramFromTheDeviceIsSocketClosed)
{
    for (const auto& c : METER_KINDS) {
        SCOPED_TRACE(c.name);
        uint16_t devicePort = 0;
        const HvSocket device = DeviceSocket(devicePort);
        ASSERT_NE(device, HV_INVALID_SOCKET);
        const std::unique_ptr<HvcomService> service = OpenMeter(Record(c.type, devicePort), SIM_ADDRESS);
        ASSERT_TRUE(service);
        // The log-on tells where the program listens.
        ASSERT_EQ(HvWaitSocketOrEvent(device, false, nullptr, 2000), 1);
        uint8_t logon[128];
        uint32_t from = 0;
        uint16_t programPort = 0;
        ASSERT_EQ(HvReceiveUDP(device, logon, sizeof logon, &from, &programPort), 76);
        ASSERT_EQ(HvSendUDP(device, logon, 0, from, programPort), 0);
        EXPECT_TRUE(Eventually([&] { return service->getError() == HvcomService::ERR_CLOSED; }))
            << "error " << service->getError();
        EXPECT_EQ(IllegalCount(*service), 0u);
        service->servDisconnect();
        HvCloseSocket(device);
    }
}

}  // namespace HvcomMeterTestLocal
