#pragma once
#include "device/avocet/AvocetMonitor.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

class Font;
class HeronBall;
class ImageView;
struct UiRect;

// The Heron's strip on the device-select page: a row per engine with its preset name, then the
// status boxes: the version conflict alone, else the clock box and the power (or remote) box.
// Redrawn when the unit's sync (2026) or lock (2078) state changes. UI thread only.
class HeronMonitor : public AvocetMonitor {
public:
    static constexpr int32_t ID = 30;
    static constexpr UiColor AMBER = 0x00B8E0;
    static constexpr UiColor RED = 0x3232C0;

    // What a status box shows: its text, and its fill (none: the frame only, the text in the
    // theme's colour 5).
    struct Box {
        std::string text;
        bool shown = true;
        bool filled = false;
        UiColor fill = 0;
    };
    // The clock box: bypassed (59 = 1), the internal clock of an AES board (61 = 1), else the lock state 2078.
    static Box ClockBox(int32_t ioBypass, bool aesBoard, int32_t clockMaster, int32_t lock);
    // The power box while the power warning (26) is set and the supply (2025) is not both on.
    static Box PowerBox(int32_t powerWarning, int32_t supply);
    // The engine's preset name fitted to `width` with the font: characters dropped from the end, "..." added.
    static std::string FitName(const std::string& name, int32_t width, const Font* font);

    HeronMonitor() = default;
    ~HeronMonitor() override;

    // Fills the parent.
    bool Create(HeronBall* device, UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // Redraws when the link's state words the boxes read change: synchronised, version conflict.
    bool Tick(uint32_t count, uint32_t now) override;

private:
    void DrawBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, const Box& box, int32_t textX);

    HeronBall* m_heron = nullptr;   // not owned
    bool m_bound = false;
    uint32_t m_stateWord = 0;   // the link's state at the last tick
};
