#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef void CURL;
typedef void CURLM;

// One FTP session on libcurl: a control connection kept from Connect to Close, a passive data
// connection per transfer (EPSV, else PASV), binary type for files. Remote names are sent as they
// are given, never split into folders; names holding CR, LF or NUL are refused. One thread at a
// time; blocks the calling thread for at most the time-outs below per step.
class FtpClient {
public:
    // Error numbers follow those of the Windows internet client, which callers compare with and
    // which log lines of other installations show.
    enum : uint32_t {
        ERROR_NONE = 0,
        ERROR_FILE_NOT_FOUND = 2,           // the local file to send cannot be read
        ERROR_ACCESS_DENIED = 5,            // the local file to receive cannot be written
        ERROR_NOT_CONNECTED = 6,
        ERROR_NO_MEMORY = 8,
        ERROR_READ_FAULT = 30,              // reading the local file failed during the transfer
        ERROR_TIMEOUT = 12002,
        ERROR_SERVER_REFUSED = 12003,       // the server answered a command with an error
        ERROR_INVALID_NAME = 12005,         // an address or a remote name that cannot be sent
        ERROR_NAME_NOT_RESOLVED = 12007,
        ERROR_LOGIN_FAILED = 12014,
        ERROR_CANNOT_CONNECT = 12029,
        ERROR_CONNECTION_ABORTED = 12030,
    };

    static constexpr long CONNECT_TIMEOUT_MS = 10000;
    static constexpr long RESPONSE_TIMEOUT_S = 30;
    static constexpr long STALL_TIMEOUT_S = 30;            // a transfer moving nothing for this long ends
    static constexpr size_t MAX_LISTING = 1 << 20;         // bytes of a name listing
    static constexpr int POLL_MS = 20;                     // longest wait between steps of a request

    FtpClient() = default;
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects to host:port and logs in. The password is handed to libcurl only.
    bool Connect(const std::string& host, int port, const std::string& user, const std::string& password,
                 uint32_t& error);
    bool IsConnected() const { return m_curl != nullptr; }

    bool Put(const std::string& localPath, const std::string& remoteName, uint32_t& error);
    // Receives into a temporary file beside localPath, renamed over it once whole.
    bool Get(const std::string& localPath, const std::string& remoteName, uint32_t& error);
    // The names of the server's current folder (NLST).
    bool ListNames(std::vector<std::string>& names, uint32_t& error);
    bool Delete(const std::string& remoteName, uint32_t& error);

    // A flag another thread may set to end the running request at its next step (within POLL_MS);
    // the request then fails with ERROR_CONNECTION_ABORTED. Null: none.
    void SetCancel(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    // Called while a request runs (as data moves, and about once a second while it waits for a
    // reply) with the bytes it has moved so far, either way; answering false ends the request,
    // which fails with ERROR_TIMEOUT. Empty: none. Kept for every later request.
    void SetWatch(std::function<bool(uint64_t moved)> watch) { m_watch = std::move(watch); }

    // Ends the session: QUIT on the control connection, then every connection closed.
    void Close();

    // A name that can go into one command line.
    static bool IsSendableName(const std::string& name);

private:
    bool Prepare(const std::string& remoteName, uint32_t& error);
    bool Perform(const char* method, const std::string& what, uint32_t& error);
    // libcurl's progress callback while a watch is set: false from the watch stops the request.
    static int Watched(void* user, int64_t totalReceive, int64_t received, int64_t totalSend, int64_t sent);

    CURLM* m_multi = nullptr;   // holds the open connections between requests
    CURL* m_curl = nullptr;
    std::string m_host;
    int m_port = 0;
    std::string m_user;
    std::string m_password;   // held for reconnects inside libcurl; never logged
    char m_errorText[256] = {};
    const std::atomic<bool>* m_cancel = nullptr;
    std::function<bool(uint64_t)> m_watch;
    bool m_watchStopped = false;   // the watch ended the running request
};
