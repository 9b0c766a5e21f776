#pragma once
#include "algorithms/reverb/ScapeTable.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <array>
#include <cstdint>

class ParamGroupScape;

// A room plan of a room-position reverb, drawn from its editor's group: the positions of one
// range as dots on an ellipse around the listener (near, middle and far at 2/4, 3/4 and 4/4 of the
// radius, dim where the selected map has no source), a glow with its number on each source where
// the map really puts it, and the listener images. It takes no input; it redraws when the room,
// the listening position, the output mode or a source changes. UI thread only.
class ScapeViewBall : public UiBall {
public:
    static constexpr int32_t BALL_ID = 1;
    static constexpr int32_t LISTENER_DROP = 15;   // the listener sits this far below the middle
    static constexpr int32_t DOT_HALF = 3;
    static constexpr int32_t LIT = 255, DIM = 32, OTHER_LISTENER = 48;
    static constexpr UiColor GLOW_TINT = THEME_AMBER;
    static constexpr int MAX_LINKS = 8;

    struct Point {
        int32_t x, y;
        bool operator==(const Point&) const = default;
    };

    // Draws positions first..last; `listenerPerPosition`: one listener image per listening position.
    ScapeViewBall(int32_t first, int32_t last, bool listenerPerPosition);
    ~ScapeViewBall() override;

    // Id 1 under `parent` (inside the editor), the offsets computed for this size, the links bound.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The offset of position p from the listener, and where its dot, a w x h glow centred on it and
    // its number go in the view; (0, 0) offsets for a position the view does not draw.
    Point Offset(int32_t p) const;
    Point DotCorner(int32_t p) const;
    Point GlowCorner(int32_t p, int32_t w, int32_t h) const;
    Point NumberCentre(int32_t p) const;
    // The top-left corner of listener image k of `count`, an image w x h.
    Point ListenerCorner(int32_t k, int32_t count, int32_t w, int32_t h) const;
    bool Draws(int32_t p) const { return p >= m_first && p <= m_last; }

    // Where each source sits now (NO_POSITION: nowhere), in the group's source order.
    int32_t SourceCount();
    int32_t SourcePlace(int32_t source);

private:
    ParamGroupScape* Group();
    Point Centre() const;
    Point Along(int32_t p, int32_t num, int32_t den) const;

    int32_t m_first;
    int32_t m_last;
    bool m_listenerPerPosition;
    std::array<int16_t, ScapeTable::POSITIONS> m_x{};
    std::array<int16_t, ScapeTable::POSITIONS> m_y{};
    std::array<ParamLink, MAX_LINKS> m_links;
};
