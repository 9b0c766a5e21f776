#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// How a unit is remote-controlled: its GPI inputs, their calibration, its GPO outputs and, on an
// SDI board, the SMPTE 2020 metadata. Every field is a unit parameter. The sub pages take the page
// ids 1000 on in the order Master (when the family has it), GPI, Cal, GPO, SDI. UI thread only.
class AvocetRemotePage : public AvocetTabbedPage {
public:
    static constexpr int32_t FIRST_SUB_PAGE_ID = 1000;
    // The SMPTE 2020 words of the SDI page.
    struct SdiWords {
        int32_t identifier, line, detecting, control, engines, inputStatus, processing;
    };
    // Where the GPI, Cal, GPO and SDI pages put their panels and lower rows.
    struct Geometry {
        int32_t margin;         // left margin of every sub page, top margin of the GPO and SDI pages
        int32_t top;            // top margin of the GPI and Cal pages
        int32_t gpiRightLess;   // the GPI page's right column is half the page less this wide
        int32_t gpiRow;         // from the GPI page's first row of panels to its second
        int32_t gpiHeight;      // the GPI panels' height
        int32_t lowerRow;       // the y of the lower fields in a GPI panel and in the limits panel
        int32_t calibrateY;     // the "Calibrate" buttons in the limits panel
        int32_t limitsY;        // the Cal page's limits panel
    };
    // What differs between the families' remote pages.
    struct Rules {
        const char* family;     // names the unit in the calibration cover's note
        bool master;            // the "Master" page comes first
        bool allGpiPanels;      // false: only GPI 1's panel has controls, the others their titles
        Geometry geometry;
        int32_t board;          // the I/O board word: 0 an SDI board
        int32_t voltage;        // GPI 1's measured voltage; GPI 2 to 4 follow it
        int32_t gpi1Status;
        SdiWords sdi;
        int32_t sdiEnable;      // the switch that gives the processing to the SDI metadata
        int32_t resetEnable;    // GPI 3's reset switch; -1 none: GPI 3's panel shows its function only
    };
    // The four-engine units' page under the family's name.
    static Rules FourEngineRules(const char* family);
    // Widget ids of the places the pages show, hide or disable.
    enum : int32_t {
        ID_SCENE_ENABLE = 100, ID_PROCESSING_ENABLE, ID_RESET_ENABLE, ID_SDI_ENABLE, ID_PROCESSING, ID_SDI_PROCESSING,
        ID_GPI1_FUNCTION, ID_SCENE_BANK, ID_GPI2_FUNCTION, ID_GPI2_ENGINE, ID_GPI3_FUNCTION, ID_GPI3_ENGINE,
    };

    // The enable switches, processing states and functions on the Master page.
    class MainPage : public FlipPageBall {
    public:
        explicit MainPage(const Rules& rules) : m_rules(rules) {}
        ~MainPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateControls();

    private:
        const Rules& m_rules;               // the remote page's
        std::array<ParamLink, 4> m_links;   // 12, 32, the SDI switch and the board word
    };

    // The four GPI functions with their engines and enable switches.
    class GPIPage : public FlipPageBall {
    public:
        explicit GPIPage(const Rules& rules) : m_rules(rules) {}
        ~GPIPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateControls();

    private:
        const Rules& m_rules;   // the remote page's
        std::array<ParamLink, 4> m_links;   // 12, 13, 14, 32
    };

    // The GPI voltages and thresholds; "Calibrate" lays a cover over the page whose "Set Hi" and
    // "Set Lo" copy the chosen GPI's voltage into its threshold.
    class CalPage : public FlipPageBall {
    public:
        enum : int32_t { ID_CALIBRATE = 1000, ID_SET_LO = 1004, ID_SET_HI = 1005, ID_OK = 50 };
        enum : int32_t { ID_COVER_VOLTAGE = 200, ID_COVER_HI = 210, ID_COVER_LO = 220, ID_COVER_NOTE = 230 };
        static constexpr int32_t GPIS = 4;
        explicit CalPage(const Rules& rules) : m_rules(rules) {}
        ~CalPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool IsCovered() const { return m_cover.GetParent() == this; }
        int32_t GetGpi() const { return m_gpi; }
        StaticBall& Cover() { return m_cover; }

    private:
        void Calibrate(int32_t gpi);
        const Rules& m_rules;   // the remote page's
        StaticBall m_cover;
        int32_t m_gpi = 0;
    };

    explicit AvocetRemotePage(const char* family);
    explicit AvocetRemotePage(const Rules& rules);
    ~AvocetRemotePage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                    int32_t tabStyle = TAB_STYLE);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page);

    // Never built on a family without a Master page.
    MainPage& Master() { return *m_master; }
    GPIPage& Gpi() { return *m_gpi; }
    CalPage& Cal() { return *m_cal; }
    FlipPageBall& Gpo() { return *m_gpo; }
    FlipPageBall& Sdi() { return *m_sdi; }
    int32_t GetBuiltBoard() const { return m_board; }

private:
    // The sub pages in their tab order; no Master on a family without it.
    std::span<FlipPageBall* const> SubPages();

    const Rules m_rules;
    int32_t m_board = 0;
    std::array<FlipPageBall*, 5> m_pages{};
    size_t m_pageCount = 0;
    std::unique_ptr<MainPage> m_master;
    std::unique_ptr<GPIPage> m_gpi;
    std::unique_ptr<CalPage> m_cal;
    std::unique_ptr<FlipPageBall> m_gpo;
    std::unique_ptr<FlipPageBall> m_sdi;
};
