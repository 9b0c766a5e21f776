#pragma once
#include "device/widgets/ParamPixButtonBall.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/KestrelViewLinks.h"
#include "units/kestrel/main_page/SpeakerLayout.h"
#include "units/kestrel/main_page/SweetSpotView.h"

#include <array>
#include <cstdint>

// The speaker page of the main page's upper right view: the room drawing of the selected set's
// format with one button per speaker (each toggles its channel), the listener, the two headphone
// buttons, the sweet spots, and one readout (sound level or dose) at the bottom right. With the
// headphones selected the first set's layout is shown with its speakers disabled. UI thread only.
class SpeakerView : public PanelBall {
public:
    static constexpr int32_t PAGE_BUTTON_ID = 1001;
    static constexpr int32_t ROOMS = 4;
    static constexpr uint8_t DOSE_METERS = 4;
    static constexpr uint8_t SOUND_LEVEL_METER = 3, DOSE_METER = 5;

    SpeakerView();

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    void UpdateSpeakers();
    // True when the state changed.
    bool UpdateCalState();
    void UpdateReadoutVisibility();
    void RefreshReadout();
    void UpdateDoseText();
    void UpdateSplText();
    void OnMeterTick();

    // The set is calibrated for the sound level and dose: the headphones always; a set when it is
    // "Ready" and the selected sweet spot is in use with it.
    static bool IsCalibratedForReadouts(UiBall* view);
    static UiColor OffTint();
    static UiColor OnTint();

    const ParamPixButtonBall& Speaker(int b) const { return m_speakers[static_cast<size_t>(b)]; }
    const ParamPixButtonBall& Headphone(int n) const { return m_headphones[static_cast<size_t>(n)]; }
    const StaticBall& Room(int n) const { return m_rooms[static_cast<size_t>(n)]; }
    const StaticBall& Listener() const { return m_listener; }
    SweetSpotView& SweetSpots() { return m_spots; }
    const StaticBall& SplCaption() const { return m_splCaption; }
    const StaticBall& SplValue() const { return m_splValue; }
    const StaticBall& DoseCaption() const { return m_doseCaption; }
    const StaticBall& DoseValue() const { return m_doseValue; }
    const StaticBall& NotCal() const { return m_notCal; }
    int32_t CalState() const { return m_calState; }
    ButtonBall& PageButton() { return m_pageButton; }

private:

    KestrelViewLinks m_links;
    std::array<ImageBuffer, ROOMS> m_roomImages;
    std::array<StaticBall, ROOMS> m_rooms;
    std::array<ImageBuffer, kestrel::SPEAKER_BUTTONS> m_speakerImages;
    std::array<ParamPixButtonBall, kestrel::SPEAKER_BUTTONS> m_speakers;
    ImageBuffer m_listenerImage;
    StaticBall m_listener;
    std::array<ImageBuffer, 2> m_headphoneImages;
    std::array<ParamPixButtonBall, 2> m_headphones;
    SweetSpotView m_spots;
    StaticBall m_splCaption;
    StaticBall m_splValue;
    StaticBall m_doseCaption;
    StaticBall m_doseValue;
    StaticBall m_notCal;
    ButtonBall m_pageButton;
    int32_t m_readout = 0;
    int32_t m_calState = -1;
    int32_t m_lastDose = -1;
    int32_t m_lastSoundLevel = -1;
};
