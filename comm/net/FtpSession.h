#pragma once
#include <cstdint>
#include <string>

#include "platform/net/FtpClient.h"

// One file-transfer session to one device, for one update: put firmware and control files,
// fetch files such as logs, remove the firmware files of an earlier update. The login comes
// from the installed FtpCredentials; the device's operating-system type picks the password
// and the files to remove. The port is NetPorts::FileTransfer() (21). Used by one thread at a time.
class FtpSession {
public:
    static constexpr int OS_TYPE_2 = 2;   // the newer devices

    FtpSession() = default;
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    bool Connect(const char* address, int osType);
    // Both answer false with error FtpClient::ERROR_NOT_CONNECTED when not connected. A local
    // file that cannot be written gives FtpClient::ERROR_ACCESS_DENIED (5).
    bool PutFile(const char* localPath, const char* remoteName, uint32_t& error);
    bool GetFile(const char* localPath, const char* remoteName, uint32_t& error);
    // Removes the firmware files of an earlier update from the device's current folder; true when
    // no delete failed (also when not connected or the folder is empty).
    bool DeleteOldFiles(bool includeControlFiles);
    // See FtpClient::SetCancel; kept for every later request of the session.
    void SetCancel(const std::atomic<bool>* cancel) { m_client.SetCancel(cancel); }
    // See FtpClient::SetWatch; kept for every later request of the session.
    void SetWatch(std::function<bool(uint64_t moved)> watch) { m_client.SetWatch(std::move(watch)); }
    void Quit();
    void Close();

    bool IsConnected() const { return m_client.IsConnected(); }
    int GetOsType() const { return m_osType; }
    // Whether DeleteOldFiles removes a file of this name on a device of this type.
    static bool IsOldFile(const std::string& name, int osType, bool includeControlFiles);

private:
    int m_osType = 0;
    FtpClient m_client;
};
