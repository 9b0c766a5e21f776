#pragma once
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

class DeviceBaseBall;
class ImageBuffer;

// One meter bar, lamp or indicator of a device page: reads one meter of its device ball, turns the
// value into a pixel position with the scale function of its meter type and draws one of 21 looks.
// On NOTIFY_DEVICE_DATA it reads the meter's change stamp and invalidates itself only when the
// stamp moved and (for the bar types) the pixel position changed. Normally made and owned by a
// MeterSection, which also draws its scale with the same scale functions. UI thread only.
class MeterStrip : public UiBall {
public:
    // Meter types, by the look they draw.
    enum Type : int32_t {
        TYPE_LEVEL = 0,            // quadratic level bar, 0 to -60 dB
        TYPE_LEVEL_SEGMENTS = 1,   // three linear segments to -60 dB; gain reduction when inverted
        TYPE_LEVEL_PLUS3 = 2,      // three segments from +3 dB
        TYPE_LAMP = 3,
        TYPE_LED = 4,
        TYPE_LED_GREEN = 5,
        TYPE_LED_STATES = 6,
        TYPE_FOUR_STATES = 7,
        TYPE_CENTER = 8,           // centre-zero bar, +-18 dB shifted by the range shift
        TYPE_GAIN = 9,
        TYPE_BALANCE = 10,
        TYPE_BALANCE_FINE = 11,
        TYPE_SHORT_12 = 12,
        TYPE_SHORT_13 = 13,
        TYPE_SHORT_14 = 14,
        TYPE_LOUDNESS = 15,
        TYPE_CENTER_20 = 16,       // +-20 dB ladder, vertical
        TYPE_ARROW_1 = 17,
        TYPE_ARROW_2 = 18,
        TYPE_NARROW = 19,          // level bar with its own narrow images
        TYPE_STEPS = 20,           // +-1 dB in 3-pixel steps
        TYPE_COUNT = 21,
    };
    static constexpr UiColor USE_LIT_IMAGE = 0x10000;   // bar colour: the theme's lit meter image
    static constexpr UiColor DEFAULT_LAMP = 0xFFFFFFFF; // lamp colour -1: the type's own colour
    static constexpr int32_t NO_LAMP_INDEX = 999;
    static constexpr int32_t DEFAULT_UNITS_PER_DB = 8;
    static constexpr uint8_t DEFAULT_MINIMUM_OPACITY = 160;
    static constexpr int32_t STATUS_DOT_SIZE = 13;
    static constexpr int32_t SMALL_IMAGE_WIDTH = 41;   // horizontal strips this wide use the wide images
    static constexpr int32_t TALL_IMAGE_HEIGHT = 200;  // vertical strips taller than this use the tall images

    MeterStrip();
    ~MeterStrip() override;

    // Id 1, not owned by the parent; every setting at its default and the positions stale.
    bool Create(DeviceBaseBall* device, int32_t type, uint8_t module, uint8_t meterId, const char* label, int32_t x,
                int32_t y, int32_t width, int32_t height, UiBall* parent);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The scale functions: a value in meter units (u per dB) to a pixel offset along a strip of
    // length L (the larger of width and height), width W or height H. Integer divisions truncate
    // towards zero, as do the conversions of floating-point results.
    static int32_t ValueToPixels(int32_t type, int64_t v, int32_t u, int32_t length, bool inverted);
    static int32_t CenterValueToPixels(int64_t v, int32_t u, int32_t length, int32_t rangeShift);
    static int32_t GainReductionToPixels(int64_t v, int32_t u, int32_t length);
    static int32_t BalanceToPixels(int64_t v, int32_t u, int32_t length);
    static int32_t LevelToPixels12(int32_t type, int64_t v, int32_t u, int32_t width, int32_t height);
    static int32_t LoudnessToPixels(int64_t v, int32_t u, int32_t width, int32_t height);
    static int32_t CenterValueToPixels20(int64_t v, int32_t u, int32_t length);
    static int32_t CenterValueToSteps(int64_t v, int32_t u, int32_t width);
    // The scale function of this strip's type with its geometry and settings, at units per dB `u`,
    // as its section's scale uses it (the value is not negated here for types 15 and 16).
    int32_t ScalePixels(int64_t v, int32_t u) const;

    // Settings the owning section hands over.
    void SetBarColor(UiColor color) { m_barColor = color; }
    void SetLamp(UiColor color, int32_t colorIndex);
    void SetBrightness(int32_t range, uint8_t minimumOpacity);
    void SetInverted(bool on) { m_inverted = on ? 1 : 0; }
    void SetSecondary(bool on, int32_t idOffset);
    void SetBarOn(bool on) { m_barOn = on ? 1 : 0; }
    void SetRangeShift(int16_t shift) { m_rangeShift = shift; }
    void SetValueOffset(int16_t offset) { m_valueOffset = offset; }
    void SetUnitsPerDb(int16_t u);
    void SetMeterId(uint8_t id) { m_meterId = id; }
    // Applies a gain offset now: re-reads the stamp, sets the pixel position from the meter value
    // plus the offset and redraws.
    void ApplyGainOffset(int16_t offset);
    // Marks both positions stale, as activating the page does.
    void ResetPositions();

    DeviceBaseBall* Device() const { return m_device; }
    int32_t MeterType() const { return m_type; }
    uint8_t Module() const { return m_module; }
    uint8_t MeterId() const { return m_meterId; }
    const std::string& Label() const { return m_label; }
    UiColor BarColor() const { return m_barColor; }
    UiColor LampColor() const { return m_lampColor; }
    int32_t LampColorIndex() const { return m_lampColorIndex; }
    int32_t BrightnessRange() const { return m_brightnessRange; }
    uint8_t MinimumOpacity() const { return m_minimumOpacity; }
    bool IsInverted() const { return m_inverted != 0; }
    bool HasSecondary() const { return m_secondary != 0; }
    int32_t SecondaryOffset() const { return m_secondaryOffset; }
    bool IsBarOn() const { return m_barOn != 0; }
    int16_t RangeShift() const { return m_rangeShift; }
    int16_t ValueOffset() const { return m_valueOffset; }
    int16_t UnitsPerDb() const { return m_unitsPerDb; }
    uint32_t MeterStamp() const { return m_meterStamp; }
    int32_t PixelPosition() const { return m_pixel; }
    int32_t SecondaryPixelPosition() const { return m_secondaryPixel; }
    bool IsVertical() const { return Height() > Width(); }
    int32_t Length() const { return Height() > Width() ? Height() : Width(); }

private:
    uint32_t ReadStamp() const;
    int32_t ReadValue(int32_t idOffset = 0) const;
    // The pixel position of the current value by type (with the value offset of type 9).
    int32_t PixelOfValue(int32_t value) const;
    // A level bar moved from `pixel` (and its second meter's mark from `secondary`) to the
    // positions it holds now: only the rows (columns, lying) between them change, and only they
    // are listed for redrawing.
    void InvalidateLevelChange(int32_t pixel, int32_t secondary);
    int32_t GainValue(int32_t value) const;
    // The lit opacity of a lamp for `value`, scaled by the brightness range.
    int32_t LampOpacity(int64_t value) const;
    void RecomputeForDraw();

    void DrawLevelBar(int32_t x, int32_t y, ImageView& canvas);
    void DrawLamp(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawLed(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawFourStates(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawCenter(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawGain(int32_t x, int32_t y, ImageView& canvas);
    void DrawBalance(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawShortLevel(int32_t x, int32_t y, ImageView& canvas);
    void DrawLoudness(int32_t x, int32_t y, ImageView& canvas);
    void DrawCenter20(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawArrow(int32_t x, int32_t y, ImageView& canvas, int32_t value);
    void DrawSteps(int32_t x, int32_t y, ImageView& canvas);

    // The unlit and lit images of this strip's size class (null when the theme has none).
    const ImageBuffer* UnlitImage() const;
    const ImageBuffer* LitImage() const;
    const ImageBuffer* Overlay() const;

    DeviceBaseBall* m_device = nullptr;   // the owning device ball; not owned
    int32_t m_type = TYPE_LEVEL;
    uint8_t m_module = 0;
    uint8_t m_meterId = 0;
    std::string m_label;
    UiColor m_barColor = USE_LIT_IMAGE;
    UiColor m_lampColor = DEFAULT_LAMP;
    int32_t m_lampColorIndex = NO_LAMP_INDEX;
    int32_t m_brightnessRange = 0;        // 0: lamps are on or off
    uint8_t m_minimumOpacity = DEFAULT_MINIMUM_OPACITY;
    uint8_t m_inverted = 0;
    uint8_t m_secondary = 0;
    int32_t m_secondaryOffset = 0;
    uint8_t m_barOn = 1;
    int16_t m_rangeShift = 0;
    int16_t m_valueOffset = 0;
    int16_t m_unitsPerDb = DEFAULT_UNITS_PER_DB;
    uint32_t m_meterStamp = 0xFFFFFFFF;
    int32_t m_pixel = -1;                 // -1: not computed yet
    int32_t m_secondaryPixel = -1;
};
