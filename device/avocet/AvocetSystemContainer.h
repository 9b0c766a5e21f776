#pragma once
#include "device/avocet/AvocetIOPage.h"
#include "device/avocet/AvocetRemotePage.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitSetupPage.h"
#include "device/avocet/AvocetUnitStatusPage.h"

#include <cstdint>
#include <memory>

// The "System" page of a Heron, Plover or Osprey unit: status (1000), I/O (1001, made at its first show),
// remote (1002, made at its first show) and the setup container (1003). Its tab is red
// when the status or setup page is, amber when any of the three is. UI thread only.
class AvocetSystemContainer : public AvocetTabbedPage {
public:
    enum : int32_t { ID_STATUS = 1000, ID_IO = 1001, ID_REMOTE = 1002, ID_SETUP = 1003 };

    // What differs between the families on these pages.
    struct Rules {
        AvocetVersionPage::Words version;   // its family names the unit in the pages' notes and questions
        AvocetUpdatePage::Rules update;
        int32_t frameIdFeatures;            // the frame identification exists above this feature word
        bool optionField;                   // the I/O page shows the "Bypass Option" field
        avocet_places::IoNumbering io;      // where the family keeps its I/O words
        AvocetRemotePage::Rules remote;
        // The network page's words; its family is the version words'.
        AvocetNetPage::Rules net = {.family = nullptr};
        int32_t labelFirst = AvocetChannelLabels::FIRST_ID;   // the channel labels' first id
        // The outline colour of the I/O, remote and setup tabs (their faces, as every tab's here,
        // take the face colour).
        int32_t innerTabColor = COLOR_INSET;
        // The skin of this page's tab and of its sub pages' tabs.
        int32_t tabStyle = TAB_STYLE;
    };

    explicit AvocetSystemContainer(const Rules& rules);
    ~AvocetSystemContainer() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page);
    // The I/O page made again for the device's channel count and board.
    bool RebuildIOPage();
    // The remote page made again when it was made for another board.
    bool RebuildRemotePage(int32_t board);
    // After a reading of the unit: the I/O page made again for another channel count or board, the
    // remote page for another board.
    void ApplyConfiguration(int32_t channels, int32_t board);
    // Red when the status or setup page is red; amber when any of the three is amber; else plain.
    static Tone ToneOf(Tone status, Tone io, Tone setup = TONE_PLAIN);

    AvocetUnitStatusPage& Status() { return *m_status; }
    AvocetIOPage* IO() const { return m_io.get(); }
    AvocetRemotePage* Remote() const { return m_remote.get(); }
    AvocetUnitSetupPage& Setup() { return *m_setup; }

private:
    bool MakeIOPage();
    bool MakeRemotePage();
    Tone CurrentTone();

    const Rules m_rules;
    std::unique_ptr<AvocetUnitStatusPage> m_status;
    std::unique_ptr<AvocetIOPage> m_io;
    std::unique_ptr<AvocetRemotePage> m_remote;
    std::unique_ptr<AvocetUnitSetupPage> m_setup;
};
