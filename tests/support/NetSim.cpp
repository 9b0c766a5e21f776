/*
 * Starts a Python simulator with a control socket and a log in a fresh temporary folder and learns
 * its ports from its standard output. After a successful Start, Command talks over the socket
 * while the log functions read the file again on each call. Stop ends the process and then removes
 * the folder. Separately, a static at the end can send system-log lines to stderr.
 */
#include "tests/support/NetSim.h"

#include "platform/posix/SysLog.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// An empty `parts` matches every line.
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
    // The override is returned as it stands, without the readability check made on the default
    // path.
    if (const char* env = std::getenv("HELM_NET_SIM"))
        return env;
    const auto path = testpaths::SourceDir() / "tests" / "sim" / "net_device.py";
    return access(path.c_str(), R_OK) == 0 ? path.string() : std::string();
}

bool NetSim::Start(const std::vector<std::string>& options)
{
    // A name given to UseScript wins over both HELM_NET_SIM and the default script.
    const std::string script =
        m_scriptName.empty() ? Script() : (testpaths::SourceDir() / "tests" / "sim" / m_scriptName).string();
    if (script.empty())
        return false;
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/helm-netsim-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    m_dir = pattern;
    m_control = m_dir + "/control";
    m_log = m_dir + "/sim.log";

    std::vector<std::string> args = {"/usr/bin/python3", script};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--control", m_control, "--log", m_log});
    if (!m_process.StartPiped(args))
        return false;

    // DEVICE n name=... disc=17 disk=36727 midi=38981 ... then READY.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        // One deadline covers the whole start, so each read gets only what is left: when 4 s have
        // passed, the next line may take 11000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        std::string line;
        if (left.count() <= 0 || !m_process.ReadLine(line, static_cast<int>(left.count())))
            return false;
        if (line.find("READY") != std::string::npos)
            break;
        std::istringstream words(line);
        std::string word;
        int device = 0;
        if (!(words >> word) || word != "DEVICE" || !(words >> device))
            continue;
        while (words >> word) {
            const auto eq = word.find('=');
            const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
            // Only values made wholly of digits are kept as ports: "DEVICE 1 name=A disc=17"
            // stores 17 under m_ports[1]["disc"] and drops the name.
            if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
                m_ports[device][word.substr(0, eq)] = static_cast<uint16_t>(std::stoi(value));
        }
    }
    // The control socket appears once the simulator serves it.
    WaitFor([&] { return access(m_control.c_str(), F_OK) == 0; }, 2000);
    // READY with no port announced before it counts as a failed start.
    return !m_ports.empty();
}

void NetSim::Stop()
{
    // The process goes first, as its log and control socket live in the folder removed below.
    m_process.Stop();
    if (!m_dir.empty()) {
        std::error_code ec;
        if (std::getenv("HELM_KEEP_SIM_LOG") == nullptr)
            std::filesystem::remove_all(m_dir, ec);
        // Cleared even when the log is kept, so a second Stop, such as the destructor's, has no
        // folder left to handle.
        m_dir.clear();
    }
}

uint16_t NetSim::Port(int device, const std::string& service) const
{
    const auto d = m_ports.find(device);
    // An unknown device and an unknown service both answer 0.
    if (d == m_ports.end())
        return 0;
    const auto s = d->second.find(service);
    return s == d->second.end() ? 0 : s->second;
}

std::string NetSim::Command(const std::string& line)
{
    return TestProcess::Command(m_control, line);
}

bool NetSim::Settle()
{
    return Command("status").rfind("OK", 0) == 0 && Command("status").rfind("OK", 0) == 0;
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
    std::string found;
    // Each try scans the log from its start, so a line written before the call also matches; on a
    // timeout `found` stays empty.
    WaitFor(
        [&] {
            for (const auto& line : LogLines())
                if (ContainsAll(line, parts)) {
                    found = line;
                    return true;
                }
            return false;
        },
        ms);
    return found;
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

// The flag exists only so that the lambda runs during static initialisation, before the tests; the
// sink is static because it must outlive the lambda.
const bool s_sysLogShown = [] {
    static StderrSysLog sink;
    if (std::getenv("HELM_TEST_SYSLOG"))
        SysLog::Install(&sink);
    return true;
}();

}  // namespace
