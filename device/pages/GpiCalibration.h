#pragma once
#include "device/pages/PagePlace.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

class ParamGroupBase;
class UiBall;

// The GPI calibration cover of a system page: a box over the whole page with the present GPI
// voltage and the two thresholds, which "Set Lo" and "Set Hi" take from the present voltage. It is
// a child of the page only between "Calibrate" and "OK". Owned by the page; UI thread only.
class GpiCalibration {
public:
    enum : int32_t { ID_CALIBRATE = 1000, ID_SET_LO = 1001, ID_SET_HI = 1002, ID_OK = 50 };
    static constexpr int32_t OPACITY = 240;

    // Where the device keeps the voltage and the thresholds.
    struct Addresses {
        uint8_t type = 0;
        uint8_t group = 0;
        int32_t voltage = 0;
        int32_t low = 0;
        int32_t high = 0;
    };

    // How a page lays the cover out: its lines start at `textX` in `textFont`, `width` wide, the
    // threshold fields at `fieldX`, their buttons at `buttonX`; `voltageLine` names the device.
    struct Look {
        const char* voltageLine = nullptr;
        int32_t textX = 0;
        int32_t fieldX = 0;
        int32_t buttonX = 0;
        int32_t width = 0;
        UiTheme::FontId textFont = UiTheme::FONT_PLAIN_11;
        const char* calibrateLine = "To calibrate:";
    };
    static constexpr int PLACES = 11;

    // The cover's places, the fields bound to the addresses.
    static constexpr std::array<PagePlace, PLACES> Places(const Look& look, const Addresses& at)
    {
        const auto line = [&](int32_t y, const char* text) {
            return Text({look.textX, y, look.width, 15}, text).Font(look.textFont);
        };
        const auto shown = [&](int32_t x, int32_t y, int32_t id) {
            return Display({x, y, 120}, id).Group(at.type, at.group);
        };
        return {
            Text({look.textX, 15, look.width, 20}, "GPI Calibration").Font(UiTheme::FONT_BOLD_16),
            line(55, look.voltageLine),
            shown(20, 80, at.voltage),
            line(155, look.calibrateLine),
            line(175, "Set GPI controller to maximum position and press 'Set Hi Threshold'"),
            line(190, "Set GPI controller to minimum position and press 'Set Lo Threshold'"),
            shown(look.fieldX, 215, at.high),
            shown(look.fieldX, 275, at.low),
            Button({look.buttonX, 215}, ID_SET_HI, "Set Hi\nThreshold", SKIN_TAB),
            Button({look.buttonX, 275}, ID_SET_LO, "Set Lo\nThreshold", SKIN_TAB),
            Button({-120, -120}, ID_OK, "OK", SKIN_HUGE).Font(UiTheme::FONT_BOLD_16),
        };
    }

    // Builds the cover's places while it is a child of `page`, so that its fields find the
    // device's groups, then puts it aside.
    bool Build(UiBall* page, ParamGroupBase* group, std::span<const PagePlace> places, const Addresses& at);
    // The page's answer to a press of widget `id`: the cover shown or taken away, or a threshold
    // set. False for any other id.
    bool Answer(UiBall* page, int32_t id);
    bool IsShown(const UiBall* page) const { return m_cover.GetParent() == page; }
    StaticBall& Cover() { return m_cover; }

private:
    StaticBall m_cover;
    Addresses m_at;
};
