/*
 * Exercises reading and storing of a controller's network settings in a registry store backed by a
 * temporary Registry.ini. The hardware mode decides which network card entries are looked up, the
 * card's ServiceName leads to an interface key, and the getters and setters work on the values
 * under that key. Setters check their text before storing it, and a stored value is also handed to
 * a hook program when one is given. The fixture gives each test a store of its own, but within one
 * test the stored values carry over from step to step.
 */
#include "shell/ControllerNetwork.h"

#include "platform/posix/RegistryStore.h"
#include "tests/shell/HostTestEnvironment.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

// This file's own names, apart from those of the files compiled with it.
namespace ControllerNetworkTestLocal {

namespace {

// This prefix and the next end in a backslash because a card number or service name is appended;
// GEN1_KEY is a complete key and has none.
constexpr const char* CARDS = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\";
constexpr const char* INTERFACES = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";
constexpr const char* GEN1_KEY = "SYSTEM\\CurrentControlSet\\Services\\RTL81392\\Parameters\\Tcpip";

// A registry store whose network cards 1, 2, 9 and 11 name their services.
class ControllerNetworkTest : public ::testing::Test {
protected:
    // The store member is constructed before this runs, so it is given the path of a file that
    // does not exist yet. The tests depend on it picking up the contents written here.
    void SetUp() override
    {
        std::string text;
        // The first pair spells out its type so that the braced list has one to deduce; the others
        // convert to it.
        for (const auto& [card, service] : {std::pair{"1", "gen2-lan1"}, {"2", "gen2-lan2"}, {"9", "sim-lan1"},
                                            {"11", "sim-lan2"}})
            text += std::string("[") + CARDS + card + "]\nServiceName=sz:" + service + "\n";
        // The two simulation interfaces hold deliberately uneven values: a multi-string address, a
        // mask that is present but empty, and below it a DHCP mask stored as a number instead of a
        // text.
        text += std::string("[") + INTERFACES + "sim-lan1]\nIPAddress=multi_sz:10.1.2.3\nSubnetMask=sz:\n";
        text += std::string("[") + INTERFACES + "sim-lan2]\nDhcpDefaultGateway=sz:10.9.9.1\nDhcpSubnetMask=dword:5\n";
        HostTestEnvironment::WriteFile(dir.File("Registry.ini"), text);
    }

    // Must stay above the store, whose initializer already asks this folder for a path.
    testpaths::TempDir dir;
    RegistryStore store{dir.File("Registry.ini")};
};

}  // namespace

TEST_F(ControllerNetworkTest, EachModeUsesItsOwnKeys)
{
    // In second generation mode card 2 names the service "gen2-lan2", so LAN2 resolves to the
    // interfaces prefix plus "gen2-lan2" and the adapter is that bare name. Simulation takes cards
    // 9 and 11 in the same way. The first generation has one fixed key and no LAN2, and a PC has
    // neither.
    const struct { const char* name; HardwareMode mode; std::string lan1, lan2, adapter; } cases[] = {
        {"PC", HW_DESKTOP, "", "", ""},
        {"first generation", HW_GEN1, GEN1_KEY, "", ""},
        {"second generation", HW_GEN2, std::string(INTERFACES) + "gen2-lan1", std::string(INTERFACES) + "gen2-lan2",
         "gen2-lan2"},
        {"simulation", HW_SIMULATE, std::string(INTERFACES) + "sim-lan1", std::string(INTERFACES) + "sim-lan2",
         "sim-lan2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerNetwork network(&store, c.mode, "");
        EXPECT_EQ(network.LanKey(ControllerNetwork::LAN1), c.lan1);
        EXPECT_EQ(network.LanKey(ControllerNetwork::LAN2), c.lan2);
        EXPECT_EQ(network.Lan2Adapter(), c.adapter);
    }
}

TEST_F(ControllerNetworkTest, ValuesReadAsTextsOnly)
{
    SysLogCapture log;
    ControllerNetwork network(&store, HW_SIMULATE, "");
    EXPECT_EQ(network.GetIPAddress(ControllerNetwork::LAN1), "10.1.2.3");
    EXPECT_EQ(network.GetSubnetMask(ControllerNetwork::LAN1), "0.0.0.0") << "present but empty";
    EXPECT_EQ(network.GetDhcpDefaultGateway(ControllerNetwork::LAN1), "") << "missing";
    EXPECT_EQ(network.GetDhcpDefaultGateway(ControllerNetwork::LAN2), "10.9.9.1");
    EXPECT_EQ(network.GetDhcpSubnetMask(ControllerNetwork::LAN2), "") << "not a text";
    EXPECT_EQ(network.GetComputerName(), "");
    const std::string all = log.All();
    EXPECT_NE(all.find("HVH_GetIPAddress: key:" + std::string(INTERFACES) + "sim-lan1\n"), std::string::npos);
    EXPECT_NE(all.find("HVH_GetIPAddress: val:IPAddress\n"), std::string::npos);
    EXPECT_NE(all.find("HVH_GetIPAddress: ipAddr:10.1.2.3\n"), std::string::npos);
    // The value line is logged after a successful read, so the numeric DHCP mask must leave none.
    EXPECT_EQ(all.find("HVH_GetDhcpSubnetMask: DhcpSubnetMask:"), std::string::npos);
}

TEST_F(ControllerNetworkTest, OnlyValidValuesAreStored)
{
    ControllerNetwork network(&store, HW_GEN1, "");
    const struct { const char* name; bool (ControllerNetwork::*set)(const std::string&); const char* text; bool stored;
                   std::string (ControllerNetwork::*get)(); const char* after; } cases[] = {
        {"address with blanks", &ControllerNetwork::SetIPAddress, " 192.168.0.50 ", true,
         nullptr, "192.168.0.50"},
        {"address with a letter", &ControllerNetwork::SetIPAddress, "192.168.0.5x", false, nullptr, "192.168.0.50"},
        {"address of five numbers", &ControllerNetwork::SetIPAddress, "1.2.3.4.5", false, nullptr, "192.168.0.50"},
        {"host ending in 255 on a /16", &ControllerNetwork::SetIPAddress, "172.16.4.255", true, nullptr, "172.16.4.255"},
        {"mask", &ControllerNetwork::SetSubnetMask, "255.255.0.0", true, nullptr, "255.255.0.0"},
        {"mask with a hole", &ControllerNetwork::SetSubnetMask, "255.0.255.0", false, nullptr, "255.255.0.0"},
        {"name with trailing blanks", &ControllerNetwork::SetComputerName, "PANEL-2  ", true,
         &ControllerNetwork::GetComputerName, "PANEL-2"},
        {"name of blanks", &ControllerNetwork::SetComputerName, "   ", false, &ControllerNetwork::GetComputerName,
         "PANEL-2"},
        {"name of digits", &ControllerNetwork::SetComputerName, "2024", false, &ControllerNetwork::GetComputerName,
         "PANEL-2"},
        {"name too long", &ControllerNetwork::SetComputerName, "ABCDEFGHIJKLMNOP", false,
         &ControllerNetwork::GetComputerName, "PANEL-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((network.*c.set)(c.text), c.stored);
        std::string now;
        // The LAN getters take an argument and do not fit the table's member pointer type, so a
        // null getter means the one matching the setter is picked here.
        if (c.get)
            now = (network.*c.get)();
        else if (c.set == &ControllerNetwork::SetIPAddress)
            now = network.GetIPAddress(ControllerNetwork::LAN1);
        else
            now = network.GetSubnetMask(ControllerNetwork::LAN1);
        EXPECT_EQ(now, c.after);
    }
}

TEST_F(ControllerNetworkTest, AStoreThatCannotBeWrittenFails)
{
    // The parent folder is never created, so the store has nowhere to write its file and the
    // setter has to report that.
    RegistryStore missing(dir.File("no-such-folder/Registry.ini"));
    ControllerNetwork network(&missing, HW_GEN1, "");
    EXPECT_FALSE(network.SetIPAddress("192.168.0.50"));
    ControllerNetwork desktop(&store, HW_DESKTOP, "");
    EXPECT_FALSE(desktop.SetIPAddress("192.168.0.50")) << "a PC has no LAN key";
}

TEST_F(ControllerNetworkTest, TheHookProgramGetsEachStoredValue)
{
    const std::string hook = dir.File("apply-network");
    const std::string out = dir.File("hook.out");
    // The script appends one "name|value" line per call, so the output shows how often it ran, in
    // what order and with which arguments.
    HostTestEnvironment::WriteFile(hook, "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" >> '" + out + "'\n");
    ASSERT_EQ(chmod(hook.c_str(), 0755), 0);
    ControllerNetwork network(&store, HW_GEN1, hook);
    ASSERT_TRUE(network.SetIPAddress("192.168.0.50"));
    EXPECT_FALSE(network.SetComputerName("PANEL;reboot"));   // refused: never reaches the hook
    // The hook's output may appear after the setter has returned. Waiting for the first line
    // before storing the next value keeps two hook processes from racing and fixes the order of
    // the lines.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out) && std::filesystem::file_size(out) > 0; }));
    ASSERT_TRUE(network.SetComputerName("PANEL-2"));
    auto read = [&] {
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(WaitFor([&] { return read().find("computer-name") != std::string::npos; }));
    // Comparing the whole file also shows that the refused name added no line between the two.
    EXPECT_EQ(read(), "lan1-address|192.168.0.50\ncomputer-name|PANEL-2\n");
}

}  // namespace ControllerNetworkTestLocal
