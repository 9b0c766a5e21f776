#pragma once
#include "device/DeviceType.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "device/events/RecallEvent.h"
#include "shell/HelmBall.h"
#include "ui/ThemeWords.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// What the source files of HelmAutoPage and its nested pages share: the tab column's place and
// button styles, the root's event-list keys and small text helpers. Only those files include it.
namespace HelmAutoPageParts {

inline constexpr int32_t TAB_X = 4;
inline constexpr int32_t BUTTON_STYLE = SKIN_NORMAL;
inline constexpr int32_t SPLIT_WIDE_STYLE = SKIN_WIDE;
inline constexpr int32_t SLOT_COUNT = RecallEvent::SLOT_COUNT;

inline std::unique_ptr<EventRKey> ReadKey(HelmBall& root)
{
    return std::unique_ptr<EventRKey>(root.GetEventRKey());
}

inline std::unique_ptr<EventWKey> WriteKey(HelmBall& root)
{
    return std::unique_ptr<EventWKey>(root.GetEventWKey());
}

// A sub-page whose tab stands in the tab column left of it.
inline bool AddColumnPage(FlipPageBall& page, int32_t id, const char* line1, const char* line2, int32_t tabY,
                          const UiRect& rect, UiBall* parent)
{
    const bool ok = page.FlipPageBall::AddPage(id, line1, TAB_X, tabY, BUTTON_STYLE, COLOR_FACE, rect, parent);
    if (line2)
        page.Tab().SetTexts(line1, line2, nullptr);
    return ok;
}

inline std::string Text(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

inline bool IsUnitWithMeters(int32_t type)
{
    return type == DEVICE_HERON || type == DEVICE_OSPREY || type == DEVICE_PLOVER || type == DEVICE_KESTREL ||
           type == DEVICE_IBIS;
}

}  // namespace HelmAutoPageParts
