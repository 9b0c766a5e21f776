#pragma once
// A server program for the network tests on a free loopback port, its output in a log file. A
// start is tried up to five times: another program may take the port between choice and start.
#include "tests/support/TestProcess.h"
#include "tests/support/WaitFor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

class LoopbackServer {
public:
    // `arguments` gives the command line for a port; `serves` tells when the server has started,
    // which it must within `startMs`.
    bool Start(const std::function<std::vector<std::string>(const std::string& port)>& arguments,
               const std::function<bool()>& serves, const std::string& logPath, int startMs = 5000)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_port = FreePort();
            if (m_port > 0 && m_process.StartLogged(arguments(std::to_string(m_port)), logPath)) {
                // A server that ends at once could not take the port: the next attempt picks another.
                bool up = false;
                WaitFor([&] { return m_process.HasEnded() || (up = serves()); }, startMs);
                if (up) {
                    m_running = true;
                    return true;
                }
                m_process.Stop();
            }
        }
        return false;
    }
    void Stop()
    {
        m_process.Stop();
        m_running = false;
    }
    bool Running() const { return m_running; }
    int Port() const { return m_port; }

private:
    static int FreePort()
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = -1;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }

    TestProcess m_process;
    int m_port = 0;
    bool m_running = false;
};
