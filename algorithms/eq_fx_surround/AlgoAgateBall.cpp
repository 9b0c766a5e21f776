/*
 * Describes an editor with five inputs and two outputs as constant tables and adds its meters by
 * hand. The pages, panels and fader rows are gathered in one record that the constructor passes to
 * the table-driven base. Attach lets the base go first, then lines up three meter sections along
 * the right edge. Level meters are addressed by an offset from the base class's input or output
 * meter base.
 */
#include "algorithms/eq_fx_surround/AlgoAgateBall.h"

#include "algorithms/eq_fx_surround/ParamGroupAgate.h"
#include "ui/UiTheme.h"

namespace {

using A = ParamGroupAgate;

constexpr int32_t METER_WIDTH = 130;
constexpr int32_t LIMITER_WIDTH = 100;
constexpr int32_t SECONDARY_METER_OFFSET = 16;
// The limiter's reduction is meter 1 of the processing module, not counted from a level base.
constexpr uint8_t LIMITER_METER_ID = 1;
// The reduction word at which the limiter's lamp is fully lit.
constexpr int32_t LIMITER_FULL_SCALE = 96;

constexpr PagePlace kHeadphones[] = {Field({10, 35, 170}, A::HEADPHONES)};
constexpr PagePlace kInputLevels[] = {
    Field({10, 35, 100}, A::IN_LEFT), Field({120, 35, 100}, A::IN_CENTER), Field({230, 35, 100}, A::IN_RIGHT),
    Field({10, 95, 100}, A::IN_SURROUND_LEFT), Field({230, 95, 100}, A::IN_SURROUND_RIGHT),
};
constexpr PagePlace kOutputLevels[] = {Field({10, 35, 110}, A::OUT_LEFT), Field({130, 35, 110}, A::OUT_RIGHT)};
constexpr PagePlace kLimiter[] = {Field({10, 35, 110}, A::THRESHOLD), Field({130, 35, 110}, A::RELEASE)};
// A table that fails its check stops the build, so a new place list should be added to this
// condition.
static_assert(CheckPagePlaces(kHeadphones) && CheckPagePlaces(kInputLevels) && CheckPagePlaces(kOutputLevels)
              && CheckPagePlaces(kLimiter));

// The fourth number is the panel's height: 70 + 120 gives the 190 at which the next panel starts,
// so the two change together.
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 120}, "Headphones", kHeadphones},
    {{10, 190, 0, 0}, "Input Levels", kInputLevels},
};
constexpr AlgoPanel kOutputPanels[] = {
    {{10, 10, 0, 120}, "Output Levels", kOutputLevels},
    {{10, 130, 0, 120}, "Limiter", kLimiter},
};
constexpr AlgoPage kPages[] = {{"Main", nullptr, true, kMainPanels}, {"Output", nullptr, false, kOutputPanels}};

// A row has six places; FADER_NONE fills the one left over.
constexpr FaderRow kFaderPages[] = {
    {A::HEADPHONES, A::THRESHOLD, A::RELEASE, A::OUT_LEFT, A::OUT_RIGHT, FADER_NONE},
    {A::IN_LEFT, A::IN_CENTER, A::IN_RIGHT, A::IN_SURROUND_LEFT, A::IN_SURROUND_RIGHT, FADER_NONE},
};

constexpr AlgoEditorRecord kRecord{
    kPages, {}, {kFaderPages, {}}, &AlgoBall::SetChannels50, &AlgoBall::SetChannelsStereo, 380,
};
static_assert(CheckFaderMap(kRecord.faders));

}  // namespace

AlgoAgateBall::AlgoAgateBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}

bool AlgoAgateBall::Attach(UiBall* parent)
{
    // Nothing below runs if the base fails, so the sections are not created in that case.
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    const uint8_t levels = static_cast<uint8_t>(m_LevelMeterModule);
    bool ok = m_input.Create(0, levels, "Input", w - METER_WIDTH, 10, METER_WIDTH, 140, this);
    // Offsets follow the channel numbering, not the screen: C is 2 and R is 1. Offset 3, which the
    // Citrine and Coral tables give to the LFE, is skipped because this layout has no LFE input.
    const auto input = [this](const char* label, int32_t offset) {
        m_input.AddMeter(label, static_cast<uint8_t>(m_InMeterBase + offset), 10, 30, 5);
    };
    input("L", 0);
    input("C", 2);
    input("R", 1);
    m_input.AddSpace(5);
    input("SL", 4);
    input("SR", 5);
    m_input.CenterMeters();
    m_input.SetSecondaryMeter(true, SECONDARY_METER_OFFSET);

    // Create stands left of ok so that it runs even after an earlier failure; the other way round,
    // short-circuiting would skip it. The section ends at h - 205, five pixels above the output
    // meters.
    ok = m_limiter.Create(3, static_cast<uint8_t>(m_DynMeterModule), "Output", w - LIMITER_WIDTH, h - 225,
                          LIMITER_WIDTH, 20, this) && ok;
    // Twenty pixels hold no header's room above the lamp: with it the lamp and its "Limit" caption
    // would fall outside the section and only the title would show; the output meters' "Output"
    // title stands right under it.
    m_limiter.SetHeader(false);
    m_limiter.SetScaleShown(false);
    m_limiter.SetSideTexts("Limit", nullptr);
    m_limiter.SetStripLamp(UiTheme::NO_COLOR, LIMITER_FULL_SCALE);
    m_limiter.AddMeter("", LIMITER_METER_ID, 10, 30, 5);
    m_limiter.CenterMeters();

    ok = m_output.Create(0, levels, "Output", w - METER_WIDTH, h - 200, METER_WIDTH, 200, this) && ok;
    m_output.AddMeter("L", static_cast<uint8_t>(m_OutMeterBase), 10, 30, 5);
    m_output.AddMeter("R", static_cast<uint8_t>(m_OutMeterBase + 1), 10, 30, 5);
    m_output.CenterMeters();
    m_output.SetSecondaryMeter(true, SECONDARY_METER_OFFSET);
    return ok;
}
