#pragma once
#include "device/params/ParamLink.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

class AlgoBall;
class DeviceBaseBall;

namespace GaugeBase {

// One loudness descriptor as a large value on a black field: a value in tenths, a state that
// picks the empty displays, an optional pulsing lamp and an optional offset by the target level.
// The concrete editor decides which engine words feed value, state and steady flag. Redraws on
// every tick, which runs the pulse. UI thread only.
class DescrViewField : public PanelBall {
public:
    enum Kind : uint8_t {
        KIND_PROGRAM = 32, KIND_RANGE = 33, KIND_SLIDING = 34, KIND_MAX = 35, KIND_FIFTH = 36,
    };
    enum State : uint8_t { STATE_DASHES = 0, STATE_DASH = 1, STATE_VALUE = 2, STATE_BLANK = 3 };
    static constexpr int16_t VALUE_NONE = -1000;     // and below: no value
    static constexpr int32_t PULSE_HIGH = 250;
    static constexpr int32_t PULSE_LOW = 150;
    static constexpr int32_t PULSE_STEP = 5;
    static constexpr uint8_t GARNET_GROUP = 48;      // shows every value without a sign

    DescrViewField();
    ~DescrViewField() override;

    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    virtual void UpdateTargetLevel();
    virtual void UpdateState();

    // False for a kind outside 32..36.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint8_t kind,
                UiBall* parent);
    void SetParamIds(int32_t referenceId, int32_t unitId, int32_t presetType, int32_t group);

    // A descriptor word from the engine: the target taken off the loudness kinds (a word without a
    // value keeps it); when the result
    // differs from the value shown it is stored and the state updated. True when it changed.
    bool ShowWord(int16_t word);
    void SetState(uint8_t state) { m_state = state; }
    void SetSteady(bool steady) { m_steady = steady; }
    void SetValue(int16_t value) { m_value = value; }
    // What the reference parameter's half steps count from, in dB (36 on the frames, 0 on the units).
    void SetReferenceOffset(int32_t db) { m_referenceOffset = db; }

    uint8_t GetKind() const { return m_kind; }
    int16_t GetValue() const { return m_value; }
    uint8_t GetState() const { return m_state; }
    int32_t GetDisplayMode() const { return m_displayMode; }
    int32_t GetTarget() const { return m_target; }
    int32_t GetPulseOpacity() const { return m_pulse; }
    uint32_t& LastStamp() { return m_lastStamp; }
    StaticBall& ValueText() { return m_text; }
    const std::string& Text() const { return m_text.Text(); }

    // The display mode a kind is shown in; -1 for another kind.
    static int32_t DisplayModeOf(uint8_t kind);
    // The value text of a state: "--", "-", " ", or the value in tenths with one decimal, signed
    // unless `plain`.
    static std::string StateText(uint8_t state, int16_t value, bool plain);

protected:
    // The panel, its owners, the kind and the initial state, without the value text. With
    // `anyKind` a kind outside the table is taken in display mode 0 (an editor's own word).
    bool CreateField(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint8_t kind,
                     UiBall* parent, bool anyKind = false);
    // The target of the loudness kinds when the unit parameter reads "LU"; `applies` says whether
    // the field's descriptor is shown relative to it.
    void ComputeTarget(bool applies);
    // The pulse's next opacity, and the lamp blitted at (lampX, lampY) at it.
    void DrawPulse(int32_t x, int32_t y, ImageView& canvas, int32_t lampX, int32_t lampY);
    bool BindFirstLinks();

    DeviceBaseBall* m_device = nullptr;   // not owned
    AlgoBall* m_editor = nullptr;         // not owned
    int m_module = 0;
    uint8_t m_kind = KIND_PROGRAM;
    uint32_t m_lastStamp = 0;
    int16_t m_value = VALUE_NONE;
    uint8_t m_state = STATE_DASHES;
    bool m_steady = true;
    int32_t m_pulse = 0;
    int32_t m_pulseDirection = -1;
    int32_t m_referenceId = -1;
    int32_t m_unitId = -1;
    int32_t m_unitType = -1;
    int32_t m_unitGroup = -1;
    int32_t m_target = 0;
    int32_t m_referenceOffset = 36;
    int32_t m_displayMode = 1;
    StaticBall m_text;
    ParamLink m_referenceLink;
    ParamLink m_unitLink;
    ImageBuffer m_lamp;                   // the theme's lamp, tinted once
};

}  // namespace GaugeBase
