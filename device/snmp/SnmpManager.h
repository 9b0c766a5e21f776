#pragma once
#include "device/snmp/SnmpRecord.h"

#include <cstdint>

class SnmpAgent;

// The application's manager record: "HvHelm " and the program's version, the instance name and
// the state (STATE_CHECK_BEGINS when the start-up check begins, STATE_CHECK_ENDS when it ends).
class SnmpManager {
public:
    enum Field : size_t { MANAGER_TEXT = 0, INSTANCE_NAME = 128, STATE = 384 };
    static constexpr size_t MANAGER_TEXT_FIELD = 128;
    static constexpr size_t INSTANCE_NAME_FIELD = 256;
    enum State : int32_t { STATE_CHECK_BEGINS = 2, STATE_CHECK_ENDS = 3 };

    static SnmpManagerRecord BuildManagerRecord(int32_t state, const char* version, const char* instanceName);
    // Hands the record to the agent when it is loaded; false when it is not.
    static bool SendManagerData(SnmpAgent& agent, int32_t state, const char* version, const char* instanceName);
};
