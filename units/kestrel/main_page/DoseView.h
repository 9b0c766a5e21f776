/*
 * Declares the dose page as a panel that owns its child controls, the image buffers they show and
 * a cache of the last values shown. Notify is the entry point after Create; the caches let each
 * tick skip what hasn't changed. The const accessors expose the children and gauge state for
 * reading.
 */
#pragma once
#include "device/widgets/ParamButton.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/KestrelViewLinks.h"

#include <array>
#include <cstdint>

// The dose page of the main page's upper right view: the listener's sound level, exposure and
// dose with the measurement time, the dose gauge (the ring revealed up to the dose's angle), the
// "Reset" "Dose" button and the speaker-set selector. Its readouts follow the meter ticks only.
// UI thread only.
class DoseView : public PanelBall {
public:
    static constexpr int32_t PAGE_BUTTON_ID = 1000;
    // Button n has the id 1010 + n, so the ids up to 1013 must stay free of other uses in this
    // view.
    static constexpr int32_t FIRST_SET_BUTTON_ID = 1010;
    static constexpr int32_t SET_BUTTONS = 4;
    // First argument of GetMeterValue; the constants below are the second, picking one meter
    // within it.
    static constexpr uint8_t DOSE_METERS = 4;
    static constexpr uint8_t SOUND_LEVEL_METER = 3, TIME_METER = 4, DOSE_METER = 5, EXPOSURE_METER = 6, FLAG_METER = 7;

    DoseView();

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void RefreshReadouts();
    void UpdateGauge();
    void UpdateSetButtons();

    const StaticBall& SoundLevel() const { return m_texts[SOUND_LEVEL]; }
    const StaticBall& Exposure() const { return m_texts[EXPOSURE]; }
    const StaticBall& Dose() const { return m_texts[DOSE]; }
    const StaticBall& Time() const { return m_texts[TIME]; }
    const StaticBall& ExposureCaption() const { return m_texts[EXPOSURE_CAPTION]; }
    const StaticBall& DoseCaption() const { return m_texts[DOSE_CAPTION]; }
    const StaticBall& Criterion() const { return m_texts[CRITERION]; }
    const StaticBall& DoseNotCal() const { return m_texts[DOSE_NOT_CAL]; }
    const StaticBall& TimeFlag() const { return m_flag; }
    const StaticBall& Arc() const { return m_arc; }
    const ImageBuffer& ArcImage() const { return m_arcImage; }
    // The index isn't checked: n must lie in 0 to SET_BUTTONS - 1.
    ButtonBall& SetButton(int n) { return m_setButtons[static_cast<size_t>(n)]; }
    int32_t GaugeAngle() const { return m_angle; }
    ButtonBall& PageButton() { return m_pageButton; }
    UiColor GaugeColor() const { return m_color; }

private:
    // The order must match the rows of kTexts in the source file, which are read by these indices;
    // TEXTS stays last as the count.
    enum Text : size_t {
        SOUND_LEVEL, SOUND_LEVEL_UNIT, SOUND_LEVEL_NOT_CAL, SOUND_LEVEL_CAPTION,
        EXPOSURE, EXPOSURE_UNIT, EXPOSURE_NOT_CAL, EXPOSURE_CAPTION,
        TIME, TIME_CAPTION, CRITERION, DOSE, PERCENT, DOSE_NOT_CAL, DOSE_CAPTION, TEXTS,
    };
    int32_t Meter(uint8_t meter);

    KestrelViewLinks m_links;
    std::array<StaticBall, TEXTS> m_texts;
    // Each buffer is declared before the control that is given its address, so it is destroyed
    // after that control.
    ImageBuffer m_flagImage;
    StaticBall m_flag;
    ImageBuffer m_scaleImage;
    StaticBall m_scale;
    ImageBuffer m_arcImage;
    StaticBall m_arc;
    ParamButton m_reset;
    ButtonBall m_pageButton;
    PanelBall m_setPanel;
    StaticBall m_setLabel;
    std::array<ButtonBall, SET_BUTTONS> m_setButtons;
    // Values last shown. -1 makes the first differing reading take effect, while time and flag
    // start at 0, which matches the dashes and hidden flag that Create sets up.
    int32_t m_period = -1;
    int32_t m_criterion = -1;
    int32_t m_time = 0;
    int32_t m_flagValue = 0;
    int32_t m_calibrated = -1;
    int32_t m_soundLevel = -1;
    int32_t m_exposure = -1;
    int32_t m_dose = -1;
    // DoseGaugeAngle gives 0 to 270, so -1 forces the first drawing.
    int32_t m_angle = -1;
    UiColor m_color = 0xFFFFFFFE;   // none shown yet
};
