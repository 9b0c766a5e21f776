/*
 * Loads a picture, fills it with the accent colour and shows it centred on a point. A colour
 * change fills the same buffer again, so no reload is needed.
 */
#include "device/widgets/PageEmblemBall.h"

#include "ui/ThemeWords.h"
#include "ui/UiHost.h"
#include "ui/UiTheme.h"

bool PageEmblemBall::Create(int32_t resource, int32_t centreX, int32_t centreY, UiBall* parent)
{
    UiHost* host = UiHost::Current();
    const bool loaded = host && host->LoadImageFromResource(m_image, resource) && m_image.IsValid();
    if (!loaded)
        m_image.Free();
    Tint();
    const int32_t w = m_image.Width();
    const int32_t h = m_image.Height();
    // A picture 25 wide centred on 100 starts at 88, the half being rounded down.
    const bool ok = CreateImage(centreX - w / 2, centreY - h / 2, loaded ? &m_image : nullptr, UiTheme::NO_INDEX, parent);
    return ok && loaded;
}

void PageEmblemBall::Tint()
{
    const UiTheme* theme = UiTheme::Current();
    if (theme && m_image.IsValid())
        m_image.Fill(theme->Color(COLOR_ACCENT));
}

bool PageEmblemBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_COLORS_CHANGED && m_image.IsValid()) {
        Tint();
        Invalidate();
    }
    // The base gets the notification in every case.
    return StaticBall::Notify(code, sender, argument);
}
