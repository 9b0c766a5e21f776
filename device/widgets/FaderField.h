#pragma once
#include "device/params/ParamLink.h"
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"

#include <cstdint>

class Param;

// The field that shows which parameter sits on one of the six faders and its value. Six belong to
// every device ball, ids 101..106 (fader n has id 101 + n), each filling one fader cell. It reads
// the value through its device ball on every paint. UI thread only.
class FaderField : public UiBall {
public:
    static constexpr int32_t FIRST_ID = 101;

    FaderField();
    ~FaderField() override;

    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // A press that no child takes sends NOTIFY_ACTIVATED from the field: its device ball selects
    // fader (id - 101) of the shown editor.
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    // The device ball's six fader cells side by side along the bottom FADER_ROW_HEIGHT pixels of
    // `parent` (the device ball or a page of it), each with its fader field filling it.
    static void CreateRow(UiBall* parent);

    // Binds the link, clears fine, redraws.
    void SetParam(Param* param);
    void SetCurrent(bool on);
    void SetFine(bool on);           // only while bound
    void SetStyle(int32_t colorIndex);

    Param* GetParam() const { return m_link.GetParam(); }
    ParamLink& GetLink() { return m_link; }
    int32_t GetStyle() const { return m_colorIndex; }
    bool IsCurrent() const { return m_current; }
    bool IsTouched() const { return m_touched; }
    bool IsFine() const { return m_fine; }

private:
    ParamLink m_link;
    int32_t m_colorIndex = COLOR_PANEL;   // COLOR_FACE while the fader carries an operator override
    bool m_current = false;     // the single on-screen strip controls this fader
    bool m_touched = false;     // the controller reports activity on this fader
    bool m_fine = false;        // the fader moves a window of the range
};
