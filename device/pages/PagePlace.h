#pragma once
#include "device/widgets/ParamField.h"
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"
#include "ui/UiTheme.h"

#include <cstdint>
#include <span>

class Param;
class UiBall;
struct PagePlace;

// What a place on a page becomes.
enum PlaceKind : uint8_t {
    PLACE_PANEL,           // PanelBall, with an optional title
    PLACE_TEXT,            // StaticBall text
    PLACE_FIELD,           // ParamField
    PLACE_FIELD_DISPLAY,   // ParamField, disabled and without drag handle: display only
    PLACE_TOGGLE,          // ParamButton switching between two values
    PLACE_LED,             // ParamLEDButton
    PLACE_PICTURE,         // ParamPixButtonBall
    PLACE_CUSTOM,          // made by the place's own function
    PLACE_BUTTON,          // ButtonBall sending NOTIFY_ACTIVATED with its id; caption lines split at '\n'
    PLACE_LAMP,            // ParamWarnIndicator, display only: a field with a lamp its page colours
};

// How a button place reads its two values.
enum PlaceValues : uint8_t {
    VALUES_RANGE,    // the parameter's minimum and maximum; lit above the middle
    VALUES_SINGLE,   // lit exactly at the on value; a lit button ignores presses
    VALUES_TWO,      // lit exactly at the on value, else sends the on value; lit sends the off value
};

// Where a place sits in its page. Buttons and pictures take their size from their skin or image
// and leave width and height 0; a button's (x, y) is its face's top-left corner.
struct PlaceRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Makes the widget of a custom place as a child of `page` and returns it, or null when it cannot;
// the builder makes it owned by the page. `param` is the place's parameter, null when it names none.
using PlaceMaker = UiBall* (*)(const PagePlace& place, UiBall* page, Param* param);

constexpr int32_t PLACE_NO_PARAM = -1;
constexpr uint8_t PLACE_PAGE_GROUP = 255;   // type and group of a place in the page's own group
constexpr int32_t PLACE_NO_IMAGE = -1;

// One place on a page: one constant row of a page table, written with the builders below, e.g.
//     Toggle({170, 72}, P_BYPASS).Skin(SKIN_WIDE).Values(0, 1)
struct PagePlace {
    PlaceKind kind = PLACE_PANEL;
    PlaceRect rect{};
    const char* text = nullptr;   // a panel's title, a text, a button's caption (null: the parameter's name)
    int32_t param = PLACE_NO_PARAM;
    uint8_t type = PLACE_PAGE_GROUP;
    uint8_t group = PLACE_PAGE_GROUP;
    int32_t color = COLOR_NONE;
    int32_t skin = SKIN_NORMAL;
    uint32_t align = TEXT_TOP_LEFT;
    UiTheme::FontId font = UiTheme::FONT_BUTTON;
    uint32_t borders = 0;         // a panel's PanelBall::BORDER_* flags
    UiColor led = 0;              // an LED button's lamp colour; a switch's lit face (0: the theme's)
    PlaceValues values = VALUES_RANGE;
    int32_t off = 0;
    int32_t on = 0;
    int32_t image = PLACE_NO_IMAGE;
    int32_t id = 1;               // the widget's id
    PlaceMaker make = nullptr;

    // A parameter of another group of the device (or of another preset type).
    constexpr PagePlace Group(uint8_t presetType, uint8_t paramGroup) const
    {
        PagePlace p = *this;
        p.type = presetType;
        p.group = paramGroup;
        return p;
    }
    constexpr PagePlace Color(int32_t role) const
    {
        PagePlace p = *this;
        p.color = role;
        return p;
    }
    constexpr PagePlace Skin(int32_t style) const
    {
        PagePlace p = *this;
        p.skin = style;
        return p;
    }
    constexpr PagePlace Align(uint32_t flags) const
    {
        PagePlace p = *this;
        p.align = flags;
        return p;
    }
    constexpr PagePlace Font(UiTheme::FontId fontId) const
    {
        PagePlace p = *this;
        p.font = fontId;
        return p;
    }
    constexpr PagePlace Borders(uint32_t flags) const
    {
        PagePlace p = *this;
        p.borders = flags;
        return p;
    }
    constexpr PagePlace Caption(const char* caption) const
    {
        PagePlace p = *this;
        p.text = caption;
        return p;
    }
    // A switch drawn in `face` while lit.
    constexpr PagePlace Lit(UiColor face) const
    {
        PagePlace p = *this;
        p.led = face;
        return p;
    }
    constexpr PagePlace Values(int32_t offValue, int32_t onValue) const
    {
        PagePlace p = *this;
        p.values = VALUES_TWO;
        p.off = offValue;
        p.on = onValue;
        return p;
    }
    constexpr PagePlace On(int32_t onValue) const
    {
        PagePlace p = *this;
        p.values = VALUES_SINGLE;
        p.on = onValue;
        return p;
    }
    constexpr PagePlace Parameter(int32_t paramId) const
    {
        PagePlace p = *this;
        p.param = paramId;
        return p;
    }
    constexpr PagePlace Id(int32_t widgetId) const
    {
        PagePlace p = *this;
        p.id = widgetId;
        return p;
    }
};

// A panel in the device pages' panel colour; the title, when given, sits at (10, 5) in it.
constexpr PagePlace Panel(PlaceRect rect, const char* title = nullptr)
{
    PagePlace p;
    p.kind = PLACE_PANEL;
    p.rect = rect;
    p.text = title;
    p.color = COLOR_INSET;
    return p;
}

constexpr PagePlace Text(PlaceRect rect, const char* text)
{
    PagePlace p;
    p.kind = PLACE_TEXT;
    p.rect = rect;
    p.text = text;
    p.color = COLOR_TEXT;
    return p;
}

// A value field at (x, y), `width` wide; its height is the field's own.
constexpr PagePlace Field(PlaceRect rect, int32_t param)
{
    PagePlace p;
    p.kind = PLACE_FIELD;
    p.rect = rect;
    if (p.rect.height == 0)
        p.rect.height = ParamField::HEIGHT;
    p.param = param;
    return p;
}

constexpr PagePlace Display(PlaceRect rect, int32_t param)
{
    PagePlace p = Field(rect, param);
    p.kind = PLACE_FIELD_DISPLAY;
    return p;
}

constexpr PagePlace Toggle(PlaceRect rect, int32_t param)
{
    PagePlace p;
    p.kind = PLACE_TOGGLE;
    p.rect = rect;
    p.param = param;
    p.color = COLOR_FACE;
    return p;
}

constexpr PagePlace Led(PlaceRect rect, int32_t param, UiColor lamp)
{
    PagePlace p = Toggle(rect, param);
    p.kind = PLACE_LED;
    p.led = lamp;
    return p;
}

// A picture button showing image `image` (by default an entry of the theme's image list).
constexpr PagePlace Picture(PlaceRect rect, int32_t param, int32_t image)
{
    PagePlace p;
    p.kind = PLACE_PICTURE;
    p.rect = rect;
    p.param = param;
    p.image = image;
    return p;
}

// A command button of skin `style`: the page answers its NOTIFY_ACTIVATED by the place's id.
constexpr PagePlace Button(PlaceRect rect, int32_t widgetId, const char* caption, int32_t style = SKIN_NORMAL)
{
    PagePlace p;
    p.kind = PLACE_BUTTON;
    p.rect = rect;
    p.text = caption;
    p.id = widgetId;
    p.skin = style;
    p.color = COLOR_FACE;
    return p;
}

// A display-only field whose lamp colour its page sets.
constexpr PagePlace Lamp(PlaceRect rect, int32_t param)
{
    PagePlace p = Field(rect, param);
    p.kind = PLACE_LAMP;
    return p;
}

constexpr PagePlace Custom(PlaceRect rect, PlaceMaker make)
{
    PagePlace p;
    p.kind = PLACE_CUSTOM;
    p.rect = rect;
    p.make = make;
    return p;
}

// The first fault of a page table, so that a bad table fails a static_assert.
enum PagePlaceFault : uint8_t {
    PLACE_FAULT_NONE,
    PLACE_FAULT_SIZE,           // a sized place without positive size, a field not of the field's height,
                                // or a button or picture given a size of its own
    PLACE_FAULT_NO_PARAM,       // a field, button or picture without a parameter
    PLACE_FAULT_STRAY_PARAM,    // a panel, text or command button naming a parameter it would ignore
    PLACE_FAULT_HALF_GROUP,     // one of type and group given without the other
    PLACE_FAULT_COLOR,          // a colour outside the scheme, or a colour on a field
    PLACE_FAULT_SKIN,           // a skin style outside the skin table
    PLACE_FAULT_FONT,           // a font outside the theme's fonts
    PLACE_FAULT_NO_LAMP,        // an LED button without lamp colour
    PLACE_FAULT_NO_IMAGE,       // a picture without image
    PLACE_FAULT_STRAY_VALUES,   // on and off values on a place that is not a button or picture
    PLACE_FAULT_NO_MAKER,       // a custom place without its function
    PLACE_FAULT_WIDGET_ID,      // a widget id below 1, or one with a role of its own (below)
};

// A widget finds its device ball and its editor by walking up to the first ball with one of these
// ids, itself included, so no place may carry them.
constexpr int32_t PLACE_DEVICE_BALL_ID = 12;
constexpr int32_t PLACE_EDITOR_BALL_ID = 13;
// A page that opens a message box tells its answers by the answer buttons' ids ("OK", "Cancel",
// "Yes", "No"), so only a command button that answers as they do may carry one.
constexpr int32_t PLACE_FIRST_ANSWER_ID = 50;
constexpr int32_t PLACE_LAST_ANSWER_ID = 53;

constexpr PagePlaceFault FindPlaceFault(const PagePlace& p)
{
    const bool sized = p.kind == PLACE_PANEL || p.kind == PLACE_TEXT || p.kind == PLACE_FIELD
        || p.kind == PLACE_FIELD_DISPLAY || p.kind == PLACE_LAMP || p.kind == PLACE_CUSTOM;
    const bool field = p.kind == PLACE_FIELD || p.kind == PLACE_FIELD_DISPLAY || p.kind == PLACE_LAMP;
    const bool button = p.kind == PLACE_TOGGLE || p.kind == PLACE_LED || p.kind == PLACE_PICTURE;
    const bool command = p.kind == PLACE_BUTTON;
    if (sized ? (p.rect.width <= 0 || p.rect.height <= 0) : (p.rect.width != 0 || p.rect.height != 0))
        return PLACE_FAULT_SIZE;
    if (field && p.rect.height != ParamField::HEIGHT)
        return PLACE_FAULT_SIZE;
    if ((field || button) && p.param < 0)
        return PLACE_FAULT_NO_PARAM;
    if ((p.kind == PLACE_PANEL || p.kind == PLACE_TEXT || command) && p.param != PLACE_NO_PARAM)
        return PLACE_FAULT_STRAY_PARAM;
    if ((p.type == PLACE_PAGE_GROUP) != (p.group == PLACE_PAGE_GROUP))
        return PLACE_FAULT_HALF_GROUP;
    if (p.color != COLOR_NONE && (p.color < COLOR_BACKGROUND || p.color > COLOR_FACE_TEXT))
        return PLACE_FAULT_COLOR;
    if (field && p.color != COLOR_NONE)
        return PLACE_FAULT_COLOR;
    if (p.skin < 0 || p.skin >= SKIN_STYLE_COUNT)
        return PLACE_FAULT_SKIN;
    if (p.font < 0 || p.font >= UiTheme::FONT_COUNT)
        return PLACE_FAULT_FONT;
    if (p.kind == PLACE_LED && p.led == 0)
        return PLACE_FAULT_NO_LAMP;
    if (p.kind == PLACE_PICTURE && p.image < 0)
        return PLACE_FAULT_NO_IMAGE;
    if (!button && p.values != VALUES_RANGE)
        return PLACE_FAULT_STRAY_VALUES;
    if (p.kind == PLACE_CUSTOM && !p.make)
        return PLACE_FAULT_NO_MAKER;
    if (p.id < 1 || p.id == PLACE_DEVICE_BALL_ID || p.id == PLACE_EDITOR_BALL_ID
        || (!command && p.id >= PLACE_FIRST_ANSWER_ID && p.id <= PLACE_LAST_ANSWER_ID))
        return PLACE_FAULT_WIDGET_ID;
    return PLACE_FAULT_NONE;
}

constexpr PagePlaceFault FindPagePlaceFault(std::span<const PagePlace> places)
{
    for (const PagePlace& place : places)
        if (const PagePlaceFault fault = FindPlaceFault(place); fault != PLACE_FAULT_NONE)
            return fault;
    return PLACE_FAULT_NONE;
}

// static_assert(CheckPagePlaces(kMain)) rejects a bad table at build time.
consteval bool CheckPagePlaces(std::span<const PagePlace> places)
{
    return FindPagePlaceFault(places) == PLACE_FAULT_NONE;
}

// A panel of a page and the places in it, relative to the panel. A negative x of the panel counts
// from the page's right edge, a width or height of 0 reaches the page's right or bottom edge; a
// negative x or y of a place counts from the panel's right or bottom edge.
struct PagePanel {
    PlaceRect rect;
    const char* title = nullptr;   // at (10, 5) in the panel's title font; null: none
    std::span<const PagePlace> places;
};
