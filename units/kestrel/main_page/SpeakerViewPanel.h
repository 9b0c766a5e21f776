#pragma once
#include "ui/widgets/PanelBall.h"
#include "units/kestrel/main_page/DoseView.h"
#include "units/kestrel/main_page/SpeakerView.h"

#include <cstdint>

class DeviceMainPage;

// The main page's upper right view: the speaker page and the dose page, one shown at a time; the
// page buttons switch between them and tell the main page. UI thread only.
class SpeakerViewPanel : public PanelBall {
public:
    SpeakerViewPanel() = default;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                UiBall* parent, DeviceMainPage* page);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    SpeakerView& Speakers() { return m_speakers; }
    DoseView& Dose() { return m_dose; }

private:
    DeviceMainPage* m_page = nullptr;   // the owner; outlives the panel
    SpeakerView m_speakers;
    DoseView m_dose;
};
