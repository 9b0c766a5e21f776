/*
 * Runs one file-transfer session over an FtpClient, with the login taken from the installed
 * FtpCredentials. Connect must succeed before files can be put or fetched, and it records the
 * device type that DeleteOldFiles later uses to choose files. Removal lists the names first, then
 * filters them through IsOldFile and deletes the matches one by one.
 */
#include "comm/net/FtpSession.h"

#include <algorithm>
#include <strings.h>
#include <vector>

#include "comm/net/FtpCredentials.h"
#include "comm/net/NetPorts.h"
#include "platform/posix/SysLog.h"

FtpSession::~FtpSession()
{
    Close();
}

bool FtpSession::Connect(const char* address, int osType)
{
    // Must come before m_osType changes, since Close decides by the type of the earlier session.
    Close();
    m_osType = osType;
    FtpCredentials* credentials = FtpCredentials::Installed();
    const std::string user = credentials ? credentials->GetUserName() : std::string();
    // Null credentials also end here, because user is then empty; the call below relies on that.
    if (user.empty()) {
        SysLog::Write("ERROR: FtpSession::Connect(): No file-transfer user name set");
        return false;
    }
    std::string password = credentials->GetPassword(osType);
    uint32_t error = 0;
    const bool ok = m_client.Connect(address ? address : "", NetPorts::FileTransfer(), user, password, error);
    std::fill(password.begin(), password.end(), '\0');
    if (!ok)
        SysLog::Write("ERROR: FtpSession::Connect(): Unable to connect to %s (error %u)", address ? address : "", error);
    return ok;
}

bool FtpSession::PutFile(const char* localPath, const char* remoteName, uint32_t& error)
{
    // Set in advance so that the early return reports it.
    error = FtpClient::ERROR_NOT_CONNECTED;
    if (!m_client.IsConnected())
        return false;
    return m_client.Put(localPath ? localPath : "", remoteName ? remoteName : "", error);
}

bool FtpSession::GetFile(const char* localPath, const char* remoteName, uint32_t& error)
{
    error = FtpClient::ERROR_NOT_CONNECTED;
    if (!m_client.IsConnected())
        return false;
    return m_client.Get(localPath ? localPath : "", remoteName ? remoteName : "", error);
}

bool FtpSession::IsOldFile(const std::string& name, int osType, bool includeControlFiles)
{
    if (name.size() < 4)
        return false;
    // The last four characters are compared without regard to case: MAIN.BIN gives .BIN, which
    // matches .bin. For a name under four characters this pointer would lie before the string,
    // hence the check above.
    const char* ext = name.c_str() + name.size() - 4;
    // For this type includeControlFiles has no effect.
    if (osType == OS_TYPE_2)
        return strcasecmp(ext, ".hva") == 0 || strcasecmp(ext, ".ldr") == 0;
    for (const char* old : { ".cnd", ".eth", ".arm", ".bin" })
        if (strcasecmp(ext, old) == 0)
            return true;
    return includeControlFiles && strcasecmp(ext, ".ctl") == 0;
}

bool FtpSession::DeleteOldFiles(bool includeControlFiles)
{
    if (!m_client.IsConnected())
        return true;
    std::vector<std::string> names;
    uint32_t error = 0;
    if (!m_client.ListNames(names, error)) {
        SysLog::Write("ERROR: FtpSession::DeleteOldFiles(): Could not list the device's files (error %u)", error);
        return false;
    }
    bool ok = true;
    for (const std::string& name : names) {
        if (!IsOldFile(name, m_osType, includeControlFiles))
            continue;
        if (!m_client.Delete(name, error)) {
            SysLog::Write("ERROR: FtpSession::DeleteOldFiles(): Could not delete %s (error %u)", name.c_str(), error);
            // A failed delete is remembered for the result but doesn't stop the remaining ones.
            ok = false;
        }
    }
    return ok;
}

void FtpSession::Quit()
{
    m_client.Close();   // QUIT, then the connection closes
}

void FtpSession::Close()
{
    if (m_osType == OS_TYPE_2)
        Quit();
    m_client.Close();
}
