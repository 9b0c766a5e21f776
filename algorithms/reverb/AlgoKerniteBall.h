#pragma once
#include "device/AlgoTableBall.h"
#include "device/params/ParamLink.h"

#include <cstdint>

// The editor of the Kernite room reverb: Main, Setup (the room plan), Color and Gloss pages, stereo
// meters and six fader pages, page 0 the engine's stored assignment. A muted early or reverb level
// has its field disabled and is put on no fader. On the Finch unit the Main page shows Dry Pan in
// place of the mute buttons, the Setup page has no levels, and a Clock Mode other than 0 disables
// Source 2. UI thread only.
class AlgoKerniteBall : public AlgoTableBall {
public:
    static constexpr int32_t STORED_FADER_FIRST = 34;   // of the engine's general group (group 0)

    AlgoKerniteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Page 0: the engine's stored assignment (none when the group lacks the stored id); pages 1..5
    // the editor's own. A muted level's address is none. Always true.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // The level fields' and Source 2's availability from the mutes and the clock mode.
    void Refresh();

private:
    ParamLink m_reverbMute;
    ParamLink m_earlyMute;
    ParamLink m_clockMode;   // the Finch unit's system I/O "Clock Mode"
};
