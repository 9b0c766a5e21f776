#pragma once
#include "device/pages/PagePlace.h"
#include "ui/UiTheme.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class SysExUnitBall;

// The "Net" sub page of a System-Exclusive unit's System page: the program's and the unit's
// software versions with the unit's serial number, and the unit's network identifier, which also
// becomes the device's name. UI thread only.
class SysExNetPage : public FlipPageBall {
public:
    enum : int32_t { ID_IDENTIFIER = 1000 };

    // Where a family puts things: the version labels, the identification panel's lines below the
    // type line, the x of the value texts and of the identifier with its lines, and their font.
    struct Look {
        std::span<const PagePlace> versions;
        std::span<const PagePlace> identification;
        int32_t valueX = 150;
        int32_t lineX = 20;
        UiTheme::FontId font = UiTheme::FONT_BOLD_12;
    };

    explicit SysExNetPage(const Look& look) : m_look(look) {}

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                    SysExUnitBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateVersionTexts();
    // High byte major, low byte minor: "%d.%02d"; "Unknown" for 0.
    static std::string VersionText(int32_t value);
    // "%07d"; "Unknown" for 0.
    static std::string SerialText(uint32_t serial);
    const StaticBall& GetUnitVersion() const { return m_values[1]; }
    const StaticBall& GetSerial() const { return m_values[2]; }
    EditTextBall& GetIdentifier() { return m_identifier; }
    const DialogBall& GetDialog() const { return m_dialog; }

private:
    const Look& m_look;
    SysExUnitBall* m_device = nullptr;
    std::array<StaticBall, 3> m_values;
    EditTextBall m_identifier;
    StaticBall m_typeLine;
    DialogBall m_dialog;   // the refusal of an identifier; attached while shown
};
