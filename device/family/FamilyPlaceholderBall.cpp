/*
 * Shows a title bar and three lines of text on an otherwise ordinary device ball. The constructor
 * composes the strings, Create lays them out, and Make joins the two steps and answers null on
 * failure.
 */
#include "device/family/FamilyPlaceholderBall.h"

#include "device/family/FamilyRecord.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

FamilyPlaceholderBall::FamilyPlaceholderBall(int32_t deviceType, int32_t slotIndex, const char* slotName,
                                             const char* familyName)
    : DeviceBaseBall(deviceType, slotIndex, slotName)
{
    // A std::string must not be built from a null pointer.
    m_typeName = familyName ? familyName : "";
    m_familyText = m_typeName + " device";
    m_noteText = "The " + m_typeName + " family is not available in this version of Hv Helm yet.";
}

bool FamilyPlaceholderBall::Create(UiBall* root)
{
    // The base comes first, since the widgets below take this ball as parent and size themselves
    // by Width().
    if (!root || !DeviceBaseBall::Create(root))
        return false;
    UiTheme* theme = UiTheme::Current();
    // Without a current theme the texts are created with a null font.
    auto font = [theme](UiTheme::FontId id) { return theme ? theme->GetFont(id) : nullptr; };
    const uint32_t line = TEXT_CENTRED_LINE;
    m_titleBar.Create(0, 0, Width(), 60, COLOR_ACCENT, 0, this);
    m_family.CreateText(140, 4, Width() - 150, 50, m_familyText.c_str(), font(UiTheme::FONT_BOLD_24), line, COLOR_TEXT,
                        this);
    m_name.CreateText(20, 140, Width() - 40, 40, m_slotName.c_str(), font(UiTheme::FONT_BOLD_18), line, COLOR_TEXT,
                      this);
    m_note.CreateText(20, 200, Width() - 40, 30, m_noteText.c_str(), font(UiTheme::FONT_BOLD_13), line, COLOR_TEXT,
                      this);
    return true;
}

DeviceBaseBall* FamilyPlaceholderBall::Make(const FamilyRecord& family, UiBall* root, int32_t slot, const char* name,
                                            int32_t type)
{
    auto* ball = new FamilyPlaceholderBall(type, slot, name, family.name);
    if (!ball->Create(root)) {
        delete ball;
        return nullptr;
    }
    return ball;
}
