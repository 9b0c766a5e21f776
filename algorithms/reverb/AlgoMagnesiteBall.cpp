/*
 * Builds the Magnesite editor from constant tables, with one page that the tables leave empty.
 * Attach lets the base class make the pages and then fills the Sources page with four tabbed
 * sub-pages, one for each source. The sub-pages come from a single template whose ids are worked
 * out from the source number, so the four can't drift apart. Notify offers each message to the
 * tabs first and passes on what they don't handle.
 */
#include "algorithms/reverb/AlgoMagnesiteBall.h"

#include "algorithms/reverb/MagnesiteScapeBall.h"
#include "algorithms/reverb/ParamGroupMagnesite.h"
#include "algorithms/reverb/ScapeFrame.h"

namespace {

using M = ParamGroupMagnesite;

// The third layout names the same image twice, so it makes no difference there which of its two
// images is chosen.
constexpr ScapeSpeakerBall::Layout kLayouts[] = {
    kScapeMusicLayout, kScapeCinemaLayout, {UiTheme::IMAGE_208, UiTheme::IMAGE_208},
};
constexpr ScapeSpeakerSetup kSpeakers{kLayouts, M::OUTPUT_MODE, M::CENTER_CHANNEL};

constexpr PagePlace kMasterColor[] = {Field({10, 35, 90}, M::LO_COLOR), Field({110, 35, 90}, M::HI_COLOR)};
constexpr PagePlace kMasterReverb[] = {Field({10, 35, 90}, M::MASTER_DECAY), Field({110, 35, 90}, M::REVERB_SIZE)};
constexpr PagePlace kMasterLevels[] = {
    Field({10, 35, 85}, M::ER_TRIM), Field({105, 35, 85}, M::REVERB_TRIM), Field({200, 35, 85}, M::DRY_TRIM),
    Field({295, 35, 85}, M::OUT_LEVEL),
};
constexpr PagePlace kOutputSetup[] = {
    Field({10, 35, 120}, M::OUTPUT_MODE), Field({10, 95, 120}, M::CENTER_CHANNEL),
    Custom({130, 5, 260, 220}, &MakeSpeakerView<kSpeakers>),
};
constexpr PagePlace kGlobalOptions[] = {Field({10, 35, 90}, M::DRY_SIGNAL), Field({110, 35, 90}, M::DISTANCE_SIM)};
constexpr PagePlace kRoom[] = {Field({10, 10, 180}, M::LOCATION_TYPE)};
// M::Of(s, field) gives the id of a field of source s, with s counted from 0: Of(3, S_POSITION)
// belongs to the source titled "Source 4".
constexpr PagePlace kPositions[] = {
    Field({10, 35, 90}, M::LISTENING_POS), Field({10, 105, 90}, M::Of(0, M::S_POSITION)),
    Field({10, 165, 90}, M::Of(1, M::S_POSITION)), Field({10, 225, 90}, M::Of(2, M::S_POSITION)),
    Field({10, 285, 90}, M::Of(3, M::S_POSITION)),
};
constexpr PagePlace kPlan[] = {Custom({0, 0, 268, 268}, &MakeScapeView<MagnesiteScapeBall>)};
constexpr PagePlace kReverbColors[] = {
    Field({10, 35, 90}, M::REV_LO_COLOR), Field({110, 35, 90}, M::REV_MID_COLOR), Field({210, 35, 90}, M::REV_HI_COLOR),
};
constexpr PagePlace kSurroundColors[] = {
    Field({10, 35, 90}, M::SURR_LO_COLOR), Field({110, 35, 90}, M::SURR_MID_COLOR),
    Field({210, 35, 90}, M::SURR_HI_COLOR),
};
// Placed like the speakers in the room: left, center and right in front, the two surrounds behind,
// and the master between them. MASTER_DECAY is also on the Main page, so one parameter has two
// fields.
constexpr PagePlace kDecays[] = {
    Field({10, 35, 90}, M::LFR_DECAY), Field({110, 35, 90}, M::CENTER_DECAY), Field({210, 35, 90}, M::RFR_DECAY),
    Field({10, 95, 90}, M::LSR_DECAY), Field({110, 95, 90}, M::MASTER_DECAY), Field({210, 95, 90}, M::RSR_DECAY),
};
constexpr PagePlace kModulation[] = {
    Field({10, 35, 150}, M::MOD_TYPE), Field({10, 95, 100}, M::MOD_RATE), Field({120, 95, 100}, M::MOD_DEPTH),
};
static_assert(CheckPagePlaces(kMasterColor) && CheckPagePlaces(kMasterReverb) && CheckPagePlaces(kMasterLevels)
              && CheckPagePlaces(kOutputSetup) && CheckPagePlaces(kGlobalOptions) && CheckPagePlaces(kRoom)
              && CheckPagePlaces(kPositions) && CheckPagePlaces(kPlan) && CheckPagePlaces(kReverbColors)
              && CheckPagePlaces(kSurroundColors) && CheckPagePlaces(kDecays) && CheckPagePlaces(kModulation));

// One source's early-reflection and level fields.
template <int32_t S>
struct SourcePanels {
    // Places are the same for each S and only the ids differ, so moving a field here moves it on
    // all four source tabs.
    static constexpr PagePlace early[] = {
        Field({10, 35, 90}, M::Of(S, M::S_LO_COLOR)), Field({110, 35, 90}, M::Of(S, M::S_HI_COLOR)),
        Field({210, 35, 90}, M::Of(S, M::S_REVERB_POS)), Field({10, 95, 90}, M::Of(S, M::S_ER_START)),
        Field({110, 95, 90}, M::Of(S, M::S_ER_STOP)),
    };
    static constexpr PagePlace levels[] = {
        Field({10, 35, 85}, M::Of(S, M::S_ER_LEVEL)), Field({105, 35, 85}, M::Of(S, M::S_REVERB_LEVEL)),
        Field({200, 35, 85}, M::Of(S, M::S_DRY_LEVEL)), Field({295, 35, 85}, M::Of(S, M::S_IN_LEVEL)),
    };
};
// Indexed by the zero-based source number, so the order must follow S: kSourcePanels<1> takes
// "Source 2 Early Reflections".
constexpr const char* kEarlyTitles[] = {"Source 1 Early Reflections", "Source 2 Early Reflections",
                                        "Source 3 Early Reflections", "Source 4 Early Reflections"};
constexpr const char* kLevelTitles[] = {"Source 1 Levels", "Source 2 Levels", "Source 3 Levels", "Source 4 Levels"};
template <int32_t S>
constexpr AlgoPanel kSourcePanels[] = {
    {{0, 0, 0, 180}, kEarlyTitles[S], SourcePanels<S>::early},
    {{0, 180, 0, 0}, kLevelTitles[S], SourcePanels<S>::levels},
};
// Not part of kPages: Attach gives this table to m_sources, which makes the tabs. The label counts
// from 1 and the template argument from 0.
constexpr AlgoPage kSourcePages[] = {
    {"Source", "1", false, kSourcePanels<0>}, {"Source", "2", false, kSourcePanels<1>},
    {"Source", "3", false, kSourcePanels<2>}, {"Source", "4", false, kSourcePanels<3>},
};

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 100}, "Master Color", kMasterColor},
    {{10, 170, 0, 100}, "Master Reverb", kMasterReverb},
    {{10, 270, 0, 0}, "Master Levels", kMasterLevels},
};
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 240}, "Output Setup", kOutputSetup},
    {{10, 250, 0, 0}, "Global Level Options", kGlobalOptions},
};
constexpr AlgoPanel kViewPanels[] = {
    {{10, 10, 280, 85}, nullptr, kRoom},
    {{290, 10, 110, 0}, "Positions", kPositions},
    {{10, -278, 268, 268}, nullptr, kPlan},
};
constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 100}, "Reverb Colors", kReverbColors},
    {{10, 110, 0, 100}, "Surround Channel Colors (Additive)", kSurroundColors},
    {{10, 210, 0, 0}, "Reverb Decays", kDecays},
};
constexpr AlgoPanel kModPanels[] = {{{10, 10, 0, 180}, "Reverb Modulation", kModulation}};
// "Sources" has no panels because Attach fills it. Its index here must remain equal to
// SOURCES_PAGE, which is 3; a page inserted before it would otherwise receive the source tabs.
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels}, {"Setup", nullptr, false, kSetupPanels},
    {"View", nullptr, false, kViewPanels}, {"Sources", nullptr, false, {}},
    {"Reverb", nullptr, false, kReverbPanels}, {"Mod.", nullptr, false, kModPanels},
};

constexpr AlgoMeterStrip kSourceStrips[] = {{"S1", 0}, {"S2", 1, 5}, {"S3", 2, 5}, {"S4", 3, 5}};
constexpr AlgoMeters kMeters[] = {
    {"Input", 0, 10, 140, kSourceStrips},
    {"Output", 1, -210, 200, kScapeStrips50},
};

// The six faders for source s, counted from 0, in the same order for each source, so a fader keeps
// its role when the user goes from one source's page to the next.
constexpr FaderRow SourceFaders(int32_t s)
{
    return {M::Of(s, M::S_LO_COLOR), M::Of(s, M::S_HI_COLOR), M::Of(s, M::S_REVERB_POS), M::Of(s, M::S_DRY_LEVEL),
            M::Of(s, M::S_ER_LEVEL), M::Of(s, M::S_REVERB_LEVEL)};
}
// Page 0 is the device's, so row k is fader page k + 1: the sources take pages 2 to 5, and
// SourceFaders(2), for source 3, is on page 4.
constexpr FaderRow kFaderPages[] = {
    {M::LO_COLOR, M::HI_COLOR, M::MASTER_DECAY, M::REVERB_SIZE, M::ER_TRIM, M::REVERB_TRIM},
    SourceFaders(0), SourceFaders(1), SourceFaders(2), SourceFaders(3),
    {M::REV_LO_COLOR, M::REV_MID_COLOR, M::REV_HI_COLOR, M::SURR_LO_COLOR, M::SURR_MID_COLOR, M::SURR_HI_COLOR},
    {M::LFR_DECAY, M::CENTER_DECAY, M::RFR_DECAY, M::LSR_DECAY, M::RSR_DECAY, M::MASTER_DECAY},
    {M::MOD_TYPE, M::MOD_RATE, M::MOD_DEPTH, FADER_NONE, FADER_NONE, FADER_NONE},
};
// ScapeRecord is given the input labelling, and the outputs are then set to the 5.0 labelling on a
// copy. Doing this in a lambda run while compiling keeps kRecord constant, which the static_assert
// below needs.
constexpr AlgoEditorRecord kRecord = [] {
    AlgoEditorRecord record = ScapeRecord(kPages, kMeters, kFaderPages, &AlgoBall::SetChannels4Sources);
    record.outputs = &AlgoBall::SetChannels50;
    return record;
}();
static_assert(CheckFaderMap(kRecord.faders));

// With a step of 56 the four tabs start at 20, 76, 132 and 188. The sub-pages begin at 70, below
// the tab row.
constexpr int32_t SOURCE_TAB_X = 20, SOURCE_TAB_STEP = 56, SOURCE_TAB_Y = 10, SOURCE_TOP = 70, SOURCE_LEFT = 10;

}  // namespace

AlgoMagnesiteBall::AlgoMagnesiteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}

bool AlgoMagnesiteBall::Attach(UiBall* parent)
{
    // Must run first, since Page finds the Sources page only once the base class has made it.
    bool ok = AlgoTableBall::Attach(parent);
    if (UiBall* page = Page(SOURCES_PAGE)) {
        // The rectangle is given by its corners, so a sub-page reaches from 10, 70 to the right
        // and bottom edges of the page.
        const AlgoSubPageSet::Layout layout{FIRST_TAB_ID, SOURCE_TAB_X, SOURCE_TAB_STEP, SOURCE_TAB_Y,
                                            UiRect(SOURCE_LEFT, SOURCE_TOP, page->Width(), page->Height())};
        // Create stands before && so that it runs even if an earlier step failed, while that
        // failure still reaches the result.
        ok = m_sources.Create(kSourcePages, layout, page, this) && ok;
    }
    return ok;
}

bool AlgoMagnesiteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A message that the source tabs handle ends here and doesn't reach the base class.
    if (m_sources.Handle(code, sender))
        return true;
    return AlgoTableBall::Notify(code, sender, argument);
}
