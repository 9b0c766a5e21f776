#pragma once
#include "device/AlgoBall.h"
#include "device/pages/AlgoFaderMap.h"

#include <cstdint>
#include <functional>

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
    // The last tab id; an editor with a page past the kit's five names its own.
    virtual int32_t LastTab() const { return LAST_TAB; }
    // The page of `tab` shown, the other tab pages hidden; nothing when it is shown already.
    void ShowPage(FlipPageBall& page);

protected:
    // The parameter of `fader` from `faders` at the current page and sub-page, then validated: the
    // EQ sub-pages (all but the compressor's, 5 to 14) move channel A's EQ ids eqFirst..eqLast to
    // `channel`, a band's gain following its filter class; a page's -1 and page 0 give the device's
    // default. `read` gives the editor's values.
    void LookUpFader(const AlgoFaderMap& faders, int fader, int32_t eqFirst, int32_t eqLast, int32_t channel,
                     const std::function<int32_t(int32_t)>& read, ParamAddress& address);

    // Whether `sender` is a page whose links feed the band-gain strip.
    virtual bool IsStripSender(const UiBall* sender) const = 0;
    // Whether pressing `tab` keeps the fader sub-page the editor has (none does by default).
    virtual bool KeepsSubPage(int32_t tab) const;
    // After the page of `tab` is shown.
    virtual void TabShown(int32_t tab);
};
