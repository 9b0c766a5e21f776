#pragma once
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/MainPage.h"
#include "device/loudness/SetupPage.h"
#include "device/loudness/UnitGaugeBall.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

// The editor of one of the Kestrel's loudness meters, M1 (engine 2, ids from 366) or M2 (engine 3,
// ids from 432), on the units' loudness editor: the meter's own Main and Setup pages, the
// true-peak "True-Peak Input" and Front/Side/Back sections that TP Meters and M2's Audio Format
// pick, Reset and Pause by the unit's remote lock (10047) and reset state (10045), and a cover
// while the unit runs at 96 kHz. Its unit parameter is the unit-wide Loudness Unit (output 689);
// its elapsed time follows the clock status (10087). UI thread only.
class KestrelAlgoGaugeBall : public UnitGaugeBall {
public:
    static constexpr int32_t ALGORITHM = 6;
    static constexpr int32_t KESTREL_REMOTE_LOCK = 10047, KESTREL_RESETTING = 10045, CLOCK_STATUS = 10087;
    static constexpr int32_t LOUDNESS_UNIT = 689;   // output group 0
    static constexpr uint8_t UNIT_TYPE = 4, UNIT_GROUP = 0;
    static constexpr int32_t FORMAT_7_1 = 1;        // Audio Format "7.1"

    // The role map of M1 (engine 2) or M2 (engine 3).
    static GaugeBase::GaugeIdMap KestrelMapOf(int engine);
    // What the Kestrel's meters differ in from the other units' (descriptor selections count "Off"
    // first, the measurement state's own number picks a read-out's display, ...).
    static const Family& MeterFamily();
    // Which true-peak part shows: the "True-Peak Input" section, the Front/Side/Back section (with
    // its "dBTP" label and lines). M1 names no Audio Format and shows the input section.
    struct TruePeakShown {
        bool input, frontSideBack;
    };
    static TruePeakShown TruePeakOf(bool hasFormat, int32_t tpMeters, int32_t format);

    // Descriptors (descriptor 1 and 2, sliding and maximum times) and Loudness (standard, reference,
    // Audio Format); the reference's text follows the unit-wide Loudness Unit.
    class MainPage : public GaugeBase::MainPage {
    public:
        MainPage();
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ParamField& Field(int i) { return m_fields[i]; }

    private:
        ParamLink m_unitLink;
    };

    // "Radar Page", "TP Meters" with its "On" button and "Gain Weighting" (Back and Side L/R, only
    // while Audio Format reads 7.1).
    class SetupPage : public GaugeBase::SetupPage {
    public:
        static constexpr int BACK_FIELD = 5, SIDE_FIELD = 6;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateGainFields();
        ParamButton& OnButton() { return m_buttons[0]; }
    };

    // M1 for engine 2, M2 for engine 3.
    explicit KestrelAlgoGaugeBall(int32_t engine);
    ~KestrelAlgoGaugeBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool ValidateFaderParam(ParamAddress&) override { return false; }
    // The true-peak sections TP Meters and Audio Format call for.
    void RefreshMeters() override;
    // Through the link's queued reads of the meter's history.
    bool RequestRadarHistory(int32_t first, int32_t count) override;

    bool IsM2() const { return m_EngineIndex != 2; }
    MainPage& KestrelMain() { return m_kestrelMain; }
    SetupPage& KestrelSetup() { return m_kestrelSetup; }
    MeterSection& InputSection() { return m_input; }
    MeterSection& FrontSideBackSection() { return m_frontSideBack; }
    StaticBall& DbtpLabel() { return m_dbtp; }
    StaticBall& TitleLine(int i) { return m_lines[i]; }
    StaticBall& Cover() { return m_cover; }
    bool IsCovered() const { return m_cover.GetParent() != nullptr; }

protected:
    void AllowEnginePanel(bool allowed) override;
    bool CreateMainAndSetup(const UiRect& rect) override;

private:
    MainPage m_kestrelMain;
    SetupPage m_kestrelSetup;
    StaticBall m_dbtp;
    MeterSection m_input, m_frontSideBack;
    StaticBall m_lines[3];
    StaticBall m_cover, m_coverLabel;
    ParamLink m_formatLink;
};
