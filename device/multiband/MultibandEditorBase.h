#pragma once
#include "device/AlgoBall.h"

#include <cstdint>

class FlipPageBall;

// The tab and configuration handling the multiband editors share: five tab pages (ids 1000 to
// 1004), a configuration (parameter 2) that relabels them, a band-gain strip recomputed when the
// pages' links report a change and its bars when the editor's crossover links do. The editor gives
// its pages and its relabelling. UI thread only.
class MultibandEditorBase : public AlgoBall {
public:
    static constexpr int32_t FIRST_TAB = 1000;
    static constexpr int32_t LAST_TAB = 1004;
    static constexpr int32_t CONFIGURATION = 2;

    MultibandEditorBase(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~MultibandEditorBase() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    virtual FlipPageBall& Page(int32_t tab) = 0;
    virtual void UpdateChannelMode() = 0;
    virtual void UpdateBandGainStrip() = 0;
    virtual void UpdateBandStripBars() = 0;
    // The page of `tab` shown, the other tab pages hidden; nothing when it is shown already.
    void ShowPage(FlipPageBall& page);

protected:
    // Whether `sender` is a page whose links feed the band-gain strip.
    virtual bool IsStripSender(const UiBall* sender) const = 0;
    // Whether pressing `tab` keeps the fader sub-page the editor has (none does by default).
    virtual bool KeepsSubPage(int32_t tab) const;
    // After the page of `tab` is shown.
    virtual void TabShown(int32_t tab);
};
