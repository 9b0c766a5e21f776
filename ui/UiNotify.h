#pragma once
#include <cstdint>

// Notification codes passed by UiBall::Notify. Bit 31 set: the code travels up to the parents;
// clear: down to the children. Bit 30 is set on every downward code; bit 29 limits delivery to
// visible balls.
using UiNotify = uint32_t;

enum : UiNotify {
    NOTIFY_UP = 0x80000000,
    NOTIFY_DOWN = 0x40000000,
    NOTIFY_VISIBLE_ONLY = 0x20000000,

    NOTIFY_ACTIVATED = 0x8000000A,
    NOTIFY_RELEASED = 0x8000000B,
    NOTIFY_COLORS_CHANGED = 0x4000000C,
    NOTIFY_PAGE_ACTIVE = 0x6000000D,
    NOTIFY_EDIT_DONE = 0x8000000E,
    NOTIFY_SELECTION_CHANGED = 0x8000000F,
    NOTIFY_DEVICE_DATA = 0x60000010,
    NOTIFY_KEYPAD_CLOSED = 0x80000011,
    NOTIFY_PARAM_TOUCHED = 0x80000012,
    NOTIFY_PARAM_UNAVAILABLE = NOTIFY_PARAM_TOUCHED,   // the same code under the name other callers use
    NOTIFY_PARAM_CHANGED = 0x80000013,
    NOTIFY_SUBPAGE_CHANGED = 0x60000014,
    NOTIFY_TAB_COLOR = 0x80000015,
    NOTIFY_FILTER_CHANGED = 0x80000016,
};
