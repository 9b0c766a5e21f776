#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "device/params/ParamLink.h"
#include "ui/UiColor.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>
#include <span>

class DeviceBaseBall;
class PanelBall;
class ParamWarnIndicator;

// The "Status" page of a unit whose status words start at 10000 (Ibis, Kestrel): the "Clock"
// panel (source, lock, nominal rate), the "Status" panel (running, network, the family's third
// word, sync; the frame identification) and the temperature. Five fields are lamps coloured from
// their words by the family's rules, and the page's tab takes the worst of them; nothing is
// polled, the lamps follow their words' changes. UI thread only.
class AvocetClockStatusPage : public FlipPageBall {
public:
    enum Lamp : int { LAMP_RUNNING, LAMP_NET, LAMP_THIRD, LAMP_SYNC, LAMP_LOCK, LAMP_COUNT };
    // How a lamp reads its word.
    enum Rule : uint8_t {
        RULE_STATE,   // 1 good, 2 warning, 3 error, others none
        RULE_LOCK,    // 2 (lock) good, 1 (no lock) and 3 (freewheel) error, others none
        RULE_FLAG,    // 1 a warning, others none
    };
    static constexpr int32_t NONE = -1;

    // What differs between the families.
    struct Words {
        const char* family;                 // for log lines
        int32_t third;                      // the third lamp's word
        Rule thirdRule;
        int32_t bypass = NONE;              // while not 0 every lamp is amber; NONE: no such rule
        std::array<int32_t, 2> followed{NONE, NONE};   // further words the lamps follow
        int32_t aesOnly = NONE;             // followed only on an AES board (status 10012 not 0)
        // When given, the clock fields and the followed words wait for the first show at which it
        // answers true (the board's rows, which hold the clock words, are known); else they are
        // made with the page.
        bool (*clockReady)(DeviceBaseBall* device) = nullptr;
    };
    struct Lamps {
        std::array<UiColor, LAMP_COUNT> colors{};
        AvocetTabbedPage::Tone tab = AvocetTabbedPage::TONE_PLAIN;
    };

    explicit AvocetClockStatusPage(const Words& words);
    ~AvocetClockStatusPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // A page shown before the unit was read makes its clock fields once it is.
    bool Tick(uint32_t count, uint32_t now) override;
    void UpdateIndicators();
    // The link is blocked (version conflict, failed reading) or missing: nothing is known.
    static bool IsLinkBlocked(DeviceBaseBall* device);

    // The lamps from the words in lamp order: all idle while the link is blocked, all amber while
    // bypassed (when the family has the rule), else each by its rule; the tab rises with them.
    static Lamps Evaluate(const Words& words, std::span<const int32_t, LAMP_COUNT> values, bool blocked, bool bypassed,
                          UiColor idle);
    // Null before the lamp is made (the lock lamp of a page that waits for its first show).
    ParamWarnIndicator* Indicator(int n) const { return m_lamps[static_cast<size_t>(n % LAMP_COUNT)]; }
    bool IsClockBuilt() const { return m_clockBuilt; }
    // The board word the page read when it built its clock fields (status 10012); 0 before.
    int32_t GetBoard() const { return m_board; }

private:
    bool BuildClock();
    void FindLamps();
    // The clock fields when the page waits for them and the unit was read; true when made.
    bool TryBuildClock();

    const Words& m_words;
    DeviceBaseBall* m_device = nullptr;   // not owned
    PanelBall* m_clockPanel = nullptr;    // owned by the page
    std::array<ParamLink, 3> m_links;     // the followed words and the AES board's
    std::array<ParamWarnIndicator*, LAMP_COUNT> m_lamps{};   // owned by the panels
    bool m_clockBuilt = false;
    int32_t m_board = 0;
    int32_t m_lastTone = -1;
};
