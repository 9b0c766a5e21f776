#pragma once
#include <string>

// The login of the devices' file-transfer service: one user name and two passwords, one for
// devices of operating-system type 2 and one for all others. There is no built-in password: an
// unset password is empty. Passwords are never logged nor shown in clear. Implementations are
// read from any thread (a sync task's upload) and written from the UI thread.
class FtpCredentials {
public:
    static constexpr int OS_TYPE_2 = 2;
    static constexpr size_t MAX_LENGTH = 255;

    virtual ~FtpCredentials() = default;

    virtual std::string GetUserName() = 0;
    virtual std::string GetPassword(int osType) = 0;
    virtual bool HasPassword(int osType) = 0;
    // False when the value holds CR, LF or NUL, is longer than MAX_LENGTH, or cannot be stored.
    virtual bool SetUserName(const std::string& name) = 0;
    virtual bool SetPassword(int osType, const std::string& password) = 0;

    // The login the program's sessions use; the root installs it at start-up. Null removes it;
    // the caller keeps ownership.
    static void Install(FtpCredentials* credentials);
    static FtpCredentials* Installed();

    // A value that can be stored and sent in one command line.
    static bool IsValidValue(const std::string& value);
};
