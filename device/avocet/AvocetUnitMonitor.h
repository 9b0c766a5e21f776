#pragma once
#include "device/avocet/AvocetMonitor.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class Font;
class AvocetUnitBall;
class AvocetSyncTask;
class ImageView;
struct UiRect;

// The strip of a unit on the device-select page (the four-engine units' words unless the family
// gives its own): eight output level bars with their indicators, a row per engine with its preset
// name, then the status boxes: the version conflict alone, else the clock box and the power,
// loudness-log or remote box. Redrawn when the unit's sync (2026) or lock state changes, while a log
// is in progress, when an AES board's clock follows another master, and for 100 ticks after a
// remote change of a preset or the routing, while the remote lamp fades. A family that draws its
// own strip keeps this tick, given its words. UI thread only.
class AvocetUnitMonitor : public AvocetMonitor {
public:
    static constexpr int32_t ID = 30;
    static constexpr UiColor REMOTE_COLOR = THEME_BLUE;
    static constexpr uint32_t REMOTE_TICKS = 100;   // the remote lamp's fade after a change
    static constexpr int32_t REMOTE_HOLD = 2032;    // the unit asks the lamp to stay this many ticks
    static constexpr UiColor AMBER = THEME_AMBER;
    static constexpr UiColor RED = THEME_RED;
    static constexpr UiColor LOG_BUSY_COLOR = 0xFF6450;
    static constexpr UiColor LOG_FAILED_COLOR = THEME_BRIGHT_RED;
    static constexpr UiColor LOG_DONE_COLOR = THEME_BRIGHT_GREEN;
    static constexpr int32_t LOG_DONE = 1, LOG_BUSY = 2, LOG_FAILED = 3;   // the automatic logging's engine states
    static constexpr int METER_ROWS = 8;
    static constexpr uint8_t LEVEL_MODULE = 2;
    static constexpr uint8_t INDICATOR_MODULE = 7;
    static constexpr int32_t LEVEL_INSET = 53;   // the level bars' left edge from the strip's right

    static constexpr uint8_t PRESET_TYPES[] = {1, 2, 3, 4, 5, 6};   // the scene, the routing, the engines

    // What the tick redraws on once the remote countdown is out.
    enum class IdleRedraw : uint8_t {
        STATE_CHANGE,   // a change of the link's state (synchronised, version conflict); while the Log LED blinks
        WHILE_BUSY,     // every tick while the version conflicts or a log retrieval runs, or the Log LED blinked
    };

    // Where the family keeps the words the strip reads, and what starts the remote countdown.
    struct Words {
        int32_t lock = 2078;             // the clock's lock state
        int32_t clockMaster = 61;        // an AES board's internal clock
        int32_t ioBypass = 59;           // the unit's I/O bypass
        uint8_t indicatorModule = INDICATOR_MODULE;   // the square indicators' meters
        bool logBox = true;              // the Log box while the automatic logging is on
        int32_t remoteHold = REMOTE_HOLD;   // the unit asks the lamp to stay this many ticks; 0: no such word
        // The preset types (at most six) whose change stamps, with the routing count, start the
        // countdown; none: no change on the unit starts it.
        std::span<const uint8_t> remoteTypes = PRESET_TYPES;
        uint32_t firstTicks = 0;         // the countdown on creation
        IdleRedraw idleRedraw = IdleRedraw::STATE_CHANGE;
    };

    // What a status box shows: its text, and its fill (none: the frame only, the text in the
    // theme's colour 5).
    struct Box {
        std::string text;
        bool shown = true;
        bool filled = false;
        UiColor fill = 0;
    };
    // The clock box: bypassed (I/O bypass = 1), the internal clock of an AES board (clock master = 1),
    // else the lock state.
    static Box ClockBox(int32_t ioBypass, bool aesBoard, int32_t clockMaster, int32_t lock);
    // The clock box of a unit that reports its lock and rate (Ibis, Kestrel): "Bypassed" on amber
    // while bypassed; else red while the lock is 1 or 3; "Internal %s" with the internal rate (2..4)
    // on the internal clock; else on an SDI board (`sdiBoard`) the lock's text with "48.0"; else the
    // lock's text with the rate in kHz inside 0 < f < 200. A lock or rate outside the clock texts
    // shows no text.
    static Box RateClockBox(int32_t bypass, int32_t clockMaster, int32_t rate, int32_t lock, double kHz,
                            bool sdiBoard = false);
    // The power box while the power warning (26) is set and the supply (2025) is not both on.
    static Box PowerBox(int32_t powerWarning, int32_t supply);
    // The Log LED: the state of the first metering engine (3, then 4) the automatic logging covers
    // that is in progress, failed or done. `busyDraws` counts the draws while one is in progress:
    // the LED blinks, off on odd fives. False: no state, the LED stays dim.
    static bool LogLed(const bool chosen[2], const int32_t states[2], uint32_t busyDraws, UiColor& color, bool& lit);
    // Whether a draw at ball point (x, y) onto `canvas` paints all of `rect`. A strip's draw is often
    // clipped to a meter's rectangle; a lamp is sampled afresh (its blink counted, its end taken)
    // only by a draw that paints it, or the screen would keep a look the strip believes replaced.
    static bool PaintsWhole(int32_t x, int32_t y, const ImageView& canvas, const UiRect& rect);
    // Whether a draw at ball point (x, y) onto `canvas` paints any of `rect`. A meter's redraw is
    // clipped to the meter: the texts and boxes it does not meet are not made.
    static bool Meets(int32_t x, int32_t y, const ImageView& canvas, const UiRect& rect);
    static Box ConflictBox();
    // The part of an engine's preset name the strip draws: the characters the name keyboard types
    // (0x20..0x7E) up to the first other byte, so that words a unit never filled with a name draw nothing.
    static std::string ShownName(const std::string& name);
    // The engine's preset name fitted to `width` with the font: characters dropped from the end, "..." added.
    static std::string FitName(const std::string& name, int32_t width, const Font* font);
    // The remote lamp's opacity for `countdown` ticks left of its fade (0: off).
    static int32_t RemoteOpacity(uint32_t countdown) { return static_cast<int32_t>(countdown * 255 / REMOTE_TICKS); }

    // `rowTop`: the first engine row's top; `indicators`: the square indicators beside the bars.
    explicit AvocetUnitMonitor(int32_t rowTop, bool indicators = true);
    AvocetUnitMonitor(int32_t rowTop, bool indicators, const Words& words);
    ~AvocetUnitMonitor() override;

    // Fills the parent.
    virtual bool Create(AvocetUnitBall* device, UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // Starts the remote countdown on a change the family's words name, counts it down with a
    // redraw each tick, redraws by the family's idle rule once it is out, and when the clock box's
    // clock master moved.
    bool Tick(uint32_t count, uint32_t now) override;

    // The clock box as the unit's words give it now: the version conflict, else ClockBox of the
    // family's words.
    Box CurrentClockBox();
    // The power box as the unit's words give it now; not shown: the second box is the Log or "Rem" box.
    Box CurrentPowerBox();

    bool HasMeters() const { return m_meters; }
    uint32_t GetRemoteCountdown() const { return m_countdown; }
    // The links of the first draw after the unit's reading are bound.
    bool IsBound() const { return m_bound; }

protected:
    // The version conflict's box over both boxes when the task has one; true when drawn.
    bool DrawConflictBox(int32_t x, int32_t y, ImageView& canvas, AvocetSyncTask* task);
    // Four label and name rows beside the level bars (the Ibis's and the Kestrel's layout): each
    // name fitted to end 5 pixels before the bars.
    void DrawNameRows(int32_t x, int32_t y, ImageView& canvas, const char* const labels[4], const std::string names[4]);
    // Whether the draw paints any of those four rows (their names need not be read otherwise).
    bool MeetsNameRows(int32_t x, int32_t y, const ImageView& canvas) const;
    // The "Log" box with the LED of this slot's automatic log; the LED is sampled afresh only by a
    // draw that paints the box whole.
    void DrawLogBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect);
    // The "Rem" box, its LED lit in `color` when `lit`.
    void DrawRemoteBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, bool lit, UiColor color);
    // Whether the clock box shows the clock master word now (the tick follows it): on an AES board.
    virtual bool FollowsClockMaster();
    // The clock master as the strip draws it now.
    void NoteClockMaster(int32_t master) { m_clockMaster = master; }
    void MarkBound() { m_bound = true; }
    void DrawBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, const Box& box, int32_t textX);
    AvocetUnitBall* GetUnit() const { return m_unit; }

private:
    // The device's change stamps of `types` and its routing count against those last seen in
    // `seen` and `routing`: true when any moved (all are taken).
    static bool TakeChanges(AvocetUnitBall& unit, std::span<const uint8_t> types, std::span<uint32_t> seen,
                            uint32_t& routing);
    // Whether the tick redraws once the remote countdown is out, by the family's rule.
    bool RedrawsIdle();
    // The clock box of the family's words, without the version conflict.
    Box WordsClockBox();
    // A box with a text and the LED after it: dim, or lit in `color`.
    void DrawLedBox(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, const char* text, int32_t textX,
                    bool lit, UiColor color);
    void DrawLed(int32_t x, int32_t y, ImageView& canvas, const UiRect& rect, UiColor color, int32_t opacity);
    // The Log LED of this slot's metering engines; counts the draws while a log is in progress.
    bool LogLedOfSlot(UiColor& color, bool& lit);
    // The device's change stamps of the family's remote types and its routing count against those
    // last seen: true when any moved (all are taken).
    bool TakeRemoteChanges();

    AvocetUnitBall* m_unit = nullptr;   // not owned
    const int32_t m_rowTop;
    const bool m_indicators;
    const Words m_words;
    std::array<uint32_t, std::size(PRESET_TYPES)> m_stamps{};   // by the family's remote types
    uint32_t m_routingCount = 0;
    uint32_t m_countdown = 0;             // ticks left of the remote lamp's fade
    int32_t m_clockMaster = 0;            // the clock master as last drawn or seen while followed
    bool m_bound = false;
    bool m_meters = false;
    bool m_logBusy = false;
    uint32_t m_busyDraws = 0;
    bool m_logLit = false;      // the Log LED as last sampled
    UiColor m_logColor = 0;
    uint32_t m_stateWord = 0;   // the link's state at the last tick
};
