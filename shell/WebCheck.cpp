/*
 * Runs one reachability check at a time on a worker thread, which reports its result through the
 * atomic state.
 */
#include "shell/WebCheck.h"

#include "platform/net/UrlCheck.h"

WebCheck::WebCheck(long timeoutMs) : m_timeoutMs(timeoutMs) {}

WebCheck::~WebCheck()
{
    if (m_thread.joinable())
        m_thread.join();
}

void WebCheck::Start(const std::string& url)
{
    if (m_state.load() == CHECKING)
        return;
    if (m_thread.joinable())
        m_thread.join();   // it has ended: the state is no longer CHECKING
    // Set before the thread starts, or it could overwrite a quick result.
    m_state.store(CHECKING);
    m_thread = std::thread([this, url] {
        m_state.store(UrlCheck::IsReachable(url, m_timeoutMs) ? REACHABLE : UNREACHABLE);
    });
}
