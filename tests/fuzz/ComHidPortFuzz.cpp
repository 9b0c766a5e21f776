// Input reports as a HID device may send them: the payload never reaches beyond the report.
#include "comm/port/ComHidPort.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copy into a buffer of exactly the input's size, so any read past the report is caught.
    std::vector<uint8_t> report(data, data + size);
    const int length = size > ComHidPort::MAX_REPORT_LENGTH ? ComHidPort::MAX_REPORT_LENGTH : static_cast<int>(size);
    const uint8_t* payload = nullptr;
    const int n = ComHidPort::GetInputPayload(report.data(), length, payload);
    if (n < 0 || n > ComHidPort::MAX_INPUT_PAYLOAD || (n > 0 && payload + n > report.data() + length))
        std::abort();
    unsigned sum = 0;
    for (int i = 0; i < n; ++i)
        sum += payload[i];
    return static_cast<int>(sum & 0);
}
