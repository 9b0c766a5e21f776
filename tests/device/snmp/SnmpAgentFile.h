/*
 * Gives tests a loaded and installed agent that writes what it receives to a temporary file, and
 * parses that file back. The fixture names the file through an environment variable before loading
 * the library, and the tests then send data and ask for the entries.
 */
#pragma once
// The test agent (tests/agent/) loaded as the program's agent, its record file read back entry by
// entry: a 40-byte name, a 4-byte little-endian length, the record.
#include "device/snmp/SnmpAgent.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace snmptest {

struct AgentEntry {
    std::string name;
    std::vector<uint8_t> record;

    // Reads four bytes, lowest first: FE FF FF FF gives -2. An offset too close to the end gives
    // INT32_MIN instead of reading past the record.
    int32_t Int32(size_t offset) const
    {
        if (offset + 4 > record.size())
            return INT32_MIN;
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
        return static_cast<int32_t>(word);
    }
    // Stops at the first zero or at the field's end, so an unterminated field is still read within
    // bounds.
    std::string Text(size_t offset, size_t field) const
    {
        if (offset + field > record.size())
            return "<outside>";
        const char* start = reinterpret_cast<const char*>(record.data() + offset);
        return std::string(start, strnlen(start, field));
    }
};

class AgentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("HELM_SNMP_RECORD_FILE", file.c_str(), 1);
        // A failed load ends SetUp here and skips the test body; TearDown still runs.
        ASSERT_TRUE(agent.Load(SnmpAgent::FILE_NAME, HELM_SNMP_AGENT_DIR));
        SnmpAgent::Install(&agent);
    }
    void TearDown() override
    {
        // Uninstalled before the fixture, which holds the agent, is destroyed.
        SnmpAgent::Install(nullptr);
        unsetenv("HELM_SNMP_RECORD_FILE");
    }

    // Every entry so far; a cut entry at the end fails the test.
    std::vector<AgentEntry> Entries()
    {
        // The file is read from the start on each call, so the result is cumulative; a file that
        // cannot be opened gives no entries.
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<AgentEntry> entries;
        size_t at = 0;
        while (at < bytes.size()) {
            if (bytes.size() - at < 44) {
                ADD_FAILURE() << "a cut entry header at " << at;
                break;
            }
            AgentEntry entry;
            const char* name = reinterpret_cast<const char*>(&bytes[at]);
            entry.name.assign(name, strnlen(name, 40));
            uint32_t length = 0;
            for (size_t i = 0; i < 4; ++i)
                length |= static_cast<uint32_t>(bytes[at + 40 + i]) << (8 * i);
            at += 44;
            // Compared by subtraction, since at never exceeds the size here and a huge length
            // cannot wrap the sum.
            if (bytes.size() - at < length) {
                ADD_FAILURE() << "a cut record at " << at;
                break;
            }
            entry.record.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    std::vector<AgentEntry> DeviceRecords()
    {
        std::vector<AgentEntry> records;
        for (auto& e : Entries())
            if (e.name == "HvSnmpAgent_SetDeviceData")
                records.push_back(std::move(e));
        return records;
    }

    // The order matters: file is initialised from dir, and agent, declared last, is destroyed
    // before the directory.
    testpaths::TempDir dir;
    std::string file = dir.File("records.bin");
    SnmpAgent agent;
};

}  // namespace snmptest
