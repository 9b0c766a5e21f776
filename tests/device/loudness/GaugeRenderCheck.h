#pragma once
// Renders compared by ImageMagick with reviewed references. With HELM_UPDATE_RENDERS=1 the
// references are rewritten from the renders instead (look at them before checking them in).
#include "tests/support/TestPaths.h"
#include "tests/support/TestProcess.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace gaugetest {

namespace fs = std::filesystem;

inline bool WritePpm(const ImageView& canvas, const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << canvas.Width() << " " << canvas.Height() << "\n255\n";
    for (int32_t y = 0; y < canvas.Height(); ++y)
        out.write(reinterpret_cast<const char*>(canvas.Row(y)), canvas.Width() * 3);
    return static_cast<bool>(out);
}

// Runs an ImageMagick program to its end; its output (standard output and error) in `output`.
inline bool RunMagick(const std::vector<std::string>& args, std::string& output)
{
    const fs::path log = testpaths::BinaryDir() / "loudness-renders" / "magick.log";
    TestProcess process;
    if (!process.StartLogged(args, log.string()))
        return false;
    for (int i = 0; i < 600 && !process.HasEnded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return process.HasEnded();
}

// Writes the render and compares it with `referenceDir`/`name`.png: the count of pixels that differ
// by more than 2 % in some channel must be 0.
inline void CheckRender(const ImageView& canvas, const std::string& name, const std::string& referenceDir)
{
    const fs::path dir = testpaths::BinaryDir() / "loudness-renders";
    fs::create_directories(dir);
    const fs::path render = dir / (name + ".ppm");
    ASSERT_TRUE(WritePpm(canvas, render));
    const fs::path reference = testpaths::SourceDir() / referenceDir / (name + ".png");
    std::string output;
    const char* update = std::getenv("HELM_UPDATE_RENDERS");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(RunMagick({"/usr/bin/convert", render.string(), reference.string()}, output)) << output;
        return;
    }
    ASSERT_TRUE(fs::exists(reference)) << reference;
    ASSERT_TRUE(RunMagick({"/usr/bin/compare", "-metric", "AE", "-fuzz", "2%", reference.string(), render.string(),
                     (dir / (name + "-diff.png")).string()},
                    output))
        << output;
    EXPECT_EQ(std::atoi(output.c_str()), 0) << name << ": " << output;
}

}  // namespace gaugetest
