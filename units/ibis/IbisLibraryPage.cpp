/*
 * Ties the idle faders to this page's own activity: a non-zero argument holds them, zero releases
 * them, and every notification still reaches the shared page.
 */
#include "units/ibis/IbisLibraryPage.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetIdleFaders.h"
#include "ui/UiNotify.h"

bool IbisLibraryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && m_ibis) {
        if (argument != 0)
            AvocetIdleFaders::Hold(*m_ibis);
        else
            AvocetIdleFaders::Release(*m_ibis);
    }
    return AvocetLibraryPage::Notify(code, sender, argument);
}
