#pragma once
#include "mainframe/SystemPage.h"

#include <array>
#include <cstdint>
#include <memory>

class CondorBall;

// The "MIDI" page of the "Main" tab: its three sub-pages tabbed across its top, "Setup" (channels,
// bank modes, device id and rate), "Control" (message filters) and "Dump" (the current settings
// sent as System Exclusive to the frame's MIDI output). UI thread only.
class SystemPage::MainPage::MIDIPage : public FlipPageBall {
public:
    enum : int32_t { ID_SETUP = 1000, ID_CONTROL = 1001, ID_DUMP = 1002 };

    class MIDI1Page;
    class MIDI2Page;
    class MIDI3Page;

    MIDIPage();
    ~MIDIPage() override;

    bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    FlipPageBall& Page(int32_t index);
    MIDI3Page& Dump() { return *m_dump; }

private:
    std::unique_ptr<MIDI1Page> m_setup;
    std::unique_ptr<MIDI2Page> m_control;
    std::unique_ptr<MIDI3Page> m_dump;
};

// "Setup": the channels of the scene, the routing and each engine the frame has, the bank modes,
// the System Exclusive device id and the MIDI rate.
class SystemPage::MainPage::MIDIPage::MIDI1Page : public FlipPageBall {
public:
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
};

// "Control": which MIDI messages the frame reads and sends.
class SystemPage::MainPage::MIDIPage::MIDI2Page : public FlipPageBall {
public:
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
};

// "Dump": each button makes the frame send the current settings of its preset types to its MIDI
// output, then the device ball's timed wait covers the transfer.
class SystemPage::MainPage::MIDIPage::MIDI3Page : public FlipPageBall {
public:
    enum : int32_t { ID_SCENE = 1001, ID_ROUTING = 1002, ID_ENGINES = 1003, ID_ENGINE_1 = 1004 };
    static constexpr int32_t DUMP_COMMAND = 3;
    static constexpr uint32_t LONG_WAIT_MS = 4000;    // a scene, or every engine
    static constexpr uint32_t SHORT_WAIT_MS = 1000;   // the routing, or one engine

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Sends the dumps of button `id`; false for an id that is no dump button.
    bool Dump(int32_t id);

private:
    CondorBall* Frame();
};
