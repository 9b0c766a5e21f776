#pragma once
#include <cstdint>
#include <string>

class PortPathSource;

// Which of COM1..COM24 exist here: a COM number is present when a serial line lives at its mapped
// path. One instance at a time is registered while it lives. UI thread.
class SerialPortList {
public:
    static constexpr int MAX_PORTS = 24;

    explicit SerialPortList(const PortPathSource& paths);   // registers and scans
    ~SerialPortList();
    SerialPortList(const SerialPortList&) = delete;
    SerialPortList& operator=(const SerialPortList&) = delete;

    void Scan();
    int GetHighestPort() const { return m_highestPort; }      // n of the highest COMn present, 0 when none
    uint32_t GetPresenceMask() const { return m_presenceMask; }   // bit i = COM(i+1)
    bool IsPresent(int index) const { return index >= 0 && index < MAX_PORTS && (m_presenceMask >> index) & 1u; }

    // The name the operator sees for a list index. On the second-edition controller (and its
    // simulation) the panel's second and third physical ports are not offered and its numbering is
    // shifted by one.
    static std::string GetPortName(int index, bool gen2Mode);

    static SerialPortList* Instance();

private:
    const PortPathSource& m_paths;
    int m_highestPort = 0;
    uint32_t m_presenceMask = 0;
};
