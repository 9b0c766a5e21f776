#pragma once
#include "device/widgets/ParamToggle.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"

#include <cstdint>

class Param;

// A button that switches a parameter between two values, captioned with the parameter's name,
// shown in its on colour while lit (ParamToggle's rule) and its off colour otherwise. It reads the
// value on show, on page activation and on every change of the parameter. UI thread only.
class ParamButton : public ButtonBall {
public:
    static constexpr int32_t DEFAULT_COLOR_INDEX = COLOR_FACE;
    // The face of a switch that is on where its page names no colour of its own.
    static constexpr UiColor LIT_COLOR = THEME_AMBER;

    ParamButton();
    ~ParamButton() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void OnShow(bool visible) override;

    // Creates the button (id 1, not owned) under the parent, binds it and takes the parameter's
    // minimum and maximum as its off and on values (0 and 1 when unbound).
    bool Create(Param* param, int32_t x, int32_t y, int32_t style, UiBall* parent);
    // The same after storing a colour word the variant uses (an LED button: its LED colour).
    bool CreateWithImage(UiColor word, Param* param, int32_t x, int32_t y, int32_t style, UiBall* parent);

    // Binds another parameter (null: none) with its range, as Create does; the caption stays.
    void Bind(Param* param);
    void SetOnValue(int32_t on);
    void SetOffOnValues(int32_t off, int32_t on);
    // Explicit colours; UiTheme::NO_COLOR: the default colour index.
    void SetColors(UiColor off, UiColor on);
    // The default face while off, LIT_COLOR while on.
    void SetLitLook();
    void SetDefaultColor(int32_t colorIndex);
    // Reads the value and shows the lit or unlit colour.
    void RefreshState();

    Param* GetParam() const { return m_toggle.GetParam(); }
    bool IsLit() const { return m_toggle.IsLit(); }
    int32_t GetOffValue() const { return m_toggle.GetOffValue(); }
    int32_t GetOnValue() const { return m_toggle.GetOnValue(); }

protected:
    // What CreateWithImage stores; a plain parameter button has no use for the word.
    virtual void StoreImageWord(UiColor word);

private:
    ParamToggle m_toggle;
    UiColor m_offColor;
    UiColor m_onColor;
    int32_t m_defaultColor = DEFAULT_COLOR_INDEX;
};
