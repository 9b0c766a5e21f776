/*
 * Runs FTP requests over libcurl and blocks the caller until they end. Connect creates the two
 * handles and logs in. After that a request lets Prepare reset the easy handle to the common
 * options, adds its own and hands over to Perform, which drives the transfer and turns the outcome
 * into an error number. The multi handle keeps the control connection, so later requests can reuse
 * the login. Data passes through the callbacks below, whose return values tell libcurl to go on or
 * stop. Since Prepare wipes earlier options, a request's own must be set after it.
 */
#include "platform/net/FtpClient.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include <curl/curl.h>

#include "platform/posix/SysLog.h"

namespace {

// curl_global_init must be done before the handles are created; call_once makes threads that
// connect at the same time wait for the one doing it.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Codes without a case, such as a refused QUOTE command or a missing remote file, count as the
// server's refusal. CURLE_WRITE_ERROR means that a write callback took fewer bytes than it was
// given, hence the local access error.
uint32_t MapError(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return FtpClient::ERROR_NONE;
    case CURLE_OUT_OF_MEMORY: return FtpClient::ERROR_NO_MEMORY;
    case CURLE_URL_MALFORMAT: return FtpClient::ERROR_INVALID_NAME;
    case CURLE_COULDNT_RESOLVE_HOST: return FtpClient::ERROR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return FtpClient::ERROR_CANNOT_CONNECT;
    case CURLE_LOGIN_DENIED: return FtpClient::ERROR_LOGIN_FAILED;
    case CURLE_OPERATION_TIMEDOUT: return FtpClient::ERROR_TIMEOUT;
    case CURLE_WRITE_ERROR: return FtpClient::ERROR_ACCESS_DENIED;
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return FtpClient::ERROR_READ_FAULT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED: return FtpClient::ERROR_CONNECTION_ABORTED;
    default: return FtpClient::ERROR_SERVER_REFUSED;
    }
}

// Host names and IPv4 addresses only: the address must not be able to add a user, a port or a path.
bool IsValidHost(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Returning 0 tells libcurl that the file has ended, so a read error must be told apart and
// answered with the abort code; otherwise a truncated upload could look complete. MapError turns
// that abort into ERROR_READ_FAULT.
size_t ReadFromFile(char* buffer, size_t size, size_t count, void* user)
{
    FILE* f = static_cast<FILE*>(user);
    const size_t n = fread(buffer, 1, size * count, f);
    if (n == 0 && ferror(f))
        return CURL_READFUNC_ABORT;
    return n;
}

// A short count, for example on a full disk, makes libcurl end the transfer with
// CURLE_WRITE_ERROR.
size_t WriteToFile(char* data, size_t size, size_t count, void* user)
{
    return fwrite(data, 1, size * count, static_cast<FILE*>(user));
}

// Collects a name listing in memory; the flag lets ListNames tell an oversized listing from other
// failures.
struct Listing {
    std::string text;
    bool overflow = false;
};

size_t WriteToListing(char* data, size_t size, size_t count, void* user)
{
    Listing* listing = static_cast<Listing*>(user);
    const size_t n = size * count;
    // The check comes before the append, so the text never grows past MAX_LISTING: 1048576 bytes
    // fit, and a piece that would go beyond is dropped whole. Returning 0 then stops the transfer.
    if (listing->text.size() + n > FtpClient::MAX_LISTING) {
        listing->overflow = true;
        return 0;
    }
    listing->text.append(data, n);
    return n;
}

// Claims all bytes as taken. Without a write callback libcurl would print received data to
// standard output.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

}  // namespace

FtpClient::~FtpClient()
{
    Close();
}

bool FtpClient::IsSendableName(const std::string& name)
{
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the
    // string would end before it. A CR or LF inside a name would end the command line early and
    // start another command.
    return !name.empty() && name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool FtpClient::Connect(const std::string& host, int port, const std::string& user, const std::string& password,
                        uint32_t& error)
{
    // A second Connect drops the earlier session first, even if the new arguments then turn out to
    // be invalid.
    Close();
    error = ERROR_NONE;
    // The password is searched directly rather than through IsSendableName because it may be
    // empty, while the user name may not.
    if (!IsValidHost(host) || port <= 0 || port > 65535 || !IsSendableName(user) ||
        password.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        SysLog::Write("ERROR: FtpClient::Connect(): Invalid address or login");
        error = ERROR_INVALID_NAME;
        return false;
    }
    GlobalInit();
    m_multi = curl_multi_init();
    m_curl = curl_easy_init();
    if (!m_multi || !m_curl) {
        Close();
        error = ERROR_NO_MEMORY;
        return false;
    }
    m_host = host;
    m_port = port;
    m_user = user;
    m_password = password;
    // Logging in is a request for the login folder without its listing.
    if (!Prepare("", error))
        return false;
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, Discard);
    // On failure the handles are released, so IsConnected answers false and later requests report
    // ERROR_NOT_CONNECTED.
    if (!Perform("Connect", host, error)) {
        Close();
        return false;
    }
    return true;
}

// Sets what all requests share and leaves the transfer's direction and callbacks to the caller. An
// empty name gives a URL ending in "/", which stands for the login folder.
bool FtpClient::Prepare(const std::string& remoteName, uint32_t& error)
{
    curl_easy_reset(m_curl);   // options only: the open connection stays
    std::string url = "ftp://" + m_host + ":" + std::to_string(m_port) + "/";
    if (!remoteName.empty()) {
        // Escaping also covers the slash: "a/b" becomes "a%2Fb", so libcurl does not split the
        // name into folders. The returned text belongs to libcurl and goes back through curl_free.
        char* escaped = curl_easy_escape(m_curl, remoteName.data(), int(remoteName.size()));
        if (!escaped) {
            error = ERROR_NO_MEMORY;
            return false;
        }
        url += escaped;
        curl_free(escaped);
    }
    // libcurl copies string options, so the local URL may go out of scope when this method
    // returns.
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_PROXY, "");   // direct, whatever the environment says
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.c_str());
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, RESPONSE_TIMEOUT_S);
    // Together with the next option: less than 1 byte per second for 30 seconds ends the transfer
    // as timed out.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, STALL_TIMEOUT_S);
    curl_easy_setopt(m_curl, CURLOPT_FTP_USE_EPSV, 1L);   // passive: EPSV, else PASV
    // The name goes into the transfer command as one path, with no change of folder before it, so
    // the session stays in the login folder.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);   // TYPE I
    // Cleared so that Perform cannot log the text of an earlier failure. The buffer is a member
    // because libcurl keeps the pointer between calls.
    m_errorText[0] = 0;
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorText);
    if (m_watch) {
        // libcurl calls it while data moves and, about once a second, while it waits for a reply
        // (also the blocking wait for the reply that ends a transfer).
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, Watched);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    }
    return true;
}

// libcurl calls Watched through a pointer type that uses curl_off_t, while the header declares it
// with int64_t; a platform where the two differ must not build.
static_assert(std::is_same_v<curl_off_t, int64_t>, "the progress callback's byte counts");

int FtpClient::Watched(void* user, int64_t, int64_t received, int64_t, int64_t sent)
{
    auto* client = static_cast<FtpClient*>(user);
    // Adds both directions, so an upload that has sent 5000 bytes and received none reports 5000.
    // Negative counts are taken as 0 before the conversion to unsigned, where they would become
    // huge.
    const uint64_t moved = static_cast<uint64_t>(std::max<int64_t>(received, 0)) + static_cast<uint64_t>(std::max<int64_t>(sent, 0));
    if (client->m_watch && !client->m_watch(moved))
        client->m_watchStopped = true;
    // A nonzero answer makes libcurl abort. The flag stays set until the next Perform, which uses
    // it to tell this stop from other aborts.
    return client->m_watchStopped ? 1 : 0;
}

// Adds the easy handle to the multi handle, steps it until nothing is running, then picks the
// result. Cancellation is judged first, then the watch, then libcurl's code. If the handle cannot
// be added, the initial code stands and the request fails with ERROR_NO_MEMORY.
bool FtpClient::Perform(const char* method, const std::string& what, uint32_t& error)
{
    // Driven here rather than by curl_easy_perform, whose waits can miss a ready data connection
    // and sleep a full second before each transfer.
    CURLcode code = CURLE_OUT_OF_MEMORY;
    bool cancelled = false;
    m_watchStopped = false;
    if (curl_multi_add_handle(m_multi, m_curl) == CURLM_OK) {
        int running = 1;
        while (curl_multi_perform(m_multi, &running) == CURLM_OK && running > 0) {
            // Looked at after a step that left the request running, so a request that has just
            // finished keeps its real result even if the flag is set by then.
            if (m_cancel && m_cancel->load()) {
                cancelled = true;
                break;
            }
            // Returns early when a socket is ready; POLL_MS bounds how long a cancel can go
            // unnoticed here.
            curl_multi_poll(m_multi, nullptr, 0, POLL_MS, nullptr);
        }
        int left = 0;
        // Stands if the loop broke off without a completion message, and is mapped to
        // ERROR_CONNECTION_ABORTED.
        code = CURLE_RECV_ERROR;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
                code = message->data.result;
        // Must follow the reading of messages, which do not survive the removal. The handle has to
        // be out before the next request adds it again; a reusable connection stays with the multi
        // handle.
        curl_multi_remove_handle(m_multi, m_curl);
    }
    if (cancelled) {
        error = ERROR_CONNECTION_ABORTED;
        SysLog::Write("ERROR: FtpClient::%s(): %s: cancelled", method, what.c_str());
        return false;
    }
    // Checked before MapError, which would report the watch's abort as ERROR_READ_FAULT.
    if (m_watchStopped) {
        error = ERROR_TIMEOUT;
        SysLog::Write("ERROR: FtpClient::%s(): %s: no progress", method, what.c_str());
        return false;
    }
    error = MapError(code);
    if (code == CURLE_OK)
        return true;
    long reply = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &reply);
    SysLog::Write("ERROR: FtpClient::%s(): %s: %s (curl %d, reply %ld)", method, what.c_str(),
                  m_errorText[0] ? m_errorText : curl_easy_strerror(code), int(code), reply);
    return false;
}

bool FtpClient::Put(const std::string& localPath, const std::string& remoteName, uint32_t& error)
{
    if (!m_curl) {
        error = ERROR_NOT_CONNECTED;
        return false;
    }
    if (!IsSendableName(remoteName)) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    FILE* f = fopen(localPath.c_str(), "rbe");
    struct stat st {};
    // The open file is examined, not the path, so the size sent below belongs to the file being
    // read. Folders and devices are refused.
    if (!f || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        SysLog::Write("ERROR: FtpClient::Put(): Could not open %s", localPath.c_str());
        if (f)
            fclose(f);
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    bool ok = Prepare(remoteName, error);
    if (ok) {
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, ReadFromFile);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, f);
        // Announces the size as it was at opening.
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(st.st_size));
        ok = Perform("Put", remoteName, error);
    }
    // Closed after Perform, because the read callback uses the file during the transfer.
    fclose(f);
    return ok;
}

bool FtpClient::Get(const std::string& localPath, const std::string& remoteName, uint32_t& error)
{
    if (!m_curl) {
        error = ERROR_NOT_CONNECTED;
        return false;
    }
    if (!IsSendableName(remoteName) || localPath.empty()) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    // Created with the default permissions of new files.
    const std::string temp = localPath + ".part";
    // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link, rather than write
    // to its target.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        // When fdopen fails it leaves the descriptor open, so it is closed here.
        if (fd >= 0)
            close(fd);
        SysLog::Write("ERROR: FtpClient::Get(): Could not create %s (%s)", temp.c_str(), strerror(errno));
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    bool ok = Prepare(remoteName, error);
    if (ok) {
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, f);
        ok = Perform("Get", remoteName, error);
    }
    // Buffered bytes may reach the disk only now, so a full disk can first show here. Testing ok
    // last closes the file in either case and keeps an earlier error number.
    if (fclose(f) != 0 && ok) {
        ok = false;
        error = ERROR_ACCESS_DENIED;
    }
    if (ok && rename(temp.c_str(), localPath.c_str()) != 0) {
        SysLog::Write("ERROR: FtpClient::Get(): Could not write %s (%s)", localPath.c_str(), strerror(errno));
        ok = false;
        error = ERROR_ACCESS_DENIED;
    }
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool FtpClient::ListNames(std::vector<std::string>& names, uint32_t& error)
{
    names.clear();
    if (!m_curl) {
        error = ERROR_NOT_CONNECTED;
        return false;
    }
    if (!Prepare("", error))
        return false;
    Listing listing;
    curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, WriteToListing);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &listing);
    if (!Perform("ListNames", "", error)) {
        // Stopping the callback surfaces as a write error, which MapError reports as
        // ERROR_ACCESS_DENIED; no local file is involved, so the number is replaced.
        if (listing.overflow)
            error = ERROR_SERVER_REFUSED;
        return false;
    }
    size_t start = 0;
    // Splits at LF, drops a CR before it and skips empty lines. For "a.txt\r\nb.txt" the first LF
    // is at 6 and the CR moves stop to 5, giving "a.txt"; start becomes 7, no further LF is found,
    // and the rest gives "b.txt".
    while (start < listing.text.size()) {
        size_t end = listing.text.find('\n', start);
        if (end == std::string::npos)
            end = listing.text.size();
        size_t stop = end;
        if (stop > start && listing.text[stop - 1] == '\r')
            --stop;
        if (stop > start)
            names.emplace_back(listing.text, start, stop - start);
        start = end + 1;
    }
    return true;
}

bool FtpClient::Delete(const std::string& remoteName, uint32_t& error)
{
    if (!m_curl) {
        error = ERROR_NOT_CONNECTED;
        return false;
    }
    if (!IsSendableName(remoteName)) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    // The URL names the login folder and NOBODY suppresses its listing, so the DELE command is the
    // request's real work. It carries the name unescaped, as it is not part of the URL.
    if (!Prepare("", error))
        return false;
    const std::string command = "DELE " + remoteName;
    curl_slist* quote = curl_slist_append(nullptr, command.c_str());
    if (!quote) {
        error = ERROR_NO_MEMORY;
        return false;
    }
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, quote);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, Discard);
    const bool ok = Perform("Delete", remoteName, error);
    // libcurl keeps the pointer to the list without copying it, so the option is cleared before
    // the list is freed.
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    return ok;
}

// May be called repeatedly and after a half-finished Connect, since null handles are skipped.
// Perform has already taken the easy handle out of the multi handle. The cancel flag and the watch
// stay set for a later session.
void FtpClient::Close()
{
    if (m_multi)
        curl_multi_cleanup(m_multi);   // sends QUIT on the open control connection
    if (m_curl)
        curl_easy_cleanup(m_curl);
    m_multi = nullptr;
    m_curl = nullptr;
    // clear alone would just reset the length, so the characters are overwritten first.
    std::fill(m_password.begin(), m_password.end(), '\0');
    m_password.clear();
    m_user.clear();
    m_host.clear();
    m_port = 0;
}
