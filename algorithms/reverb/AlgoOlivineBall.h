#pragma once
#include "device/AlgoSubPageSet.h"
#include "device/AlgoTableBall.h"
#include "device/LinkQuestion.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"

#include <cstdint>

// The editor of the Olivine 5.1/6.1 effect reverb: Main, Setup (with the speaker layout), Color
// (a Front and a Surr tab and the Link button), Decay and Gloss pages, bracketed front and surround
// meters and twelve fader pages of its own (page 0 the device's). Linking asks first; the link
// state, Surr. Hi Cut, Center Surr. and Surr. Restriction follow the processor's values from the
// moment the editor opens. UI thread only.
class AlgoOlivineBall : public AlgoTableBall {
public:
    static constexpr int COLOR_PAGE = 2;
    static constexpr int32_t LINK_BUTTON_ID = 1020;
    static constexpr const char* LINK_QUESTION =
        "If you choose to link, the settings\nfor the front channels will be\ncopied to the surround "
        "channels.\n\nDo you wish to link channels?";

    AlgoOlivineBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The Color page's tabs, titles and Link button from the current Link value.
    void RefreshLink();
    // Surr. Hi Cut (off while linked), Center Surr. (off with 5.1) and Surr. Restriction (off with 6.1).
    void RefreshFields();

    AlgoSubPageSet& ColorTabs() { return m_color; }
    ButtonBall& LinkButton() { return m_linkButton; }
    LinkQuestion& Question() { return m_question; }

private:
    AlgoSubPageSet m_color;
    ButtonBall m_linkButton;
    LinkQuestion m_question;
    ParamLink m_link;
    ParamLink m_format;
};
