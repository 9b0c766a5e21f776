#pragma once
#include "algorithms/reverb/ChertViewBall.h"
#include "device/AlgoBall.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class ParamField;

// The editor of the Chert eight-channel reverb (frame algorithm 49): Main, Grid, Setup, Rev and
// Trim pages, eight-strip input and output meters and four fader pages. A fader on an Assignment
// always shows the Assignment of the current channel configuration. While the Grid page is shown
// the joystick moves the selected pair. UI thread only.
class AlgoChertBall : public AlgoBall {
public:
    enum PageId : int32_t { MAIN = 1000, GRID = 1001, SETUP = 1002, REV = 1003, TRIM = 1004 };
    static constexpr int PAGES = 5;
    static constexpr int32_t RESET_ID = 1000;
    static constexpr int32_t LINK_ID = 1001;
    using Variant = ChertViewBall::Variant;

    // The square and the four characteristics' fields under it, with Reset.
    class GridPage : public FlipPageBall {
    public:
        bool Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        // The selected pair to the joystick; none selected clears the joystick's assignment.
        void AssignJoystick();
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Moves Reset and Link after the square when the joystick's strip moves it.
        bool Tick(uint32_t count, uint32_t now) override;
        ChertViewBall& View() { return m_view; }
        ButtonBall& Reset() { return m_reset; }
        ButtonBall& Link() { return m_link; }
        PanelBall& Bottom() { return m_bottom; }

    private:
        // "Link" latched: the other three pairs take Decay's X and Y and every drag moves all four.
        void ToggleLink();
        // Right of the square, or in the joystick's strip while the square reaches under the
        // right-hand places: a press in the square's corner always places.
        void PlaceButtons();

        ChertViewBall m_view;
        PanelBall m_bottom;
        ButtonBall m_reset;
        ButtonBall m_link;   // made only for a variant with it
        int32_t m_placedFor = 0;   // the square's left edge the buttons were placed for
    };

    // Shows the Assignment field of the current channel configuration only.
    class ReverbPage : public AlgoTableBall::TablePage {
    public:
        ~ReverbPage() override;
        bool Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor);
        void ShowAssignment();
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ParamField* Assignment(int k) { return m_assignment[static_cast<size_t>(k)]; }

    private:
        ParamLink m_channels;
        std::array<ParamField*, 3> m_assignment{};   // owned by their panel
    };

    AlgoChertBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const Variant& variant = {});
    ~AlgoChertBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;
    // An Assignment of this group becomes that of the current No of Channels (held to its range).
    bool ValidateFaderParam(ParamAddress& address) override;

    // Activates page k (0..4); the page shown already stays.
    void ShowPage(int k);
    FlipPageBall* Page(int k);
    const Variant& GetVariant() const { return m_variant; }
    // The id of the frame's row `id` in this editor's group.
    int32_t Id(int32_t id) const { return m_variant.ids(id); }
    // A page table by the frame's ids with this editor's ids in its own-group places.
    std::vector<PagePlace> Mapped(std::span<const PagePlace> places) const;
    GridPage& Grid() { return m_grid; }
    ReverbPage& Reverb() { return m_rev; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }

private:
    Variant m_variant;
    PanelBall m_tabColumn;
    AlgoTableBall::TablePage m_main;
    GridPage m_grid;
    AlgoTableBall::TablePage m_setup;
    ReverbPage m_rev;
    AlgoTableBall::TablePage m_trim;
    MeterSection m_input;
    MeterSection m_output;
    ParamLink m_channels;
};
