/*
 * Lays out the limiter's two pages from constant tables and keeps two parameters, Link and
 * Adaptive, in step with what is shown and what a fader may hold. Attach builds the table pages
 * first, then the meters and lamps, binds the two links and applies the present state. After that
 * a change of either parameter arrives in Notify, which updates the fields and has the device
 * refresh its faders. GetFaderParam reads the same two values through CheckFaderId, so faders and
 * fields follow one rule.
 */
#include "algorithms/dynamics/AlgoTopazBall.h"

#include "algorithms/dynamics/ParamGroupTopaz.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PageBuilder.h"
#include "device/pages/ParamButtonLook.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/BitTransIndicator.h"
#include "ui/ColorHls.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

using T = ParamGroupTopaz;
using Lamp = BitTransIndicator::Variant;

constexpr int32_t PAGE_WIDTH = 390;
constexpr int32_t FIELD_WIDTH = 105;
constexpr int32_t METER_WIDTH = 110;
constexpr int32_t SECONDARY_OFFSET = 16;
constexpr UiColor LIT = THEME_AMBER;

// The limiter's own bit-transparency lamp (processing meter 5) in the Limiter panel.
UiBall* MakeTransparencyMeter(const PagePlace& place, UiBall* panel, Param*)
{
    AlgoBall* editor = FindAlgoBall(panel);
    if (!editor)
        return nullptr;
    auto strip = std::make_unique<MeterStrip>();
    strip->Create(editor->GetDevice(), MeterStrip::TYPE_LED_GREEN, static_cast<uint8_t>(editor->m_DynMeterModule), 5,
                  nullptr, place.rect.x, place.rect.y, place.rect.width, place.rect.height, panel);
    // Without release the unique_ptr would destroy the strip on return and leave the caller a
    // dangling pointer.
    return strip.release();
}

// The lamp of GAIN_R carries an explicit id because GainRLamp looks it up by that id, to hide it
// with its field.
constexpr PagePlace kLevel[] = {
    Field({10, 30, FIELD_WIDTH}, T::GAIN_L),
    Field({130, 30, FIELD_WIDTH}, T::GAIN_R),
    BitTransPlace<Lamp::LIMITER>(100, 12, T::GAIN_L),
    BitTransPlace<Lamp::LIMITER>(220, 12, T::GAIN_R).Id(AlgoTopazBall::GAIN_R_LAMP_ID),
    Toggle({PAGE_WIDTH - 110, 30}, T::LINK).Skin(SKIN_TAB).Caption("Link"),
};
constexpr PagePlace kLimiter[] = {
    Field({10, 30, FIELD_WIDTH}, T::THRESHOLD),
    Field({130, 30, FIELD_WIDTH}, T::SOFT_CLIP),
    Field({10, 90, FIELD_WIDTH}, T::PROFILE),
    Field({130, 90, FIELD_WIDTH}, T::RELEASE),
    Toggle({PAGE_WIDTH - 110, 30}, T::UPSAMPLE).Skin(SKIN_TAB),
    Toggle({PAGE_WIDTH - 110, 90}, T::ADAPTIVE).Skin(SKIN_TAB),
    Custom({97, 9, 20, 10}, &MakeTransparencyMeter),
    Text({130, 8, 85, 12}, "Bit transparent").Font(UiTheme::FONT_BOLD_10),
};
static_assert(CheckPagePlaces(kLevel) && CheckPagePlaces(kLimiter));
constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 0, 100}, "Level", kLevel},
    {{10, 170, 0, 155}, "Limiter", kLimiter},
};

constexpr PagePlace kTiming[] = {
    Field({10, 30, FIELD_WIDTH}, T::DELAY_FINE_L),
    Field({130, 30, FIELD_WIDTH}, T::DELAY_FINE_R),
    Field({10, 90, FIELD_WIDTH}, T::DELAY_L),
    Field({130, 90, FIELD_WIDTH}, T::DELAY_R),
    Field({PAGE_WIDTH - 135, 90, FIELD_WIDTH}, T::DELAY_UNIT),
    Toggle({35, 150}, T::PHASE_L).Skin(SKIN_NORMAL),
    Toggle({155, 150}, T::PHASE_R).Skin(SKIN_NORMAL),
};
constexpr PagePlace kOutput[] = {
    Field({10, 30, FIELD_WIDTH}, T::FADER),
    BitTransPlace<Lamp::LIMITER>(100, 12, T::FADER),
};
static_assert(CheckPagePlaces(kTiming) && CheckPagePlaces(kOutput));
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 220}, "Timing", kTiming},
    {{10, 230, 0, 95}, "Output", kOutput},
};

constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels},
    {"Setup", nullptr, false, kSetupPanels},
};

constexpr FaderRow kFaderPages[] = {
    {T::GAIN_L, T::GAIN_R, T::FADER, FADER_NONE, FADER_NONE, FADER_NONE},
    {T::SOFT_CLIP, T::THRESHOLD, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

const AlgoEditorRecord kRecord{kPages, {}, kFaders, &AlgoBall::SetChannelsStereo, &AlgoBall::SetChannelsStereo,
                               PAGE_WIDTH, METER_WIDTH};

}  // namespace

AlgoTopazBall::AlgoTopazBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
    PassThroughFrom(2);
    for (ParamLink& link : m_watched)
        link.SetOwner(this);
}

// Unbinds while the editor is still whole, since the members and the base class are destroyed
// after this body has run.
AlgoTopazBall::~AlgoTopazBall()
{
    for (ParamLink& link : m_watched)
        link.Unbind();
}

bool AlgoTopazBall::Attach(UiBall* parent)
{
    // The base call comes first, as the looks, the fields and the Gain R lamp used below belong to
    // the pages it builds. Its failure ends the method; later failures clear ok but building goes
    // on.
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = true;
    const ParamButtonLook looks[] = {
        {T::LINK, nullptr, nullptr, LIT},
        {T::UPSAMPLE, nullptr, nullptr, AdjustLuminance(THEME_GREEN, -80)},
        {T::ADAPTIVE, nullptr, nullptr, AdjustLuminance(THEME_GREEN, -80)},
        {T::PHASE_L, "Phase", "Inv L", LIT},
        {T::PHASE_R, "Phase", "Inv R", LIT},
    };
    ParamButtonLook::Apply(this, looks);

    ok = m_inOut.CreateWide(MeterStrip::TYPE_LEVEL_PLUS3, static_cast<uint8_t>(m_LevelMeterModule),
                            "  Input            Output", w - METER_WIDTH, 10, METER_WIDTH, h - 20, this) && ok;
    const auto strip = [this](const char* label, int32_t id) {
        m_inOut.AddMeter(label, static_cast<uint8_t>(id), 10, 30, 5);
    };
    // Inputs are added before outputs, left before right, to match the caption's order, and all
    // four before the centring call.
    strip("L", m_InMeterBase);
    strip("R", m_InMeterBase + 1);
    strip("L", m_OutMeterBase);
    strip("R", m_OutMeterBase + 1);
    m_inOut.CenterMetersAroundScale();
    m_inOut.SetSecondaryMeter(true, SECONDARY_OFFSET);

    ok = m_reduction.Create(this, LIMITER_REDUCTION_ROW) && ok;
    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
    constexpr int32_t kSoftClipX[] = {200, 385};
    // Lamp k shows meter 3 + k of the dynamics module and sits 45 to the right of its caption's
    // start: captions at 200 and 385, lamps at 245 and 430.
    for (size_t k = 0; k < m_softClipLamps.size(); ++k) {
        ok = m_softClipCaptions[k].CreateText(kSoftClipX[k], h - 48, GainReductionRow::CAPTION_WIDTH,
                                              GainReductionRow::CAPTION_HEIGHT, "SoftClip", font, TEXT_TOP_LEFT,
                                              COLOR_TEXT, this) && ok;
        ok = m_softClipLamps[k].Create(GetDevice(), MeterStrip::TYPE_LED, static_cast<uint8_t>(m_DynMeterModule),
                                       static_cast<uint8_t>(3 + k), nullptr, kSoftClipX[k] + 45, h - 48, 20, 10,
                                       this) && ok;
    }

    // Without a group both links are bound to null. The two updates set the first state by hand,
    // since no change has been reported yet.
    ParamGroupBase* group = OwnGroup();
    m_watched[0].Bind(group ? group->GetParam(T::LINK) : nullptr);
    m_watched[1].Bind(group ? group->GetParam(T::ADAPTIVE) : nullptr);
    UpdateAdaptive();
    UpdateLink();
    return ok;
}

ParamField* AlgoTopazBall::Field(int32_t id)
{
    return FindField(this, id);
}

BitTransIndicator* AlgoTopazBall::GainRLamp()
{
    return dynamic_cast<BitTransIndicator*>(FindPlace(this, GAIN_R_LAMP_ID));
}

void AlgoTopazBall::UpdateAdaptive()
{
    const bool adaptive = OwnValue(T::ADAPTIVE) != 0;
    if (ParamField* profile = Field(T::PROFILE))
        profile->SetDisabled(!adaptive);
    if (ParamField* release = Field(T::RELEASE))
        release->SetDisabled(adaptive);
}

void AlgoTopazBall::UpdateLink()
{
    const bool linked = OwnValue(T::LINK) != 0;
    UiBall* rightSide[] = {Field(T::GAIN_R), GainRLamp(), Field(T::DELAY_R)};
    for (UiBall* ball : rightSide)
        if (ball)
            ball->SetVisible(!linked);
}

// With link 1, GAIN_R gives FADER_NONE and GAIN_L passes; with adaptive 0, PROFILE gives
// FADER_NONE and RELEASE passes, and adaptive 1 swaps those two. An id not named here comes back
// unchanged.
int32_t AlgoTopazBall::CheckFaderId(int32_t id, int32_t link, int32_t adaptive)
{
    if (link != 0 && (id == T::GAIN_R || id == T::DELAY_R))
        return FADER_NONE;
    if ((adaptive != 0 && id == T::RELEASE) || (adaptive == 0 && id == T::PROFILE))
        return FADER_NONE;
    return id;
}

bool AlgoTopazBall::GetFaderParam(int fader, ParamAddress& address)
{
    // A false result from the table falls back to the device's default, so both sources go through
    // the check below.
    if (!AlgoTableBall::GetFaderParam(fader, address))
        GetDefaultFaderParam(fader, address);
    // A negative id already means no parameter. The result is true even then, so an emptied fader
    // counts as answered.
    if (address.id >= 0)
        address.id = CheckFaderId(address.id, OwnValue(T::LINK), OwnValue(T::ADAPTIVE));
    return true;
}

bool AlgoTopazBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateAdaptive();
        UpdateLink();
        // The faders are refreshed as well because the answer of GetFaderParam depends on Link and
        // Adaptive.
        if (DeviceBaseBall* device = GetDevice())
            device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        return true;
    }
    // The base class acts first so that the two updates have the last word on the fields of a page
    // just shown or a control just used; its result is what the caller gets.
    const bool handled = AlgoTableBall::Notify(code, sender, argument);
    if ((code == NOTIFY_ACTIVATED && handled) || (code == NOTIFY_PAGE_ACTIVE && argument != 0)) {
        UpdateAdaptive();
        UpdateLink();
    }
    return handled;
}
