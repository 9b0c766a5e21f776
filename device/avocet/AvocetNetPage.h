#pragma once
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// A unit's network identifier and IPv4 settings; an accepted address asks for the reboot that
// makes it active, and the link follows the unit to its new address. The reboot button is latched
// while the unit reports its reboot word set. UI thread only.
class AvocetNetPage : public FlipPageBall {
public:
    enum : int32_t { ID_NAME = 1000, ID_ADDRESS = 1001, ID_MASK = 1002, ID_GATEWAY = 1003, ID_REBOOT = 1005 };
    static constexpr uint32_t REBOOT_WAIT_MS = 8000;

    // Where a family keeps its network words and how its page differs; the defaults are the
    // four-engine units'.
    struct Rules {
        const char* family;   // names the unit in the restart questions ("Heron", "Plover", "Ibis")
        int32_t address = 595, mask = 596, gateway = 597;
        int32_t nameFirst = 612, nameLast = 619;   // the identifier, four characters a word
        int32_t reboot = 2002;                     // writing 1 restarts the unit
        // The panel at (panelX, panelY), as large as the page less (panelWidthLess, panelHeightLess).
        int32_t panelX = 10, panelY = 10, panelWidthLess = 20, panelHeightLess = 20;
        bool noUnlatches = false;   // "No" shows the reboot button unlatched before anything else
    };

    explicit AvocetNetPage(const Rules& rules) : m_rules(rules) {}
    ~AvocetNetPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateTexts();

    PanelBall& Panel() { return m_panel; }
    EditTextBall& Name() { return m_name; }
    EditTextBall& Address() { return m_address; }
    EditTextBall& Mask() { return m_mask; }
    EditTextBall& Gateway() { return m_gateway; }
    ButtonBall& RebootButton() { return m_reboot; }
    StaticBall& RebootNote() { return m_note; }
    StaticBall& RebootImage() { return m_warning; }
    DialogBall& Dialog() { return m_dialog; }
    int32_t Pending() const { return m_pending; }
    const Rules& GetRules() const { return m_rules; }
    bool SettingsChanged() const { return m_changed; }

private:
    int32_t Word(int32_t id);
    void Ask(const char* text, bool warning, int32_t first, int32_t second);
    // A finished address edit: checked, then asked about.
    void EditDone(int32_t field, const char* text);
    void Answer(int32_t button);

    // The word an address field shows and writes.
    int32_t ParamOf(int32_t field) const;
    // The reboot button latched exactly while the unit's reboot word is set.
    void LatchReboot();

    Rules m_rules;
    PanelBall m_panel;
    StaticBall m_title;
    EditTextBall m_name, m_address, m_mask, m_gateway;
    ButtonBall m_reboot;
    StaticBall m_note, m_warning;
    DialogBall m_dialog;
    std::array<ParamLink, 3> m_links;   // address, mask, gateway
    ParamLink m_rebootLink;
    int32_t m_pending = 0;
    std::array<int32_t, 4> m_octets{};   // of the last accepted address
    bool m_changed = false;              // a mask or gateway changed since the last reboot
};
