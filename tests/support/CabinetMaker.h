#pragma once
// Cabinets made by gcab for the tests, from files written into a folder of their own, and a
// byte patch for names gcab will not store ("../x", absolute names).
#include "tests/support/TestPaths.h"
#include "tests/support/TestProcess.h"
#include "tests/support/WaitFor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace cabinets {

using Files = std::vector<std::pair<std::string, std::string>>;   // relative name, content

// Writes `files` below `folder` and packs them, compressed, into `cabinet` in the order given.
inline bool Make(const std::filesystem::path& folder, const std::string& cabinet, const Files& files)
{
    std::vector<std::string> args = { "/bin/sh", "-c", "cd \"$0\" && exec /usr/bin/gcab -c -z \"$@\"",
                                      folder.string(), cabinet };
    for (const auto& [name, content] : files) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        args.push_back(name);
    }
    TestProcess gcab;
    if (!gcab.StartLogged(args, cabinet + ".log"))
        return false;
    WaitFor([&] { return gcab.HasEnded(); }, 20000);
    std::error_code error;
    return std::filesystem::file_size(cabinet, error) > 0 && !error;
}

inline std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Replaces the stored name `from` by `to` of the same length (names are not covered by checksums).
inline bool PatchName(const std::string& cabinet, const std::string& from, const std::string& to)
{
    std::string bytes = Read(cabinet);
    const size_t at = bytes.find(from + '\0');
    if (at == std::string::npos || from.size() != to.size())
        return false;
    bytes.replace(at, to.size(), to);
    Write(cabinet, bytes);
    return true;
}

}  // namespace cabinets
