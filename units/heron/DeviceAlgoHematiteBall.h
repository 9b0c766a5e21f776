#pragma once
#include "device/AlgoSubPageSet.h"
#include "device/avocet/AvocetMeterColumn.h"
#include "device/avocet/AvocetRemoteOverrides.h"
#include "device/avocet/AvocetTableEditorBall.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <cstdint>
#include <span>

// The editor of a Heron engine (1 or 2) that runs the Hematite loudness correction: the pages
// "Main", "Format" (sub-pages "Setup" and "Osprey"), "Style", "Weight", "ALC" and "Limit", the meter
// column with the ALC gain row under the last three, and four fader pages. What the unit's GPI or
// SDI control forces gives way to indicators: Format Conv. and Loudn. Correct on Main, Detect under
// the up-mix; faders on those two are emptied by the GPI bypass states, and weights follow Target
// to the set it uses. UI thread only.
class DeviceAlgoHematiteBall : public AvocetTableEditorBall {
public:
    static constexpr int MAIN = 0, FORMAT = 1, STYLE = 2, WEIGHT = 3, ALC = 4, LIMIT = 5;
    static constexpr int SETUP = 0, OSPREY = 1;   // the Format page's sub-pages
    static constexpr UiColor MARK_COLOR = THEME_BLUE;
    static constexpr int32_t STEREO_INPUT_METER = 26;

    // Fader pages 1..4, offsets (-1: none).
    static const std::span<const FaderRow> kFaderPages;

    explicit DeviceAlgoHematiteBall(int32_t engine);
    ~DeviceAlgoHematiteBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    // The fader rule on its own: whether `offset` moves (a weight, to Target's set) or leaves the
    // faders (-1) for the GPI state `gpi` on `engine`; true when it changed.
    static bool ValidateOffset(int32_t& offset, int32_t gpi, int32_t engine, int32_t target);
    // Whether a fader on `offset` is taken again when Target changes.
    static bool FollowsTarget(int32_t offset);

    AvocetRemoteOverrides GetRemoteControlFlags();
    void ShowHematitePage(int k);
    int ShownPage() const { return m_shown; }
    AlgoSubPageSet& FormatPages() { return m_format; }
    StaticWarnIndicator& FormatIndicator() { return m_formatOff; }
    StaticWarnIndicator& LoudnessIndicator() { return m_loudnessOff; }
    StaticWarnIndicator& DetectIndicator() { return m_detectRemote; }
    AvocetMeterColumn& Meters() { return m_meters; }

private:
    // What each page shows by the values it follows; cheap, so every change refreshes them all.
    void Refresh();
    // A page comes into view: Main and Setup start to follow the SDI data on its board.
    void OnShown();

    AlgoSubPageSet m_format;
    PanelBall m_formatTabs;
    StaticWarnIndicator m_formatOff, m_loudnessOff, m_detectRemote;
    StaticBall m_stereoLabel;
    MeterStrip m_stereoLamp;
    AvocetMeterColumn m_meters;
    ParamLink m_targetLink;
    ParamLink m_rowLink;
    bool m_detectArmed = false;   // the Setup sub-page was shown on a unit with the SDI board
    int m_shown = -1;
};
