/*
 * Switches a page between its mute and solo rows. FlipRow only asks the unit for the new value;
 * the switches and the button's text change when ShowRow is next called.
 */
#include "device/avocet/AvocetUpmixPlaces.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "ui/widgets/ButtonBall.h"

void AvocetUpmixPlaces::ShowRow(UiBall* page, int32_t value, OtherRow other)
{
    // With value 2, OTHER_SHOWS_SOLO shows the solos and OTHER_HIDES_BOTH shows neither row.
    const bool solos = other == OTHER_SHOWS_SOLO ? value != 0 : value == 1;
    for (int32_t c = 0; c < 6; ++c) {
        if (UiBall* mute = FindPlace(page, MUTE_IDS + c))
            mute->SetVisible(value == 0);
        if (UiBall* solo = FindPlace(page, SOLO_IDS + c))
            solo->SetVisible(solos);
    }
    if (auto* select = dynamic_cast<ButtonBall*>(FindPlace(page, SELECT_ID)))
        select->SetTexts("Select", value == 0 ? "Solo" : "Mute", nullptr);
}

void AvocetUpmixPlaces::FlipRow(AlgoBall& editor, int32_t rowId, int32_t value)
{
    if (DeviceBaseBall* device = editor.GetDevice())
        device->ChangeParamValue(editor.m_PresetType, editor.m_ParamGroup, rowId, value == 0 ? 1 : 0);
}
