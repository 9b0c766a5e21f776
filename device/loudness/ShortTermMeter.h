#pragma once
#include "device/loudness/GaugeIdMap.h"
#include "device/params/ParamLink.h"
#include "ui/RadarRaster.h"
#include "ui/UiColor.h"
#include "ui/UiRect.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AlgoBall;
class DeviceBaseBall;

namespace GaugeBase {

// The round short-term loudness meter around the radar disc: 100 lamps over 270 degrees, from
// 6 o'clock clockwise to 3 o'clock, lit up to the short-term value in one of three colours by the
// "Low Level Below" point and the top of the arc. Angles are degrees from 3 o'clock, clockwise on
// screen. On frame engines the engine sends the value as thousandths of the arc; the newer units
// send a loudness reading the meter converts. A tick redraws it only when its value, thresholds or
// lamps changed. UI thread only.
class ShortTermMeter : public PanelBall {
public:
    static constexpr int LAMPS = 100;
    static constexpr int LAMP_STATES = 4;              // unlit, then the three colours
    static constexpr float FIRST_ANGLE = 90.0f;         // 6 o'clock
    static constexpr float LAMP_STEP = 2.73f;
    static constexpr float TOP_ANGLE = 270.0f;          // 12 o'clock
    static constexpr float LAST_ANGLE = 362.73f;
    static constexpr int16_t VALUE_NONE = -1200;
    static constexpr UiColor UNLIT_PLAIN = 0x404040;
    static constexpr UiColor UNLIT_MARK = 0x303030;
    static constexpr int32_t PLAIN_OPACITY = 153;

    // The arithmetic of the meter, for the widget and for references outside it.
    static float LampAngle(int lamp);
    // The angle lit up to by a value in thousandths of the arc (single precision, at most 362.73).
    static float LitAngle(int32_t value);
    // Lamps lit by a value (each lamp whose angle is below the lit angle).
    static int LitLamps(int32_t value);
    // 0 below threshold 1, 1 up to threshold 2, 2 above it.
    static int LampState(float angle, float threshold1, float threshold2);
    // The value of a newer unit's reading in tenths of LUFS, by "Momentary Range" and "LU Reference".
    static int16_t ConvertReading(int16_t reading, int32_t momentaryRange, int32_t reference);
    // Threshold 1 of "Low Level Below" (frame engines count it from -30); threshold 2 is the top.
    static float LowThreshold(int32_t lowLevel, int32_t momentaryRange, bool newerUnit);

    ShortTermMeter();
    ~ShortTermMeter() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // `colors`: the three lit colours. Takes the editor, the device and the meter module above it.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int meterIndex, const UiColor* colors,
                UiBall* parent);
    virtual void UpdateValue();
    // Roles 0, 1, 2, 22, 35 and 36 of the editor's map; binds the links again.
    virtual void SetParamIds(const GaugeIdMap& map);
    virtual void UpdateThresholds();

    void SetMeterIndex(int index) { m_meterIndex = index; }
    void SetValue(int16_t value);
    void SetActive(bool antiAlias);
    bool AllocBuffers();
    void FreeBuffers();

    int16_t GetValue() const { return m_value; }
    float GetThreshold1() const { return m_threshold1; }
    float GetThreshold2() const { return m_threshold2; }
    bool IsAntiAliased() const { return m_antiAlias; }
    bool HasBuffers() const { return m_lists != nullptr; }
    int32_t CentreX() const { return m_cx; }
    int32_t CentreY() const { return m_cy; }
    int32_t Radius() const { return m_radius; }

private:
    bool IsNewerUnit() const;
    void BindLinks();
    void BuildLamps();
    int32_t Value(int role, int32_t fallback) const;

    DeviceBaseBall* m_device = nullptr;   // not owned
    AlgoBall* m_editor = nullptr;         // not owned
    int m_module = 0;
    int m_meterIndex = 1;
    int16_t m_value = VALUE_NONE;
    uint32_t m_stamp = 0;
    UiColor m_colors[3] = {};
    int32_t m_cx = 0, m_cy = 0, m_radius = 0;
    float m_threshold1 = TOP_ANGLE, m_threshold2 = TOP_ANGLE;
    GaugeIdMap m_ids;
    ParamLink m_referenceLink, m_unitLink, m_lowLevelLink, m_rangeLink;
    bool m_antiAlias = false;
    bool m_changed = true;                   // drawn state moved since the last tick's redraw
    std::unique_ptr<PixelList[]> m_lists;    // 4 per lamp: unlit, then the three colours
    std::unique_ptr<PixelPoint[]> m_points;
    // Plain mode: the 2 x 2 blocks of every lamp's three segments, walked once per geometry;
    // lamp i owns m_lampBlocks[m_lampFirst[i] .. m_lampFirst[i + 1]).
    std::vector<UiRect> m_lampBlocks;
    std::array<size_t, LAMPS + 1> m_lampFirst{};
};

}  // namespace GaugeBase
