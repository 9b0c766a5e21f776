#pragma once
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

// The editor of the Beryl automatic level control (frame algorithm 42): four pages of the table
// kit, input, limiter, output and gain-correction meters of a 5.1 engine, four fader pages, and
// the weights on the faders following the ALC target. UI thread only.
class AlgoBerylBall : public AlgoBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_SETUP = 1001, TAB_ALC = 1002, TAB_LIMIT = 1003 };

    class MainPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        StaticBall& Caption() { return m_algorithmCaption; }

    private:
        StaticBall m_algorithmCaption;
    };

    // Shows the weight set of the current ALC target; the other set's fields are hidden.
    class SetupPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateTargetMode();

    private:
        AlgoBall* m_editor = nullptr;
    };

    class ALCPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        MeterStrip& StereoMeter() { return m_stereo; }

    private:
        StaticBall m_stereoLabel;
        MeterStrip m_stereo;
    };

    class LimitPage : public AlgoTableBall::TablePage {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
    };

    AlgoBerylBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoBerylBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Fader pages 1..4 from the map, page 0 the device's; always true.
    bool GetFaderParam(int fader, ParamAddress& address) override;
    // Moves a weight to the set of the current ALC target.
    bool ValidateFaderParam(ParamAddress& address) override;

    void ShowPage(FlipPageBall& page);
    FlipPageBall& Page(int32_t tab);
    SetupPage& Setup() { return m_setup; }
    ALCPage& Alc() { return m_alc; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& ReductionMeters() { return m_reduction; }
    MeterSection& OutputMeters() { return m_output; }
    MeterSection& CorrectionMeters() { return m_correction; }

private:
    int32_t Value(int32_t id);
    // The fader's address before validation.
    void MappedFaderParam(int fader, ParamAddress& address);

    PanelBall m_tabColumn;
    MainPage m_main;
    SetupPage m_setup;
    ALCPage m_alc;
    LimitPage m_limit;
    MeterSection m_input;
    StaticBall m_limLabel;
    MeterSection m_reduction;
    MeterSection m_output;
    MeterSection m_correction;
    ParamLink m_target;
};
