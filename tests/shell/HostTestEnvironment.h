#pragma once
// A home folder, an XDG configuration and a controller root of the test's own, set in the
// environment for the test's lifetime (the previous values come back afterwards).
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

class HostTestEnvironment {
public:
    HostTestEnvironment()
    {
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HELM_ROOT" }) {
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(Root());
        Set("HOME", Home().string());
        Set("HELM_ROOT", Root().string());
        Set("XDG_DATA_HOME", nullptr);
        Set("XDG_CONFIG_HOME", nullptr);
    }
    ~HostTestEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            Set(name.c_str(), value ? value->c_str() : nullptr);
    }

    std::filesystem::path Home() const { return m_dir.Path() / "home"; }
    std::filesystem::path Root() const { return m_dir.Path() / "root"; }
    std::filesystem::path DataFolder() const { return Home() / ".local/share/Helm"; }

    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    // The controller's fixed settings file: `text`, and the fader board's ports pointed at paths
    // where nothing is, unless the text maps them itself.
    void WriteControllerSettings(const std::string& text) const
    {
        std::string all = text;
        if (all.find("[SerialPorts]") == std::string::npos)
            all += "\n[SerialPorts]\nCOM1=" + (Root() / "no-com1").string() + "\nCOM3=" + (Root() / "no-com3").string() + "\n";
        WriteFile(Root() / "Helm.ini", all);
    }

    // Writes a whole file (folders made as needed).
    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    testpaths::TempDir m_dir;
    std::map<std::string, std::optional<std::string>> m_saved;
};
