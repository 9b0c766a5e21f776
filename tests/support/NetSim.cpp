#include "tests/support/NetSim.h"

#include "platform/posix/SysLog.h"
#include "tests/support/TestPaths.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

bool ContainsAll(const std::string& line, const std::vector<std::string>& parts)
{
    for (const auto& p : parts)
        if (line.find(p) == std::string::npos)
            return false;
    return true;
}

}  // namespace

NetSim::~NetSim()
{
    Stop();
}

std::string NetSim::Script()
{
    if (const char* env = std::getenv("HELM_NET_SIM"))
        return env;
    const auto path = testpaths::SourceDir() / "tests" / "sim" / "net_device.py";
    return access(path.c_str(), R_OK) == 0 ? path.string() : std::string();
}

bool NetSim::Start(const std::vector<std::string>& options)
{
    const std::string script = Script();
    if (script.empty())
        return false;
    char pattern[] = "/tmp/helm-netsim-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    m_dir = pattern;
    m_control = m_dir + "/control";
    m_log = m_dir + "/sim.log";

    std::vector<std::string> args = {"/usr/bin/python3", script};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--control", m_control, "--log", m_log});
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
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return false;
    }
    m_pid = pid;
    m_stdout = out[0];

    // DEVICE n name=... disc=17 disk=36727 midi=38981 ... then READY.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (text.find("READY") == std::string::npos || text.find('\n', text.find("READY")) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{m_stdout, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buf[1024];
        const ssize_t n = read(m_stdout, buf, sizeof buf);
        if (n <= 0)
            return false;
        text.append(buf, static_cast<size_t>(n));
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        int device = 0;
        words >> word;
        if (word != "DEVICE")
            continue;
        words >> device;
        while (words >> word) {
            const auto eq = word.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string key = word.substr(0, eq);
            const std::string value = word.substr(eq + 1);
            if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
                m_ports[device][key] = static_cast<uint16_t>(std::stoi(value));
        }
    }
    // The control socket appears once the simulator serves it.
    for (int i = 0; i < 200 && access(m_control.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !m_ports.empty();
}

void NetSim::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 300; ++i) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    if (m_stdout >= 0) {
        close(m_stdout);
        m_stdout = -1;
    }
    if (!m_dir.empty()) {
        std::error_code ec;
        if (std::getenv("HELM_KEEP_SIM_LOG") == nullptr)
            std::filesystem::remove_all(m_dir, ec);
        m_dir.clear();
    }
}

uint16_t NetSim::Port(int device, const std::string& service) const
{
    const auto d = m_ports.find(device);
    if (d == m_ports.end())
        return 0;
    const auto s = d->second.find(service);
    return s == d->second.end() ? 0 : s->second;
}

std::string NetSim::Command(const std::string& line)
{
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return "ERR socket";
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::strncpy(sa.sun_path, m_control.c_str(), sizeof sa.sun_path - 1);
    if (connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close(s);
        return "ERR connect";
    }
    const std::string out = line + "\n";
    if (write(s, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
        close(s);
        return "ERR write";
    }
    std::string reply;
    char c = 0;
    pollfd p{s, POLLIN, 0};
    while (poll(&p, 1, 5000) > 0 && read(s, &c, 1) == 1 && c != '\n')
        reply += c;
    close(s);
    return reply;
}

std::vector<std::string> NetSim::LogLines() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_log);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string NetSim::WaitForLog(const std::vector<std::string>& parts, int ms) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        for (const auto& line : LogLines())
            if (ContainsAll(line, parts))
                return line;
        if (std::chrono::steady_clock::now() >= deadline)
            return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int NetSim::CountLog(const std::vector<std::string>& parts) const
{
    int n = 0;
    for (const auto& line : LogLines())
        n += ContainsAll(line, parts) ? 1 : 0;
    return n;
}

namespace {

// HELM_TEST_SYSLOG=1 shows the program's system-log lines on stderr while the tests run.
class StderrSysLog : public SysLogSink {
public:
    void WriteLine(const char* line) override { std::fprintf(stderr, "syslog: %s\n", line); }
};

const bool s_sysLogShown = [] {
    static StderrSysLog sink;
    if (std::getenv("HELM_TEST_SYSLOG"))
        SysLog::Install(&sink);
    return true;
}();

}  // namespace
