#pragma once
#include "ui/widgets/PanelBall.h"

#include <cstdint>

class EngineOverviewField;

// One engine's column of an engine overview page: the panel that holds the engine's fader-default
// fields and remembers which of them is on the engine's fader slot. Shared by the frame's and the
// units' overview pages, which fill and refresh it. UI thread only.
class EngineOverviewColumn : public PanelBall {
public:
    static constexpr int32_t NO_ROW = -1;

    int16_t GetEngine() const { return m_engine; }
    int16_t GetSelectedRow() const { return m_selectedRow; }
    void SetSelectedRow(int16_t row) { m_selectedRow = row; }

protected:
    int16_t m_engine = 0;
    int16_t m_selectedRow = NO_ROW;
};
