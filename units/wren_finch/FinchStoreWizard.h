#pragma once
#include "ui/widgets/ButtonBall.h"
#include "units/sysex_common/SysExLibraryAddOn.h"
#include "units/wren_finch/FinchWizardFilterSheet.h"

#include <cstdint>

class SysExLibraryBasePage;
class SysExUnitBall;

// The Finch library's Store page's "Wizard" button and its sheet: the sheet opens on the search
// word of the unit's current preset (engine parameters 40..43, high byte first); its "OK" writes
// the word back so that the next store keeps the categories, "Cancel" writes nothing. UI thread only.
class FinchStoreWizard : public SysExLibraryAddOn {
public:
    static constexpr int32_t ID_WIZARD = 1002;

    FinchStoreWizard();
    ~FinchStoreWizard() override;

    bool Attach(SysExLibraryBasePage& page, SysExUnitBall& ball);
    bool OnPageNotify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void OpenSheet();
    // Closes the sheet; with `write` the sheet's word goes to the unit, all four bytes even when
    // they are the unit's already.
    void CloseSheet(bool write);

    ButtonBall& GetButton() { return m_button; }
    FinchWizardFilterSheet& GetSheet() { return m_sheet; }

private:
    SysExLibraryBasePage* m_page = nullptr;   // not owned
    SysExUnitBall* m_ball = nullptr;          // not owned
    ButtonBall m_button;
    FinchWizardFilterSheet m_sheet;
};
