#pragma once
#include "device/AlgoTableBall.h"
#include "device/LinkQuestion.h"
#include "device/meters/GainReductionRow.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"

#include <array>
#include <cstdint>

class ButtonBall;
class ParamField;

// The editor of the Nacre sibilance reducer (frame algorithm 24): the Main page with both channels'
// compressors, the Setup page with levels, phase, threshold mode, Link and M/S, input and output
// meters, the gain-reduction row and the side-chain switch. Link asks before it copies the left
// channel to the right and unlinks at once; while linked the right channel's compressor fields are
// disabled; the reduction captions follow Link and M/S. UI thread only.
class AlgoNacreBall : public AlgoTableBall {
public:
    enum Id : int32_t { TAB_MAIN = 1000, TAB_SETUP = 1001, LINK_BUTTON = 1002 };
    static constexpr const char* LINK_QUESTION =
        "If you choose to link the channels,\nthe settings for the left channel will be\ncopied to the right "
        "channels.\n\nDo you wish to link the channels?";

    AlgoNacreBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoNacreBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The reduction captions, the right channel's compressor fields and the Link button by Link and M/S.
    void UpdateLinkState();

    ParamField* Field(int32_t id) { return FindField(this, id); }
    ButtonBall* LinkButton();
    LinkQuestion& Question() { return m_question; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }
    GainReductionRow& Reduction() { return m_reduction; }
    ParamButton& SideChain() { return m_sideChain; }

private:
    MeterSection m_input;
    MeterSection m_output;
    GainReductionRow m_reduction;
    ParamButton m_sideChain;
    LinkQuestion m_question;
    std::array<ParamLink, 2> m_watched;   // Link, M/S
};
