// A stand-in for the maker's SNMP agent library, built as libHvSnmpAgent.so for the tests. Every
// call it receives is appended to the file HELM_SNMP_RECORD_FILE names: the entry point's name
// as a 40-byte zero-padded field, the record's length as 4 bytes little-endian, then the record
// as handed over (length 0 for calls without one). Each entry is one write, so entries of
// concurrent callers never interleave.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t NAME_FIELD = 40;
constexpr uint32_t MANAGER_RECORD = 388;
constexpr uint32_t DEVICE_RECORD = 1204;

void Append(const char* entry, const void* record, uint32_t length)
{
    const char* path = std::getenv("HELM_SNMP_RECORD_FILE");
    if (!path || !*path)
        return;
    std::vector<uint8_t> bytes(NAME_FIELD + 4 + (record ? length : 0), 0);
    std::memcpy(bytes.data(), entry, strnlen(entry, NAME_FIELD - 1));
    if (!record)
        length = 0;
    for (size_t i = 0; i < 4; ++i)
        bytes[NAME_FIELD + i] = static_cast<uint8_t>(length >> (8 * i));
    if (length)
        std::memcpy(bytes.data() + NAME_FIELD + 4, record, length);
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    (void)written;
    close(fd);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void HvSnmpAgent_SetManagerData(const void* record)
{
    Append("HvSnmpAgent_SetManagerData", record, MANAGER_RECORD);
}

__attribute__((visibility("default"))) void HvSnmpAgent_SetDeviceData(const void* record)
{
    Append("HvSnmpAgent_SetDeviceData", record, DEVICE_RECORD);
}

__attribute__((visibility("default"))) void HvSnmpAgent_RefreshDeviceData(int32_t)
{
    Append("HvSnmpAgent_RefreshDeviceData", nullptr, 0);
}

// Answers 0 ("no news") unless HELM_SNMP_AGENT_STATUS gives a text, which it then reports.
__attribute__((visibility("default"))) int32_t HvSnmpAgent_GetStatus(char* text, int32_t size)
{
    Append("HvSnmpAgent_GetStatus", nullptr, 0);
    const char* status = std::getenv("HELM_SNMP_AGENT_STATUS");
    if (!text || size <= 0)
        return 0;
    if (!status) {
        text[0] = 0;
        return 0;
    }
    // Fills the whole buffer without a terminating zero when the text is long: the caller must cope.
    const size_t length = strnlen(status, static_cast<size_t>(size));
    std::memcpy(text, status, length);
    if (length < static_cast<size_t>(size))
        text[length] = 0;
    return 1;
}

__attribute__((visibility("default"))) void HvSnmpAgent_GetVersion(int32_t* major, int32_t* minor, int32_t* third,
                                                                   int32_t* fourth)
{
    Append("HvSnmpAgent_GetVersion", nullptr, 0);
    // High bits beyond 16 are set on purpose: only the low 16 bits of each number count.
    if (major)
        *major = 0x10002;
    if (minor)
        *minor = 7;
    if (third)
        *third = 65535;
    if (fourth)
        *fourth = 12;
}

__attribute__((visibility("default"))) void ProxyTest(int32_t)
{
    Append("ProxyTest", nullptr, 0);
}

}  // extern "C"
