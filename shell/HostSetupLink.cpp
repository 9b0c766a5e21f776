/*
 * Passes requests from the Setup pages on to the host ball, and answers network and web questions
 * through two helpers of its own. The network helper works on the registry store borrowed from the
 * host, while the web check is started by one call and its result picked up by later calls.
 */
#include "shell/HostSetupLink.h"

#include "platform/posix/AdapterState.h"
#include "platform/posix/SysLog.h"
#include "shell/AppMain.h"
#include "shell/HostBall.h"

// The mode and hook path are taken from the host here, so the host must have settled both before a
// link is made.
HostSetupLink::HostSetupLink(HostBall* host)
    : m_host(host),
      m_network(host ? host->GetRegistryStore() : nullptr, host ? host->GetHardwareMode() : HW_DESKTOP,
                host ? host->GetNetworkHookPath() : std::string())
{
}

bool HostSetupLink::ResetSettings()
{
    return m_host && m_host->ResetSettings();
}

void HostSetupLink::StartTouchCalibration()
{
    if (m_host)
        m_host->StartTouchCalibration();
}

bool HostSetupLink::RebootSystem()
{
    return m_host && m_host->RebootSystem();
}

int32_t HostSetupLink::RunNetworkResetTool()
{
    return m_host ? m_host->RunNetworkResetTool() : -1;
}

bool HostSetupLink::IsFaderTouched(int32_t fader)
{
    return m_host && m_host->IsFaderTouched(fader);
}

SetupHost::Lan2State HostSetupLink::GetLan2State()
{
    Lan2State state;
    AdapterState adapter;
    if (!AdapterState::Read(m_network.Lan2Adapter(), adapter))
        return state;
    // An adapter that is up but has no address yet counts as disconnected, and its mask and
    // gateway are then left at their defaults.
    state.connected = adapter.up && !adapter.address.empty();
    if (state.connected) {
        state.address = adapter.address;
        state.mask = adapter.mask;
        state.gateway = m_network.GetDhcpDefaultGateway(ControllerNetwork::LAN2);
    }
    SysLog::Write("Internet Connected State: Connected:%i, ipAddress = %s", state.connected ? 1 : 0,
                  state.address.c_str());
    return state;
}

void HostSetupLink::StartWebCheck()
{
    if (!m_host)
        return;
    // The address is read at each start, so a changed setting applies from the next check.
    m_web.Start(m_host->ReadSettingString(HostBall::HOST_SECTION, WEB_ADDRESS_KEY, DEFAULT_WEB_ADDRESS));
}

SetupHost::WebState HostSetupLink::GetWebState()
{
    switch (m_web.GetState()) {
    case WebCheck::CHECKING: return WEB_CHECKING;
    case WebCheck::REACHABLE: return WEB_REACHABLE;
    case WebCheck::UNREACHABLE: return WEB_UNREACHABLE;
    default: return WEB_UNKNOWN;
    }
}

std::string HostSetupLink::GetControllerRoot()
{
    return m_host ? m_host->GetControllerRoot() : std::string();
}

bool HostSetupLink::StartShell()
{
    return m_host && m_host->StartShell();
}

bool HostSetupLink::SetStartupShellHelm()
{
    return m_host && m_host->SetStartupShellHelm();
}

bool HostSetupLink::SetStartupShellExplorer()
{
    return m_host && m_host->SetStartupShellExplorer();
}

bool HostSetupLink::SetStartupShellUpdate()
{
    return m_host && m_host->SetStartupShellUpdate();
}

void HostSetupLink::StopTouchTool()
{
    if (m_host)
        m_host->StopTouchTool();
}

// The leading "::" picks the free function; without it this method would call itself without end.
// It needs no host.
void HostSetupLink::SetRestartPath(const std::string& path)
{
    ::SetRestartPath(path);
}

void HostSetupLink::QuitApplication()
{
    if (m_host)
        m_host->QuitApplication();
}

void HostSetupLink::WakeMainWindow()
{
    if (m_host)
        m_host->WakeMainWindow();
}
