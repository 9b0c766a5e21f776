#pragma once
#include <string>

// Whether a web address answers: one HEAD request over http or https with a short time-out.
// Blocks for up to the time-out; any thread.
class UrlCheck {
public:
    UrlCheck() = delete;

    static constexpr long DEFAULT_TIMEOUT_MS = 3000;

    // True when the server answered with any status below 500; false for other schemes.
    static bool IsReachable(const std::string& url, long timeoutMs = DEFAULT_TIMEOUT_MS);
};
