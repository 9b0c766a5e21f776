#pragma once
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

// The independent converter (tests/sim/loudness_log_text.py) run on a kept binary log into
// `out`: the text file's name it chose and that file's text; both empty when it wrote none.
// `arguments` are its convert options after the two paths.
inline std::pair<std::string, std::string> ConvertWithLogTool(const std::filesystem::path& binary,
                                                              const std::filesystem::path& out,
                                                              const std::string& arguments)
{
    std::filesystem::create_directories(out);
    const std::string command = "python3 '" + (testpaths::SourceDir() / "tests" / "sim" / "loudness_log_text.py").string() +
                                "' convert '" + binary.string() + "' '" + out.string() + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    char name[256] = {};
    const bool read = std::fgets(name, sizeof name, pipe) != nullptr;
    pclose(pipe);
    std::string file = read ? std::string(name) : std::string();
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r'))
        file.pop_back();
    if (file.empty())
        return {};
    std::ifstream in(out / file, std::ios::binary);
    return {file, std::string(std::istreambuf_iterator<char>(in), {})};
}
