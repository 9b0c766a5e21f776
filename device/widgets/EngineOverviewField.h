#pragma once
#include "device/widgets/ParamField.h"

#include <cstdint>

class EngineOverviewColumn;

// A parameter field of an engine overview column that knows its row: a press puts its parameter
// on the column's controller fader slot (fader override of the device ball) and, when the host's
// single on-screen strip has a slot selected, moves the strip there. UI thread only.
class EngineOverviewField : public ParamField {
public:
    static constexpr int32_t OVERRIDE_RELEASE = 2;   // the device's fader field styles
    static constexpr int32_t OVERRIDE_ASSIGN = 3;
    // Engine e's column puts its parameter on controller fader slot e + 2.
    static constexpr int32_t FIRST_ENGINE_SLOT = 2;

    // Stores the row and creates the field (bound to `param`, or unbound for null) in `column`.
    bool Create(int32_t row, Param* param, int32_t x, int32_t y, int32_t width, EngineOverviewColumn* column);
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    // An unbound field releases the slot; a field whose parameter is already the device's selection
    // changes nothing; otherwise its parameter goes on the slot and its row becomes the column's.
    void AssignToFader(int32_t slot);
    int32_t GetRow() const { return m_row; }

private:
    EngineOverviewColumn* Column() const;

    int32_t m_row = 0;
};
