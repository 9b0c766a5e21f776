#pragma once
#include "device/AlgoBall.h"
#include "device/meters/MeterSection.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PagePlace.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

class ParamField;
class ParamGroupBase;

// A panel of an editor's page and the places in it (relative to the panel). A negative x or y
// counts from the page's right or bottom edge; a width or height of 0 reaches the page's right or
// bottom edge, a negative one ends that far before it. A height of PANEL_HALF takes half of the
// page below the panel's top; a y of PANEL_BELOW + g puts the panel g pixels under the one before.
constexpr int32_t PANEL_HALF = -0x10000;
constexpr int32_t PANEL_BELOW = -0x100000;
struct AlgoPanel {
    PlaceRect rect;
    const char* title = nullptr;   // at (10, 5) in the panel; null: none
    std::span<const PagePlace> places;
    // More places, left out on a device of type `notOnDevice` (a family without those parameters).
    std::span<const PagePlace> placesNotOn = {};
    int32_t notOnDevice = -1;
    // The whole panel only on a device of type `onlyOn`, or on any device but `skipOn`; -1: on all.
    int32_t onlyOn = -1;
    int32_t skipOn = -1;
};

// A tab page: its tab text (a second line makes a two-line tab without a page title), whether it
// begins with the name header, and its panels.
struct AlgoPage {
    const char* tab;
    const char* tabLine2 = nullptr;
    bool nameHeader = false;
    std::span<const AlgoPanel> panels;
    int32_t nameWidth = 250;   // the name box; the "Algorithm" caption and name follow `captionGap` right of it
    int32_t captionWidth = 150;   // of the caption and the algorithm's name
    int32_t captionGap = 10;      // between the name box and the caption
    const char* nameLabel = "Name";
    // The page (and its tab) only on a device of type `onlyOn`, or on any but `skipOn`; -1: on all.
    // A page left out keeps its tab id; the tabs of the pages made follow each other.
    int32_t onlyOn = -1;
    int32_t skipOn = -1;
    int32_t height = 0;   // the page's height; 0: down to the record's bottom margin
};

// A meter section of the editor's right column: channel set 0 (inputs) or 1 (outputs), one strip
// per channel of the set, meter ids counted up from the editor's first input or output meter id.
// A negative y counts from the editor's bottom edge.
// One strip of a section laid out by hand: its label, its meter id counted from the first of the
// set, and extra space before it.
struct AlgoMeterStrip {
    const char* label;
    int32_t meter;
    int32_t spaceBefore = 0;
};
struct AlgoMeters {
    const char* title;
    int32_t set;
    int32_t y;
    int32_t height;
    std::span<const AlgoMeterStrip> strips = {};   // empty: one strip per channel of the set
    int32_t stripWidth = 10;
    int32_t stripGap = 5;   // after each strip
    int32_t onlyOn = -1;    // the section only on a device of this type, or on any but `skipOn`
    int32_t skipOn = -1;
};

// What an editor on the table kit is: pages, meters, fader map and channel layouts.
struct AlgoEditorRecord {
    std::span<const AlgoPage> pages;
    std::span<const AlgoMeters> meters;
    AlgoFaderMap faders;
    void (AlgoBall::*inputs)(int set) = &AlgoBall::SetChannelsStereo;
    void (AlgoBall::*outputs)(int set) = &AlgoBall::SetChannelsStereo;
    int32_t pageWidth = 430;
    int32_t meterWidth = 80;
    int32_t pageBottomMargin = 0;   // the pages end this far above the editor's bottom
    int32_t tabColumnWidth = 70;    // the pages begin 2 pixels right of it
    int32_t tabX = 14;
};

// An algorithm editor made from an AlgoEditorRecord: the tab column, the tab pages (tab ids 1000,
// 1001, ...) with their panels built by the page kit, the meter sections and the fader map. The
// tabs switch pages; everything else is AlgoBall's. An editor with rules of its own derives and
// overrides. With an id base the record's parameter ids (places and faders) are offsets from it,
// so one record serves every engine of a unit that numbers engines in blocks. The record must
// outlive the editor. UI thread only.
class AlgoTableBall : public AlgoBall {
public:
    static constexpr int32_t FIRST_TAB_ID = 1000;
    static constexpr int MAX_PAGES = 6;
    static constexpr int MAX_METERS = 4;
    static constexpr int32_t TAB_COLUMN_WIDTH = 70;

    // A tab page: the name header (on the first page) and the page's panels, owned by the page.
    class TablePage : public FlipPageBall {
    public:
        // Under `parent` when given (a sub-page inside a page), else under the editor.
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, const AlgoPage& page,
                        AlgoBall* editor, UiBall* parent = nullptr);
        EditTextBall& NameBox() { return m_name; }
        StaticBall& AlgorithmName() { return m_algorithmName; }

    private:
        EditTextBall m_name;
        StaticBall m_caption;
        StaticBall m_algorithmName;
    };

    AlgoTableBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const AlgoEditorRecord& record,
                  int32_t idBase = 0);
    ~AlgoTableBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Null past the record's pages or meters, and for a page left out on this device.
    TablePage* Page(int k);
    MeterSection* Meters(int k);
    int PageCount() const { return static_cast<int>(m_record.pages.size()); }
    const AlgoEditorRecord& Record() const { return m_record; }
    int32_t IdBase() const { return m_idBase; }

    void ShowPage(int k);
    // The field of `id` under `ball` (at any depth); null when there is none.
    static ParamField* FindField(UiBall* ball, int32_t id);
    // Channels from `first` on of both sets pass through untouched: all eight shown, those labelled "Thru".
    void PassThroughFrom(int first);

    // The editor's frame inside the engine page after AlgoBall::Attach: the hosting page's tab in
    // the panel colour and the tab column down the editor's left edge.
    static bool CreateTabColumn(AlgoBall* editor, UiBall* parent, PanelBall& column,
                                int32_t width = TAB_COLUMN_WIDTH);

private:
    const AlgoEditorRecord& m_record;
    int32_t m_idBase;
    PanelBall m_tabColumn;
    std::array<TablePage, MAX_PAGES> m_pages;
    std::array<bool, MAX_PAGES> m_made{};   // the pages built on this device
    std::array<MeterSection, MAX_METERS> m_meters;
};
