#pragma once
#include "device/avocet/AvocetMeterColumn.h"
#include "device/avocet/AvocetTableEditorBall.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <cstdint>
#include <memory>

// The editor of the Spinel up-mix on one of the Osprey's two engines: the "Main", "Level",
// "Style", "Limit" and "Auto" pages and the meter column at the right. While the unit's remote
// control (GPI, or SDI metadata on the SDI board) has taken over the format conversion, the
// Format Conv. field gives way to an indicator ("Off (Rem)", or "Osprey" when the up-mix is
// forced); a forced up-mix puts "Remote" in place of Detect on the Auto page. The GPI state's
// format bypass of this engine takes Format Conv. off the faders. UI thread only.
class DeviceAlgoSpinelBall : public AvocetTableEditorBall {
public:
    static constexpr uint8_t GROUP = 1;
    static constexpr int MAIN = 0, LEVEL = 1, STYLE = 2, LIMIT = 3, AUTO = 4;
    // Offsets from the engine's block.
    enum : int32_t {
        BYPASS = 34, FADER = 35, CONTENT_STATUS = 38, THRESHOLD = 39, LINK = 40, PROFILE = 41, FORMAT_CONV = 42,
        GAIN_CENTER = 43, GAIN_SURROUND = 44, INPUT_SELECT = 45, DETECT = 46, DISSOLVE = 47, MUTE_SOLO_ROW = 48,
        LEFT_FRONT = 61, CENTER = 62, RIGHT_FRONT = 63, LEFT_SURROUND = 64, LFE = 65, RIGHT_SURROUND = 66,
        REFERENCE_LEVEL = 67, IN_GAIN = 78,
    };
    static constexpr int32_t SDI_CONTROL = 2080;   // the processing SDI metadata controls
    static constexpr int32_t SECONDARY_METERS = 41;   // a level's second value: its meter id + 41
    static constexpr UiColor REMOTE_COLOR = THEME_BLUE;
    // The Osprey's engine blocks and SDI control word.
    static const UnitWords OSPREY;

    // What the remote control has taken over on one engine.
    struct RemoteState {
        bool format = false;        // the format conversion
        bool loudnessOff = false;
        bool upmix = false;         // the up-mix is forced on
        bool operator==(const RemoteState&) const = default;
    };
    // The state for the I/O board (2012: 0 SDI), the SDI control word (2080, read on the SDI board
    // only), the GPI state (2043) and engine `engine` (0 or 1).
    static RemoteState RemoteStateOf(int32_t board, int32_t sdi, int32_t gpi, int32_t engine);
    // Whether the GPI state empties a fader on Format Conv. of engine `engine`: its format bypass
    // or its bypass of all processing.
    static bool FormatConvOffFader(int32_t gpi, int32_t engine);

    // Engine 0 or 1; another index is engine 0.
    explicit DeviceAlgoSpinelBall(int32_t engine);
    ~DeviceAlgoSpinelBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    // The state read through the device's system group.
    RemoteState GetRemoteProcessingState();
    // Shows page `k` (MAIN..AUTO) and brings it up to date; nothing for a page already shown.
    void ShowEditorPage(int k);

    int ShownPage() const { return m_shown; }
    const StaticWarnIndicator& FormatIndicator() const { return m_formatRemote; }
    // The Auto page's indicator: made on the page's first show on the SDI board; null before.
    const StaticWarnIndicator* DetectIndicator() const { return m_detectRemote.get(); }
    AvocetMeterColumn& MeterColumn() { return m_meters; }

private:
    void UpdateMainPage();
    void UpdateAutoPage();
    void UpdateMuteSoloMode();
    // The Auto page's indicator and the SDI word's link, on the SDI board; then its update.
    void OnAutoShown();
    bool IsFormatConv(const ParamAddress& address) const;

    AvocetMeterColumn m_meters;
    StaticWarnIndicator m_formatRemote;
    std::unique_ptr<StaticWarnIndicator> m_detectRemote;
    ParamLink m_rowLink;   // offset 48: the Level page's mute or solo row
    int m_shown = -1;
};
