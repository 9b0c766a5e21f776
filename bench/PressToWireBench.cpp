// Press to wire in the whole program: the real helm under Xvfb, linked to a simulated frame in a
// network namespace of its own (bench/press_to_wire.sh), an engine's "Bypass" pressed again and
// again; each press is timed from the button event sent to the display to the kernel's time stamp
// of the parameter write on the program's adapter. Reports the presses' median, 90th percentile and
// maximum beside a loopback round trip measured in this process meanwhile (one byte each way over
// TCP on 127.0.0.1 between two threads that wait in between, as the program's threads do before a
// press), and as ratios to the round trip's median. Needs root (for the namespaces), Xvfb
// and Debian's python3.
//   PressToWireBench [PRESSES]   default 60
// HELM_PRESS_PROGRAM_DIR names another build folder whose helm to measure (an older build).
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Round trips of one byte over a TCP connection on loopback, in microseconds each, one every
// `pauseMs` while `running` holds, so that each starts from idle threads as a press does; empty
// when the sockets could not be made.
std::vector<double> LoopbackRoundTrips(const std::atomic<bool>& running, int pauseMs)
{
    std::vector<double> trips;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        return trips;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return trips;
    }
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0 || connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (client >= 0)
            close(client);
        close(listener);
        return trips;
    }
    const int server = accept(listener, nullptr, nullptr);
    close(listener);
    if (server < 0) {
        close(client);
        return trips;
    }
    const int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread echo([server] {
        char byte = 0;
        while (recv(server, &byte, 1, 0) == 1 && send(server, &byte, 1, 0) == 1) {
        }
    });
    for (char byte = 0; running.load(); ++byte) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        const auto t0 = std::chrono::steady_clock::now();
        if (send(client, &byte, 1, 0) != 1 || recv(client, &byte, 1, 0) != 1)
            break;
        trips.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    shutdown(client, SHUT_RDWR);
    close(client);
    echo.join();
    close(server);
    return trips;
}

}  // namespace

int main(int argc, char** argv)
{
    // The other programs' options, which ./helm.sh bench hands to every one, are not ours: only a
    // plain number counts, the presses.
    int presses = 60;
    for (int i = 1; i < argc; ++i)
        if (std::strspn(argv[i], "0123456789") == std::strlen(argv[i]) && std::atoi(argv[i]) > 0) {
            presses = std::atoi(argv[i]);
            break;
        }
    if (geteuid() != 0 || system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
        std::printf("PressToWireBench: skipped (needs root for the namespaces, Xvfb and xdotool)\n");
        return 0;
    }
    const char* dir = std::getenv("HELM_PRESS_PROGRAM_DIR");
    const std::string build = dir && *dir ? dir : HELM_BINARY_DIR;
    const std::string command = "bash '" HELM_SOURCE_DIR "/bench/press_to_wire.sh' '" + build + "' " +
                                std::to_string(presses) + " 2>/dev/null";

    // The reference runs beside the presses, so that both meet the same load.
    std::atomic<bool> running{true};
    std::vector<double> trips;
    std::thread reference([&] { trips = LoopbackRoundTrips(running, 10); });
    std::vector<double> times;
    int lost = 0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            double us = 0;
            int n = 0;
            if (std::sscanf(line, "PRESS us=%lf", &us) == 1)
                times.push_back(us);
            else if (std::sscanf(line, "LOST n=%d", &n) == 1)
                lost = n;
        }
        pclose(pipe);
    }
    running.store(false);
    reference.join();
    if (times.empty()) {
        // Said, not failed: ./helm.sh bench runs the other benches after this one.
        std::printf("PressToWireBench: no press reached the wire (the frame did not link, or the program did not run)\n");
        return 0;
    }
    const double rtt = Percentile(trips, 0.5);
    const double p50 = Percentile(times, 0.5), p90 = Percentile(times, 0.9), max = Percentile(times, 1.0);
    std::printf("Press to wire: %zu presses of an engine's Bypass, %d lost; reference: %zu loopback round trips "
                "(TCP, 1 byte each way, each from idle threads)\n",
                times.size(), lost, trips.size());
    std::printf("%-14s %10s %10s %10s\n", "", "p50 ms", "p90 ms", "max ms");
    std::printf("%-14s %10.3f %10.3f %10.3f\n", "press to wire", p50 / 1000, p90 / 1000, max / 1000);
    // The round trip's own spread shows how long the machine keeps a woken thread waiting.
    std::printf("%-14s %10.3f %10.3f %10.3f\n", "loopback trip", rtt / 1000, Percentile(trips, 0.9) / 1000,
                Percentile(trips, 1.0) / 1000);
    if (rtt > 0)
        std::printf("Ratios to the loopback round trip: p50 %.1f, p90 %.1f, max %.1f\n", p50 / rtt, p90 / rtt,
                    max / rtt);
    std::printf("p90 %s 2 ms\n", p90 < 2000 ? "under" : "NOT under");
    return 0;
}
