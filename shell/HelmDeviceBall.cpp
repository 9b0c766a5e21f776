/*
 * Puts the controller's tabbed pages under the root and switches between them. The constructor
 * gives the pages a host through which they reach the root and its automation task; BuildTabs then
 * lays them out and activates the select page. A tab's activation arrives in Notify, which has
 * ShowPage deactivate the laid-out pages before it activates the chosen one. The debug page takes
 * part only when BuildTabs ran in a debug mode.
 */
#include "shell/HelmDeviceBall.h"

#include "device/events/EventRKey.h"
#include "shell/AutoLogStatus.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmBall.h"
#include "ui/ThemeWords.h"

namespace {

// The pages' link to the root ball and its automation task.
class RootPageHost : public HelmPageHost {
public:
    explicit RootPageHost(HelmBall& root) : m_root(root) {}

    DeviceBaseBall* GetSlotDeviceBall(int slot) override { return m_root.GetDeviceBall(slot); }
    int32_t GetCurrentSlot() override { return m_root.GetSelectedSlot(); }
    void SetCurrentSlot(int32_t slot) override { m_root.SetSelectedSlot(slot); }
    void ShowHelmDeviceBall(bool show) override { m_root.ShowHelmDeviceBall(show); }
    void DiscoverDevices() override { m_root.DiscoverDevices(); }
    void ReportStartupErrors() override { m_root.ReportStartupErrors(); }
    bool IsLogRetrievalRunning() override
    {
        // Read once, so that the null test and the call use the same pointer; it is null while
        // there is no retrieval task.
        const AutoLogStatus* status = m_root.GetAutoLogStatus();
        return status && status->IsRunInProgress();
    }
    // The null name selects "current.evl" in the data folder.
    bool WriteCurrentEventList(EventRKey& key) override { return m_root.WriteEventList(key, nullptr); }
    bool IsAutoEnabled() override { return m_root.GetAutoTask().IsEnabled(); }
    void SetAutoEnabled(bool on) override { m_root.GetAutoTask().SetEnabled(on); }
    bool IsAutoRecording() override { return m_root.GetAutoTask().IsRecording(); }
    void SetAutoRecording(bool on) override { m_root.GetAutoTask().SetRecording(on); }
    Timecode GetAutoTime() override { return m_root.GetAutoTask().GetTime(); }
    int32_t GetAutoPositionCounter() override { return m_root.GetAutoTask().GetPositionCounter(); }
    int32_t GetAutoNextIndex() override { return m_root.GetAutoTask().GetNextIndex(); }
    int GetAutoFrameRate() override { return Timecode::FrameRate(m_root.GetAutoTask().GetFrameRate()); }
    TimecodeSource* GetAutoClock() override { return &m_root.GetAutoTask().GetClock(); }

private:
    HelmBall& m_root;
};

}  // namespace

// Without a passed host, m_host refers to *m_ownHost, so m_ownHost must be initialised before it,
// and m_host before the pages that receive it.
HelmDeviceBall::HelmDeviceBall(HelmBall& root, HelmPageHost* host)
    : m_root(root),
      m_ownHost(host ? nullptr : std::make_unique<RootPageHost>(root)),
      m_host(host ? *host : *m_ownHost),
      m_select(root, m_host),
      m_auto(root, m_host),
      m_setup(root, m_host),
      m_debug(root.GetDebugLines())
{
}

HelmDeviceBall::~HelmDeviceBall() = default;

bool HelmDeviceBall::BuildTabs(HelmBall* root)
{
    if (!root || !Create(12, 0, 0, root->Width(), root->Height(), 0, true, root))
        return false;
    // The root owns this ball through its own pointer, so the widget tree must not delete it as
    // well.
    SetOwned(false);
    UiTheme& theme = m_root.Theme();
    Font* bold16 = theme.GetFont(UiTheme::FONT_BOLD_16);
    bool ok = m_titleBar.Create(0, 0, Width(), TITLE_HEIGHT, COLOR_ACCENT, 0, this);
    ok = m_title.CreateText(140, 4, 110, 50, "Hv Helm", bold16, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
    const UiRect pages(0, TITLE_HEIGHT + 2, Width(), Height());
    // Tabs run leftwards in steps of 76: setup, auto and select stand at 564, 488 and 412. In a
    // debug mode the debug tab takes 564 and the others move to 488, 412 and 336.
    int32_t x = 564;
    if (m_root.IsDebugMode()) {
        ok = m_debug.AddPage(ID_DEBUG, x, 4, TAB_STYLE, pages, this) && ok;
        m_debug.SetFont(bold16);
        m_debugLaidOut = true;
        x = 488;
    }
    ok = m_setup.AddPage(ID_SETUP, x, 4, TAB_STYLE, pages, this) && ok;
    ok = m_auto.AddPage(ID_AUTO, x - 76, 4, TAB_STYLE, pages, this) && ok;
    ok = m_select.AddPage(ID_SELECT, x - 152, 4, TAB_STYLE, pages, this) && ok;
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&m_setup), static_cast<FlipPageBall*>(&m_auto),
                               static_cast<FlipPageBall*>(&m_select)})
        page->SetFont(bold16);
    m_select.SetActive(true);
    return ok;
}

void HelmDeviceBall::ShowPage(FlipPageBall& page)
{
    // A debug page that was not laid out is refused before anything is deactivated; otherwise no
    // page would be left active.
    if (page.IsVisible() || (&page == &m_debug && !m_debugLaidOut))
        return;
    m_select.SetActive(false);
    m_auto.SetActive(false);
    m_setup.SetActive(false);
    if (m_debugLaidOut)
        m_debug.SetActive(false);
    page.SetActive(true);
}

bool HelmDeviceBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        for (FlipPageBall* page : {static_cast<FlipPageBall*>(&m_select), static_cast<FlipPageBall*>(&m_auto),
                                   static_cast<FlipPageBall*>(&m_setup), static_cast<FlipPageBall*>(&m_debug)})
            if (sender == &page->Tab()) {
                ShowPage(*page);
                return true;
            }
    }
    return UiBall::Notify(code, sender, argument);
}

void HelmDeviceBall::AddDebugLine(const char* text)
{
    // m_debug exists from construction on, so a line can be stored even before BuildTabs has laid
    // the page out.
    if (m_root.IsDebugMode())
        m_debug.AddLine(text);
}
