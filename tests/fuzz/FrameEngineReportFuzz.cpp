// A frame's program report block and short-term-over record of arbitrary bytes (the first bytes of
// the input, the rest zero): their record texts stay within the fields they are written into.
#include "mainframe/SnmpView_Mainframe.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SnmpView_DevBase::ReportBlock report{};
    std::memcpy(report.data(), data, std::min(size, report.size()));
    SnmpView_DevBase::StatusBlock status{};
    std::memcpy(status.data(), data, std::min(size, status.size()));
    // The longest name (256 bytes) and every number at its widest still fit 512 bytes; an over text 128.
    if (SnmpView_Mainframe::ProgramText(report, SnmpView_Loudness::MaximaOrder::MOMENTARY_FIRST).size() > 511 || SnmpView_Mainframe::OverText(status).size() > 127)
        std::abort();
    return 0;
}
