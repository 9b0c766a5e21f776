// CPU time of idle connected services: 8 simulated processors with 3 services each, connected
// for 10 s with nothing to do but keepalives. Reports the program's CPU time as a percentage of
// one core (the simulator's own time is not counted). Needs tests/sim/net_device.py.
#include "comm/DiscoveryReply.h"
#include "comm/HvcomHvMsg.h"
#include "comm/HvcomHvMsgMeter.h"
#include "comm/HvcomMeter.h"
#include "comm/HvcomMidi.h"
#include "comm/HvcomService.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int DEVICES = 8;
constexpr int SECONDS = 10;

struct Sim {
    pid_t pid = -1;
    std::map<int, std::map<std::string, uint16_t>> ports;   // device -> service -> port

    bool Start(const char* kind)
    {
        // This file lies in bench/ of the source tree, the simulator in tests/sim/.
        std::string root = __FILE__;
        root = root.substr(0, root.rfind('/'));
        root = root.substr(0, root.rfind('/'));
        const std::string script = root + "/tests/sim/net_device.py";
        std::vector<std::string> args = {"/usr/bin/python3", script, "--kind", kind, "--bind", "127.0.0.2", "--count",
                                         std::to_string(DEVICES), "--disc-port", "0", "--meter-ms", "100000"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            return false;
        }
        std::string text;
        while (text.find("READY") == std::string::npos) {
            pollfd p{out[0], POLLIN, 0};
            char buf[1024];
            if (poll(&p, 1, 15000) <= 0)
                break;
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string word;
            int device = 0;
            if (!(words >> word) || word != "DEVICE" || !(words >> device))
                continue;
            while (words >> word) {
                const auto eq = word.find('=');
                const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
                if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
                    ports[device][word.substr(0, eq)] = static_cast<uint16_t>(std::stoi(value));
            }
        }
        return static_cast<int>(ports.size()) == DEVICES;
    }
    ~Sim()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
};

DiscoveryReply Record(uint32_t type, uint16_t port)
{
    DiscoveryReply r;
    r.serviceType = type;
    r.port = port;
    return r;
}

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// state.range(0): 0 the frames' MIDI, meter and upload services; 1 the units' HvMsg, HvMsg meter
// and HvMsg upload services. The upload kinds have no tasks: a plain connected service stands in.
void BM_IdleConnectedServices(benchmark::State& state)
{
    const bool units = state.range(0) == 1;
    Sim sim;
    if (!sim.Start(units ? "avocet" : "frame")) {
        state.SkipWithError("the network simulator did not start");
        return;
    }
    std::vector<std::unique_ptr<HvcomService>> services;
    for (int d = 1; d <= DEVICES; ++d) {
        const uint32_t address = 0x7F000001 + static_cast<uint32_t>(d);
        auto& p = sim.ports[d];
        if (units) {
            auto hvmsg = std::make_unique<HvcomHvMsg>(Record(SERVICE_HVMSG, p["hvmsg"]), address);
            auto meter = std::make_unique<HvcomHvMsgMeter>(Record(SERVICE_HVMSG_METER, p["hvmeter"]), address);
            auto upload = std::make_unique<HvcomService>(Record(SERVICE_HVMSG_SWUPLOAD, p["hvupload"]), address);
            if (!hvmsg->waitConnect() || !meter->servConnect() || !meter->logOn(1, hvmsg->getConnectionIndex()) ||
                !upload->waitConnect()) {
                state.SkipWithError("a service did not connect");
                return;
            }
            services.push_back(std::move(hvmsg));
            services.push_back(std::move(meter));
            services.push_back(std::move(upload));
        } else {
            auto midi = std::make_unique<HvcomMidi>(Record(SERVICE_MIDI, p["midi"]), address);
            auto meter = std::make_unique<HvcomMeter>(Record(SERVICE_METER, p["meter"]), address);
            auto upload = std::make_unique<HvcomService>(Record(SERVICE_SWUPLOAD, p["upload"]), address);
            if (!midi->waitConnect() || !meter->servConnect() || !upload->waitConnect()) {
                state.SkipWithError("a service did not connect");
                return;
            }
            services.push_back(std::move(midi));
            services.push_back(std::move(meter));
            services.push_back(std::move(upload));
        }
    }
    double percent = 0;
    int errors = 0;
    for (auto _ : state) {
        const double cpu0 = CpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(SECONDS));
        const double cpu = CpuMs() - cpu0;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        percent = 100.0 * cpu / wall;
    }
    for (auto& s : services) {
        errors += s->getError() != 0 ? 1 : 0;
        s->servDisconnect();
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    state.counters["services"] = static_cast<double>(services.size());
    state.counters["services_in_error"] = errors;
}

}  // namespace

BENCHMARK(BM_IdleConnectedServices)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
