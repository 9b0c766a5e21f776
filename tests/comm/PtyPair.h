#pragma once
// A pseudo-terminal pair standing in for a serial line: the program opens the slave's path through
// the COM-number mapping, the test (or a simulator) talks on the master.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "tests/support/WaitFor.h"

class PtyPair {
public:
    PtyPair()
    {
        char name[128] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        m_path = name;
        termios tio{};
        tcgetattr(m_master, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair()
    {
        CloseMaster();
        CloseSlave();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsValid() const { return m_master >= 0 && !m_path.empty(); }
    const std::string& SlavePath() const { return m_path; }
    int Master() const { return m_master; }

    // The test keeps its own slave descriptor only until the program has opened the line (a pty
    // whose slave was never open reads back as hung up).
    void CloseSlave()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        m_slave = -1;
    }
    void CloseMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    bool Send(const std::vector<uint8_t>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno != EAGAIN)
                return false;
            if (n > 0)
                done += static_cast<size_t>(n);
        }
        m_unsettled += bytes.size();
        return true;
    }

    // Reads until `count` bytes came or `ms` of real time passed.
    std::vector<uint8_t> Receive(size_t count, int ms = 2000)
    {
        std::vector<uint8_t> out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            uint8_t buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }

    // Waits until every byte sent since the last Settle can be read on the slave side: the
    // pseudo-terminal hands bytes over on a kernel worker, not during the write. Nobody may read
    // the slave meanwhile.
    bool Settle(int ms = 2000)
    {
        const bool own = m_slave < 0;
        const int fd = own ? ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) : m_slave;
        if (fd < 0)
            return false;
        const bool settled = WaitFor(
            [&] {
                int n = 0;
                return ::ioctl(fd, TIOCINQ, &n) == 0 && static_cast<size_t>(n) >= m_unsettled;
            },
            ms, 1);
        if (own)
            ::close(fd);
        m_unsettled = 0;
        return settled;
    }

    // What `stty -F` says about the slave's line.
    std::string Stty() const
    {
        std::string out;
        FILE* f = ::popen(("stty -F " + m_path + " -a 2>&1").c_str(), "r");
        if (!f)
            return out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, f))
            out += buffer;
        ::pclose(f);
        return out;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
    size_t m_unsettled = 0;   // bytes sent since the last Settle
};
