/*
 * Builds a column of labels, indicator strips and meter sections along the right side of an
 * editor, from constant tables. The two public variants, with a stage section and gain row or
 * without them, each fill a Record and pass it to the common Create, which places the parts in
 * that order. Positions are resolved against the editor's size once, during creation, so the
 * editor must already have its final size.
 */
#include "device/avocet/AvocetMeterColumn.h"

#include "platform/posix/SysLog.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"

#include <algorithm>
#include <iterator>

namespace {

// Negative x counts back from the right edge: -115 in an editor 640 wide gives 525. Zero and above
// count from the left.
int32_t FromRight(int32_t x, int32_t width) { return x < 0 ? width + x : x; }

using Col = AvocetMeterColumn;
constexpr Col::Label kColumnLabels[] = {
    {"Input Main", -115, 10}, {"Aux", -37, 10},
    {"L", -121, 28}, {"C", -109, 28}, {"R", -97, 28}, {"L", -81, 28}, {"R", -69, 28}, {".1", -53, 28}, {"L", -37, 28}, {"R", -25, 28},
    {"Lim", -30, 148}, {"Osprey", -35, 200}, {"Malachite", -31, 235},
};
constexpr Col::Strip kColumnStrips[] = {
    {MeterStrip::TYPE_ARROW_1, 29, -127, 10, 10, 10}, {MeterStrip::TYPE_ARROW_2, 29, -49, 10, 5, 10},
    {MeterStrip::TYPE_LED_GREEN, 27, -32, 214, 24, 10}, {MeterStrip::TYPE_LED_GREEN, 28, -32, 249, 24, 10},
};
// Entries stand in display order, not id order: the first L, C and R use ids 1, 3 and 2. The last
// number is the space put before the meter, which sets the groups apart.
constexpr Col::Meter kInputMeters[] = {
    {"L", 1, 0}, {"C", 3, 0}, {"R", 2, 0}, {"L", 5, 4}, {"R", 6, 0}, {".1", 4, 4}, {"L", 7, 4}, {"R", 8, 0},
};
constexpr Col::Meter kOutputMeters[] = {{"L", 17, 0}, {"C", 19, 0}, {"R", 18, 0}, {"L", 21, 4}, {"R", 22, 0}, {".1", 20, 4}};
constexpr Col::Meter kSecondInputMeters[] = {{"L", 9, 0}, {"C", 11, 0}, {"R", 10, 0}, {"L", 13, 4}, {"R", 14, 0}, {".1", 12, 4}};
constexpr Col::Meter kStageMeters[] = {{nullptr, 25, 0}};
// Serves as the index of the stage section and as the number of sections before it, so that
// section has to stay last.
constexpr int32_t STAGE = 3;   // the loudness-control section, last of the sections
constexpr Col::Section kSections[] = {
    {MeterStrip::TYPE_LEVEL_SEGMENTS, nullptr, -145, 40, 145, 90, kInputMeters, 8, 30, 4, true, Col::NO_HEADER},
    {MeterStrip::TYPE_SHORT_13, "Output", -145, -242, 135, 61, kOutputMeters, 8, 30, 4, false, 0},
    {MeterStrip::TYPE_LEVEL_SEGMENTS, nullptr, -145, -185, 145, 180, kSecondInputMeters, 8, 30, 4, true, Col::NO_HEADER},
    {MeterStrip::TYPE_CENTER_20, nullptr, -53, 270, 47, 101, kStageMeters, 16, 16, 8, false, 0},
};
constexpr int32_t GAIN_X = 72, GAIN_Y = 310, GAIN_WIDTH = 350, GAIN_LENGTH = 165;
// The same id as in kStageMeters, so the stage section and the gain row are given the same meter.
constexpr uint8_t GAIN_METER = 25;

}  // namespace

bool AvocetMeterColumn::Create(const Stage& stage, DeviceBaseBall* device, uint8_t module, UiBall* editor)
{
    // The table is constant, so the stage's title and flags go into a local copy. The record
    // refers to that copy, which has to live until Create returns.
    Section sections[std::size(kSections)];
    std::copy(std::begin(kSections), std::end(kSections), sections);
    sections[STAGE].title = stage.title;
    sections[STAGE].flags = stage.flags;
    const Record record = {kColumnLabels, kColumnStrips, sections, stage.gainLabel, GAIN_METER,
                           GAIN_X, GAIN_Y, GAIN_WIDTH, GAIN_LENGTH};
    return Create(record, device, module, editor);
}

bool AvocetMeterColumn::CreateWithoutStage(int32_t secondaryOffset, DeviceBaseBall* device, uint8_t module,
                                           UiBall* editor)
{
    // The span stops before the stage section. The null gain label makes Create skip the gain row,
    // so the zeros after it are not used.
    const Record record = {kColumnLabels, kColumnStrips, std::span<const Section>(kSections, STAGE), nullptr, 0,
                           0, 0, 0, 0, secondaryOffset};
    return Create(record, device, module, editor);
}

bool AvocetMeterColumn::Create(const Record& record, DeviceBaseBall* device, uint8_t module, UiBall* editor)
{
    // Checked before anything is created, since the loops below index fixed arrays by the record's
    // counts.
    if (record.labels.size() > MAX_LABELS || record.strips.size() > MAX_STRIPS || record.sections.size() > MAX_SECTIONS) {
        SysLog::Write("ERROR: AvocetMeterColumn::Create(): the record is larger than the column");
        return false;
    }
    const int32_t w = editor->Width(), h = editor->Height();
    bool ok = true;
    for (size_t k = 0; k < record.labels.size(); ++k) {
        const Label& l = record.labels[k];
        ok = m_labels[k].CreateLabel(FromRight(l.x, w), l.y, l.text, ThemeFont(UiTheme::FONT_PLAIN_9), COLOR_TEXT, editor)
             && ok;
        // A label wider than the room left of the editor's edge ("Malachite") ends at the edge.
        const UiRect& r = m_labels[k].GetRect();
        // At x 609 in an editor 640 wide, a label 40 wide would end at 649, so it moves to 600.
        // One wider than the editor starts at 0.
        if (r.right > w)
            m_labels[k].Move(std::max(0, w - r.Width()), r.top);
    }
    for (size_t k = 0; k < record.strips.size(); ++k) {
        const Strip& s = record.strips[k];
        ok = m_strips[k].Create(device, s.type, module, s.id, nullptr, FromRight(s.x, w), s.y, s.width, s.height, editor)
             && ok;
    }
    for (size_t k = 0; k < record.sections.size(); ++k) {
        const Section& s = record.sections[k];
        MeterSection& section = m_sections[k];
        // A negative y counts up from the bottom: -242 in an editor 480 high gives 238.
        ok = section.Create(s.type, module, s.title, FromRight(s.x, w), s.y < 0 ? h + s.y : s.y, s.width, s.height, editor)
             && ok;
        section.SetHeader((s.flags & NO_HEADER) == 0);
        section.SetNumbersShown((s.flags & NO_NUMBERS) == 0);
        // The space goes in before its meter, so a gap of 4 separates that meter from the previous
        // one.
        for (const Meter& m : s.meters) {
            section.AddSpace(m.gapBefore);
            section.AddMeter(m.label, m.id, s.stripWidth, s.topMargin, s.extraGap);
        }
        // The offset reaches only sections marked secondary, which in kSections are the two input
        // ones.
        if (s.secondary)
            section.SetSecondaryMeter(true, record.secondaryOffset);
        section.SetUnitsPerDb(UNITS_PER_DB);
    }
    if (!record.gainLabel)
        return ok;
    // The row reaches the editor's bottom edge: from y 310 in a height of 480 it is 170 high. It
    // starts hidden, whatever the result.
    ok = m_gainRow.CreateFlush(MeterStrip::TYPE_BALANCE_FINE, module, nullptr, record.gainX, record.gainY, record.gainWidth,
                               h - record.gainY, editor) && ok;
    m_gainRow.AddShortMeter(record.gainLabel, record.gainMeter, record.gainLength);
    m_gainRow.CenterMeters();
    m_gainRow.SetUnitsPerDb(UNITS_PER_DB);
    m_gainRow.SetVisible(false);
    return ok;
}
