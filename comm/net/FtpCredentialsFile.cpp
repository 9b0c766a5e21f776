/*
 * Keeps the login in memory and mirrors it to a small key=value file. The constructor loads the
 * file once; after that the getters answer from memory under m_mutex. A setter checks the value,
 * changes the member and stores all three values, and puts the old value back if the write fails.
 * Store takes no lock itself, so its callers must hold m_mutex.
 */
#include "comm/net/FtpCredentialsFile.h"

#include <algorithm>
#include <cstring>

#include "platform/net/CredentialFile.h"

namespace {

std::string JoinPath(const std::string& folder, const char* name)
{
    // An empty folder gives the bare file name, without a leading slash that would point to the
    // root.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void Wipe(std::string& s)
{
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

}  // namespace

FtpCredentialsFile::FtpCredentialsFile(const std::string& folder) : m_path(JoinPath(folder, FILE_NAME))
{
    Load();
}

FtpCredentialsFile::~FtpCredentialsFile()
{
    Wipe(m_password);
    Wipe(m_passwordOsType2);
}

void FtpCredentialsFile::Load()
{
    std::string text;
    // When the file can't be read, the members keep their empty defaults.
    if (!CredentialFile::Read(m_path, text))
        return;
    Mutex::Key key(m_mutex);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Accepts lines ending in LF or CRLF, and a last line with no ending.
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        const std::string line(text, start, stop - start);
        start = end + 1;
        // Splits at the first '=', so a value may hold more of them: FtpUser=a=b gives a=b.
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '[' || line[0] == ';' || eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        // A bad value drops only its own line; the others still load.
        if (!IsValidValue(value))
            continue;
        if (name == KEY_USER)
            m_user = value;
        else if (name == KEY_PASSWORD)
            m_password = value;
        else if (name == KEY_PASSWORD_OS_TYPE_2)
            m_passwordOsType2 = value;
    }
    Wipe(text);
}

bool FtpCredentialsFile::Store()
{
    // No value can break the line layout, since Load and the setters admit only those that pass
    // IsValidValue.
    std::string text = std::string(SECTION) + "\r\n" + KEY_USER + "=" + m_user + "\r\n" + KEY_PASSWORD + "=" +
                       m_password + "\r\n" + KEY_PASSWORD_OS_TYPE_2 + "=" + m_passwordOsType2 + "\r\n";
    const bool ok = CredentialFile::Write(m_path, text);
    Wipe(text);
    return ok;
}

std::string FtpCredentialsFile::GetUserName()
{
    Mutex::Key key(m_mutex);
    return m_user;
}

std::string FtpCredentialsFile::GetPassword(int osType)
{
    Mutex::Key key(m_mutex);
    return osType == OS_TYPE_2 ? m_passwordOsType2 : m_password;
}

bool FtpCredentialsFile::HasPassword(int osType)
{
    Mutex::Key key(m_mutex);
    return !(osType == OS_TYPE_2 ? m_passwordOsType2 : m_password).empty();
}

bool FtpCredentialsFile::SetUserName(const std::string& name)
{
    if (!IsValidValue(name))
        return false;
    Mutex::Key key(m_mutex);
    std::string old = m_user;
    m_user = name;
    if (Store())
        return true;
    m_user = old;
    return false;
}

bool FtpCredentialsFile::SetPassword(int osType, const std::string& password)
{
    if (!IsValidValue(password))
        return false;
    Mutex::Key key(m_mutex);
    // A reference, so both the change and the rollback below reach the member chosen by osType.
    std::string& slot = osType == OS_TYPE_2 ? m_passwordOsType2 : m_password;
    std::string old = slot;
    slot = password;
    const bool ok = Store();
    if (!ok)
        slot = old;
    Wipe(old);
    return ok;
}
