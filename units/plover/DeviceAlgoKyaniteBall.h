#pragma once
#include "device/loudness/DipperGraphPanel.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticWarnIndicator.h"
#include "units/plover/DeviceAlgoCobaltBall.h"

#include <cstdint>

// The editor of a Plover processing engine (1 or 2) that runs the Kyanite loudness normaliser: the
// Cobalt editor's body with five pages ("Main", "Kyanite", "Adv", "B'fly" with the butterfly graph,
// "Limit"), the normaliser's gain panel in the meter column, and indicators for what the unit's
// remote control forces: the input content (Normalized Level follows it) and the profile. Opens on
// "B'fly". UI thread only.
class DeviceAlgoKyaniteBall : public DeviceAlgoCobaltBall {
public:
    static constexpr int MAIN = 0, KYANITE = 1, ADVANCED = 2, GRAPH = 3, LIMIT = 4;

    // What the remote control (SDI data 2090 on the SDI board, 2012 = 0; GPI state 2043) forces on
    // engine `engine`, and what the pages show for it with Input Content `inputContent`.
    struct RemoteState {
        bool loudness = false, inputContent = false, profile = false;
        bool normalizedLevelEnabled = true;
        const char* inputContentText = "";
        const char* profileText = "";
    };
    static RemoteState RemoteStateOf(int32_t board, int32_t sdi, int32_t gpi, int32_t inputContent, int32_t engine);

    explicit DeviceAlgoKyaniteBall(int32_t engine);
    ~DeviceAlgoKyaniteBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    DipperGraphPanel& GraphPanel() { return m_graph; }
    StaticWarnIndicator& InputContentIndicator() { return m_inputIndicator; }
    StaticWarnIndicator& ProfileIndicator() { return m_profileIndicator; }

protected:
    void UpdateRemoteState() override;

private:
    MeterSection m_kyaniteGain;
    DipperGraphPanel m_graph;
    StaticWarnIndicator m_inputIndicator;
    StaticWarnIndicator m_profileIndicator;
    ParamLink m_inputContentLink;
};
