/*
 * Paints the plan of a room: dots for the source positions, a glow and a number for each source
 * that has a place, and the listener. Create works out the offsets of the positions once and binds
 * links to the parameters that matter; Notify turns their changes into a repaint. Draw reads the
 * current values each time, asks the group for the map in force, and places dots, glows and
 * numbers by scaling the stored offsets from Centre.
 */
#include "algorithms/reverb/ScapeViewBall.h"

#include "algorithms/reverb/ParamGroupScape.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <numbers>

namespace {

constexpr int32_t EDGE_MARGIN = 10;
constexpr int32_t NUMBER_HALF_W = 4, NUMBER_HALF_H = 5;
constexpr int32_t LISTENER_STEP = 20;

}  // namespace

ScapeViewBall::ScapeViewBall(int32_t first, int32_t last, bool listenerPerPosition)
    : m_first(first), m_last(last), m_listenerPerPosition(listenerPerPosition)
{
}

ScapeViewBall::~ScapeViewBall() = default;

ParamGroupScape* ScapeViewBall::Group()
{
    AlgoBall* editor = FindAlgoBall(GetParent());
    return editor ? dynamic_cast<ParamGroupScape*>(editor->OwnGroup()) : nullptr;
}

bool ScapeViewBall::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = UiBall::Create(BALL_ID, x, y, width, height, 0, true, parent);
    // A view that is not square gives an ellipse: 300 by 220 has radii 140 and 100.
    const int32_t rx = width / 2 - EDGE_MARGIN, ry = height / 2 - EDGE_MARGIN;
    for (int32_t p = 0; p < ScapeTable::POSITIONS; ++p) {
        m_x[static_cast<size_t>(p)] = m_y[static_cast<size_t>(p)] = 0;
        // A position that Draws turns down keeps a zero offset, which is the listener's own spot.
        if (!Draws(p))
            continue;
        // The table has 0 straight ahead, while screen y grows downward; taking off 90 sends 0 to
        // the top and 90 to the right.
        const double a = (ScapeTable::Angle(p) - 90) * std::numbers::pi / 180;
        m_x[static_cast<size_t>(p)] = static_cast<int16_t>(std::cos(a) * rx);
        m_y[static_cast<size_t>(p)] = static_cast<int16_t>(std::sin(a) * ry);
    }
    ParamGroupScape* group = Group();
    if (!group)
        return false;
    const ScapeIds& ids = group->Ids();
    size_t n = 0;
    const auto bind = [&](int32_t id) {
        // A negative id stands for a parameter the reverb does not have, such as outputMode's -1.
        // Ids beyond the size of m_links stay unbound and cause no repaint.
        if (id < 0 || n >= m_links.size())
            return;
        m_links[n].SetOwner(this);
        m_links[n++].Bind(group->GetParam(id));
    };
    // The ids that decide the map get their links before the sources do.
    bind(ids.location);
    bind(ids.listening);
    bind(ids.outputMode);
    for (const int32_t id : ids.positions)
        bind(id);
    return ok;
}

ScapeViewBall::Point ScapeViewBall::Centre() const
{
    return {Width() / 2, Height() / 2 + LISTENER_DROP};
}

ScapeViewBall::Point ScapeViewBall::Offset(int32_t p) const
{
    if (p < 0 || p >= ScapeTable::POSITIONS)
        return {0, 0};
    return {m_x[static_cast<size_t>(p)], m_y[static_cast<size_t>(p)]};
}

ScapeViewBall::Point ScapeViewBall::Along(int32_t p, int32_t num, int32_t den) const
{
    const Point c = Centre(), o = Offset(p);
    // Multiplies before dividing, since 3 / 4 alone would be 0; an offset of 140 gives 140 * 3 / 4
    // = 105.
    return {c.x + o.x * num / den, c.y + o.y * num / den};
}

ScapeViewBall::Point ScapeViewBall::DotCorner(int32_t p) const
{
    // Classes 0, 1 and 2 sit at 2/4, 3/4 and 4/4 of the offset, so the far dot of a two-distance
    // angle stops at 3/4.
    const Point at = Along(p, ScapeTable::DistanceClass(p) + 2, 4);
    return {at.x - DOT_HALF, at.y - DOT_HALF};
}

ScapeViewBall::Point ScapeViewBall::GlowCorner(int32_t p, int32_t w, int32_t h) const
{
    const Point at = Along(p, ScapeTable::DistanceClass(p) + 2, 4);
    return {at.x - w / 2, at.y - h / 2};
}

ScapeViewBall::Point ScapeViewBall::NumberCentre(int32_t p) const
{
    // 5/8, 7/8 or 9/8 of the offset, an eighth further out than the dot.
    return Along(p, 2 * ScapeTable::DistanceClass(p) + 5, 8);
}

ScapeViewBall::Point ScapeViewBall::ListenerCorner(int32_t k, int32_t count, int32_t w, int32_t h) const
{
    const Point c = Centre();
    if (!m_listenerPerPosition)
        return {c.x - w / 2, c.y - h / 2};
    // Spreads the column evenly about the centre: three listeners have their middles at -20, 0 and
    // +20, and one alone sits at 0.
    return {c.x - w / 2, c.y - LISTENER_STEP / 2 * count - h / 2 + LISTENER_STEP / 2 + LISTENER_STEP * k};
}

int32_t ScapeViewBall::SourceCount()
{
    ParamGroupScape* group = Group();
    return group ? static_cast<int32_t>(group->Ids().positions.size()) : 0;
}

int32_t ScapeViewBall::SourcePlace(int32_t source)
{
    ParamGroupScape* group = Group();
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!group || !device || source < 0 || source >= SourceCount())
        return ScapeTable::NO_POSITION;
    const int32_t id = group->Ids().positions[static_cast<size_t>(source)];
    // The place shown can differ from the parameter's value; the parameter itself is left alone.
    return ScapeTable::FindNearestScapePosition(device->GetParamValue(group->GetPresetType(), group->GetGroup(), id),
                                                group->CurrentMap(device));
}

bool ScapeViewBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (theme)
        UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_INSET), 255);
    // Goes between the background and the plan, so the dots and numbers stay on top.
    const bool drawn = UiBall::Draw(x, y, canvas);
    ParamGroupScape* group = Group();
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!theme || !group || !device)
        return drawn;
    const ScapeTable::Map* map = group->CurrentMap(device);
    const ImageBuffer& dot = theme->GetSkin(SKIN_LAMP).face;
    for (int32_t p = m_first; p <= m_last; ++p) {
        const Point at = DotCorner(p);
        // Without a map the dots are all dim.
        UiBlitImage(dot, x, y, canvas, at.x, at.y, map && ScapeTable::Has(*map, p) ? LIT : DIM);
    }
    ImageBuffer& glow = theme->GetImage(UiTheme::IMAGE_TINT_GLOW);
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_10);
    for (int32_t s = 0; s < SourceCount(); ++s) {
        const int32_t g = SourcePlace(s);
        // A skipped source does not shift the numbers of the others, which come from s.
        if (g == ScapeTable::NO_POSITION)
            continue;
        const Point at = GlowCorner(g, glow.Width(), glow.Height());
        KitDrawTinted(glow, GLOW_TINT, x, y, canvas, at.x, at.y, LIT);
        const Point m = NumberCentre(g);
        const UiRect box(m.x - NUMBER_HALF_W, m.y - NUMBER_HALF_H, m.x + NUMBER_HALF_W, m.y + NUMBER_HALF_H);
        // Hides what lies under the number; when two sources share a place, the later one's number
        // covers the earlier.
        UiFillRect(x, y, canvas, &box, theme->Color(COLOR_INSET), 255);
        char number[12];
        std::snprintf(number, sizeof number, "%d", s + 1);
        UiDrawText(x, y, canvas, number, box, TEXT_CENTRED_LINE, theme->Color(COLOR_TEXT), font, 255);
    }
    const ImageBuffer& listener = theme->GetImage(UiTheme::IMAGE_ARROW_V_FIRST);
    const ScapeTable::Room* room = ScapeTable::GetScapeRoom(
        device->GetParamValue(group->GetPresetType(), group->GetGroup(), group->Ids().location));
    // An unknown room still gets one listener.
    const int32_t count = m_listenerPerPosition && room ? room->listeningPositions : 1;
    const int32_t current = device->GetParamValue(group->GetPresetType(), group->GetGroup(), group->Ids().listening);
    for (int32_t k = 0; k < count; ++k) {
        const Point at = ListenerCorner(k, count, listener.Width(), listener.Height());
        // Clamped the same way as SelectMap does it, so the lit listener matches the map: with
        // three, a value of 5 lights the last.
        const bool lit = !m_listenerPerPosition || k == std::min(std::max(current, 0), count - 1);
        UiBlitImage(listener, x, y, canvas, at.x, at.y, lit ? LIT : OTHER_LISTENER);
    }
    return drawn;
}

bool ScapeViewBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}
