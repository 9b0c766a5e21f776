// Loudness logs on the command line, for comparisons with an independent converter. One command per run.
//
//   convert IN.BIN OUTDIR --type N --serial N --dump SECONDS [--id TEXT] [--meter I] [--type-name TEXT]
//           [--algorithm TEXT] [--tz ZONE]
//       names the next text log of the device in OUTDIR (as the log page does: the counter follows the
//       matching names already there), copies IN.BIN beside it as the page's download would, converts it
//       with the dump time SECONDS (seconds since 1970) in the time zone ZONE (default: TZ), and prints
//       the text log's name. Status 1 when the conversion fails; the error text, if any, is on stderr.
//       Texts of the header are Latin-1 in the binary and UTF-8 in the text log.
//   trim FILE
//       the header display of a text log (its first 1024 bytes), printed as is.
// A command that cannot be read is reported on stderr; the program then ends with status 2.
#include "device/loudness/GaugeLogFile.h"
#include "platform/posix/Folders.h"
#include "platform/posix/SysLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class StderrSink : public SysLogSink {
public:
    void WriteLine(const char* line) override { std::fprintf(stderr, "%s\n", line); }
};

int Fail(const char* what)
{
    std::fprintf(stderr, "loudness_log: %s\n", what);
    return 2;
}

bool Integer(const char* text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && end != text && *end == '\0';
}

int Convert(int argc, char** argv)
{
    if (argc < 4)
        return Fail("convert IN.BIN OUTDIR --type N --serial N --dump SECONDS ...");
    const std::string in = argv[2], folder = argv[3];
    long long type = -1, serial = -1, dump = 0, meter = 0;
    bool haveDump = false;
    std::string id, typeName, algorithm;
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Fail("an option without a value");
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        long long number = 0;
        const bool isNumber = Integer(value, number);
        if (option == "--type" && isNumber)
            type = number;
        else if (option == "--serial" && isNumber && number >= 0 && number <= 0xFFFFFFFFll)
            serial = number;
        else if (option == "--dump" && isNumber)
            dump = number, haveDump = true;
        else if (option == "--meter" && isNumber && number >= 0 && number < 100)
            meter = number;
        else if (option == "--id")
            id = value;
        else if (option == "--type-name")
            typeName = value;
        else if (option == "--algorithm")
            algorithm = value;
        else if (option == "--tz")
            setenv("TZ", value, 1);
        else
            return Fail("an option that cannot be read");
    }
    if (type < 0 || serial < 0 || !haveDump)
        return Fail("--type, --serial and --dump are needed");
    tzset();

    std::vector<std::string> existing;
    Folders::ListFiles(folder, "*" + GaugeLogFile::LogFilePrefix(static_cast<int32_t>(type)) + "*.txt", existing);
    const std::string name = GaugeLogFile::MakeTextFileName(static_cast<int32_t>(type), id,
                                                            static_cast<uint32_t>(serial), static_cast<int>(meter),
                                                            dump, existing);
    const std::string binary = folder + "/" + GaugeLogFile::BinaryFileName(name);
    {
        std::ifstream source(in, std::ios::binary);
        std::ofstream copy(binary, std::ios::binary | std::ios::trunc);
        if (!source || !copy)
            return Fail("cannot copy the binary log");
        copy << source.rdbuf();
    }
    GaugeLogFile::Device device;
    device.type = static_cast<int32_t>(type);
    device.serial = static_cast<uint32_t>(serial);
    device.typeName = typeName;
    device.algorithmName = [&algorithm](int32_t) { return algorithm; };
    StderrSink sink;
    SysLog::Install(&sink);
    std::string error;
    const bool ok = GaugeLogFile::ConvertFile(binary, folder + "/" + name, device, dump, error);
    SysLog::Install(nullptr);
    if (!ok) {
        if (!error.empty())
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", name.c_str());
    return 0;
}

int Trim(int argc, char** argv)
{
    if (argc != 3)
        return Fail("trim FILE");
    std::ifstream file(argv[2], std::ios::binary);
    if (!file)
        return Fail("cannot read the file");
    std::string text(GaugeLogFile::MAX_SHOWN_TEXT, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    const std::string shown = GaugeLogFile::TrimLogHeader(text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "convert")
        return Convert(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "trim")
        return Trim(argc, argv);
    return Fail("usage: loudness_log convert|trim ...");
}
