#pragma once
#include <atomic>
#include <string>
#include <thread>

// The web-reachability check of the network page, run on a thread of its own so that the UI thread
// never waits for the network. Start and State on the UI thread; the destructor joins the thread.
class WebCheck {
public:
    enum State : int { IDLE, CHECKING, REACHABLE, UNREACHABLE };

    explicit WebCheck(long timeoutMs);
    ~WebCheck();
    WebCheck(const WebCheck&) = delete;
    WebCheck& operator=(const WebCheck&) = delete;

    // Starts a check of `url`; nothing while one is still running.
    void Start(const std::string& url);
    State GetState() const { return m_state.load(); }

private:
    long m_timeoutMs;
    std::thread m_thread;
    std::atomic<State> m_state{IDLE};   // written by the check thread, read by the UI thread
};
