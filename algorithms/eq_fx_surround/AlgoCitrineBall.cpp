/*
 * Describes a 5.1 toolbox editor as constant tables and adds the two controls those tables can't
 * express. The base class builds the pages from the record; Attach then puts a mute and solo
 * matrix on the Main page and reference level controls into the Level page's panel. Notifications
 * go to the level controls first and then to the base, and activating either tab refreshes its
 * control. Page order, page indexes and tab ids have to stay in step.
 */
#include "algorithms/eq_fx_surround/AlgoCitrineBall.h"

#include "device/pages/PagePlace.h"
#include "ui/ThemeColors.h"
#include "ui/UiNotify.h"
#include "ui/widgets/PanelBall.h"

namespace {

constexpr PagePlace kFormat[] = {
    Field({10, 35, 90}, 41), Field({110, 35, 90}, 46), Field({210, 35, 90}, 45),
};
// Places overlap on purpose of layout: 49 and 52, 50 and 53, and 44, 51 and 54 have the same
// position. The page is readable only while at most one field of each group is shown.
constexpr PagePlace kMixLevels[] = {
    Field({210, 35, 90}, 44),
    Field({10, 35, 90}, 49), Field({110, 35, 90}, 50), Field({210, 35, 90}, 51),
    Field({10, 35, 90}, 52), Field({110, 35, 90}, 53), Field({210, 35, 90}, 54),
};
// The panel for these fields has no fixed title; the record brings a list of limiter titles
// instead.
constexpr PagePlace kLimiter[] = {Field({10, 35, 90}, 47), Field({110, 35, 90}, 48)};
constexpr AlgoPanel kFormatPanels[] = {
    {{10, 10, 0, 120}, "Output Format", kFormat},
    {{10, 130, 0, 120}, "Mix Levels", kMixLevels},
    {{10, 250, 0, 0}, nullptr, kLimiter},
};

constexpr PagePlace kLfeMode[] = {Field({10, 35, 120}, 30)};
constexpr PagePlace kMainChannels[] = {Field({10, 35, 80}, 31), Field({100, 35, 70}, 32)};
constexpr PagePlace kLfeChannel[] = {Field({10, 35, 80}, 33), Field({100, 35, 70}, 34)};
constexpr PagePlace kBassLevels[] = {
    Field({10, 35, 90}, 35), Field({110, 35, 90}, 37), Field({210, 35, 90}, 36),
    Field({10, 95, 90}, 39), Field({110, 95, 90}, 38), Field({210, 95, 90}, 40),
};
constexpr AlgoPanel kBassPanels[] = {
    {{10, 10, 0, 105}, "Bass Management Mode", kLfeMode},
    {{10, 115, 180, 105}, "Main Channels", kMainChannels},
    {{200, 115, 180, 105}, "LFE Channel", kLfeChannel},
    {{10, 220, 0, 0}, nullptr, kBassLevels},
};

constexpr PagePlace kOutputLevels[] = {
    Field({30, 50, 90}, 56), Field({160, 50, 90}, 57), Field({160, 140, 90}, 58), Field({160, 230, 90}, 59),
};
constexpr AlgoPanel kLevelPanels[] = {{{10, 10, 0, 0}, "Output Levels", kOutputLevels}};

// The Trim page's sub-pages, in the screen order L, C, R / SL, LFE, SR.
constexpr PagePlace kInputTrims[] = {
    Field({10, 35, 95}, 1), Field({115, 35, 95}, 5), Field({220, 35, 95}, 3),
    Field({10, 95, 95}, 9), Field({115, 95, 95}, 7), Field({220, 95, 95}, 11),
};
// Each output trim id is the input trim id at the same place plus 12, for example center 5 and 17.
constexpr PagePlace kOutputTrims[] = {
    Field({10, 35, 95}, 13), Field({115, 35, 95}, 17), Field({220, 35, 95}, 15),
    Field({10, 95, 95}, 21), Field({115, 95, 95}, 19), Field({220, 95, 95}, 23),
};
constexpr AlgoPanel kTrimPanels[] = {
    {{0, 0, 0, PANEL_HALF}, "Input Levels", kInputTrims},
    {{0, PANEL_BELOW, 0, 0}, "Output Levels", kOutputTrims},
};
// Ids run L, R, C, LFE, SL, SR while the places follow the screen, hence 72, 74, 73 in the top row
// and 76, 75, 77 below.
constexpr PagePlace kInputDelays[] = {
    Field({10, 35, 95}, 72), Field({115, 35, 95}, 74), Field({220, 35, 95}, 73),
    Field({10, 95, 95}, 76), Field({115, 95, 95}, 75), Field({220, 95, 95}, 77),
};
constexpr PagePlace kInputSampleDelays[] = {
    Field({10, 35, 95}, 66), Field({115, 35, 95}, 68), Field({220, 35, 95}, 67),
    Field({10, 95, 95}, 70), Field({115, 95, 95}, 69), Field({220, 95, 95}, 71),
};
constexpr AlgoPanel kDelayPanels[] = {
    {{0, 0, 0, PANEL_HALF}, "Input Delay", kInputDelays},
    {{0, PANEL_BELOW, 0, 0}, "Input Sample Delay", kInputSampleDelays},
};
constexpr UiColor INVERTED_COLOR = THEME_AMBER;
constexpr PagePlace Invert(int32_t x, int32_t y, int32_t id, const char* caption)
{
    return Toggle({x, y}, id).Caption(caption).Skin(SKIN_NORMAL).Lit(INVERTED_COLOR);
}
// Same id order as the delays, counted from 60: R is 61 and C is 62, though C stands between L and
// R.
constexpr PagePlace kPhaseSwitches[] = {
    Invert(30, 50, 60, "Invert\nL"), Invert(100, 50, 62, "Invert\nC"), Invert(170, 50, 61, "Invert\nR"),
    Invert(30, 120, 64, "Invert\nSL"), Invert(100, 120, 63, "Invert\nLFE"), Invert(170, 120, 65, "Invert\nSR"),
};
constexpr AlgoPanel kPhasePanels[] = {{{0, 0, 0, 0}, "Input Phase Invert", kPhaseSwitches}};
constexpr AlgoPage kTrimSubPages[] = {
    {"Trim", nullptr, false, kTrimPanels},
    {"Delay", nullptr, false, kDelayPanels},
    {"Phase", nullptr, false, kPhasePanels},
};

constexpr PagePlace kGenerator[] = {Field({10, 35, 130}, 24), Field({150, 35, 100}, 25)};
constexpr PagePlace kGeneratorLevels[] = {
    Field({10, 35, 100}, 27), Field({120, 35, 100}, 28), Field({230, 35, 100}, 29),
};
constexpr AlgoPanel kOscPanels[] = {
    {{10, 150, 0, 110}, "Generator", kGenerator},
    {{10, 260, 0, 0}, "Output Level", kGeneratorLevels},
};

// Main and Trim have no panels here: Attach fills Main with the matrix, and Trim's content comes
// as sub-pages in the record. Moving a page means changing MAIN_PAGE, LEVEL_PAGE and the Tab enum,
// where the tab id is 1000 plus the page index.
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, {}},
    {"Format", nullptr, false, kFormatPanels},
    {"Bass", nullptr, false, kBassPanels},
    {"Level", nullptr, false, kLevelPanels},
    {"Trim", nullptr, false, {}},
    {"Calib.", nullptr, false, kOscPanels},
};

// Screen order L, C, R, SL, SR, LFE.
constexpr int32_t kInputWords[] = {0, 4, 2, 8, 10, 6};
// The word lists and the labels pair up by index: entry 1 is C with input word 4 and output word
// 16. A channel's level id is its word plus one, so C's trims are 5 and 17.
constexpr int32_t kOutputWords[] = {12, 16, 14, 20, 22, 18};
constexpr const char* kScreenLabels[] = {"L", "C", "R", "SL", "SR", "LFE"};
constexpr int32_t PAGE_WIDTH = 380;
constexpr int MAIN_PAGE = 0, LEVEL_PAGE = 3;

// Input trims, then output trims, in the order of kScreenLabels.
constexpr FaderRow kFaderPages[] = {
    {1, 5, 3, 9, 11, 7},
    {13, 17, 15, 21, 23, 19},
};

// The second value is the meter offset, in which R comes before C. The third is nonzero just at SL
// and LFE, where a new group of meters begins.
constexpr ToolboxMeter kMeters[] = {
    {"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"SL", 4, 5}, {"SR", 5, 0}, {"LFE", 3, 5},
};

constexpr const char* kLimiterTitles[] = {"Limiter (Inactive)", "Surround Limiter (SL / SR)",
                                          "Stereo Limiter (L / R)", "Mono Limiter (Center)", "Mono Limiter (L / R)"};

// The 380 repeats PAGE_WIDTH, which also sizes the matrix, so change both. The 0 after the editor
// record is the id shift, for which Coral passes its S.
const ToolboxRecord kRecord{
    AlgoEditorRecord{kPages, {}, AlgoFaderMap{kFaderPages, {}}, &AlgoBall::SetChannels51, &AlgoBall::SetChannels51,
                     380, 130},
    0, true, kMeters, 130, 130, 100, kLimiterTitles, "Levels (Inactive)", kTrimSubPages, 1020, 20, 56, 10,
};

}  // namespace

AlgoCitrineBall::AlgoCitrineBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoToolboxBall(engine, presetType, algorithm, kRecord)
{
    PassThroughFrom(6);
}

AlgoCitrineBall::~AlgoCitrineBall() = default;

bool AlgoCitrineBall::Attach(UiBall* parent)
{
    if (!AlgoToolboxBall::Attach(parent))
        return false;
    const int32_t h = Height();
    // With 10 pixels left free on either side the matrix is 360 wide, and it takes the page's
    // height from 70 down.
    bool ok = m_matrix.Create(10, 70, PAGE_WIDTH - 20, h - 70, Page(MAIN_PAGE), this, kInputWords, kOutputWords,
                              kScreenLabels);
    // The tables create the panel, so it has to be looked up among the page's children. The loop
    // stops at the first PanelBall, which is enough because kLevelPanels holds one panel; a
    // missing page or panel leaves the pointer null.
    UiBall* levelPage = Page(LEVEL_PAGE);
    PanelBall* panel = nullptr;
    for (size_t i = 0; levelPage && !panel && i < levelPage->GetChildCount(); ++i)
        panel = dynamic_cast<PanelBall*>(levelPage->GetChild(i));
    // A null panel skips Create and makes Attach fail. With a panel, Create runs even if the
    // matrix failed, since ok is tested last.
    ok = panel && m_levels.Create(panel, panel->Height(), this) && ok;
    return ok;
}

bool AlgoCitrineBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // What the level controls handle ends here and reaches neither the base nor the refreshes
    // below.
    if (m_levels.Handle(code, sender))
        return true;
    // The base handles the activation before the controls refresh, and its result is what the
    // caller gets; a refresh doesn't count as handling.
    const bool handled = AlgoToolboxBall::Notify(code, sender, argument);
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == TAB_LEVEL)
        m_levels.Refresh();
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == TAB_MAIN)
        m_matrix.Refresh();
    return handled;
}
