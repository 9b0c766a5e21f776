#pragma once
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The Kestrel library's "?" page: which settings each preset type holds, what no preset holds and
// what the raised sample rate limits. UI thread only.
class DeviceHelpPage : public FlipPageBall {
public:
    static constexpr int TEXTS = 17;

    // The page in `page` under `parent`, its "?" tab at (tabX, tabY).
    bool Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& page, UiBall* parent);
    const StaticBall& GetText(int n) const { return m_texts[static_cast<size_t>(n)]; }

private:
    PanelBall m_panel;
    std::array<StaticBall, TEXTS> m_texts;
};
