#pragma once
#include "ui/UiBall.h"

#include <cstdint>

class DeviceBaseBall;

// What the butterfly graph and its short-term meter share: the device and meter module they read,
// the loudness scale their owner sets (LU per division, top level in LU), and a redraw when a
// watched meter's stamp moves. UI thread only.
class DipperScaleBall : public UiBall {
public:
    // Redraws when the scale changes.
    void SetScale(int32_t division, double topLevel);
    int32_t Division() const { return m_division; }
    double TopLevel() const { return m_topLevel; }
    uint8_t Module() const { return m_module; }

protected:
    // The device above `parent`, the module, stamps cleared; then the ball (id 1, not owned).
    bool CreateScaled(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, UiBall* parent);
    // True, the stamp stored, when `meter`'s stamp differs from `stamp`.
    bool StampMoved(int meter, uint32_t& stamp) const;
    int32_t MeterValue(int meter) const;

    DeviceBaseBall* m_device = nullptr;   // not owned

private:
    uint8_t m_module = 0;
    int32_t m_division = 6;
    double m_topLevel = 0.0;
};
