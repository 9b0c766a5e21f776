// The agent loader against the test agent (a real shared library) and without any library.
#include "device/snmp/SnmpAgent.h"
#include "device/snmp/SnmpManager.h"
#include "tests/device/snmp/SnmpAgentFile.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SnmpAgentTestLocal {

namespace {

using snmptest::AgentFileTest;

// Both loads fail, yet the log holds one line. The calls after them must return without a library
// behind them, with 0 or false where they give a result.
TEST(SnmpAgentStandBy, WithoutTheLibraryEveryEntryIsANoOpAndOneLineIsLogged)
{
    SysLogCapture log;
    SnmpAgent agent;
    EXPECT_FALSE(agent.Load("libHvSnmpAgentMissing.so", "/nonexistent"));
    EXPECT_FALSE(agent.Load("libHvSnmpAgentMissing.so", "/nonexistent"));   // tried once
    EXPECT_EQ(agent.GetLoadState(), SnmpAgent::LOAD_FAILED);
    EXPECT_EQ(log.Count("SNMP: no agent library libHvSnmpAgentMissing.so"), 1u) << log.All();
    agent.SetManagerData(SnmpManager::BuildManagerRecord(2, "1.0", "a"));
    agent.SetDeviceData(SnmpDeviceRecord{});
    // Starts with a text so that the check below shows GetStatus empties it rather than leaving it
    // alone.
    std::string text = "old";
    EXPECT_EQ(agent.GetStatus(text), 0);
    EXPECT_EQ(text, "");
    uint16_t version[4] = {9, 9, 9, 9};
    EXPECT_FALSE(agent.GetVersion(version));
    EXPECT_FALSE(SnmpManager::SendManagerData(agent, 2, "1.0", "a"));
}

TEST_F(AgentFileTest, ManagerRecordCarriesTextInstanceAndState)
{
    // Longer than the 256-byte instance field, which keeps 255 characters and a closing zero.
    const std::string longInstance(400, 'i');
    ASSERT_TRUE(SnmpManager::SendManagerData(agent, SnmpManager::STATE_CHECK_BEGINS, "8.4.00", "Studio_B"));
    ASSERT_TRUE(SnmpManager::SendManagerData(agent, SnmpManager::STATE_CHECK_ENDS, "8.4.00", longInstance.c_str()));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The states are written as plain 2 and 3, so a changed value of either constant fails the
    // test.
    const struct { const char* name; std::string instance; int32_t state; } cases[] = {
        {"begins", "Studio_B", 2},
        {"ends, instance cut at 255", std::string(255, 'i'), 3},
    };
    for (size_t i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& e = entries[i];
        EXPECT_EQ(e.name, "HvSnmpAgent_SetManagerData");
        // 128 bytes of text, 256 of instance and 4 of state make 388.
        ASSERT_EQ(e.record.size(), 388u);
        EXPECT_EQ(e.Text(0, 128), "HvHelm 8.4.00");
        EXPECT_EQ(e.Text(128, 256), c.instance);
        // Last byte of the instance field, 128 + 256 - 1. For a short instance Text stops long
        // before it, so it is checked directly.
        EXPECT_EQ(e.record[383], 0);
        EXPECT_EQ(e.Int32(384), c.state);
    }
}

TEST_F(AgentFileTest, StatusTextIsBoundedAndVersionNumbersAreSixteenBits)
{
    // A null status means the variable is unset; an empty one stands for the 200-character text
    // below, of which 149 characters are expected back.
    const struct { const char* name; const char* status; int32_t result; std::string text; } cases[] = {
        {"no news", nullptr, 0, ""},
        {"a status", "Agent running\nTraps: 2", 1, "Agent running\nTraps: 2"},
        {"fills the whole buffer", "", 1, std::string(149, 'x')},
    };
    const std::string full(200, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status)
            setenv("HELM_SNMP_AGENT_STATUS", *c.status ? c.status : full.c_str(), 1);
        else
            unsetenv("HELM_SNMP_AGENT_STATUS");
        std::string text;
        EXPECT_EQ(agent.GetStatus(text), c.result);
        EXPECT_EQ(text, c.text);
    }
    // The environment belongs to the whole process, so the last case's value would otherwise reach
    // later tests.
    unsetenv("HELM_SNMP_AGENT_STATUS");
    uint16_t version[4] = {};
    ASSERT_TRUE(agent.GetVersion(version));
    EXPECT_EQ(version[0], 2);
    EXPECT_EQ(version[1], 7);
    // The largest 16-bit value; read as a signed 16-bit number it would come out as -1.
    EXPECT_EQ(version[2], 65535);
    EXPECT_EQ(version[3], 12);
}

}  // namespace

}  // namespace SnmpAgentTestLocal
