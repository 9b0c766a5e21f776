/*
 * Describes an eight-channel toolbox editor almost entirely as constant tables, which the base
 * class receives in one record. The format, bass and calibration pages reuse Citrine's id numbers
 * moved by a common shift, while the Main, Solo and Trim pages use ids of their own. Trim is
 * divided into sub-pages by channel or channel pair. The class itself only sets the channel masks
 * and labels when it is constructed.
 */
#include "algorithms/eq_fx_surround/AlgoCoralBall.h"

#include "algorithms/eq_fx_surround/ParamGroupCoral.h"
#include "device/pages/PagePlace.h"
#include "ui/ThemeColors.h"

namespace {

using C = ParamGroupCoral;

constexpr UiColor MUTED_COLOR = THEME_AMBER;
constexpr UiColor SOLO_COLOR = 0x0080E0;
// These are the two values a solo switch moves between; the mute switches use 0 and 1.
constexpr int32_t WORD_NORMAL = 1, WORD_SOLOED = 2;

constexpr PagePlace kGroup51[] = {
    Field({10, 35, 95}, C::FADER_51), Field({120, 35, 95}, C::DELAY_51),
    Toggle({240, 35}, C::MUTE_51).Caption("Mute").Skin(SKIN_NORMAL).Values(0, 1).Lit(MUTED_COLOR),
};
constexpr PagePlace kGroup78[] = {
    Field({10, 35, 95}, C::FADER_78), Field({120, 35, 95}, C::DELAY_78),
    Toggle({240, 35}, C::MUTE_78).Caption("Mute").Skin(SKIN_NORMAL).Values(0, 1).Lit(MUTED_COLOR),
};
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, PANEL_HALF}, "5.1 Channels", kGroup51},
    {{10, PANEL_BELOW, 0, 0}, "Channels 7 & 8", kGroup78},
};

// Ids written as a number plus S have the same number in Citrine's tables, which makes the two
// layouts comparable entry by entry. An id without S is already Coral's own, so adding the shift
// there would address another parameter.
constexpr int32_t S = ToolboxIds::CORAL_SHIFT;
constexpr PagePlace kFormat[] = {
    Field({10, 35, 90}, 41 + S), Field({110, 35, 90}, 46 + S), Field({210, 35, 90}, 45 + S),
};
// As in Citrine, fields share positions: 49 with 52, 50 with 53, and 44 with 51 and 54, before the
// shift. At most one of each group can be shown at a time.
constexpr PagePlace kMixLevels[] = {
    Field({210, 35, 90}, 44 + S),
    Field({10, 35, 90}, 49 + S), Field({110, 35, 90}, 50 + S), Field({210, 35, 90}, 51 + S),
    Field({10, 35, 90}, 52 + S), Field({110, 35, 90}, 53 + S), Field({210, 35, 90}, 54 + S),
};
constexpr PagePlace kLimiter[] = {Field({10, 35, 90}, 47 + S), Field({110, 35, 90}, 48 + S)};
constexpr AlgoPanel kFormatPanels[] = {
    {{10, 10, 0, 120}, "Output Format", kFormat},
    {{10, 130, 0, 120}, "Mix Levels", kMixLevels},
    {{10, 250, 0, 0}, nullptr, kLimiter},
};

constexpr PagePlace kLfeMode[] = {Field({10, 35, 120}, 30 + S)};
// The second field is 55 wide instead of Citrine's 70 because the panel is only 165 wide: 100 + 55
// leaves 10 pixels at the right.
constexpr PagePlace kMainChannels[] = {Field({10, 35, 80}, 31 + S), Field({100, 35, 55}, 32 + S)};
constexpr PagePlace kLfeChannel[] = {Field({10, 35, 80}, 33 + S), Field({100, 35, 55}, 34 + S)};
constexpr PagePlace kBassLevels[] = {
    Field({10, 35, 90}, 35 + S), Field({110, 35, 90}, 37 + S), Field({210, 35, 90}, 36 + S),
    Field({10, 95, 90}, 39 + S), Field({110, 95, 90}, 38 + S), Field({210, 95, 90}, 40 + S),
};
// The side-by-side panels fill the 345 pixel page exactly: the first ends at 175, and the second
// runs from 180 to 345. The last panel has no title of its own; the record carries its inactive
// text.
constexpr AlgoPanel kBassPanels[] = {
    {{10, 10, 0, 105}, "Bass Management Mode", kLfeMode},
    {{10, 115, 165, 105}, "Main Channels", kMainChannels},
    {{180, 115, 165, 105}, "LFE Channel", kLfeChannel},
    {{10, 220, 0, 0}, nullptr, kBassLevels},
};

// A solo switch per channel word: 1 normal, 2 soloed.
constexpr PagePlace Solo(int32_t x, int32_t y, int32_t word, const char* caption)
{
    // The switch works on the channel word itself, an even id; the channel's level is the odd id
    // after it.
    return Toggle({x, y}, word).Caption(caption).Skin(SKIN_NORMAL).Values(WORD_NORMAL, WORD_SOLOED).Lit(SOLO_COLOR);
}
// Entries follow word order, L, R, C, LFE, SL, SR, 7, 8, and the x positions restore the screen
// order: C has word 4 but sits at 70, between L at 10 and R at 130.
constexpr PagePlace kInputSolo[] = {
    Solo(10, 30, 0, "Left\nFront"), Solo(130, 30, 2, "Right\nFront"), Solo(70, 30, 4, "Center"),
    Solo(70, 90, 6, "LFE"), Solo(10, 90, 8, "Left\nSur."), Solo(130, 90, 10, "Right\nSur."),
    Solo(200, 30, 12, "Ch.7"), Solo(260, 30, 14, "Ch.8"),
};
// Each output word is the input word at the same place plus 16, for example LFE 6 and 22.
constexpr PagePlace kOutputSolo[] = {
    Solo(10, 30, 16, "Left\nFront"), Solo(130, 30, 18, "Right\nFront"), Solo(70, 30, 20, "Center"),
    Solo(70, 90, 22, "LFE"), Solo(10, 90, 24, "Left\nSur."), Solo(130, 90, 26, "Right\nSur."),
    Solo(200, 30, 28, "Ch.7"), Solo(260, 30, 30, "Ch.8"),
};
constexpr AlgoPanel kSoloPanels[] = {
    {{10, 10, 0, PANEL_HALF}, "Input Solo", kInputSolo},
    {{10, PANEL_BELOW + 10, 0, 0}, "Output Solo", kOutputSolo},
};

// A phase switch of the Trim sub-pages.
constexpr PagePlace Invert(int32_t x, int32_t id, const char* caption)
{
    // The height is fixed at 35, so phase switches line up with the input level row on each
    // sub-page.
    return Toggle({x, 35}, id).Caption(caption).Skin(SKIN_NORMAL).Lit(MUTED_COLOR);
}
// The Trim sub-pages: a channel pair (front, surround, 7 & 8) or one channel (center, LFE) each;
// input level at the channel's id, output level 16 above, sample delay and phase by their own bases.
constexpr PagePlace kFrontLevels[] = {
    Field({10, 35, 90}, 1), Field({110, 35, 90}, 3), Field({10, 100, 90}, 17), Field({110, 100, 90}, 19),
    Invert(210, 85, "L Fr\nPh.Inv"), Invert(270, 86, "R Fr\nPh.Inv"),
};
constexpr PagePlace kFrontDelays[] = {Field({10, 35, 100}, 40), Field({120, 35, 100}, 41)};
// With channels counted L, R, C, LFE, SL, SR, 7, 8 from 0, channel c has input level 1 + 2c,
// output level 17 + 2c, delay 40 + c and phase 85 + c. Center is c = 2, which gives 5, 21, 42 and
// 87.
constexpr PagePlace kCenterLevels[] = {Field({10, 35, 90}, 5), Field({10, 100, 90}, 21), Invert(210, 87, "Center\nPh.Inv")};
constexpr PagePlace kCenterDelays[] = {Field({10, 35, 100}, 42)};
constexpr PagePlace kSurroundLevels[] = {
    Field({10, 35, 90}, 9), Field({110, 35, 90}, 11), Field({10, 100, 90}, 25), Field({110, 100, 90}, 27),
    Invert(210, 89, "L Sur\nPh.Inv"), Invert(270, 90, "R Sur\nPh.Inv"),
};
constexpr PagePlace kSurroundDelays[] = {Field({10, 35, 100}, 44), Field({120, 35, 100}, 45)};
// A single channel leaves the second column at 110 empty, and its phase switch stays at 210 as on
// the pair pages.
constexpr PagePlace kLfeLevels[] = {Field({10, 35, 90}, 7), Field({10, 100, 90}, 23), Invert(210, 88, "LFE\nPh.Inv")};
constexpr PagePlace kLfeDelays[] = {Field({10, 35, 100}, 43)};
constexpr PagePlace k78Levels[] = {
    Field({10, 35, 90}, 13), Field({110, 35, 90}, 15), Field({10, 100, 90}, 29), Field({110, 100, 90}, 31),
    Invert(210, 91, "Ch.7\nPh.Inv"), Invert(270, 92, "Ch.8\nPh.Inv"),
};
constexpr PagePlace k78Delays[] = {Field({10, 35, 100}, 46), Field({120, 35, 100}, 47)};
// All five sub-pages use this geometry: Levels is 170 high and Delay starts at 170, so a change of
// the split belongs in each of them.
constexpr AlgoPanel kFrontPanels[] = {{{10, 0, 0, 170}, "Levels", kFrontLevels}, {{10, 170, 0, 140}, "Delay", kFrontDelays}};
constexpr AlgoPanel kCenterPanels[] = {{{10, 0, 0, 170}, "Levels", kCenterLevels}, {{10, 170, 0, 140}, "Delay", kCenterDelays}};
constexpr AlgoPanel kSurroundPanels[] = {{{10, 0, 0, 170}, "Levels", kSurroundLevels},
                                         {{10, 170, 0, 140}, "Delay", kSurroundDelays}};
constexpr AlgoPanel kLfePanels[] = {{{10, 0, 0, 170}, "Levels", kLfeLevels}, {{10, 170, 0, 140}, "Delay", kLfeDelays}};
constexpr AlgoPanel k78Panels[] = {{{10, 0, 0, 170}, "Levels", k78Levels}, {{10, 170, 0, 140}, "Delay", k78Delays}};
constexpr AlgoPage kTrimSubPages[] = {
    {"Front", nullptr, false, kFrontPanels}, {"Center", nullptr, false, kCenterPanels},
    {"Surr", nullptr, false, kSurroundPanels}, {"LFE", nullptr, false, kLfePanels},
    {"7&8", nullptr, false, k78Panels},
};

constexpr PagePlace kGenerator[] = {Field({10, 35, 130}, 24 + S), Field({150, 35, 100}, 25 + S)};
constexpr PagePlace kGeneratorLevels[] = {
    Field({10, 35, 100}, 27 + S), Field({120, 35, 100}, 28 + S), Field({230, 35, 100}, 29 + S),
};
constexpr AlgoPanel kOscPanels[] = {
    {{10, 150, 0, 110}, "Generator", kGenerator},
    {{10, 260, 0, 0}, "Output Level", kGeneratorLevels},
};

// Trim has no panels of its own because the record supplies kTrimSubPages. Main is filled from
// tables here, unlike Citrine's.
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels, 205},
    {"Format", nullptr, false, kFormatPanels},
    {"Bass", nullptr, false, kBassPanels},
    {"Solo", nullptr, false, kSoloPanels},
    {"Trim", nullptr, false, {}},
    {"Calib.", nullptr, false, kOscPanels},
};

// Eight channels don't fit six faders, so 7 and 8 get a row of their own after the inputs and
// again after the outputs. The output rows are the input rows plus 16.
constexpr FaderRow kFaderPages[] = {
    {1, 5, 3, 9, 11, 7},
    {13, 15, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
    {17, 21, 19, 25, 27, 23},
    {29, 31, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};

// The third value is nonzero at SL, LFE and 7, the first meter of each new group.
constexpr ToolboxMeter kMeters[] = {
    {"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"SL", 4, 3}, {"SR", 5, 0}, {"LFE", 3, 3}, {"7", 6, 3}, {"8", 7, 0},
};

constexpr const char* kLimiterTitles[] = {"Limiter ( Inactive )", "Surround Limiter ( SL / SR )",
                                          "Stereo Limiter ( L / R )", "Mono Limiter ( Center )",
                                          "Mono Limiter ( L / R )"};

// 345 is the page width that the Bass panels are measured to. S stands where Citrine passes 0, so
// the base can find the shifted ids.
const ToolboxRecord kRecord{
    AlgoEditorRecord{kPages, {}, AlgoFaderMap{kFaderPages, {}}, &AlgoBall::SetChannels8Numbered,
                     &AlgoBall::SetChannels8Numbered, 345, 160},
    S, false, kMeters, 160, 150, 125, kLimiterTitles, "Levels ( Inactive )", kTrimSubPages, 1006, 10, 60, 0,
};

// Channel order, not screen order: index 1 is R and index 2 is C. The constructor reads one entry
// per channel, so CHANNELS must not exceed this list.
constexpr const char* kLabels[] = {"L", "R", "C", "LFE", "SL", "SR", "7", "8"};

}  // namespace

AlgoCoralBall::AlgoCoralBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoToolboxBall(engine, presetType, algorithm, kRecord)
{
    // The body runs after the base constructor, so these values replace whatever the base has set.
    // 255 has the low eight bits set, one for each label in kLabels, and both mask and labels are
    // the same for each channel set.
    for (int set = 0; set < CHANNEL_SETS; ++set) {
        m_ChannelMask[set] = 255;
        for (int c = 0; c < CHANNELS; ++c)
            m_ChannelLabels[set][c] = kLabels[c];
    }
}

AlgoCoralBall::~AlgoCoralBall() = default;
