#include "units/kestrel/SpeakerSetPage.h"

// The calibration page's hooks for the automatic calibration wizard (AutoCalPanel). Until the
// wizard is built "Wizard" opens nothing and there is nothing to close; the wizard's files replace
// these two bodies: OpenWizard makes it over the whole page (0, 0, the page's size, this page, the
// set), CloseWizard closes it (AutoCalPanel::Close) and deletes it.

void SpeakerSetPage::CalPage::OpenWizard() {}

void SpeakerSetPage::CalPage::CloseWizard()
{
    m_wizard = nullptr;
}
