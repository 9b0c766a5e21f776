#pragma once
#include "device/params/ParamLink.h"
#include "mainframe/SystemPage.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class DeviceBaseBall;
class MeterSection;
class MeterStrip;
class ParamField;
struct PagePlace;

// A card slot's page of the "I/O" tab ("DSP", "Slot A" to "Slot C"): the view of the card the
// frame reports in the slot, rebuilt whenever the reported card type changes; empty for a type
// without a view. UI thread only.
class SystemPage::IOPage::SlotPage : public FlipPageBall {
public:
    class CardBall;
    class GantryCardBall;
    class TrellisCardBall;
    class DuplexCardBall;
    class SDICardBall;
    class LatticeCardBall;

    SlotPage();
    ~SlotPage() override;

    bool CreatePage(int32_t slot, int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                    UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void RebuildCardBall();

    int32_t Slot() const { return m_slot; }
    // The current card view, null when the slot shows none.
    CardBall* GetCardBall() const { return m_card.get(); }

private:
    int16_t m_slot = 0;
    ParamLink m_link;   // the slot's card type; the page is the owner
    std::unique_ptr<CardBall> m_card;
};

// What the five card views share: a view filling its slot page, its panels' contents made from
// page tables, a poll registration while the page is shown. Ids of the parts a view changes
// later are fixed by its table; none may be 12 or 13, the ids by which a widget finds its device
// ball and editor above it.
class SystemPage::IOPage::SlotPage::CardBall : public UiBall {
public:
    enum : int32_t { ID_RESET = 1000, ID_INPUT_0 = 20, ID_FILTER = 30, ID_CHANNELS_0 = 40, ID_GROUP_LAMP_0 = 60 };
    static constexpr UiColor WARNING_COLOR = SystemPage::WARNING_COLOR;
    static constexpr UiColor GROUP_ON_COLOR = THEME_GREEN;
    static constexpr UiColor GROUP_OFF_COLOR = 3;   // an explicit colour word, not a colour index

    ~CardBall() override;

    // Makes the view as a child filling `page` (id 1, visible) and its contents.
    bool Create(int32_t slot, SlotPage* page);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    virtual const char* Title() const = 0;
    // Re-reads the values the view derives colours and states from.
    virtual void Update() {}
    // Gives up the poll registration; the slot page calls it before it deletes the view.
    void ReleasePolling();

    int32_t Slot() const { return m_slot; }
    uint8_t CardGroup() const { return static_cast<uint8_t>(11 + m_slot); }
    bool IsPolling() const { return m_polling; }
    // A part made from one of the view's tables, by its id (null: none).
    UiBall* Part(int32_t id);
    PanelBall& MainPanel() { return m_panel; }

protected:
    virtual bool CreateContent() = 0;
    virtual std::span<const int> PollGroups() const = 0;
    // The main panel's height; 0: down to the view's bottom.
    virtual int32_t PanelHeight() const { return 0; }
    virtual int32_t PanelWidth() const { return 0; }
    DeviceBaseBall* Device();
    SlotPage* Page() { return m_page; }
    void Poll(bool on);
    // Binds `link` (owner: this view) to (type, group, id).
    void BindLink(ParamLink& link, uint8_t type, uint8_t group, int32_t id);

    PanelBall m_panel;

private:
    SlotPage* m_page = nullptr;
    int32_t m_slot = 0;
    bool m_polling = false;
};

// The Gantry and Trellis cards: four AES pairs with dither, status bit and input state; an input
// in sync error shows in the warning colour, colours the slot's tab and offers the reset.
class SystemPage::IOPage::SlotPage::GantryCardBall : public CardBall {
public:
    const char* Title() const override { return "Gantry Card"; }
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void Update() override;
    ButtonBall& ResetButton() { return m_reset; }
    bool AnySyncError();

protected:
    bool CreateContent() override;
    std::span<const int> PollGroups() const override;
    virtual std::span<const PagePlace> Places() const;
    virtual int32_t FirstInputId() const { return 22; }
    virtual int32_t ResetId() const { return 26; }
    virtual uint8_t ResetGroup() const { return 11; }
    virtual void ShowInput(UiBall& input, bool syncError);

    ButtonBall m_reset;
};

class SystemPage::IOPage::SlotPage::TrellisCardBall : public GantryCardBall {
public:
    const char* Title() const override { return "Trellis Card"; }

protected:
    std::span<const PagePlace> Places() const override;
    int32_t FirstInputId() const override { return 38; }
    int32_t ResetId() const override { return 42; }
    uint8_t ResetGroup() const override { return CardGroup(); }
    void ShowInput(UiBall& input, bool syncError) override;
};

// The Duplex analogue converter card: levels, filter, soft clip and output connection, and the
// card's input and output meters. The filter is off in double-rate clock mode.
class SystemPage::IOPage::SlotPage::DuplexCardBall : public CardBall {
public:
    DuplexCardBall();
    ~DuplexCardBall() override;
    const char* Title() const override { return "Duplex Card"; }
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void Update() override;
    MeterSection& Meters(int32_t n) { return n == 1 ? *m_output : *m_input; }

protected:
    bool CreateContent() override;
    std::span<const int> PollGroups() const override;
    int32_t PanelWidth() const override { return 250; }

private:
    ParamLink m_clockMode;
    std::unique_ptr<MeterSection> m_input;
    std::unique_ptr<MeterSection> m_output;
};

// The Pergola (DSP card with SDI I/O) and Lattice (8-channel SDI) cards: input selection, channel
// groups, format, frequency, four group-status lamps and the dither of each pair. A change of a
// channel group renames the frame's I/O channels.
class SystemPage::IOPage::SlotPage::SDICardBall : public CardBall {
public:
    const char* Title() const override { return "Pergola Card"; }
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void Update() override { UpdateGroups(); }
    void UpdateGroups();
    MeterStrip* GroupLamp(int32_t n);
    PanelBall& LowerPanel() { return m_lower; }

protected:
    bool CreateContent() override;
    std::span<const int> PollGroups() const override;
    int32_t PanelHeight() const override { return Height() - 105; }
    virtual std::span<const PagePlace> UpperPlaces() const;
    virtual std::span<const PagePlace> LowerPlaces() const;
    virtual int32_t FirstGroupStatusId() const { return 96; }
    virtual int32_t FirstChannelsId() const { return 92; }

    PanelBall m_lower;
    std::array<ParamLink, 4> m_groupLinks;
};

class SystemPage::IOPage::SlotPage::LatticeCardBall : public SDICardBall {
public:
    const char* Title() const override { return "Lattice Card"; }

protected:
    std::span<const PagePlace> UpperPlaces() const override;
    std::span<const PagePlace> LowerPlaces() const override;
    int32_t FirstGroupStatusId() const override { return 117; }
    int32_t FirstChannelsId() const override { return 113; }
};
