#pragma once
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeEngineBlock.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/GaugeTruePeakSections.h"
#include "device/loudness/SetupPage.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>
#include <string>

class DeviceBaseBall;

namespace GaugeBase {
class DescrViewField;
class StatsPage;
class RadarMeterPage;
}  // namespace GaugeBase

// The shell of the loudness-meter editors on frame engines (Garnet, Zoisite): the left panel with
// four page tabs, pause and reset, the true-peak input meters on the right and, where the frame
// offers them, one block per engine naming its algorithm and preset. The concrete editor makes the
// four pages. UI thread only.
class FrameGaugeBall : public GaugeBase::AlgoGaugeBaseBall {
public:
    static constexpr int32_t TAB_MAIN = 1000;
    static constexpr int32_t TAB_SETUP = 1001;
    static constexpr int32_t TAB_STATS = 1002;
    static constexpr int32_t TAB_RADAR = 1003;
    static constexpr int PAGES = 4;
    static constexpr int32_t TAB_STEP = 56;   // tab rows down the left panel
    static constexpr int MAX_ENGINES = 4;
    static constexpr int FADERS = 6;
    // The true-peak sections, by the meters they show and whether the engine blocks sit below.
    using Sections = GaugeBase::GaugeTruePeakSections;
    static constexpr int SECTION_51_VIEW = Sections::SECTION_51_VIEW, SECTION_51 = Sections::SECTION_51,
                         SECTION_STEREO_VIEW = Sections::SECTION_STEREO_VIEW, SECTION_STEREO = Sections::SECTION_STEREO,
                         SECTIONS = Sections::SECTIONS;
    // The engine parameters both editors share.
    static constexpr int32_t PAUSE_ID = 12;
    static constexpr int32_t RESET_ID = 13;
    static constexpr int32_t TP_METERS_ID = 22;
    static constexpr int32_t PRESET_VIEW_ID = 23;
    static constexpr int32_t TP_OFF = Sections::TP_OFF, TP_51 = Sections::TP_51, TP_STEREO = Sections::TP_STEREO;
    // The frame's system general group and its global group with the firmware word.
    static constexpr uint8_t SYSTEM_TYPE = 6;
    static constexpr uint8_t SYSTEM_GROUP = 0;
    static constexpr int32_t CLOCK_MODE_ID = 33;
    static constexpr int32_t LOCKED_CLOCK_RATE_ID = 36;
    static constexpr uint8_t GLOBAL_GROUP = 127;
    static constexpr int32_t VERSION_ID = 64;
    // Firmware words above which the frames have "TP Meters" and "Preset View".
    static constexpr int32_t KITE_LAST_OLD_WORD = 0x331;
    static constexpr int32_t CONDOR_LAST_OLD_WORD = 0x532;
    // The frame's descriptor words: word 2 a tag, word 3 its value.
    enum DescriptorTag : int16_t {
        TAG_STATE = 0, TAG_PROGRAM = -1, TAG_RANGE = -2, TAG_SLIDING = -3, TAG_MAX = -4, TAG_TRUE_PEAK = -5,
        TAG_STEADY = -6,
    };

    // One engine's summary: "E<n>", its algorithm's name and, while it runs one, its preset name.
    class EngineBlock : public GaugeBase::GaugeEngineBlock {
    public:
        std::string AlgorithmLine() override;
        std::string PresetLine() override;
    };

    // The true-peak part of both editors' setup pages: "TP Meters" and "Preset View" where the
    // frame has them, else the "On" button (id 1000) of the "GaugeTPMeters" setting.
    class TruePeakSetupPage : public GaugeBase::SetupPage {
    public:
        static constexpr int32_t ON_BUTTON_ID = 1000;
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        PanelBall& TruePeakPanel() { return m_panels[TP_PANEL]; }
        StaticBall& TruePeakCaption() { return m_captions[TP_PANEL]; }
        ButtonBall& OnButton() { return m_button; }
        ParamButton& PresetViewButton() { return m_buttons[PRESET_VIEW_BUTTON]; }

    protected:
        static constexpr int TP_PANEL = 1;
        static constexpr int VIEW_PANEL = 2;
        static constexpr int TP_FIELD = 6;
        static constexpr int PRESET_VIEW_BUTTON = 0;
        // Panel "Radar Page" and the true-peak panels at y 170.
        bool CreateTruePeakPanels(int32_t width);
        Param* OwnParam(int32_t id);
    };

    FrameGaugeBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup);
    ~FrameGaugeBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // Shows or hides the blocks of the engines the frame has.
    virtual void SetPresetView(bool on);
    // The one section the engine's "TP Meters" and "Preset View" call for; without them section 0
    // follows `on`.
    void ShowTruePeakMeters(bool on);
    // Copies the map and hands the statistics and radar pages their ids.
    void ApplyIdMap(const GaugeBase::GaugeIdMap& map);
    // Deactivates the other pages and activates `page` when it is not already shown.
    void ShowPage(FlipPageBall& page);

    // The frame has "TP Meters" and "Preset View": Kite and Merlin frames (types 5 to 8) above
    // firmware word 0x331, Condor frames (2 to 4, 11, 12) above 0x532.
    static bool HasTruePeakParams(int32_t deviceType, int32_t versionWord);
    static bool HasTruePeakParams(DeviceBaseBall* device);
    static bool IsKiteOrMerlin(int32_t deviceType) { return deviceType >= 5 && deviceType <= 8; }
    // The descriptor kind (32..36) a frame tag selects; 0 for a tag that selects none.
    static int KindOfTag(int16_t tag);
    // Reads the pair of words 2 (tag) and 3 (value) of `module` when word 2's count moved since
    // `lastStamp`; false when nothing new arrived.
    static bool ReadDescriptorPair(DeviceBaseBall* device, int module, uint32_t& lastStamp, int16_t& tag,
                                   int16_t& value);
    // A descriptor pair for a field: tag 0 the state of kinds 32 and 33, -6 the steady flag of
    // kind 34, -1..-5 the value of kinds 32..36 (less the field's target where it has one). True
    // when the field took something.
    static bool FeedDescriptorPair(GaugeBase::DescrViewField& field, int16_t tag, int16_t value);
    // The elapsed time of words 4 and 5 of `module`, "--:--:--" while the frame's clock is unlocked.
    static std::string ElapsedText(DeviceBaseBall* device, int module);
    // The engines the frame has (1..4): those whose general group the device answers.
    static int32_t EngineCountOf(DeviceBaseBall* device);
    // The short section's height below which the engine blocks sit.
    static int32_t ShortSectionHeight(int32_t height, int32_t engines) { return Sections::ShortHeight(height, engines); }

    bool HasTruePeakParams() const { return m_truePeakParams; }
    int32_t EngineCount() const { return m_engineCount; }
    MeterSection& TruePeakSection(int i) { return m_sections.At(i); }
    bool SectionCreated(int i) const { return m_sections.IsCreated(i); }
    EngineBlock& Block(int i) { return m_blocks[i]; }
    ParamButton& ResetButton() { return m_resetButton; }

protected:
    // The concrete editor's pages, in tab order main, setup, statistics, radar.
    virtual bool CreatePages(const UiRect& rect) = 0;
    // The concrete editor's constructor names its page members (not yet created) in tab order.
    void UsePages(FlipPageBall& main, FlipPageBall& setup, GaugeBase::StatsPage& stats,
                  GaugeBase::RadarMeterPage& radar);
    FlipPageBall& Page(int i) { return *m_pages[i]; }
    GaugeBase::StatsPage& Stats() { return *m_statsPage; }
    GaugeBase::RadarMeterPage& RadarPage() { return *m_radarPage; }
    virtual const GaugeBase::GaugeIdMap& EditorMap() const = 0;
    // Called when the editor is shown and when one of its links changed, before the sections.
    virtual void BeforeLayout() {}
    // A change of one of the ball's own links; true when the editor has handled it completely.
    virtual bool OwnLinkChanged() { return false; }
    // Binds the editor's own extra links (owner: the ball).
    virtual void BindLinks() {}
    bool IsOwnLink(UiBall* sender, intptr_t argument) const;
    // Creates the pages in tab order under the tabs TAB_MAIN.. down the left panel.
    template <class... Pages>
    bool CreateTabPages(const UiRect& rect, Pages&... pages)
    {
        static_assert(sizeof...(Pages) == PAGES);
        bool ok = true;
        int32_t i = 0;
        ((ok = pages.CreatePage(TAB_MAIN + i, 14, 8 + TAB_STEP * i, rect, this) && ok, ++i), ...);
        return ok;
    }

    ParamLink m_presetViewLink;
    ParamLink m_tpMetersLink;

private:
    void ArrangeMeters();

    FlipPageBall* m_pages[PAGES] = {};
    GaugeBase::StatsPage* m_statsPage = nullptr;
    GaugeBase::RadarMeterPage* m_radarPage = nullptr;

    ParamButton m_resetButton;
    EngineBlock m_blocks[MAX_ENGINES];
    Sections m_sections;
    bool m_truePeakParams = false;
    int32_t m_engineCount = 0;
    uint32_t m_engineStamps[MAX_ENGINES] = {};
};
