/*
 * Fills its parent with a plain background, a picture and a line of text; the constructor loads
 * the picture first because Init places it by its size.
 */
#include "shell/HVH_UpdateBall.h"

#include "ui/UiHostBase.h"
#include "ui/UiBackground.h"
#include "ui/UiTheme.h"

HVH_UpdateBall::HVH_UpdateBall()
{
    UiHostBase::ReadResourceImage(m_image, IMAGE_RESOURCE);
}

bool HVH_UpdateBall::Init(UiBall* parent)
{
    if (!parent || !Create(1, 0, 0, parent->Width(), parent->Height(), 0, true, parent))
        return false;
    UiTheme* theme = UiTheme::Current();
    UiBackground background;
    background.cellSize = 1;
    background.color1 = theme ? theme->Color(COLOR_BACKGROUND) : 0;
    background.image = nullptr;
    background.ownsImage = 0;
    SetBackground(&background);
    // Ten pixels from the right edge and flush with the bottom: a 200 wide image in a 1000 wide
    // window starts at 790.
    m_picture.CreateImage(Width() - m_image.Width() - 10, Height() - m_image.Height(), &m_image, UiTheme::NO_INDEX,
                          this);
    m_text.CreateText(20, 20, Width() - 40, 50, "", theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr,
                      TEXT_TOP_LEFT, COLOR_TEXT, this);
    return true;
}

void HVH_UpdateBall::SetText(const char* text)
{
    m_text.SetText(text, true);
}
