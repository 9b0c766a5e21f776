// Headless renders of the short-term meter and the descriptor read-outs, compared by ImageMagick
// with reviewed references in tests/device/loudness/renders/. With HELM_UPDATE_RENDERS=1 the
// references are rewritten from the renders instead (look at them before checking them in).
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/ShortTermMeter.h"
#include "tests/device/loudness/GaugeTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace gaugetest;
using namespace GaugeBase;
namespace fs = std::filesystem;

constexpr UiColor COLORS[3] = {0xE08050, 0x70F870, 0x00CCFF};

bool WritePpm(const ImageView& canvas, const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << canvas.Width() << " " << canvas.Height() << "\n255\n";
    for (int32_t y = 0; y < canvas.Height(); ++y)
        out.write(reinterpret_cast<const char*>(canvas.Row(y)), canvas.Width() * 3);
    return static_cast<bool>(out);
}

// Runs an ImageMagick program to its end; its output (standard output and error) in `output`.
bool RunMagick(const std::vector<std::string>& args, std::string& output)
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

class GaugeRenderTest : public GaugeTest {
protected:
    // Writes the render and compares it with its reference: the count of pixels that differ by
    // more than 2 % in some channel.
    void Check(const ImageView& canvas, const std::string& name)
    {
        const fs::path dir = testpaths::BinaryDir() / "loudness-renders";
        fs::create_directories(dir);
        const fs::path render = dir / (name + ".ppm");
        ASSERT_TRUE(WritePpm(canvas, render));
        const fs::path reference = testpaths::SourceDir() / "tests/device/loudness/renders" / (name + ".png");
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
};

TEST_F(GaugeRenderTest, ShortTermMeter)
{
    device->Set(G_LOW_LEVEL, 12);   // the first boundary at 9 o'clock
    GaugeIdMap map = MAP;
    map.words[ROLE_MOMENTARY_RANGE] = -1;
    const struct { const char* name; bool antiAlias; int16_t value; } cases[] = {
        {"short_term_aa_0", true, 0},
        {"short_term_aa_450", true, 450},
        {"short_term_aa_1000", true, 1000},
        {"short_term_plain_700", false, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceHost.antiAlias = c.antiAlias;
        ShortTermMeter meter;
        ASSERT_TRUE(meter.Create(0, 0, 280, 264, WORD_SHORT_TERM, COLORS, editor.get()));
        meter.SetParamIds(map);
        meter.SetActive(c.antiAlias);
        meter.SetValue(c.value);
        Check(KitTest::Render(meter), c.name);
        meter.Detach();
    }
}

TEST_F(GaugeRenderTest, DescriptorReadouts)
{
    device->Set(G_UNIT, UNIT_LU);
    device->Set(G_REFERENCE, 26);
    const struct { const char* name; int32_t selection; uint32_t style; uint8_t state; int16_t word; } cases[] = {
        {"longterm_program_lu", SELECT_PROGRAM, 0, DescrViewField::STATE_VALUE, -200},
        {"longterm_range_right", SELECT_RANGE, LongtermDescrViewPanel::STYLE_LAMP_RIGHT, DescrViewField::STATE_VALUE,
         87},
        {"longterm_max_none", SELECT_MAX, 0, DescrViewField::STATE_DASHES, DescrViewField::VALUE_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->Set(G_DESCRIPTOR_1, c.selection);
        LongtermDescrViewPanel panel;
        ASSERT_TRUE(panel.Create(0, 0, 180, 75, COLOR_NONE, c.style, DescrViewField::KIND_PROGRAM, editor.get()));
        panel.SetParamIds(G_REFERENCE, G_UNIT, G_DESCRIPTOR_1, -1, -1);
        panel.Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
        panel.SetState(c.state);
        panel.ShowWord(c.word);
        Check(KitTest::Render(panel), c.name);
        panel.Detach();
    }
    // A sliding-loudness field that pulses, drawn at its first frame.
    DescrViewField field;
    ASSERT_TRUE(field.Create(0, 0, 150, 40, COLOR_NONE, DescrViewField::KIND_SLIDING, editor.get()));
    field.SetParamIds(G_REFERENCE, G_UNIT, -1, -1);
    field.UpdateTargetLevel();
    field.SetSteady(false);
    field.ShowWord(-261);
    Check(KitTest::Render(field), "field_sliding_pulse");
    field.Detach();
}

}  // namespace
