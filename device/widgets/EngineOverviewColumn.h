#pragma once
#include "device/widgets/EngineOverviewField.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>

class DeviceBaseBall;

// One engine's column of an engine overview page: the panel that holds the engine's six parameter
// fields and remembers which of them is on the engine's fader slot (engine + 2). Shared by the
// frame's and the units' overview pages, which bind and refresh the fields. UI thread only.
class EngineOverviewColumn : public PanelBall {
public:
    static constexpr int32_t NO_ROW = -1;
    static constexpr int32_t ROWS = 6;

    int16_t GetEngine() const { return m_engine; }
    int16_t GetSelectedRow() const { return m_selectedRow; }
    void SetSelectedRow(int16_t row) { m_selectedRow = row; }
    EngineOverviewField& Field(int32_t row) { return m_fields[static_cast<size_t>(row)]; }
    int32_t Slot() const { return m_engine + EngineOverviewField::FIRST_ENGINE_SLOT; }

    // The first field that holds a parameter goes on the column's slot; without one the slot is
    // released (or, with `blank`, given the empty address) and the selection cleared.
    void AssignFaderSlot(DeviceBaseBall* device, bool blank = false);
    // The engine's change stamp as the page saw it last; StampMoved keeps a new one and clears the
    // selection, as a recall or a new algorithm rebinds the column.
    void KeepStamp(uint32_t stamp) { m_stamp = stamp; }
    bool StampMoved(uint32_t stamp);
    // After the fields were bound: the selected row's field keeps the slot while it holds a
    // parameter, else the slot goes as AssignFaderSlot gives it.
    void KeepSelection(DeviceBaseBall* device, bool blank = false);

protected:
    // The six fields, row k at (x, top + step k), `width` wide, unbound and hidden.
    bool CreateFields(int32_t x, int32_t top, int32_t step, int32_t width);

    int16_t m_engine = 0;
    int16_t m_selectedRow = NO_ROW;
    uint32_t m_stamp = 0;
    std::array<EngineOverviewField, ROWS> m_fields;
};
