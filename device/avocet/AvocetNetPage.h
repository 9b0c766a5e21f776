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

// A four-engine unit's network identifier and IPv4 settings; an accepted address asks for the
// reboot that makes it active, and the link follows the unit to its new address. UI thread only.
class AvocetNetPage : public FlipPageBall {
public:
    enum : int32_t { ID_NAME = 1000, ID_ADDRESS = 1001, ID_MASK = 1002, ID_GATEWAY = 1003, ID_REBOOT = 1005 };
    static constexpr int32_t P_NAME_FIRST = 612, P_NAME_LAST = 619;
    static constexpr int32_t P_ADDRESS = 595, P_MASK = 596, P_GATEWAY = 597, P_REBOOT = 2002;
    static constexpr uint32_t REBOOT_WAIT_MS = 8000;

    // `family` names the unit in the restart questions ("Heron", "Plover").
    explicit AvocetNetPage(const char* family) : m_family(family) {}
    ~AvocetNetPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateTexts();

    EditTextBall& Name() { return m_name; }
    EditTextBall& Address() { return m_address; }
    EditTextBall& Mask() { return m_mask; }
    EditTextBall& Gateway() { return m_gateway; }
    ButtonBall& RebootButton() { return m_reboot; }
    StaticBall& RebootNote() { return m_note; }
    DialogBall& Dialog() { return m_dialog; }
    int32_t Pending() const { return m_pending; }
    bool SettingsChanged() const { return m_changed; }

private:
    int32_t Word(int32_t id);
    void Ask(const char* text, bool warning, int32_t first, int32_t second);
    // A finished address edit: checked, then asked about.
    void EditDone(int32_t field, const char* text);
    void Answer(int32_t button);

    const char* m_family;
    PanelBall m_panel;
    StaticBall m_title;
    EditTextBall m_name, m_address, m_mask, m_gateway;
    ButtonBall m_reboot;
    StaticBall m_note, m_warning;
    DialogBall m_dialog;
    std::array<ParamLink, 3> m_links;   // 595, 596, 597
    ParamLink m_rebootLink;
    int32_t m_pending = 0;
    std::array<int32_t, 4> m_octets{};   // of the last accepted address
    bool m_changed = false;              // a mask or gateway changed since the last reboot
};
