#pragma once
#include "tests/support/WaitFor.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// tshark's capture engine (dumpcap, quick to start) on the namespace's loopback, writing a
// capture file until Stop; tshark reads it back.
class Capture {
public:
    bool Start(const std::string& dir)
    {
        m_file = dir + "/cap.pcapng";
        m_err = dir + "/tshark.err";
        const char* engine = access("/usr/bin/dumpcap", X_OK) == 0 ? "/usr/bin/dumpcap" : "/usr/bin/tshark";
        const std::string command = std::string("exec ") + engine + " -i lo -w '" + m_file + "' 2>'" + m_err + "'";
        char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv, environ) != 0)
            return false;
        return WaitFor(
            [&] {
                std::ifstream in(m_err);
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                return text.find("Capturing on") != std::string::npos;
            },
            30000, 10);
    }
    // The payloads seen, one hex string per packet. The engine writes each packet as it comes, so
    // the file is read until it holds every one of `wanted` (or 5 s passed) before the capture ends.
    std::vector<std::string> Stop(const std::vector<std::string>& wanted)
    {
        WaitFor(
            [&] {
                const std::vector<std::string> payloads = Read();
                return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& hex) {
                    return std::any_of(payloads.begin(), payloads.end(),
                                       [&](const std::string& p) { return p.find(hex) != std::string::npos; });
                });
            },
            5000, 50);
        kill(m_pid, SIGINT);
        int status = 0;
        waitpid(m_pid, &status, 0);
        return Read();
    }

private:
    std::vector<std::string> Read() const
    {
        std::vector<std::string> payloads;
        const std::string command = "/usr/bin/tshark -r '" + m_file + "' -T fields -e udp.payload -e tcp.payload 2>/dev/null";
        FILE* p = popen(command.c_str(), "r");
        if (!p)
            return payloads;
        char line[8192];
        while (std::fgets(line, sizeof line, p)) {
            std::string text(line);
            text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ':'; }),
                       text.end());
            if (!text.empty())
                payloads.push_back(text);
        }
        pclose(p);
        return payloads;
    }

    pid_t m_pid = -1;
    std::string m_file;
    std::string m_err;
};


// Whether one of the payloads holds `hex`.
inline bool Seen(const std::vector<std::string>& payloads, const std::string& hex)
{
    for (const auto& p : payloads)
        if (p.find(hex) != std::string::npos)
            return true;
    return false;
}
