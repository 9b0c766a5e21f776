#pragma once
#include "device/VersionInfoFetch.h"
#include "mainframe/FrameVersionInfo.h"
#include "mainframe/SystemPage.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

// The "Version" page: the frame's edition, serial number and software versions, marked where the
// frame and DSP software do not match or where the version-info file publishes a newer release;
// its button fetches that file on the page's worker thread. UI thread only, apart from the fetch.
class SystemPage::VersionPage : public FlipPageBall {
public:
    enum : int32_t { ID_UPDATE = 1000 };
    enum Row : int32_t { ROW_SERIAL, ROW_APP, ROW_FRAME, ROW_DSP, ROW_ETHERNET, ROW_CARD, ROW_SDI_FW, ROW_CARD_FW, ROWS };
    static constexpr UiColor REQUIRED_COLOR = 0x00FFFF;
    static constexpr UiColor UNRELEASED_COLOR = THEME_AMBER;

    VersionPage() = default;
    ~VersionPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    void ReadVersionInfo();
    void UpdateTexts();
    // Waits for a running fetch (tests, and before the frame's task goes).
    void StopWork() { m_fetch.Wait(); }

    const StaticBall& Title() const { return m_title; }
    const StaticBall& Label(int32_t row) const { return m_labels[Index(row)]; }
    const StaticBall& Value(int32_t row) const { return m_values[Index(row)]; }
    // "New version available" beside ROW_APP .. ROW_ETHERNET and ROW_CARD; "New version required"
    // beside ROW_FRAME and ROW_DSP.
    StaticBall& Available(int32_t row) { return m_available[Index(row)]; }
    StaticBall& Required(int32_t row) { return m_required[Index(row)]; }
    ButtonBall* UpdateButton() { return m_hasButton ? &m_update : nullptr; }
    DialogBall& Dialog() { return m_dialog; }
    const StaticBall& LatestInfo() const { return m_latest; }
    const FrameVersionInfo::Info& Published() const { return m_info; }
    bool IsFetching() const { return m_fetch.IsFetching(); }

private:
    static size_t Index(int32_t row) { return static_cast<size_t>(row < 0 || row >= ROWS ? 0 : row); }
    void ShowNote(StaticBall& note, bool shown);
    void MarkUnreleased(StaticBall& note, bool visible);

    PanelBall m_panel;
    StaticBall m_title;
    std::array<StaticBall, ROWS> m_labels;
    std::array<StaticBall, ROWS> m_values;
    std::array<StaticBall, ROWS> m_available;
    std::array<StaticBall, ROWS> m_required;
    ButtonBall m_update;
    DialogBall m_dialog;
    StaticBall m_latest;
    FrameVersionInfo::Info m_info;
    bool m_hasButton = false;
    VersionInfoFetch m_fetch;   // last: joined before the members its job uses go
};
