/*
 * The constructor makes the root folder, then has LoopbackServer start Python and try the port
 * until a connection succeeds. It reports no failure itself, so tests check Running() before they
 * put files under Root() and fetch them by Url().
 */
#pragma once
// Python's HTTP server on loopback for the download tests, on a free port with a folder of its own.
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestPaths.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class HttpTestServer {
public:
    HttpTestServer()
    {
        std::filesystem::create_directories(Root());
        m_server.Start(
            [&](const std::string& port) {
                return std::vector<std::string>{ "/usr/bin/python3", "-m", "http.server", port, "--bind", "127.0.0.1",
                                                 "--directory", Root().string() };
            },
            [&] { return Connects(m_server.Port()); }, m_dir.File("server.log"));
    }
    bool Running() const { return m_server.Running(); }
    std::filesystem::path Root() const { return m_dir.Path() / "root"; }
    std::string Url(const std::string& name) const
    {
        // The name goes in unescaped, which lets a test put a line break into the address.
        return "http://127.0.0.1:" + std::to_string(m_server.Port()) + "/" + name;
    }

private:
    static bool Connects(int port)
    {
        // Each probe takes a new socket and closes it whether or not the connect succeeded.
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }

    // Declared before m_server, so the folder outlives it.
    testpaths::TempDir m_dir;
    LoopbackServer m_server;
};
