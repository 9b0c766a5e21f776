/*
 * Puts a button and a filter sheet on a library page and moves one 32-bit word between the sheet
 * and four engine parameters. Attach comes first, as the page and unit pointers are null until
 * then. After that the page's notifications drive the rest: the button packs the parameter bytes
 * into the sheet's word, and OK unpacks it to the unit.
 */
#include "units/wren_finch/FinchStoreWizard.h"

#include "device/params/ParamGroupBase.h"
#include "mainframe/WizardFilter.h"
#include "platform/posix/Mutex.h"
#include "ui/ThemeWords.h"
#include "units/sysex_common/SysExLibraryBasePage.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchWizardFilter.h"

namespace {

constexpr uint8_t SYSTEM = 0;
constexpr uint8_t ENGINE = 1;
constexpr int32_t AUTO_INFO_ID = 12;
constexpr int32_t BUTTON_X = 200;
constexpr int32_t BUTTON_Y = 20;
constexpr int WORD_PARAMS = 4;

}  // namespace

FinchStoreWizard::FinchStoreWizard() = default;

FinchStoreWizard::~FinchStoreWizard()
{
    // The page was handed this object in Attach, so it must drop the pointer before the object
    // goes.
    if (m_page)
        m_page->SetAddOn(nullptr);
}

bool FinchStoreWizard::Attach(SysExLibraryBasePage& page, SysExUnitBall& ball)
{
    m_page = &page;
    m_ball = &ball;
    bool ok = m_button.Create(ID_WIZARD, "Wizard", BUTTON_X, BUTTON_Y, SKIN_NORMAL, COLOR_FACE, &page);
    m_button.SetColor(COLOR_FACE, SysExLibraryBasePage::STORE_COLOR, 255);
    ParamGroupBase* util = ball.GetParamGroup(SYSTEM, FinchFamily::UTIL_GROUP);
    // Setup stands left of the && so that it runs even after the button failed.
    ok = m_sheet.Setup(page, util ? util->GetParam(AUTO_INFO_ID) : nullptr) && ok;
    page.SetAddOn(this);
    return ok;
}

void FinchStoreWizard::OpenSheet()
{
    if (!m_page || !m_ball)
        return;
    uint8_t bytes[WORD_PARAMS];
    for (int i = 0; i < WORD_PARAMS; ++i)
        bytes[i] = static_cast<uint8_t>(m_ball->GetParamValue(ENGINE, 0, FinchWizardFilter::FIRST_PARAM + i));
    m_sheet.Open(*m_page, WizardFilter::FromParamBytes(bytes));
}

void FinchStoreWizard::CloseSheet(bool write)
{
    if (!m_sheet.IsOpen())
        return;
    m_sheet.Close();
    SysExUnitTask* task = m_ball ? m_ball->GetUnitTask() : nullptr;
    if (!write || !task)
        return;
    // Read after Close, so the sheet has to keep its word once closed.
    const uint32_t word = m_sheet.GetWord();
    for (int i = 0; i < WORD_PARAMS; ++i) {
        const int32_t id = FinchWizardFilter::FIRST_PARAM + i;
        const int32_t value = WizardFilter::ParamByte(word, i);
        // One lock covers both the comparison and the send that follows from it, and it is
        // released between bytes.
        Mutex::Key key(task->GetMutex());
        // A change path sends nothing for a value the mirror holds already.
        if (task->GetParamValue(ENGINE, 0, id) == value)
            task->SendParamData(ENGINE, 0, id, value);
        else
            task->ChangeParamValueLocked(ENGINE, 0, id, value);
    }
}

bool FinchStoreWizard::OnPageNotify(UiNotify code, UiBall* sender, intptr_t)
{
    if (code != NOTIFY_ACTIVATED || !sender)
        return false;
    if (sender == &m_button) {
        OpenSheet();
        return true;
    }
    if (sender == &m_sheet.GetOk() || sender == &m_sheet.GetCancel()) {
        CloseSheet(sender == &m_sheet.GetOk());
        return true;
    }
    return false;
}
