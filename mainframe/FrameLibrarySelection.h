#pragma once
#include "mainframe/LibrarySearch.h"

#include <array>
#include <cstdint>

// The preset library's last selection on one frame, per library kind: the current kind (0 scene,
// 1..4 engines, 5 routing), the selected bank of each kind group (scene, routing, the engines
// together) and the selected preset of each bank. All zero at first. UI thread only.
class FrameLibrarySelection {
public:
    static constexpr uint8_t LAST_KIND = 5;
    static constexpr int BANKS = 128;

    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    // Of the current kind's group; 0, or ignored, when the kind is above 5.
    int GetBank() const;
    void SetBank(int bank);
    // Of the selected bank of the current kind's group; 0, or ignored, above 5.
    uint16_t GetPreset() const;
    void SetPreset(uint16_t number);
    // The engine library search's filters; the sheets change them only on OK.
    LibrarySearch::Settings& GetSearch() { return m_search; }
    const LibrarySearch::Settings& GetSearch() const { return m_search; }

private:
    enum Group { SCENES = 0, ROUTINGS = 1, ENGINES = 2, NO_GROUP = -1 };
    int GroupOf() const;

    uint8_t m_kind = 0;
    std::array<uint8_t, 3> m_bank{};
    std::array<std::array<uint16_t, BANKS>, 3> m_preset{};
    LibrarySearch::Settings m_search;
};
