#pragma once
#include "device/snmp/SnmpRecord.h"
#include "platform/posix/SharedLibrary.h"

#include <cstdint>
#include <string>

// The maker's SNMP agent library, loaded once at start-up by file name and never unloaded. Until
// it is loaded, and for any entry point it lacks, a stand-by answers: nothing is handed over and
// the queries answer 0. The program uses one (Program()); tests may install their own. UI thread.
class SnmpAgent {
public:
    static constexpr const char* FILE_NAME = "libHvSnmpAgent.so";
    static constexpr int STATUS_TEXT_SIZE = 150;
    enum LoadState : int { LOAD_NOT_TRIED = 0, LOAD_FAILED = 1, LOAD_DONE = 2 };

    using SetDataFn = void (*)(const void* record);
    using WordFn = void (*)(int32_t word);
    using GetStatusFn = int32_t (*)(char* text, int32_t size);
    using GetVersionFn = void (*)(int32_t* major, int32_t* minor, int32_t* third, int32_t* fourth);

    SnmpAgent();

    // Tried once: the loader's search path, then `fallbackFolder`. A failure leaves the stand-bys
    // and writes one system-log line.
    bool Load(const char* fileName = FILE_NAME, const std::string& fallbackFolder = SharedLibrary::ProgramFolder());
    bool IsLoaded() const { return m_state == LOAD_DONE; }
    int GetLoadState() const { return m_state; }

    // Only whole records of their exact size are handed over.
    void SetManagerData(const SnmpManagerRecord& record) const { m_setManagerData(record.Data()); }
    void SetDeviceData(const SnmpDeviceRecord& record) const { m_setDeviceData(record.Data()); }
    // The agent's answer; `text` is what it wrote, cut at STATUS_TEXT_SIZE - 1 characters.
    int32_t GetStatus(std::string& text) const;
    // "%d.%d.%d.%d" of the four numbers, each taken as unsigned 16-bit; false when not loaded.
    bool GetVersion(uint16_t version[4]) const;

    static SnmpAgent& Program();
    // Replaces the program's agent for the scope of a test; null restores it.
    static void Install(SnmpAgent* agent);

private:
    SharedLibrary m_library;
    int m_state = LOAD_NOT_TRIED;
    SetDataFn m_setManagerData;
    SetDataFn m_setDeviceData;
    WordFn m_refreshDeviceData;
    GetStatusFn m_getStatus;
    GetVersionFn m_getVersion;
    WordFn m_proxyTest;
};
