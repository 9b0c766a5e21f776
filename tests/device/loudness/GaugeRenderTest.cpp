// Headless renders of the short-term meter, the descriptor read-outs and the radar view, compared
// by ImageMagick with reviewed references in tests/device/loudness/renders/.
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/RadarViewPanel.h"
#include "device/loudness/ShortTermMeter.h"
#include "tests/device/loudness/GaugeTestKit.h"
#include "tests/device/loudness/GaugeRenderCheck.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace GaugeRenderTestLocal {

namespace {

using namespace gaugetest;
using namespace GaugeBase;

constexpr UiColor COLORS[3] = {0xE08050, 0x70F870, 0x00CCFF};

class GaugeRenderTest : public GaugeTest {
protected:
    void Check(const ImageView& canvas, const std::string& name)
    {
        CheckRender(canvas, name, "tests/device/loudness/renders");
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

// A radar at a few histories: empty, a ramp round half the circle behind the position, and a
// full circle of every ring state, each drawn plain and anti-aliased.
TEST_F(GaugeRenderTest, RadarView)
{
    // `blocks` of twenty positions received; the update indicator shows until all 18 are in.
    const struct { const char* name; bool antiAlias; int history; int32_t position; int blocks; } cases[] = {
        {"radar_plain_empty", false, 0, 0, 0},
        {"radar_aa_empty", true, 0, 0, 0},
        {"radar_plain_ramp", false, 1, 200, 11},
        {"radar_aa_ramp", true, 1, 200, 11},
        {"radar_aa_full", true, 2, 90, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deviceHost.antiAlias = c.antiAlias;
        RadarViewPanel view;
        ASSERT_TRUE(view.Create(0, 0, 360, 293, editor.get()));
        view.SetActive(c.antiAlias);
        const auto value = [&](int p) {
            if (c.history == 1)
                return (c.position - p + 360) % 360 < 180 ? (p * 7) % 110 : 0;
            return c.history == 2 ? (p % 8) * 16 : 0;
        };
        // The position first: a later jump would clear the positions it skips.
        device->Word(WORD_POSITION, -c.position);
        device->Word(WORD_POSITION_VALUE, -value(c.position));
        device->Word(WORD_TIME_HIGH, 0);
        device->Word(WORD_TIME_LOW, -754);
        for (int block = 0; block < c.blocks; ++block) {
            for (int i = 0; i < HISTORY_WORDS; ++i)
                device->Word(WORD_HISTORY_FIRST + i, -((block << 7) | value(block * HISTORY_WORDS + i)));
            view.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        }
        for (int i = 0; i < HISTORY_WORDS; ++i)
            device->Word(WORD_HISTORY_FIRST + i, -(31 << 7));   // past the circle
        view.Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        ASSERT_EQ(view.Position(), c.position);
        for (int i = 0; i < 10; ++i)
            view.ScaleLabel(i).SetText(std::to_string(18 - 6 * i).c_str(), false);
        view.Indicator().Tick(1, 0);
        Check(KitTest::Render(view), c.name);
        view.Detach();
    }
}

}  // namespace

}  // namespace GaugeRenderTestLocal
