/*
 * Shows the state of the watermark embedder and guards its settings while embedding runs. Constant
 * tables describe the pages, panels, meters and fader row for the table-driven base; Attach then
 * adds the artwork and the About text, and binds links to three parameters. A change to one of
 * these comes back through Notify, which runs the matching Refresh method to recolour a field,
 * rewrite its explanation lines or disable the settings. GetFaderParam reads the same Embed value,
 * so the faders have to be updated whenever it changes.
 */
#include "algorithms/eq_fx_surround/AlgoFluoriteBall.h"

#include "algorithms/eq_fx_surround/ColorParamField.h"
#include "algorithms/eq_fx_surround/FluoriteTables.h"
#include "algorithms/eq_fx_surround/ParamGroupFluorite.h"
#include "algorithms/eq_fx_surround/StereoFxMeters.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeFont.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <memory>

namespace {

using F = ParamGroupFluorite;

constexpr int32_t BADGE_IMAGE = 218;
constexpr int32_t WORDMARK_IMAGE = 219;
constexpr int32_t WORDMARK_OPACITY = 128;
constexpr int32_t BADGE_X = 92, BADGE_MARGIN = 5;
constexpr int32_t IMAGE_ID = 999;
constexpr UiColor EMBED_LIT = THEME_GREEN;
constexpr int32_t LINE_WIDTH = 310;   // the panel's width less 10 on each side

// Factory for the two coloured fields. On success the caller gets a raw pointer that nothing here
// owns any more; on failure the unique_ptr deletes the field and the result is null.
UiBall* MakeColorField(const PagePlace& place, UiBall* page, Param* param)
{
    auto field = std::make_unique<ColorParamField>();
    if (!field->Create(param, place.rect.x, place.rect.y, place.rect.width, page))
        return nullptr;
    return field.release();
}

// Explanation line k, 14 pixels below the one before, with consecutive ids that ExplanationLine
// looks up. Line(5), for example, sits at y 150 + 70 = 220 and has id 21 + 5 = 26.
constexpr PagePlace Line(int k)
{
    return Text({10, 150 + 14 * k, LINE_WIDTH, 14}, " ").Font(UiTheme::FONT_BOLD_9).Id(AlgoFluoriteBall::FIRST_LINE_ID + k);
}

constexpr PagePlace kEmbedder[] = {
    Custom({10, 30, 190, ParamField::HEIGHT}, &MakeColorField).Parameter(F::STATE),
    Custom({10, 90, 190, ParamField::HEIGHT}, &MakeColorField).Parameter(F::FLAG),
    Toggle({-100, 30}, F::EMBED).Skin(SKIN_TAB).Lit(EMBED_LIT),
    Line(0), Line(1), Line(2), Line(3), Line(4), Line(5),
};
constexpr PagePlace kSetup[] = {
    Field({10, 30, 90}, F::IN_GAIN), Field({110, 30, 90}, F::FRAMES_PS),
    Text({210, 35, 120, 15}, "Processing delay:").Font(UiTheme::FONT_BOLD_12),
    Text({210, 50, 120, 15}, "Seven frames at the").Font(UiTheme::FONT_BOLD_12),
    Text({210, 65, 120, 15}, "frame-rate shown").Font(UiTheme::FONT_BOLD_12),
};
static_assert(CheckPagePlaces(kEmbedder) && CheckPagePlaces(kSetup));

constexpr AlgoPanel kMainPanels[] = {{{10, 70, 0, 250}, "Fluorite Watermark Embedder", kEmbedder}};
constexpr AlgoPanel kSetupPanels[] = {{{10, 10, 0, 100}, "Setup", kSetup}};
constexpr AlgoPage kPages[] = {
    {"Main", nullptr, true, kMainPanels, 230},
    {"Setup", nullptr, false, kSetupPanels},
    {"About", nullptr, false, {}},
};

constexpr FaderRow kFaderPages[] = {{F::IN_GAIN, F::STATE, F::FLAG, FADER_NONE, FADER_NONE, FADER_NONE}};
constexpr int32_t PAGE_WIDTH = 340;
constexpr int32_t METER_WIDTH = 180;
constexpr AlgoEditorRecord kRecord{
    kPages, kStereoFxMeters, {kFaderPages, {}}, &AlgoBall::SetChannels8Numbered, &AlgoBall::SetChannels8Numbered,
    PAGE_WIDTH, METER_WIDTH,
};
static_assert(CheckFaderMap(kRecord.faders));

// The About page: the embedder's name, then its notices; the wording is our own placeholder.
struct AboutLine {
    int32_t y;
    const char* text;
};
// A step of 20 in y starts a new notice and a step of 10 continues the one above. The array has a
// fixed size, so a missing entry would compile and leave a null text for Attach to pass on.
constexpr AboutLine kAbout[AlgoFluoriteBall::ABOUT_LINES] = {
    {20, "Fluorite audio watermark embedder"},
    {40, "Patent notice: the embedding technology is covered by its owner's patents."},
    {60, "All rights reserved by the owner of the embedding technology."},
    {80, "The embedding software may be used only under the licence agreement"},
    {90, "that came with this frame, and only to embed marks in audio that"},
    {100, "the licensee has the right to mark."},
    {120, "Product names shown on these pages may be trademarks of their owners."},
    {130, "They are named here for identification only."},
    {150, "Notice to government end users:"},
    {160, "the embedding software is commercial computer software and its"},
    {170, "documentation is commercial computer software documentation."},
    {180, "They are provided to government end users only with the rights"},
    {190, "granted to all other end users under the licence agreement."},
    {200, "Any other use, copy or disclosure is subject to that agreement"},
    {210, "and to the law that applies to it."},
};

// Indexes into kPages; they have to follow any change in the order of the pages there.
constexpr int PAGE_MAIN = 0, PAGE_ABOUT = 2;

}  // namespace

AlgoFluoriteBall::AlgoFluoriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
    for (ParamLink& link : m_watched)
        link.SetOwner(this);
}

AlgoFluoriteBall::~AlgoFluoriteBall()
{
    // Unbound here while the editor, which is the links' owner, is still whole; its members are
    // destroyed only after this body.
    for (ParamLink& link : m_watched)
        link.Unbind();
}

// Fills the wordmark with the theme's text colour. It returns false when there is no theme, no
// loaded image or a format other than 0 or 1, and callers use the result only to decide on a
// repaint.
bool AlgoFluoriteBall::TintWordmark()
{
    ImageBuffer& wordmark = m_images[1];
    UiTheme* theme = UiTheme::Current();
    if (!theme || !wordmark.IsValid() || (wordmark.Format() != 0 && wordmark.Format() != 1))
        return false;
    return wordmark.Fill(theme->Color(COLOR_TEXT));
}

bool AlgoFluoriteBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    const int32_t h = Height();
    bool ok = true;
    UiHost* host = UiHost::Current();
    const int32_t numbers[] = {BADGE_IMAGE, WORDMARK_IMAGE};
    int32_t x = BADGE_X;
    // Images are laid side by side from BADGE_X along the bottom edge. A badge 40 wide puts the
    // wordmark at 92 + 40 = 132; if the badge fails to load, x does not move and the wordmark
    // starts at 92.
    for (size_t k = 0; k < m_images.size(); ++k) {
        ImageBuffer& image = m_images[k];
        // Artwork only: the editor works without it.
        if (!host || !host->LoadImageFromResource(image, numbers[k]) || !image.IsValid())
            continue;
        ok = m_badges[k].CreateImagePart(x, h - image.Height() - BADGE_MARGIN, image.Width(), image.Height(), &image, 0,
                                         0, IMAGE_ID, this) && ok;
        x += image.Width();
    }
    // Needs the loaded image, so it follows the loop. The result is ignored because missing
    // artwork must not fail the attach.
    TintWordmark();
    m_badges[1].SetOpacity(WORDMARK_OPACITY);

    if (TablePage* about = Page(PAGE_ABOUT)) {
        for (size_t k = 0; k < m_about.size(); ++k) {
            const UiTheme::FontId font = k == 0 ? UiTheme::FONT_BOLD_13 : UiTheme::FONT_BOLD_9;
            ok = m_about[k].CreateLabel(10, kAbout[k].y, kAbout[k].text, ThemeFont(font), COLOR_TEXT, about) && ok;
        }
    }

    ParamGroupBase* group = OwnGroup();
    // The same order as the m_watched array: State, Flag, Embed. Without a group the links are
    // bound to null.
    const int32_t watched[] = {F::STATE, F::FLAG, F::EMBED};
    for (size_t k = 0; k < m_watched.size(); ++k)
        m_watched[k].Bind(group ? group->GetParam(watched[k]) : nullptr);
    // Brings the widgets in line with the current values once, without waiting for a first change.
    RefreshState();
    RefreshFlag();
    RefreshEmbed();
    return ok;
}

// Null when the page or the widget is not found or is not a StaticBall, so callers test the
// result.
StaticBall* AlgoFluoriteBall::ExplanationLine(int k)
{
    return dynamic_cast<StaticBall*>(FindPlace(Page(PAGE_MAIN), FIRST_LINE_ID + k));
}

void AlgoFluoriteBall::RefreshState()
{
    // The value is checked against the table size before it is used as an index, since it comes
    // from a parameter and may lie outside the table.
    const int32_t state = OwnValue(F::STATE);
    const bool known = state >= 0 && state < static_cast<int32_t>(kFluoriteStateColors.size());
    if (auto* field = dynamic_cast<ColorParamField*>(Field(F::STATE)))
        field->SetFieldColor(known ? kFluoriteStateColors[static_cast<size_t>(state)] : UiTheme::NO_COLOR);
    // An unknown state writes empty texts, so the lines of the state before it do not stay on
    // screen.
    for (size_t k = 0; k < kFluoriteStateLines[0].size(); ++k)
        if (StaticBall* line = ExplanationLine(static_cast<int>(k)))
            line->SetText(known ? kFluoriteStateLines[static_cast<size_t>(state)][k] : "", true);
}

void AlgoFluoriteBall::RefreshFlag()
{
    const int32_t flag = OwnValue(F::FLAG);
    const bool known = flag >= 0 && flag < static_cast<int32_t>(kFluoriteFlagLines.size());
    // Flag 0 takes the first colour and any other value the second, so this index stays in range
    // without the known test that the lines below need.
    if (auto* field = dynamic_cast<ColorParamField*>(Field(F::FLAG)))
        field->SetFieldColor(kFluoriteFlagColors[flag == 0 ? 0 : 1]);
    const int first = static_cast<int>(kFluoriteStateLines[0].size());
    for (size_t k = 0; k < kFluoriteFlagLines[0].size(); ++k)
        if (StaticBall* line = ExplanationLine(first + static_cast<int>(k)))
            line->SetText(known ? kFluoriteFlagLines[static_cast<size_t>(flag)][k] : "", true);
}

void AlgoFluoriteBall::RefreshEmbed()
{
    // Only the exact value EMBED_ON locks the fields. The Embed toggle is not in the list, so
    // embedding can be switched off again.
    const bool embedding = OwnValue(F::EMBED) == F::EMBED_ON;
    for (const int32_t id : {F::STATE, F::FLAG, F::IN_GAIN, F::FRAMES_PS})
        if (ParamField* field = Field(id))
            field->SetDisabled(embedding);
}

bool AlgoFluoriteBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (!AlgoTableBall::GetFaderParam(fader, address))
        GetDefaultFaderParam(fader, address);
    // The test relies on the four settings having consecutive ids from IN_GAIN to FLAG. Type and
    // group are compared too, because the device's default may name a parameter of another group
    // whose id happens to fall in the same range. An id of -1 leaves the fader without a
    // parameter.
    if (address.type == m_PresetType && address.group == m_ParamGroup && address.id >= F::IN_GAIN
        && address.id <= F::FLAG && OwnValue(F::EMBED) == F::EMBED_ON)
        address.id = -1;
    return true;
}

bool AlgoFluoriteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The tint is baked into the image's pixels, so a new colour scheme needs a new fill and a
    // repaint. The notification still goes on to the base.
    if (code == NOTIFY_COLORS_CHANGED && TintWordmark())
        Invalidate();
    if (code == NOTIFY_PAGE_ACTIVE) {
        // On activation everything is read again, which covers changes made in the meantime; on
        // deactivation the fader sub-page is given up.
        if (argument != 0) {
            RefreshState();
            RefreshFlag();
            RefreshEmbed();
        } else {
            SetFaderSubPage(-1);
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        // A null parameter becomes id -1, which matches none of the branches but still counts as
        // handled.
        const int32_t id = param ? param->GetId() : -1;
        if (id == F::STATE) {
            RefreshState();
        } else if (id == F::FLAG) {
            RefreshFlag();
        } else if (id == F::EMBED) {
            RefreshEmbed();
            // GetFaderParam answers differently once Embed changes, so the device has to ask again
            // for all the faders.
            if (DeviceBaseBall* device = GetDevice())
                device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        }
        return true;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}
