/*
 * Builds the Emerald editor from constant tables that the constructor hands to the shared up-mixer
 * base as kRecord. Five of its six pages are the shared up-mix pages, and the sixth takes its two
 * panels from the tables here. Attach runs the base first and then adds a label and a small meter
 * strip, placed from the right and bottom edges of the window.
 */
#include "algorithms/eq_fx_surround/AlgoEmeraldBall.h"

#include "algorithms/eq_fx_surround/ParamGroupEmerald.h"
#include "algorithms/eq_fx_surround/UpmixPages.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

using E = ParamGroupEmerald;

constexpr PagePlace kAutomation[] = {
    Field({10, 35, 140}, E::PROCESSING), Field({10, 95, 100}, E::DETECT), Field({120, 95, 100}, E::DISSOLVE),
    Toggle({-95, 35}, E::RECALL).Caption("Active\nRecall").Skin(SKIN_NORMAL),
};
constexpr PagePlace kAdditive[] = {Field({10, 35, 100}, E::ADD_CENTER), Field({120, 35, 100}, E::ADD_SURROUND)};
constexpr AlgoPanel kAutoPanels[] = {
    {{10, 10, 0, 180}, "Automation", kAutomation},
    {{10, 190, 0, 110}, "Additive Conversion", kAdditive},
};
// The order matches the Tab enum and AUTO_PAGE in the header, so the Auto page has to stay at
// index 5.
constexpr AlgoPage kPages[] = {kUpmixMainPage,   kUpmixCenterPage, kUpmixSurroundPage,
                               kUpmixDelayPage,  kUpmixOutputPage, {"Auto", nullptr, false, kAutoPanels}};
// The 5.1 main input in groups L C R, L R, .1, then the auxiliary pair after a wider gap.
constexpr UpmixMeter kInputMeters[] = {
    {"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"L", 4, 3}, {"R", 5, 0}, {".1", 3, 3}, {"L", 6, 8}, {"R", 7, 0},
};
constexpr UpmixMeter kOutputMeters[] = {
    {"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"L", 4, 3}, {"R", 5, 0}, {".1", 3, 3},
};

const UpmixEditorRecord kRecord{
    AlgoEditorRecord{kPages, {}, AlgoFaderMap{kUpmixFaderPages, {}}, &AlgoBall::SetChannels51Stereo,
                     &AlgoBall::SetChannels51Stereo, kUpmixPageWidth, 125},
    UpmixIds::EMERALD_SHIFT, "     Input 5.1        Aux", 125, kInputMeters, kOutputMeters, 7, 3, false,
};

}  // namespace

AlgoEmeraldBall::AlgoEmeraldBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoUpmixBall(engine, presetType, algorithm, kRecord)
{
}

AlgoEmeraldBall::~AlgoEmeraldBall() = default;

bool AlgoEmeraldBall::Attach(UiBall* parent)
{
    // A failed base attach ends here, before the label or the strip is created.
    if (!AlgoUpmixBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    UiTheme* theme = UiTheme::Current();
    bool ok = m_indicatorLabel.CreateLabel(w - 35, h - 210, "Osprey",
                                           theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr, COLOR_TEXT, this);
    // The call stands before "&& ok", so the strip is created even when the label failed, and ok
    // still reports either failure.
    ok = m_indicator.Create(GetDevice(), INDICATOR_METER_TYPE, static_cast<uint8_t>(m_DynMeterModule),
                            INDICATOR_METER_ID, nullptr, w - 30, h - 196, 24, 10, this) && ok;
    return ok;
}
