#pragma once
#include <string>

// A shared library loaded at run time and kept until the object goes. Open looks the file name up
// as the dynamic loader does (LD_LIBRARY_PATH, the cache, the system folders), then in a fallback
// folder (by default the program's own folder). Any thread; the object is not shared.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // False when neither place has it; Error() then says why.
    bool Open(const char* fileName, const std::string& fallbackFolder = ProgramFolder());
    bool IsOpen() const { return m_handle != nullptr; }
    // The address of an exported symbol; null when it is missing or no library is open.
    void* Symbol(const char* name) const;
    void Close();
    const std::string& Error() const { return m_error; }

    // The folder of the running program ("/" joined, no trailing "/"); empty when unknown.
    static std::string ProgramFolder();

private:
    void* m_handle = nullptr;
    std::string m_error;
};
