/*
 * Collects the scale of a section whose numbers stand in a gap in the middle of its row. Heights
 * come from the first strip through YOf, and horizontal places from the outer strips and the two
 * strips beside the gap, so the strips must have been laid out before. The type picks tick tables
 * and numbers; the title goes in before them, the scale label and strip labels after them.
 */
#include "device/meters/CenterScaleMeterSection.h"

#include "device/meters/MeterStrip.h"
#include "device/meters/MeterTickTables.h"
#include "platform/winapi.h"

#include <algorithm>

namespace {

constexpr int32_t TICK_OPACITY = 96;

int32_t SpanOf(int16_t rangeShift)
{
    // Shifts 0 to 4 give 18, 9, 4, 2 and 1 dB. The outer cases also keep negative and oversized
    // shift counts, which C++ leaves undefined, away from the operator.
    return rangeShift <= 0 ? 18 : rangeShift >= 5 ? 0 : 18 >> rangeShift;
}

}  // namespace

void CenterScaleMeterSection::CollectMarks(Marks& marks) const
{
    // Cleared before the test, so a section without strips ends with no marks; First and Last need
    // a strip.
    marks.clear();
    if (m_strips.empty())
        return;
    AddTitle(marks);

    // A and B: the strips either side of the gap.
    const size_t count = m_strips.size();
    const UiRect F = First().GetRect();
    const UiRect last = Last().GetRect();
    // With four strips A is the second and B the third; with three, the first and second. A single
    // strip serves as both.
    const UiRect A = m_strips[count / 2 == 0 ? 0 : count / 2 - 1]->GetRect();
    const UiRect B = m_strips[std::min(count / 2, count - 1)]->GetRect();
    const bool vertical = First().IsVertical();
    const int32_t H = Height();

    // One value's ticks at the four places: left of the row, either side of the gap, right of the row.
    auto fourTicks = [&](int32_t d, int32_t height, int32_t length, int32_t gapLeft) {
        const int32_t y = YOf(d);
        AddTick(marks, F.left - 4 - length, F.left - 4, y, height, TICK_OPACITY);
        AddTick(marks, A.right + 2, A.right + 2 + length, y, height, TICK_OPACITY);
        AddTick(marks, B.left - gapLeft - length, B.left - gapLeft, y, height, TICK_OPACITY);
        AddTick(marks, last.right + 2, last.right + 2 + length, y, height, TICK_OPACITY);
    };
    // The numbers centred in the gap; the lowest only to its own position + 5.
    auto gapNumbers = [&](std::span<const MeterTicks::Number> numbers, int32_t bottom, int32_t raise18,
                          int32_t lower20) {
        for (const auto& n : numbers) {
            // The offsets move -18 up and -20 down, which gives the two close numbers more room;
            // the callers pass 1 or 0 pixels.
            const int32_t y = YOf(n.db) - 5 - (n.db == -18 ? raise18 : 0) + (n.db == -20 ? lower20 : 0);
            // Compares addresses, so the loop must go by reference, and the table must end with
            // its lowest number.
            const bool lowest = &n == &numbers.back();
            AddText(marks, UiRect(A.right, y, B.left, lowest ? YOf(n.db) + 5 : bottom), DT_CENTER, n.text);
        }
    };

    switch (m_type) {
    case MeterStrip::TYPE_LEVEL:
    case MeterStrip::TYPE_NARROW:
    case MeterStrip::TYPE_LEVEL_SEGMENTS:
    case MeterStrip::TYPE_LEVEL_PLUS3: {
        if (!vertical) {
            // Horizontal strips have their scale under each strip and leave the gap to the label.
            AddLevelScalesUnder(marks);
            break;
        }
        if (m_type == MeterStrip::TYPE_LEVEL || m_type == MeterStrip::TYPE_NARROW) {
            for (int32_t d : MeterTicks::B)
                fourTicks(d, 1, 2, 4);
            gapNumbers(MeterTicks::GAP_LEVEL, A.bottom + 5, 0, 0);
            break;
        }
        const bool plus3 = m_type == MeterStrip::TYPE_LEVEL_PLUS3;
        // Both tables become spans because arrays of different lengths have no common type in a
        // conditional expression.
        for (int32_t d : plus3 ? std::span<const int32_t>(MeterTicks::D) : std::span<const int32_t>(MeterTicks::C))
            fourTicks(d, 1, 2, 4);
        for (int32_t d : plus3 ? std::span<const int32_t>(MeterTicks::LONG_2)
                               : std::span<const int32_t>(MeterTicks::LONG_1))
            fourTicks(d, 2, 4, 4);
        if (plus3)
            gapNumbers(MeterTicks::GAP_PLUS3, A.bottom + 5, 1, 1);
        else
            gapNumbers(MeterTicks::GAP_SEGMENTS, A.bottom + 5, 0, 0);
        break;
    }
    case MeterStrip::TYPE_CENTER: {
        const int32_t R = SpanOf(m_rangeShift);
        for (int32_t d : MeterTicks::E) {
            // Ticks beyond the shown span are dropped: with a shift of 1 those from -9 to 9 stay.
            if (d < -R || d > R)
                continue;
            AddTick(marks, A.right + 2, A.right + 4, YOf(d), 1, TICK_OPACITY);
            AddTick(marks, B.left - 6, B.left - 4, YOf(d), 1, TICK_OPACITY);
        }
        auto number = [&](int32_t d, int32_t value, bool lowest) {
            AddNumber(marks, UiRect(A.right, YOf(d) - 5, B.left, lowest ? YOf(d) + 5 : H), DT_CENTER, value);
        };
        number(R, -R, false);
        number(-R, -R, true);
        number(0, 0, false);
        // A span of 18 has room for a number at -6, a span of 9 for one at -3; smaller spans show
        // just the ends and 0.
        if (R > 17)
            number(-6, -6, false);
        else if (R >= 9)
            number(-3, -3, false);
        break;
    }
    case MeterStrip::TYPE_GAIN: {
        for (int32_t d : MeterTicks::I) {
            const int32_t y = YOf(d);
            AddTick(marks, F.left - 6, F.left - 4, y, 1, TICK_OPACITY);
            AddTick(marks, A.right + 2, A.right + 4, y, 1, TICK_OPACITY);
            AddTick(marks, B.left - 4, B.left - 2, y, 1, TICK_OPACITY);
            AddTick(marks, last.right + 2, last.right + 4, y, 1, TICK_OPACITY);
        }
        gapNumbers(MeterTicks::GAIN, A.bottom + 5, 0, 0);
        break;
    }
    case MeterStrip::TYPE_LAMP:
        // Lamp strips start 2 pixels left of their place, hence the inset.
        AddSideTexts(marks, 2);
        break;
    default:   // the lamps, types 10 to 18 and 20
        AddSideTexts(marks, 0);
        break;
    }

    AddScaleLabel(marks);
    AddStripLabels(marks);
}
