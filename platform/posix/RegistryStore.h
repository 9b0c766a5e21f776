#pragma once
#include "platform/posix/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The few registry values of the controller, kept in a small settings file of their own: one
// section per key (its path, e.g. "SOFTWARE\Hv_Helm"), one line per value with its type:
//   gen2=dword:00000001
//   Calibration Program=sz:/opt/helm/Utilities/calibrate
//   Paths=multi_sz:/first|/second
// Names compare without regard to case. Only the program reads the store; nothing in it acts on
// the operating system. Written through a temporary file and a rename. One owner thread.
class RegistryStore {
public:
    enum Type { TYPE_NONE, TYPE_SZ, TYPE_MULTI_SZ, TYPE_DWORD };

    explicit RegistryStore(std::string path) : m_file(std::move(path)) {}

    // The value's type; TYPE_NONE when it is missing or its text is not a value of a known type.
    Type GetType(const std::string& key, const std::string& name);
    // A text value (of a multi-string its first string) that fits `maxBytes` with its terminating
    // zero, as the system's reader into a buffer of that size; false otherwise.
    bool ReadString(const std::string& key, const std::string& name, size_t maxBytes, std::string& text);
    bool ReadDword(const std::string& key, const std::string& name, uint32_t& value);
    bool WriteString(const std::string& key, const std::string& name, const std::string& text);
    bool WriteDword(const std::string& key, const std::string& name, uint32_t value);

    const std::string& Path() const { return m_file.Path(); }

private:
    // Splits the stored text into its type and the rest.
    Type Read(const std::string& key, const std::string& name, std::string& rest);

    ProfileFile m_file;
};
