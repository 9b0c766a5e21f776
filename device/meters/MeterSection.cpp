/*
 * Builds a row of meter strips and draws the title, scale and labels around them. Creation stores
 * the type and resets a running x; AddMeter and AddShortMeter place a strip there and move it on,
 * and the centring methods then shift the finished row. Draw compares a key of the layout with the
 * kept one, collects the marks anew when it differs, paints them and then the children.
 * CollectMarks is virtual, so a derived section can change the marks while caching and painting
 * stay here.
 */
#include "device/meters/MeterSection.h"

#include "device/DeviceBaseBall.h"
#include "device/meters/MeterStrip.h"
#include "device/meters/MeterTickTables.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiBackground.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t SCALE_TEXT_INDEX = 5;        // the scheme's text entry
constexpr int32_t TICK_OPACITY = 96;
constexpr int32_t CENTRE_TICK_OPACITY = 160;
constexpr int32_t SIDE_MARGIN = 6;             // top and bottom room of strips without a header
constexpr int32_t SHORT_TOP = 31;
constexpr int32_t SHORT_TOP_BARE = 7;
constexpr int32_t SHORT_HEIGHT = 10;
constexpr int32_t SHORT_LAMP_HEIGHT = 14;
constexpr int32_t SHORT_GAP = 4;
constexpr int32_t LAMP_SHIFT = 2;              // lamp strips start 2 pixels left of their place
constexpr int32_t HEADER_HEIGHT = 30;          // room for the title and the labels
constexpr int32_t LABEL_SCALE_PADDING = 8;
constexpr int32_t REFERENCE_DB = 30;           // gain offsets are counted from 30 dB

bool IsLampType(int32_t type)
{
    // A range test: a type numbered between these two counts as a lamp strip, so the order of the
    // type numbers matters.
    return type >= MeterStrip::TYPE_LAMP && type <= MeterStrip::TYPE_FOUR_STATES;
}

int32_t SpanOf(int16_t rangeShift)
{
    // Half the width of a centre scale in dB: 18, 9, 4, 2 and 1 for shifts 0 to 4, then 0. The
    // outer cases keep negative and too large counts away from the shift, where C++ leaves the
    // result undefined.
    return rangeShift <= 0 ? 18 : rangeShift >= 5 ? 0 : 18 >> rangeShift;
}

}  // namespace

MeterSection::MeterSection() = default;

// Each strip leaves the child list as it is deleted.
MeterSection::~MeterSection()
{
    // Done in the body, while the section's other members still exist, instead of at the point the
    // member order would give.
    m_strips.clear();
}

// The common part of the Create variants, which differ in the room they reserve for the scale. The
// fields are set even when the base creation fails. Strips are not touched here; they are added
// afterwards from FIRST_STRIP_X on.
bool MeterSection::CreateWithArea(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y,
                                  int32_t width, int32_t height, UiBall* parent, int32_t scaleArea)
{
    m_type = type;
    m_module = module;
    // A std::string must not be built from a null pointer, so no title becomes an empty one, which
    // AddText later leaves out.
    m_title = title ? title : "";
    m_scaleLabel.clear();
    m_scaleArea = scaleArea;
    m_nextX = FIRST_STRIP_X;
    m_header = 1;
    const bool ok = UiBall::Create(1, x, y, width, height, 0, true, parent);
    SetOwned(false);
    return ok;
}

bool MeterSection::Create(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                          int32_t height, UiBall* parent)
{
    return CreateWithArea(type, module, title, x, y, width, height, parent, SCALE_AREA);
}

bool MeterSection::CreateWide(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                              int32_t height, UiBall* parent)
{
    return CreateWithArea(type, module, title, x, y, width, height, parent, SCALE_AREA_WIDE);
}

bool MeterSection::CreateAlt(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                             int32_t height, UiBall* parent)
{
    return CreateWithArea(type, module, title, x, y, width, height, parent, SCALE_AREA_WIDE);
}

bool MeterSection::CreateFlush(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y,
                               int32_t width, int32_t height, UiBall* parent)
{
    // With no room reserved, CenterMeters centres the row in the full width.
    return CreateWithArea(type, module, title, x, y, width, height, parent, 0);
}

bool MeterSection::Tick(uint32_t count, uint32_t now)
{
    return UiBall::Tick(count, now);
}

void MeterSection::SetSideTexts(const char* left, const char* right)
{
    // Null becomes an empty text, for which no mark is made. The texts appear with the types that
    // call AddSideTexts.
    m_leftText = left ? left : "";
    m_rightText = right ? right : "";
}

void MeterSection::SetStripLamp(UiColor color, int32_t brightnessRange)
{
    // AddStrip reads both values when it makes a strip, so set them before adding lamps; strips
    // already in the row keep what they have.
    m_stripLampColor = color;
    m_stripBrightness = brightnessRange;
}

UiColor MeterSection::ScaleColor() const
{
    // SCHEME_SCALE_COLOR marks that no colour of its own was set. The colour is looked up at each
    // painting and is not part of the marks' key, so changing it needs no new marks.
    if (m_scaleColor != SCHEME_SCALE_COLOR)
        return m_scaleColor;
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->Color(SCALE_TEXT_INDEX) : UiTheme::NO_COLOR;
}

// ---- Strips ----

MeterStrip* MeterSection::AddStrip(const char* label, uint8_t meterId, const UiRect& r, bool lampSettings)
{
    // Until the push_back below the strip belongs to this pointer, so a failed creation deletes it
    // and the row stays as it was.
    auto strip = std::make_unique<MeterStrip>();
    if (!strip->Create(FindDeviceBall(this), m_type, m_module, meterId, label, r.left, r.top, r.Width(), r.Height(),
                       this))
        return nullptr;
    // A new strip takes over the units and range shift set so far; later changes reach it through
    // the setters, which go over the whole row.
    strip->SetUnitsPerDb(m_unitsPerDb);
    strip->SetRangeShift(m_rangeShift);
    if (lampSettings) {
        strip->SetLamp(m_stripLampColor, MeterStrip::NO_LAMP_INDEX);
        strip->SetBrightness(m_stripBrightness, MeterStrip::DEFAULT_MINIMUM_OPACITY);
    } else if (m_type != MeterStrip::TYPE_NARROW && m_stripBarColor != MeterStrip::USE_LIT_IMAGE) {
        strip->SetBarColor(m_stripBarColor);
    }
    m_strips.push_back(std::move(strip));
    // The pointer stays valid when the vector grows, because the strip itself does not move;
    // m_strips remains the owner.
    return m_strips.back().get();
}

MeterStrip* MeterSection::AddMeter(const char* label, uint8_t meterId, int32_t width, int32_t topMargin,
                                   int32_t extraGap)
{
    const int32_t H = Height();
    const int32_t x = m_nextX;
    // The place is used up before the strip is made, so a failed strip leaves a hole. From x 20
    // with width 10 and gap 4 the next strip starts at 34.
    m_nextX += width + extraGap;
    if (m_type == MeterStrip::TYPE_NARROW)
        return AddStrip(label, meterId, UiRect(x, 0, x + width, H), false);
    if (IsLampType(m_type)) {
        const int32_t top = m_header ? topMargin : 0;
        // A lamp covers the extra gap as well, so neighbours touch: with width 30 and gap 4, a
        // lamp at place 20 spans 18 to 52, and the next begins at 52.
        return AddStrip(label, meterId, UiRect(x - LAMP_SHIFT, top, x - LAMP_SHIFT + width + extraGap, H), true);
    }
    // Without a header `topMargin` is not used and the strip keeps 6 pixels free above, as it does
    // below.
    const int32_t top = m_header ? topMargin : SIDE_MARGIN;
    return AddStrip(label, meterId, UiRect(x, top, x + width, H - SIDE_MARGIN), false);
}

MeterStrip* MeterSection::AddShortMeter(const char* label, uint8_t meterId, int32_t width)
{
    // The header state counts at the moment of adding: 31 pixels leave room for title and labels,
    // 7 are enough without them. A later change does not move the strip.
    const int32_t y = m_header ? SHORT_TOP : SHORT_TOP_BARE;
    const int32_t x = m_nextX;
    m_nextX += width + SHORT_GAP;
    if (IsLampType(m_type))
        return AddStrip(label, meterId, UiRect(x - LAMP_SHIFT, y, x - LAMP_SHIFT + width, y + SHORT_LAMP_HEIGHT),
                        true);
    return AddStrip(label, meterId, UiRect(x, y, x + width, y + SHORT_HEIGHT), false);
}

void MeterSection::SetScaleLabel(const char* text)
{
    if (!text) {
        m_scaleLabel.clear();
        m_scaleArea = SCALE_AREA;
        return;
    }
    m_scaleLabel = text;
    UiTheme* theme = UiTheme::Current();
    const UiTextSize size = UiMeasureText(text, UiRect(0, 0, Width(), Height()), DT_SINGLELINE | DT_VCENTER,
                                          theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr);
    // The label's width becomes the gap CenterMeters opens, so set the label before centring. A
    // text 22 pixels wide gives an area of 30; a negative measure counts as 0.
    m_scaleArea = std::max(size.width, 0) + LABEL_SCALE_PADDING;
}

void MeterSection::SetUnitsPerDb(int16_t u)
{
    // Kept at 1 or more. The value is part of the marks' key, so the next drawing works out the
    // tick positions again.
    m_unitsPerDb = std::max<int16_t>(u, 1);
    for (auto& strip : m_strips)
        strip->SetUnitsPerDb(m_unitsPerDb);
}

void MeterSection::SetRangeShift(int16_t n)
{
    m_rangeShift = n;
    for (auto& strip : m_strips)
        strip->SetRangeShift(n);
    // The numbers of a centre scale depend on the shift, so the section has to be drawn anew, not
    // just its strips.
    Invalidate();
}

void MeterSection::SetInverted(bool on)
{
    // Reaches the strips there are now; the section keeps no copy for ones added later, so call it
    // after the row is built. The same holds for SetSecondaryMeter.
    for (auto& strip : m_strips)
        strip->SetInverted(on);
}

void MeterSection::SetSecondaryMeter(bool on, int32_t idOffset)
{
    for (auto& strip : m_strips)
        strip->SetSecondary(on, idOffset);
}

void MeterSection::SetMeterBarOn(int32_t index, bool on)
{
    // An index without a strip is ignored, here and in the two setters that follow.
    if (index < 0 || static_cast<size_t>(index) >= m_strips.size())
        return;
    MeterStrip& strip = *m_strips[static_cast<size_t>(index)];
    // Views set their bars again on every meter refresh: an unchanged bar draws nothing new.
    if (strip.IsBarOn() == on)
        return;
    strip.SetBarOn(on);
    strip.Invalidate();
}

void MeterSection::SetMeterId(int32_t index, uint8_t meterId)
{
    if (index < 0 || static_cast<size_t>(index) >= m_strips.size())
        return;
    m_strips[static_cast<size_t>(index)]->SetMeterId(meterId);
}

void MeterSection::SetMeterOffset(int32_t index, int32_t value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_strips.size())
        return;
    const int32_t reference = REFERENCE_DB * m_unitsPerDb;
    // With 10 units per dB the reference is 300: a value of 250 gives an offset of -50, and 300 or
    // more gives 0, so the offset is never positive.
    const int32_t offset = value < reference ? value - reference : 0;
    // With large units the difference can leave the 16-bit range; clamping keeps the cast from
    // wrapping to another sign.
    m_strips[static_cast<size_t>(index)]->ApplyGainOffset(static_cast<int16_t>(std::clamp(offset, -32768, 32767)));
}

// ---- Layout ----

void MeterSection::MoveStrips(size_t from, size_t to, int32_t dx)
{
    if (dx == 0)
        return;
    for (size_t i = from; i < to && i < m_strips.size(); ++i) {
        MeterStrip* strip = m_strips[i].get();
        const UiRect r = strip->GetRect();
        // The strip is hidden while it changes place and shown afterwards whatever its state was
        // before, so hide strips after the row has been centred.
        strip->SetVisible(false);
        strip->Move(r.left + dx, r.top);
        strip->SetVisible(true);
    }
}

bool MeterSection::CreateGainReductionRow(uint8_t module, int32_t x, int32_t y, int32_t width, bool centred,
                                          UiBall* parent)
{
    constexpr int32_t TYPE = 15, HEIGHT = 70, STRIP = 161, GAP = 20;
    const bool ok = Create(TYPE, module, nullptr, x, y, width, HEIGHT, parent);
    // Create has just switched the header on, so both strips lie at y 31. Switching it off before
    // this point would put them at 7.
    AddShortMeter(nullptr, 1, STRIP);
    AddSpace(GAP);
    AddShortMeter(nullptr, 2, STRIP);
    if (centred)
        CenterMeters();
    // Laid out while the scale was on; drawn without it.
    SetHeader(false);
    SetScaleShown(false);
    return ok;
}

void MeterSection::CenterMeters()
{
    if (m_strips.empty())
        return;
    // A section with a scale label has its scale in the middle of the row; without one the scale
    // area lies left of the strips.
    if (!m_scaleLabel.empty()) {
        CenterMetersAroundScale();
        return;
    }
    const int32_t span = Last().GetRect().right - First().GetRect().left;
    const int32_t W = Width(), S = m_scaleArea;
    // A row that leaves no free room stays where its strips were added.
    if (span + S >= W)
        return;
    // Centres the row in what is left beside the scale area. With width 200, area 30, span 100 and
    // the first strip at 40, the row should start at 30 + 35 = 65, so it moves by 25.
    const int32_t dx = S + (W - S - span) / 2 - First().GetRect().left;
    MoveStrips(0, m_strips.size(), dx);
}

void MeterSection::CenterMetersAroundScale()
{
    if (m_strips.empty())
        return;
    const int32_t span = Last().GetRect().right - First().GetRect().left;
    // Row and gap are centred together: with width 200, area 30 and span 100 the row starts at 35.
    // The span must not contain the gap yet, so call this once for a row.
    const int32_t dx = (Width() - m_scaleArea - span) / 2 - First().GetRect().left;
    if (dx == 0)
        return;
    // With an odd count the extra strip goes to the right half: three strips split into one and
    // two. AddScaleLabel finds the gap by the same division.
    const size_t half = m_strips.size() / 2;
    MoveStrips(0, half, dx);
    MoveStrips(half, m_strips.size(), dx + m_scaleArea);
}

void MeterSection::CenterMetersAroundScaleAlt()
{
    if (m_strips.empty())
        return;
    const int32_t span = Last().GetRect().right - First().GetRect().left;
    const int32_t dx = (Width() - m_scaleArea - span) / 2 - First().GetRect().left;
    // The row moves as one piece and no gap opens. The area is still taken off the width, so the
    // row sits left of the middle and leaves more room on its right.
    MoveStrips(0, m_strips.size(), dx);
}

// ---- Marks ----

int32_t MeterSection::Pos(const MeterStrip& strip, int32_t d) const
{
    // Turns dB into the strip's own units and lets the strip place them, so that ticks follow the
    // same scale as its bar. The product is taken in 64 bits.
    return strip.ScalePixels(static_cast<int64_t>(d) * m_unitsPerDb, m_unitsPerDb);
}

int32_t MeterSection::YOf(int32_t d) const
{
    // Heights are measured on the first strip and used for the whole row, so the strips of a
    // vertical row need the same top and scale. The row must not be empty.
    return First().GetRect().top + Pos(First(), d);
}

void MeterSection::AddTick(Marks& marks, int32_t left, int32_t right, int32_t top, int32_t height, int32_t opacity)
{
    marks.push_back(MeterScaleMark::Tick(UiRect(left, top, right, top + height), opacity));
}

void MeterSection::AddText(Marks& marks, const UiRect& r, uint32_t flags, const char* text)
{
    // A null or empty text adds no mark, which lets callers pass optional texts unchecked. The
    // mark keeps the pointer and copies nothing, so the text must live as long as the marks do.
    if (text && *text)
        marks.push_back(MeterScaleMark::Text(r, flags, text));
}

void MeterSection::AddNumber(Marks& marks, const UiRect& r, uint32_t flags, int32_t value)
{
    // The text stays null so that Chars falls back to the mark's own buffer; a pointer to that
    // buffer would go wrong once the mark is copied into the vector. Twelve characters hold
    // -2147483648 and its terminator.
    MeterScaleMark mark = MeterScaleMark::Text(r, flags, nullptr);
    std::snprintf(mark.number, sizeof mark.number, "%d", static_cast<int>(value));
    marks.push_back(mark);
}

void MeterSection::AddTitle(Marks& marks) const
{
    if (!m_header)
        return;
    const int32_t W = Width();
    const int32_t centre = (First().GetRect().left + Last().GetRect().right) / 2;
    // The title is centred over the strips, not the section: with width 200 and strips from 65 to
    // 165 its box runs from 15 to 215. The box may therefore reach past the section's edges.
    AddText(marks, UiRect(centre - W / 2, 0, centre - W / 2 + W, 100), DT_CENTER, m_title.c_str());
}

void MeterSection::AddScaleLabel(Marks& marks) const
{
    const size_t count = m_strips.size();
    // The label stands between the two middle strips, so it needs at least two.
    if (m_scaleLabel.empty() || count < 2)
        return;
    const int32_t top = m_header ? HEADER_HEIGHT : SIDE_MARGIN;
    AddText(marks,
            UiRect(m_strips[count / 2 - 1]->GetRect().right, top, m_strips[count / 2]->GetRect().left,
                   top + SHORT_HEIGHT),
            DT_SINGLELINE | DT_VCENTER | DT_CENTER, m_scaleLabel.c_str());
}

void MeterSection::AddStripLabels(Marks& marks) const
{
    if (!m_header)
        return;
    for (const auto& strip : m_strips) {
        const UiRect& r = strip->GetRect();
        // The box is 10 pixels wider than the strip on both sides, which gives a label longer than
        // a narrow strip some room.
        AddText(marks, UiRect(r.left - 10, 14, r.right + 10, 50), DT_CENTER, strip->Label().c_str());
    }
}

// `inset`: the lamp strips' 2 pixels, by which both texts come closer to the row.
void MeterSection::AddSideTexts(Marks& marks, int32_t inset) const
{
    const int32_t top = m_header ? HEADER_HEIGHT : 0;
    // For a lamp placed at x the strip begins at x - 2, and the inset makes the text end at x - 4,
    // as it does for a strip without the shift.
    AddText(marks, UiRect(0, top, First().GetRect().left - 4 + inset, Height()), DT_SINGLELINE | DT_VCENTER | DT_RIGHT,
            m_leftText.c_str());
    AddText(marks, UiRect(Last().GetRect().right + 4 - inset, top, Width(), Height()), DT_SINGLELINE | DT_VCENTER,
            m_rightText.c_str());
}

void MeterSection::AddLevelScalesUnder(Marks& marks) const
{
    for (const auto& s : m_strips) {
        const UiRect& r = s->GetRect();
        // These scales run from the right edge to the left: a position of 12 pixels puts the
        // tick's right end 12 pixels before the strip's end. Each strip has its own scale.
        for (int32_t d : MeterTicks::F)
            AddTick(marks, r.right - Pos(*s, d) - 2, r.right - Pos(*s, d), r.top + 10, 2, TICK_OPACITY);
        const int32_t top = r.top + 14, bottom = r.top + 24, right = r.right + 6;
        AddText(marks, UiRect(r.right - 4 - Pos(*s, -6), top, right, bottom), DT_LEFT, "6");
        AddText(marks, UiRect(r.right - 4 - Pos(*s, -3), top, right, bottom), DT_LEFT, "3");
        AddText(marks, UiRect(r.right - 4, top, right, bottom), DT_LEFT, "sc");
    }
}

void MeterSection::CollectMarks(Marks& marks) const
{
    // Cleared before the test, so an empty row ends with no marks; everything after it relies on
    // First and Last.
    marks.clear();
    if (m_strips.empty())
        return;
    AddTitle(marks);

    const MeterStrip& first = First();
    const UiRect F = first.GetRect();
    const UiRect last = Last().GetRect();
    const int32_t H = Height();
    const bool vertical = first.IsVertical();
    // The level types show their scale beside vertical strips and only while it is switched on.
    // Title and labels do not depend on this.
    const bool levelScale = vertical && m_scaleShown;
    // The column of numbers left of the row; `shift` moves it further left, `bottom` < 0 is the section's.
    auto leftNumber = [&](const MeterTicks::Number& n, int32_t shift, int32_t bottom, int32_t raise) {
        const int32_t right = F.left - 8 - shift;
        // With area 30 and the first strip at 65 the column runs from 31 to 57. Each box starts 5
        // pixels above its tick, which centres a line about 10 pixels high on it.
        AddText(marks, UiRect(right - m_scaleArea + 4, YOf(n.db) - 5 - raise, right, bottom < 0 ? H : bottom),
                DT_RIGHT, n.text);
    };
    auto leftTicks = [&](std::span<const int32_t> table) {
        for (int32_t d : table)
            AddTick(marks, F.left - 6, F.left - 4, YOf(d), 1, TICK_OPACITY);
    };

    switch (m_type) {
    case MeterStrip::TYPE_LEVEL:
    case MeterStrip::TYPE_NARROW: {
        if (!levelScale)
            break;
        // A section of 170 pixels or more has room for the fuller tick and number tables.
        const bool tall = H >= 170;
        leftTicks(tall ? std::span<const int32_t>(MeterTicks::B) : std::span<const int32_t>(MeterTicks::A));
        for (const auto& n : tall ? std::span<const MeterTicks::Number>(MeterTicks::LEVEL_TALL)
                                  : std::span<const MeterTicks::Number>(MeterTicks::LEVEL_SHORT))
            leftNumber(n, 0, -1, 0);
        break;
    }
    case MeterStrip::TYPE_LEVEL_SEGMENTS: {
        if (!levelScale)
            break;
        leftTicks(MeterTicks::C);
        // The long ticks are two pixels high and reach 2 pixels further left, which is why the
        // numbers below are shifted by 2.
        for (int32_t d : MeterTicks::LONG_1)
            AddTick(marks, F.left - 8, F.left - 4, YOf(d), 2, TICK_OPACITY);
        for (const auto& n : H >= 180 ? std::span<const MeterTicks::Number>(MeterTicks::SEGMENTS_TALL)
                                      : std::span<const MeterTicks::Number>(MeterTicks::SEGMENTS_SHORT))
            leftNumber(n, 2, -1, 0);
        break;
    }
    case MeterStrip::TYPE_LEVEL_PLUS3: {
        if (!levelScale)
            break;
        for (int32_t d : MeterTicks::D) {
            // These two values get thicker ticks than the rest of the table.
            const bool twoHigh = d == -18 || d == -20;
            AddTick(marks, F.left - 6, F.left - 4, YOf(d), twoHigh ? 2 : 1, TICK_OPACITY);
        }
        if (H > 130)
            leftTicks(MeterTicks::EXTRA_2);
        const auto numbers = H >= 130 ? std::span<const MeterTicks::Number>(MeterTicks::PLUS3_TALL)
                                      : std::span<const MeterTicks::Number>(MeterTicks::SEGMENTS_SHORT);
        for (const auto& n : numbers) {
            // The lowest entry is told by its address, so the loop must go by reference. Its box
            // ends 5 pixels under its tick, while the others reach down to the section's edge.
            const bool lowest = &n == &numbers.back();
            leftNumber(n, 0, lowest ? YOf(n.db) + 5 : -1, n.db == -18 ? 1 : 0);
        }
        break;
    }
    case MeterStrip::TYPE_CENTER: {
        // The range shift zooms the scale: with a shift of 1 the span is 9, and ticks beyond -9
        // and 9 are left out.
        const int32_t R = SpanOf(m_rangeShift);
        for (int32_t d : MeterTicks::E)
            if (d >= -R && d <= R)
                AddTick(marks, F.left - 6, F.left - 4, YOf(d), 1, TICK_OPACITY);
        auto number = [&](int32_t d, int32_t value) {
            const int32_t right = F.left - 8;
            AddNumber(marks, UiRect(right - m_scaleArea + 4, YOf(d) - 5, right, H), DT_RIGHT, value);
        };
        number(R, -R);
        number(-R, -R);
        number(0, 0);
        // One more number goes between 0 and the lower end where there is room: -6 for a span of
        // 18, -3 for 9, none for 4 and less.
        if (R > 17)
            number(-6, -6);
        else if (R >= 9)
            number(-3, -3);
        break;
    }
    case MeterStrip::TYPE_GAIN: {
        if (!vertical)
            break;
        leftTicks(MeterTicks::I);
        for (const auto& n : MeterTicks::GAIN)
            leftNumber(n, 0, F.bottom + 5, 0);
        break;
    }
    case MeterStrip::TYPE_BALANCE:
    case MeterStrip::TYPE_BALANCE_FINE: {
        if (vertical)
            break;
        const bool fine = m_type == MeterStrip::TYPE_BALANCE_FINE;
        const auto table = fine ? std::span<const int32_t>(MeterTicks::K) : std::span<const int32_t>(MeterTicks::J);
        const auto numbers = fine ? std::span<const MeterTicks::Number>(MeterTicks::BALANCE_K)
                                  : std::span<const MeterTicks::Number>(MeterTicks::BALANCE_J);
        // Horizontal strips have a scale of their own each, but its height comes from the first
        // strip's bottom, which keeps the scales in line.
        for (const auto& s : m_strips) {
            const UiRect& r = s->GetRect();
            for (int32_t d : table)
                AddTick(marks, r.left + Pos(*s, d), r.left + Pos(*s, d) + 1, F.bottom + 4, 4, TICK_OPACITY);
            for (const auto& n : numbers) {
                // In a one-character text index 1 is the terminator, so the test needs no length;
                // the text must not be empty.
                const int32_t back = n.text[1] ? 5 : 2;   // two-digit numbers start further left
                AddText(marks, UiRect(r.left + Pos(*s, n.db) - back, F.bottom + 10, r.right + 5, F.bottom + 26),
                        DT_LEFT, n.text);
            }
        }
        break;
    }
    case MeterStrip::TYPE_SHORT_12: {
        if (vertical) {
            for (int32_t d : MeterTicks::G) {
                const bool wide = d == 0 || d == -6 || d == -12;
                AddTick(marks, F.left - (wide ? 8 : 6), F.left - 4, YOf(d), 1, TICK_OPACITY);
            }
            break;
        }
        for (const auto& s : m_strips) {
            const UiRect& r = s->GetRect();
            for (int32_t d : MeterTicks::F) {
                const int32_t x = r.left + Pos(*s, d) - 1;
                AddTick(marks, x, x + 1, r.top + 10, 2, TICK_OPACITY);
                // The second tick lies over the first and is one pixel higher. Both are blended at
                // the same opacity, so these three values look stronger as well as longer.
                if (d == -6 || d == -3 || d == 0)
                    AddTick(marks, x, x + 1, r.top + 10, 3, TICK_OPACITY);
            }
            const int32_t top = r.top + 14, bottom = r.top + 24, right = r.right + 3;
            AddText(marks, UiRect(r.left + Pos(*s, -6) - 3, top, right, bottom), DT_LEFT, "6");
            AddText(marks, UiRect(r.left + Pos(*s, -3) - 3, top, right, bottom), DT_LEFT, "3");
            AddText(marks, UiRect(r.right - 2, top, right, bottom), DT_LEFT, "0");
        }
        break;
    }
    case MeterStrip::TYPE_SHORT_13: {
        if (!vertical)
            break;
        // This type has its scale right of the last strip; TYPE_SHORT_14 uses the same tables on
        // the left.
        for (int32_t d : MeterTicks::H)
            AddTick(marks, last.right + 5, last.right + 8, YOf(d), 1, TICK_OPACITY);
        for (const auto& n : MeterTicks::SHORT_13)
            AddText(marks, UiRect(last.right + 12, YOf(n.db) - 6, last.right + 26, H), DT_LEFT, n.text);
        break;
    }
    case MeterStrip::TYPE_SHORT_14: {
        if (!vertical)
            break;
        for (int32_t d : MeterTicks::H) {
            // These two ticks reach 2 pixels further out than the others.
            const bool wide = d == -2 || d == -8;
            AddTick(marks, F.left - (wide ? 8 : 6), F.left - 4, YOf(d), 1, TICK_OPACITY);
        }
        for (const auto& n : MeterTicks::SHORT_13)
            AddText(marks, UiRect(F.left - 20, YOf(n.db) - 6, F.left - 10, YOf(n.db) + 4), DT_LEFT, n.text);
        break;
    }
    case MeterStrip::TYPE_LOUDNESS: {
        if (!m_scaleShown)
            break;
        const int32_t u = m_unitsPerDb;
        if (vertical) {
            const int32_t half = first.ScalePixels(u / 2, u);
            for (int32_t d : MeterTicks::L) {
                AddTick(marks, F.left - 7, F.left - 4, YOf(d), 1, TICK_OPACITY);
                if (d != 12)
                    AddTick(marks, F.left - 7, F.left - 4, YOf(d) + half, 1, TICK_OPACITY);
            }
            for (const auto& n : MeterTicks::LOUDNESS)
                AddText(marks, UiRect(F.left - 22, YOf(n.db) - 4, F.left - 10, H), DT_CENTER, n.text);
            break;
        }
        for (const auto& s : m_strips) {
            const UiRect& r = s->GetRect();
            for (size_t i = 0; i + 1 < std::size(MeterTicks::L); ++i) {
                const int32_t a = MeterTicks::L[i], b = MeterTicks::L[i + 1];
                // Puts a lower tick halfway between two neighbouring values. The middle is taken
                // in units, not dB, so halves survive: for 3 and 6 with 10 units per dB it is 30 +
                // 15 = 45, or 4.5 dB.
                const int32_t x = r.left + s->ScalePixels(a * u + ((b - a) * u) / 2, u) - 1;
                AddTick(marks, x, x + 1, r.top + 10, 2, TICK_OPACITY);
            }
            for (int32_t d : MeterTicks::L) {
                const int32_t x = r.left + Pos(*s, d) - 1;
                AddTick(marks, x, x + 1, r.top + 10, 3, TICK_OPACITY);
            }
            const int32_t top = r.top + 14, bottom = r.top + 24, right = r.right + 3;
            for (const auto& n : MeterTicks::LOUDNESS)
                AddText(marks, UiRect(r.left + Pos(*s, n.db) - (n.db == 12 ? 6 : 3), top, right, bottom), DT_LEFT,
                        n.text);
        }
        break;
    }
    case MeterStrip::TYPE_CENTER_20: {
        for (int32_t d : MeterTicks::K) {
            const int32_t y = YOf(d);
            // The centre tick comes one pixel closer to the strip on both sides and is more
            // opaque, so that zero stands out.
            if (d == 0) {
                AddTick(marks, F.left - 7, F.left - 3, y, 1, CENTRE_TICK_OPACITY);
                AddTick(marks, F.right + 3, F.right + 7, y, 1, CENTRE_TICK_OPACITY);
            } else {
                AddTick(marks, F.left - 7, F.left - 4, y, 1, TICK_OPACITY);
                AddTick(marks, F.right + 4, F.right + 7, y, 1, TICK_OPACITY);
            }
        }
        // The numbers have a switch of their own; the ticks stay when it is off.
        if (m_numbersShown)
            for (const auto& n : MeterTicks::CENTER_20)
                AddText(marks, UiRect(F.left - 30, YOf(n.db) - 5, F.left - 10, YOf(n.db) + 5), DT_RIGHT, n.text);
        break;
    }
    case MeterStrip::TYPE_LAMP:
        // The inset makes up for the 2 pixels by which AddMeter and AddShortMeter move lamps to
        // the left.
        AddSideTexts(marks, LAMP_SHIFT);
        break;
    case MeterStrip::TYPE_LED:
    case MeterStrip::TYPE_LED_GREEN:
    case MeterStrip::TYPE_LED_STATES:
    case MeterStrip::TYPE_FOUR_STATES:
    case MeterStrip::TYPE_ARROW_1:
    case MeterStrip::TYPE_ARROW_2:
    case MeterStrip::TYPE_STEPS:
        AddSideTexts(marks, 0);
        break;
    default:
        break;
    }

    // Each case leaves by a break, not a return, so types without a scale, or with it switched
    // off, still get their labels.
    AddScaleLabel(marks);
    AddStripLabels(marks);
}

// ---- Drawing ----

template <typename Fn>
void MeterSection::ForEachMarksKeyWord(Fn&& fn) const
{
    // Strings enter by address and length. The address matters because the marks hold pointers
    // into these strings: after a string has taken a new buffer, the kept marks would point at the
    // old one.
    const auto text = [&fn](const std::string& s) {
        fn(reinterpret_cast<intptr_t>(s.c_str()));
        fn(static_cast<intptr_t>(s.size()));
    };
    // Two 32-bit values share a word, which takes an intptr_t of 64 bits. The cast to unsigned
    // keeps a negative low half from spreading its sign over the high one: left 5 and top -1 give
    // 0x5FFFFFFFF.
    fn((static_cast<intptr_t>(Width()) << 32) | static_cast<uint32_t>(Height()));
    fn((static_cast<intptr_t>(m_type) << 32) | static_cast<uint32_t>(m_scaleArea));
    // The flags lie above bit 32 and the two 16-bit values below it, so none can run into another.
    // A new setting that CollectMarks reads belongs in this key too, or a change of it would leave
    // the old marks on screen.
    fn((static_cast<intptr_t>(m_header) << 48) | (static_cast<intptr_t>(m_scaleShown) << 40) |
       (static_cast<intptr_t>(m_numbersShown) << 32) | (static_cast<intptr_t>(static_cast<uint16_t>(m_unitsPerDb)) << 16) |
       static_cast<uint16_t>(m_rangeShift));
    fn(static_cast<intptr_t>(m_strips.size()));
    text(m_title);
    text(m_leftText);
    text(m_rightText);
    text(m_scaleLabel);
    for (const auto& strip : m_strips) {
        const UiRect& r = strip->GetRect();
        fn((static_cast<intptr_t>(r.left) << 32) | static_cast<uint32_t>(r.top));
        fn((static_cast<intptr_t>(r.right) << 32) | static_cast<uint32_t>(r.bottom));
        fn((static_cast<intptr_t>(strip->MeterType()) << 40) | (static_cast<intptr_t>(strip->IsInverted()) << 32) |
           (static_cast<intptr_t>(static_cast<uint16_t>(strip->UnitsPerDb())) << 16) |
           static_cast<uint16_t>(strip->RangeShift()));
        text(strip->Label());
    }
}

bool MeterSection::MarksKeyIsKept() const
{
    // Compares word by word as the key is produced, so a drawing without changes builds no new
    // vector. A row gives 12 words and 5 more for each strip, so an empty kept key never matches.
    size_t i = 0;
    bool same = true;
    ForEachMarksKeyWord([&](intptr_t word) {
        same = same && i < m_marksKey.size() && m_marksKey[i] == word;
        ++i;
    });
    // The count catches a kept key that is longer than the new one but begins the same.
    return same && i == m_marksKey.size();
}

void MeterSection::PaintMarks(int32_t x, int32_t y, ImageView& canvas, const Marks& marks) const
{
    UiTheme* theme = UiTheme::Current();
    const UiColor color = ScaleColor();
    // Without a theme there is no font, and NO_COLOR means there is nothing to draw with.
    if (!theme || color == UiTheme::NO_COLOR)
        return;
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_10);
    // x and y are the section coordinates of the canvas's top left corner: a canvas of 50 by 20 at
    // (10, 30) covers 10 to 60 and 30 to 50. Marks outside that part are skipped.
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    for (const MeterScaleMark& mark : marks) {
        UiRect meet;
        if (!meet.Intersect(mark.rect, area))
            continue;
        if (mark.kind == MeterScaleMark::TICK)
            UiFillRect(x, y, canvas, &mark.rect, color, mark.opacity);
        else
            UiDrawText(x, y, canvas, mark.Chars(), mark.rect, mark.flags, color, font, 255);
    }
}

void MeterSection::DrawStrips(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect target(x, y, x + canvas.Width(), y + canvas.Height());
    // Goes over the child list, not m_strips, so other children of the section are drawn as well.
    for (size_t i = 0; i < GetChildCount(); ++i) {
        UiBall* child = GetChild(i);
        if (!child->IsVisible())
            continue;
        UiRect meet;
        if (!meet.Intersect(child->GetVisibleRect(), target))
            continue;
        // The view is cut in canvas coordinates, so it has to be made before RectToLocal turns
        // `meet` into the child's. With the canvas at x 10, a part starting at 35 begins at 25 in
        // the view.
        ImageView sub = canvas.SubView(UiRect(meet.left - x, meet.top - y, meet.right - x, meet.bottom - y));
        child->RectToLocal(meet);
        // The child's cached picture is tried first, and it draws itself when that returns false.
        if (!child->DrawCached(meet.left, meet.top, sub))
            child->Draw(meet.left, meet.top, sub);
    }
}

bool MeterSection::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (canvas.IsEmpty())
        return false;
    // Without strips there is no scale to place, so the base drawing does the whole work.
    if (m_strips.empty())
        return UiBall::Draw(x, y, canvas);
    if (const UiBackground* background = GetBackground(); background && background->enabled)
        UiFillBackground(x, y, canvas, background->cellSize, background->color1, background->color2,
                         background->image, background->premultiplied != 0);
    if (!MarksKeyIsKept()) {
        // The new key is stored together with the new marks, so the two stay a pair. CollectMarks
        // empties the old list itself.
        m_marksKey.clear();
        ForEachMarksKeyWord([this](intptr_t word) { m_marksKey.push_back(word); });
        CollectMarks(m_marks);
    }
    PaintMarks(x, y, canvas, m_marks);
    // The children come last and so lie over the marks and the background.
    DrawStrips(x, y, canvas);
    return true;
}
