#pragma once
#include "platform/winapi.h"

#include <cstdint>

// The theme's words: colour roles (entries of the colour-scheme table), skin styles and text
// alignments. They are plain enumerators and flag words, so every widget call that takes an int32
// colour index, an int32 style or uint32 text flags takes them as they are.

// Entries of the colour-scheme table by what the widgets use them for. Entries 0..5 come from the
// scheme, 6..9 are derived: each derived entry is a shade or a contrast of one of the first five.
enum ColorRole : int32_t {
    COLOR_BACKGROUND = 0,         // the page background, tabs, slider tracks and handle grooves
    COLOR_ACCENT = 1,             // title bars, side columns, the highlighted place, accent buttons
    COLOR_PANEL = 2,              // the controller pages' panels, covers, dialogs and fader cells
    COLOR_FACE = 3,               // button and field faces
    COLOR_INSET = 4,              // device pages' panels, display-only fields, indicator and list wells
    COLOR_TEXT = 5,               // the text on every face
    COLOR_BACKGROUND_SHADE = 6,   // the background a little darker: empty places
    COLOR_ACCENT_TEXT = 7,        // text and marks that must stand out on the accent
    COLOR_SELECTED = 8,           // the face lit: a selected field, a handle being dragged
    COLOR_FACE_TEXT = 9,          // labels that must stand out on the face: field names
    COLOR_NONE = 999,             // no colour: nothing is drawn
};

// The twelve skin styles of the theme's skin table, by shape and use.
enum SkinStyle : int32_t {
    SKIN_LAMP = 0,     // the small dot: lamps, markers and lamp masks
    SKIN_FLAT = 1,     // a square face without shadow
    SKIN_ROUND = 2,    // a small round button: window and step buttons
    SKIN_SMALL = 3,    // a small square key: keypad keys, slider knobs, library tabs
    SKIN_NORMAL = 4,   // the normal square button
    SKIN_LARGE = 5,    // a large square button
    SKIN_HUGE = 6,     // the largest square button: dialog and slot buttons
    SKIN_TAB = 7,      // the page tab, wider than high
    SKIN_WIDE = 8,     // twice as wide as high: left and right halves of split buttons
    SKIN_BAR = 9,      // a long bar: the space key
    SKIN_BROAD = 10,   // a broad low button: engine buttons
    SKIN_TALL = 11,    // twice as high as wide: upper and lower halves of split buttons
};
constexpr int32_t SKIN_STYLE_COUNT = 12;

// Text alignments as the text drawing's flag words.
constexpr uint32_t TEXT_TOP_LEFT = DT_TOP | DT_LEFT;
constexpr uint32_t TEXT_TOP_CENTRED = DT_TOP | DT_CENTER;
constexpr uint32_t TEXT_LEFT_LINE = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr uint32_t TEXT_CENTRED_LINE = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr uint32_t TEXT_RIGHT_LINE = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr uint32_t TEXT_BOTTOM_LINE = DT_LEFT | DT_BOTTOM | DT_SINGLELINE;
constexpr uint32_t TEXT_BOTTOM_RIGHT_LINE = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
