/*
 * Holds the one process-wide login pointer as an atomic, so threads can read it while another
 * installs or removes it.
 */
#include "comm/net/FtpCredentials.h"

#include <atomic>

namespace {
std::atomic<FtpCredentials*> g_credentials{nullptr};
}

void FtpCredentials::Install(FtpCredentials* credentials)
{
    g_credentials.store(credentials);
}

FtpCredentials* FtpCredentials::Installed()
{
    return g_credentials.load();
}

bool FtpCredentials::IsValidValue(const std::string& value)
{
    // The explicit length 3 keeps the NUL in the searched set.
    return value.size() <= MAX_LENGTH && value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}
