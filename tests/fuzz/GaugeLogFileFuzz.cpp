// Binary loudness logs as a processor (or a damaged download) hands them over: the first byte picks a
// frame or a unit header, the rest is the file, also read as an Egret's header and values. The header's texts stay within their fields, a
// conversion writes one row per value at most, the shown header stays within its bound, and the
// bytes taken as a device id never make a file name leave its folder.
#include "device/loudness/GaugeLogFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

// The rows of a text log's table, which starts after the last heading (a damaged header may carry
// the same words); aborts when there is no table.
size_t TableRows(const std::string& text)
{
    const size_t table = text.rfind("(LUFS)\n\n");
    if (table == std::string::npos)
        std::abort();
    size_t rows = 0;
    for (size_t i = table + 8; i < text.size(); ++i)
        rows += text[i] == '\n';
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool unit = data[0] & 1;
    const std::span<const uint8_t> file(data + 1, size - 1);

    GaugeLogFile::Header header;
    if (GaugeLogFile::ParseHeader(file, unit, header)) {
        if (header.length < 0 || header.presetName.size() > 2 * 44 || header.presetNumber.size() > 2 * 32 ||
            header.maxMode.size() > 2 * 8)
            std::abort();
    }

    GaugeLogFile::Device device;
    device.type = unit ? 17 : 4;
    device.serial = 0xFFFFFFFFu;
    device.typeName = "Unit";
    device.algorithmName = [](int32_t) { return std::string("Meter"); };
    std::string text, error;
    if (GaugeLogFile::Convert(file, device, 1765700000, text, error) && TableRows(text) > file.size() / 2)
        std::abort();

    // An Egret's header and the values that follow it: one row per value pair at most.
    int32_t blocks = 0;
    GaugeLogFile::Header egret;
    if (GaugeLogFile::ParseEgretHeader(file, egret, blocks)) {
        const std::span<const uint8_t> values = file.subspan(GaugeLogFile::EGRET_HEADER_SIZE);
        if (GaugeLogFile::EgretText(egret, 0x80000000u, 1765700000, values, text, error) &&
            TableRows(text) != values.size() / 2)
            std::abort();
    }

    const std::string_view asText(reinterpret_cast<const char*>(file.data()), file.size());
    if (GaugeLogFile::TrimLogHeader(asText).size() > GaugeLogFile::MAX_SHOWN_TEXT)
        std::abort();

    const std::string id = GaugeLogFile::SafeDeviceId(asText);
    if (id.size() > GaugeLogFile::MAX_DEVICE_ID || id.find('/') != std::string::npos ||
        id.find("..") != std::string::npos)
        std::abort();
    for (const char c : id)
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F)
            std::abort();
    return 0;
}
