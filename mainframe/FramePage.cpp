/*
 * Builds the frame's page from a left column of tabs and, to its right, three sub-pages that share
 * one rectangle, then switches between them. Activations come in through Notify, which swaps the
 * sub-page, asks the frame task to reset the meter holds, or leaves the message to the base class.
 * The clip-reset button takes its visibility from the host's setting in Create, and it is checked
 * again on page activation and on each tick. Create has to run first, since it stores the device
 * that the reset goes through.
 */
#include "mainframe/FramePage.h"

#include "device/DeviceHost.h"
#include "mainframe/CondorBall.h"
#include "mainframe/FrameLamp.h"
#include "mainframe/FrameMeterStore.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTickDemand.h"

namespace {

struct TabPlace {
    int32_t id;
    const char* text;   // null where the page names its own tab
    int32_t x, y;
};
constexpr int32_t COLUMN_STYLE = SKIN_NORMAL;
constexpr TabPlace kSystemTab = {FramePage::ID_SYSTEM, nullptr, 4, 120};
constexpr TabPlace kClipReset = {FramePage::ID_CLIP_RESET, "Reset", 4, 190};
constexpr int32_t ROUTING_TAB_Y = 8;
constexpr int32_t OVERVIEW_TAB_Y = 64;
constexpr int32_t SUB_TAB_X = 4;

// The two lamps on the page's tab.
struct LampPlace {
    uint8_t kind;
    UiColor color;
    int32_t x, y;
};
constexpr LampPlace kErrorLamp = {FrameMeterStore::KIND_ERROR, FrameLamp::TYPE_COLOR, 25, 5};
constexpr LampPlace kWarningLamp = {FrameMeterStore::KIND_WARNING, FrameLamp::AMBER, 35, 5};
constexpr int32_t LAMP_HEIGHT = 15;
// The lamps start 10 apart, so a tab 71 wide gives lamps of 10 that just touch.
constexpr int32_t LAMP_MARGIN = 61;   // the tab's width less this is a lamp's

// Without a device host the setting counts as off, which keeps the button hidden.
bool StickyClip()
{
    DeviceHost* host = DeviceHost::Get();
    return host && host->IsClipSticky();
}

}  // namespace

bool FramePage::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, CondorBall* parent)
{
    m_device = parent;
    // The page itself comes first: its tab's width sizes the lamps and its own size bounds the
    // sub-pages. A failure only clears `ok`, so the later parts are still tried and one log line
    // covers them all.
    bool ok = AddPage(id, "Frame", x, y, style, COLOR_FACE, rect, parent);
    const int32_t lampWidth = Tab().Width() - LAMP_MARGIN;
    for (const auto& [lamp, place] : {std::pair{&m_errorLamp, kErrorLamp}, std::pair{&m_warningLamp, kWarningLamp}})
        ok &= FrameLamp::Create(*lamp, parent, place.kind, 0, place.color, place.x, place.y, lampWidth, LAMP_HEIGHT,
                                &Tab());
    ok &= m_leftColumn.Create(0, 0, LEFT_COLUMN_WIDTH, parent->GetLeftColumnHeight(), COLOR_FACE,
                              PanelBall::BORDER_BOTTOM, this);
    const UiRect pageRect(LEFT_COLUMN_WIDTH, 0, Width(), Height());
    ok &= m_routing.Create(ID_ROUTING, SUB_TAB_X, ROUTING_TAB_Y, COLUMN_STYLE, pageRect, this, parent);
    ok &= m_overview.Create(ID_OVERVIEW, SUB_TAB_X, OVERVIEW_TAB_Y, COLUMN_STYLE, pageRect, this, parent);
    ok &= m_system.Create(kSystemTab.id, kSystemTab.x, kSystemTab.y, COLUMN_STYLE, pageRect, this);
    ok &= m_clipReset.Create(kClipReset.id, kClipReset.text, kClipReset.x, kClipReset.y, COLUMN_STYLE, COLOR_FACE,
                             this);
    m_clipReset.SetTexts("Reset", "Clip", nullptr);
    m_clipReset.SetVisible(StickyClip());
    m_routing.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: FramePage::Create(): a part of the frame page could not be made");
    return ok;
}

FlipPageBall* FramePage::SubPage(int32_t id)
{
    switch (id) {
    case ID_ROUTING:
        return &m_routing;
    case ID_OVERVIEW:
        return &m_overview;
    case ID_SYSTEM:
        return &m_system;
    default:
        return nullptr;
    }
}

void FramePage::ShowSubPage(int32_t id)
{
    FlipPageBall* page = SubPage(id);
    // An id without a sub-page, ID_CLIP_RESET included, leaves the present page up.
    if (!page || page->IsVisible())
        return;
    // All three go inactive first, so whichever was showing gives way without having to be
    // remembered.
    m_routing.SetActive(false);
    m_overview.SetActive(false);
    m_system.SetActive(false);
    page->SetActive(true);
}

void FramePage::FollowStickyClip()
{
    const bool sticky = StickyClip();
    // Compared first because this runs on each tick; the button is touched only when the setting
    // has changed.
    if (m_clipReset.IsVisible() != sticky)
        m_clipReset.SetVisible(sticky);
}

bool FramePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this) {
        FollowStickyClip();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // The id picks the page and the pointer confirms it, so another ball with the same id is
        // not taken for a tab.
        if (FlipPageBall* page = SubPage(id); page && sender == &page->Tab()) {
            ShowSubPage(id);
            return true;
        }
        if (sender == &m_clipReset) {
            // The press counts as handled even when there is no device or task to pass it to.
            if (SyncTask* task = m_device ? m_device->GetFrameTask() : nullptr)
                task->ResetMeterHolds();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool FramePage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    FollowStickyClip();
    return FlipPageBall::Tick(count, now);
}
