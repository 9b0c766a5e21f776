#pragma once
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

// The page of an engine that holds its editor: a side panel with the fader-assignment button, and
// the edit page proper (tab 1000 on the panel) right of it, where the editor attaches. UI thread.
class AvocetEditPage : public FlipPageBall {
public:
    enum : int32_t { ID_EDIT = 1000, ID_FADER_ASSIGN = 100 };
    static constexpr int32_t SIDE_WIDTH = 60;

    AvocetEditPage() = default;
    ~AvocetEditPage() override;

    // Adds the page (tab style 3), the side panel (as high as the page on a Kestrel unit, else the
    // device's edit area), the edit page proper and the "Fader"/"Asgn" button, and activates the
    // edit page.
    bool Create(int32_t id, const char* text, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // A second page beside the edit page (tab 1001, a meter engine's loudness log): its tab and
    // the edit page's switch between the two. Not owned; null takes it away.
    void SetSecondPage(FlipPageBall* page) { m_second = page; }
    FlipPageBall* GetSecondPage() const { return m_second; }
    // Back from the second page to the edit page; nothing when the edit page is shown.
    void ShowEditPage();
    // Where the edit page proper lies; a second page takes the same place.
    UiRect GetEditRect() const { return m_edit.GetRect(); }

    FlipPageBall& GetEditPage() { return m_edit; }
    PanelBall& GetSidePanel() { return m_side; }
    ButtonBall& GetFaderButton() { return m_faderButton; }

    // The side panel's height and the button's top for a device type, page height and edit area.
    static int32_t SideHeight(int32_t deviceType, int32_t pageHeight, int32_t editAreaHeight);
    static int32_t FaderButtonTop(int32_t deviceType, int32_t pageHeight, int32_t sideHeight);

private:
    // The parent hears of a switch between the two pages (NOTIFY_SUBPAGE_CHANGED, 1: the second shown).
    void TellSwitched();

    PanelBall m_side;
    FlipPageBall m_edit;
    ButtonBall m_faderButton;
    FlipPageBall* m_second = nullptr;
};
