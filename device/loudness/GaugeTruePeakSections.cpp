/*
 * Builds the true-peak meter sections from small strip tables and shows one of them at a time. The
 * tables give each strip's offset from the source's first meter, and AddStrips turns them into
 * meters of a section, each paired with a secondary meter. CreateAll makes the four sections of an
 * editor, after which SectionFor picks an index and ShowOnly applies it. CreateSection and
 * CreateTitleLines are static and serve sections that the caller owns.
 */
#include "device/loudness/GaugeTruePeakSections.h"

#include "ui/ThemeWords.h"
#include "ui/UiBall.h"

#include <span>

namespace GaugeBase {

namespace {

using Strip = GaugeTruePeakSections::Strip;
// Strips by meter offset, with a gap of 5 between the groups.
constexpr Strip STRIPS_51[] = {{"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"SL", 4, 5}, {"SR", 5, 0}, {"LFE", 3, 5}};
// The offsets follow the source's meter order L, R, C, LFE, SL, SR, so C reads offset 2 although
// it stands second.
constexpr Strip STRIPS_51_POINT_ONE[] = {{"L", 0, 0},  {"C", 2, 0},  {"R", 1, 0},
                                         {"SL", 4, 5}, {"SR", 5, 0}, {".1", 3, 5}};
constexpr Strip STRIPS_71[] = {{"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {".1", 3, 5},
                               {"L", 6, 5}, {"R", 7, 0}, {"L", 4, 5}, {"R", 5, 0}};
constexpr Strip STRIPS_STEREO[] = {{"L", 0, 0}, {"R", 1, 0}};
constexpr int32_t METER_TYPE = 2;
constexpr int32_t TITLE_LINE_Y = 20;
constexpr UiColor WHITE = 0xFFFFFF;

}  // namespace

const std::span<const Strip> GaugeTruePeakSections::STEREO_STRIPS(STRIPS_STEREO);
const std::span<const Strip> GaugeTruePeakSections::POINT_ONE_STRIPS(STRIPS_51_POINT_ONE);
const std::span<const Strip> GaugeTruePeakSections::SEVEN_ONE_STRIPS(STRIPS_71);

// TP_OFF and unknown values give -1, which ShowOnly takes as hiding all sections.
int GaugeTruePeakSections::SectionFor(int32_t tpMeters, bool presetView)
{
    switch (tpMeters) {
    case TP_51:
        return presetView ? SECTION_51_VIEW : SECTION_51;
    case TP_STEREO:
        return presetView ? SECTION_STEREO_VIEW : SECTION_STEREO;
    default:
        return -1;
    }
}

void GaugeTruePeakSections::AddStrips(MeterSection& section, const Source& source, bool stereo)
{
    AddStrips(section, source, stereo ? std::span<const Strip>(STRIPS_STEREO) : std::span<const Strip>(STRIPS_51), WIDE,
              WIDE_SPACING);
}

void GaugeTruePeakSections::AddStrips(MeterSection& section, const Source& source, std::span<const Strip> strips,
                                      int32_t width, int32_t spacing)
{
    for (const Strip& s : strips) {
        section.AddSpace(s.gapBefore);
        section.AddMeter(s.label, static_cast<uint8_t>(source.firstMeter + s.offset), width, STRIP_TOP, spacing);
    }
    // Pairing and centring come after the loop, when all the strips are in the section.
    section.SetSecondaryMeter(true, source.secondaryOffset);
    section.CenterMeters();
}

bool GaugeTruePeakSections::CreateSection(MeterSection& section, std::span<const Strip> strips, const Source& source,
                                          int32_t x, int32_t y, int32_t width, int32_t height, int16_t unitsPerDb,
                                          UiBall* parent)
{
    // The layout is recognised by its table's address, not its contents: a copy of the
    // seven-point-one strips would get the wide strips and the other title.
    const bool sevenOne = strips.data() == SEVEN_ONE_STRIPS.data();
    if (!section.Create(METER_TYPE, source.module, sevenOne ? SEVEN_ONE_TITLE : "True-Peak Input", x, y, width, height,
                        parent))
        return false;
    AddStrips(section, source, strips, sevenOne ? NARROW : WIDE, sevenOne ? NARROW_SPACING : WIDE_SPACING);
    section.SetUnitsPerDb(unitsPerDb);
    section.SetScaleColor(WHITE);
    return true;
}

bool GaugeTruePeakSections::CreateTitleLines(StaticBall (&lines)[3], UiBall* parent)
{
    // Under "Front", "Side" and "Back", from the right edge.
    const struct { int32_t fromRight, width; } places[3] = {{102, 41}, {52, 17}, {27, 17}};
    const int32_t w = parent->Width();
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        // Create stands left of "&& ok", so a failed line doesn't keep the next ones from being
        // made.
        ok = lines[i].Create(w - places[i].fromRight, TITLE_LINE_Y, places[i].width, 1, COLOR_TEXT, parent) && ok;
        lines[i].SetColor(WHITE);
    }
    return ok;
}

bool GaugeTruePeakSections::Create(int i, const Source& source, int32_t height, UiBall* editor)
{
    if (i < 0 || i >= SECTIONS)
        return false;
    m_created[i] = m_sections[i].Create(METER_TYPE, source.module, "True-Peak Input", editor->Width() - WIDTH, TOP,
                                        WIDTH, height, editor);
    // A section that failed stays marked as not created, and ShowOnly then passes it over.
    if (!m_created[i])
        return false;
    // Sections 2 and 3 are the stereo ones, 0 and 1 the five-point-one ones.
    AddStrips(m_sections[i], source, i >= SECTION_STEREO_VIEW);
    return true;
}

bool GaugeTruePeakSections::CreateAll(const Source& source, int32_t engines, UiBall* editor)
{
    const int32_t h = editor->Height();
    const int32_t shortHeight = ShortHeight(h, engines);
    bool ok = true;
    for (int i = 0; i < SECTIONS; ++i)
        ok = Create(i, source, i % 2 == 0 ? shortHeight : h - 20, editor) && ok;
    return ok;
}

void GaugeTruePeakSections::ShowOnly(int shown)
{
    for (int i = 0; i < SECTIONS; ++i)
        if (m_created[i])
            m_sections[i].SetVisible(i == shown);
}

}  // namespace GaugeBase
