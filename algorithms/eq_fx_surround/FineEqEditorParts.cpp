/*
 * Builds the pieces that equaliser editors place on their pages: a tinted badge, a name header and
 * hint lines. The helpers keep nothing between calls, so the caller holds the image and the balls.
 * Creation goes on after a failed piece, and the result is false if one of them failed.
 */
#include "algorithms/eq_fx_surround/FineEqEditorParts.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "platform/winapi.h"
#include "ui/ImageBuffer.h"
#include "ui/ThemeWords.h"
#include "ui/UiHost.h"
#include "ui/UiTheme.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/StaticBall.h"

namespace {

constexpr const char* kHints[] = {"Press detail", "boxes to turn", "on/off bands"};

// Null while no theme is current; the texts are then created with a null font.
Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

}  // namespace

bool FineEqEditorParts::LoadBadge(ImageBuffer& badge)
{
    UiHost* host = UiHost::Current();
    UiTheme* theme = UiTheme::Current();
    // The tests run left to right, so without a host or a theme the image is left untouched.
    if (!host || !theme || !host->LoadImageFromResource(badge, BADGE_IMAGE))
        return false;
    badge.Fill(theme->Color(COLOR_TEXT));
    return true;
}

bool FineEqEditorParts::CreateNameHeader(AlgoBall* editor, ImageBuffer* badgeImage, int32_t nameWidth, int32_t badgeX,
                                         int32_t textWidth, EditTextBall& name, StaticBall& badge,
                                         StaticBall& algorithm, UiBall* page)
{
    bool ok = name.Create(AlgoBall::NAME_LABEL_ID, "Name", editor->m_NameLength, 20, 10, nameWidth, COLOR_FACE, page);
    editor->SetNameLabel(&name);
    // The call stands before `&& ok`, so short-circuiting can't skip it after an earlier failure.
    ok = badge.CreateImage(badgeX, 10, badgeImage, COLOR_TEXT, page) && ok;
    DeviceBaseBall* device = editor->GetDevice();
    const char* text = device ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    // Shares the badge's origin. DT_BOTTOM takes effect only together with DT_SINGLELINE.
    ok = algorithm.CreateText(badgeX, 10, textWidth, 50, text ? text : "", ThemeFont(UiTheme::FONT_BOLD_16),
                              DT_BOTTOM | DT_SINGLELINE, COLOR_TEXT, page) && ok;
    return ok;
}

bool FineEqEditorParts::CreateHints(std::array<StaticBall, 3>& hints, int32_t x, UiBall* parent)
{
    bool ok = true;
    for (size_t i = 0; i < hints.size(); ++i)
        ok = hints[i].CreateText(x, 250 + 13 * static_cast<int32_t>(i), 65, 12, kHints[i],
                                 ThemeFont(UiTheme::FONT_BOLD_10), TEXT_TOP_LEFT, COLOR_TEXT, parent) && ok;
    return ok;
}
