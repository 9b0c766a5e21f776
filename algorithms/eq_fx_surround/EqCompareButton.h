#pragma once
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"

#include <cstdint>
#include <vector>

// The parameters an equaliser's A/B button holds (ids 0 .. count - 1) and those it compares and
// swaps (first .. last).
struct EqCompareLayout {
    int32_t paramCount;
    int32_t firstCompared;
    int32_t lastCompared;
};

// The A/B button of the high-resolution equalisers: a second setting kept in the editor ("Mem"
// stores the device's), swapped with the device's on a press, and green while the two differ. It
// follows every parameter through a link of its own; nothing is written to a file. UI thread only.
class EqCompareButton : public ButtonBall {
public:
    static constexpr UiColor DIFFERENT_COLOR = THEME_GREEN;

    EqCompareButton();
    ~EqCompareButton() override;

    // Creates the button, stores the device's setting and binds a link to every parameter.
    bool Create(const EqCompareLayout& layout, int32_t id, const char* text, int32_t x, int32_t y, int32_t style,
                int32_t colorIndex, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The device's values become the stored setting and the mirror; the button shows its own colour.
    void Store();
    bool IsDifferent() const;
    // Sends the stored values of the compared ids in increasing order and keeps the device's old
    // ones as the stored setting; nothing while the two settings agree.
    void Swap();

    int32_t Stored(int32_t id) const { return At(m_stored, id); }
    int32_t Mirror(int32_t id) const { return At(m_live, id); }

private:
    static int32_t At(const std::vector<int16_t>& values, int32_t id);
    int32_t DeviceValue(int32_t id);
    void ShowState();

    EqCompareLayout m_layout{0, 0, -1};
    std::vector<ParamLink> m_links;
    std::vector<int16_t> m_stored;
    std::vector<int16_t> m_live;
};
