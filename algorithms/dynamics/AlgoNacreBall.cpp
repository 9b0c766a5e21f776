/*
 * Lays out a two-channel compressor editor from constant page tables given to AlgoTableBall, and
 * adds level meters, reduction meters and a side-chain button by hand. UpdateLinkState is the
 * centre of its behaviour: from the link and mid/side values it derives the reduction captions,
 * the disabled state of channel 2's fields and the look of the link button. Attach calls it once
 * everything is built, and Notify calls it again on page activation, parameter changes and link
 * presses or answers.
 */
#include "algorithms/dynamics/AlgoNacreBall.h"

#include "algorithms/dynamics/ParamGroupNacre.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PageBuilder.h"
#include "device/pages/ParamButtonLook.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

using N = ParamGroupNacre;

constexpr int32_t PAGE_WIDTH = 445;
constexpr int32_t PAGE_BOTTOM_MARGIN = 70;
constexpr int32_t METER_WIDTH = 65;
constexpr int32_t SECONDARY_OFFSET = 16;
constexpr int32_t COMP_WIDTH = 95;
constexpr int32_t LEVEL_WIDTH = 105;
constexpr UiColor LIT = THEME_AMBER;
constexpr UiColor OPTION_ON = 0x0080E0;
constexpr int32_t RIGHT = N::CHANNEL_BLOCK;   // channel 2's id of channel 1's

// Channel 1's threshold, attack and frequency over its ratio, release and curve; channel 2 beside.
constexpr PagePlace kCompressors[] = {
    Field({10, 35, COMP_WIDTH}, 6),           Field({10, 95, COMP_WIDTH}, 8),
    Field({10, 155, COMP_WIDTH}, 10),         Field({115, 35, COMP_WIDTH}, 7),
    Field({115, 95, COMP_WIDTH}, 9),          Field({115, 155, COMP_WIDTH}, 11),
    Field({225, 35, COMP_WIDTH}, 6 + RIGHT),  Field({225, 95, COMP_WIDTH}, 8 + RIGHT),
    Field({225, 155, COMP_WIDTH}, 10 + RIGHT), Field({330, 35, COMP_WIDTH}, 7 + RIGHT),
    Field({330, 95, COMP_WIDTH}, 9 + RIGHT),  Field({330, 155, COMP_WIDTH}, 11 + RIGHT),
};
constexpr PagePlace kLevel[] = {
    Field({10, 35, LEVEL_WIDTH}, N::IN_LEVEL_1),
    Field({10, 95, LEVEL_WIDTH}, N::OUT_LEVEL_1),
    Field({130, 35, LEVEL_WIDTH}, N::IN_LEVEL_2),
    Field({130, 95, LEVEL_WIDTH}, N::OUT_LEVEL_1 + RIGHT),
    Toggle({PAGE_WIDTH - 170, 35}, N::PHASE_1).Skin(SKIN_NORMAL),
    Toggle({PAGE_WIDTH - 90, 35}, N::PHASE_2).Skin(SKIN_NORMAL),
};
// Link is a plain button rather than a toggle on its parameter: its press arrives in Notify, where
// m_question deals with it. The id LINK_BUTTON is how LinkButton finds it again.
constexpr PagePlace kSetup[] = {
    Field({10, 35, LEVEL_WIDTH}, N::THRESHOLD_MODE),
    Button({145, 35}, AlgoNacreBall::LINK_BUTTON, "Link", SKIN_TAB),
    Toggle({PAGE_WIDTH - 180, 35}, N::MID_SIDE).Skin(SKIN_TAB).Caption("M/S"),
};
static_assert(CheckPagePlaces(kCompressors) && CheckPagePlaces(kLevel) && CheckPagePlaces(kSetup));
constexpr AlgoPanel kMainPanels[] = {{{10, 70, 0, 0}, "Nacre", kCompressors}};
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 170}, "Level", kLevel},
    {{10, 180, 0, 125}, "Setup", kSetup},
};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"Setup", nullptr, false, kSetupPanels},
};

// The first two rows hold the same six controls of channels 1 and 2, nine ids apart: 6 pairs with
// 15, and 11 with 20.
constexpr FaderRow kFaderPages[] = {
    {6, 7, 8, 9, 10, 11},
    {15, 16, 17, 18, 19, 20},
    {4, 5, 13, 14, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

AlgoEditorRecord MakeRecord()
{
    AlgoEditorRecord record{kPages, {}, kFaders};
    record.pageWidth = PAGE_WIDTH;
    record.meterWidth = METER_WIDTH;
    record.pageBottomMargin = PAGE_BOTTOM_MARGIN;
    return record;
}
const AlgoEditorRecord kRecord = MakeRecord();

// These captions are only the starting ones; UpdateLinkState sets the pair that fits the current
// values.
constexpr GainReductionLayout kReduction{58, 65, -190, false, {82, 267}, 55, {"Gain Reduction M", "Gain Reduction S"}};

}  // namespace

AlgoNacreBall::AlgoNacreBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
    PassThroughFrom(2);
    for (ParamLink& link : m_watched)
        link.SetOwner(this);
}

AlgoNacreBall::~AlgoNacreBall()
{
    // Unbinds while the editor is still whole, so that no parameter change can reach an owner that
    // is being destroyed.
    for (ParamLink& link : m_watched)
        link.Unbind();
}

bool AlgoNacreBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    // Applied after the base Attach, because these buttons are made from the page tables.
    const ParamButtonLook looks[] = {
        {N::PHASE_1, "Phase", "Inv. L", LIT},
        {N::PHASE_2, "Phase", "Inv. R", LIT},
        {N::MID_SIDE, nullptr, nullptr, OPTION_ON},
    };
    ParamButtonLook::Apply(this, looks);

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    bool ok = m_input.Create(0, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 130, this);
    ok = m_output.Create(0, module, "Output", w - METER_WIDTH, h - 230, METER_WIDTH, 220, this) && ok;
    // Pairs each section with its first meter number: left uses that number and right the next
    // one.
    const std::pair<MeterSection*, int32_t> sections[] = {{&m_input, m_InMeterBase}, {&m_output, m_OutMeterBase}};
    for (const auto& [section, first] : sections) {
        section->AddMeter("L", static_cast<uint8_t>(first), 10, 30, 5);
        section->AddMeter("R", static_cast<uint8_t>(first + 1), 10, 30, 5);
        section->SetSecondaryMeter(true, SECONDARY_OFFSET);
        section->CenterMeters();
    }
    ok = m_reduction.Create(this, kReduction) && ok;

    ParamGroupBase* group = OwnGroup();
    Param* sideChain = group ? group->GetParam(N::SIDE_CHAIN) : nullptr;
    // Create runs even without a parameter, but a missing one makes Attach return false.
    ok = m_sideChain.Create(sideChain, w - 120, h - 60, SKIN_NORMAL, this) && sideChain && ok;
    m_sideChain.SetTexts("Side", "Chain", nullptr);
    m_sideChain.SetColors(UiTheme::NO_COLOR, LIT);

    m_watched[0].Bind(group ? group->GetParam(N::LINK) : nullptr);
    m_watched[1].Bind(group ? group->GetParam(N::MID_SIDE) : nullptr);
    UpdateLinkState();
    return ok;
}

ButtonBall* AlgoNacreBall::LinkButton()
{
    // Looked up by id on each call, and null when no such button is found, so callers must check.
    return dynamic_cast<ButtonBall*>(FindPlace(this, LINK_BUTTON));
}

void AlgoNacreBall::UpdateLinkState()
{
    const int32_t link = OwnValue(N::LINK), midSide = OwnValue(N::MID_SIDE);
    // M and S appear only with the link off and mid/side on. With both on, the captions are L and
    // R.
    if (link != 0 || midSide == 0)
        m_reduction.SetCaptions("Gain Reduction L", "Gain Reduction R");
    else
        m_reduction.SetCaptions("Gain Reduction M", "Gain Reduction S");
    // Walks channel 2's ids, both ends included, and skips those without a field. While linked,
    // these fields are disabled.
    for (int32_t id = N::THRESHOLD_2; id <= N::CURVE_2; ++id)
        if (ParamField* field = Field(id))
            field->SetDisabled(link > 0);
    if (ButtonBall* button = LinkButton())
        button->SetSelected(link != 0);
}

bool AlgoNacreBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateLinkState();
        else
            SetFaderSubPage(-1);
        break;
    case NOTIFY_ACTIVATED:
        // The null test matters: without it a null sender would equal a missing link button and
        // count as a press.
        if (sender && sender == LinkButton()) {
            const ParamAddress link{m_PresetType, m_ParamGroup, N::LINK};
            // A true result refreshes the display at once. Otherwise the display stays as it is,
            // and an answer comes in as a later activation, caught by Answer below. The press is
            // used up in both cases.
            if (m_question.Press(this, LINK_QUESTION, link, 1, 0))
                UpdateLinkState();
            return true;
        }
        if (m_question.Answer(sender)) {
            UpdateLinkState();
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        UpdateLinkState();
        // A notice with the editor itself as sender ends here; others go on to the base class
        // after the refresh.
        if (sender == this)
            return true;
        break;
    default:
        break;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}
