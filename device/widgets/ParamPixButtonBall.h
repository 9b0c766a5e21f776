#pragma once
#include "device/widgets/ParamToggle.h"
#include "ui/UiColor.h"
#include "ui/widgets/PixButtonBall.h"

#include <cstdint>

class Param;

// A picture button bound to a parameter: latched and tinted with its on tint while lit
// (ParamToggle's rule), else its off tint; a press sends the other value. While disabled it shows
// the off tint and ignores presses. UI thread only.
class ParamPixButtonBall : public PixButtonBall {
public:
    ParamPixButtonBall();
    ~ParamPixButtonBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void OnShow(bool visible) override;
    void OnEnable(bool enabled) override;

    // Creates the picture button (id 1, not owned), then SetParam.
    bool Create(Param* param, int32_t x, int32_t y, ImageBuffer* image, int32_t colorIndex, UiBall* parent);
    // Binds and takes the parameter's minimum and maximum as the two values (0 and 1 unbound).
    void SetParam(Param* param);
    void SetOnValue(int32_t on);
    void SetOffOnValues(int32_t off, int32_t on);
    // Tints for the off and the on state; UiTheme::NO_COLOR: the colour index.
    void SetImages(UiColor off, UiColor on);
    void RefreshState();

    Param* GetParam() const { return m_toggle.GetParam(); }
    bool IsLit() const { return m_toggle.IsLit(); }

private:
    bool IsDisabled() const { return !IsEnabled() || IsInactive(); }

    ParamToggle m_toggle;
    UiColor m_offImage;
    UiColor m_onImage;
};
