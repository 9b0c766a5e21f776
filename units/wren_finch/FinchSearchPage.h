#pragma once
#include "ui/UiBall.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/sysex_common/SysExLibraryAddOn.h"
#include "units/sysex_common/SysExPresetListBoxBall.h"
#include "units/wren_finch/FinchPresetSearch.h"
#include "units/wren_finch/FinchWizardFilter.h"

#include <array>
#include <cstdint>

class SysExLibraryBasePage;
class SysExUnitBall;

// The "Search" tab of the Finch library's Recall page: a category column per group, a text filter,
// "Show"/"User" and "Reset" on the left; the matching presets of the directory with their slider
// on the right. It takes the place of the page's bank and preset lists while its tab is chosen,
// and runs the search on every change of a control and of the directory. The settings live on the
// device ball. UI thread only.
class FinchSearchPage : public UiBall, public SysExLibraryAddOn {
public:
    enum : int32_t { ID_TAB = 1012, ID_SLIDER = 1007, ID_TEXT = 1008, ID_SHOW_USER = 1009, ID_RESET = 1010 };
    static constexpr int32_t ROW_HEIGHT = 19;

    // The entries of one category group, one row each; a press chooses the row's entry for the
    // group ("All" empties it) and sends NOTIFY_FILTER_CHANGED.
    class WizardColumn : public StaticBall {
    public:
        bool Create(int group, FinchPresetSearch::Settings* settings, int32_t x, int32_t y, int32_t width,
                    UiBall* parent);
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
        // The row shown chosen: the group's entry in the filter, "All" without one.
        bool IsChosen(int row) const;

    private:
        int m_group = 0;
        FinchPresetSearch::Settings* m_settings = nullptr;   // the ball's
    };

    FinchSearchPage();
    ~FinchSearchPage() override;

    // Adds the tab beside the page's "Bank" tab and the (hidden) search over its list frame.
    bool Attach(SysExLibraryBasePage& page, SysExUnitBall& ball, FinchPresetSearch::Settings& settings);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnPageNotify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool RefreshLists() override;
    bool ShownRow(const PresetHeader*& row) const override;

    // Chooses the "Search" (true) or the "Bank" tab; the list of the chosen tab is filled.
    void ShowSearch(bool on);
    bool IsShown() const { return m_shown; }
    // Runs the search, keeping the selected preset and the first visible row.
    void Search();
    void Reset();
    void ToggleShowUser();
    void SetText(const std::string& text);

    WizardColumn& GetColumn(int group) { return m_columns[static_cast<size_t>(group)]; }
    StaticBall& GetCount() { return m_count; }
    EditTextBall& GetTextField() { return m_text; }
    ButtonBall& GetShowUser() { return m_showUser; }
    ButtonBall& GetReset() { return m_reset; }
    ButtonBall& GetTab() { return m_tab; }
    SysExPresetListBoxBall& GetList() { return m_list; }
    ArrowSliderBall& GetSlider() { return m_slider; }

private:
    void UpdateCount();

    SysExLibraryBasePage* m_page = nullptr;         // not owned
    SysExUnitBall* m_ball = nullptr;                // not owned
    FinchPresetSearch::Settings* m_settings = nullptr;   // the ball's
    bool m_shown = false;
    ButtonBall m_tab;
    PanelBall m_left;
    std::array<StaticBall, FinchWizardFilter::GROUPS> m_captions;
    std::array<WizardColumn, FinchWizardFilter::GROUPS> m_columns;
    StaticBall m_count;
    EditTextBall m_text;
    ButtonBall m_showUser;
    ButtonBall m_reset;
    PanelBall m_right;
    SysExPresetListBoxBall m_list;
    ArrowSliderBall m_slider;
};
