/*
 * Runs the service browser against simulated devices and checks which services it collects and
 * which inquiries reach the devices. Remembered addresses are added first, browse(0) sends the
 * inquiries and gathers the replies, and the services are then walked through the browser's own
 * index. The number of adapters decides how often a service appears, so expected counts are
 * products of adapters and services. Subclasses replace the adapter list to reach cases the host's
 * real adapters would not give, and one test compares the traffic with an independent capture.
 */
#include "comm/net/ServiceBrowser.h"

#include "comm/net/DiscoveryRequest.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/HvcomService.h"
#include "comm/net/MeterLogon.h"
#include "comm/net/NetPorts.h"
#include "platform/posix/TickClock.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/NetSim.h"
#include "tests/support/WireCapture.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// This file's own names, apart from those of the files compiled with it.
namespace ServiceBrowserTestLocal {

extern char** environ;

TEST(ServiceBrowser, RemembersUpToTwentyDistinctAddresses)
{
    ServiceBrowser browser("Hv Helm", 1);
    EXPECT_EQ(browser.addKnownIp("10.0.0.1"), 0x0A000001u);
    EXPECT_EQ(browser.addKnownIp("10.0.0.1"), 0x0A000001u);
    EXPECT_EQ(browser.knownIps().size(), 1u);
    const struct { const char* name; const char* text; } refused[] = {
        { "empty", "" }, { "zero", "0.0.0.0" }, { "out of range", "10.0.0.300" }, { "three numbers", "10.0.1" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(browser.addKnownIp(c.text), 0u);
    }
    EXPECT_EQ(browser.knownIps().size(), 1u);
    for (int i = 2; i <= 21; ++i)
        browser.addKnownIp(("10.0.0." + std::to_string(i)).c_str());
    EXPECT_EQ(browser.knownIps().size(), 20u);
    EXPECT_EQ(browser.knownIps().back(), 0x0A000014u);   // 10.0.0.21 was not kept
    browser.clearKnownIps();
    EXPECT_TRUE(browser.knownIps().empty());
}

namespace {

// Services found, by device name and type.
std::map<std::string, std::multiset<uint32_t>> Found(ServiceBrowser& browser)
{
    std::map<std::string, std::multiset<uint32_t>> found;
    // The walk uses the browser's single current position, so it must be rewound first; a multiset
    // then keeps a service that answered twice as two entries.
    browser.resetIndex();
    for (HvcomService* s = browser.currentService(); s; browser.nextService(), s = browser.currentService())
        found[s->getName()].insert(s->getServiceType());
    return found;
}

// A browser whose adapter list cannot be read.
class NoAdapterBrowser : public ServiceBrowser {
public:
    using ServiceBrowser::ServiceBrowser;

protected:
    bool readAdapters(std::vector<HvAdapter>&) override { return false; }
};

// Just the first twelve bytes of the request, matched as a piece of the simulator's log line: four
// of magic and eight of name with its closing zero.
const char* REQUEST_HEX =   // magic, "Hv Helm", zero padding, id 0x00001234, two zero words
    "12345678" "48762048656c6d00";

}  // namespace

// Device A (10.77.0.2, a frame) hears broadcasts; device B (10.77.0.3, a unit) only its own address,
// so it is found only as a remembered address.
TEST(ServiceBrowserNetns, FindsServicesByBroadcastAndRememberedAddress)
{
    // This comes before the simulators and the browser because a socket stays in the network
    // namespace it was created in.
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim a, b;
    ASSERT_TRUE(a.Start({"--kind", "frame", "--bind", "10.77.0.2", "--name", "LabA_Condor_1", "--extra-type", "4",
                         "--meter-ms", "100000"}));
    ASSERT_TRUE(b.Start({"--kind", "avocet", "--bind", "10.77.0.3", "--name", "LabB_Heron_1", "--bcast", "none",
                         "--meter-ms", "100000"}));

    ServiceBrowser browser("Hv Helm", 0x1234);
    browser.addKnownIp("10.77.0.3");
    ASSERT_GT(browser.browse(0), 0);
    EXPECT_EQ(browser.getError(), 0);
    auto found = Found(browser);
    // Two adapters (v0, v1) in the namespace: the broadcast and the remembered address each go
    // out once per adapter, so every service answers twice. Type 4 creates nothing.
    EXPECT_EQ(found["LabA_Condor_1"], (std::multiset<uint32_t>{1, 1, 2, 2, 3, 3, 5, 5}));
    EXPECT_EQ(found["LabB_Heron_1"], (std::multiset<uint32_t>{6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(a.CountLog({"RX 1 disc", REQUEST_HEX}), 2);
    EXPECT_EQ(b.CountLog({"RX 1 disc", REQUEST_HEX}), 2);
    const std::string request = a.WaitForLog({"RX 1 disc"}, 0);
    ASSERT_NE(request, "");
    // Cutting at the magic removes the log's own prefix. The rest is 152 hex digits, or 76 bytes;
    // digit 136 is byte 68, where the four-byte id and two 16-bit zero words end the request.
    const std::string hex = request.substr(request.find("12345678"));
    EXPECT_EQ(hex.size(), 152u);
    EXPECT_EQ(hex.substr(136), "0000123400000000");

    // An argument of 1 leaves the browser with no services, so results of one round cannot be
    // counted in the next.
    browser.browse(1);
    EXPECT_EQ(browser.getServiceCount(), 0);

    // Replies of the wrong size or magic are ignored; the collection goes on for B's replies.
    const struct { const char* name; const char* command; const char* undo; } bad[] = {
        { "155 bytes", "disc-len 155", "disc-len 156" },
        { "157 bytes", "disc-len 157", "disc-len 156" },
        { "byte-swapped magic", "disc-magic swapped", "disc-magic normal" },
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // The fault is set on device A alone. B answers normally, and its three services over two
        // adapters still give six entries.
        ASSERT_EQ(a.Command(c.command).substr(0, 2), "OK");
        EXPECT_GT(browser.browse(0), 0);
        found = Found(browser);
        // count() asks for the name without creating an entry, which operator[] would do.
        EXPECT_EQ(found.count("LabA_Condor_1"), 0u);
        EXPECT_EQ(found["LabB_Heron_1"].size(), 6u);
        browser.browse(1);
        // The setting is put back so that the next case has one fault, not two.
        ASSERT_EQ(a.Command(c.undo).substr(0, 2), "OK");
    }
}

TEST(ServiceBrowserNetns, WithoutAdapterListUsesRememberedAddressesAndTheGlobalBroadcast)
{
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim a, b;
    ASSERT_TRUE(a.Start({"--kind", "frame", "--bind", "10.77.0.2", "--name", "LabA_Condor_1", "--meter-ms", "100000"}));
    ASSERT_TRUE(b.Start({"--kind", "avocet", "--bind", "10.77.0.3", "--name", "LabB_Heron_1", "--bcast", "none",
                         "--meter-ms", "100000"}));
    // With no adapter to repeat the inquiry for, each destination gets it once, so the services
    // below appear once where the test above sees them twice.
    NoAdapterBrowser browser("Hv Helm", 0x1234);
    browser.addKnownIp("10.77.0.3");
    ASSERT_GT(browser.browse(0), 0);
    auto found = Found(browser);
    EXPECT_EQ(found["LabA_Condor_1"], (std::multiset<uint32_t>{1, 2, 3, 5}));
    EXPECT_EQ(found["LabB_Heron_1"], (std::multiset<uint32_t>{6, 7, 8}));
}

// The bytes on the wire of the inquiry, both keepalives and the HvMsg meter log-on, as an
// independent capture program sees them.
TEST(ServiceBrowserNetns, WireBytesAsCaptured)
{
    HELM_RUN_IN_OWN_NETNS();
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    if (access("/usr/bin/tshark", X_OK) != 0)
        GTEST_SKIP() << "tshark is not installed";
    testpaths::TempDir temp;
    Capture capture;
    // The capture has to be running before the browser sends, or the first inquiry would be
    // missing from it.
    ASSERT_TRUE(capture.Start(temp.Path().string()));
    NetSim a, b;
    ASSERT_TRUE(a.Start({"--kind", "frame", "--bind", "10.77.0.2", "--meter-ms", "100000"}));
    ASSERT_TRUE(b.Start({"--kind", "avocet", "--bind", "10.77.0.3", "--bcast", "none", "--meter-ms", "100000"}));

    ServiceBrowser browser("Hv Helm", 0x1234);
    browser.addKnownIp("10.77.0.3");   // unicast between two local addresses: over loopback
    ASSERT_GT(browser.browse(0), 0);
    std::unique_ptr<HvcomService> midi, hvmsg, hvmeter;
    browser.resetIndex();
    for (HvcomService* s = browser.currentService(); s; browser.nextService(), s = browser.currentService()) {
        std::unique_ptr<HvcomService>* slot = s->getServiceType() == SERVICE_MIDI          ? &midi
                                              : s->getServiceType() == SERVICE_HVMSG       ? &hvmsg
                                              : s->getServiceType() == SERVICE_HVMSG_METER ? &hvmeter
                                                                                           : nullptr;
        // Services appear once per adapter, so the first of each wanted type is taken and later
        // ones are left in the browser. takeCurrentService hands over ownership, and the pointer
        // goes straight into the slot.
        if (slot && !*slot)
            slot->reset(browser.takeCurrentService());
    }
    ASSERT_TRUE(midi && hvmsg && hvmeter);

    {
        // The manual clock is in place before the services connect, so their keepalives are timed
        // by it. Advancing it by 3000 makes them due without a real wait, and the services are
        // disconnected before it goes out of scope.
        ScopedManualClock clock;
        ASSERT_TRUE(servicetest::ConnectNow(*midi));
        ASSERT_TRUE(servicetest::ConnectNow(*hvmsg));
        ASSERT_TRUE(hvmeter->servConnect());
        auto* hv = static_cast<HvcomHvMsg*>(hvmsg.get());
        // The index is checked before it is used, because the meter log-on names the HvMsg
        // connection by it and the bytes expected later are built for index 2.
        ASSERT_EQ(hv->getConnectionIndex(), 2);
        ASSERT_TRUE(static_cast<HvcomHvMsgMeter*>(hvmeter.get())->logOn(1, hv->getConnectionIndex()));
        clock.Advance(3000);
        // The frame is id 2, length 1 and the single byte 0xFE; the HvMsg one below is id 6,
        // length 8 and eight payload bytes.
        EXPECT_NE(a.WaitForLog({"RX 1 midi 00020001fe"}, 3000), "");
        EXPECT_NE(b.WaitForLog({"RX 1 hvmsg 000600080000000002000000"}, 3000), "");
        EXPECT_NE(b.WaitForLog({"EV 1 hvmeter logon"}, 3000), "");
        midi->servDisconnect();
        hvmsg->servDisconnect();
        hvmeter->servDisconnect();
    }
    // The expected request and log-on come from the program's own builders, so these comparisons
    // show that what was built is what went out. The keepalives are compared with literal bytes.
    uint8_t request[DiscoveryRequest::SIZE];
    DiscoveryRequest("Hv Helm", 0x1234).Serialize(request);
    uint8_t logon[MeterLogon::SIZE];
    MeterLogon::Build(0x8201, logon);
    const auto hex = [](const uint8_t* p, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            // Two hex digits and the terminator.
            char b[3];
            std::snprintf(b, sizeof b, "%02x", p[i]);
            s += b;
        }
        return s;
    };
    const std::string requestHex = hex(request, sizeof request);
    const std::string logonHex = hex(logon, sizeof logon);
    const auto payloads = capture.Stop({requestHex, "000600080000000002000000", "00020001fe", logonHex});
    ASSERT_FALSE(payloads.empty());

    EXPECT_TRUE(Seen(payloads, requestHex)) << "discovery request";
    EXPECT_TRUE(Seen(payloads, "000600080000000002000000")) << "the program's HvMsg keepalive";
    EXPECT_TRUE(Seen(payloads, "00020001fe")) << "the MIDI keepalive";
    // Digit 144 is byte 72 of the log-on. Checking the word there does not rely on the builder
    // being right about its place.
    EXPECT_EQ(logonHex.substr(144, 4), "8201");
    EXPECT_TRUE(Seen(payloads, logonHex)) << "the HvMsg meter log-on";
}

namespace {

// A browser with a fixed adapter list.
class FixedAdapterBrowser : public ServiceBrowser {
public:
    FixedAdapterBrowser(std::vector<HvAdapter> adapters) : ServiceBrowser("Hv Helm", 0x1234), m_adapters(std::move(adapters)) {}

protected:
    bool readAdapters(std::vector<HvAdapter>& out) override
    {
        // A copy is handed out, so the fixed list stays the same for each browse.
        out = m_adapters;
        return true;
    }

private:
    std::vector<HvAdapter> m_adapters;
};

}  // namespace

// Three remembered devices that hear only their own address, one that hears the loopback
// broadcast, and two loopback adapters plus one without an address: each remembered address
// hears the inquiry once per adapter, the broadcast goes out once per adapter with an address.
TEST(ServiceBrowser, SendsToRememberedAddressesOncePerAdapter)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    NetSim remembered, listener;
    ASSERT_TRUE(remembered.Start({"--kind", "avocet", "--bind", "127.0.0.2", "--count", "3", "--disc-port", "0",
                                  "--bcast", "none", "--meter-ms", "100000"}));
    // The simulator is started with port 0 and then asked which port it uses. The listener is
    // started on the same one, because the browser sends to a single discovery port.
    const uint16_t port = remembered.DiscoveryPort(1);
    ASSERT_NE(port, 0);
    ASSERT_TRUE(listener.Start({"--kind", "frame", "--bind", "127.0.0.6", "--disc-port", std::to_string(port),
                                "--meter-ms", "100000"}));
    // The port setting is not part of the browser object, so it must be made before browse and is
    // reset straight after it, ahead of the checks, to keep it from later tests.
    NetPorts::SetDiscovery(port);
    FixedAdapterBrowser browser({{"a", 0x7F000001, 0xFF000000}, {"b", 0x7F000001, 0xFF000000}, {"c", 0, 0}});
    for (const char* ip : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        browser.addKnownIp(ip);
    const int count = browser.browse(0);
    NetPorts::Reset();
    EXPECT_GT(count, 0);
    for (int device = 1; device <= 3; ++device) {
        SCOPED_TRACE(device);
        // The adapter without an address counts here too, which makes three inquiries for each
        // remembered device.
        EXPECT_EQ(remembered.CountLog({"RX " + std::to_string(device) + " disc"}), 3);
    }
    // No broadcast can be formed for adapter c, so the listener hears two.
    EXPECT_EQ(listener.CountLog({"RX 1 disc"}), 2);
    const auto found = Found(browser);
    // at() throws when the device is missing, which fails the test, where operator[] would not
    // even compile on a const map.
    EXPECT_EQ(found.at("Sim1_Heron_1").size(), 3u * 3u);   // three services, three inquiries
    EXPECT_EQ(found.at("Sim1_Condor_1").size(), 2u * 4u);  // disk, MIDI, meters, upload; two broadcasts
}

}  // namespace ServiceBrowserTestLocal
