/*
 * Walks a widget tree depth first and gives the parameter buttons in it the captions and lit
 * colour listed for their parameter's id.
 */
#include "device/pages/ParamButtonLook.h"

#include "device/params/Param.h"
#include "device/widgets/ParamButton.h"
#include "ui/UiTheme.h"

void ParamButtonLook::Apply(UiBall* within, std::span<const ParamButtonLook> looks)
{
    for (size_t i = 0; within && i < within->GetChildCount(); ++i) {
        UiBall* child = within->GetChild(i);
        auto* button = dynamic_cast<ParamButton*>(child);
        const Param* param = button ? button->GetParam() : nullptr;
        // The loop runs on after a match: with two looks for one parameter, the later wins where
        // both set something.
        for (const ParamButtonLook& look : looks) {
            if (!param || param->GetId() != look.param)
                continue;
            if (look.line1)
                button->SetTexts(look.line1, look.line2, nullptr);
            if (look.lit != 0)
                button->SetColors(UiTheme::NO_COLOR, look.lit);
        }
        Apply(child, looks);
    }
}
