/*
 * Shows one picture that depends on two parameters of the surrounding editor. Create binds a link
 * to each; a change comes back through Notify, which only asks for a repaint, and Draw then reads
 * both values afresh, so the choice of picture is not stored.
 */
#include "algorithms/reverb/ScapeSpeakerBall.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

ScapeSpeakerBall::ScapeSpeakerBall(std::span<const Layout> layouts, int32_t modeId, int32_t centreId)
    : m_layouts(layouts), m_modeId(modeId), m_centreId(centreId)
{
}

ScapeSpeakerBall::~ScapeSpeakerBall() = default;

bool ScapeSpeakerBall::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = UiBall::Create(1, x, y, width, height, 0, true, parent);
    AlgoBall* editor = FindAlgoBall(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    // Without an editor or its group the links stay unbound and the result is false, whatever the
    // base class returned.
    if (!group)
        return false;
    m_mode.SetOwner(this);
    m_mode.Bind(group->GetParam(m_modeId));
    m_centre.SetOwner(this);
    m_centre.Bind(group->GetParam(m_centreId));
    return ok;
}

int32_t ScapeSpeakerBall::ImageFor(int32_t mode, int32_t centre) const
{
    // With two layouts, mode 2 already has no picture.
    if (mode < 0 || static_cast<size_t>(mode) >= m_layouts.size())
        return NO_IMAGE;
    const Layout& layout = m_layouts[static_cast<size_t>(mode)];
    return centre >= 1 ? layout.withCentre : layout.withoutCentre;
}

int32_t ScapeSpeakerBall::CurrentImage()
{
    AlgoBall* editor = FindAlgoBall(GetParent());
    if (!editor)
        return NO_IMAGE;
    return ImageFor(editor->OwnValue(m_modeId), editor->OwnValue(m_centreId));
}

bool ScapeSpeakerBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    const int32_t image = CurrentImage();
    // NO_IMAGE is -1 and fails this test, so the picture is skipped while the base class still
    // draws.
    if (theme && image >= 0 && image < UiTheme::IMAGE_COUNT) {
        const ImageBuffer& picture = theme->GetImage(static_cast<UiTheme::Image>(image));
        // Half the spare room goes on each side: a 160-pixel picture in a width of 200 starts at
        // 20.
        UiBlitImage(picture, x, y, canvas, (Width() - picture.Width()) / 2, (Height() - picture.Height()) / 2, 255);
    }
    return UiBall::Draw(x, y, canvas);
}

bool ScapeSpeakerBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}
