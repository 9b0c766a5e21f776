#pragma once
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// The field that picks the channel a six-channel editor shows: an entry is an unlinked channel or
// a whole link group (through its lowest channel). A press while active puts it in fader mode: the
// sixth fader leaves its parameter and steps through the entries (0..n-1), and a cover over that
// fader's field shows the same caption and entry. UI thread only; the fader's position is read
// through the device ball.
class ChannelSelectorField : public UiBall {
public:
    static constexpr int32_t CHANNELS = 6;
    static constexpr int SELECTOR_FADER = 5;

    // What covers the sixth fader's field in fader mode: the caption and the entry, each in the
    // largest of its fonts that fits.
    class FaderCover : public UiBall {
    public:
        explicit FaderCover(ChannelSelectorField& field) : m_field(field) {}
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

        // The fonts the cover measures with, largest first; the last one when none fits.
        static std::span<const UiTheme::FontId> CaptionFonts();
        static std::span<const UiTheme::FontId> EntryFonts();
        // The font of `ids` that a text of that width's cover uses.
        static UiTheme::FontId FittingFont(const char* text, int32_t width, std::span<const UiTheme::FontId> ids);

    private:
        ChannelSelectorField& m_field;
    };

    ChannelSelectorField();
    ~ChannelSelectorField() override;

    // `linkIds`: the link parameter of each channel (0 unlinked, 1.. a group) in the editor's group.
    bool Create(const char* caption, std::span<const int32_t, CHANNELS> linkIds, int32_t x, int32_t y,
                int32_t width, int32_t height, UiBall* parent);
    // Called with the channel of the entry the fader chose.
    void SetSelectHandler(std::function<void(int32_t)> handler) { m_onSelect = std::move(handler); }

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    // Inactive, the field ignores presses; going inactive ends fader mode.
    void SetActive(bool active);
    void SetFaderMode(bool on);
    // The entries from the link values; the current entry is held to the new highest one.
    void UpdateGroups();
    // "3" for an unlinked channel, "2,4,5" for a group; empty for an index without an entry.
    std::string EntryText(int32_t index);

    bool IsActive() const { return !m_inactive; }
    bool InFaderMode() const { return m_faderMode; }
    int32_t CurrentEntry() const { return m_current; }
    int32_t HighestEntry() const { return m_highest; }
    int32_t EntryChannel(int32_t index) const;
    const std::string& Caption() const { return m_caption; }
    FaderCover& Cover() { return m_cover; }

private:
    int32_t LinkValue(int32_t channel);
    // The entry clamped to 0..m.
    int32_t ShownEntry() const;
    void InstallOverride();
    void Redraw();

    bool m_inactive = true;
    bool m_faderMode = false;
    int16_t m_current = 0;
    std::array<int16_t, CHANNELS> m_entries{0, 1, 2, 3, 4, 5};
    int16_t m_highest = CHANNELS - 1;
    std::string m_caption;
    std::array<int32_t, CHANNELS> m_linkIds{};
    std::array<ParamLink, CHANNELS> m_links;
    FaderCover m_cover{*this};
    std::function<void(int32_t)> m_onSelect;
};
