#pragma once
#include "shell/ControllerNetwork.h"
#include "shell/SetupHost.h"
#include "shell/WebCheck.h"

class HostBall;

// The Setup pages' link to the host ball: its settings file and tools, the fader touch, and the
// controller's network values in the host's registry store. Without a host ball every operation
// answers failure or nothing. UI thread, except WakeMainWindow.
class HostSetupLink : public SetupHost {
public:
    static constexpr const char* WEB_ADDRESS_KEY = "WebCheckAddress";   // in "HostSetup"
    static constexpr const char* DEFAULT_WEB_ADDRESS = "https://www.hv-helm.example/";
    static constexpr long WEB_TIMEOUT_MS = 3000;

    // `host` (may be null) must outlive the link.
    explicit HostSetupLink(HostBall* host);

    bool ResetSettings() override;
    void StartTouchCalibration() override;
    bool RebootSystem() override;
    int32_t RunNetworkResetTool() override;
    bool IsFaderTouched(int32_t fader) override;
    std::string GetComputerName() override { return m_network.GetComputerName(); }
    bool SetComputerName(const std::string& text) override { return m_network.SetComputerName(text); }
    std::string GetLan1Address() override { return m_network.GetIPAddress(ControllerNetwork::LAN1); }
    std::string GetLan1Mask() override { return m_network.GetSubnetMask(ControllerNetwork::LAN1); }
    bool SetLan1Address(const std::string& text) override { return m_network.SetIPAddress(text); }
    bool SetLan1Mask(const std::string& text) override { return m_network.SetSubnetMask(text); }
    Lan2State GetLan2State() override;
    void StartWebCheck() override;
    WebState GetWebState() override;
    std::string GetControllerRoot() override;
    bool StartShell() override;
    bool SetStartupShellHelm() override;
    bool SetStartupShellExplorer() override;
    bool SetStartupShellUpdate() override;
    void StopTouchTool() override;
    void SetRestartPath(const std::string& path) override;
    void QuitApplication() override;
    void WakeMainWindow() override;

private:
    HostBall* m_host;
    ControllerNetwork m_network;
    WebCheck m_web{WEB_TIMEOUT_MS};
};
