#pragma once
#include "tests/support/WaitFor.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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
        std::vector<std::string> payloads;
        for (const Packet& packet : StopPackets(wanted))
            payloads.push_back(packet.hex);
        return payloads;
    }

    // One TCP or UDP packet with a payload: when it was seen (seconds from the first packet), the
    // port it went to, its payload as hex. A TCP payload holds only the bytes of its connection that
    // were not on the wire before: the kernel's retransmission of a segment (which a busy machine
    // makes when the acknowledgement comes late) is no second message of the program's, and a
    // segment made only of bytes sent before is left out.
    struct Packet {
        double seconds = 0;
        unsigned port = 0;
        std::string hex;
    };
    // As Stop, with each payload's time and destination port.
    std::vector<Packet> StopPackets(const std::vector<std::string>& wanted)
    {
        WaitFor(
            [&] {
                const std::vector<Packet> packets = Read();
                return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& hex) {
                    return std::any_of(packets.begin(), packets.end(),
                                       [&](const Packet& p) { return p.hex.find(hex) != std::string::npos; });
                });
            },
            5000, 50);
        kill(m_pid, SIGINT);
        int status = 0;
        waitpid(m_pid, &status, 0);
        return Read();
    }

private:
    std::vector<Packet> Read() const
    {
        std::vector<Packet> packets;
        const std::string command = "/usr/bin/tshark -r '" + m_file + "' -T fields -E separator=/t -e frame.time_relative "
                                    "-e udp.dstport -e tcp.dstport -e udp.payload -e tcp.payload -e tcp.stream "
                                    "-e tcp.seq 2>/dev/null";
        FILE* p = popen(command.c_str(), "r");
        if (!p)
            return packets;
        std::map<std::string, unsigned long> sentTo;   // a TCP direction's sequence number after its bytes seen
        char line[65536];
        while (std::fgets(line, sizeof line, p)) {
            std::vector<std::string> fields(1);
            for (const char* c = line; *c && *c != '\n'; ++c) {
                if (*c == '\t')
                    fields.emplace_back();
                else if (*c != ':' && !std::isspace(static_cast<unsigned char>(*c)))
                    fields.back() += *c;
            }
            fields.resize(7);
            Packet packet;
            packet.seconds = std::atof(fields[0].c_str());
            packet.port = static_cast<unsigned>(std::atoi((fields[1].empty() ? fields[2] : fields[1]).c_str()));
            packet.hex = fields[3] + fields[4];
            if (!fields[4].empty() && !fields[5].empty()) {
                const unsigned long seq = std::strtoul(fields[6].c_str(), nullptr, 10);
                const unsigned long end = seq + packet.hex.size() / 2;
                const auto to = sentTo.try_emplace(fields[5] + ">" + fields[2], seq).first;   // one direction
                if (end <= to->second)
                    continue;
                if (seq < to->second)
                    packet.hex.erase(0, 2 * (to->second - seq));
                to->second = end;
            }
            if (!packet.hex.empty())
                packets.push_back(packet);
        }
        pclose(p);
        return packets;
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
