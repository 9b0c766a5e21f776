#pragma once
#include <mutex>
#include <string>

// Where COM1..COM24 live on this system. Each number maps to a device path: a path set for it
// (the settings file sets them; tests point a number at a pseudo-terminal), else the default
// /dev/ttyS<n-1>. Safe from any thread.
class PortPathSource {
public:
    static constexpr int COM_COUNT = 24;

    PortPathSource() = default;
    virtual ~PortPathSource() = default;
    PortPathSource(const PortPathSource&) = delete;
    PortPathSource& operator=(const PortPathSource&) = delete;

    // The path of COM `comNumber` (1..24); empty for any other number.
    virtual std::string GetComPortPath(int comNumber) const;
    // Points a COM number at a path; an empty path restores the default.
    void SetComPortPath(int comNumber, const std::string& path);

    static std::string DefaultComPortPath(int comNumber);

private:
    mutable std::mutex m_mutex;
    std::string m_paths[COM_COUNT];   // guarded by m_mutex; empty = default
};
