#pragma once
#include "shell/HardwareMode.h"

#include <string>

class RegistryStore;

// The controller's own network values (LAN 1 address and mask, the computer name, LAN 2's DHCP
// values) in the registry store under the key names of the panel computer. Helm never changes the
// host's network or name: after a value is stored, the integrator's hook program, when one is
// configured, is started with the value's name and text to apply it. UI thread.
class ControllerNetwork {
public:
    enum Lan { LAN1 = 1, LAN2 = 2 };
    static constexpr size_t MAX_VALUE_BYTES = 100;
    static constexpr const char* COMPUTER_NAME_KEY = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
    static constexpr const char* COMPUTER_NAME_VALUE = "ComputerName";

    // `store` (may be null: no values) must outlive this. The LAN keys are chosen once, here.
    ControllerNetwork(RegistryStore* store, HardwareMode mode, std::string hookPath);

    const std::string& LanKey(Lan lan) const { return lan == LAN1 ? m_lan1Key : m_lan2Key; }
    // The LAN 2 adapter's name (the interface whose state the network page shows).
    const std::string& Lan2Adapter() const { return m_lan2Adapter; }

    std::string GetComputerName();
    // Trailing blanks removed; false for a text that does not follow the host-name rules or
    // when the store cannot be written.
    bool SetComputerName(const std::string& text);
    std::string GetIPAddress(Lan lan);
    std::string GetSubnetMask(Lan lan);
    std::string GetDhcpDefaultGateway(Lan lan);
    std::string GetDhcpSubnetMask(Lan lan);
    // Blanks removed; false for a text that is not a host address (a contiguous mask), or when
    // the store cannot be written.
    bool SetIPAddress(const std::string& text);
    bool SetSubnetMask(const std::string& text);

private:
    // Missing key or value: empty; present but empty: "0.0.0.0". Logs as the operation `what`.
    std::string ReadLanValue(const char* what, const char* label, Lan lan, const char* value);
    std::string ServiceName(const char* cardKey);
    bool Store(const std::string& key, const char* value, const std::string& text, const char* hookName);

    RegistryStore* m_store;
    HardwareMode m_mode;
    std::string m_hookPath;
    std::string m_lan1Key;
    std::string m_lan2Key;
    std::string m_lan2Adapter;
};
