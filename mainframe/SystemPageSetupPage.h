#pragma once
#include "device/params/ParamLink.h"
#include "mainframe/SystemPage.h"

#include <array>
#include <cstdint>

// The "Setup" page of the "I/O" tab: a drawing of the frame's back plate with the card fitted in
// each of its four slots, notes on overlapping channels and the analogue/digital input choice.
// Redrawn whenever the frame reports a card type. UI thread only.
class SystemPage::IOPage::SetupPage : public FlipPageBall {
public:
    enum : int32_t { ID_NOTE_0 = 1000, ID_ANALOG_INPUT = 1010, ID_DIGITAL_INPUT = 1011 };
    static constexpr int32_t NOTES = 5;
    static constexpr int32_t SLOTS = IOPage::SLOTS;

    // Card types as the frame reports them in (6, 11 + slot, 0).
    enum CardType : int32_t {
        CARD_NONE = 0, CARD_GANTRY = 2, CARD_DUPLEX = 4, CARD_TRELLIS = 5, CARD_PERGOLA = 6, CARD_LATTICE = 7,
        CARD_UNSUPPORTED = 8
    };

    // One slot's box of the drawing, in page coordinates.
    struct SlotBox {
        bool drawn = false;
        UiRect rect;
        const char* text = nullptr;   // the card's text; null for an empty slot ("<Empty>")
        bool error = false;
    };
    using Backplate = std::array<SlotBox, SLOTS>;

    // The drawing of four card types on a frame of `deviceType` whose software version word
    // (major in the high byte) is `version`.
    static Backplate Layout(const std::array<int32_t, SLOTS>& types, int32_t deviceType, int32_t version);
    // Type 0 is a card error on newer frame software; on older software it is an empty slot.
    static bool EmptySlotIsError(int32_t deviceType, int32_t version);
    // Whether the overlap notes and the input buttons show for these card types.
    static bool ShowsOverlap(const std::array<int32_t, SLOTS>& types, int32_t deviceType);

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    void UpdateNotes();
    std::array<int32_t, SLOTS> CardTypes();
    // A note label or input button made from the page's table (null when it could not be made).
    UiBall* Part(int32_t id);

private:
    std::array<ParamLink, SLOTS> m_links;   // card types; the page is their owner
};
