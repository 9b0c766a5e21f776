// The frame reporter's texts of a loudness program report block and a short-term-over record.
#include "mainframe/SnmpView_Mainframe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Report = SnmpView_DevBase::ReportBlock;
using Status = SnmpView_DevBase::StatusBlock;

// Copies the bytes in the host's own order and puts no demand on the alignment of the target.
void PutInt16(uint8_t* at, int16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// Six single bytes without padding, so the struct can be copied straight into a block. The year
// counts from 1900 and the month from 0: 124 and 2 mean March 2024.
struct Time {
    uint8_t year, month, day, hour, minute, second;
};

// Lays out the block by byte offset: name from 0, start at 256, end at 262, status at 272, then
// six 16-bit values from 274. The values go in with the momentary maximum ahead of the short-term
// one, the reverse of the printed order.
Report MakeReport(const char* name, Time start, Time end, uint8_t status, int16_t range, int16_t program,
                  int16_t momentaryMax, int16_t shortMax, int16_t peak, int16_t overs)
{
    // Zeroing the block also supplies the zero that ends the name, since the copy below leaves it
    // out.
    Report r{};
    std::memcpy(r.data(), name, std::strlen(name));
    std::memcpy(&r[256], &start, 6);
    std::memcpy(&r[262], &end, 6);
    r[272] = status;
    const int16_t values[] = {range, program, momentaryMax, shortMax, peak, overs};
    for (size_t i = 0; i < 6; ++i)
        PutInt16(&r[274 + 2 * i], values[i]);
    return r;
}

}  // namespace

TEST(SnmpViewMainframeTexts, ProgramReports)
{
    const Time start{124, 2, 15, 20, 5, 9};
    const Time end{124, 2, 15, 21, 0, 0};
    // All 256 name bytes are filled, so the start time follows with no zero between; the reader
    // has to stop at the field's length.
    Report unterminated = MakeReport("", start, end, 2, 0, 0, 0, 0, 0, 0);
    std::memset(unterminated.data(), 'N', 256);
    // Levels are stored in tenths, so -231 reads -23.1. Status 2 marks a complete program; with 1
    // the program loudness and range become dashes even though 82 and -231 are stored. A start
    // year of 0 replaces the name with "Initial State", and zero years and their months are
    // printed without the 1900 and the 1 added.
    const struct { const char* name; Report report; std::string text; } cases[] = {
        {"complete: values in tenths, short-term before momentary",
         MakeReport("News at ten", start, end, 2, 82, -231, -180, -195, -12, 3),
         "News at ten:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: -23.1 LUFS, Short-term Max: "
         "-19.5 LUFS, Momentary Max: -18.0 LUFS, Loudness Range: 8.2 LU, Maximum Peak: -1.2 dBFS, "
         "Short-term Overs: 3"},
        {"not complete: no program loudness nor range",
         MakeReport("Live", start, end, 1, 82, -231, -180, -195, -12, 0),
         "Live:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: - LUFS, Short-term Max: -19.5 LUFS, "
         "Momentary Max: -18.0 LUFS, Loudness Range: - LU, Maximum Peak: -1.2 dBFS, Short-term Overs: 0"},
        {"no start time: the initial state, the time as stored",
         MakeReport("ignored", Time{0, 0, 0, 0, 0, 0}, Time{0, 1, 2, 3, 4, 5}, 2, 0, -10, 0, 0, 0, 0),
         "Initial State:[0000-00-00-00-00-00]-[0000-01-02-03-04-05]:Program Loudness: -1.0 LUFS, Short-term Max: "
         "0.0 LUFS, Momentary Max: 0.0 LUFS, Loudness Range: 0.0 LU, Maximum Peak: 0.0 dBFS, Short-term Overs: 0"},
        {"a name without its zero ends at the start time", unterminated,
         std::string(256, 'N') + ":[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: 0.0 LUFS, "
         "Short-term Max: 0.0 LUFS, Momentary Max: 0.0 LUFS, Loudness Range: 0.0 LU, Maximum Peak: 0.0 dBFS, "
         "Short-term Overs: 0"},
        {"a name with a percent sign is text, not a format",
         MakeReport("100%s %n", start, end, 1, 0, 0, 0, 0, 0, 0),
         "100%s %n:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: - LUFS, Short-term Max: 0.0 LUFS, "
         "Momentary Max: 0.0 LUFS, Loudness Range: - LU, Maximum Peak: 0.0 dBFS, Short-term Overs: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnmpView_Mainframe::ProgramText(c.report), c.text);
    }
}

TEST(SnmpViewMainframeTexts, ShortTermOvers)
{
    // A level of -5 must read -0.5: whole-number division by 10 gives 0 there and would lose the
    // sign.
    const struct { const char* name; Time time; int16_t level, overs; const char* text; } cases[] = {
        {"dated", {125, 11, 31, 23, 59, 58}, -180, 4, "[2025-12-31-23-59-58]: Short-term Over: -18.0 LUFS (Overs:4)"},
        {"no year: month as stored", {0, 11, 1, 2, 3, 4}, -5, 1, "[0000-11-01-02-03-04]: Short-term Over: -0.5 LUFS (Overs:1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Status s{};
        // The over record has its time at byte 4, the level at 10 and the count of overs at 12.
        std::memcpy(&s[4], &c.time, 6);
        PutInt16(&s[10], c.level);
        PutInt16(&s[12], c.overs);
        EXPECT_EQ(SnmpView_Mainframe::OverText(s), c.text);
    }
}
