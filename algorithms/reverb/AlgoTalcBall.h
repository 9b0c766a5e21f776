#pragma once
#include "device/AlgoTableBall.h"
#include "device/LinkQuestion.h"
#include "device/params/ParamLink.h"

#include <cstdint>

// The editor of the Talc quad reverb: Main (three fields per reverb and the link buttons), Level
// and one page per reverb; on the Finch unit Main and the pages of reverbs 1 and 2 only. A reverb
// that follows another by the link mode loses its page tab and shows its fields disabled; a link
// that makes the processor copy settings asks first. The link state follows the processor's link
// mode from the moment the editor opens. Four fader pages of its own per reverb (page 0 the device's).
// UI thread only.
class AlgoTalcBall : public AlgoTableBall {
public:
    static constexpr int MAIN_PAGE = 0;
    static constexpr int LEVEL_PAGE = 1;
    static constexpr int FIRST_REVERB_PAGE = 2;
    static constexpr int FINCH_REVERBS = 2;   // reverb r's page is FIRST_REVERB_PAGE + r - 1
    static constexpr int32_t LINK_1_2_ID = 1006;
    static constexpr int32_t LINK_1_2_3_4_ID = 1007;
    static constexpr int32_t LINK_ALL_ID = 1008;
    static constexpr const char* ASK_1_TO_2 =
        "If you choose to link, the settings for\nchannel 1 will be copied to channel 2.\n\nDo you wish to link channels?";
    static constexpr const char* ASK_1_3_TO_2_4 =
        "If you choose to link, the settings for\nchannels 1 / 3 will be copied to channels 2 / 4.\n\nDo you wish to "
        "link channels?";
    static constexpr const char* ASK_3_TO_4 =
        "If you choose to link, the settings for\nchannel 3 will be copied to channel 4.\n\nDo you wish to link channels?";
    static constexpr const char* ASK_1_TO_ALL =
        "If you choose to link, the settings for\nchannel 1 will be copied to channels 2, 3 and 4.\n\nDo you wish to "
        "link channels?";

    AlgoTalcBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Tabs, latched link buttons and disabled fields from the current link mode.
    void ShowLinkState();
    // Whether reverb r (2..4) follows another under link mode `mode`.
    static bool Follows(int32_t mode, int r);

    LinkQuestion& Question() { return m_question; }

private:
    // A link button's press under the current mode: a question, a new mode, or nothing.
    void PressLink(int32_t buttonId);
    void SetLinkMode(int32_t mode);
    ParamAddress LinkAddress() const;

    LinkQuestion m_question;
    ParamLink m_link;
};
