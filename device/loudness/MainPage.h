#pragma once
#include "device/loudness/GaugeIdMap.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

namespace GaugeBase {

// The "Main" page of a loudness-meter editor: the engine's preset name, the caption "Algorithm"
// and the algorithm's display name. The widgets below the name are the concrete page's to place.
class MainPage : public FlipPageBall {
public:
    static constexpr int FIELDS = 10;

    MainPage();
    ~MainPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    // The boxes of the meters with descriptor selections: "Descriptors" (descriptors 1 and 2, the
    // sliding and maximum integration times) and "Loudness" (standard, reference, unit), their
    // fields by the editor's role map, `margin` in from the page's left; the last Loudness field
    // shows `lastRole` (the unit, or the meter's input format). After CreatePage.
    bool CreateDescriptorBoxes(int32_t width, int32_t margin = 10, int lastRole = ROLE_UNIT);

    EditTextBall& NameBox() { return m_name; }
    StaticBall& AlgorithmCaption() { return m_algorithmCaption; }
    StaticBall& AlgorithmName() { return m_algorithmName; }

protected:
    EditTextBall m_name;
    StaticBall m_algorithmCaption;
    StaticBall m_algorithmName;
    // For the concrete pages.
    PanelBall m_panels[2];
    StaticBall m_captions[2];
    ParamField m_fields[FIELDS];
    ParamLink m_link;
};

}  // namespace GaugeBase
