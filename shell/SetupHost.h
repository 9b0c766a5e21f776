#pragma once
#include <cstdint>
#include <string>

// What the Setup pages need of the host object and the operating system: the settings file's
// reset, the controller's tools, the faders' touch, the controller's network values and the LAN 2
// state. The page container links it to the host ball; tests give a fake. UI thread.
class SetupHost {
public:
    struct Lan2State {
        bool connected = false;
        std::string address, mask, gateway;
    };
    enum WebState : int { WEB_UNKNOWN, WEB_CHECKING, WEB_REACHABLE, WEB_UNREACHABLE };

    virtual ~SetupHost() = default;

    // Deletes the settings file; false when it could not be deleted.
    virtual bool ResetSettings() = 0;
    virtual void StartTouchCalibration() = 0;
    virtual bool RebootSystem() = 0;
    virtual int32_t RunNetworkResetTool() = 0;
    virtual bool IsFaderTouched(int32_t fader) = 0;

    virtual std::string GetComputerName() = 0;
    virtual bool SetComputerName(const std::string& text) = 0;
    virtual std::string GetLan1Address() = 0;
    virtual std::string GetLan1Mask() = 0;
    virtual bool SetLan1Address(const std::string& text) = 0;
    virtual bool SetLan1Mask(const std::string& text) = 0;
    // Quick: reads the adapter's state, never the network.
    virtual Lan2State GetLan2State() = 0;
    // Starts a reachability check of the configured web address off the UI thread.
    virtual void StartWebCheck() = 0;
    virtual WebState GetWebState() = 0;

    // The controller's own software: the root that holds Program/ and Update/, the logon shell,
    // the shell program, and the hand-over to the update program. On the desktop, and where a
    // tool is not configured, each does nothing and answers failure.
    virtual std::string GetControllerRoot() = 0;
    virtual bool StartShell() = 0;
    virtual bool SetStartupShellHelm() = 0;
    virtual bool SetStartupShellExplorer() = 0;
    // Makes a restart of the panel computer start the update program (modes with a logon shell).
    virtual bool SetStartupShellUpdate() = 0;
    virtual void StopTouchTool() = 0;
    // The program that replaces this process after the quit.
    virtual void SetRestartPath(const std::string& path) = 0;
    // Stops the touch tool and ends the run loop.
    virtual void QuitApplication() = 0;
    // Any thread: ends the UI thread's wait, so that the pages' next tick comes without input.
    virtual void WakeMainWindow() = 0;
};
