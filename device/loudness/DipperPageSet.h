#pragma once
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <array>
#include <cstdint>
#include <span>

class DeviceBaseBall;
class ParamField;

// The set-up page of a loudness-control stage: its own tab column and three sub-pages ("Setup",
// "Trim", "Adv") of panels of fields, by offset from the engine's id base. While the unit forces
// the input's normalisation or the profile, a warning indicator with the forced value stands in
// the field's place; the rule of what is forced is the family's (ReadForced). UI thread only.
class DipperPageSet : public FlipPageBall {
public:
    static constexpr int SUB_PAGES = 3;
    static constexpr int32_t FIRST_TAB_ID = 1000;
    static constexpr int32_t TAB_COLUMN_WIDTH = 60;
    static constexpr UiColor MARK_COLOR = THEME_BLUE;
    static constexpr int MAX_WATCHED = 4;

    // A parameter a sub-page follows: of the page's own group by offset, or of (type, group) by id.
    struct Watched {
        int32_t id;
        uint8_t type = PLACE_PAGE_GROUP, group = PLACE_PAGE_GROUP;
    };
    struct Page {
        const char* tab;
        std::span<const PagePanel> panels;
    };
    struct Record {
        uint8_t type, group;
        int32_t idBase;
        std::array<Page, SUB_PAGES> pages;
        std::span<const Watched> watched;     // by the Setup and Adv sub-pages
        int32_t inputContent, normalizedLevel, profile;   // offsets
        // The indicators: in panel `panel` of sub-page `page` at the field's place.
        int inputPage, inputPanel, profilePage, profilePanel;
    };
    // What the unit forces now.
    struct Forced {
        bool inputContent = false;
        const char* inputContentText = "";
        bool normalizedLevelEnabled = true;
        bool profile = false;
        const char* profileText = "";
    };

    // One sub-page: its panels, and on show or on a watched change the set's refresh.
    class SubPage : public FlipPageBall {
    public:
        ~SubPage() override;
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Build(DipperPageSet* set, const Page& page, int index, bool watches);
        PanelBall* PanelAt(size_t k) { return k < m_panels.size() ? m_panels[k] : nullptr; }

    private:
        DipperPageSet* m_set = nullptr;
        std::array<PanelBall*, 4> m_panels{};   // owned by the sub-page
        std::array<ParamLink, MAX_WATCHED> m_links;
    };

    explicit DipperPageSet(const Record& record) : m_record(record) {}
    ~DipperPageSet() override;

    // The page with its tab under the editor, then its tab column and sub-pages; "Setup" shown.
    bool Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(int k);
    void Refresh();
    virtual Forced ReadForced() = 0;

    SubPage& Sub(int k) { return m_pages[static_cast<size_t>(k)]; }
    int ShownSubPage() const { return m_shown; }
    ParamField* FieldOf(int32_t offset);
    StaticWarnIndicator& InputIndicator() { return m_inputIndicator; }
    StaticWarnIndicator& ProfileIndicator() { return m_profileIndicator; }
    const Record& GetRecord() const { return m_record; }

private:
    const Record& m_record;
    PanelBall m_tabColumn;
    std::array<SubPage, SUB_PAGES> m_pages;
    StaticWarnIndicator m_inputIndicator;
    StaticWarnIndicator m_profileIndicator;
    int m_shown = -1;
};
