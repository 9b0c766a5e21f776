/*
 * Builds the Olivine editor from constant tables and keeps it in step with two parameters, the
 * front/surround link and the output format. Attach has the base class make the pages, then adds
 * the Front and Surr sub-pages and the Link button to the Color page and links both parameters to
 * this object. Changes come back through Notify, which calls RefreshLink to rearrange the Color
 * page and RefreshFields to enable or disable single fields. A press of Link goes through
 * m_question, and the view follows the stored value and not the press. Draw adds the brackets of
 * the meter headings.
 */
#include "algorithms/reverb/AlgoOlivineBall.h"

#include "algorithms/reverb/ParamGroupOlivine.h"
#include "algorithms/reverb/ScapeFrame.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/Blend.h"
#include "ui/UiNotify.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

namespace {

using O = ParamGroupOlivine;

constexpr ScapeSpeakerBall::Layout kLayouts[] = {kScapeMusicLayout, {UiTheme::IMAGE_206, UiTheme::IMAGE_207}};
constexpr ScapeSpeakerSetup kSpeakers{kLayouts, O::OUTPUT_FORMAT, O::CENTER_CHANNEL};

// The front and surround filters are two blocks of ids with the same inner order, so an id is the
// block's start plus a B_ offset.
constexpr int32_t FR_HI_CUT = O::FRONT_BLOCK + O::B_HI_CUT;
constexpr int32_t SURR_HI_CUT = O::SURROUND_BLOCK + O::B_HI_CUT;

constexpr PagePlace kMasterReverb[] = {
    Field({10, 35, 80}, O::MASTER_DECAY), Field({100, 35, 80}, O::PRE_DELAY), Field({10, 95, 80}, FR_HI_CUT),
    Field({100, 95, 80}, SURR_HI_CUT),
};
constexpr PagePlace kMasterEarly[] = {
    Field({10, 35, 80}, O::ER_LO_COLOR), Field({100, 35, 80}, O::ER_HI_COLOR), Field({10, 95, 80}, O::ER_DECREASE),
};
// CENTER_SURR has a meaning only for some output formats; RefreshFields disables it while the
// format is 0.
constexpr PagePlace kMainLevels[] = {
    Field({10, 70, 80}, O::EARLY_LEVEL), Field({100, 70, 80}, O::REVERB_LEVEL), Field({210, 10, 80}, O::FR_LR_LEVEL),
    Field({210, 70, 80}, O::CENTER_LEVEL), Field({300, 10, 80}, O::SURR_LEVEL), Field({300, 70, 80}, O::CENTER_SURR),
};
constexpr PagePlace kLocation[] = {Field({10, 35, 180}, O::LOCATION_TYPE), Field({200, 35, 85}, O::VARIATION)};
constexpr PagePlace kOutput[] = {
    Field({10, 35, 110}, O::OUTPUT_FORMAT), Field({10, 95, 110}, O::CENTER_CHANNEL),
    Custom({130, 5, 260, 140}, &MakeSpeakerView<kSpeakers>),
};
constexpr PagePlace kSetupLevels[] = {
    Field({10, 35, 90}, O::IN_LEVEL), Field({110, 35, 90}, O::OUT_LEVEL), Field({230, 35, 90}, O::DRY_LEVEL),
};
constexpr PagePlace kMasterDecay[] = {
    Field({10, 35, 85}, O::MASTER_DECAY), Field({105, 35, 85}, O::REV_DIFFUSE), Field({200, 35, 85}, O::REVERB_SIZE),
    Field({295, 35, 85}, O::REVERB_TYPE),
};
constexpr PagePlace kChannelDecay[] = {
    Field({10, 70, 100}, O::L_DECAY), Field({120, 50, 100}, O::C_DECAY), Field({230, 70, 100}, O::R_DECAY),
    Field({30, 160, 100}, O::SL_DECAY), Field({210, 160, 100}, O::SR_DECAY),
};
constexpr PagePlace kModulation[] = {
    Field({10, 35, 150}, O::MOD_TYPE), Field({170, 35, 100}, O::MOD_RATE), Field({280, 35, 100}, O::MOD_DEPTH),
};
constexpr PagePlace kEarly[] = {
    Field({10, 35, 100}, O::FR_RESTRICTION), Field({120, 35, 100}, O::SURR_RESTRICTION),
    Field({10, 95, 100}, O::ER_FR_LEVEL), Field({120, 95, 100}, O::ER_SURR_LEVEL),
    Field({10, 155, 100}, O::EARLY_START), Field({120, 155, 100}, O::EARLY_STOP),
};
static_assert(CheckPagePlaces(kMasterReverb) && CheckPagePlaces(kMasterEarly) && CheckPagePlaces(kMainLevels)
              && CheckPagePlaces(kLocation) && CheckPagePlaces(kOutput) && CheckPagePlaces(kSetupLevels)
              && CheckPagePlaces(kMasterDecay) && CheckPagePlaces(kChannelDecay) && CheckPagePlaces(kModulation)
              && CheckPagePlaces(kEarly));

// A filter block's fields: the reverb's cut and damping, its decays and crossovers.
template <int32_t B>
struct BlockPlaces {
    // B is the id at which a block starts. Both sub-pages share these places, so a field moved
    // here moves on Front and Surr alike.
    static constexpr PagePlace reverb[] = {
        Field({10, 35, 85}, B + O::B_LO_CUT), Field({105, 35, 85}, B + O::B_LO_DAMP),
        Field({200, 35, 85}, B + O::B_HI_CUT), Field({295, 35, 85}, B + O::B_HI_SOFTEN),
    };
    static constexpr PagePlace decays[] = {
        Field({10, 35, 85}, B + O::B_LO_DECAY), Field({105, 35, 85}, B + O::B_LOMID_DECAY),
        Field({200, 35, 85}, B + O::B_HIMID_DECAY), Field({295, 35, 85}, B + O::B_HI_DECAY),
        Field({50, 95, 90}, B + O::B_LO_XOVER), Field({150, 95, 90}, B + O::B_MID_XOVER),
        Field({250, 95, 90}, B + O::B_HI_XOVER),
    };
};
// The title chosen here for the front block is only the first one: RefreshLink replaces it with
// "Reverb Front" or "Reverb Front/Surround".
template <int32_t B>
constexpr AlgoPanel kBlockPanels[] = {
    {{0, 0, 0, -20}, B == O::FRONT_BLOCK ? "Reverb" : "Reverb Surround", BlockPlaces<B>::reverb},
    {{0, 110, 0, 0}, "Decay/Crossover", BlockPlaces<B>::decays},
};
// The order must match FRONT = 0 and SURR = 1, by which RefreshLink fetches the sub-pages.
constexpr AlgoPage kColorPages[] = {
    {"Front", nullptr, false, kBlockPanels<O::FRONT_BLOCK>},
    {"Surr", nullptr, false, kBlockPanels<O::SURROUND_BLOCK>},
};

constexpr AlgoPanel kMainPanels[] = {
    {{10, 70, 190, 170}, "Master Reverb", kMasterReverb},
    {{210, 70, 190, 170}, "Master Early", kMasterEarly},
    {{10, 235, 0, 0}, "Levels", kMainLevels},
};
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, 0, 105}, "Location", kLocation},
    {{10, 115, 0, 160}, "Output Format", kOutput},
    {{10, 275, 0, 0}, "Levels", kSetupLevels},
};
constexpr AlgoPanel kDecayPanels[] = {
    {{10, 10, 0, 120}, "Master Decay", kMasterDecay},
    {{10, 130, 0, 0}, "Channel Decay", kChannelDecay},
};
constexpr AlgoPanel kGlossPanels[] = {
    {{10, 10, 0, 120}, "Reverb Modulation", kModulation},
    {{10, 130, 0, 0}, "Early Reflections", kEarly},
};
// "Color" has no panels because Attach fills it; its position must agree with COLOR_PAGE. "Main"
// must stay first, as RefreshFields looks for its fields on Page(0).
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels}, {"Setup", nullptr, false, kSetupPanels},
    {"Color", nullptr, false, {}}, {"Decay", nullptr, false, kDecayPanels},
    {"Gloss", nullptr, false, kGlossPanels},
};

// Front L C R, then surround L C R, bracketed apart.
constexpr AlgoMeterStrip kStrips[] = {
    {"L", 0}, {"C", 2, 2}, {"R", 1, 2}, {"L", 4, 5}, {"C", 6, 2}, {"R", 5, 2},
};
// Input and output share kStrips. Its numbers are not in drawing order: the center is drawn
// between left and right but has 2, after right's 1, and likewise 6 after 5 in the surround. No
// strip uses 3.
constexpr AlgoMeters kMeters[] = {
    {"Fr     Input     Sr", 0, 10, 140, kStrips, 7, 3},
    {"Fr   Output   Sr", 1, -210, 200, kStrips, 7, 3},
};

// Puts count consecutive ids, starting at b, on the first faders and leaves the rest empty.
// Block(O::FRONT_BLOCK + 8, 3) gives the block's offsets 8, 9 and 10 and then three times
// FADER_NONE. A row has six places, so count must not exceed 6.
constexpr FaderRow Block(int32_t b, int32_t count)
{
    FaderRow row{FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE};
    for (int32_t k = 0; k < count; ++k)
        row[static_cast<size_t>(k)] = b + k;
    return row;
}
// Each filter block takes three rows of 4, 4 and 3 faders, which covers offsets 0 to 10, and the
// surround rows repeat the front's split. Some parameters are on two rows, such as MASTER_DECAY
// and ER_FR_LEVEL.
constexpr FaderRow kFaderPages[] = {
    {O::MASTER_DECAY, O::PRE_DELAY, FR_HI_CUT, SURR_HI_CUT, O::REVERB_SIZE, O::REVERB_LEVEL},
    {O::ER_HI_COLOR, O::ER_LO_COLOR, O::ER_FR_LEVEL, O::ER_SURR_LEVEL, O::ER_DECREASE, O::EARLY_LEVEL},
    {O::IN_LEVEL, O::OUT_LEVEL, O::DRY_LEVEL, O::FR_LR_LEVEL, O::CENTER_LEVEL, O::SURR_LEVEL},
    {O::MASTER_DECAY, O::L_DECAY, O::C_DECAY, O::R_DECAY, O::SL_DECAY, O::SR_DECAY},
    {O::REV_DIFFUSE, O::REVERB_TYPE, O::MOD_TYPE, O::MOD_RATE, O::MOD_DEPTH, FADER_NONE},
    {O::FR_RESTRICTION, O::SURR_RESTRICTION, O::ER_FR_LEVEL, O::ER_SURR_LEVEL, O::EARLY_START, O::EARLY_STOP},
    Block(O::FRONT_BLOCK, 4), Block(O::FRONT_BLOCK + 4, 4), Block(O::FRONT_BLOCK + 8, 3),
    Block(O::SURROUND_BLOCK, 4), Block(O::SURROUND_BLOCK + 4, 4), Block(O::SURROUND_BLOCK + 8, 3),
};
constexpr AlgoEditorRecord kRecord = ScapeRecord(kPages, kMeters, kFaderPages, &AlgoBall::SetChannels61);
static_assert(CheckFaderMap(kRecord.faders));

constexpr int32_t COLOR_TAB_X = 20, COLOR_TAB_STEP = 56, COLOR_TAB_Y = 10, COLOR_TOP = 70, COLOR_LEFT = 10;
constexpr int32_t LINK_X = 338, LINK_Y = 10;
constexpr int FRONT = 0, SURR = 1;
constexpr int32_t TITLE_HEIGHT = 20;

// The title of a sub-page's first panel.
StaticBall* TitleOf(UiBall* subPage)
{
    // The test of subPage in the loop condition makes a null sub-page end in a null result.
    for (size_t i = 0; subPage && i < subPage->GetChildCount(); ++i) {
        // Only the first panel counts: if it has no text child the search stops with null and
        // doesn't take the title of a later panel.
        if (auto* panel = dynamic_cast<PanelBall*>(subPage->GetChild(i))) {
            for (size_t j = 0; j < panel->GetChildCount(); ++j) {
                if (auto* title = dynamic_cast<StaticBall*>(panel->GetChild(j)))
                    return title;
            }
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

AlgoOlivineBall::AlgoOlivineBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
}

bool AlgoOlivineBall::Attach(UiBall* parent)
{
    // Has to come first, because the Color page filled below is made by the base class.
    bool ok = AlgoTableBall::Attach(parent);
    if (UiBall* page = Page(COLOR_PAGE)) {
        const AlgoSubPageSet::Layout layout{FIRST_TAB_ID, COLOR_TAB_X, COLOR_TAB_STEP, COLOR_TAB_Y,
                                            UiRect(COLOR_LEFT, COLOR_TOP, page->Width(), page->Height())};
        // Each Create runs before ok is tested, so one failure doesn't keep the other parts from
        // being made.
        ok = m_color.Create(kColorPages, layout, page, this) && ok;
        ok = m_linkButton.Create(LINK_BUTTON_ID, "Link", LINK_X, LINK_Y, SKIN_NORMAL, COLOR_FACE, page) && ok;
    }
    // With this object as owner, a change of either parameter arrives in Notify with sender ==
    // this.
    if (ParamGroupBase* group = OwnGroup()) {
        m_link.SetOwner(this);
        m_link.Bind(group->GetParam(O::LINK));
        m_format.SetOwner(this);
        m_format.Bind(group->GetParam(O::OUTPUT_FORMAT));
    }
    // What the processor holds already, not only what changes from now on.
    RefreshLink();
    RefreshFields();
    return ok;
}

void AlgoOlivineBall::RefreshLink()
{
    // While linked, one sub-page stands for both blocks: the Surr tab is hidden and the Front tab
    // and title name both.
    const bool linked = OwnValue(O::LINK) == O::LINKED;
    AlgoTableBall::TablePage* front = m_color.SubPage(FRONT);
    AlgoTableBall::TablePage* surr = m_color.SubPage(SURR);
    // Without the sub-pages there is nothing to rearrange, and the Link button is left as it is
    // too.
    if (!front || !surr)
        return;
    // Surr is put away before its tab is hidden and Front is activated at the end, so a page
    // without a tab never stays on show. This happens on unlinking as well: whoever calls
    // RefreshLink brings the user back to Front.
    surr->SetActive(false);
    surr->ShowTab(!linked);
    front->Tab().SetTexts("Front", linked ? "Surr" : nullptr, nullptr);
    if (StaticBall* title = TitleOf(front)) {
        // The title was sized to its first text.
        title->Resize(front->Width(), TITLE_HEIGHT);
        title->SetText(linked ? "Reverb Front/Surround" : "Reverb Front", true);
    }
    front->SetActive(true);
    // Colour and pressed state both come from the stored value, so the button is right even when
    // the link was changed elsewhere.
    m_linkButton.SetColor(COLOR_FACE, linked ? ScapeViewBall::GLOW_TINT : UiTheme::NO_COLOR, 255);
    m_linkButton.SetSelected(linked);
}

void AlgoOlivineBall::RefreshFields()
{
    const int32_t format = OwnValue(O::OUTPUT_FORMAT);
    // Searched on the Main page only, because the same id has a second field on the Surr sub-page.
    // That one needs no disabling, as its tab is hidden while linked.
    if (ParamField* field = FindField(Page(0), SURR_HI_CUT))
        field->SetDisabled(OwnValue(O::LINK) == O::LINKED);
    if (ParamField* field = FindField(Page(0), O::CENTER_SURR))
        field->SetDisabled(format == 0);
    // The reverse of CENTER_SURR: format 0 leaves the surround restriction usable and the center
    // surround level disabled, and any other format swaps the two.
    if (ParamField* field = FindField(this, O::SURR_RESTRICTION))
        field->SetDisabled(format != 0);
}

bool AlgoOlivineBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Goes on to the handlers below, so the sub-pages and the base class also learn of the page
    // change.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        RefreshFields();
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // RefreshLink is kept to changes of the link because it switches to Front; a change of
        // format must not take the user off the Surr tab.
        if (reinterpret_cast<const Param*>(argument) == m_link.GetParam())
            RefreshLink();
        RefreshFields();
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender == &m_linkButton) {
        // When Press returns true the view is brought up to date at once. Otherwise nothing is
        // redrawn yet, and a later answer is recognised by the Answer branch below. The press
        // counts as handled in both cases.
        if (m_question.Press(this, LINK_QUESTION, ParamAddress{m_PresetType, m_ParamGroup, O::LINK}, O::LINKED, 0)) {
            RefreshLink();
            RefreshFields();
        }
        return true;
    }
    // Answer is asked only about activations, and before the tabs and the base class can take the
    // message.
    if (code == NOTIFY_ACTIVATED && m_question.Answer(sender)) {
        RefreshLink();
        RefreshFields();
        return true;
    }
    if (m_color.Handle(code, sender))
        return true;
    return AlgoTableBall::Notify(code, sender, argument);
}

bool AlgoOlivineBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // Without a theme there is no text colour to draw with, so the brackets are left out and the
    // rest is still drawn.
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return AlgoTableBall::Draw(x, y, canvas);
    const int32_t w = Width(), h = Height();
    // Corners of eight thin bars, measured from the right edge so that they stay over the meters.
    // Each bracket is a horizontal bar 1 high with a tick 3 high at its outer end. At a width of
    // 500 the front bar runs from 423 to 456 and the surround bar from 463 to 493. The first four
    // hang from the top for the input, the last four are placed from the bottom for the output.
    // The count passed to UiFillRects must match this list.
    const UiRect brackets[] = {
        {w - 77, 21, w - 76, 24},           {w - 77, 23, w - 44, 24},           {w - 37, 23, w - 7, 24},
        {w - 7, 21, w - 6, 24},             {w - 77, h - 199, w - 76, h - 196}, {w - 77, h - 197, w - 44, h - 196},
        {w - 37, h - 197, w - 7, h - 196},  {w - 7, h - 199, w - 6, h - 196},
    };
    // Under the children, so a dialog over the editor covers them.
    UiFillRects(x, y, canvas, brackets, 8, theme->Color(COLOR_TEXT), 255);
    return AlgoTableBall::Draw(x, y, canvas);
}
