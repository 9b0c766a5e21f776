#pragma once
#include "device/widgets/ParamButton.h"
#include "mainframe/WizardFilterSheet.h"
#include "ui/UiBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SheetBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class Param;

// "Wizard Settings": an overlay over the Finch library's Store page that edits a copy of the
// current preset's search word. "Enable"/"Wizard" switches bit 31, and only with it are the
// category fields shown, a group's heading field beside its entries; the button below it is the
// unit's automatic-info setting. The sheet is open while it has a parent; "OK" and "Cancel" (also
// Enter and Escape) go up to the page, which takes the word. UI thread only.
class FinchWizardFilterSheet : public SheetBall {
public:
    enum : int32_t { ID_ENABLE = 1000, ID_OK = 1101, ID_CANCEL = 1102 };
    static constexpr int COLUMNS = 4;
    static constexpr int ROWS = 10;
    static constexpr int32_t FIELD_HEIGHT = 27;
    using BitField = WizardFilterSheet::BitField;

    FinchWizardFilterSheet();
    ~FinchWizardFilterSheet() override;

    // Made covering `page`, not attached; `autoInfo` (may be null) is the automatic-info setting.
    bool Setup(UiBall& page, Param* autoInfo);
    // Attached over `page` with `word`.
    void Open(UiBall& page, uint32_t word);
    // Lights "Enable"/"Wizard" and puts the category fields of the word's state on the panel.
    void Rebuild();

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    uint32_t GetWord() const { return m_word; }
    ButtonBall& GetEnable() { return m_enable; }
    ParamButton& GetAutoInfo() { return m_autoInfo; }
    PanelBall& GetCategoryPanel() { return m_categories; }
    // Field 10 c + r: column c's heading (r 0) and entries.
    BitField& Field(int column, int row);
    ButtonBall& GetOk() { return m_ok; }
    ButtonBall& GetCancel() { return m_cancel; }

private:
    StaticBall m_title;
    PanelBall m_panel;
    ButtonBall m_enable;
    ParamButton m_autoInfo;
    PanelBall m_categories;
    std::array<BitField, COLUMNS * ROWS> m_fields;
    ButtonBall m_ok;
    ButtonBall m_cancel;
    uint32_t m_word = 0;
};
