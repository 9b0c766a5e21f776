#pragma once
#include "device/pages/PagePlace.h"
#include "ui/widgets/StaticBall.h"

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
