/*
 * Builds a column of labels, strips, meter sections and one gain row inside an editor from a
 * constant record. The parts live in fixed arrays, so the record's sizes are checked before
 * anything is created. Positions depend on the editor's size at that moment, so the editor must be
 * sized first.
 */
#include "units/heron/HeronMeterColumn.h"

#include "platform/posix/SysLog.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"

namespace {

// A negative x counts from the right edge: -40 in a width of 300 gives 260.
int32_t FromRight(int32_t x, int32_t width) { return x < 0 ? width + x : x; }

}  // namespace

bool HeronMeterColumn::Create(const Record& record, DeviceBaseBall* device, uint8_t module, UiBall* editor)
{
    // Refused as a whole, since the loops below index the fixed member arrays by the record's
    // counts.
    if (record.labels.size() > MAX_LABELS || record.strips.size() > MAX_STRIPS || record.sections.size() > MAX_SECTIONS) {
        SysLog::Write("ERROR: HeronMeterColumn::Create(): the record is larger than the column");
        return false;
    }
    const int32_t w = editor->Width(), h = editor->Height();
    // Each creation is called before the && reads ok, so one failure does not stop the later parts
    // from being built, yet the result stays false.
    bool ok = true;
    for (size_t k = 0; k < record.labels.size(); ++k) {
        const Label& l = record.labels[k];
        ok = m_labels[k].CreateLabel(FromRight(l.x, w), l.y, l.text, ThemeFont(UiTheme::FONT_PLAIN_9), COLOR_TEXT, editor)
             && ok;
    }
    for (size_t k = 0; k < record.strips.size(); ++k) {
        const Strip& s = record.strips[k];
        ok = m_strips[k].Create(device, s.type, module, s.id, nullptr, FromRight(s.x, w), s.y, s.width, s.height, editor)
             && ok;
    }
    for (size_t k = 0; k < record.sections.size(); ++k) {
        const Section& s = record.sections[k];
        MeterSection& section = m_sections[k];
        // A negative y counts from the bottom edge, as a negative x does from the right.
        ok = section.Create(s.type, module, s.title, FromRight(s.x, w), s.y < 0 ? h + s.y : s.y, s.width, s.height, editor)
             && ok;
        section.SetHeader((s.flags & NO_HEADER) == 0);
        section.SetNumbersShown((s.flags & NO_NUMBERS) == 0);
        for (const Meter& m : s.meters) {
            // The gap belongs above its meter, so it has to be added first.
            section.AddSpace(m.gapBefore);
            section.AddMeter(m.label, m.id, s.stripWidth, s.topMargin, s.extraGap);
        }
        if (s.secondary)
            section.SetSecondaryMeter(true, SECONDARY_OFFSET);
        section.SetUnitsPerDb(UNITS_PER_DB);
    }
    // The row reaches from gainY to the editor's bottom edge. Unlike the parts above, its x and y
    // are used as given, without counting from the far edge.
    ok = m_gainRow.CreateFlush(MeterStrip::TYPE_BALANCE_FINE, module, nullptr, record.gainX, record.gainY, record.gainWidth,
                               h - record.gainY, editor) && ok;
    m_gainRow.AddShortMeter(record.gainLabel, record.gainMeter, record.gainLength);
    m_gainRow.CenterMeters();
    m_gainRow.SetUnitsPerDb(UNITS_PER_DB);
    // Starts hidden; Create leaves showing it to later code.
    m_gainRow.SetVisible(false);
    return ok;
}
