/*
 * Downloads one address into a file. ToFile and ToFileSecure check the scheme and then share
 * Fetch, which streams the body through WriteBody into path + ".part" and renames it when the
 * transfer and the closing have both succeeded. A Sink carries the open file, the byte count and
 * the limit from Fetch to the callback, and brings back whether the limit was hit.
 */
#include "platform/net/HttpDownload.h"

#include "platform/posix/SysLog.h"

#include <cstdio>
#include <strings.h>
#include <unistd.h>

#include <curl/curl.h>

namespace {

struct Sink {
    FILE* file = nullptr;
    size_t written = 0;
    size_t maxSize = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    Sink* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // With a limit of 4194304 and 4194000 bytes written, a piece of 304 still fits and one of 305
    // ends the transfer. The piece is refused whole, before anything of it is written.
    if (sink->written + bytes > sink->maxSize) {
        sink->tooLarge = true;
        return 0;   // ends the transfer
    }
    // A short write is returned as it is; libcurl takes the mismatch as an error and stops.
    const size_t done = std::fwrite(data, 1, bytes, sink->file);
    sink->written += done;
    return done;
}

bool IsHttpAddress(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

}  // namespace

bool HttpDownload::ToFile(const std::string& url, const std::string& path)
{
    // A space or line break does not belong in a URL and could otherwise end up in the request
    // line.
    if (!IsHttpAddress(url) || url.find_first_of("\r\n ") != std::string::npos) {
        SysLog::Write("ERROR: HttpDownload::ToFile(): not an http or https address");
        return false;
    }
    return Fetch(url, path, false, std::string(), MAX_SIZE);
}

bool HttpDownload::ToFileSecure(const std::string& url, const std::string& path, const std::string& caFile,
                                size_t maxSize)
{
    if (strncasecmp(url.c_str(), "https://", 8) != 0 || url.find_first_of("\r\n ") != std::string::npos) {
        SysLog::Write("ERROR: HttpDownload::ToFileSecure(): not an https address");
        return false;
    }
    return Fetch(url, path, true, caFile, maxSize);
}

bool HttpDownload::Fetch(const std::string& url, const std::string& path, bool secure, const std::string& caFile,
                         size_t maxSize)
{
    const std::string part = path + ".part";
    Sink sink;
    sink.maxSize = maxSize;
    sink.file = std::fopen(part.c_str(), "wb");
    if (!sink.file) {
        SysLog::Write("ERROR: HttpDownload::ToFile(): cannot write %s", part.c_str());
        return false;
    }
    CURL* curl = curl_easy_init();
    // Stands if no handle could be created, so the common failure path below removes the temporary
    // file.
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
    if (curl) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
        // Redirects have their own protocol list; without it a secure download could be sent on to
        // plain http.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (secure && !caFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Turns a status of 400 or above into an error, so a server's error page is not saved as
        // the file.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
        // Refuses a file whose announced size is too big; WriteBody applies the same limit to the
        // bytes that arrive, for servers that announce none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxSize));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        code = curl_easy_perform(curl);
        // The status must be read before the cleanup frees the handle; it stays 0 if no response
        // came.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
    }
    // Closing flushes buffered data, so its result counts as much as the transfer's.
    const bool closed = std::fclose(sink.file) == 0;
    if (code != CURLE_OK || !closed) {
        SysLog::Write("ERROR: HttpDownload::ToFile(): %s (HTTP %ld%s)", curl_easy_strerror(code), status,
                      sink.tooLarge ? ", too large" : "");
        unlink(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        SysLog::Write("ERROR: HttpDownload::ToFile(): cannot replace %s", path.c_str());
        unlink(part.c_str());
        return false;
    }
    return true;
}
