#pragma once
#include "device/pages/GpiCalibration.h"
#include "mainframe/SystemPage.h"

#include <cstdint>

class CondorBall;

// The "GPI" page of the "Main" tab: recall enable and user scene bank, and the calibration overlay
// that stores the GPI input's present voltage as the high or the low threshold. The current
// voltage is polled while the page is shown. UI thread only.
class SystemPage::MainPage::GPIPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_CALIBRATE = GpiCalibration::ID_CALIBRATE, ID_SET_LO = GpiCalibration::ID_SET_LO,
        ID_SET_HI = GpiCalibration::ID_SET_HI, ID_OK = GpiCalibration::ID_OK,
    };
    static constexpr int32_t POLL_GROUP = 2;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr int32_t LO_THRESHOLD = 36, HI_THRESHOLD = 37, CURRENT_VOLTAGE = 67;

    GPIPage();
    ~GPIPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The overlay is a child of the page only between "Calibrate" and "OK".
    StaticBall& Overlay() { return m_calibration.Cover(); }
    bool IsCalibrating() const { return m_calibration.IsShown(this); }

private:
    CondorBall* Frame();

    GpiCalibration m_calibration;
};
