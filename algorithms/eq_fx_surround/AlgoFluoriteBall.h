#pragma once
#include "device/AlgoTableBall.h"
#include "device/params/ParamLink.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class ParamField;

// The editor of the Fluorite watermark embedder (frame algorithm 39): the Main page (state and
// flag in their colours with their explanation lines, the Embed switch), the Setup page (input
// gain, frame rate) and the About page, the badge images, eight-channel meters and one fader page.
// While Embed is on, the four settings are disabled and kept off the faders. UI thread only.
class AlgoFluoriteBall : public AlgoTableBall {
public:
    static constexpr int32_t EXPLANATION_LINES = 6;
    static constexpr int32_t FIRST_LINE_ID = 21;   // the explanation lines' widget ids, in order
    static constexpr int32_t ABOUT_LINES = 15;

    AlgoFluoriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoFluoriteBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The page's entry, else the device's default; no parameter for ids 0..3 while Embed is on. True.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // The State field's colour and lines 1..4 by the state; a state outside the table shows the
    // field's own colour and empty lines.
    void RefreshState();
    // The same for the Flag field and lines 5 and 6.
    void RefreshFlag();
    // The four settings disabled exactly while Embed is on.
    void RefreshEmbed();

    ParamField* Field(int32_t id) { return FindField(this, id); }
    StaticBall* ExplanationLine(int k);   // 0..5
    StaticBall& AboutLine(int k) { return m_about[static_cast<size_t>(k % ABOUT_LINES)]; }
    StaticBall& Badge(int k) { return m_badges[static_cast<size_t>(k & 1)]; }
    ImageBuffer& BadgeImage(int k) { return m_images[static_cast<size_t>(k & 1)]; }

private:
    bool TintWordmark();

    std::array<StaticBall, ABOUT_LINES> m_about;
    std::array<StaticBall, 2> m_badges;
    std::array<ImageBuffer, 2> m_images;
    std::array<ParamLink, 3> m_watched;   // State, Flag, Embed
};
