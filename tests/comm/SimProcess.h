#pragma once
// Starts a simulator from tests/sim/ with Debian's python3 and waits for its "PTY /dev/pts/N" line;
// the destructor ends it with SIGTERM and reaps it.
#include "tests/support/TestPaths.h"
#include "tests/support/TestProcess.h"

#include <string>
#include <vector>

class SimProcess {
public:
    SimProcess(const std::string& script, const std::vector<std::string>& args, int readyMs = 30000)
    {
        std::vector<std::string> argv = {"/usr/bin/python3", "-B",
                                         (testpaths::SourceDir() / "tests/sim" / script).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        if (m_process.StartPiped(argv))
            m_process.ReadLine(m_firstLine, readyMs);
    }

    bool IsReady() const { return m_firstLine.rfind("PTY ", 0) == 0; }
    std::string PtyPath() const { return IsReady() ? m_firstLine.substr(4) : std::string(); }

    // One command to a simulator's control socket; its reply line.
    static std::string Control(const std::string& socketPath, const std::string& line)
    {
        return TestProcess::Command(socketPath, line);
    }

private:
    TestProcess m_process;
    std::string m_firstLine;
};
