/*
 * Builds the fixed-layout manager record from a state, a version and an instance name, and passes
 * it on only when the agent's library is loaded.
 */
#include "device/snmp/SnmpManager.h"

#include "device/snmp/SnmpAgent.h"

#include <string>

SnmpManagerRecord SnmpManager::BuildManagerRecord(int32_t state, const char* version, const char* instanceName)
{
    SnmpManagerRecord record;
    const std::string text = std::string("HvHelm ") + (version ? version : "");
    record.PutText(MANAGER_TEXT, MANAGER_TEXT_FIELD, text.c_str());
    record.PutText(INSTANCE_NAME, INSTANCE_NAME_FIELD, instanceName);
    record.PutInt32(STATE, state);
    return record;
}

bool SnmpManager::SendManagerData(SnmpAgent& agent, int32_t state, const char* version, const char* instanceName)
{
    // Without this check a stand-by would swallow the record and the caller would still get true.
    if (!agent.IsLoaded())
        return false;
    agent.SetManagerData(BuildManagerRecord(state, version, instanceName));
    return true;
}
