#include "device/loudness/GaugeTruePeakSections.h"

#include "ui/UiBall.h"

#include <span>

namespace GaugeBase {

namespace {

// A strip by meter offset, with a gap of 5 before SL and LFE.
struct Strip {
    const char* label;
    int offset;
    int gapBefore;
};
constexpr Strip STRIPS_51[] = {{"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"SL", 4, 5}, {"SR", 5, 0}, {"LFE", 3, 5}};
constexpr Strip STRIPS_STEREO[] = {{"L", 0, 0}, {"R", 1, 0}};
constexpr int32_t METER_TYPE = 2;

}  // namespace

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
    for (const Strip& s : stereo ? std::span<const Strip>(STRIPS_STEREO) : std::span<const Strip>(STRIPS_51)) {
        section.AddSpace(s.gapBefore);
        section.AddMeter(s.label, static_cast<uint8_t>(source.firstMeter + s.offset), 10, 30, 5);
    }
    section.SetSecondaryMeter(true, source.secondaryOffset);
    section.CenterMeters();
}

bool GaugeTruePeakSections::Create(int i, const Source& source, int32_t height, UiBall* editor)
{
    if (i < 0 || i >= SECTIONS)
        return false;
    m_created[i] = m_sections[i].Create(METER_TYPE, source.module, "True-Peak Input", editor->Width() - WIDTH, TOP,
                                        WIDTH, height, editor);
    if (!m_created[i])
        return false;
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
