#pragma once
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include <array>
#include <cstdint>

class AvocetDevice;

// The base of a unit's status monitor: two rows of eight meter strips, two parameter links and two
// words for the family, and whether the monitor's page is shown now. UI thread only.
class AvocetMonitor : public UiBall {
public:
    static constexpr int ROWS = 2;
    static constexpr int STRIPS = 8;

    // One row of strips as the family lays it out: meters firstMeter .. firstMeter + 7 of `module`.
    struct RowPlace {
        int32_t type = MeterStrip::TYPE_LEVEL;
        uint8_t module = 0;
        uint8_t firstMeter = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t stripWidth = 0;
        int32_t stripHeight = 0;
        int32_t step = 0;   // from one strip's left edge to the next
    };

    AvocetMonitor() = default;
    ~AvocetMonitor() override;

    // The monitor (id `id`) under the parent; the strips follow with CreateRow.
    bool Create(AvocetDevice* device, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                UiBall* parent);
    bool CreateRow(int row, const RowPlace& place);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    bool IsShown() const { return m_shown != 0; }
    AvocetDevice* GetDevice() const { return m_device; }
    MeterStrip& GetStrip(int row, int strip) { return m_strips[static_cast<size_t>(row)][static_cast<size_t>(strip)]; }
    ParamLink& GetLink(int n) { return n == 0 ? m_firstLink : m_secondLink; }
    uint32_t m_firstWord = 0;    // the family's
    uint32_t m_secondWord = 0;   // the family's

private:
    AvocetDevice* m_device = nullptr;   // not owned
    std::array<std::array<MeterStrip, STRIPS>, ROWS> m_strips;
    ParamLink m_firstLink;
    ParamLink m_secondLink;
    uint8_t m_shown = 0;
};
