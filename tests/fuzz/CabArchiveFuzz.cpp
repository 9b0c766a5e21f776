// The cabinet reader on arbitrary bytes: whatever it unpacks must land inside the target folder.
#include "platform/cab/CabArchive.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A listed name stays inside the folder: "..x" is an ordinary file name, ".." is not.
bool RelativeInside(const std::string& name)
{
    const std::filesystem::path normal = std::filesystem::path(name).lexically_normal();
    return !name.empty() && !normal.is_absolute() && !normal.empty() && *normal.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path work = fs::temp_directory_path() / ("cabfuzz-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(work, error);
    fs::create_directories(work / "out", error);
    const std::string cab = (work / "in.cab").string();
    FILE* file = std::fopen(cab.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    std::vector<CabArchive::Entry> entries;
    if (CabArchive::List(cab, entries))
        for (const auto& e : entries)
            if (!RelativeInside(e.name))
                __builtin_trap();
    CabArchive::ExtractAll(cab, (work / "out").string());
    for (const auto& entry : fs::directory_iterator(work, error))
        if (entry.path().filename() != "out" && entry.path().filename() != "in.cab")
            __builtin_trap();
    fs::remove_all(work, error);
    return 0;
}
