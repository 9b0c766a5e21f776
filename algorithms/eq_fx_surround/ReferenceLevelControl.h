#pragma once
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"

#include <array>
#include <cstdint>

class AlgoBall;
class UiBall;

// The output level control of the Citrine toolbox: one selector (0 the fader level, 1..3 a
// reference level, 4 muted) shown as a radio group of three reference buttons and a Mute that
// toggles between muted and the last selection before it; and the switch that hides the engine's
// Bypass button. UI thread only.
class ReferenceLevelControl {
public:
    static constexpr int32_t SELECT = 55, FADER = 56, BYPASS_DISABLE = 78;
    static constexpr int32_t MUTED = 4;
    static constexpr int32_t FIRST_REF_BUTTON = 1006, MUTE_BUTTON = 1009;

    // The selection a press of reference n (1..3) or of Mute sends; a reference press remembers it.
    static int32_t PressReference(int32_t selection, int32_t n, int16_t& remembered);
    static int32_t PressMute(int32_t selection, int16_t remembered);
    // What a control created at `selection` remembers.
    static int16_t Remembered(int32_t selection) { return static_cast<int16_t>(selection == MUTED ? 0 : selection); }

    // The buttons in `panel` (of height `panelHeight`) of `editor`'s page.
    bool Create(UiBall* panel, int32_t panelHeight, AlgoBall* editor);
    // Handles the presses of its buttons and the changes of 55 and 78; false for anything else.
    bool Handle(UiNotify code, UiBall* sender);
    // Latches the buttons by the selection, enables its field only, shows or hides the Bypass.
    void Refresh();

    ButtonBall& Reference(int n) { return m_refs[static_cast<size_t>(n - 1)]; }
    ButtonBall& Mute() { return m_mute; }
    ParamButton& BypassSwitch() { return m_bypass; }
    int16_t RememberedSelection() const { return m_remembered; }

private:
    int32_t Value(int32_t id);
    void Send(int32_t selection);

    AlgoBall* m_editor = nullptr;
    UiBall* m_panel = nullptr;
    std::array<ButtonBall, 3> m_refs;
    ButtonBall m_mute;
    ParamButton m_bypass;
    ParamLink m_select;
    int16_t m_remembered = 0;
};
