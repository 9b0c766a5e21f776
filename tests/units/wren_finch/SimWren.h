#pragma once
#include "tests/comm/SimProcess.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WatchedClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sysexkit {

// One simulated Wren (or another family of sysex_unit.py) on COM(index + 1) and its control socket.
class SimWren {
public:
    SimWren(const testpaths::TempDir& dir, const std::string& name, const std::vector<std::string>& extra,
            const std::string& family = "wren")
        : m_control(dir.File(name + ".ctl"))
    {
        std::vector<std::string> args = {"--family", family, "--pty-link", dir.File(name), "--control", m_control,
                                         "--log", dir.File(name + ".log")};
        args.insert(args.end(), extra.begin(), extra.end());
        m_process = std::make_unique<SimProcess>("sysex_unit.py", args);
    }
    bool IsReady() const { return m_process->IsReady(); }
    std::string Command(const std::string& line) const { return SimProcess::Control(m_control, line); }
    // The items of `asked REQ`, without the "OK n".
    std::vector<std::string> Asked(const std::string& request) const
    {
        std::istringstream in(Command("asked " + request));
        std::vector<std::string> items;
        std::string word;
        in >> word >> word;
        while (in >> word)
            items.push_back(word);
        return items;
    }
    int AskedCount(const std::string& request) const
    {
        std::istringstream in(Command("asked " + request));
        std::string ok;
        int count = -1;
        in >> ok >> count;
        return count;
    }

private:
    std::string m_control;
    std::unique_ptr<SimProcess> m_process;
};

// Moves the clock on by `stepMs` after each pass of the clock's readers until `condition` holds.
inline bool AdvanceUntil(WatchedClock& clock, const std::function<bool()>& condition, uint32_t stepMs, int steps = 60)
{
    for (int i = 0; i < steps; ++i) {
        if (condition())
            return true;
        clock.Advance(stepMs);
        clock.WaitForReaders();
    }
    return condition();
}

}  // namespace sysexkit
