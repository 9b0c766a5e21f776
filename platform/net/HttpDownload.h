#pragma once
#include <cstddef>
#include <string>

// One file fetched over HTTP or HTTPS on libcurl. Only those two schemes are followed (also on
// redirects), the size is bounded, and the file is written beside the target and renamed over it
// once whole, so a failed download leaves an earlier file as it was. Blocks the calling thread for
// at most the time-outs below.
class HttpDownload {
public:
    static constexpr size_t MAX_SIZE = 4 << 20;
    static constexpr long CONNECT_TIMEOUT_MS = 10000;
    static constexpr long TOTAL_TIMEOUT_MS = 60000;

    // False (with a system-log line) when the address is not http or https, the server answers
    // with an error, the file is larger than MAX_SIZE or it cannot be written.
    static bool ToFile(const std::string& url, const std::string& path);

    // HTTPS only (redirects too), the server's certificate checked against the system's
    // authorities or, when `caFile` is not empty, against that file alone; up to `maxSize` bytes.
    static bool ToFileSecure(const std::string& url, const std::string& path, const std::string& caFile,
                             size_t maxSize);

private:
    static bool Fetch(const std::string& url, const std::string& path, bool secure, const std::string& caFile,
                      size_t maxSize);
};
