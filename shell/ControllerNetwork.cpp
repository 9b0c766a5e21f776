/*
 * Keeps the LAN and name values as registry strings under keys the constructor picks once from the
 * hardware mode. The LAN getters share ReadLanValue. The setters clean and check their text, then
 * share Store, which writes the value and only after that starts the hook program. An empty key
 * stands for a LAN this machine lacks: reads then give an empty text and writes fail. Address and
 * mask can be set for LAN 1 only.
 */
#include "shell/ControllerNetwork.h"

#include "platform/posix/ChildProcess.h"
#include "platform/posix/RegistryStore.h"
#include "platform/posix/SysLog.h"
#include "shell/SetupText.h"

namespace {

constexpr const char* GEN1_LAN_KEY = "SYSTEM\\CurrentControlSet\\Services\\RTL81392\\Parameters\\Tcpip";
constexpr const char* INTERFACES_PREFIX = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";
constexpr const char* CARDS_PREFIX = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\";

}  // namespace

ControllerNetwork::ControllerNetwork(RegistryStore* store, HardwareMode mode, std::string hookPath)
    : m_store(store), m_mode(mode), m_hookPath(std::move(hookPath))
{
    // A first-generation machine gets no LAN 2 key, and in desktop mode both keys stay empty.
    if (mode == HW_GEN1) {
        m_lan1Key = GEN1_LAN_KEY;
    } else if (mode == HW_GEN2 || mode == HW_SIMULATE) {
        // The card number leads to the service name, which in turn names the interface: if card 1
        // holds ServiceName "ABC", LAN 1's key is INTERFACES_PREFIX followed by "ABC".
        const std::string lan1 = ServiceName(mode == HW_GEN2 ? "1" : "9");
        m_lan2Adapter = ServiceName(mode == HW_GEN2 ? "2" : "11");
        // Without this test a missing card would leave the bare prefix as key, which the later
        // checks for an empty key would let through.
        if (!lan1.empty())
            m_lan1Key = std::string(INTERFACES_PREFIX) + lan1;
        if (!m_lan2Adapter.empty())
            m_lan2Key = std::string(INTERFACES_PREFIX) + m_lan2Adapter;
    }
}

std::string ControllerNetwork::ServiceName(const char* card)
{
    std::string name;
    if (!m_store || !m_store->ReadString(std::string(CARDS_PREFIX) + card, "ServiceName", MAX_VALUE_BYTES, name))
        return std::string();
    return name;
}

std::string ControllerNetwork::GetComputerName()
{
    std::string name;
    if (m_mode == HW_DESKTOP || !m_store ||
        !m_store->ReadString(COMPUTER_NAME_KEY, COMPUTER_NAME_VALUE, MAX_VALUE_BYTES, name))
        return std::string();
    return name;
}

bool ControllerNetwork::SetComputerName(const std::string& text)
{
    const std::string name = SetupText::TrimRight(text);
    if (!SetupText::IsComputerName(name))
        return false;
    return Store(COMPUTER_NAME_KEY, COMPUTER_NAME_VALUE, name, "computer-name");
}

std::string ControllerNetwork::ReadLanValue(const char* what, const char* label, Lan lan, const char* value)
{
    const std::string& key = LanKey(lan);
    SysLog::Write("%s: key:%s", what, key.c_str());
    SysLog::Write("%s: val:%s", what, value);
    // Checked only after logging, so a lookup without a key still leaves its trace.
    if (key.empty() || !m_store)
        return std::string();
    // A value of another type, such as a number, counts as missing.
    const RegistryStore::Type type = m_store->GetType(key, value);
    std::string text;
    if ((type != RegistryStore::TYPE_SZ && type != RegistryStore::TYPE_MULTI_SZ) ||
        !m_store->ReadString(key, value, MAX_VALUE_BYTES, text))
        return std::string();
    if (text.empty())
        text = "0.0.0.0";
    SysLog::Write("%s: %s:%s", what, label, text.c_str());
    return text;
}

std::string ControllerNetwork::GetIPAddress(Lan lan)
{
    return ReadLanValue("HVH_GetIPAddress", "ipAddr", lan, "IPAddress");
}

std::string ControllerNetwork::GetSubnetMask(Lan lan)
{
    return ReadLanValue("HVH_GetSubnetMask", "SubnetMask", lan, "SubnetMask");
}

std::string ControllerNetwork::GetDhcpDefaultGateway(Lan lan)
{
    return ReadLanValue("HVH_GetDhcpDefaultGateway", "DhcpDefaultGateway", lan, "DhcpDefaultGateway");
}

std::string ControllerNetwork::GetDhcpSubnetMask(Lan lan)
{
    return ReadLanValue("HVH_GetDhcpSubnetMask", "DhcpSubnetMask", lan, "DhcpSubnetMask");
}

bool ControllerNetwork::SetIPAddress(const std::string& text)
{
    const std::string address = SetupText::RemoveBlanks(text);
    if (!SetupText::IsHostAddress(address))
        return false;
    return Store(m_lan1Key, "IPAddress", address, "lan1-address");
}

bool ControllerNetwork::SetSubnetMask(const std::string& text)
{
    const std::string mask = SetupText::RemoveBlanks(text);
    if (!SetupText::IsSubnetMask(mask))
        return false;
    return Store(m_lan1Key, "SubnetMask", mask, "lan1-mask");
}

bool ControllerNetwork::Store(const std::string& key, const char* value, const std::string& text, const char* hookName)
{
    // Covers a null store as well as a LAN without a key, so the setters need no check of their
    // own.
    if (key.empty() || !m_store) {
        SysLog::Write("ERROR: ControllerNetwork::Store(): no registry key for %s", value);
        return false;
    }
    if (!m_store->WriteString(key, value, text)) {
        SysLog::Write("ERROR: ControllerNetwork::Store(): cannot write %s to %s", value, m_store->Path().c_str());
        return false;
    }
    // Reached only after a successful write, so the hook never applies a value that was not
    // stored. If it cannot be started the result is still true, since the value is saved.
    if (!m_hookPath.empty()) {
        // The values are checked texts, handed over as separate arguments without a shell.
        ChildProcess hook;
        if (hook.Start(m_hookPath, {hookName, text}))
            hook.Detach();
    }
    return true;
}
