#pragma once
#include <string>

#include "comm/net/FtpCredentials.h"
#include "platform/posix/Mutex.h"

// The file-transfer login kept in a file of its own in a folder given at construction (the data
// folder), readable only by the user. The file is written only when the operator sets a value;
// until then every value is empty.
class FtpCredentialsFile : public FtpCredentials {
public:
    static constexpr const char* FILE_NAME = "FtpLogin.ini";
    static constexpr const char* SECTION = "[FtpLogin]";
    static constexpr const char* KEY_USER = "FtpUser";
    static constexpr const char* KEY_PASSWORD = "FtpPassword";
    static constexpr const char* KEY_PASSWORD_OS_TYPE_2 = "FtpPasswordOsType2";

    explicit FtpCredentialsFile(const std::string& folder);
    ~FtpCredentialsFile() override;

    std::string GetUserName() override;
    std::string GetPassword(int osType) override;
    bool HasPassword(int osType) override;
    bool SetUserName(const std::string& name) override;
    bool SetPassword(int osType, const std::string& password) override;

    const std::string& Path() const { return m_path; }

private:
    void Load();
    bool Store();

    const std::string m_path;
    Mutex m_mutex;
    std::string m_user;             // guarded by m_mutex
    std::string m_password;         // guarded by m_mutex
    std::string m_passwordOsType2;  // guarded by m_mutex
};
