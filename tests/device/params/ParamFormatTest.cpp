#include "device/params/ParamFormat.h"

#include "device/params/Param.h"

#include <gtest/gtest.h>

namespace {

TEST(ParamFormat, GainAndLevel)
{
    const struct { const char* name; int32_t step; const char* text; } gain[] = {
        { "off", -100, "Off" },
        { "below -80: three dB a step", -81, "-43.0 dB" },
        { "lowest three-dB step", -99, "-97.0 dB" },
        { "-80", -80, "-40.0 dB" },
        { "half dB steps", -1, "-0.5 dB" },
        { "zero", 0, "0.0 dB" },
        { "positive", 24, "12.0 dB" },
    };
    for (const auto& c : gain) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatGainDb(c.step), c.text);
    }
    EXPECT_EQ(ParamFormat::GainParamToDb(-100), -100.0);

    const struct { const char* name; int32_t step; const char* text; } level[] = {
        { "off", -720, "Off" },
        { "below -600: half dB steps", -601, "-60.5 dB" },
        { "lowest", -719, "-119.5 dB" },
        { "-600", -600, "-60.0 dB" },
        { "tenths", -5, "-0.5 dB" },
        { "zero", 0, "0.0 dB" },
        { "positive", 123, "12.3 dB" },
    };
    for (const auto& c : level) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatLevelDb(c.step), c.text);
    }
}

TEST(ParamFormat, FrequencySteps)
{
    const struct { const char* name; int32_t step; const char* text; } freq[] = {
        { "20 Hz", 0, "20.00 Hz" },
        { "last below 100 Hz", 55, "97.40 Hz" },
        { "100 Hz", 56, "100.0 Hz" },
        { "last below 1 kHz", 135, "974.0 Hz" },
        { "1 kHz", 136, "1.00 kHz" },
        { "1.25 kHz", 144, "1.25 kHz" },
        { "last below 10 kHz", 215, "9.74 kHz" },
        { "10 kHz", 216, "10.0 kHz" },
        { "19.5 kHz", 239, "19.5 kHz" },
        { "20 kHz", 240, "20.0 kHz" },
        { "two table steps per step", 241, "21.1 kHz" },
        { "k = 291", 267, "94.9 kHz" },
        { "k = 292 goes on to the next decade", 268, "100 kHz" },
        { "negative steps show the bottom", -30, "10.00 Hz" },
    };
    for (const auto& c : freq) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatFreq(c.step), c.text);
    }
    const struct { const char* name; int32_t step; const char* text; } low[] = {
        { "10 Hz", 0, "10.00 Hz" },
        { "20 Hz", 24, "20.00 Hz" },
        { "100 Hz", 80, "100.0 Hz" },
        { "k = 291", 291, "94.9 kHz" },
    };
    for (const auto& c : low) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatFreqLow(c.step), c.text);
    }
    // FormatFreq is FormatFreqLow 24 steps on, everywhere.
    for (int32_t n = 0; n < 300; ++n)
        EXPECT_EQ(ParamFormat::FormatFreq(n), ParamFormat::FormatFreqLow(n + 24)) << n;
}

TEST(ParamFormat, FormatValue)
{
    static const char* const names[] = { "Off", nullptr, "On" };
    static const ParamValueLabel labels[] = { { -1, "Auto" }, { 0, "Zero" }, { 5, nullptr }, { 7, "Seven" } };
    static const ParamValueLabel noLabels[] = { { 3, nullptr } };
    static const ParamDef rows[] = {
        { 0, "Plain", nullptr, nullptr, nullptr, nullptr, 0 },
        { 1, "Gain", nullptr, "dB", nullptr, nullptr, 0 },
        { 2, "Mode", nullptr, "dB", names, nullptr, 1 },
        { 3, "Auto", nullptr, "ms", nullptr, labels, 0 },
        { 4, "Empty labels", nullptr, "ms", nullptr, noLabels, 0 },
        { -1, nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    };
    Param plain(nullptr, &rows[0]);
    Param gain(nullptr, &rows[1]);
    Param mode(nullptr, &rows[2]);
    Param automatic(nullptr, &rows[3]);
    Param empty(nullptr, &rows[4]);
    EXPECT_EQ(automatic.GetLabelCount(), 2);   // the label table ends at the first null text
    EXPECT_EQ(empty.GetLabelCount(), 0);

    const struct { const char* name; const Param* param; int32_t value; const char* text; } cases[] = {
        { "no unit", &plain, 5, "5" },
        { "negative, no unit", &plain, -12, "-12" },
        { "unit", &gain, 5, "5 dB" },
        { "value name", &mode, 2, "On" },
        { "null value name", &mode, 1, "" },
        { "negative value with names", &mode, -1, "" },
        { "label", &automatic, -1, "Auto" },
        { "second label", &automatic, 0, "Zero" },
        { "labels past the end are not read", &automatic, 7, "" },
        { "no matching label", &automatic, 3, "" },
        { "empty label table: the unit", &empty, 3, "3 ms" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParamFormat::FormatValue(*c.param, c.value), c.text);
    }
}

}  // namespace
