#include "comm/ServiceBrowser.h"

#include "comm/DiscoveryRequest.h"
#include "comm/HvcomService.h"
#include "tests/comm/NetNamespace.h"
#include "tests/comm/NetSim.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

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

const char* REQUEST_HEX =   // magic, "Hv Helm", zero padding, id 0x00001234, two zero words
    "12345678" "48762048656c6d00";

}  // namespace

// Device A (10.77.0.2, a frame) hears broadcasts; device B (10.77.0.3, a unit) only its own address,
// so it is found only as a remembered address.
TEST(ServiceBrowserNetns, FindsServicesByBroadcastAndRememberedAddress)
{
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
    EXPECT_EQ(found["LabA_Condor_1"], (std::multiset<uint32_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(found["LabB_Heron_1"], (std::multiset<uint32_t>{6, 6, 8, 8}));
    EXPECT_EQ(a.CountLog({"RX 1 disc", REQUEST_HEX}), 2);
    EXPECT_EQ(b.CountLog({"RX 1 disc", REQUEST_HEX}), 2);
    const std::string request = a.WaitForLog({"RX 1 disc"}, 0);
    ASSERT_NE(request, "");
    const std::string hex = request.substr(request.find("12345678"));
    EXPECT_EQ(hex.size(), 152u);
    EXPECT_EQ(hex.substr(136), "0000123400000000");

    // The upload services of type 5 and 7 are not made by this browser (yet): see the kinds it makes.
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
        ASSERT_EQ(a.Command(c.command).substr(0, 2), "OK");
        EXPECT_GT(browser.browse(0), 0);
        found = Found(browser);
        EXPECT_EQ(found.count("LabA_Condor_1"), 0u);
        EXPECT_EQ(found["LabB_Heron_1"].size(), 4u);
        browser.browse(1);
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
    NoAdapterBrowser browser("Hv Helm", 0x1234);
    browser.addKnownIp("10.77.0.3");
    ASSERT_GT(browser.browse(0), 0);
    auto found = Found(browser);
    EXPECT_EQ(found["LabA_Condor_1"], (std::multiset<uint32_t>{1, 2, 3}));
    EXPECT_EQ(found["LabB_Heron_1"], (std::multiset<uint32_t>{6, 8}));
}
