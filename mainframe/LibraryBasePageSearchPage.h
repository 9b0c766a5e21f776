#pragma once
#include "device/widgets/PresetListBoxBall.h"
#include "mainframe/LibraryBasePage.h"
#include "mainframe/LibrarySearch.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <vector>

// The Recall page's "Search" tab: the search buttons, the filter summary, the name field and the
// result list with its slider. The page runs the search and hands the results in. UI thread only.
class LibraryBasePage::SearchPage : public FlipPageBall {
public:
    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* page);
    void ClearResults();
    // The rows, scrolled to `top` with `selected` chosen; the slider follows.
    void SetResults(std::vector<PresetHeader> rows, int32_t top, int32_t selected);
    void UpdateSummary(const LibrarySearch::Summary& summary, const std::string& text);
    // The slider moved (row) or the list's selection moved (slider follows).
    void FollowSlider();
    void FollowList();

    PresetListBoxBall& GetResults() { return m_results; }
    EditTextBall& GetNameField() { return m_name; }
    ArrowSliderBall& GetSlider() { return m_slider; }
    ButtonBall& GetWizardButton() { return m_wizard; }
    ButtonBall& GetAlgoButton() { return m_algoButton; }
    ButtonBall& GetResetButton() { return m_reset; }
    const StaticBall& GetCountText() const { return m_count; }
    const StaticBall& GetAlgoText() const { return m_algo; }
    const StaticBall& GetWizardText() const { return m_wizardText; }
    const StaticBall& GetLabel(int row) const { return m_labels[static_cast<size_t>(row < 0 || row > 4 ? 0 : row)]; }
    const StaticBall& GetValue(int row) const { return m_values[static_cast<size_t>(row < 0 || row > 4 ? 0 : row)]; }

private:
    PanelBall m_left, m_right;
    ButtonBall m_wizard, m_algoButton, m_reset;
    StaticBall m_count, m_algo, m_wizardText;
    std::array<StaticBall, 5> m_labels, m_values;
    EditTextBall m_name;
    PresetListBoxBall m_results;
    ArrowSliderBall m_slider;
};
