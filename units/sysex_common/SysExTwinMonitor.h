#pragma once
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <array>
#include <cstdint>
#include <span>

class SysExUnitBall;

// The monitor strip of a System-Exclusive unit in the shell's device overview: four level bars with their numbers and
// labels, the overload lamp, and the clock box (source above, status below, red without lock,
// amber on the internal clock). Nothing but the base when the device has no way to the unit.
// Owned by the device ball; UI thread only.
class SysExTwinMonitor : public UiBall {
public:
    static constexpr UiColor NO_LOCK_COLOR = THEME_RED;
    static constexpr UiColor INTERNAL_COLOR = THEME_AMBER;
    static constexpr int LEVELS = 4;
    static constexpr int LINKS = 8;

    // The clock settings the box reads.
    struct ClockInputs {
        int32_t clock = 0;            // engine (1, 2, 227): 0 follows the system preference
        int32_t inputMode = 0;        // (1, 2, 224): 0 analog
        int32_t digitalFormat = 0;    // (1, 2, 225): 0 AES/EBU, else S/PDIF
        int32_t src = 0;              // (1, 2, 226): the sample-rate converter
        std::array<int32_t, 3> preferences{};   // system (0, 2, 0..2) by input mode
    };

    // Where a family's clock box differs: the parameters it reads (the monitor redraws when they
    // change), its upper text, and its lower texts by clock status; no amber; and the meter kind
    // of the family's four levels. Constant data.
    struct ClockBox {
        struct Place {
            uint8_t type;
            uint8_t group;
            int32_t id;
        };
        std::span<const Place> links;
        const char* (*source)(SysExUnitBall& device) = nullptr;
        std::span<const char* const> rates;
        uint8_t levelKind = 1;
        bool overloadLamp = true;
    };

    // Without `box` the box follows the Wren's and the Gannet's clock settings.
    explicit SysExTwinMonitor(SysExUnitBall* device, const ClockBox* box = nullptr);
    ~SysExTwinMonitor() override;

    // Id 1 filling the parent; `value` is kept for the shell.
    bool Create(UiBall* parent, int32_t value);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The box's upper text; null for none.
    static const char* ClockSourceText(const ClockInputs& in);
    // The box's lower text for a status below 5; null otherwise.
    static const char* ClockStatusText(int32_t status);
    // The box's fill by the clock status; false: the box keeps its colour.
    static bool ClockBoxColor(int32_t status, UiColor& color);

    bool IsShown() const { return m_shown; }
    bool HasMeters() const { return m_hasPath; }
    int32_t GetValue() const { return m_value; }
    MeterStrip& GetLevel(int n) { return m_levels[static_cast<size_t>(n & 3)]; }
    MeterStrip& GetLamp() { return m_lamp; }
    const ParamLink& GetLink(int n) const { return m_links[static_cast<size_t>(n % LINKS)]; }

private:
    ClockInputs ReadClockInputs() const;

    SysExUnitBall* m_device;   // the owner
    const ClockBox* m_box;     // null: the twins' rules
    std::array<MeterStrip, LEVELS> m_levels;
    MeterStrip m_lamp;
    std::array<ParamLink, LINKS> m_links;
    int32_t m_value = 0;
    bool m_hasPath = false;
    bool m_shown = false;
};
